#!/usr/bin/env bash
# The sample run of scripts/run.sh (scripts/import_and_show.sh without a
# file) with the programs of a build already made: the sample comes in as a
# solid under settings copied from the user's, and the user's home and data
# folder are left byte for byte as they were, whether the data folder is
# named relative or not named at all.
#   import_and_show_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$(cd "$1" && pwd)"
build_dir="$(cd "$2" && pwd)"
program="$build_dir/app/rivuduzod"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Each entry under a folder: type, mode, size, time of change and content.
snapshot() {
  (cd "$1" && find . -printf '%p %y %m %s %T@\n' | LC_ALL=C sort &&
    find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}

# sample_run CASE [NAME=VALUE...]: the sample run from $scratch/CASE, in an
# environment with no data or state folder named but those given.
sample_run() {
  local case_dir="$scratch/$1"
  shift
  (cd "$case_dir" && env -u RIVU_DATA_HOME -u XDG_DATA_HOME -u RIVU_STATE_HOME -u XDG_STATE_HOME \
    RIVU_BUILD_DIR="$build_dir" RIVU_WORK_DIR=work "$@" \
    bash "$source_dir/scripts/import_and_show.sh" >"$case_dir/run.out" 2>&1)
}

# The user's settings in a data folder named relative to the working folder
# (XDG_DATA_HOME=share), with a setting of their own.
mkdir -p "$scratch/relative/home" "$scratch/relative/share"
(cd "$scratch/relative" && env -u RIVU_DATA_HOME HOME="$scratch/relative/home" XDG_DATA_HOME=share \
  "$program" settings --set readv5.load_mbd=false >/dev/null)
[ -f "$scratch/relative/share/Quilvane/zendrix5.cfg" ] ||
  fail "relative: the settings were not made in the data folder named share"
before="$(snapshot "$scratch/relative/home"; snapshot "$scratch/relative/share")"
if ! sample_run relative HOME="$scratch/relative/home" XDG_DATA_HOME=share; then
  fail "relative: the sample run failed: $(cat "$scratch/relative/run.out")"
fi
after="$(snapshot "$scratch/relative/home"; snapshot "$scratch/relative/share")"
[ "$before" = "$after" ] || fail "relative: the user's folders changed: $(diff <(echo "$before") <(echo "$after"))"
grep -q "sample.rvd: 1 entities: 0 surfaces, 0 curves, 0 points, 1 solids" "$scratch/relative/run.out" ||
  fail "relative: the sample did not come in as one solid: $(cat "$scratch/relative/run.out")"
copy="$scratch/relative/work/sample-data/Quilvane/zendrix5.cfg"
grep -q 'load_mbd=false' "$copy" || fail "relative: the sample's settings are not the user's"
grep -q 'solid_mode="SM_SOLID"' "$copy" || fail "relative: the sample's settings ask for no solids"
# The user's own runs still read their own settings, which ask for no solids.
shown="$(cd "$scratch/relative" && env -u RIVU_DATA_HOME HOME="$scratch/relative/home" \
  XDG_DATA_HOME=share "$program" settings)"
grep -q 'load_mbd=false' <<<"$shown" || fail "relative: the user's settings are not the ones read"
grep -q 'solid_mode="SM_FACES"' <<<"$shown" || fail "relative: the user's settings ask for solids"

# No data folder named and no settings yet: the home stays empty.
mkdir -p "$scratch/fresh/home"
if ! sample_run fresh HOME="$scratch/fresh/home"; then
  fail "fresh: the sample run failed: $(cat "$scratch/fresh/run.out")"
fi
left="$(cd "$scratch/fresh/home" && find . -mindepth 1)"
[ -z "$left" ] || fail "fresh: the sample run wrote into the home: $left"
grep -q "sample.rvd: 1 entities: 0 surfaces, 0 curves, 0 points, 1 solids" "$scratch/fresh/run.out" ||
  fail "fresh: the sample did not come in as one solid: $(cat "$scratch/fresh/run.out")"

exit $((failures > 0))
