#!/usr/bin/env bash
# Installs what is missing, builds, and starts a program. Usage: scripts/run.sh [PelzotCalcMB|PelzotCalc]
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-PelzotCalcMB}"
case "$program" in
    PelzotCalcMB | PelzotCalc) ;;
    *) echo "usage: $0 [PelzotCalcMB|PelzotCalc]" >&2; exit 2 ;;
esac
scripts/install-deps.sh
scripts/build.sh >/dev/null
exec "build/bin/$program"
