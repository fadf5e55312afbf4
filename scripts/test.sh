#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the whole suite, the
# fast tests again under the address and undefined-behaviour sanitizers, and
# each fuzzer for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler caches hit across checkouts in other folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
scripts/install-deps.sh
jobs=$(nproc)
scripts/check-format.sh

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --test-dir build/default -j "$jobs" --output-on-failure

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/asan -j "$jobs" -LE slow --output-on-failure

scripts/fuzz.sh "${TS_FUZZ_SECONDS:-20}"
