// Spec objects of a drawing dimension built in memory for the dimension
// builder's tests: the dimension with its instance ("DimensionEarly"), the
// instance's style and lines child, a chamfer constraint, with the current
// dimension record, the view scale and the read options set for the test
// and put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "kit/drawings/g5r_dimension_records.h"
#include "kit/model/kit_read_options.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/text/g5r_text_state.h"
#include "tests/support/spec_objects_builder.h"

namespace dim_builder_test {

// A list value (a nested attribute) of these values.
template <class... Values>
g5r_SpecValue List(Values&&... values)
{
    auto list = std::make_unique<g5r_SpecAttribute>();
    (list->values.push_back(std::forward<Values>(values)), ...);
    return g5r_SpecValue::Nested(std::move(list));
}

class DimensionSpecFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kit_ReadOptions::SetDefaults(&options);
        keptOptions = *Kit_ReadOptions::Current();
        *Kit_ReadOptions::Current() = &options;
        g5r_dim_current_record() = &record;
        g5r_drw_reset_view_scale();
        record.mainValue.precision = 0.01;
    }
    void TearDown() override
    {
        g5r_dim_current_record() = nullptr;
        *Kit_ReadOptions::Current() = keptOptions;
        g5r_drw_reset_view_scale();
    }

    // The dimension object linked to its instance.
    g5r_SpecObject& Dimension()
    {
        if (!dimension) {
            dimension = &store->Add();
            instance = &store->Add();
            rivu_test::AddAttribute(*dimension, "DimensionEarly", rivu_test::SpecLink(*instance));
        }
        return *dimension;
    }
    g5r_SpecObject& Instance()
    {
        Dimension();
        return *instance;
    }
    // A child of the instance found by its name.
    g5r_SpecObject& Child(const char* name)
    {
        g5r_SpecObject& child = store->Add();
        rivu_test::SetName(child, name);
        auto link = std::make_unique<g5r_SpecAttribute>();
        link->values.push_back(rivu_test::SpecLink(child));
        g5r_spec_object_add_link_attribute(Instance(), std::move(link));
        return child;
    }
    // The lines child with the measured value last in value 1 of "DimMath".
    void MeasuredValue(double value)
    {
        g5r_SpecObject& lines = Child("CATDrwDimLinesEarly");
        std::vector<g5r_SpecValue> values;
        values.push_back(List(rivu_test::SpecInt(0)));
        values.push_back(List(rivu_test::SpecReal(1.0), rivu_test::SpecReal(value)));
        rivu_test::AddAttributeValues(lines, "DimMath", std::move(values));
    }
    // The chamfer constraint whose "values" link parameters at items 0 and
    // 2 (each only when given).
    void ChamferValues(std::optional<double> first, std::optional<double> second)
    {
        g5r_SpecObject& constraint = Child("ConstraintDRW");
        std::vector<g5r_SpecValue> values;
        for (const std::optional<double>& v : {first, std::optional<double>(), second}) {
            if (v) {
                g5r_SpecObject& parameter = store->Add();
                rivu_test::SetLiteralValue(parameter, 0, rivu_test::SpecReal(*v));
                values.push_back(rivu_test::SpecLink(parameter));
            } else {
                values.push_back(rivu_test::SpecInt(0));
            }
        }
        rivu_test::AddAttributeValues(constraint, "values", std::move(values));
    }

    // A new store, dimension and current record, for the next case of a
    // table.
    void Restart()
    {
        dimension = instance = nullptr;
        store.reset();
        store = std::make_unique<rivu_test::SpecObjectStore>();
        record = g5r_DimensionRecord{};
        record.mainValue.precision = 0.01;
    }

    std::unique_ptr<rivu_test::SpecObjectStore> store =
        std::make_unique<rivu_test::SpecObjectStore>();
    g5r_SpecObject* dimension = nullptr;
    g5r_SpecObject* instance = nullptr;
    g5r_DimensionRecord record;
    Kit_ReadOptions options{};
    Kit_ReadOptions* keptOptions = nullptr;
};

}  // namespace dim_builder_test
