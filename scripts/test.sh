#!/usr/bin/env bash
# Builds everything and runs all tests, as many at once as the machine has cores.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
echo "== Running the tests"
# The soak campaigns (label "soak") run apart: see docs/manual.md.
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 600 -LE soak -j"$(nproc)"
