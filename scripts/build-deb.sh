#!/usr/bin/env bash
# Builds the Debian package of Kelvane: a Release build of the program, the command-line tool,
# the help and the sample regattas (without tests and benchmarks) in build-deb/, then
# `cpack -G DEB`. The package lands in the checkout's root as kelvane_<version>_<arch>.deb:
#   sudo apt install ./kelvane_*.deb        install (pulls in what it needs)
#   sudo apt remove kelvane                  remove
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --deb
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVANE_BUILD_TESTS=OFF -DKELVANE_BUILD_BENCH=OFF
cmake --build build-deb --target kelvane kelvane-cli kelvane_help kelvane_samples
(cd build-deb && cpack -G DEB -B "$PWD/package")
cp build-deb/package/kelvane_*.deb .
ls -l kelvane_*.deb
