#!/usr/bin/env bash
# Installs what is missing, builds the host program and the plug-in (release
# build in build/release), then:
#   ./scripts/run.sh                 imports the bundled sample part into a new
#                                    host document as an exact solid (in a data
#                                    folder of its own: the user's settings stay
#                                    untouched) and shows what it holds;
#   ./scripts/run.sh FILE...         imports those CATIA files the same way;
#   ./scripts/run.sh COMMAND ...     runs any other rivuduzod command as given.
# The imports are scripts/import_and_show.sh's. Paths given are taken from the
# folder it is started in.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"

JOBS=${JOBS:-$(nproc)}
BUILD="$ROOT/build/release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVU_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS"
export RIVU_BUILD_DIR="$BUILD"

if [ $# -eq 0 ]; then
  # The sample is written by the project's own writers, not kept in the tree.
  cmake --build "$BUILD" -j "$JOBS" --target rivu_gen_sample_part
  exec "$ROOT/scripts/import_and_show.sh"
elif [ -f "$1" ]; then
  exec "$ROOT/scripts/import_and_show.sh" "$@"
else
  exec "$BUILD/app/rivuduzod" "$@"
fi
