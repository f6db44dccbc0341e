#!/usr/bin/env bash
# scripts/setup.sh while another package manager, or another set-up of the
# same clone, holds its lock: it waits (at most RIVU_LOCK_WAIT seconds), then
# goes on, or gives up and says why. The package tools are stand-ins on PATH
# that log their calls, and sleep returns at once, so a wait of minutes
# takes none.
#   setup_test.sh SOURCE_DIR
set -euo pipefail
source_dir="$(cd "$1" && pwd)"
scratch="$(mktemp -d)"
holder=""
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null || true; rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

bin="$scratch/bin"
mkdir -p "$bin"
cat >"$bin/dpkg-query" <<'FAKE'
#!/bin/sh
# Every package installed but cmake (unless FAKE_ALL_INSTALLED); the OCCT
# version, for its source package.
case "$*" in
  *'${Version}'*) echo "7.6.3+dfsg1-7" ;;
  *' cmake') [ -n "${FAKE_ALL_INSTALLED:-}" ] && echo "install ok installed" || echo "unknown ok not-installed" ;;
  *) echo "install ok installed" ;;
esac
FAKE
cat >"$bin/apt-get" <<'FAKE'
#!/bin/sh
# Logs each call; the first FAKE_LOCKED_UPDATES updates find the lists
# locked, and with FAKE_UPDATE_FAILS every update fails for another reason.
echo " $* " >>"$FAKE_DIR/calls"
case " $* " in
  *" update "*)
    n="$(grep -c " update " "$FAKE_DIR/calls")"
    if [ -n "${FAKE_UPDATE_FAILS:-}" ]; then
      echo "E: Failed to fetch http://deb.example/debian/dists/x/InRelease  Could not resolve 'deb.example'" >&2
      exit 100
    fi
    if [ "$n" -le "${FAKE_LOCKED_UPDATES:-0}" ]; then
      echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
      echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
      exit 100
    fi ;;
  *" indextargets "*)
    . /etc/os-release
    echo "http://deb.example/debian ${VERSION_CODENAME:-none} deb" ;;
  *" source "*)
    mkdir -p opencascade-7.6.3/src
    echo "// the header" >opencascade-7.6.3/src/NCollection_AliasedArray.hxx
    tar -czf opencascade_7.6.3.orig.tar.gz opencascade-7.6.3
    rm -r opencascade-7.6.3 ;;
esac
FAKE
printf '#!/bin/sh\nexec "$@"\n' >"$bin/sudo"
printf '#!/bin/sh\nexit 0\n' >"$bin/sleep"
chmod +x "$bin"/*

# setup CASE [NAME=VALUE...]: a copy of the set-up in a clone of its own,
# run with the stand-ins; its exit status in $CASE/status.
setup() {
  local dir="$scratch/$1"
  shift
  mkdir -p "$dir/root/scripts" "$dir/fake"
  cp "$source_dir/scripts/setup.sh" "$dir/root/scripts/"
  touch "$dir/fake/calls"
  local status=0
  env -u RIVU_LOCK_WAIT PATH="$bin:$PATH" FAKE_DIR="$dir/fake" "$@" \
    bash "$dir/root/scripts/setup.sh" >"$dir/out" 2>"$dir/err" || status=$?
  echo "$status" >"$dir/status"
}
header_made() {
  mkdir -p "$scratch/$1/root/build/occt-include"
  echo "// made" >"$scratch/$1/root/build/occt-include/NCollection_AliasedArray.hxx"
}
expect() {  # CASE STATUS UPDATES INSTALLS SOURCES
  local dir="$scratch/$1"
  [ "$(cat "$dir/status")" = "$2" ] || fail "$1: exit status $(cat "$dir/status"), not $2: $(cat "$dir/err")"
  [ "$(grep -c " update " "$dir/fake/calls")" = "$3" ] || fail "$1: not $3 updates: $(cat "$dir/fake/calls")"
  [ "$(grep -c " install " "$dir/fake/calls")" = "$4" ] || fail "$1: not $4 installs: $(cat "$dir/fake/calls")"
  [ "$(grep -c " source " "$dir/fake/calls")" = "$5" ] || fail "$1: not $5 source fetches: $(cat "$dir/fake/calls")"
}
said() {  # CASE TEXT
  grep -qF "$2" "$scratch/$1/err" || fail "$1: not said: \"$2\"; said: $(cat "$scratch/$1/err")"
}

# The package lists locked three times: the update waits, and the install
# waits for the dpkg lock as long.
header_made locked-lists
setup locked-lists FAKE_LOCKED_UPDATES=3
expect locked-lists 0 4 1 0
said locked-lists "holds the package lists' lock; waiting (at most 300 s)"
grep -qF -- "-o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends cmake" \
  "$scratch/locked-lists/fake/calls" || fail "locked-lists: the install does not wait for the dpkg lock"

# Locked all the time: it gives up at the end of the wait, saying why.
header_made locked-long
setup locked-long FAKE_LOCKED_UPDATES=1000 RIVU_LOCK_WAIT=20
expect locked-long 1 5 0 0
said locked-long "Could not get lock /var/lib/apt/lists/lock"
said locked-long "another package manager held the package lists' lock for 20 s; giving up"

# Any other failure of the update is not waited on.
header_made unreachable
setup unreachable FAKE_UPDATE_FAILS=1
expect unreachable 1 1 0 0
said unreachable "Could not resolve 'deb.example'"

# The private apt folder's update waits the same.
setup private-locked FAKE_ALL_INSTALLED=1 FAKE_LOCKED_UPDATES=2
expect private-locked 0 3 0 1
grep -q "Dir::State::Lists=$scratch/private-locked/root/build/apt-src/lists .* update" \
  "$scratch/private-locked/fake/calls" || fail "private-locked: the update was not the private folder's"
[ -s "$scratch/private-locked/root/build/occt-include/NCollection_AliasedArray.hxx" ] ||
  fail "private-locked: no header"

# Another set-up of the clone fetching the header: this one waits, then
# finds it made and fetches nothing; or, held too long, gives up.
for c in other-setup other-setup-long; do
  mkdir -p "$scratch/$c/root/build"
  (
    exec 9>"$scratch/$c/root/build/.setup.lock"
    flock 9
    touch "$scratch/$c/held"
    [ "$c" = other-setup ] || exec sleep 30  # until killed
    sleep 1
    mkdir -p "$scratch/$c/root/build/occt-include"
    echo "// the other's" >"$scratch/$c/root/build/occt-include/NCollection_AliasedArray.hxx"
  ) &
  holder=$!
  while [ ! -e "$scratch/$c/held" ]; do sleep 0.05; done
  if [ "$c" = other-setup ]; then
    setup "$c" FAKE_ALL_INSTALLED=1
    expect "$c" 0 0 0 0
  else
    setup "$c" FAKE_ALL_INSTALLED=1 RIVU_LOCK_WAIT=1
    expect "$c" 1 0 0 0
    said "$c" "another set-up of this clone held build/.setup.lock for 1 s; giving up"
    kill "$holder"
  fi
  wait "$holder" || true
  holder=""
done

exit $((failures > 0))
