#!/usr/bin/env bash
# Installs what is missing, builds the host program and the plug-in (release
# build in build/release), then:
#   ./scripts/run.sh                 imports the bundled sample part into a new
#                                    host document and shows what it holds;
#   ./scripts/run.sh FILE...         imports those CATIA files the same way;
#   ./scripts/run.sh COMMAND ...     runs any other rivuduzod command as given.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

JOBS=${JOBS:-$(nproc)}
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVU_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS"
PROGRAM="$BUILD/app/rivuduzod"

import_and_show() {
  local first doc status=0
  first="$(basename "$1")"
  doc="$BUILD/${first%.*}.rvd"
  rm -f "$doc"
  "$PROGRAM" import "$@" --doc "$doc" || status=$?
  if [ -f "$doc" ]; then
    "$PROGRAM" contents --doc "$doc"
  fi
  return "$status"
}

if [ $# -eq 0 ]; then
  # The sample is written by the project's own writers, not kept in the tree.
  cmake --build "$BUILD" -j "$JOBS" --target rivu_gen_sample_part
  sample="$BUILD/sample.CATPart"
  "$BUILD/tests/support/rivu_gen_sample_part" "$sample"
  import_and_show "$sample"
elif [ -f "$1" ]; then
  import_and_show "$@"
else
  "$PROGRAM" "$@"
fi
