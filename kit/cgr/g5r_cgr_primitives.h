// The byte-level primitives every CGR node decoder reads through: escaped
// counts, floats, the record marker, padding, colours, ranged values and the
// bit reader, and the record prefix of reference keys. All read at the
// reader's cursor and throw g5r_ReadError past the end of the stream.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_rgb.h"

class g5r_CgrReader;

// One byte 0..254, or 255 and a 32-bit integer in stream order.
std::int32_t g5r_cgr_read_escaped(g5r_CgrReader& reader);
// An escaped count that counts records of at least `minBytes` bytes each:
// negative counts are 0, and a count the bytes left cannot hold throws.
std::int32_t g5r_cgr_read_count(g5r_CgrReader& reader, std::uint64_t minBytes,
                                const char* field);
// A single-precision float in stream order, widened.
double g5r_cgr_read_float(g5r_CgrReader& reader);
Kit_pnt g5r_cgr_read_point(g5r_CgrReader& reader);
// A float in big-endian order whatever the stream order (the attribute
// floats of cylinders, circles, cones, spheres and tori).
double g5r_cgr_read_float_big(g5r_CgrReader& reader);
std::int32_t g5r_cgr_read_int(g5r_CgrReader& reader);
std::int16_t g5r_cgr_read_short(g5r_CgrReader& reader);

// From release 18: skips the float 1.0 that ends a record when it is there.
// 1 when the cursor is then at or past the end of the data, else 0.
int g5r_cgr_skip_record_marker(g5r_CgrReader& reader);
// Skips bytes of value 0.
int g5r_cgr_skip_zero_run(g5r_CgrReader& reader);
// Skips padding: 0 bytes, and 1-led pairs (1, b; with b = 255 four more).
int g5r_cgr_skip_zero_bytes(g5r_CgrReader& reader);
// 1 and a skip of n x 1026 bytes when the byte at the cursor is 155.
int g5r_cgr_skip_block_run(g5r_CgrReader& reader, std::int32_t n);

// The palette colours of tags 0xF2 to 0xF9 (alpha unset): true with the
// colour for a palette tag.
bool g5r_cgr_decode_colour(std::uint8_t tag, Kit_RGB& colour);
// The 8-byte colour record: a tag word (tag in its most significant byte),
// then an RGBA word unless the tag is a palette code (its 4 bytes skipped).
Kit_RGB g5r_cgr_read_colour(g5r_CgrReader& reader);
// Two bytes, seven floats, a byte, a counted byte field, a colour record.
int g5r_cgr_skip_fixed_subrecord(g5r_CgrReader& reader);

// A value of range n: the next bit field with stream 55, else 1, 2 or 3
// bytes most significant first, or 4 in stream order; -1 for n <= 0.
std::int32_t g5r_cgr_read_value(g5r_CgrReader& reader, std::int64_t n);
// The bit width of a range: the bits that write n (1 for n <= 1).
void g5r_cgr_set_bit_range(g5r_CgrReader& reader, std::int64_t n);
void g5r_cgr_set_bit_width(g5r_CgrReader& reader, std::uint32_t width);
std::uint32_t g5r_cgr_read_bits(g5r_CgrReader& reader);

// The record prefix: an optional 0, reference keys (1 + escaped count),
// skip entries (255 + int and a block run), an optional 0. 1 as soon as
// the cursor reaches the end of the data, else 0.
int g5r_cgr_read_record_prefix(g5r_CgrReader& reader, std::vector<std::int32_t>& keys);

// (v / 100) % 1000 of an escaped count: the release of an embedded buffer.
std::int32_t g5r_cgr_read_embedded_release(g5r_CgrReader& reader);
