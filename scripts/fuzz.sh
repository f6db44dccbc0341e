#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly over its
# seed corpus. FUZZ_SECONDS sets the time per target; the default keeps all
# targets together under three minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f fuzz/CMakeLists.txt ]; then exit 0; fi
if ! command -v clang++ >/dev/null; then echo "fuzz: clang++ missing, skipped"; exit 0; fi

JOBS=${JOBS:-$(nproc)}
BUILD=build/fuzz
SECONDS_PER_TARGET=${FUZZ_SECONDS:-15}

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DRIVU_FUZZ=ON -DRIVU_SANITIZE=ON -DRIVU_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target fuzz_all

for target in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  work="$BUILD/corpus/$name"
  rm -rf "$work"; mkdir -p "$work"
  if [ -x "$BUILD/fuzz/seeds_$name" ]; then "$BUILD/fuzz/seeds_$name" "$work"; fi
  echo "fuzz: $name for ${SECONDS_PER_TARGET}s"
  "$target" -max_total_time="$SECONDS_PER_TARGET" -rss_limit_mb=2048 -timeout=30 -artifact_prefix="$BUILD/$name-" \
            -print_final_stats=0 "$work" 2>"$BUILD/$name.log" \
    || { tail -50 "$BUILD/$name.log"; echo "fuzz: $name failed"; exit 1; }
done
