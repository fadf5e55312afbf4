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
cmake --build --preset fuzz -j "$(nproc)"
data=$(sed -n 's/^TS_SHARED_DATA:PATH=//p' build/fuzz/CMakeCache.txt)
for bin in build/fuzz/fuzz/*_fuzz; do
  [[ -x "$bin" ]] || continue
  name=$(basename "$bin")
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [[ -f fuzz/$name.seeds ]] && while read -r d; do
    [[ -d $data/$d ]] && seeds+=("$data/$d")
  done < "fuzz/$name.seeds"
  # Small pictures of our own, for formats the shared data holds none of.
  [[ -d fuzz/seeds/$name ]] && seeds+=("fuzz/seeds/$name")
  echo "fuzzing $name for ${seconds}s"
  "$bin" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=0 "$corpus" "${seeds[@]}" 2>build/fuzz/$name.log \
    || { tail -50 build/fuzz/$name.log; exit 1; }
done
