#include "kit/catalog/g5r_catalog_name.h"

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
