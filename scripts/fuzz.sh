#!/usr/bin/env bash
# Runs each libFuzzer target briefly over its seed corpus, from the tests'
# build (scripts/test_build.sh; built here when it is not), one target per
# core at a time. FUZZ_SECONDS sets the time per target.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f fuzz/CMakeLists.txt ]; then exit 0; fi
if ! command -v clang++ >/dev/null; then echo "fuzz: clang++ missing, skipped"; exit 0; fi
. scripts/test_build.sh
SECONDS_PER_TARGET=${FUZZ_SECONDS:-15}

if [ ! -f "$BUILD/build.ninja" ]; then rivu_configure_test_build; fi
cmake --build "$BUILD" -j "$JOBS" --target fuzz_all

# One target over its seeds; its log is shown when it fails.
fuzz_one() {
  local target=$1 name work
  name=$(basename "$target")
  work="$BUILD/corpus/$name"
  rm -rf "$work"; mkdir -p "$work"
  if [ -x "$BUILD/fuzz/seeds_$name" ]; then "$BUILD/fuzz/seeds_$name" "$work"; fi
  echo "fuzz: $name for ${SECONDS_PER_TARGET}s"
  "$target" -max_total_time="$SECONDS_PER_TARGET" -rss_limit_mb=2048 -timeout=30 -artifact_prefix="$BUILD/$name-" \
            -print_final_stats=0 "$work" 2>"$BUILD/$name.log" \
    || { tail -50 "$BUILD/$name.log"; echo "fuzz: $name failed"; return 1; }
}

# The targets run side by side, one per core.
failed=0
running=0
for target in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  fuzz_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
