// Which drawing dimensions are switched off.
#include <gtest/gtest.h>

#include "kit/fdt/g5r_drw_dimension_activity.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

// Each case passes an object id and reads 1 as active and 0 as switched off, so an expected 0
// marks the exception.
TEST(DrwDimensionActivity, InactivationFlagAndV4Element)
{
    SpecObjectStore store;
    const auto parameter = [&](g5r_SpecValue value) -> g5r_SpecObject& {
        g5r_SpecObject& object = store.Add();
        std::vector<g5r_SpecValue> values;
        values.push_back(std::move(value));
        SetLiteralValues(object, 5, std::move(values));
        return object;
    };
    const auto dimension = [&](g5r_SpecObject* flag) -> g5r_SpecObject& {
        g5r_SpecObject& object = store.Add();
        // A null flag leaves the attribute out altogether, which is a different case from a flag
        // that is present and false.
        if (flag != nullptr) AddAttribute(object, "InactivationFlag", SpecLink(*flag));
        return object;
    };
    EXPECT_EQ(g5r_drw_dimension_is_active(dimension(&parameter(SpecBool(1))).objectId), 0);
    EXPECT_EQ(g5r_drw_dimension_is_active(dimension(&parameter(SpecBool(0))).objectId), 1);
    // The flag has to be a boolean to count: integer 1 leaves the dimension active, where boolean
    // 1 switched it off.
    EXPECT_EQ(g5r_drw_dimension_is_active(dimension(&parameter(SpecInt(1))).objectId), 1);
    EXPECT_EQ(g5r_drw_dimension_is_active(dimension(nullptr).objectId), 1);

    g5r_SpecObject& v4 = dimension(nullptr);
    g5r_SpecReference reference;
    reference.documentReference = 1;
    reference.objectNumber = 3;
    AddAttribute(v4, "JeleV4Elt", g5r_SpecValue::Reference(reference));
    EXPECT_EQ(g5r_drw_dimension_is_active(v4.objectId), 1);
    g5r_SpecObject& other = dimension(nullptr);
    AddAttribute(other, "JeleV4Elt", SpecInt(3));
    // Only the kind of value differs from the case above: a reference keeps the dimension active,
    // the plain integer 3 does not.
    EXPECT_EQ(g5r_drw_dimension_is_active(other.objectId), 0);
    // An id never obtained from the store counts as active.
    EXPECT_EQ(g5r_drw_dimension_is_active(9999), 1);
}

}  // namespace
