#!/usr/bin/env bash
# End to end: the real PelzotCalcMB, copied into a folder of its own whose ports/COM1 is the
# simulated kit, runs on a virtual X server; its port dialog is accepted with Enter, and the kit's
# record of requests shows what the program asked of the instruments: at start, while polling, on
# Apply, with every instrument answering and with a silent temperature controller, and a close in
# the middle of Apply.
# Usage: pelzotcalcmb_kit_e2e.sh <path of PelzotCalcMB> <path of pelzot_kit_simulator>
set -euo pipefail
# shellcheck source=tests/e2e/kit_session.sh
source "$(dirname "$(realpath "$0")")/kit_session.sh"

initial_requests="10 3 33128 2
10 3 47 1
11 3 33128 2
11 3 47 1
20 3 148 1
20 3 150 1
10 6 34 400
10 3 33 1
11 6 34 400
11 3 33 1
20 3 127 1"

# A temperature of 45.5 and a flow of 1.5 at the capacity 2.0; the dilution flow of the settings,
# 5 at the capacity 10.0, differs from the kit's set-point 1.5 and is written too.
flow_writes="10 6 33 24000
11 6 33 16000"
temperature_writes="20 6 768 5
20 6 5376 0
20 6 127 455
20 6 768 6
20 6 5632 0"

expect_initial_requests() {
    local first
    first=$(requests "$1" | head -n 11)
    [ "$first" = "$initial_requests" ] || fail "initial requests:"$'\n'"$first"
}

# After the initial requests the poll reads of one tick come together, in this order, a tick about
# every 500 ms: the mean distance of the first ticks is checked, with room for a loaded machine.
expect_polling_every_500_ms() {
    awk 'NR > 11 && NR <= 11 + 3 * 7 && $2 != "mark" {
             slot = (NR - 12) % 3
             want = slot == 0 ? "10 3 32 1" : slot == 1 ? "11 3 32 1" : "20 3 28 1"
             if ($2 " " $3 " " $4 " " $5 != want) { print "poll read " NR ": " $0; bad = 1 }
             if (slot == 0) { if (last != "") { sum += $1 - last; n++ }; last = $1 }
         }
         END {
             mean = sum / n
             if (mean < 400 || mean > 700) { print "mean tick distance " mean " ms"; bad = 1 }
             exit bad
         }' "$1/record" >&2 || fail "polling"
}

# The writes after the mark, in order.
writes_after() {
    awk -v mark="$2" 'seen && $3 == 6 { print $2, $3, $4, $5 } $2 == "mark" && $3 == mark { seen = 1 }' "$1/record"
}

# The requests to server 20 from its first write after the mark on.
temperature_requests_from_first_write() {
    awk -v mark="$2" 'seen && $2 == 20 && ($3 == 6 || writing) { writing = 1; print $2, $3, $4, $5 }
                      $2 == "mark" && $3 == mark { seen = 1 }' "$1/record"
}

# The most reads "server 3 reg" of the record that fall into one window of 1000 ms.
most_reads_in_a_second() {
    awk -v server="$2" -v reg="$3" '$2 == server && $3 == 3 && $4 == reg { t[n++] = $1 }
        END { for (i = 0; i < n; i++) { j = i; while (j < n && t[j] < t[i] + 1000) j++; if (j - i > most) most = j - i }
              print most + 0 }' "$1/record"
}

expect_settings_hold_the_inputs() {
    for line in Temp=45.5 Flow=1.5 DilutionFlow=5; do
        tr -d '\r' <"$1/Pelzot.ini" | grep -qx "$line" || fail "Pelzot.ini without $line: $(cat -A "$1/Pelzot.ini")"
    done
}

applies_set_points() {
    local folder=$1
    kit_start "$simulator" "$folder" "${kit_capacities[@]}"
    program_start "$folder"
    wait_until 30 '[ "$(requests "$folder" | wc -l)" -ge $((11 + 3 * 7)) ]' || fail "too few requests"
    expect_initial_requests "$folder"
    expect_polling_every_500_ms "$folder"

    type_temperature_and_flow 45.5 1.5
    kit_command mark apply
    press_enter
    wait_until 30 'writes_after "$folder" apply | grep -q "20 6 5632 0"' || fail "Apply wrote:"$'\n'"$(writes_after "$folder" apply)"
    [ "$(writes_after "$folder" apply)" = "$flow_writes"$'\n'"$temperature_writes" ] ||
        fail "Apply wrote:"$'\n'"$(writes_after "$folder" apply)"
    # No poll read comes between the steps of the temperature write; polling comes back after them.
    wait_until 10 '[ "$(temperature_requests_from_first_write "$folder" apply | wc -l)" -ge 7 ]' ||
        fail "no polling after Apply"
    [ "$(temperature_requests_from_first_write "$folder" apply | head -n 5)" = "$temperature_writes" ] ||
        fail "temperature requests:"$'\n'"$(temperature_requests_from_first_write "$folder" apply)"
    expect_settings_hold_the_inputs "$folder"
    close_and_expect_end_within 3000 "$folder"
    kit_stop
}

