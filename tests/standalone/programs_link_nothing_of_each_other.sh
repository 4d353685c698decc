#!/usr/bin/env bash
# PelzotCalc and PelzotCalcMB are built from one tree but link nothing of each other: PelzotCalc holds
# no code of PelzotCalcMB's main form, its skinning or its instrument link, and PelzotCalcMB none of
# PelzotCalc's form.
# Usage: programs_link_nothing_of_each_other.sh <path of PelzotCalc> <path of PelzotCalcMB>
set -euo pipefail

calc=$1
calc_mb=$2
failed=0

# Defined symbols of the program whose demangled names match the pattern.
symbols_matching() {
    nm --demangle --defined-only "$1" | grep -E "$2" || true
}

found=$(symbols_matching "$calc" ' pelzot::(TfrmPelzotCalc|SkinEngine|Modbus[A-Za-z]*|TThreadedTimer)\b')
if [ -n "$found" ]; then
    echo "PelzotCalc links code of PelzotCalcMB:" >&2
    echo "$found" | head -n 20 >&2
    failed=1
fi
found=$(symbols_matching "$calc_mb" ' pelzot::standalone::')
if [ -n "$found" ]; then
    echo "PelzotCalcMB links code of PelzotCalc:" >&2
    echo "$found" | head -n 20 >&2
    failed=1
fi
exit $failed
