#!/usr/bin/env bash
# Builds the libFuzzer target of the Modbus reply reader with clang and runs it for a bounded time.
# Usage: scripts/fuzz.sh [seconds]   (30 unless given). The build and the corpus go to build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
out=build-fuzz
mkdir -p "$out/corpus"
clang++-14 -std=c++20 -O1 -g -I. -Wall -Wextra -Werror -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=all \
    tests/fuzz/modbus_reply_reader_fuzzer.cpp platform/modbus_reply_reader.cpp platform/modbus_rtu_frame.cpp \
    -o "$out/modbus_reply_reader_fuzzer"
# The fuzzer's progress goes to a log; only a failure shows it.
if ! "$out/modbus_reply_reader_fuzzer" -max_total_time="$seconds" -max_len=1024 -print_final_stats=1 \
    "$out/corpus" >"$out/fuzz.log" 2>&1; then
    tail -n 60 "$out/fuzz.log"
    echo "fuzzing the Modbus reply reader failed; the input is in $out" >&2
    exit 1
fi
echo "fuzzing the Modbus reply reader: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/fuzz.log" | grep -o '[0-9]*$') inputs in $seconds s, no failure"
