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
"$out/modbus_reply_reader_fuzzer" -max_total_time="$seconds" -max_len=1024 -print_final_stats=1 "$out/corpus"
