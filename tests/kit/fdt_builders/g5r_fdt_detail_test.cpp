// Drawing details: an instance's scale and placement, its own second member
// list, nested details, details that contain themselves, and the cases
// that give nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/drawings/g5r_annotation_box.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/records/st_header.h"
#include "kit/records/st_surface_domain.h"
#include "kit/spec/g5r_graphic_props.h"
#include "tests/kit/fdt_builders/fdt_builder_fixture.h"

using namespace rivu_test;

namespace {

// Builds drawing details from definitions, which list members, and instances, which link to a
// definition and place it. The fixture registers the annotation builders because the members are
// datum targets that have to be built during the walk. One group of tests goes through an instance
// and receives a symbol, a placement and an extent; another walks a definition directly to cover
// nesting, cycles and repeated use. The remaining cases fix the return codes when there is nothing
// to draw.
class DetailBuilder : public FdtBuilderTest {
protected:
    void SetUp() override
    {
        FdtBuilderTest::SetUp();
        g5r_fdt_register_builders();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the builders go first, then the base class clears the state it
        // set up.
        g5r_drw_reset_annotation_builders();
        FdtBuilderTest::TearDown();
    }
    // A datum target of the drawing catalogue, 5 high.
    g5r_SpecObject& Target()
    {
        g5r_SpecObject& target = m_store.Add("DraftCatalog.feat", 40);
        SetName(target, "DrwDatumTarget");
        AddAttribute(target, "TextStyle", SpecLink(Style(5.0)));
        AddAttribute(target, "SubtextList", SpecLink(Subtext("A1")));
        return target;
    }
    g5r_SpecObject& Definition(const std::vector<g5r_SpecObject*>& members)
    {
        g5r_SpecObject& definition = m_store.Add();
        SetName(definition, "DrwDetail");
        std::vector<g5r_SpecValue> links;
        for (g5r_SpecObject* member : members) links.push_back(SpecLink(*member));
        // The list is added even when there are no members. It is always attribute 0 of a
        // definition, which the self-containing case uses to append a link.
        AddAttributeValues(definition, "_FtrList", std::move(links));
        return definition;
    }
    g5r_SpecObject& Instance(g5r_SpecObject& definition, double scale, double x, double y)
    {
        g5r_SpecObject& instance = m_store.Add();
        SetName(instance, "DrwDitto");
        AddAttribute(instance, "DrwDetail", SpecLink(definition));
        // Six numbers: a 2 x 2 matrix with the scale on its diagonal, then the shift. Scale 2 with
        // (30, 40) describes a mapping of (1, 1) to (32, 42).
        AddAttribute(instance, "2DPosition", SpecReal(scale), SpecReal(0.0), SpecReal(0.0),
                     SpecReal(scale), SpecReal(x), SpecReal(y));
        return instance;
    }
    static double FirstTextWidth(const Kit_SmartPtr<Kit_Symbol>& symbol)
    {
        return symbol->GetTexts().GetText(0).GetInnerBox().GetWidth();
    }
};

// The drawn members follow the instance's scale; the texts are moved with
// them, keeping their size.
TEST_F(DetailBuilder, InstanceScaleGrowsTheDrawingAndMovesTheTextsAtTheirSize)
{
    // Both instances link to this one definition, so differences between the two symbols come from
    // their 2DPosition alone.
    g5r_SpecObject& definition = Definition({&Target()});
    Kit_SmartPtr<Kit_Symbol> once;
    Kit_SmartPtr<Kit_Symbol> twice;
    Kit_transfo placement;
    Kit_pnt minimum;
    Kit_pnt maximum;
    ASSERT_EQ(g5r_drw_build_detail(&Instance(definition, 1.0, 0, 0), nullptr, once, placement,
                                   minimum, maximum)
                  .code(),
              0);
    ASSERT_EQ(g5r_drw_build_detail(&Instance(definition, 2.0, 30, 40), nullptr, twice, placement,
                                   minimum, maximum)
                  .code(),
              0);
    // Without any text the loop below would pass having compared nothing.
    ASSERT_GT(once->GetTexts().GetNumTexts(), 0);
    ASSERT_EQ(twice->GetTexts().GetNumTexts(), once->GetTexts().GetNumTexts());
    for (int i = 0; i < once->GetTexts().GetNumTexts(); ++i) {
        const Kit_OrientedBox& small = once->GetTexts().GetText(i).GetInnerBox();
        const Kit_OrientedBox& large = twice->GetTexts().GetText(i).GetInnerBox();
        EXPECT_NEAR(large.GetHeight(), small.GetHeight(), 1e-9);
        EXPECT_NEAR(large.GetWidth(), small.GetWidth(), 1e-9);
        EXPECT_NEAR(large.GetXAxis().x, 1.0, 1e-9);
    }
    Kit_pnt small[Kit_OrientedBox::kAnchorCount];
    Kit_pnt large[Kit_OrientedBox::kAnchorCount];
    ASSERT_EQ(once->GetTexts().GetInnerBoxCorners(small), 0);
    ASSERT_EQ(twice->GetTexts().GetInnerBoxCorners(large), 0);
    // The joint corner is at twice its distance from the origin, with no trace of the shift by
    // (30, 40): the symbol carries the scale and the placement carries the shift.
    EXPECT_NEAR(large[0].x, 2.0 * small[0].x, 1e-6);
    EXPECT_NEAR(large[0].y, 2.0 * small[0].y, 1e-6);

    // The target's drawn circle doubles.
    ASSERT_GT(once->GetNumGeometries(), 0);
    // Measures the X extent over all drawn curves. Each curve gets its own inverted box, whose
    // first two entries are the X limits, and lo and hi gather them. With no curves the result
    // would be meaningless, hence the assertion before it.
    const auto drawnWidth = [](const Kit_Symbol& symbol) {
        double lo = 1e9;
        double hi = -1e9;
        for (int i = 0; i < symbol.GetNumGeometries(); ++i) {
            double box[4] = {1e9, -1e9, 1e9, -1e9};
            st_curve_bounding_box(symbol.GetGeometry(i), box);
            lo = std::min(lo, box[0]);
            hi = std::max(hi, box[1]);
        }
        return hi - lo;
    };
    EXPECT_NEAR(drawnWidth(*twice), 2.0 * drawnWidth(*once), 1e-6);

    // The scale is already in the content, so the placement must be free of it; otherwise applying
    // the placement would enlarge the drawing again, 2 x 2 = 4 times.
    EXPECT_NEAR(placement.GetScale(), 1.0, kBuilderTol);
    EXPECT_NEAR(placement.GetX().Norm(), 1.0, kBuilderTol);
    EXPECT_NEAR(placement.GetOrigin().x, 30.0, kBuilderTol);
    EXPECT_NEAR(placement.GetOrigin().y, 40.0, kBuilderTol);
}

TEST_F(DetailBuilder, InstanceListReplacesTheDefinitionsSecondList)
{
    // The first list is empty, so whatever is drawn comes from a second list, either the
    // definition's or the instance's.
    g5r_SpecObject& definition = Definition({});
    AddAttribute(definition, "_FtrList2", SpecLink(Target()));
    g5r_SpecObject& plain = Instance(definition, 1.0, 0, 0);
    g5r_SpecObject& own = Instance(definition, 1.0, 0, 0);
    g5r_SpecObject& other = Target();
    // Attribute 1 is the target's SubtextList; the new label makes this target distinguishable
    // from the definition's A1.
    other.attributes[1]->values[0] = SpecLink(Subtext("B2-LONGER"));
    AddAttribute(own, "_FtrList2", SpecLink(other));
    Kit_SmartPtr<Kit_Symbol> a;
    Kit_SmartPtr<Kit_Symbol> b;
    Kit_transfo placement;
    Kit_pnt minimum;
    Kit_pnt maximum;
    ASSERT_EQ(g5r_drw_build_detail(&plain, nullptr, a, placement, minimum, maximum).code(), 0);
    ASSERT_EQ(g5r_drw_build_detail(&own, nullptr, b, placement, minimum, maximum).code(), 0);
    // Joining all strings makes the check independent of how many texts the target yields and
    // which one holds the label.
    Kit_string all;
    for (int i = 0; i < b->GetTexts().GetNumTexts(); ++i)
        all += b->GetTexts().GetText(i).GetString();
    // A negative result of find means not found: the instance's label must be there and the
    // definition's must be gone, so the lists are not merged.
    EXPECT_GE(all.find(Kit_string("B2-LONGER")), 0);
    EXPECT_LT(all.find(Kit_string("A1")), 0);
}

TEST_F(DetailBuilder, NestedDetailsAndDetailsThatContainThemselves)
{
    // This definition is listed directly as a member of another one, without an instance between
    // them, and its own 2DPosition supplies the shift of 100.
    g5r_SpecObject& inner = Definition({&Target()});
    AddAttribute(inner, "2DPosition", SpecReal(1.0), SpecReal(0.0), SpecReal(0.0), SpecReal(1.0),
                 SpecReal(100.0), SpecReal(0.0));
    g5r_SpecObject& outer = Definition({&inner, &Target()});
    Kit_SmartPtr<Kit_Symbol> symbol;
    ASSERT_EQ(g5r_drw_build_detail_geometry(&outer, nullptr, Kit_transfo(), symbol), 0);
    ASSERT_TRUE(symbol);
    // Both targets' texts: the nested one moved 100 along X.
    double lowest = 1e9;
    double highest = -1e9;
    for (int i = 0; i < symbol->GetTexts().GetNumTexts(); ++i) {
        const double x = symbol->GetTexts().GetText(i).GetInnerBox().GetOrigin().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    // The two targets are alike, so the spread is the shift alone. This holds as long as the texts
    // within one target start at the same x.
    EXPECT_NEAR(highest - lowest, 100.0, 1e-6);

    // A definition among its own members is walked once.
    g5r_SpecObject& looped = Definition({&Target()});
    // The link to itself follows the ordinary target in the member list, so the walk meets a real
    // member and then the cycle. The text check shows that the cycle does not cost the other
    // content.
    looped.attributes[0]->values.push_back(SpecLink(looped));
    ASSERT_EQ(g5r_drw_build_detail_geometry(&looped, nullptr, Kit_transfo(), symbol), 0);
    EXPECT_GT(symbol->GetTexts().GetNumTexts(), 0);
}

TEST_F(DetailBuilder, DefinitionsUsedTwiceAtEveryLevelEndTheWalk)
{
    // Thirty levels, each holding the next one twice: 2^30 walks unless
    // the walk is bounded.
    g5r_SpecObject* next = &Definition({&Target()});
    // Only 31 definitions exist, but each level doubles the paths to the innermost one. The test
    // asks that the walk ends with a symbol, not how many copies it holds.
    for (int level = 0; level < 30; ++level) next = &Definition({next, next});
    Kit_SmartPtr<Kit_Symbol> symbol;
    ASSERT_EQ(g5r_drw_build_detail_geometry(next, nullptr, Kit_transfo(), symbol), 0);
    EXPECT_TRUE(symbol);
}

TEST_F(DetailBuilder, NothingToShow)
{
    Kit_SmartPtr<Kit_Symbol> symbol;
    Kit_transfo placement;
    Kit_pnt minimum;
    Kit_pnt maximum;
    g5r_SpecObject& empty = Definition({});
    // The same empty definition is reported differently by the two entry points: -1003 from the
    // direct walk, -1 through an instance.
    EXPECT_EQ(g5r_drw_build_detail_geometry(&empty, nullptr, Kit_transfo(), symbol), -1003);
    EXPECT_EQ(g5r_drw_build_detail(&Instance(empty, 1.0, 0, 0), nullptr, symbol, placement, minimum,
                                   maximum)
                  .code(),
              -1);

    g5r_SpecObject& hidden = Instance(Definition({&Target()}), 1.0, 0, 0);
    // The definition has a drawable target, so the blanked flag alone makes this build fail.
    hidden.Graphics().blanked = 1;
    EXPECT_EQ(g5r_drw_build_detail(&hidden, nullptr, symbol, placement, minimum, maximum).code(),
              -1);

    g5r_SpecObject& unresolved = m_store.Add();
    AddAttribute(unresolved, "DrwDetail", SpecInt(3));
    EXPECT_EQ(
        g5r_drw_build_detail(&unresolved, nullptr, symbol, placement, minimum, maximum).code(), -1);

    // Not a definition: nothing walked, no failure.
    g5r_SpecObject& other = m_store.Add();
    // One letter more than the real name, so a prefix match would wrongly accept it. The result is
    // code 0 with a null symbol, which means callers have to test the symbol as well as the code.
    SetName(other, "DrwDetails");
    AddAttribute(other, "_FtrList", SpecLink(Target()));
    EXPECT_EQ(g5r_drw_build_detail_geometry(&other, nullptr, Kit_transfo(), symbol), 0);
    EXPECT_FALSE(symbol);

    // A short "2DPosition" is left aside: the content keeps its size.
    g5r_SpecObject& definition = Definition({&Target()});
    g5r_SpecObject& shortPosition = m_store.Add();
    AddAttribute(shortPosition, "DrwDetail", SpecLink(definition));
    // Two values instead of six. The 5 is not taken as a scale, and the placement stays the
    // identity.
    AddAttribute(shortPosition, "2DPosition", SpecReal(5.0), SpecReal(0.0));
    ASSERT_EQ(
        g5r_drw_build_detail(&shortPosition, nullptr, symbol, placement, minimum, maximum).code(),
        0);
    EXPECT_TRUE(placement.IsIdentity());
}

// Uses no fixture, since the symbol is filled directly and no spec objects are involved.
TEST(DetailBoundingBox, PointsAndCurvesOfTheSymbol)
{
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
    int status = -1;
    Kit_pnt minimum;
    Kit_pnt maximum;
    g5r_ann_bounding_box(status, *symbol, minimum, maximum);
    EXPECT_EQ(minimum.x, 1e8);
    EXPECT_EQ(maximum.x, -1e8);
    symbol->AddGeometry(kit_ann_curve_select(30, st_new_coords_xyz(1.0, -2.0, 0.0)));
    symbol->AddGeometry(kit_ann_curve_select(30, st_new_coords_xyz(4.0, 6.0, 0.0)));
    // The line would stretch x to -50 and 50 if it counted. The expected limits come from the two
    // points only: x 1 to 4, y -2 to 6.
    symbol->AddGeometry(kit_ann_line_select(Kit_pnt(-50, 0, 0), Kit_pnt(50, 0, 0)));
    g5r_ann_bounding_box(status, *symbol, minimum, maximum);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(minimum.x, 1.0, kBuilderTol);
    EXPECT_NEAR(minimum.y, -2.0, kBuilderTol);
    EXPECT_NEAR(maximum.x, 4.0, kBuilderTol);
    EXPECT_NEAR(maximum.y, 6.0, kBuilderTol);
}

}  // namespace
