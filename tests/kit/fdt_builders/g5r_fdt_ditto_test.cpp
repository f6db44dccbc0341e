// Ditto notes read by the annotation engine: the detail's content placed at
// the note's position by its anchor, scaled by the view, turned by the
// note's angle and framed; notes whose detail is missing, holds itself or
// lies in a document that cannot be read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_annotation_box.h"
#include "kit/fdt/g5r_fdt_set_records.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_text_state.h"
#include "tests/kit/fdt/fdt_fixture.h"
#include "tests/kit/text/leader_fixture.h"

namespace {

using namespace fdt_test;
using rivu_test::SpecLink;

constexpr double kTol = 1e-9;

std::string NoaType(const Kit_SmartPtr<Kit_Fdt>& fdt)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (!fdt || !fdt->info() || fdt->info()->GetValue(Kit_string("CatiaV5NoaType"), value) != 0)
        return "<none>";
    return value.GetString(status).Utf8();
}

bool Diagnosed(const std::string& text)
{
    for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
        if (d.message.find(text) != std::string::npos) return true;
    return false;
}

class DittoNote : public FdtSetTest {
protected:
    void SetUp() override
    {
        FdtSetTest::SetUp();
        g5r_text_register_hooks();
        g5r_fdt_register_builders();
        kit_reading_diagnostics().Clear();
    }
    void TearDown() override
    {
        g5r_text_state().reset();
        kit_reading_diagnostics().Clear();
        FdtSetTest::TearDown();
    }

    g5r_SpecObject& Point(double x, double y) { return DrawnPoint(store, x, y); }
    g5r_SpecObject& Definition(const std::vector<g5r_SpecObject*>& members)
    {
        g5r_SpecObject& definition = store.Add();
        rivu_test::SetName(definition, "DrwDetail");
        std::vector<g5r_SpecValue> links;
        for (g5r_SpecObject* member : members) links.push_back(SpecLink(*member));
        rivu_test::AddAttributeValues(definition, "_FtrList", std::move(links));
        return definition;
    }
    // An instance of a 10 by 4 detail (two corner points), at that scale.
    g5r_SpecObject& Instance(double scale, g5r_SpecObject* definition = nullptr)
    {
        if (definition == nullptr) definition = &Definition({&Point(0, 0), &Point(10, 4)});
        g5r_SpecObject& instance = store.Add();
        rivu_test::SetName(instance, "DrwDitto");
        AddAttribute(instance, "DrwDetail", SpecLink(*definition));
        AddAttribute(instance, "2DPosition", SpecReal(scale), SpecReal(0), SpecReal(0),
                     SpecReal(scale), SpecReal(0), SpecReal(0));
        return instance;
    }
    // A ditto note whose block stands at (100, 50) with that anchor
    // position and angle (degrees), framed by a rectangle.
    g5r_SpecObject& Note(g5r_SpecObject* instance, int anchorPosition, double angle,
                         int enhanced = 0)
    {
        g5r_SpecObject& note = AddAnnotation("CATTPSNoa", host);
        if (instance != nullptr)
            Link(note, "NoaBloc", {instance}, NestedOf(SpecInt(2)));
        else
            AddAttribute(note, "NoaBloc", NestedOf(SpecInt(2)));
        AddAttribute(note, "NoaEnhancedBloc", NestedOf(SpecInt(0), SpecInt(enhanced)));
        g5r_SpecObject& block = *blocks.back();
        g5r_SpecObject& frame = store.Add();
        AddAttribute(frame, "DescriptNo", SpecInt(1));
        AddAttribute(block, "AnnPositionX", SpecReal(100));
        AddAttribute(block, "AnnPositionY", SpecReal(50));
        AddAttribute(block, "AnnAngle", SpecReal(angle));
        AddAttribute(block, "AnchorPosition", SpecInt(anchorPosition));
        AddAttribute(block, "GlobalTextFrame", SpecLink(frame));
        return note;
    }
    // Reads the set (one view holding every block) at that view scale.
    void ReadSet(const std::vector<g5r_SpecObject*>& notes, double viewScale)
    {
        AddView(*host);
        LinkSet(notes);
        ASSERT_EQ(engine.read_current_document(), 0);
        ASSERT_EQ(engine.views.size(), 1u);
        engine.views[0]->scale = viewScale;
    }
    Kit_transfo ViewPlacement()
    {
        Kit_transfo v;
        g5r_fdt_get_entity_transform(*engine.views[0], v);
        return v;
    }
};

