// The CGM stream of a fuzz input with its object table read.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "kit/cgm/g5r_cgm_reader.h"

// Null when the bytes make no reader, the header is refused or the table
// does not read.
inline std::unique_ptr<g5r_CgmReader> FuzzCgmStream(std::span<const std::uint8_t> stream)
{
    std::unique_ptr<g5r_CgmReader> reader = g5r_cgm_create_reader(stream);
    if (!reader) return nullptr;
    const int header = g5r_cgm_check_header(*reader, 0);
    if (header != 0 && header != 2051) return nullptr;
    if (reader->ReadInventory() != 0) return nullptr;
    return reader;
}
