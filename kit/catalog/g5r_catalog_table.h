// The start-up catalogue table: each catalogue the kit knows has a fixed
// slot, 0 to g5r_catalog_count - 1, the index into the feature type
// dictionary.
#pragma once

#include "kit/base/kit_string.h"
#include "kit/catalog/g5r_catalog_contents.h"
#include "kit/catalog/g5r_catalog_slots.h"

// The slot of the catalogue that a name, a file name or a path names: the
// file-name part (after the last "/" or "\", without the text from the last
// ".") compared with the table without regard to case. -1 when none matches,
// an empty name included.
int g5r_catalog_index_from_name(const Kit_string& name);

// The table's name of a slot (without extension); null outside the table.
const char16_t* g5r_catalog_name_of_slot(int slot);