TEST_F(DittoNote, DetailIsPlacedByAnchorScaleAndAngle)
{
    struct Case {
        const char* name;
        int anchorPosition;
        int enhanced;
        double angle;
        double viewScale;
        double instanceScale;
        // F, the placement of the symbol's frame in the view, for s the
        // product of both scales.
        double fx, fy;
        double ax, ay;
    };
    // With s = 1 the 10 by 4 box: top left (anchor position 1) moved to
    // the note's point, its centre (5) likewise unless enhanced.
    const std::vector<Case> cases = {
        {"top left", 1, 0, 0.0, 1.0, 1.0, 100.0, 46.0, 1.0, 0.0},
        {"view 2, detail 0.5: scaled by 1", 1, 0, 0.0, 2.0, 0.5, 100.0, 46.0, 1.0, 0.0},
        {"view 2: scaled by 2", 1, 0, 0.0, 2.0, 1.0, 100.0, 42.0, 1.0, 0.0},
        {"centre", 5, 0, 0.0, 1.0, 1.0, 95.0, 48.0, 1.0, 0.0},
        {"centre, enhanced: not moved", 5, 1, 0.0, 1.0, 1.0, 100.0, 50.0, 1.0, 0.0},
        {"turned a quarter", 1, 0, 90.0, 1.0, 1.0, 104.0, 50.0, 0.0, 1.0},
    };
    // One set holds every note; the view's scale is set before each read.
    std::vector<g5r_SpecObject*> notes;
    for (const Case& c : cases)
        notes.push_back(&Note(&Instance(c.instanceScale), c.anchorPosition, c.angle, c.enhanced));
    ReadSet(notes, 1.0);
    const std::int32_t document = g5r_spec_get_current_document();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        engine.views[0]->scale = c.viewScale;
        g5r_SpecObject& note = *notes[i];
        Kit_SmartPtr<Kit_Fdt> fdt;
        ASSERT_EQ(engine.read_noa(&note, fdt), 0);
        ASSERT_TRUE(fdt);
        EXPECT_EQ(NoaType(fdt), "DittoNoa");
        EXPECT_EQ(g5r_spec_get_current_document(), document);
        EXPECT_EQ(fdt->GetNumGeometryIds(), 0);

        // The symbol: both corners, scaled, in its own frame, a blank text
        // on their centre and the rectangle of the frame around them.
        Kit_Symbol* symbol = Kit_Symbol::CheckedCast(fdt->GetAnnotation().get());
        ASSERT_NE(symbol, nullptr);
        const double s = c.viewScale * c.instanceScale;
        int status = -1;
        Kit_pnt minimum;
        Kit_pnt maximum;
        ASSERT_EQ(symbol->GetNumGeometries(), 2);
        g5r_ann_bounding_box(status, *symbol, minimum, maximum);
        EXPECT_NEAR(minimum.x, 0.0, kTol);
        EXPECT_NEAR(minimum.y, 0.0, kTol);
        EXPECT_NEAR(maximum.x, 10.0 * s, kTol);
        EXPECT_NEAR(maximum.y, 4.0 * s, kTol);
        ASSERT_EQ(symbol->GetTexts().GetNumTexts(), 1);
        EXPECT_EQ(symbol->GetTexts().GetText(0).GetString().Utf8(), " ");
        EXPECT_EQ(symbol->GetEntityList().kind, 1);
        EXPECT_GT(symbol->GetEntityList().entities.size(), 0u);

        Kit_transfo f(Kit_vec(c.ax, c.ay, 0), Kit_vec(-c.ay, c.ax, 0), Kit_vec(0, 0, 1),
                      Kit_pnt(c.fx, c.fy, 0), 1.0);
        const Kit_transfo expected = ViewPlacement() * f;
        const Kit_transfo& placement = fdt->GetPlacement();
        EXPECT_NEAR((placement.GetOrigin() - expected.GetOrigin()).Norm(), 0.0, 1e-7) << placement.GetOrigin().x << " " << placement.GetOrigin().y << " " << placement.GetOrigin().z << " vs " << expected.GetOrigin().x << " " << expected.GetOrigin().y << " " << expected.GetOrigin().z;
        EXPECT_NEAR((placement.GetX() - expected.GetX()).Norm(), 0.0, 1e-9);
        EXPECT_NEAR(placement.GetScale(), 1.0, kTol);
    }
}

