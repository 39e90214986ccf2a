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
bash "$SRC/packaging/check-installed.sh" "$WORK/root" "$VERSION"
