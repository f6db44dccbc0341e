#!/usr/bin/env bash
# Imports CATIA files into a new host document with a host program already
# built, and shows what the document holds:
#   scripts/import_and_show.sh FILE...  into <work>/<first file's name>.rvd;
#   scripts/import_and_show.sh          the sample part, written by the
#                                       project's own writers, as one exact
#                                       solid into <work>/sample.rvd.
# RIVU_BUILD_DIR: the build holding the programs (default build/release);
# RIVU_WORK_DIR: where the documents, the sample and the sample's data folder
# go (default the build folder). Relative paths are taken from the folder it
# is started in. The exit status is the import's.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${RIVU_BUILD_DIR:-$ROOT/build/release}" && pwd)"
WORK="${RIVU_WORK_DIR:-$BUILD}"
mkdir -p "$WORK"
WORK="$(cd "$WORK" && pwd)"
PROGRAM="$BUILD/app/rivuduzod"

import_and_show() {
  local first doc status=0
  first="$(basename "$1")"
  doc="$WORK/${first%.*}.rvd"
  rm -f "$doc"
  "$PROGRAM" import "$@" --doc "$doc" || status=$?
  if [ -f "$doc" ]; then
    "$PROGRAM" contents --doc "$doc"
  fi
  return "$status"
}

if [ $# -gt 0 ]; then
  import_and_show "$@"
  exit
fi

sample="$WORK/sample.CATPart"
"$BUILD/tests/support/rivu_gen_sample_part" "$sample"
# The sample comes in as an exact solid. The setting is changed in a data
# folder of the sample's own (an absolute path), which starts from a copy of
# the user's settings: nothing in the user's own data folder is written.
user_data="${RIVU_DATA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}}/Quilvane"
sample_data="$WORK/sample-data"
rm -rf "$sample_data"
mkdir -p "$sample_data/Quilvane"
if [ -f "$user_data/zendrix5.cfg" ]; then
  cp "$user_data/zendrix5.cfg" "$sample_data/Quilvane/"
fi
export RIVU_DATA_HOME="$sample_data"
"$PROGRAM" settings --set readv5.solid_mode=SM_SOLID >/dev/null
status=0
import_and_show "$sample" || status=$?
echo "(exact solids asked for this import only; its log: RIVU_DATA_HOME=$sample_data $PROGRAM log)"
exit "$status"
