#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
# Another package manager at work (an upgrade, another set-up) is waited for,
# at most RIVU_LOCK_WAIT seconds (300 by default), before it gives up.
set -euo pipefail
LOCK_WAIT=${RIVU_LOCK_WAIT:-300}

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git python3
  clang libclang-rt-14-dev lld
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  valgrind  # bench/import_times.py --instructions
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev libtbb-dev
  libconfuse-dev libboost-dev libfreetype-dev libpugixml-dev libsqlite3-dev
  libc6  # its gconv modules: the converters of CATIA code-page texts (kit/drawings/g5r_codepage)
  fonts-liberation fonts-dejavu-core  # the TrueType fonts that measure annotation texts (readv5.font_folder)
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Runs "$@ update", the command an apt-get in the C locale, waiting for the
# package lists' lock: apt-get update does not wait for it, whatever
# DPkg::Lock::Timeout says (that covers the dpkg lock only).
apt_update() {
  local errors waited=0
  errors="$(mktemp)"
  until "$@" update -qq 2>"$errors"; do
    if ! grep -q "Could not get lock" "$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return 1
    fi
    if ((waited >= LOCK_WAIT)); then
      cat "$errors" >&2
      rm -f "$errors"
      echo "setup: another package manager held the package lists' lock for ${LOCK_WAIT} s; giving up" >&2
      return 1
    fi
    if ((waited == 0)); then
      echo "setup: another package manager holds the package lists' lock; waiting (at most ${LOCK_WAIT} s)" >&2
    fi
    sleep 5
    waited=$((waited + 5))
  done
  cat "$errors" >&2
  rm -f "$errors"
}

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo); fi
  apt_update "${SUDO[@]}" env LC_ALL=C apt-get
  if ! "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$LOCK_WAIT" \
      install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
    echo "setup: ${missing[*]} could not be installed (apt-get's reason above)" >&2
    exit 1
  fi
fi

# Debian's OCCT 7.6.3 dev packages lack NCollection_AliasedArray.hxx, which
# BRep_Tool.hxx, BRep_Builder.hxx and Poly_Triangulation.hxx include. The
# header is in Debian's source package of the same version: fetch that
# package through a private apt folder (the system's apt configuration stays
# untouched) and keep only the one header, under build/. CMake puts that
# folder on the include path before OCCT's own.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OCCT_EXTRA="$ROOT/build/occt-include"
if [ ! -s "$OCCT_EXTRA/NCollection_AliasedArray.hxx" ]; then
  # Two set-ups of one clone would share the private apt folder: the second
  # waits for the first, then finds the header made.
  mkdir -p "$ROOT/build"
  exec 9>"$ROOT/build/.setup.lock"
  if ! flock -w "$LOCK_WAIT" 9; then
    echo "setup: another set-up of this clone held build/.setup.lock for ${LOCK_WAIT} s; giving up" >&2
    exit 1
  fi
fi
if [ ! -s "$OCCT_EXTRA/NCollection_AliasedArray.hxx" ]; then
  version="$(dpkg-query -W -f='${Version}' libocct-foundation-dev)"
  . /etc/os-release
  suite="${VERSION_CODENAME:?no Debian suite in /etc/os-release}"
  # The mirror the machine already uses for its suite (read from its apt
  # sources, whether or not their lists were fetched).
  mirror="$(apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(TARGET_OF)' 2>/dev/null |
    awk -v s="$suite" '$2 == s && $3 == "deb" { print $1; exit }')"
  if [ -z "$mirror" ]; then
    echo "setup: no apt source for suite $suite; cannot fetch the OCCT source package" >&2
    exit 1
  fi
  apt_dir="$ROOT/build/apt-src"
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" \
    "$apt_dir/download"
  echo "deb-src $mirror $suite main" >"$apt_dir/sources.list"
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
            -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
            -o "Dir::State::Lists=$apt_dir/lists"
            -o "Dir::Cache=$apt_dir/cache"
            -o "APT::Sandbox::User=$(id -un)"
            -o "Debug::NoLocking=true")
  echo "setup: fetching the source of opencascade $version for NCollection_AliasedArray.hxx"
  apt_update env LC_ALL=C apt-get "${apt_opts[@]}"
  (cd "$apt_dir/download" && apt-get "${apt_opts[@]}" source -qq --download-only "opencascade=$version")
  orig="$(ls "$apt_dir"/download/opencascade_*.orig.tar.* | head -n 1)"
  mkdir -p "$apt_dir/extract" "$OCCT_EXTRA"
  tar -xf "$orig" -C "$apt_dir/extract" --wildcards '*/NCollection_AliasedArray.hxx'
  header="$(find "$apt_dir/extract" -name NCollection_AliasedArray.hxx | head -n 1)"
  if [ -z "$header" ]; then
    echo "setup: NCollection_AliasedArray.hxx is not in $orig" >&2
    exit 1
  fi
  cp "$header" "$OCCT_EXTRA/NCollection_AliasedArray.hxx.tmp"
  mv "$OCCT_EXTRA/NCollection_AliasedArray.hxx.tmp" "$OCCT_EXTRA/NCollection_AliasedArray.hxx"
  rm -rf "$apt_dir"
fi
