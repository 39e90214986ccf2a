#!/usr/bin/env bash
# Builds everything and starts the test bench against the embedded virtual register.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ -x "$BUILD_DIR/bin/brentatest" ]; then
  exec "$BUILD_DIR/bin/brentatest" "$@"
fi
# Until the test bench's window exists: the driver's command-line front end on the embedded register.
exec "$BUILD_DIR/bin/zelmorctl" call GetDeviceMetrics GetShortECRStatus get UDescription ECRModeDescription "$@"
