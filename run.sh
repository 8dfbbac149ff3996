#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts Kelvane.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target kelvane kelvane-cli

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "Kein Bildschirm gefunden (DISPLAY ist nicht gesetzt): das Programm kann hier nicht starten."
  echo "Mit einem virtuellen Bildschirm:  xvfb-run -a build/bin/kelvane"
  echo "Ohne Fenster steht das Kommandozeilenprogramm bereit:"
  echo
  build/bin/kelvane-cli --help
  exit 0
fi
exec build/bin/kelvane "$@"
