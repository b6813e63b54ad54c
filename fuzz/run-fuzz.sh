#!/usr/bin/env bash
# Fuzzes the codec's decoder for a bounded time: run-fuzz.sh [seconds] (default 60).
# Builds fuzz_decode in build/fuzz (or $VTX_FUZZ_BUILD) first. Inputs that add coverage go to
# fuzz/findings/corpus, crashes and broken invariants to fuzz/findings/ (git ignores both);
# the seeds in fuzz/corpus are only read.
set -euo pipefail
seconds="${1:-60}"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${VTX_FUZZ_BUILD:-$root/build/fuzz}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVTX_FUZZ=ON -DVTX_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_decode

mkdir -p "$here/findings/corpus"
cd "$here/findings"
exec "$build/fuzz/fuzz_decode" -max_total_time="$seconds" -print_final_stats=1 -max_len=8192 \
  -artifact_prefix="$here/findings/" "$here/findings/corpus" "$here/corpus"