silent_temperature_controller() {
    local folder=$1
    kit_start "$simulator" "$folder" "${kit_capacities[@]}" --silent 20
    program_start "$folder"
    # Every read of the silent controller takes the whole time-out of 1 s; one of its reads waits
    # meanwhile, not one more for each tick.
    wait_until 40 '[ "$(count_after "$folder" "20 3 28")" -ge 6 ]' || fail "too few temperature reads"
    expect_initial_requests "$folder"
    awk '$2 == 20 && $3 == 3 && $4 == 28 { if (n++) sum += $1 - last; last = $1 }
         END { mean = sum / (n - 1); if (mean < 850) { print "temperature read every " mean " ms"; exit 1 } }' \
        "$folder/record" >&2 || fail "reads of the silent controller"

    type_temperature_and_flow 45.5 1.5
    kit_command mark apply
    press_enter
    # Without the controller's acknowledgement Apply writes nothing more to it, and polls again.
    wait_until 30 'writes_after "$folder" apply | grep -q "20 6 768 5"' || fail "no write-enable request"
    sleep 3
    [ "$(writes_after "$folder" apply)" = "$flow_writes"$'\n'"20 6 768 5" ] ||
        fail "Apply wrote:"$'\n'"$(writes_after "$folder" apply)"
    [ -z "$(temperature_requests_from_first_write "$folder" apply | tail -n +2 | grep -v '^20 3 28 1$')" ] ||
        fail "temperature requests:"$'\n'"$(temperature_requests_from_first_write "$folder" apply)"
    [ "$(count_after "$folder" "20 3 28" apply)" -ge 2 ] || fail "no polling after Apply"

    # When the controller answers again, the program has no backlog of reads to send it.
    kit_command answer 20
    kit_command mark answered
    wait_until 20 '[ "$(count_after "$folder" "20 3 28" answered)" -ge 6 ]' || fail "no polling once answered"
    for reads in "10 32" "11 32" "20 28"; do
        # shellcheck disable=SC2086
        most=$(most_reads_in_a_second "$folder" $reads)
        [ "$most" -le 4 ] || fail "$most reads $reads within one second"
    done

    # The program closes at once also while a read of the silent controller waits for its reply.
    kit_command silent 20
    kit_command mark silenced
    wait_until 10 '[ "$(count_after "$folder" "20 3 28" silenced)" -ge 1 ]' || fail "no read of the silenced controller"
    close_and_expect_end_within 2000 "$folder"
    kit_stop
}

close_during_apply() {
    local folder=$1
    kit_start "$simulator" "$folder" "${kit_capacities[@]}"
    program_start "$folder"
    wait_until 30 '[ "$(requests "$folder" | wc -l)" -ge $((11 + 3 * 2)) ]' || fail "too few requests"
    type_temperature_and_flow 45.5 1.5
    kit_command mark apply
    press_enter
    # The first write is followed by Apply's pause of 1 s: the close comes inside it, and Apply's
    # remaining pauses and writes still run before the program ends.
    wait_until 30 'writes_after "$folder" apply | grep -q "10 6 33"' || fail "no flow write"
    close_and_expect_end_within 8000 "$folder"
    kit_stop
}

if [ "${1:-}" = "--on-display" ]; then
    scenario=$2 simulator=$3
    # A failed check leaves no program behind on the display.
    trap '[ -z "${program_pid:-}" ] || kill "$program_pid" 2>/dev/null || true' EXIT
    "$scenario" "$4"
    echo "$scenario: passed"
    exit 0
fi

program=$(realpath "$1")
simulator=$(realpath "$2")
# The real windowing system, whatever the tests around this one use; leaks are not what this checks.
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
for scenario in applies_set_points silent_temperature_controller close_during_apply; do
    folder=$(mktemp -d)
    session_prepare "$program" "$folder"
    status=0
    timeout 150 xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
        "$0" --on-display "$scenario" "$simulator" "$folder" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "$scenario failed; the end of its record and the program's error output:" >&2
        tail -n 60 "$folder/record" >&2 || true
        cat "$folder/program.err" >&2 || true
        rm -rf "$folder"
        exit 1
    fi
    rm -rf "$folder"
done
