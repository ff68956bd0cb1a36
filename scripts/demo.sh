#!/usr/bin/env bash
# Builds Quillcast and starts it against the built-in demo directory sites,
# served by the simulator on this machine's loopback: no internet needed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target quillcast quillcast-sim

port="${QUILLCAST_DEMO_PORT:-8473}"
build/simulator/quillcast-sim --port "$port" --sites 5 > /dev/null &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
sleep 0.5

# Qt WebEngine's sandbox cannot run as root.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
mkdir -p build/demo-data
args=(--maker-host "http://127.0.0.1:$port" --data-dir build/demo-data "$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display found; running on a virtual display (xvfb-run)."
  xvfb-run -a -s "-screen 0 1280x800x24" build/quillcast "${args[@]}"
else
  build/quillcast "${args[@]}"
fi
