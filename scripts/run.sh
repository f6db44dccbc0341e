#!/usr/bin/env bash
# Installs what is missing, builds the host program and the plug-in, and runs
# the main job: importing a CATIA file (the bundled sample when none is given)
# into a host document saved next to it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

JOBS=${JOBS:-$(nproc)}
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVU_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS"

if [ $# -eq 0 ]; then
  "$BUILD/app/rivuduzod" version
  "$BUILD/app/rivuduzod" settings
  "$BUILD/app/rivuduzod" log
else
  "$BUILD/app/rivuduzod" "$@"
fi
