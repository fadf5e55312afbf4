#!/usr/bin/env bash
# Installs what is needed, checks the house format and the structure (no
# include cycle between folders, no optional pieces), builds, and runs
# every test: the whole suite, the fast tests again under the address and
# undefined-behaviour sanitizers, the scheduler's and window system's tests
# (label "threads") under the thread sanitizer, and each fuzzer for a short
# while. Once the install script has run and the shared test data is there,
# a skipped test is a broken install step or a wrong path, and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler caches hit across checkouts in other folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
scripts/install-deps.sh
jobs=${TS_JOBS:-$(nproc)} # TS_JOBS=4 on a shared machine
scripts/check-format.sh
scripts/check-structure.py

# run_tests BUILD_DIR [ctest options...]
run_tests() {
  local dir=$1 log
  shift
  log=$(mktemp)
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@" | tee "$log"
  local data
  data=$(sed -n 's/^TS_SHARED_DATA:PATH=//p' "$dir/CMakeCache.txt")
  if [[ -d "$data" ]] && grep -q '(Skipped)' "$log"; then
    echo "Tests skipped although the tools are installed and $data is there:" >&2
    grep '(Skipped)' "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
}

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
run_tests build/default

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 run_tests build/asan -LE slow

# Only the tests labelled "threads" (and what they start) are built here.
cmake --preset tsan >/dev/null
mapfile -t thread_tests < <(ctest --test-dir build/tsan -N -L threads | sed -n 's/^ *Test *#[0-9]*: //p')
cmake --build --preset tsan -j "$jobs" --target "${thread_tests[@]}"
TSAN_OPTIONS=halt_on_error=1 run_tests build/tsan -L threads

scripts/fuzz.sh "${TS_FUZZ_SECONDS:-20}"
