#!/usr/bin/env bash
# Installs what building, running and testing the program need on Debian 12 (run as root).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config git
  qt6-base-dev libxcb1-dev qt6-base-dev-tools qt6-declarative-dev qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin qt6-qpa-plugins qt6-translations-l10n
  libgl-dev libgtest-dev googletest clang clang-format clang-tidy libclang-rt-14-dev
  python3 xvfb xauth openbox xdotool wmctrl x11-utils x11-xserver-utils imagemagick fonts-wqy-zenhei fonts-arphic-uming
  dbus-daemon at-spi2-core python3-pyatspi
  dpkg-dev file lintian desktop-file-utils appstream
  packagekit polkitd apt-utils gpg
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
