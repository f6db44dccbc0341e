// The layout decoders of a V4 dimension element: they turn the four flat
// arrays of block 161 (reals, words, 16-bit values, bytes) into the
// element's named fields. No position is stored in the file: each follows
// from the element's options, since every optional group shifts what comes
// behind it. Family A serves variants 1 and 4, family B variant 5; inside
// a family the dimension kind picks the decoder.
//
// Each decoder is a table of rows (field, array, position as a sum of
// option numbers and running cursors, condition), lengths the options
// imply, and the placement of the text lines. A decoder never fails: a
// length that differs from the implied one, a code outside its range in
// the option-19 group, or a position outside its array clears
// `presentable`; a position outside its array is never read and leaves
// its field as it was.
#pragma once

#include <cstdint>
#include <optional>

#include "kit/base/kit_status.h"
#include "kit/v4data/g5r_v4_element.h"

// Family A (variants 1 and 4): decoderFamily 1; kinds 1 to 6, any other
// kind clears `presentable` and decodes nothing. Always 0.
Kit_StatusValue g5r_v4_decode_family_a(g5r_V4Element& element, const g5r_V4LayoutArrays& arrays);

// Family B (variant 5): decoderFamily 2, placementCode and o19aCode4 2,
// dualCode1 2 with a dual value; kinds as family A. Always 0.
Kit_StatusValue g5r_v4_decode_family_b(g5r_V4Element& element, const g5r_V4LayoutArrays& arrays);

// The lengths of block 161's four arrays that an element's options imply
// for its decoder (options, kind and variant as read); none for a kind or
// variant no decoder serves.
struct g5r_V4LayoutLengths {
    std::int64_t reals = 0;
    std::int64_t words = 0;
    std::int64_t shorts = 0;
    std::int64_t bytes = 0;
};
std::optional<g5r_V4LayoutLengths> g5r_v4_layout_lengths(const g5r_V4Element& element);
