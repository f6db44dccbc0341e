// Drawing details read into views: a detail view placed by its
// "2DPosition", a placed instance built as one symbol, feature views and
// the drawing view scale, and the walks that must end (a detail that holds
// itself, details nested past the bound).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/drawings/g5r_annotation_box.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_drw_details.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_base_records.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_text_state.h"
#include "tests/kit/fdt/fdt_fixture.h"

namespace {

using fdt_test::OwnDocumentServices;
using fdt_test::Reference;
using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;

constexpr double kTol = 1e-9;

bool Diagnosed(const std::string& text)
{
    for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
        if (d.message.find(text) != std::string::npos) return true;
    return false;
}

// The scale a dimension builder sees.
double& ScaleSeen()
{
    static double seen = 0.0;
    return seen;
}

int Dimension(const g5r_SpecObject*, Kit_SmartPtr<Kit_2dEntity>& out, const g5r_SpecObject*)
{
    ScaleSeen() = g5r_drw_get_view_scale();
    out = Kit_Symbol::Create();
    return 0;
}

class DrawingDetails : public testing::Test {
protected:
    void SetUp() override
    {
        g5r_drw_reset_annotation_builders();
        g5r_text_register_hooks();
        g5r_fdt_register_builders();
        g5r_fdt_register_view_scale(g5r_drw_get_view_scale, g5r_drw_set_view_scale);
        g5r_drw_register_annotation_builder("DrwDimension", Dimension);
        kit_reading_diagnostics().Clear();
    }
    void TearDown() override
    {
        g5r_drw_reset_annotation_builders();
        g5r_fdt_register_view_scale(nullptr, nullptr);
        g5r_drawing_state().reset();
        g5r_text_state().reset();
        kit_reading_diagnostics().Clear();
    }

    g5r_SpecObject& Point(double x, double y) { return fdt_test::DrawnPoint(store, x, y); }
    static void List(g5r_SpecObject& object, const char* name,
                     const std::vector<g5r_SpecObject*>& members)
    {
        std::vector<g5r_SpecValue> links;
        for (g5r_SpecObject* member : members) links.push_back(SpecLink(*member));
        rivu_test::AddAttributeValues(object, name, std::move(links));
    }
    g5r_SpecObject& Definition(const std::vector<g5r_SpecObject*>& members)
    {
        g5r_SpecObject& definition = store.Add("DraftCatalog.feat", 126);
        rivu_test::SetName(definition, "DrwDetail");
        List(definition, "_FtrList", members);
        return definition;
    }
    // A detail view of the definition: its first reference leads there.
    g5r_SpecObject& DetailView(g5r_SpecObject& definition, std::vector<double> position)
    {
        g5r_SpecObject& detail = store.Add("DraftCatalog.feat", 126);
        rivu_test::SetName(detail, "DrwDetail");
        detail.references.push_back(Reference(definition));
        std::vector<g5r_SpecValue> values;
        for (const double p : position) values.push_back(SpecReal(p));
        rivu_test::AddAttributeValues(detail, "2DPosition", std::move(values));
        return detail;
    }
    static std::vector<Kit_pnt> Points(const Kit_View& view)
    {
        std::vector<Kit_pnt> points;
        for (int i = 0; i < view.GetNumAnnotations(); ++i) {
            const St_kind_select* record = view.GetAnnotation(i);
            if (record == nullptr || record->kind != 30) continue;
            const auto* p = static_cast<const St_direction*>(record->item);
            points.emplace_back(p->x, p->y, p->z);
        }
        return points;
    }

    rivu_test::SpecObjectStore store{8192};
    OwnDocumentServices services;
};

TEST_F(DrawingDetails, DetailViewIsPlacedByItsPositionAndScale)
{
    // Turned a quarter, scale 2, moved to (5, 6): (1, 0) lands on (5, 8).
    g5r_SpecObject& detail = DetailView(Definition({&Point(1, 0)}), {0, 2, -2, 0, 5, 6});
    Kit_SmartPtr<Kit_View> view;
    ASSERT_EQ(g5r_drw_read_detail(&detail, view).code(), 0);
    ASSERT_TRUE(view);
    const std::vector<Kit_pnt> points = Points(*view);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, 5.0, kTol);
    EXPECT_NEAR(points[0].y, 8.0, kTol);
    EXPECT_EQ(view->GetNumEntities(), 0);
    EXPECT_NEAR(g5r_drw_get_view_scale(), 1.0, kTol);
}

