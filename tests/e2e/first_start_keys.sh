#!/usr/bin/env bash
# Fresh starts under a real X server and window manager: the site list comes
# from a feed slow enough to bring up its progress dialog, and then an access
# key pressed with no click first must reach the main window (Alt+A opens
# the article editor).
#
#   first_start_keys.sh PROGRAM SIMULATOR [RUNS]
set -euo pipefail
program=$1
simulator=$2
runs=${3:-4}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 90 190); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1600x1200x24 -noreset -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)

"$simulator" --port 0 --sites 4 >"$work/sim.out" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do grep -q '^listening' "$work/sim.out" && break; sleep 0.1; done
port=$(awk '/^listening/ {print $2}' "$work/sim.out")
# The feed comes after two seconds, as over a slow connection.
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /__sim/set?feed=late HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
grep -q '^ok' <&3
exec 3<&-

# Waits up to TENTHS tenths of a second for a window that xdotool search
# finds with the remaining arguments. A search can fail outright when a
# window it looks at goes away meanwhile (the feed's dialog closing): it is
# simply tried again.
wait_for_window() {
  local tenths=$1
  shift
  for _ in $(seq 1 "$tenths"); do
    if xdotool search "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

export QT_QPA_PLATFORM=xcb
failures=0
for run in $(seq 1 "$runs"); do
  data="$work/data$run"
  mkdir "$data"
  "$program" --maker-host "http://127.0.0.1:$port" --data-dir "$data" >"$work/run$run.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  if ! wait_for_window 600 --onlyvisible --pid "$pid"; then
    echo "run $run: the main window did not come up"; cat "$work/run$run.log"; exit 1
  fi
  # The feed's wait, its dialog and the list's filling are over by then.
  sleep 5
  xdotool key alt+a
  if wait_for_window 100 --onlyvisible --name '^Configure Quillcast$'; then
    echo "run $run: Alt+A opened the article editor"
  else
    echo "run $run: Alt+A did nothing"
    failures=$((failures + 1))
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
[ "$failures" -eq 0 ]
