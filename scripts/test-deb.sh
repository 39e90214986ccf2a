#!/usr/bin/env bash
# Builds the Debian package and installs it with apt on a clean Debian 12 root made by debootstrap
# (from the mirror this machine's apt uses), then checks the installed programs there. Needs root,
# debootstrap and the mirror; without them it falls back to a staged install (DESTDIR).
# Slow (a few minutes), so not part of the test suite.
#   bash scripts/test-deb.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$PWD
BUILD=$(realpath "${1:-build}")
cmake --build "$BUILD" -j2
(cd "$BUILD" && cpack -G DEB > "$BUILD/cpack.log") || { cat "$BUILD/cpack.log"; exit 1; }
DEB=$(ls -t "$BUILD"/brenta_*_amd64.deb | head -1)
VERSION=$(dpkg-deb -f "$DEB" Version)
echo "== $DEB"
dpkg-deb -I "$DEB" control
# A build that made the Python module packs it.
if ls "$BUILD"/python/zelmor.*.so > /dev/null 2>&1; then
  # (grep reads the whole listing: one that stopped at the first match would cut dpkg-deb's pipe.)
  dpkg-deb -c "$DEB" | grep '/usr/lib/python3/dist-packages/zelmor\.' > /dev/null || { echo "FAIL: the package has no Python module"; exit 1; }
fi

WORK=$(mktemp -d)
ROOT=$WORK/root
cleanup() {
  for m in proc sys dev/pts dev; do umount "$ROOT/$m" 2>/dev/null || true; done
  rm -rf --one-file-system "$WORK"
}
trap cleanup EXIT

for d in $(dpkg-deb -c "$DEB" | awk '{print $6}' | grep '\.desktop$'); do
  dpkg-deb --fsys-tarfile "$DEB" | tar -xO "$d" > "$WORK/$(basename "$d")"
  desktop-file-validate "$WORK/$(basename "$d")"
done

staged() {
  echo "== $1; checking a staged install instead"
  dpkg-deb -x "$DEB" "$WORK/staged"
  bash "$SRC/packaging/check-installed.sh" "$WORK/staged" "$VERSION"
}
[ "$(id -u)" -eq 0 ] && command -v debootstrap > /dev/null || { staged "no root or no debootstrap"; exit 0; }

# The mirror apt uses here; the bare root is cached so that later runs only unpack it.
MIRROR=$(apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' 2>/dev/null | grep -v security | head -1)
MIRROR=${MIRROR:-$(sed -n 's/^deb \([^ ]*\) bookworm .*/\1/p' /etc/apt/sources.list 2>/dev/null | head -1)}
CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/brenta/bookworm-minbase.tgz
mkdir -p "$(dirname "$CACHE")"
if [ ! -s "$CACHE" ]; then
  debootstrap --variant=minbase --make-tarball="$CACHE" bookworm "$WORK/tarball" "$MIRROR" > "$WORK/debootstrap.log" 2>&1 ||
    { rm -f "$CACHE"; staged "debootstrap could not reach $MIRROR"; exit 0; }
fi
debootstrap --variant=minbase --unpack-tarball="$CACHE" bookworm "$ROOT" "$MIRROR" > "$WORK/debootstrap.log" 2>&1 ||
  { tail "$WORK/debootstrap.log"; exit 1; }
mount -t proc proc "$ROOT/proc"
mount --bind /dev "$ROOT/dev"
mount --bind /dev/pts "$ROOT/dev/pts"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
cp "$DEB" "$ROOT/tmp/"
cp "$SRC/packaging/check-installed.sh" "$ROOT/tmp/"
echo "== apt install ./$(basename "$DEB") on a clean Debian 12 root"
chroot "$ROOT" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
chroot "$ROOT" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$DEB")" > "$WORK/apt.log" ||
  { tail -30 "$WORK/apt.log"; exit 1; }
chroot "$ROOT" bash /tmp/check-installed.sh / "$VERSION"
# The installed user unit starts the installed vkkt and systemd finds nothing to remark in it.
grep -q '^ExecStart=/usr/bin/vkkt ' "$ROOT/usr/lib/systemd/user/vkkt.service" || { echo "FAIL: the unit starts no /usr/bin/vkkt"; exit 1; }
if command -v systemd-analyze > /dev/null; then
  sed "s|^ExecStart=/usr/bin/vkkt |ExecStart=$ROOT/usr/bin/vkkt |" "$ROOT/usr/lib/systemd/user/vkkt.service" > "$WORK/vkkt.service"
  remarks=$(systemd-analyze verify --man=no "$WORK/vkkt.service" 2>&1) && [ -z "$remarks" ] || { echo "FAIL: vkkt.service: $remarks"; exit 1; }
fi
echo "== the package installs and runs on a clean Debian 12 root"