TEST_F(DrawingDetails, DefinitionInTheSameDocumentIsTheFirstPlainId)
{
    // An instance placed in a view of the drawing that defines it names its
    // definition by a plain id, its first, and has no reference.
    g5r_SpecObject& definition = Definition({&Point(1, 0)});
    g5r_SpecObject& notDetail = store.Add("DraftCatalog.feat", 70);
    rivu_test::SetName(notDetail, "View");
    struct Case {
        const char* name;
        std::int32_t first;
        int status;
    };
    for (const Case c : {Case{"a definition", definition.objectId, 0},
                         Case{"an object that is no detail", notDetail.objectId, -1},
                         Case{"no object", 100000, -1}}) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& detail = DetailView(definition, {0, 2, -2, 0, 5, 6});
        detail.references.clear();
        detail.ownerIds = {c.first, notDetail.objectId};
        detail.Graphics();
        g5r_DrwViewRecord record;
        Kit_SmartPtr<Kit_View> view = Kit_View::Create();
        ASSERT_EQ(g5r_drw_read_detail_view(record, &detail, view).code(), c.status);
        const std::vector<Kit_pnt> points = Points(*view);
        ASSERT_EQ(points.size(), c.status == 0 ? 1u : 0u);
        if (c.status != 0) continue;
        EXPECT_NEAR(points[0].x, 5.0, kTol);
        EXPECT_NEAR(points[0].y, 8.0, kTol);
    }
}

TEST_F(DrawingDetails, PlacedInstanceBecomesOneSymbol)
{
    g5r_SpecObject& instance = store.Add("DraftCatalog.feat", 126);
    rivu_test::SetName(instance, "DrwDetail");
    AddAttribute(instance, "DrwDetail", SpecLink(Definition({&Point(1, 0), &Point(3, 2)})));
    AddAttribute(instance, "2DPosition", SpecReal(1), SpecReal(0), SpecReal(0), SpecReal(1),
                 SpecReal(30), SpecReal(40));
    g5r_drw_set_view_scale(0.25);
    Kit_SmartPtr<Kit_View> view;
    ASSERT_EQ(g5r_drw_read_detail(&instance, view).code(), 0);
    ASSERT_EQ(view->GetNumEntities(), 1);
    const Kit_Symbol* symbol = Kit_Symbol::CheckedCast(view->GetEntity(0).get());
    ASSERT_NE(symbol, nullptr);
    int status = -1;
    Kit_pnt minimum;
    Kit_pnt maximum;
    g5r_ann_bounding_box(status, *symbol, minimum, maximum);
    EXPECT_NEAR(minimum.x, 31.0, kTol);
    EXPECT_NEAR(minimum.y, 40.0, kTol);
    EXPECT_NEAR(maximum.x, 33.0, kTol);
    EXPECT_NEAR(maximum.y, 42.0, kTol);
    // The instance is built at the scale of 1; the caller's scale comes back.
    EXPECT_NEAR(g5r_drw_get_view_scale(), 0.25, kTol);
}

