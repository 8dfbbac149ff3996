#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need; only what is
# missing, and the package lists are fetched once and only then.
set -euo pipefail

# The printed lists are laid out in Arial; Liberation Sans has Arial's widths, so pages break
# and columns fit the same on every machine.
PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libsqlite3-dev libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2 poppler-utils
)
if [ "${1:-}" = "--gui" ]; then
  PACKAGES+=(xvfb xauth)
fi
# The Debian package (scripts/build-deb.sh): dpkg-shlibdeps works out its library dependencies.
if [ "${1:-}" = "--deb" ]; then
  PACKAGES+=(dpkg-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installiere fehlende Pakete: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
