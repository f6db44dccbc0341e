// The dimensions a drawing view lists and those of its dimension systems:
// prefix and exact names, hidden and inactive dimensions, empty systems,
// and the dimensions left unbuilt said in the diagnostics.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/annotations/kit_symbol.h"
#include "kit/drawing_reader/g5r_drw_dimension_lists.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_graphic_props.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecLink;

int BuildDimension(const g5r_SpecObject*, Kit_SmartPtr<Kit_2dEntity>& out, const g5r_SpecObject*)
{
    out = Kit_Symbol::Create();
    return 0;
}

class DrawingDimensionLists : public testing::Test {
protected:
    void SetUp() override
    {
        // The builder table is shared between tests. Clearing it here lets the last test count on
        // no dimension builder being registered.
        g5r_drw_reset_annotation_builders();
        kit_reading_diagnostics().Clear();
        // The counts are kept per view, so view 9 is made current before the reads; Count() asks
        // for the same index.
        g5r_drw_set_current_view(9);
    }
    void TearDown() override
    {
        g5r_drw_reset_annotation_builders();
        g5r_drawing_state().reset();
        kit_reading_diagnostics().Clear();
    }

    g5r_SpecObject& Named(const std::string& late)
    {
        g5r_SpecObject& object = store.Add("DraftCatalog.feat", 60);
        rivu_test::SetName(object, late);
        return object;
    }
    g5r_SpecObject& Hidden(const std::string& late)
    {
        g5r_SpecObject& object = Named(late);
        object.graphicProps = std::make_shared<g5r_GraphicProps>();
        object.graphicProps->blanked = 1;
        return object;
    }
    int Count(g5r_DrwElement kind) const { return g5r_drw_view_tally(9)->Count(kind); }
    // Matches part of the message text, so rewording a diagnostic changes what these tests find.
    static int Warnings(const std::string& text)
    {
        int found = 0;
        for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
            if (d.message.find(text) != std::string::npos) ++found;
        return found;
    }

    rivu_test::SpecObjectStore store{256};
    Kit_SmartPtr<Kit_View> view = Kit_View::Create();
};

TEST_F(DrawingDimensionLists, ViewListTakesPrefixNamesShownAndActive)
{
    g5r_drw_register_annotation_builder("DrwDimension", BuildDimension);
    g5r_SpecObject& inactive = Named("DrwDimension");
    // A value of 0 marks the dimension as inactive.
    AddAttribute(inactive, "JeleV4Elt", rivu_test::SpecInt(0));
    g5r_SpecObject& owner = Named("DrwDressUp");
    // The first of the four passes, as its name merely has to begin with the dimension name. The
    // others drop out for being hidden, inactive and of another name, and they are not counted as
    // listed either.
    AddAttribute(owner, "DimensionList", SpecLink(Named("DrwDimensionLinear")),
                 SpecLink(Hidden("DrwDimension")), SpecLink(inactive), SpecLink(Named("DrwText")));
    // GetAngle() gives a reference, so this sets the angle on the view itself. The list reader has
    // to pass it on to the drawing state, where it is checked below.
    view->GetAngle() = 0.5;
    int status = -1;
    g5r_drw_read_dimension_list(status, &owner, view);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(view->GetNumEntities(), 1);
    EXPECT_EQ(Count(g5r_DrwElement::DimensionListed), 1);
    EXPECT_EQ(Count(g5r_DrwElement::DimensionBuilt), 1);
    EXPECT_DOUBLE_EQ(g5r_drw_view_angle(), 0.5);
    EXPECT_EQ(kit_reading_diagnostics().Kept().size(), 0u);

    // The status starts at the opposite of the expected value, so a reader that left it untouched
    // would be noticed.
    int missing = 0;
    g5r_drw_read_dimension_list(missing, &Named("DrwDressUp"), view);
    EXPECT_EQ(missing, -1);
}

TEST_F(DrawingDimensionLists, SystemsByExactNameAndEmptyOnesDoNotStopTheWalk)
{
    g5r_drw_register_annotation_builder("DrwDimension", BuildDimension);
    g5r_SpecObject& empty = Named("DrwDimSystem");
    // The system has the attribute but no dimensions. It is linked first, so a walk that stopped
    // at it would miss the system with the real ones.
    AddAttribute(empty, "DimensionList");
    g5r_SpecObject& longer = Named("DrwDimSystemX");
    // System names must match exactly. If this one were taken by its prefix, the count would be 3
    // and not 2.
    AddAttribute(longer, "DimensionList", SpecLink(Named("DrwDimension")));
    // A hidden dimension of a system is built all the same.
    g5r_SpecObject& system = Named("DrwDimSystem");
    // A view's own list leaves hidden dimensions out, but a system's does not, so both of these
    // are built.
    AddAttribute(system, "DimensionList", SpecLink(Hidden("DrwDimension")),
                 SpecLink(Named("DrwDimension")));
    g5r_SpecObject& owner = Named("DrwDressUp");
    AddAttribute(owner, "DimSystemList", SpecLink(empty), SpecLink(longer), SpecLink(system));
    int status = -1;
    g5r_drw_read_dimsystem_list(status, &owner, view);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(view->GetNumEntities(), 2);
    EXPECT_EQ(Count(g5r_DrwElement::DimensionListed), 2);
    EXPECT_EQ(Count(g5r_DrwElement::DimensionBuilt), 2);
}

TEST_F(DrawingDimensionLists, DimensionsWithoutABuilderAreCountedAndSaidOnce)
{
    g5r_SpecObject& system = Named("DrwDimSystem");
    AddAttribute(system, "DimensionList", SpecLink(Named("DrwDimension")));
    g5r_SpecObject& owner = Named("DrwDressUp");
    AddAttribute(owner, "DimensionList", SpecLink(Named("DrwDimension")),
                 SpecLink(Named("DrwDimension")));
    AddAttribute(owner, "DimSystemList", SpecLink(system));
    g5r_DrwDimensionTally tally;
    int status = -1;
    // One tally goes through both readers so the report can cover the whole view: two dimensions
    // from the list and one from the system make the 3 of 3.
    g5r_drw_read_dimension_list(status, &owner, view, &tally);
    g5r_drw_read_dimsystem_list(status, &owner, view, &tally);
    g5r_drw_report_dimensions(tally, "Front view");
    EXPECT_EQ(view->GetNumEntities(), 0);
    EXPECT_EQ(Count(g5r_DrwElement::DimensionListed), 3);
    EXPECT_EQ(Count(g5r_DrwElement::DimensionBuilt), 0);
    // Three dimensions lack a builder, yet the message about it is kept once.
    EXPECT_EQ(Warnings("dimension builder is not there"), 1);
    EXPECT_EQ(Warnings("Front view: 3 of 3 dimensions read but not built"), 1);
}

}  // namespace
