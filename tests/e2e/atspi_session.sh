#!/usr/bin/env bash
# Runs a test program where screen readers can read it: on an X server of its
# own (Qt's AT-SPI bridge works with the xcb platform, not offscreen), inside
# a D-Bus session of its own, which starts the accessibility bus on demand.
#
#   atspi_session.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

pids=()
runtime=$(mktemp -d)
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT

display=
for n in $(seq 200 300); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }
Xvfb "$display" -screen 0 1600x1200x24 -noreset -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# The accessibility bus's socket goes into a folder of this run's own.
export XDG_RUNTIME_DIR=$runtime
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Qt joins the accessibility bus only when it is running already, as it is
# on a desktop: asking for its address starts it.
# shellcheck disable=SC2016
dbus-run-session -- bash -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
  exec "$@"' atspi-session "$@"
