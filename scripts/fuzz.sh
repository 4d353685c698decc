#!/usr/bin/env bash
# Builds the libFuzzer target of the Modbus reply reader with clang, through CMake against the
# platform library, and runs it for a bounded time.
# Usage: scripts/fuzz.sh [seconds]   (30 unless given). The build and the corpus go to build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
out=build-fuzz
cmake -S . -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="-O1 -g" -DPELZOT_FUZZ=ON \
    >/dev/null
if ! cmake --build "$out" --target modbus_reply_reader_fuzzer --parallel "$(nproc)" >"$out/build.log" 2>&1; then
    cat "$out/build.log"
    exit 1
fi
mkdir -p "$out/corpus"
# The fuzzer's progress goes to a log; only a failure shows it.
if ! "$out/bin/modbus_reply_reader_fuzzer" -max_total_time="$seconds" -max_len=1024 -print_final_stats=1 \
    "$out/corpus" >"$out/fuzz.log" 2>&1; then
    tail -n 60 "$out/fuzz.log"
    echo "fuzzing the Modbus reply reader failed; the input is in $out" >&2
    exit 1
fi
echo "fuzzing the Modbus reply reader: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/fuzz.log" | grep -o '[0-9]*$') inputs in $seconds s, no failure"
