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
# A first argument that names a file (a name with a dot or a slash) that is
# not there is a mistyped file, not a command, and a folder is no command
# either: both are said before anything is built.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  if [ -d "$1" ]; then
    echo "run.sh: $1 is a folder: convert its parts with: $0 batch $1 --out DIR" >&2
    exit 2
  fi
  if [ ! -e "$1" ] && [[ "$1" == *.* || "$1" == */* ]]; then
    echo "run.sh: $1: no such file (a command is one of: import, export, contents, batch," \
      "tree, units, version, settings, log, probe, help)" >&2
    exit 2
  fi
fi

"$ROOT/scripts/setup.sh"

JOBS=${JOBS:-$(nproc)}
BUILD="$ROOT/build/release"
# Warnings stop the build, as they stop the tests' build.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVU_TESTS=OFF -DRIVU_WERROR=ON \
  >/dev/null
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
