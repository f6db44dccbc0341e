/*
 * Answers whether a dimension takes part in reading, testing its inactivation flag first and its
 * V4 link second.
 */
#include "kit/fdt/g5r_drw_dimension_activity.h"

#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

int g5r_drw_dimension_is_active(std::int32_t specObjectId)
{
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, specObjectId) != 1 || object == nullptr) return 1;
    const g5r_SpecValue* flag = nullptr;
    // The value must be of boolean kind and its low byte exactly 1: 0x101 counts as set, 2 does
    // not.
    if (g5r_spec_get_last_linked_value(object, "InactivationFlag", flag) == 1 && flag != nullptr &&
        flag->kind == g5r_kValueBoolean && (flag->integer & 0xFF) == 1)
        return 0;
    g5r_SpecAttribute* element = nullptr;
    if (g5r_spec_find_attribute(object, "JeleV4Elt", element) == 1 &&
        g5r_spec_attribute_get_value(element, 0, g5r_kValueReference) != 1)
        return 0;
    return 1;
}
