#!/usr/bin/env bash
# Installs what is missing, builds the host program and the plug-in (release
# build in build/release), then runs one rivuduzod command: the arguments
# given, or, without any, `version`, `settings` and `log` one after the other.
# The import itself is not available yet.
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
