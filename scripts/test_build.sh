# The one build of the tests and the fuzz targets, sourced by test.sh and
# fuzz.sh: clang with AddressSanitizer and UndefinedBehaviorSanitizer, every
# file compiled once; the fuzz targets link the fuzzing engine on top. lld
# links the sanitized programs several times faster than the default linker.
# It is built from nothing in CI, so it precompiles each library's common
# headers (RIVU_PCH), and keeps line tables only for debugging: enough for
# the sanitizers' reports to name each frame's function, file and line,
# while full debug information makes each compile heavier and each of the
# hundred links of the tests and fuzz targets several times larger.
JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD_DIR:-build/test}

rivu_configure_test_build() {
  CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DRIVU_SANITIZE=ON -DRIVU_WERROR=ON -DRIVU_FUZZ=ON -DRIVU_TESTS=ON -DRIVU_PCH=ON -DRIVU_UNITY=ON \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
    -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld \
    -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" -DCMAKE_C_FLAGS_DEBUG="-gline-tables-only -O1" \
    >/dev/null
}
