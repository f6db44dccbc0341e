#pragma once
// The substitution hook every formatted number passes through: a text
// replaced by another from a process-wide table, or given back as it is.

#include <string>
#include <utility>
#include <vector>

struct St_text_table_state {
    // Key and replacement pairs, compared in order; empty from start-up.
    std::vector<std::pair<std::string, std::string>> entries;
    void reset() { entries.clear(); }
};
St_text_table_state& st_text_table_state();

// The replacement of the first key equal to the text (byte for byte) when
// that replacement is not empty; otherwise the text itself (same pointer).
const char* kit_text_table_lookup(const char* text);
