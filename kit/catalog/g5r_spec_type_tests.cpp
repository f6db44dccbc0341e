#include "kit/catalog/g5r_spec_type_tests.h"

#include <initializer_list>
#include <string>

#include "kit/catalog/g5r_catalog_name.h"
#include "kit/spec/g5r_spec_registry.h"

int g5r_catalog_object_late_type(const g5r_SpecObject* object, Kit_string& catalogue, int& type)
{
    catalogue = Kit_string("");
    type = -1;
    if (object == nullptr || !object->lateType) return -1;
    type = object->lateType->type;
    const std::string name = g5r_spec_type_name(object->lateType->catalogue);
    catalogue = Kit_string(name.c_str());
    return 0;
}

namespace {

bool IsOneOf(const g5r_SpecObject* object, const char16_t* literal,
             std::initializer_list<int> types)
{
    Kit_string catalogue;
    int type = -1;
    if (g5r_catalog_object_late_type(object, catalogue, type) != 0) return false;
    if (!g5r_catalog_name_is(catalogue, literal)) return false;
    for (int wanted : types) {
        if (type == wanted) return true;
    }
    return false;
}

bool IsOf(const g5r_SpecObject* object, const char16_t* literal)
{
    Kit_string catalogue;
    int type = -1;
    return g5r_catalog_object_late_type(object, catalogue, type) == 0 &&
           g5r_catalog_name_is(catalogue, literal);
}

}  // namespace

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
    return IsOneOf(object, u"MechMod.feat", {19, 20, 21, 22, 23, 24, 25, 26, 63});
}
