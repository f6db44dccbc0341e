/*
 * Tests a spec object by its late type: the catalogue name is matched first, then the type number
 * against a short list. The single-type and whole-catalogue tests are generated from a .def list,
 * and the tests that accept several numbers are written out below it.
 */
#include "kit/catalog/g5r_spec_type_tests.h"

#include <initializer_list>
#include <string>

#include "kit/catalog/g5r_catalog_name.h"
#include "kit/spec/g5r_spec_registry.h"

int g5r_catalog_object_late_type(const g5r_SpecObject* object, Kit_string& catalogue, int& type)
{
    // Both outputs are reset before the check, so a failed call leaves no values from an earlier
    // object.
    catalogue = Kit_string("");
    type = -1;
    if (object == nullptr || !object->lateType) return -1;
    type = object->lateType->type;
    const std::string name = g5r_spec_type_name(object->lateType->catalogue);
    catalogue = Kit_string(name.c_str());
    return 0;
}

namespace {

// The type tests run for every object many times over: the catalogue name
// is compared where the document references keep it, not copied out.
bool IsOf(const g5r_SpecObject* object, const char16_t* literal)
{
    if (object == nullptr || !object->lateType) return false;
    return g5r_catalog_name_is(g5r_spec_state().documentRefs[object->lateType->catalogue].name,
                               literal);
}

bool IsOneOf(const g5r_SpecObject* object, const char16_t* literal,
             std::initializer_list<int> types)
{
    if (!IsOf(object, literal)) return false;
    for (int wanted : types) {
        // The late type can be read without another check because IsOf has already refused a null
        // object or one without it.
        if (object->lateType->type == wanted) return true;
    }
    return false;
}

}  // namespace

// The header expands the same .def list into declarations, so one entry there adds both the
// declaration and the definition.
#define G5R_CATALOG_TEST(name, catalogue) \
    bool g5r_is_feature_of_##name(const g5r_SpecObject* object) { return IsOf(object, catalogue); }
#define G5R_TYPE_TEST(name, catalogue, type) \
    bool g5r_is_##name(const g5r_SpecObject* object) { return IsOneOf(object, catalogue, {type}); }
#include "kit/catalog/g5r_spec_type_tests.def"
#undef G5R_CATALOG_TEST
#undef G5R_TYPE_TEST

bool g5r_is_GSMPointOrZeroDim(const g5r_SpecObject* object)
{
    return IsOneOf(object, u"CATHybridShape.feat", {3, 10});
}

bool g5r_is_FeatureREdgeKind(const g5r_SpecObject* object)
{
    return IsOneOf(object, u"MechMod.feat", {21, 23, 24});
}

bool g5r_is_FeatureFVertexKind(const g5r_SpecObject* object)
{
    return IsOneOf(object, u"MechMod.feat", {25, 22});
}

bool g5r_is_GeometricalSubElement(const g5r_SpecObject* object)
{
    // Beyond the edge and vertex numbers above, this adds 19, 20, 26 and 63.
    return IsOneOf(object, u"MechMod.feat", {19, 20, 21, 22, 23, 24, 25, 26, 63});
}
