#!/usr/bin/env bash
# End to end: the real PelzotCalc, copied into a folder of its own with a Pelzot.ini beside it, runs
# on a virtual X server; Enter right after start presses Close (the control that holds the focus),
# and the file must then hold the inputs with the results worked out for them. Started again under
# a file-size limit below the file's size, the same close must fail: the program stays open with its
# error box, and the file keeps every byte.
# Usage: close_with_enter_e2e.sh <path of PelzotCalc>
set -euo pipefail

main_window_name="^Pelzot Hg vapor pressure  concentration$"

if [ "${1:-}" = "--limited-on-display" ]; then
    # On the virtual display, with writes limited to 2 KiB: Enter in the main window presses Close,
    # whose save must fail with the error box (captioned with the program's name) over the window.
    program=$2
    (ulimit -f 2 && exec "$program") &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "$main_window_name" | head -n 1)
    box=
    for _ in $(seq 20); do
        box=$(xdotool search --onlyvisible --name "^Pelzotcalc$" 2>/dev/null | head -n 1 || true)
        [ -n "$box" ] && break
        kill -0 "$pid" 2>/dev/null || break
        xdotool windowfocus --sync "$window" 2>/dev/null || true
        xdotool key --clearmodifiers Return
        sleep 0.5
    done
    status=0
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "PelzotCalc ended on the save beyond the file-size limit instead of reporting it" >&2
        status=1
    elif [ -z "$box" ]; then
        echo "PelzotCalc showed no error box for the save beyond the file-size limit" >&2
        status=1
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit $status
fi

if [ "${1:-}" = "--on-display" ]; then
    # On the virtual display: start the program, give its window the focus (there is no window
    # manager to do it), press Enter, and wait for the program to end.
    program=$2
    "$program" &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "$main_window_name" | head -n 1)
    for _ in $(seq 20); do
        kill -0 "$pid" 2>/dev/null || break
        xdotool windowfocus --sync "$window" 2>/dev/null || true
        xdotool key --clearmodifiers Return
        sleep 0.5
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "PelzotCalc did not close on Enter" >&2
        kill "$pid"
        exit 1
    fi
    wait "$pid"
    exit $?
fi

binary=$(realpath "$1")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$binary" "$folder/PelzotCalc"
printf '[Pelzot]\r\nTemp=50\r\nPbar=29.5\r\nDp=2\r\nFlow=8\r\nRefTemp=25\r\nDilutionFlow=12\r\nDilutedOput=1\r\nReservoirOput=0\r\nAllowConcInput=0\r\n' \
    >"$folder/Pelzot.ini"

# The real windowing system, whatever the tests around this one use; leaks are not what this checks.
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
timeout 120 xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
    "$0" --on-display "$folder/PelzotCalc"

expected=$(printf '[Pelzot]\r\nTemp=50\r\nPbar=29.5\r\nDp=2\r\nFlow=8\r\nRefTemp=25\r\nDilutionFlow=12\r\nDilutedOput=91.91\r\nReservoirOput=1.26E+02\r\nAllowConcInput=0\r\n')
actual=$(cat "$folder/Pelzot.ini")
if [ "$actual" != "$expected" ]; then
    echo "Pelzot.ini after the close:" >&2
    cat -A "$folder/Pelzot.ini" >&2
    exit 1
fi
echo "Pelzot.ini holds the inputs and their results"

# About 6 KB, with notes of the user's own after the section.
for line in $(seq 150); do printf '; calibration note %d\r\n' "$line"; done >>"$folder/Pelzot.ini"
cp "$folder/Pelzot.ini" "$folder/before.ini"
timeout 120 xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
    "$0" --limited-on-display "$folder/PelzotCalc"
if ! cmp -s "$folder/Pelzot.ini" "$folder/before.ini"; then
    echo "Pelzot.ini changed by the save that failed: $(wc -c <"$folder/Pelzot.ini") bytes" >&2
    exit 1
fi
echo "a save beyond the file-size limit is refused and Pelzot.ini keeps its content"
