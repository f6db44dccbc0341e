// What the feature readers' tests share: a store of spec objects, the
// parameters a feature links (a literal holding the value, with a
// "Tolerance" when given), and the feature request as the plug-in makes it.
#pragma once

#include <gtest/gtest.h>

#include "kit/model/kit_feat.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_builder.h"
#include "tests/support/spec_objects_builder.h"

namespace v5_reader_test {

inline constexpr const char* kPartDesign = "PartDesign.feat";

class FeatureReaderTest : public ::testing::Test {
protected:
    rivu_test::SpecObjectStore store{256};

    g5r_SpecObject& Param(g5r_SpecObject& owner, const char* name, g5r_SpecValue value,
                          const double* tolerance = nullptr)
    {
        g5r_SpecObject& parameter = store.Add();
        if (tolerance != nullptr)
            rivu_test::AddAttribute(parameter, "Tolerance", rivu_test::SpecReal(tolerance[0]),
                                    rivu_test::SpecReal(tolerance[1]));
        rivu_test::SetLiteralValues(parameter, 0, {});
        parameter.attributes.back()->values.push_back(std::move(value));
        rivu_test::AddAttribute(owner, name, rivu_test::SpecLink(parameter));
        return parameter;
    }
    g5r_SpecObject& Length(g5r_SpecObject& owner, const char* name, double v,
                           const double* tolerance = nullptr)
    {
        return Param(owner, name, rivu_test::SpecMagnitude("LENGTH", v), tolerance);
    }
    // A link to an element with geometry (an edge or a face to list).
    g5r_SpecValue Element()
    {
        g5r_SpecObject& element = store.Add();
        element.geometryId = 40;
        return rivu_test::SpecLink(element);
    }
    static Kit_SmartPtr<Kit_feat> Build(const g5r_SpecObject& object)
    {
        Kit_SmartPtr<Kit_feat> feature;
        g5r_feat_get_kit_feature(&object.objectId, feature);
        return feature;
    }
};

}  // namespace v5_reader_test
