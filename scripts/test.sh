#!/usr/bin/env bash
# Builds everything and runs all tests, as many at once as the machine has cores.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
echo "== Running the tests"
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 600 -j"$(nproc)"
