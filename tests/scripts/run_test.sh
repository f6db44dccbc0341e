#!/usr/bin/env bash
# What scripts/run.sh does with its first argument, before it sets up or
# builds anything: a mistyped file name or a folder is said and nothing is
# run; an existing file goes to the import, a command to the program. The
# script runs from a copy whose set-up step is a stand-in that only says it
# was reached.
#   run_test.sh SOURCE_DIR
set -euo pipefail
source_dir="$(cd "$1" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

mkdir -p "$scratch/copy/scripts" "$scratch/work/parts"
cp "$source_dir/scripts/run.sh" "$scratch/copy/scripts/"
printf '#!/usr/bin/env bash\necho "set-up reached"\nexit 97\n' >"$scratch/copy/scripts/setup.sh"
chmod +x "$scratch/copy/scripts/run.sh" "$scratch/copy/scripts/setup.sh"
echo "stands for a part" >"$scratch/work/parts/Part1.CATPart"

# run_case NAME STATUS TEXT ARG...: run.sh ARG... from the work folder exits
# with STATUS and says TEXT.
run_case() {
  local name="$1" status="$2" text="$3" got=0
  shift 3
  (cd "$scratch/work" && "$scratch/copy/scripts/run.sh" "$@") >"$scratch/out" 2>&1 || got=$?
  [ "$got" = "$status" ] || fail "$name: exit status $got, not $status: $(cat "$scratch/out")"
  grep -qF -- "$text" "$scratch/out" || fail "$name: does not say '$text': $(cat "$scratch/out")"
}

run_case "mistyped part" 2 "run.sh: Part2.CATPart: no such file" Part2.CATPart
run_case "every command named" 2 "import, export, contents, batch, tree, units, version, settings, log, probe, help)" Part2.CATPart
run_case "mistyped path" 2 "run.sh: parts/Part1.CATProduct: no such file" parts/Part1.CATProduct
run_case "missing without extension" 2 "run.sh: parts/Part1: no such file" parts/Part1
run_case "a folder" 2 "run.sh: parts is a folder" parts
# What is there, and what is a command, goes on to the set-up.
run_case "existing part" 97 "set-up reached" parts/Part1.CATPart
run_case "command" 97 "set-up reached" settings --set readv5.load_mbd=false
run_case "option" 97 "set-up reached" --help

exit $((failures > 0))
