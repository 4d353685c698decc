#!/usr/bin/env bash
# Installs what the programs need and is missing, builds the two programs, and starts one.
# Usage: scripts/run.sh [PelzotCalcMB|PelzotCalc]
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-PelzotCalcMB}"
case "$program" in
    PelzotCalcMB | PelzotCalc) ;;
    *) echo "usage: $0 [PelzotCalcMB|PelzotCalc]" >&2; exit 2 ;;
esac
scripts/install-deps.sh --programs
scripts/build.sh --programs >/dev/null
exec "build/bin/$program"
