#!/usr/bin/env bash
# Checks an installed brenta under ROOT (/ for a real install, the DESTDIR for a staged one):
# every piece is in its place, and the installed programs run from there.
#   check-installed.sh ROOT VERSION
set -euo pipefail
ROOT=${1:?root of the installation}
VERSION=${2:?expected version}
USR=${ROOT%/}/usr
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# Private settings and data: the embedded register is made fresh in the work folder.
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data HOME=$WORK
unset DISPLAY WAYLAND_DISPLAY

fail() { echo "FAIL: $*" >&2; exit 1; }
need() { [ -e "$1" ] || fail "missing $1"; }

for p in brentatest quillon vkkt zelmorctl; do need "$USR/bin/$p"; done
for d in brentatest quillon; do need "$USR/share/applications/$d.desktop"; done
for s in 16 22 24 32 48 64 128 256; do need "$USR/share/icons/hicolor/${s}x$s/apps/brenta.png"; done
need "$USR/share/icons/hicolor/scalable/apps/brenta.svg"
need "$USR/share/brenta/locale/brentatest_en.qm"
need "$USR/lib/systemd/user/vkkt.service"
for m in vkkt zelmorctl brentatest quillon; do
  need "$USR/share/man/man1/$m.1.gz"
  zcat "$USR/share/man/man1/$m.1.gz" | grep -q "^\.TH \"$m\" \"1\"" || fail "$m.1.gz is not a manual page"
done
need "$USR/share/doc/brenta/copyright"

# --version on every program, with the one version.
for p in brentatest quillon vkkt zelmorctl; do
  got=$("$USR/bin/$p" --version) || fail "$p --version exited with $?"
  [ "$got" = "$p $VERSION" ] || fail "$p --version said \"$got\", expected \"$p $VERSION\""
done
"$USR/bin/vkkt" --help | grep -q -- '--tcp-port' || fail "vkkt --help lists no --tcp-port"
"$USR/bin/zelmorctl" --help | grep -q '^usage: zelmorctl' || fail "zelmorctl --help"
"$USR/bin/quillon" --help | grep -q 'Использование: quillon' || fail "quillon --help"

# The installed driver reaches the embedded register.
out=$("$USR/bin/zelmorctl" call GetShortECRStatus get ECRModeDescription) || fail "zelmorctl exited with $?: $out"
echo "$out" | grep -q '^GetShortECRStatus: 0, ' || fail "GetShortECRStatus: $out"

# The Python module, where the build made one, imports with the system's python3 and reaches the
# embedded register (on a staged install, from the staged folder).
module=$(ls "$USR"/lib/python3/dist-packages/zelmor.*.so 2>/dev/null | head -1 || true)
if [ -n "$module" ]; then
  py=python3
  [ -x /usr/bin/python3 ] && py=/usr/bin/python3
  pypath=
  [ "${ROOT%/}" = "" ] || pypath=$USR/lib/python3/dist-packages
  out=$(PYTHONPATH=$pypath "$py" -c 'import zelmor; d = zelmor.Driver(check=True); print(zelmor.__file__, d.GetShortECRStatus())') ||
    fail "import zelmor: $out"
  [ "$out" = "$module 0" ] || fail "import zelmor found \"$out\", expected $module"
else
  echo "no Python module in this build (pybind11-dev or python3-dev missing)"
fi

# The installed test bench finds its English catalogue (its help is translated with it).
"$USR/bin/brentatest" --help | grep -q 'Использование: brentatest' || fail "brentatest --help in Russian"
mkdir -p "$XDG_DATA_HOME/VARNOK/Zelmor"
printf '[Locale]\nLang=EN\n' > "$XDG_DATA_HOME/VARNOK/Zelmor/locale.ini"
help=$("$USR/bin/brentatest" --help)
echo "$help" | grep -q '^Usage: brentatest' || fail "brentatest found no English catalogue: $help"
echo "installed brenta $VERSION: all in place"