TEST_F(DrawingDetails, ObjectsThatAreNoDetailOrShowNothing)
{
    g5r_SpecObject& definition = Definition({&Point(1, 0)});
    struct Case {
        const char* name;
        const char* className;
        bool hidden;
        int status;
    };
    const std::vector<Case> cases = {
        {"a longer class name", "DrwDetailX", false, -1},
        {"another class", "DrwDetails", false, -1},
        {"hidden, no reference: neither view nor instance shows", "DrwDetail", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& object = store.Add("DraftCatalog.feat", 126);
        rivu_test::SetName(object, c.className);
        AddAttribute(object, "DrwDetail", SpecLink(definition));
        if (c.hidden) object.Graphics().blanked = 1;
        Kit_SmartPtr<Kit_View> view = Kit_View::Create();
        EXPECT_EQ(g5r_drw_read_detail(&object, view).code(), c.status);
        EXPECT_EQ(view->GetNumEntities(), 0);
        EXPECT_EQ(view->GetNumAnnotations(), 0);
    }
    g5r_DrwViewRecord record;
    g5r_SpecObject& hidden = DetailView(definition, {1, 0, 0, 1, 0, 0});
    hidden.references.clear();
    hidden.Graphics().blanked = 1;
    EXPECT_EQ(g5r_drw_read_detail_view(record, &hidden, Kit_View::Create()).code(), -1);
}

TEST_F(DrawingDetails, FeatureViewsHalveTheScaleForTheirAnnotationsAndNeedTheirFirstList)
{
    g5r_SpecObject& system = store.Add("DraftCatalog.feat", 20);
    rivu_test::SetName(system, "DrwDimSystem");
    List(system, "DimensionList", {&store.Add()});
    g5r_SpecObject& viewObject = store.Add();
    List(viewObject, "_FtrList", {&system, &Point(1, 1)});
    g5r_DrwViewRecord record;
    record.placement.SetScale(2.0);
    Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    ASSERT_EQ(g5r_drw_read_view(record, &viewObject, view, nullptr).code(), 0);
    EXPECT_NEAR(ScaleSeen(), 0.5, kTol);
    EXPECT_NEAR(g5r_drw_get_view_scale(), 1.0, kTol);
    EXPECT_EQ(view->GetNumEntities(), 1);
    EXPECT_EQ(Points(*view).size(), 1u);

    // Without "_FtrList" not even the second list's features are built.
    g5r_SpecObject& secondOnly = store.Add();
    List(secondOnly, "_FtrList2", {&Point(2, 2)});
    Kit_SmartPtr<Kit_View> empty = Kit_View::Create();
    ASSERT_EQ(g5r_drw_read_view(record, &secondOnly, empty, nullptr).code(), 0);
    EXPECT_EQ(Points(*empty).size(), 0u);
}

// A dimension drawn in a feature view is counted as read whether or not a
// builder makes it, so a view's listing says what was left out.
TEST_F(DrawingDetails, FeatureViewsCountTheirDimensionsBuiltOrNot)
{
    g5r_SpecObject& dimension = store.Add("DraftCatalog.feat", 21);
    rivu_test::SetName(dimension, "DrwDimensionLength");
    g5r_SpecObject& viewObject = store.Add();
    List(viewObject, "_FtrList", {&dimension});
    for (const bool builder : {true, false}) {
        SCOPED_TRACE(builder ? "with a builder" : "without one");
        g5r_drw_register_annotation_builder("DrwDimension", builder ? Dimension : nullptr);
        g5r_drawing_state().reset();
        g5r_drw_set_current_view(viewObject.objectId);
        g5r_DrwViewRecord record;
        Kit_SmartPtr<Kit_View> view = Kit_View::Create();
        ASSERT_EQ(g5r_drw_read_view(record, &viewObject, view, nullptr).code(), 0);
        const g5r_DrwViewTally* tally = g5r_drw_view_tally(viewObject.objectId);
        ASSERT_NE(tally, nullptr);
        EXPECT_EQ(tally->Count(g5r_DrwElement::DimensionListed), 1);
        EXPECT_EQ(tally->Count(g5r_DrwElement::DimensionBuilt), builder ? 1 : 0);
        EXPECT_EQ(view->GetNumEntities(), builder ? 1 : 0);
    }
}

// A drawn 2D element that gives no geometry is said as left out, unless the
// user hid it: CATIA does not show a hidden one either. A sheet view hands
// every member of its list over, hidden or not.
TEST_F(DrawingDetails, FeatureViewsSayShownElementsWithoutGeometryAsLeftOut)
{
    // A span of a 2D NURBS curve whose only numbers are its parameter range.
    auto span = [this](std::uint8_t blanked) -> g5r_SpecObject& {
        g5r_SpecObject& nurbs = store.Add("WF2D.feat", 30);
        rivu_test::SetName(nurbs, "Nurbs");
        nurbs.earlyTypeName = g5r_spec_string_new("2DUnspec", -1);
        AddAttribute(nurbs, "DataBloc", SpecReal(0.0), SpecReal(1.0), SpecReal(1.0));
        nurbs.graphicProps = std::make_shared<g5r_GraphicProps>();
        nurbs.graphicProps->blanked = blanked;
        return nurbs;
    };
    struct Case {
        std::uint8_t first;
        std::uint8_t second;
        const char* warning;  // null: none
    };
    const Case cases[] = {{0, 0, "2 of the 3 2D elements of view object 77"},
                          {1, 0, "1 of the 3 2D elements of view object 77"},
                          {1, 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blanked " << int(c.first) << int(c.second));
        kit_reading_diagnostics().Clear();
        g5r_DrwViewRecord record;
        record.viewObject = 77;
        for (const g5r_SpecObject* member : {&span(c.first), &span(c.second), &Point(1.0, 2.0)})
            record.features.push_back(member->objectId);
        Kit_SmartPtr<Kit_View> view = Kit_View::Create();
        g5r_drw_build_view_features(record, view);
        EXPECT_EQ(Points(*view).size(), 1u);
        if (c.warning != nullptr) {
            EXPECT_TRUE(Diagnosed(c.warning));
        } else {
            EXPECT_FALSE(Diagnosed("give no geometry"));
        }
    }
}

TEST_F(DrawingDetails, WalksThroughNestedDetailsEnd)
{
    // A definition whose member is a detail of itself.
    g5r_SpecObject& looped = Definition({&Point(1, 0)});
    g5r_SpecObject& inner = DetailView(looped, {1, 0, 0, 1, 0, 0});
    looped.attributes[0]->values.push_back(SpecLink(inner));
    Kit_SmartPtr<Kit_View> view;
    ASSERT_EQ(g5r_drw_read_detail(&DetailView(looped, {1, 0, 0, 1, 0, 0}), view).code(), 0);
    // Read once: its own point, not again through itself.
    EXPECT_EQ(Points(*view).size(), 1u);
    EXPECT_TRUE(Diagnosed("a detail holds itself"));

    // Forty details each inside the next: the walk stops at 32.
    g5r_SpecObject* next = &Definition({&Point(0, 0)});
    for (int level = 0; level < 40; ++level)
        next = &Definition({&DetailView(*next, {1, 0, 0, 1, 0, 0})});
    view.Clear();
    ASSERT_EQ(g5r_drw_read_detail(&DetailView(*next, {1, 0, 0, 1, 0, 0}), view).code(), 0);
    EXPECT_TRUE(Diagnosed("nested more than 32 deep"));

    // Twenty levels each holding the next one twice: 2^20 definitions
    // unless the walk is bounded.
    next = &Definition({&Point(0, 0)});
    for (int level = 0; level < 20; ++level) {
        g5r_SpecObject& twice = DetailView(*next, {1, 0, 0, 1, 0, 0});
        next = &Definition({&twice, &twice});
    }
    view.Clear();
    ASSERT_EQ(g5r_drw_read_detail(&DetailView(*next, {1, 0, 0, 1, 0, 0}), view).code(), 0);
    EXPECT_TRUE(Diagnosed("more than 4096 nested details"));
}

TEST_F(DrawingDetails, PlacedDetailsInsideDetailViewsShareOneBound)
{
    // A placed detail whose definition holds the next one twice, twelve
    // deep (4096 definitions), inside detail views that do the same: each
    // walk within its own bound would still multiply to 2^24.
    g5r_SpecObject* inner = &Definition({&Point(0, 0)});
    for (int level = 0; level < 12; ++level) inner = &Definition({inner, inner});
    g5r_SpecObject& placed = store.Add("DraftCatalog.feat", 126);
    rivu_test::SetName(placed, "DrwDetail");
    AddAttribute(placed, "DrwDetail", SpecLink(*inner));
    g5r_SpecObject* outer = &Definition({&placed});
    for (int level = 0; level < 12; ++level) {
        g5r_SpecObject& twice = DetailView(*outer, {1, 0, 0, 1, 0, 0});
        outer = &Definition({&twice, &twice});
    }
    Kit_SmartPtr<Kit_View> view;
    ASSERT_EQ(g5r_drw_read_detail(&DetailView(*outer, {1, 0, 0, 1, 0, 0}), view).code(), 0);
    EXPECT_TRUE(Diagnosed("more than 4096 nested details"));
    EXPECT_GT(view->GetNumEntities(), 0);
}

}  // namespace
