# shellcheck shell=bash
# Functions for running the real PelzotCalcMB against the simulated kit on a virtual X server, to
# be sourced. A session folder holds the program with its Pelzot.ini, ports/COM1 linked to the kit,
# the kit's record of every request ("ms server function reg operand", and "ms mark WORD" lines)
# and the program's error output.

# The capacities the kit reports: 2.0 for the reservoir flow, 10.0 for the dilution flow, as the
# high and low halves of a 32-bit float; not 20, so that a wrong scale shows.
kit_capacities=(--set 10:33128=0x4000 --set 10:33129=0 --set 11:33128=0x4120 --set 11:33129=0)

# Polls the command (a shell text) every 0.1 s for at most the seconds given; false when it never held.
wait_until() {
    local seconds=$1 condition=$2
    local end=$((SECONDS + seconds))
    until eval "$condition"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# session_prepare <PelzotCalcMB> <folder>: the program and inputs inside the instruments' limits.
session_prepare() {
    cp "$1" "$2/PelzotCalcMB"
    printf '[Pelzot]\r\nTemp=40\r\nPbar=29.5\r\nDp=2\r\nFlow=1.2\r\nRefTemp=25\r\nDilutionFlow=5\r\nAllowConcInput=0\r\n' \
        >"$2/Pelzot.ini"
}

# kit_start <pelzot_kit_simulator> <folder> [simulator options]: the kit runs, and takes commands
# on descriptor 9 (kit_command) until kit_stop.
kit_start() {
    local simulator=$1 folder=$2
    shift 2
    exec 9> >(exec "$simulator" "$folder" "$folder/record" "$@")
    kit_pid=$!
    wait_until 20 "[ -L '$folder/ports/COM1' ]" || fail "the kit simulator did not start"
}

kit_command() {
    echo "$*" >&9
}

kit_stop() {
    exec 9>&-
    wait "$kit_pid" || true
}

# The requests of the record without the marks, as "server function reg operand".
requests() {
    awk '$2 != "mark" { print $2, $3, $4, $5 }' "$1/record"
}

# The time of the mark in the record.
mark_time() {
    awk -v word="$2" '$2 == "mark" && $3 == word { print $1; exit }' "$1/record"
}

# How many requests "server function reg" the record holds after the mark (from the start without one).
count_after() {
    local folder=$1 request=$2 mark=${3:-}
    awk -v request="$request" -v mark="$mark" '
        mark == "" || seen { if ($2 " " $3 " " $4 == request) n++ }
        $2 == "mark" && $3 == mark { seen = 1 }
        END { print n + 0 }' "$folder/record"
}

# program_start <folder>: starts the program, makes its window active (there is no window manager
# to do it) and accepts the port dialog of its start-up with Enter. Sets program_pid and window.
program_start() {
    local folder=$1
    (cd "$folder" && exec ./PelzotCalcMB) 2>"$folder/program.err" &
    program_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Pelzot Hg vapor pressure  concentration$" |
        head -n 1)
    [ -n "$window" ] || fail "no main window"
    local dialog=
    for _ in $(seq 60); do
        dialog=$(xdotool search --onlyvisible --name "^Select Port$" 2>/dev/null | head -n 1 || true)
        [ -n "$dialog" ] && break
        xdotool windowfocus "$window" 2>/dev/null || true
        sleep 0.25
    done
    [ -n "$dialog" ] || fail "the port dialog did not open"
    # OK holds the focus: Enter accepts the first port, COM1.
    for _ in $(seq 20); do
        xdotool search --onlyvisible --name "^Select Port$" >/dev/null 2>&1 || return 0
        xdotool windowfocus --sync "$dialog" 2>/dev/null || true
        xdotool key --clearmodifiers Return
        sleep 0.5
    done
    fail "the port dialog did not close on Enter"
}

# Clicks at a point of the main window given in its own coordinates.
click_at() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

# Types a new reservoir temperature and reservoir flow into their fields (the second reached from
# the first with Tab) and leaves the flow field with Tab, which recalculates and enables Apply.
type_temperature_and_flow() {
    click_at 257 47 # edtTemp
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key --clearmodifiers Tab ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key --clearmodifiers Tab
}

# Enter in a field presses Apply while it is enabled.
press_enter() {
    xdotool key --clearmodifiers Return
}

# Clicks the Close button and waits at most the milliseconds given for the program to end; fails
# when it does not end then or ends with another exit code than 0 or with a sanitizer's report.
close_and_expect_end_within() {
    local ms=$1 folder=$2
    local end=$(($(date +%s%3N) + ms))
    click_at 286 392 # btnClose
    while kill -0 "$program_pid" 2>/dev/null; do
        if [ "$(date +%s%3N)" -ge "$end" ]; then
            kill "$program_pid"
            fail "the program did not end within $ms ms of the close"
        fi
        sleep 0.02
    done
    local status=0
    wait "$program_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
    if grep -E "AddressSanitizer|LeakSanitizer|runtime error" "$folder/program.err" >&2; then
        fail "sanitizer report"
    fi
}
