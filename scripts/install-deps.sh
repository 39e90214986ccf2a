#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent; quiet when all is there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-httpserver-dev qt6-websockets-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n libqrencode-dev libzint-dev libqt6sql6-sqlite libzbar-dev libzxing-dev
  libgl-dev
  pybind11-dev python3-dev python3-pytest
  scdoc librsvg2-bin desktop-file-utils
  xvfb xauth fonts-dejavu-core fonts-terminus-otb
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Missing packages: ${missing[*]}; run this script as root to install them." >&2; exit 1; }
  SUDO="sudo"
fi
echo "== Installing Debian packages (a few minutes on a new machine): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
