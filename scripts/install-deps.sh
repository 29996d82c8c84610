#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Runs as root or through sudo.
set -euo pipefail

packages=(
    juce-modules-source juce-modules-source-data
    libfreetype-dev libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxrender-dev
    libpng-dev libjpeg-dev zlib1g-dev
    pkg-config cmake g++ make
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth python3
)

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
else
    as_root=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
