// Colours of geometry objects in documents whose geometry stream is older
// than modeller version 10: such documents keep no tessellation colours by
// key, so the colour record of an object is found by searching the
// document's main stream for the object's id followed by a colour record.
#pragma once

#include <cstdint>
#include <span>

#include "kit/base/kit_rgb.h"

// Searches bytes (in the given byte order) for the colour record of the
// object id; type is the object's CGM type (edges, 511, accept more record
// forms). 0 and the colour, or 2302 (colour unset) when none is found. The
// search gives up after g5r_kStreamColourScanBudget scanned bytes.
int g5r_stream_find_colour(std::span<const std::uint8_t> bytes, bool littleEndian, std::uint32_t id,
                           std::int32_t type, Kit_RGB& colour);
inline constexpr std::int64_t g5r_kStreamColourScanBudget = 64LL * 1024 * 1024;

// The same on the current document's main stream, in the geometry stream's
// byte order, for the object of the current geometry stream: 2302 when the
// document has no main stream.
int g5r_stream_find_id_record(std::uint32_t id, std::int32_t type, Kit_RGB& colour);

// Installs the search as the object table's colour query for old streams.
void g5r_face_colours_register_hooks();
