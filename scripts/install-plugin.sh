#!/usr/bin/env bash
# Builds the VST3 plug-in in Release and installs the bundle into ~/.vst3 of the calling user.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --target KU_TRESK_free_VST3 -j "$jobs"

user_home="$HOME"
if [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != "root" ]; then
    user_home=$(getent passwd "$SUDO_USER" | cut -d: -f6)
fi

bundle="build/release/KU_TRESK_free_artefacts/Release/VST3/KU-TRESK_free.vst3"
mkdir -p "$user_home/.vst3"
rm -rf "$user_home/.vst3/KU-TRESK_free.vst3"
cp -R "$bundle" "$user_home/.vst3/"
if [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != "root" ]; then
    chown -R "$SUDO_USER": "$user_home/.vst3"
fi
echo "Installed $user_home/.vst3/KU-TRESK_free.vst3"
