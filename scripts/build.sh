#!/usr/bin/env bash
# Builds the programs and the tests. Usage: scripts/build.sh [--sanitize | --programs | --benchmarks]
# The normal build goes to build/, the AddressSanitizer + UndefinedBehaviorSanitizer build to
# build-asan/. --programs builds only PelzotCalc and PelzotCalcMB in build/, without the tests and
# what they need; --benchmarks builds the tests and the benchmarks in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELZOT_TESTS=ON)
targets=()
case "${1:-}" in
    "") ;;
    --sanitize)
        build_dir=build-asan
        options=(-DCMAKE_BUILD_TYPE=Debug -DPELZOT_SANITIZE=ON -DPELZOT_TESTS=ON)
        ;;
    --programs)
        options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELZOT_TESTS=OFF -DPELZOT_BENCHMARKS=OFF)
        targets=(--target PelzotCalc PelzotCalcMB)
        ;;
    --benchmarks) options+=(-DPELZOT_BENCHMARKS=ON) ;;
    *) echo "usage: $0 [--sanitize | --programs | --benchmarks]" >&2; exit 2 ;;
esac

cmake -S . -B "$build_dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
echo "$build_dir"
