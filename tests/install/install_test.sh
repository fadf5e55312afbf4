#!/usr/bin/env bash
# Installs the build into an empty prefix and checks that exactly the
# expected files arrive (a test program or tool that leaks into the install
# fails here), that nothing installed points back into the build, and that
# every launcher runs from there: headless, each one's screen must equal the
# same launcher's screen from the build's program directory.
#   install_test.sh CMAKE BUILD_DIR EXPECTED_LIST INSTALL_DIR
set -euo pipefail
cmake=$1 build=$2 expected=$3 install_dir=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix

"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; exit 1; }

(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$tmp/installed"
sed -e '/^#/d' -e '/^$/d' -e "s|^lib/tessera/|$install_dir/|" "$expected" | sort >"$tmp/expected"
if ! diff -u "$tmp/expected" "$tmp/installed"; then
  echo "The install differs from $expected (+ installed but not listed, - listed but not installed)." >&2
  exit 1
fi

status=0
while read -r file; do
  path=$prefix/$file
  [[ -L "$path" || ! -f "$path" ]] && continue
  if readelf -d "$path" 2>/dev/null | grep -E 'RPATH|RUNPATH' | grep -qF "$build"; then
    echo "$file looks for libraries in the build: $(readelf -d "$path" | grep -E 'RPATH|RUNPATH')" >&2
    status=1
  fi
done <"$tmp/installed"

programs=$prefix/$install_dir
for launcher in "$prefix"/bin/*; do
  name=$(basename "$launcher")
  [[ -x "$launcher" ]] || { echo "bin/$name does not lead to a program" >&2; status=1; continue; }
  args=()
  [[ $name == tesview || $name == tsedit ]] && args=("$programs/samples/chart.bmp")
  for run in installed build; do
    exe=$launcher
    [[ $run == build ]] && exe=$build/bin/$name
    mkdir -p "$tmp/home-$run"
    if ! HOME=$tmp/home-$run XDG_DATA_HOME= "$exe" --backend headless --dbcs on --user-root "$tmp/c-$run-$name" \
      --screenshot "$tmp/$name-$run.png" "${args[@]}"; then
      echo "$name ($run) failed" >&2
      status=1
    fi
  done
  if ! cmp -s "$tmp/$name-installed.png" "$tmp/$name-build.png"; then
    echo "$name shows another screen when installed than in the build" >&2
    status=1
  fi
done
exit $status
