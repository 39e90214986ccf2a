#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/fuzz.sh TARGET [SECONDS]     TARGET: one of the folders of tests/fuzz (frame, tlv, payanswer, ...)
# Builds in build-fuzz with clang (Debian's clang package brings libFuzzer). New inputs go to
# build-fuzz/corpus/TARGET, a crashing input to build-fuzz/artifacts/TARGET/; copy it into
# tests/fuzz/TARGET/ once the fault is fixed, so the replay test keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
TARGET=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
SECONDS_TO_RUN=${2:-120}
[ -d "tests/fuzz/$TARGET" ] || { echo "no such fuzz target: $TARGET (see tests/fuzz/)" >&2; exit 2; }
command -v clang++ >/dev/null || { echo "clang is needed: apt-get install clang" >&2; exit 2; }
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DSANITIZE=ON -DFUZZ=ON >/dev/null
fi
cmake --build "$BUILD" -j"${JOBS:-2}" --target "fuzz_$TARGET"
mkdir -p "$BUILD/corpus/$TARGET" "$BUILD/artifacts/$TARGET"
exe=$(find "$BUILD" -name "fuzz_$TARGET" -type f -perm -u+x | head -1)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# A target's dictionary (tests/fuzz/TARGET.dict), when it has one: words the inputs need, such as
# the passwords that open the register's commands.
dict=()
[ -f "tests/fuzz/$TARGET.dict" ] && dict=(-dict="tests/fuzz/$TARGET.dict")
exec "$exe" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=4096 -max_len=4096 "${dict[@]}" \
  -artifact_prefix="$BUILD/artifacts/$TARGET/" "$BUILD/corpus/$TARGET" "tests/fuzz/$TARGET"
