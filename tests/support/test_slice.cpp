/*
 * Reads the slice setting from the environment.
 */
#include "tests/support/test_slice.h"

#include <cstdio>
#include <cstdlib>

namespace rivu_test {

TestSlice CurrentTestSlice()
{
    const char* text = std::getenv("RIVU_TEST_SLICE");
    unsigned long index = 0;
    unsigned long count = 0;
    char end = 0;
    TestSlice slice;
    // The %c must stay unmatched: "1/4" converts two items, "1/4x" three, and is refused.
    if (text != nullptr && std::sscanf(text, "%lu/%lu%c", &index, &count, &end) == 2 && count > 0 &&
        count <= 1000 && index < count) {
        slice.index = index;
        slice.count = count;
    }
    return slice;
}

}  // namespace rivu_test
