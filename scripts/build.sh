#!/usr/bin/env bash
# Configures and builds the project into build/ (Ninja, ccache): everything, or the targets given.
#   scripts/build.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  echo "== Configuring $BUILD_DIR/"
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
echo "== Building ${*:-everything} in $BUILD_DIR/ ($(nproc) cores)"
cmake --build "$BUILD_DIR" "${targets[@]}"
