#pragma once
// The map between reader families (from format detection) and the session's
// reader slots.

#include <cstdint>

class Kit_string;

// A slot number that names no slot.
constexpr int kKitNoReaderSlot = 25;

// The slot of a reader family (25 when it has none). Family 43 asks the read
// options which of its two slots to take.
int kit_reader_slot_from_family(int32_t family);
// Detects the path's family and maps it; 25 when the family has no slot.
int kit_reader_slot_from_format(const Kit_string& path);
// The reader family of a component's reader slot; 59 outside 0 to 23.
int32_t kit_format_from_component_type(int slot);
