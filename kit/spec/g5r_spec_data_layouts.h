// The layouts of data attributes by class: one row per class that has one,
// each a short program of building blocks that both the reader and the test
// writer follow, so the two cannot disagree.
#pragma once

#include <cstdint>
#include <vector>

struct g5r_DataLayout {
    int code;           // late-type dictionary code of the class
    int kind;           // attribute kind given to the attribute
    int entries;        // value-array size
    int entriesFrom12;  // size from version 12 on, -1 when the same
    const char* program;
    int raise;  // raise of the owner's nested-attribute count (flags bit 1)
};

// The layout of a dictionary code, null when the class has none.
const g5r_DataLayout* g5r_data_layout_for(int code);
// Every layout, in code order.
const std::vector<g5r_DataLayout>& g5r_data_layouts();

// One building block of a layout program.
enum class g5r_LayoutOp {
    I,  // integers
    R,  // reals
    B,  // booleans
    S,  // strings
    Z,  // skipped bytes
    V,  // stepped-over reals
    L,  // link triple
    E,  // external value
    T,  // tagged integers
    O,
    OPrime,
    X,
    XPrime,
    XStar,
    Y,
    P,
    PPlus,
    PStar,
    PPrime,
    Q,
    K,                // strings read and dropped
    N,                // early bloc of kind arg
    SkipBytes,        // SkipBytes(arg)
    SkipInts,         // SkipCompressedInts(arg)
    SkipStrongEarly,  // one byte when the StrongEarly flag is set
    VBelow12,         // V when the version is below 12
    Goto,             // the next block fills entry arg
};

struct g5r_LayoutToken {
    g5r_LayoutOp op;
    int arg = 0;
};

// The blocks of a layout program, in order.
std::vector<g5r_LayoutToken> g5r_layout_tokens(const char* program);
