#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

# Qt WebEngine's sandbox cannot run as root; the tests switch it off there.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
ctest --test-dir build --output-on-failure -j2 "$@"

# The Debian package: built, installed with apt-get and started, as a user
# would. It installs system-wide, so it runs only as root (as in CI) or
# when QUILLCAST_TEST_PACKAGE=1 asks for it through sudo.
if [ "$(id -u)" -eq 0 ] || [ "${QUILLCAST_TEST_PACKAGE:-0}" = 1 ]; then
  (cd build && rm -f quillcast_*.deb && cpack -G DEB > /dev/null)
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" packaging/test-deb.sh build/quillcast_*.deb
fi
