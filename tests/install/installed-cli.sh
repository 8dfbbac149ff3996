#!/usr/bin/env bash
# An installation works wherever it is put: install into a temporary prefix, move it, make it
# read-only, and run the command-line tool from there on the installed sample regatta (import,
# score, list) as a fresh user whose files go to a home of its own. The installed programs must
# not name the source or build tree, and nothing may be written into the installation.
#   installed-cli.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
tmp="$(mktemp -d)"
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/first" >/dev/null
mv "$tmp/first" "$tmp/moved"
prefix="$tmp/moved"
data="$prefix/share/kelvane"
for f in bin/kelvane bin/kelvane-cli share/kelvane/Kelvane47Hilfe.html share/kelvane/Clubs-4_2013.csv \
         share/kelvane/Boote-4_2013.csv share/kelvane/MeldeDatenRaceOfficeBU.ini \
         share/kelvane/Beisp-Daten/Herbstpokal.r47 share/kelvane/Beisp-Daten/Herbstpokal_V4.7.csv \
         share/applications/kelvane.desktop share/mime/packages/kelvane.xml \
         share/icons/hicolor/scalable/apps/kelvane.svg share/icons/hicolor/48x48/apps/kelvane.png; do
  [ -e "$prefix/$f" ] || { echo "fehlt in der Installation: $f"; exit 1; }
done
for program in kelvane kelvane-cli; do
  for tree in "$source_dir" "$build"; do
    if grep -qF "$tree" "$prefix/bin/$program"; then
      echo "$program nennt den Pfad $tree"; exit 1
    fi
  done
done

chmod -R a-w "$prefix"
# Files, not folders: run as root, the tool may still open the sample in place, and the working
# files it made there are gone again (a normal user's go to ~/.cache/kelvane).
before="$(cd "$prefix" && find . ! -type d -printf '%p %s %T@\n' | sort)"
mkdir -p "$tmp/home" "$tmp/work"
cd "$tmp/work"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_CACHE_HOME="$tmp/home/.cache"
cli="$prefix/bin/kelvane-cli"

"$cli" info "$data/Beisp-Daten/Herbstpokal.r47" | grep -q "^Klasse" || { echo "info auf der installierten Beispielregatta"; exit 1; }
"$cli" --yes import-csv "$data/Beisp-Daten/Herbstpokal_V4.7.csv" Herbst.r47 >/dev/null 2>&1 \
  || { echo "import-csv der installierten Beispieldatei"; exit 1; }
class="$("$cli" info Herbst.r47 | awk -F'\t' 'seen { print $1; exit } $1 == "Klasse" { seen = 1 }')"
[ -n "$class" ] || { echo "keine Klasse in der importierten Regatta"; exit 1; }
"$cli" score Herbst.r47 --class "$class" --races 1-2 | grep -q . || { echo "score ohne Ergebnis"; exit 1; }
mkdir lists
"$cli" list Herbst.r47 --type 12 --class "$class" --format txt --out lists >/dev/null
ls lists/*.txt >/dev/null || { echo "list schrieb keine Datei"; exit 1; }

after="$(cd "$prefix" && find . ! -type d -printf '%p %s %T@\n' | sort)"
[ "$before" = "$after" ] || { echo "in die Installation wurde geschrieben:"; diff <(echo "$before") <(echo "$after"); exit 1; }
echo ok
