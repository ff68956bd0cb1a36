#!/usr/bin/env bash
# Runs a test program on Wayland: a headless weston of its own, with its own
# runtime folder and socket, and Qt's wayland platform.
#
#   wayland_session.sh PROGRAM [ARGUMENTS...]
#
# With QUILLCAST_SCREENSHOT_DIR set, the program may take screenshots with
# weston-screenshooter; they land in that folder.
set -euo pipefail

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
cleanup() {
  if [ -n "$weston_pid" ]; then kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; fi
  rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$runtime
socket=quillcast-$$
# pixman renders into memory, so that screenshots have pixels; --debug lets
# weston-screenshooter ask for them.
weston --backend=headless-backend.so --use-pixman --width=1600 --height=1200 \
  --socket="$socket" --idle-time=0 --debug >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
if [ ! -S "$runtime/$socket" ]; then
  echo "weston did not start:"; cat "$runtime/weston.log"; exit 1
fi

export WAYLAND_DISPLAY=$socket
export QT_QPA_PLATFORM=wayland
# A headless weston has no seat, so no keyboard: Qt's Wayland text input
# would look for the keyboard's and fail when a page's field takes the
# focus. The compose input method needs none, as on a desktop without one.
export QT_IM_MODULE=compose
unset DISPLAY
"$@"
