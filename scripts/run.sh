#!/usr/bin/env bash
# Builds the four programs (not the tests) and starts the test bench against the embedded virtual register.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh brentatest quillon vkkt_server zelmorctl
BUILD_DIR=${BUILD_DIR:-build}
echo "== Starting $BUILD_DIR/bin/brentatest"
exec "$BUILD_DIR/bin/brentatest" "$@"
