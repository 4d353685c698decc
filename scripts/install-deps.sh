#!/usr/bin/env bash
# Installs, with apt-get, whatever is missing on a Debian 12 machine: with --programs only what
# building and running the two programs needs, otherwise also the tools of the tests, the fuzzing
# and the benchmarks. Usage: scripts/install-deps.sh [--programs]
set -euo pipefail

programs=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev libgl-dev
    fonts-liberation fonts-dejavu-core
)
tests=(
    libgtest-dev libgmock-dev
    libmodbus-dev
    clang-14 libclang-rt-14-dev
    xvfb xauth xdotool imagemagick
    libxcb1-dev libxcb-damage0-dev
)

packages=("${programs[@]}")
case "${1:-}" in
    --programs) ;;
    "") packages+=("${tests[@]}") ;;
    *) echo "usage: $0 [--programs]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
