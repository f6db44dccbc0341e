#include "kit/catalog/g5r_catalog_table.h"

int g5r_catalog_index_from_name(const Kit_string& name)
{
    const Kit_string fileName = name.FileName();
    if (fileName.len() == 0) return -1;
    for (int slot = 0; slot < g5r_catalog_count; ++slot) {
        if (Kit_string(g5r_catalog_entries[slot].name).CompareNoCase(fileName) == 0) return slot;
    }
    return -1;
}

const char16_t* g5r_catalog_name_of_slot(int slot)
{
    if (slot < 0 || slot >= g5r_catalog_count) return nullptr;
    return g5r_catalog_entries[slot].name;
}
