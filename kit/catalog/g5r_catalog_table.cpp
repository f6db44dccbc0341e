#include "kit/catalog/g5r_catalog_table.h"

#include <string>
#include <string_view>
#include <unordered_map>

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

int SearchSlot(const Kit_string& name)
{
    const Kit_string fileName = name.FileName();
    if (fileName.len() == 0) return -1;
    for (int slot = 0; slot < g5r_catalog_count; ++slot) {
        const char16_t* tableName = g5r_catalog_wide_text_at(g5r_catalog_entries[slot].name);
        if (EqualNoCase(tableName, fileName)) return slot;
    }
    return -1;
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const
    {
        return std::hash<std::u16string_view>{}(text);
    }
};

// The display names and every document reference ask for the same few
// names over and over; the search compares upper-cased units against all
// the table.
constexpr std::size_t kMaxKnownNames = 1024;

}  // namespace

int g5r_catalog_index_from_name(const Kit_string& name)
{
    static std::unordered_map<std::u16string, int, TextHash, std::equal_to<>> known;
    const std::u16string_view text(name.IsNull() ? u"" : name.w_str(),
                                   static_cast<std::size_t>(name.len()));
    if (const auto found = known.find(text); found != known.end()) return found->second;
    const int slot = SearchSlot(name);
    if (known.size() >= kMaxKnownNames) known.clear();
    known.emplace(std::u16string(text), slot);
    return slot;
}

const char16_t* g5r_catalog_name_of_slot(int slot)
{
    if (slot < 0 || slot >= g5r_catalog_count) return nullptr;
    return g5r_catalog_wide_text_at(g5r_catalog_entries[slot].name);
}
