#!/usr/bin/env bash
# Installs the build into an empty prefix and checks that exactly the
# expected files arrive (a test program or tool that leaks into the install
# fails here), that nothing installed points back into the build, and that
# the desktop entries and manual pages are sound, and every launcher runs
# from there: headless, each one's screen must equal the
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

# Each folder of a library search path is absolute or the object's own: an
# empty or relative one makes the loader look in the current folder.
search_path_sound() {
  local paths entry entries
  paths=$(readelf -d "$1" 2>/dev/null | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
  [[ -z $paths ]] && return 0
  [[ $paths == *: || $paths == :* || $paths == *::* ]] && return 1
  IFS=: read -r -a entries <<<"$paths"
  for entry in "${entries[@]}"; do
    [[ $entry == /* || $entry == '$ORIGIN' || $entry == '$ORIGIN/'* ]] || return 1
  done
}

status=0
while read -r file; do
  path=$prefix/$file
  [[ -L "$path" || ! -f "$path" ]] && continue
  if readelf -d "$path" 2>/dev/null | grep -E 'RPATH|RUNPATH' | grep -qF "$build"; then
    echo "$file looks for libraries in the build: $(readelf -d "$path" | grep -E 'RPATH|RUNPATH')" >&2
    status=1
  fi
  # The same object in the build's program directory, and the installed one.
  for object in "$path" "$build/bin/${file#"$install_dir"/}"; do
    [[ -f $object ]] || continue
    if ! search_path_sound "$object"; then
      echo "$object looks for libraries in the current folder: $(readelf -d "$object" | grep -E 'RPATH|RUNPATH')" >&2
      status=1
    fi
  done
done <"$tmp/installed"

# The desktop finds the programs: valid entries whose icons are installed,
# and a manual page per launcher.
for entry in "$prefix"/share/applications/*.desktop; do
  desktop-file-validate "$entry" || { echo "$entry is not a valid desktop entry" >&2; status=1; }
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [[ -f $prefix/share/icons/hicolor/32x32/apps/$icon.png ]] || { echo "$entry: no icon $icon" >&2; status=1; }
  # A file manager runs Exec= with the file's host path for %f or %F: the
  # picture opens as from the command line (its window differs from the
  # program started without one).
  mkdir -p "$tmp/a folder"
  cp "$prefix/$install_dir/samples/chart.bmp" "$tmp/a folder/the chart.bmp"
  read -r -a exec <<<"$(sed -n 's/^Exec=//p' "$entry")"
  program=$prefix/bin/${exec[0]}
  for opened in with without; do
    args=()
    [[ $opened == with ]] && args=("$tmp/a folder/the chart.bmp")
    HOME=$tmp/home-desktop XDG_DATA_HOME= "$program" --backend headless --user-root "$tmp/c-desktop" \
      --screenshot "$tmp/desktop-$opened.png" "${args[@]}" || { echo "$entry: ${exec[0]} failed" >&2; status=1; }
  done
  if cmp -s "$tmp/desktop-with.png" "$tmp/desktop-without.png"; then
    echo "$entry: a file from the file manager did not open" >&2
    status=1
  fi
done
for launcher in "$prefix"/bin/*; do
  name=$(basename "$launcher")
  if ! MANPATH=$prefix/share/man MANWIDTH=80 man "$name" 2>/dev/null | grep -q -- "--screenshot"; then
    echo "man $name does not show its page from the install" >&2
    status=1
  fi
done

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
