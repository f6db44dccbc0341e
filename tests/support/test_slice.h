// A long test split into slices that CTest runs side by side (tests/
// CMakeLists.txt, RIVU_TEST_SPLITS_<program>): with RIVU_TEST_SLICE=k/n set,
// a test that walks many items (the corpus's files, a record's bytes) takes
// every n-th one from the k-th. Unset, or malformed, it takes them all.
#pragma once

#include <cstddef>

namespace rivu_test {

struct TestSlice {
    std::size_t index = 0;
    std::size_t count = 1;

    bool Takes(std::size_t item) const { return item % count == index; }
};

TestSlice CurrentTestSlice();

}  // namespace rivu_test
