// A view's dress-up: the read options leave out their kinds only, and a
// view without a dress-up still gets its details.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/annotations/kit_symbol.h"
#include "kit/drawing_reader/g5r_drw_dress_up.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_base_records.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_text_state.h"
#include "tests/kit/fdt/fdt_fixture.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecLink;
using rivu_test::SpecReal;

// Returns an empty symbol and 0 for success, enough for the view to gain one entity for each
// dimension.
int BuildDimension(const g5r_SpecObject*, Kit_SmartPtr<Kit_2dEntity>& out, const g5r_SpecObject*)
{
    out = Kit_Symbol::Create();
    return 0;
}

class DrawingDressUp : public testing::Test {
protected:
    void SetUp() override
    {
        // The reset has to come before the registration, or it would remove the builder just
        // added.
        g5r_drw_reset_annotation_builders();
        g5r_drw_register_annotation_builder("DrwDimension", BuildDimension);
        g5r_text_register_hooks();
        // Connects the view scale of the drawing reader to the annotation code. TearDown takes the
        // two functions out again with null.
        g5r_fdt_register_view_scale(g5r_drw_get_view_scale, g5r_drw_set_view_scale);
        kit_reading_diagnostics().Clear();
        // A session's options start from the defaults (points built).
        Kit_ReadOptions::SetDefaults(&options);
        // Current() points at the slot that holds the active options. The old pointer is kept and
        // the slot aimed at the fixture's own options, so it must be put back before the fixture
        // is destroyed.
        kept = *Kit_ReadOptions::Current();
        *Kit_ReadOptions::Current() = &options;
    }
    void TearDown() override
    {
        *Kit_ReadOptions::Current() = kept;
        g5r_fdt_register_view_scale(nullptr, nullptr);
        g5r_drw_reset_annotation_builders();
        g5r_drawing_state().reset();
        kit_reading_diagnostics().Clear();
    }

    g5r_SpecObject& Named(const std::string& late, int type = 70)
    {
        g5r_SpecObject& object = store.Add("DraftCatalog.feat", type);
        rivu_test::SetName(object, late);
        return object;
    }
    // A view whose dress-up lists one dimension and one arrow.
    g5r_SpecObject& DressedView()
    {
        g5r_SpecObject& arrow = Named("DftArrow");
        // The points are split by coordinate, so these two lists give an arrow between (0, 0) and
        // (10, 0).
        AddAttribute(arrow, "XList", SpecReal(0), SpecReal(10));
        AddAttribute(arrow, "YList", SpecReal(0), SpecReal(0));
        g5r_SpecObject& dressUp = Named("DrwDressUp");
        AddAttribute(dressUp, "DimensionList", SpecLink(Named("DrwDimension")));
        AddAttribute(dressUp, "DrwArrowList", SpecLink(arrow));
        g5r_SpecObject& view = Named("View");
        AddAttribute(view, "DrwDressUp", SpecLink(dressUp));
        return view;
    }

    rivu_test::SpecObjectStore store{256};
    fdt_test::OwnDocumentServices services;
    Kit_ReadOptions options{};
    Kit_ReadOptions* kept = nullptr;
};

