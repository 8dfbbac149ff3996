#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts Kelvane.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target kelvane kelvane-cli kelvane_samples

# Without a screen the command-line tool shows what the program does: it scores the first class
# of the sample regatta, on a copy in a temporary folder, and prints the result grid.
show_sample() {
  local samples=build/bin/Beisp-Daten sample=Herbstpokal
  [ -f "$samples/$sample.r47" ] || return 0
  sample_work="$(mktemp -d)"
  trap 'rm -rf "$sample_work"' EXIT
  local work="$sample_work"
  cp "$samples/$sample".[rRkKsSeEwWcC]47 "$work"/
  echo "Beispiel: die Beispielregatta \"$sample\" (Kopie in $work)"
  echo
  build/bin/kelvane-cli --ini-folder "$work" info "$work/$sample.r47"
  local class races
  class="$(build/bin/kelvane-cli --ini-folder "$work" info "$work/$sample.r47" | awk -F'\t' 'seen { print $1; exit } $1 == "Klasse" { seen = 1 }')"
  # Every race of the class that has results (the exchange file holds them: key, race number).
  races="$(iconv -f CP1252 -t UTF-8 "$samples/${sample}_V4.7.csv" \
    | awk -F';' -v k="$(printf '%02d' "$class")" '$1 == "#Er" && substr($2, 19, 2) == k && $3 > max { max = $3 } END { print max }')"
  echo
  echo "kelvane-cli score $sample.r47 --class $class --races 1-$races"
  echo
  build/bin/kelvane-cli --ini-folder "$work" score "$work/$sample.r47" --class "$class" --races "1-$races"
  echo
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "Kein Bildschirm gefunden (DISPLAY ist nicht gesetzt): das Programm kann hier nicht starten."
  echo "Mit einem virtuellen Bildschirm:  xvfb-run -a build/bin/kelvane"
  echo
  show_sample
  echo "Ohne Fenster steht das Kommandozeilenprogramm bereit:"
  echo
  build/bin/kelvane-cli --help
  exit 0
fi
exec build/bin/kelvane "$@"
