#!/usr/bin/env bash
# Installs what Quillcast needs to build, run and test on Debian 12.
# Runs apt-get as root, or through sudo; does nothing when all is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin libqt6svg6 libqt6sql6-sqlite
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  libpugixml-dev libsodium-dev libsecret-1-dev libcpp-httplib-dev libstemmer-dev
  xvfb xauth fonts-dejavu-core openbox xdotool
  dbus at-spi2-core python3-pyatspi
  weston qt6-wayland
  desktop-file-utils appstream dpkg-dev file
  clang libclang-rt-14-dev clang-format
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "install-deps: these packages are missing and neither root nor sudo is available:" >&2
  echo "  ${missing[*]}" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
