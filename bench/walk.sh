#!/usr/bin/env bash
# Anonymous memory of the process tree while stepping through the
# simulator's sites: quillcast pressing Next Site beside a bare view loading
# the same addresses (bench_walk); see README.md.
#
#   bench/walk.sh [--runs 1] [--sites 250] [--interval-ms 500]
#   BUILD_DIR=... bench/walk.sh    (default: build-bench beside bench/)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${BUILD_DIR:-$here/../build-bench}"
runs=1
args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --sites|--interval-ms|--settle-ms) args+=("$1" "$2"); shift 2 ;;
    *) echo "usage: walk.sh [--runs N] [--sites N] [--interval-ms MS] [--settle-ms MS]" >&2
       exit 2 ;;
  esac
done

walk="$build/bench/bench_walk"
if [[ ! -x "$walk" ]]; then
  echo "walk.sh: $walk is missing; build the 'benchmarks' target first" >&2
  exit 1
fi

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu --disable-logging}"
if [[ "$(id -u)" == 0 ]]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

# Each run in fresh data, cache, configuration and runtime folders, so that
# the profile is new; the programs take turns going first.
one_run() {
  local work
  work="$(mktemp -d)"
  mkdir -m 700 "$work/data" "$work/cache" "$work/config" "$work/runtime"
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" "$walk" "$1" "${args[@]}" 2>"$work/stderr" ||
    { tail -20 "$work/stderr" >&2; rm -rf "$work"; return 1; }
  rm -rf "$work"
}

echo "walk.sh: $(uptime)"
for ((run = 0; run < runs; run++)); do
  if ((run % 2 == 0)); then order=(quillcast bare); else order=(bare quillcast); fi
  for program in "${order[@]}"; do
    one_run "$program"
  done
done
