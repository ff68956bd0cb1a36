#!/usr/bin/env bash
# Installs what is missing, builds everything (a compiler warning fails the
# build, as in CI) and runs every test headless, then runs each fuzz target
# for 30 seconds on its seed corpus.
#
#   scripts/test.sh [ctest arguments...]
#   scripts/test.sh --sanitize [ctest arguments...]
#
# --sanitize builds the whole project in build-asan/ with AddressSanitizer
# and UndefinedBehaviorSanitizer and runs the test suite there instead.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
if [ "${1:-}" = --sanitize ]; then
  sanitize=1
  shift
fi

scripts/install-deps.sh

# Qt WebEngine's sandbox cannot run as root; the tests switch it off there.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

if [ "$sanitize" = 1 ]; then
  sanitizers="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLCAST_BUILD_BENCH=OFF -DQUILLCAST_WERROR=ON \
    -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
  cmake --build build-asan
  # Leak checking is off here: Qt WebEngine runs Chromium's browser side
  # inside the test process, and its singletons (and Qt's and fontconfig's
  # caches) are never freed at exit, by design. The fuzz targets, which
  # link no WebEngine, do check for leaks. Every other ASan and UBSan error
  # stops the test that hit it.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --test-dir build-asan --output-on-failure -j2 -LE e2e "$@"
  # Chromium inside Qt WebEngine 6.4 (Debian's libQt6WebEngineCore, built
  # without sanitizers) frees an object through a pointer to a smaller base
  # class as soon as the first page loads: ASan's new-delete-type-mismatch,
  # with every frame inside libQt6WebEngineCore. ASan cannot suppress that
  # report by library, so only the end-to-end tests, the ones that load
  # pages, run without that one check; the unit tests above keep it.
  # The desktop checks (a screen reader's view over AT-SPI, a Wayland
  # compositor, the window manager's keyboard focus) run only in the Release
  # build: each starts a display server of its own and adds minutes here,
  # while the windows they drive run under the sanitizers in the other
  # end-to-end tests and the accessibility unit test.
  ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0" \
    ctest --test-dir build-asan --output-on-failure -j2 -L e2e \
    -E '^e2e[.](atspi|wayland|first_start_keys)$' "$@"
  exit 0
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLCAST_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j2 "$@"

# Every reader of outside bytes under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, 30 seconds each from the seed corpus.
tests/fuzz/run.sh 30

# The Debian package: built, installed with apt-get and started, as a user
# would. It installs system-wide, so it runs only as root (as in CI) or
# when QUILLCAST_TEST_PACKAGE=1 asks for it through sudo.
if [ "$(id -u)" -eq 0 ] || [ "${QUILLCAST_TEST_PACKAGE:-0}" = 1 ]; then
  (cd build && rm -f quillcast_*.deb && cpack -G DEB > /dev/null)
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" packaging/test-deb.sh build/quillcast_*.deb
fi
