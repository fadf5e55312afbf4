#!/usr/bin/env bash
# Builds the libFuzzer harnesses and runs each for the given seconds, seeded
# from the shared test data when it is there and from fuzz/seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler caches hit across checkouts in other folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
seconds=${1:-20}
[[ -d fuzz ]] && ls fuzz/*.cpp >/dev/null 2>&1 || { echo "no fuzzers"; exit 0; }
cmake --preset fuzz >/dev/null
jobs=${TS_JOBS:-$(nproc)}
cmake --build --preset fuzz -j "$jobs"
data=$(sed -n 's/^TS_SHARED_DATA:PATH=//p' build/fuzz/CMakeCache.txt)

# fuzz_one NAME: runs one harness for the given seconds; its log is
# build/fuzz/NAME.log.
fuzz_one() {
  local name=$1 bin=build/fuzz/fuzz/$1 corpus=build/fuzz/corpus/$1
  mkdir -p "$corpus"
  local seeds=()
  [[ -f fuzz/$name.seeds ]] && while read -r d; do
    [[ -d $data/$d ]] && seeds+=("$data/$d")
  done < "fuzz/$name.seeds"
  # Small pictures of our own, for formats the shared data holds none of.
  [[ -d fuzz/seeds/$name ]] && seeds+=("fuzz/seeds/$name")
  echo "fuzzing $name for ${seconds}s"
  "$bin" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=0 "$corpus" "${seeds[@]}" 2>"build/fuzz/$name.log"
}

# As many at a time as there are jobs; the first failure is shown and fails
# the run once the others have ended.
failed=()
running=()
for bin in build/fuzz/fuzz/*_fuzz; do
  [[ -x "$bin" ]] || continue
  fuzz_one "$(basename "$bin")" &
  running+=("$!:$(basename "$bin")")
  if (( ${#running[@]} >= jobs )); then
    entry=${running[0]}
    running=("${running[@]:1}")
    wait "${entry%%:*}" || failed+=("${entry#*:}")
  fi
done
for entry in "${running[@]}"; do
  wait "${entry%%:*}" || failed+=("${entry#*:}")
done
for name in "${failed[@]}"; do
  echo "$name found a fault:" >&2
  tail -50 "build/fuzz/$name.log" >&2
done
[[ ${#failed[@]} -eq 0 ]]
