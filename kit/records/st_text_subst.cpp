/*
 * Swaps a text for its entry in a process-wide table by linear search; the first matching key
 * decides, even with an empty replacement.
 */
#include "kit/records/st_text_subst.h"

#include <cstring>

St_text_table_state& st_text_table_state()
{
    static St_text_table_state state;
    return state;
}

const char* kit_text_table_lookup(const char* text)
{
    if (!text) return text;
    for (const auto& [key, replacement] : st_text_table_state().entries) {
        if (std::strcmp(key.c_str(), text) != 0) continue;
        return replacement.empty() ? text : replacement.c_str();
    }
    return text;
}