// The note's leaders are read in the symbol's own frame (the inverse of its
// placement in the view) and end on the symbol; values of "LeaderList"
// that are no links and leaders that do not read add nothing.
TEST_F(DittoNote, LeadersAreReadInTheSymbolsFrame)
{
    g5r_SpecObject& note = Note(&Instance(1.0), 1, 90.0);
    g5r_SpecObject& block = *blocks.back();
    g5r_SpecObject& unreadable = store.Add();
    AddAttribute(block, "LeaderList", SpecLink(rivu_test::AddLeaderObject(store, {{90.0, 40.0}})),
                 SpecInt(3), SpecLink(unreadable),
                 SpecLink(rivu_test::AddLeaderObject(store, {{104.0, 60.0}, {104.0, 55.0}})));
    g5r_SpecObject& bare = Note(&Instance(1.0), 1, 0.0);
    AddAttribute(*blocks.back(), "LeaderList", SpecInt(3));
    ReadSet({&note, &bare}, 1.0);

    Kit_SmartPtr<Kit_Fdt> fdt;
    ASSERT_EQ(engine.read_noa(&note, fdt), 0);
    Kit_Symbol* symbol = Kit_Symbol::CheckedCast(fdt->GetAnnotation().get());
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->GetNumLeaders(), 2);
    // Turned a quarter, the frame stands at (104, 50) with X along the
    // view's Y: a view point (x, y) is (y - 50, 104 - x) in it.
    const struct {
        int leader;
        double x, y;
    } tips[] = {{0, -10.0, 14.0}, {1, 10.0, 0.0}};
    for (const auto& tip : tips) {
        const Kit_pnt& at = symbol->GetLeader(tip.leader)->GetAnchorPoint();
        EXPECT_NEAR(at.x, tip.x, 1e-9) << tip.leader;
        EXPECT_NEAR(at.y, tip.y, 1e-9) << tip.leader;
    }

    ASSERT_EQ(engine.read_noa(&bare, fdt), 0);
    symbol = Kit_Symbol::CheckedCast(fdt->GetAnnotation().get());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetNumLeaders(), 0);
}

TEST_F(DittoNote, NotesWhoseDetailGivesNothingAreDroppedAndSaySo)
{
    TraceCatcher trace;
    g5r_SpecObject& missing = Note(nullptr, 1, 0.0);
    g5r_SpecObject& looped = Definition({});
    looped.attributes[0]->values.push_back(SpecLink(looped));
    g5r_SpecObject& cycle = Note(&Instance(1.0, &looped), 1, 0.0);
    // A definition named in a document that no stream holds.
    g5r_SpecObject& elsewhere = store.Add();
    rivu_test::SetName(elsewhere, "DrwDitto");
    g5r_SpecReference reference;
    reference.documentReference = store.CatalogueNumber("Sheet.CATDrawing");
    reference.objectNumber = 3;
    reference.uuid = Kit_UUID(7, 0, 0, 0);
    elsewhere.references.push_back(reference);
    g5r_SpecObject& otherDocument = Note(&elsewhere, 1, 0.0);
    ReadSet({&missing, &cycle, &otherDocument}, 1.0);

    g5r_V4Services v4Services;
    v4Services.entityOf = [](const Kit_UUID& uuid) { return uuid[0] == 7 ? 7 : 1; };
    g5r_register_v4_services(v4Services);
    const std::int32_t document = g5r_spec_get_current_document();
    struct Case {
        const char* name;
        g5r_SpecObject* note;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"no detail", &missing, "its detail is missing"},
        {"a detail that holds itself", &cycle, "a detail holds itself"},
        {"another document", &otherDocument,
         "its definition is in a document that cannot be read (Sheet.CATDrawing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Fdt> fdt;
        EXPECT_EQ(engine.read_noa(c.note, fdt), -1);
        EXPECT_FALSE(fdt);
        EXPECT_TRUE(Diagnosed(c.said));
        EXPECT_EQ(g5r_spec_get_current_document(), document);
    }
    // Through the entity reader: the not-processed line as for any kind.
    Kit_SmartPtr<Kit_Fdt> fdt;
    EXPECT_EQ(engine.read_entity(0, fdt), -1);
    EXPECT_NE(trace.Text().find("of type CATTPSNoa not processed"), std::string::npos);
}

}  // namespace
