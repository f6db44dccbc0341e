/*
 * Looks up the drafting standard object by name and reads one of its text attributes; both public
 * functions pass their attribute name to StandardText.
 */
#include "kit/spec/g5r_drafting_standard.h"

#include <cstdint>

#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

Kit_string StandardText(const char* attributeName)
{
    g5r_SpecObject* standard = nullptr;
    std::int32_t index = -1;
    if (g5r_spec_find_object_by_name(standard, "DrwStandard", index) != 1 || standard == nullptr)
        return Kit_string();
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_find_attribute(standard, attributeName, attribute) != 1 ||
        g5r_spec_attribute_get_value(attribute, 0, g5r_kValueString) != 1)
        return Kit_string();
    // Reached only after the value call has confirmed entry 0 as a string, so the string pointer
    // can be read here.
    return Kit_string(attribute->values[0].string->wide.c_str());
}

}  // namespace

Kit_string g5r_drw_get_standard_name() { return StandardText("StandardName"); }

Kit_string g5r_drw_get_standard_parent_name() { return StandardText("ParentName"); }
