#!/usr/bin/env bash
# Start-up time and memory of quillcast beside a bare QWebEngineView
# (bench_bare_view); see startup.py and README.md.
#
#   bench/startup.sh [--reps N] [--settle SECONDS] [--verbose]
#   BUILD_DIR=... bench/startup.sh    (default: build-bench beside bench/)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${BUILD_DIR:-$here/../build-bench}"

for program in "$build/quillcast" "$build/bench/bench_bare_view" \
               "$build/simulator/quillcast-sim"; do
  if [[ ! -x "$program" ]]; then
    echo "startup.sh: $program is missing; build the 'benchmarks' target first" >&2
    exit 1
  fi
done

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu --disable-logging}"
if [[ "$(id -u)" == 0 ]]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

exec python3 "$here/startup.py" --build "$build" "$@"
