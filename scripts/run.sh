#!/usr/bin/env bash
# Installs what is missing, builds the host program and the plug-in (release
# build in build/release), then:
#   ./scripts/run.sh                 imports the bundled sample part into a new
#                                    host document as an exact solid (in a data
#                                    folder of its own: the user's settings stay
#                                    untouched) and shows what it holds;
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
  # The sample comes in as an exact solid. The setting is changed in a data
  # folder of the sample's own, which starts from a copy of the user's
  # settings: the user's saved settings stay as they are.
  user_data="${RIVU_DATA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}}/Quilvane"
  export RIVU_DATA_HOME="$BUILD/sample-data"
  rm -rf "$RIVU_DATA_HOME"
  mkdir -p "$RIVU_DATA_HOME/Quilvane"
  if [ -f "$user_data/zendrix5.cfg" ]; then
    cp "$user_data/zendrix5.cfg" "$RIVU_DATA_HOME/Quilvane/"
  fi
  "$PROGRAM" settings --set readv5.solid_mode=SM_SOLID >/dev/null
  import_and_show "$sample"
  echo "(exact solids asked for this import only; its log: RIVU_DATA_HOME=$RIVU_DATA_HOME $PROGRAM log)"
elif [ -f "$1" ]; then
  import_and_show "$@"
else
  "$PROGRAM" "$@"
fi
