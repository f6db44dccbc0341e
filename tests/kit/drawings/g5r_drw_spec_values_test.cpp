// The shared spec-value readers of the drawing readers: where two readings
// of the same value differ (characters as integers, values that are not
// finite, a nested list, an object without display properties), each named
// reader keeps its own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "kit/drawings/g5r_drw_spec_values.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/v5/g5r_doc_context.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using namespace g5r_drw;
using rivu_test::AddAttribute;
using rivu_test::SpecChar;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;

// Reads attributes back from small objects built in memory and compares the readers that differ
// only at the edges: integers with or without characters, any real or finite ones only, flat or
// nested lists, and visibility with or without display properties. Each test puts a value on an
// object from the fixture's store, then runs the paired readers on it so that their results can be
// set side by side. Readers that take an output are also checked to leave it alone when they fail.
constexpr double kInf = std::numeric_limits<double>::infinity();

class DrawingSpecValues : public testing::Test {
protected:
    rivu_test::SpecObjectStore m_store;
};

TEST_F(DrawingSpecValues, CharactersReadAsIntegersOnlyWhereAsked)
{
    g5r_SpecObject& object = m_store.Add();
    // 200 does not fit a signed 8-bit character: read as signed it would come back as -56, so the
    // 200 expected below also pins the unsigned reading.
    AddAttribute(object, "Style", SpecChar(200));
    AddAttribute(object, "Count", SpecInt(-7));

    // 5 marks an output that was not written; the failed read below must leave it in place.
    std::int32_t value = 5;
    EXPECT_FALSE(IntOf(&object, "Style", value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(IntOr(&object, "Style", -1), -1);
    EXPECT_TRUE(IntOrCharOf(&object, "Style", value));
    EXPECT_EQ(value, 200);
    EXPECT_EQ(IntOrCharOr(&object, "Style", -1), 200);

    EXPECT_EQ(IntOr(&object, "Count", 0), -7);
    EXPECT_EQ(IntOrCharOr(&object, "Count", 0), -7);
    // The fallback comes back for a missing attribute and, on the next line, for a null object.
    EXPECT_EQ(IntOr(&object, "Missing", 3), 3);
    EXPECT_EQ(IntOrCharOr(nullptr, "Count", 3), 3);
}

TEST_F(DrawingSpecValues, RealsTakeAnyValueNumbersOnlyFiniteOnes)
{
    // A parameter is an object that holds its number under "Value"; "Linked" and "Good" reach
    // theirs through a link.
    g5r_SpecObject& parameter = m_store.Add();
    AddAttribute(parameter, "Value", SpecReal(kInf));
    g5r_SpecObject& finite = m_store.Add();
    AddAttribute(finite, "Value", SpecReal(2.5));
    g5r_SpecObject& object = m_store.Add();
    AddAttribute(object, "Plain", SpecReal(kInf));
    AddAttribute(object, "Linked", SpecLink(parameter));
    AddAttribute(object, "Good", SpecLink(finite));
    AddAttribute(object, "Whole", SpecInt(4));

    double value = 0.0;
    EXPECT_TRUE(RealOf(&object, "Plain", value));
    EXPECT_TRUE(std::isinf(value));
    value = 7.0;
    EXPECT_FALSE(NumberOf(&object, "Plain", value));
    EXPECT_EQ(value, 7.0) << "a number that is not finite leaves the output alone";
    EXPECT_TRUE(ParameterOf(&object, "Linked", value));
    EXPECT_TRUE(std::isinf(value));
    value = 7.0;
    EXPECT_FALSE(ParameterNumberOf(&object, "Linked", value));
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(ParameterNumberOr(&object, "Linked", 1.5), 1.5);

    EXPECT_EQ(ParameterNumberOr(&object, "Good", 0.0), 2.5);
    EXPECT_TRUE(ParameterOf(&object, "Good", value));
    EXPECT_EQ(value, 2.5);
    // "Whole" is no link: the parameter reader takes the number directly and widens the integer 4
    // to 4.0.
    EXPECT_EQ(ParameterNumberOr(&object, "Whole", 0.0), 4.0);
    EXPECT_TRUE(NumberOf(&object, "Whole", value));
    EXPECT_EQ(value, 4.0);
    EXPECT_FALSE(RealOf(&object, "Linked", value)) << "a link holds no real of its own";
}

TEST_F(DrawingSpecValues, ListsOfNumbersReadNestedListsAndStopAtTheFirstNonFinite)
{
    // The list is filled before the move, since the nested value takes ownership of it.
    auto inner = std::make_unique<g5r_SpecAttribute>();
    for (double v : {1.0, 2.0, 3.0}) inner->values.push_back(SpecReal(v));
    g5r_SpecObject& object = m_store.Add();
    const g5r_SpecAttribute& nested =
        AddAttribute(object, "Box", g5r_SpecValue::Nested(std::move(inner)));
    const g5r_SpecAttribute& plain =
        AddAttribute(object, "List", SpecReal(1.0), SpecReal(kInf), SpecInt(2));

    EXPECT_EQ(NumbersOf(&nested), (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_TRUE(Reals(&nested).empty());
    // Reading ends at the infinity, so the 2 after it is dropped too; Reals below keeps three
    // values.
    EXPECT_EQ(NumbersOf(&plain), (std::vector<double>{1.0}));
    const std::vector<double> reals = Reals(&object, "List");
    ASSERT_EQ(reals.size(), 3u);
    EXPECT_TRUE(std::isinf(reals[1]));
    EXPECT_TRUE(NumbersOf(nullptr).empty());
}

TEST_F(DrawingSpecValues, ObjectsWithoutDisplayPropertiesStandOnLayerZeroOrAlwaysShow)
{
    ASSERT_EQ(g5r_doc_context_create(), 0);
    // Hiding layer 0 alone shows which reader puts an object without properties on that layer.
    class HideZero : public g5r_LayerVisibility {
    public:
        bool IsLayerVisible(std::int32_t layer) const override { return layer != 0; }
    };
    g5r_doc_set_layer_filters(std::make_unique<HideZero>());
    g5r_SpecObject& bare = m_store.Add();
    g5r_SpecObject& blanked = m_store.Add();
    blanked.graphicProps = std::make_shared<g5r_GraphicProps>();
    // Layer 3 passes the filter, so only the blanked flag can hide this object.
    blanked.graphicProps->layer = 3;
    blanked.graphicProps->blanked = 1;
    g5r_SpecObject& styled = m_store.Add();
    styled.graphicProps = std::make_shared<g5r_GraphicProps>();
    styled.graphicProps->layer = 3;

    EXPECT_FALSE(Shown(&bare));
    EXPECT_TRUE(ShownOrUnstyled(&bare));
    EXPECT_FALSE(Shown(&blanked));
    EXPECT_FALSE(ShownOrUnstyled(&blanked));
    EXPECT_TRUE(Shown(&styled));
    EXPECT_TRUE(ShownOrUnstyled(&styled));
    EXPECT_FALSE(Shown(nullptr));
    EXPECT_FALSE(ShownOrUnstyled(nullptr));
    g5r_doc_free();
}

}  // namespace
