#!/usr/bin/env bash
# The load of the real PelzotCalcMB while it polls the simulated kit: its processor time as a share
# of one core and its resident memory, sampled from /proc every 10 s, over the duration given, once
# with every instrument answering and once with a silent temperature controller. Run it by hand
# (it starts its own virtual X server), e.g. for a quick check with 60 s:
#   benchmarks/poll_load_benchmark.sh build/bin/PelzotCalcMB build/bin/pelzot_kit_simulator 600
set -euo pipefail
# shellcheck source=tests/e2e/kit_session.sh
source "$(dirname "$(realpath "$0")")/../tests/e2e/kit_session.sh"

# The processor time of the process in clock ticks: user and system time, fields 14 and 15 of its
# stat line, counted after the name in parentheses, which may hold blanks.
processor_ticks() {
    sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

resident_kib() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"
}

# measure <folder> <seconds> [simulator options]: prints the share of one core over the whole time
# and the resident memory after the first minute (after half the time, for runs under 2 minutes)
# and at the end.
measure() {
    local folder=$1 seconds=$2
    shift 2
    kit_start "$simulator" "$folder" "$@"
    program_start "$folder"
    local hz start_ticks start_ms first_minute_kib= settled=60
    [ "$seconds" -ge 120 ] || settled=$((seconds / 20 * 10))
    hz=$(getconf CLK_TCK)
    start_ticks=$(processor_ticks "$program_pid")
    start_ms=$(date +%s%3N)
    for ((elapsed = 10; elapsed <= seconds; elapsed += 10)); do
        sleep 10
        if [ "$elapsed" -eq "$settled" ]; then
            first_minute_kib=$(resident_kib "$program_pid")
        fi
    done
    local ticks=$(($(processor_ticks "$program_pid") - start_ticks)) ms=$(($(date +%s%3N) - start_ms))
    local end_kib
    end_kib=$(resident_kib "$program_pid")
    close_and_expect_end_within 5000 "$folder"
    kit_stop
    awk -v ticks="$ticks" -v hz="$hz" -v ms="$ms" -v settled="$settled" -v first="$first_minute_kib" -v end="$end_kib" -v reads="$(wc -l <"$folder/record")" 'BEGIN {
        printf "  processor time            %6.3f %% of one core (target under 1 %%)\n", 100 * ticks / hz / (ms / 1000)
        printf "  resident memory at %3d s  %6d KiB\n", settled, first
        printf "  resident memory at end    %6d KiB, %+d KiB (target: flat)\n", end, end - first
        printf "  requests the kit received %6d\n", reads
    }'
}

if [ "${1:-}" = "--on-display" ]; then
    simulator=$2 seconds=$3 folder=$4
    trap '[ -z "${program_pid:-}" ] || kill "$program_pid" 2>/dev/null || true' EXIT
    shift 4
    measure "$folder" "$seconds" "$@"
    exit 0
fi

program=$(realpath "$1")
simulator=$(realpath "$2")
seconds=${3:-600}
export QT_QPA_PLATFORM=xcb
for run in "every instrument answering" "temperature controller silent"; do
    options=()
    [ "$run" = "temperature controller silent" ] && options=(--silent 20)
    folder=$(mktemp -d)
    session_prepare "$program" "$folder"
    echo "PelzotCalcMB polling for $seconds s, $run:"
    xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
        "$0" --on-display "$simulator" "$seconds" "$folder" "${options[@]}"
    rm -rf "$folder"
done
