#!/usr/bin/env bash
# Fills the simulator's article page N times in the program's browser
# (bench_fill) and in Chromium driven by Playwright (playwright/fill.mjs),
# against one quillcast-sim, and prints both tables.
#
#   bench/fill.sh [LOADS]           (default 50)
#   BUILD_DIR=... bench/fill.sh     (default: build-bench beside bench/)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${BUILD_DIR:-$here/../build-bench}"
loads="${1:-50}"

for program in "$build/bench/bench_fill" "$build/simulator/quillcast-sim"; do
  if [[ ! -x "$program" ]]; then
    echo "fill.sh: $program is missing; build the 'benchmarks' target first" >&2
    exit 1
  fi
done
if [[ ! -d "$here/playwright/node_modules/playwright-core" ]]; then
  echo "fill.sh: run 'npm ci' in $here/playwright first" >&2
  exit 1
fi
if [[ ! -x /usr/bin/chromium ]]; then
  echo "fill.sh: /usr/bin/chromium is missing (apt-get install chromium)" >&2
  exit 1
fi

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu --disable-logging}"
if [[ "$(id -u)" == 0 ]]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

work="$(mktemp -d)"
sim_pid=""
cleanup() {
  if [[ -n "$sim_pid" ]]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

"$build/simulator/quillcast-sim" --port 0 --sites 1 >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
port=""
for _ in $(seq 100); do
  port="$(awk '/^listening /{print $2}' "$work/sim.out")"
  [[ -n "$port" ]] && break
  sleep 0.1
done
if [[ -z "$port" ]]; then
  echo "fill.sh: quillcast-sim did not start" >&2
  cat "$work/sim.err" >&2
  exit 1
fi
url="http://127.0.0.2:$port/submitarticles.php"

# Each program's own chatter goes to a file, shown only when it fails.
if ! "$build/bench/bench_fill" --url "$url" --loads "$loads" >"$work/qt.out" 2>"$work/qt.err"; then
  cat "$work/qt.out" "$work/qt.err" >&2
  exit 1
fi
if ! node "$here/playwright/fill.mjs" --url "$url" --loads "$loads" >"$work/pw.out" 2>"$work/pw.err"; then
  cat "$work/pw.out" "$work/pw.err" >&2
  exit 1
fi
cat "$work/qt.out"
echo
cat "$work/pw.out"
