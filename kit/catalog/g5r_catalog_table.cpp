#include "kit/catalog/g5r_catalog_table.h"

#include "kit/base/kit_char16.h"

namespace {

// Kit_string::CompareNoCase equality without the two upper-cased copies:
// the lookup runs for every catalogue reference of a document.
bool EqualNoCase(const char16_t* tableName, const Kit_string& name)
{
    const char16_t* text = name.w_str();
    int i = 0;
    for (; i < name.len(); ++i) {
        if (tableName[i] == u'\0' || Kit_WideToUpper(tableName[i]) != Kit_WideToUpper(text[i])) {
            return false;
        }
    }
    return tableName[i] == u'\0';
}

}  // namespace

int g5r_catalog_index_from_name(const Kit_string& name)
{
    const Kit_string fileName = name.FileName();
    if (fileName.len() == 0) return -1;
    for (int slot = 0; slot < g5r_catalog_count; ++slot) {
        if (EqualNoCase(g5r_catalog_entries[slot].name, fileName)) return slot;
    }
    return -1;
}

const char16_t* g5r_catalog_name_of_slot(int slot)
{
    if (slot < 0 || slot >= g5r_catalog_count) return nullptr;
    return g5r_catalog_entries[slot].name;
}
