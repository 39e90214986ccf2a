#!/usr/bin/env bash
# cmake --install into a staging folder: the installed layout, the installed programs run from
# there, and the desktop entries are valid. (scripts/test-deb.sh checks the package on a clean root.)
set -euo pipefail
BUILD=${1:?build folder}
VERSION=${2:?version}
SRC=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DESTDIR=$WORK/root cmake --install "$BUILD" --prefix /usr > "$WORK/install.log"
for d in "$WORK"/root/usr/share/applications/*.desktop; do desktop-file-validate "$d"; done
# The user unit as systemd reads it, pointed at the staged program; any remark fails.
if command -v systemd-analyze > /dev/null; then
  sed "s|^ExecStart=/usr/bin/vkkt |ExecStart=$WORK/root/usr/bin/vkkt |" "$WORK/root/usr/lib/systemd/user/vkkt.service" > "$WORK/vkkt.service"
  grep -q "^ExecStart=$WORK/root/usr/bin/vkkt " "$WORK/vkkt.service" || { echo "FAIL: the unit starts no /usr/bin/vkkt"; exit 1; }
  remarks=$(systemd-analyze verify --man=no "$WORK/vkkt.service" 2>&1) || { echo "$remarks"; exit 1; }
  [ -z "$remarks" ] || { echo "FAIL: vkkt.service: $remarks"; exit 1; }
else
  echo "systemd-analyze not here: the user unit is not verified"
fi
bash "$SRC/packaging/check-installed.sh" "$WORK/root" "$VERSION"
