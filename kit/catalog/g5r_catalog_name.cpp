#include "kit/catalog/g5r_catalog_name.h"

#include <string>

bool g5r_catalog_name_is(const Kit_string& name, const char16_t* literal)
{
    if (name.IsNull() || literal == nullptr) return false;
    const char16_t* text = name.w_str();
    int i = 0;
    for (; i < name.len(); ++i) {
        if (literal[i] == u'\0' || literal[i] != text[i]) return false;
    }
    return literal[i] == u'\0';
}

bool g5r_catalog_name_is(std::string_view name, const char16_t* literal)
{
    if (literal == nullptr) return false;
    std::size_t i = 0;
    for (; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // Past plain ASCII the text decodes differently (a stop, a
        // multi-byte unit): the string made of it answers.
        if (byte == 0 || byte >= 0x80)
            return g5r_catalog_name_is(Kit_string(std::string(name).c_str()), literal);
        if (literal[i] != byte) return false;
    }
    return literal[i] == u'\0';
}