TEST_F(DrawingDressUp, ReadOptionsLeaveOutTheirKindsOnly)
{
    struct Case {
        bool skipAnnotations;
        bool skipDimensions;
        int arrows;
        int dimensions;
    };
    // The four combinations show that the switches are independent: each one brings its own count
    // to 0 and leaves the other at 1.
    for (const Case c : {Case{false, false, 1, 1}, Case{true, false, 0, 1}, Case{false, true, 1, 0},
                         Case{true, true, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.skipAnnotations << c.skipDimensions);
        options.skipAnnotations = c.skipAnnotations;
        options.skipDrawingDimensions = c.skipDimensions;
        g5r_DrwViewRecord record;
        // The record names the view by object id, and the reader finds the object through it. Each
        // case gets a fresh view, so the counts do not add up.
        record.viewObject = DressedView().objectId;
        Kit_SmartPtr<Kit_View> view = Kit_View::Create();
        // The result is 1 even when both kinds are left out: it tells that the view was read, not
        // that something was added.
        EXPECT_EQ(g5r_drw_read_dress_up(record, view), 1);
        // Arrows land among the view's annotations and dimensions among its entities, which lets
        // the two switches be checked apart.
        EXPECT_EQ(view->GetNumAnnotations(), c.arrows);
        EXPECT_EQ(view->GetNumEntities(), c.dimensions);
    }
}

TEST_F(DrawingDressUp, ViewWithoutDressUpStillGetsItsDetails)
{
    g5r_SpecObject& definition = Named("DrwDetail", 126);
    AddAttribute(definition, "_FtrList", SpecLink(fdt_test::DrawnPoint(store, 1, 2)));
    g5r_SpecObject& detail = Named("DrwDetail", 126);
    // The definition and its placement share name and type. What makes this one the placement is
    // its reference to the other and its position.
    detail.references.push_back(fdt_test::Reference(definition));
    // The first four numbers are an identity matrix and the last two an offset, so the point (1,
    // 2) lands at (1 + 10, 2 + 20) = (11, 22).
    AddAttribute(detail, "2DPosition", SpecReal(1), SpecReal(0), SpecReal(0), SpecReal(1),
                 SpecReal(10), SpecReal(20));
    g5r_SpecObject& view = Named("View");
    // The text comes before the detail, so the walk has to pass over it to find the detail.
    AddAttribute(view, "_FtrList", SpecLink(Named("DrwText")), SpecLink(detail));
    g5r_DrwViewRecord record;
    record.viewObject = view.objectId;

    // The definition's point lands in the view where the detail places it,
    // once, whether the dispatcher or the details reader is called.
    const auto points = [](const Kit_View& target) {
        std::vector<Kit_pnt> found;
        for (int i = 0; i < target.GetNumAnnotations(); ++i) {
            const St_kind_select* set = target.GetAnnotation(i);
            // Points are stored with kind 30, and their coordinates are read through the direction
            // record's x, y and z.
            if (set == nullptr || set->kind != 30 || set->item == nullptr) continue;
            const auto* p = static_cast<const St_direction*>(set->item);
            found.emplace_back(p->x, p->y, p->z);
        }
        return found;
    };
    Kit_SmartPtr<Kit_View> dressed = Kit_View::Create();
    // The view has no dress-up link, yet the dispatcher returns 1 and the details are read from
    // its feature list.
    EXPECT_EQ(g5r_drw_read_dress_up(record, dressed), 1);
    Kit_SmartPtr<Kit_View> listed = Kit_View::Create();
    EXPECT_EQ(g5r_drw_read_feature_list(record, &view, listed).code(), 0);
    for (const Kit_SmartPtr<Kit_View>& target : {dressed, listed}) {
        const std::vector<Kit_pnt> found = points(*target);
        // Exactly one point is expected, so a detail read twice would fail here before the
        // coordinates are looked at.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NEAR(found[0].x, 11.0, 1e-9);
        EXPECT_NEAR(found[0].y, 22.0, 1e-9);
        EXPECT_EQ(target->GetNumEntities(), 0);
    }

    g5r_SpecObject& plain = Named("View");
    AddAttribute(plain, "_FtrList", SpecLink(Named("DrwText")));
    Kit_SmartPtr<Kit_View> untouched = Kit_View::Create();
    // The record still names the earlier view with the detail, but the list is taken from the
    // object passed in. It holds no detail, so the result is -1 and the view stays empty.
    EXPECT_EQ(g5r_drw_read_feature_list(record, &plain, untouched).code(), -1);
    EXPECT_EQ(untouched->GetNumAnnotations(), 0);
}

TEST_F(DrawingDressUp, MissingViewObjectReadsNothing)
{
    g5r_DrwViewRecord record;
    // No object is added to the store in this test, so the id leads nowhere and the result is 0,
    // not the 1 of a view that merely lacks a dress-up.
    record.viewObject = 200;
    Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    EXPECT_EQ(g5r_drw_read_dress_up(record, view), 0);
}

}  // namespace
