#include "plugin/import_v5/cat5_shell_import.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_info.h"
#include "kit/curves/kit_line.h"
#include "kit/model/kit_shell.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "plugin/import_v5/cat5_surface_translate.h"
#include "plugin/shell/mc_axis_planes.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/plugin/import_v5/kit_faces.h"
#include "tests/support/body_samples.h"

namespace {

class ShellImport : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        cat5_ResetPartLog();
    }
    void TearDown() override
    {
        axis_plane_state().reset();
        ImportTest::TearDown();
    }
    static const Cat5ImportCounters& Part() { return cat5_log_state().part; }
    static int Import(const Kit_SmartPtr<Kit_Body>& body)
    {
        int errors = 0;
        cat5_ImportBody(body, errors, "Body.1");
        return errors;
    }
};

TEST_F(ShellImport, OpenShellFacesBecomeRecordedTrimmedSurfaces)
{
    const TestFace square = BuildSquareFace(10, 300);
    EXPECT_EQ(Import(square.body), 0);
    EXPECT_EQ(Part().GetImported(CAT5_FACES), 1);
    const auto surfaces = HostEntities(ENT_SURFACE);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0].surf.type, SURF_TRIMMED);
    db_list_ent_type* found = nullptr;
    EXPECT_TRUE(cat5_import_state().id_map->Find(300, &found));
    EXPECT_EQ(cat5_import_state().collector->Ids().size(), 1u);
    // Exact-solid mode: an open shell is a sheet body imported as faces.
    V5().solid_mode = SM_SOLID;
    EXPECT_EQ(Import(square.body), 0);
    EXPECT_EQ(Part().GetSubCount(CAT5_SOLIDS, "sheetBody"), 1);
    EXPECT_EQ(Part().GetImported(CAT5_FACES), 2);
}

// The side of a face is stored against its surface's normal as the file
// runs the parameters; the kit runs the surfaces of revolution the other way.
TEST_F(ShellImport, FaceSideFollowsTheSurfacesParameterOrder)
{
    struct Case {
        int type;
        std::uint8_t orientation;
        bool reversed;
    };
    const Case cases[] = {
        {kitClassPlaneSurface, 1, false},         {kitClassPlaneSurface, 0, true},
        {kitClassNurbsSurface, 0, true},          {kitClassCylindricalSurface, 1, true},
        {kitClassConicalSurface, 0, false},       {kitClassToroidalSurface, 1, true},
        {kitClassRevolutionSurface, 1, true},     {kitClassRevolutionSurface, 0, false},
        {kitClassLinearExtrusionSurface, 1, false},
    };
    const TestFace square = BuildSquareFace(10);
    db_list_ent_type* handle = cat5_TranslateFace(square.face, nullptr);
    ASSERT_NE(handle, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " sense " + std::to_string(c.orientation));
        cat5_SetFaceOrientation(handle, c.orientation, c.type);
        ent e;
        zero_ent(e);
        ASSERT_EQ(get_ent_from_eptr(handle, &e), 0);
        EXPECT_EQ((e.surf.flags & SURF_FLAG_REVERSED) != 0, c.reversed);
    }
}

TEST_F(ShellImport, FailedSolidsFollowTheDegradedMode)
{
    V5().solid_mode = SM_SOLID;
    V5().solid_degraded_mode_ask_user = 0;
    const struct {
        int mode;
        const char* key;
        int failed;
        bool faces_tried;
        const char* shortfall;  // the faces that did not come, and why
    } cases[] = {
        {SDM_STITCH_SOLID_FACES, "stitched", 0, true,
         "6 faces not translated: id of face could not be retrieved"},
        {SDM_IMPORT_SOLID_FACES, "asFaces", 0, true,
         "6 faces not translated: id of face could not be retrieved"},
        {SDM_SKIP_SOLID, nullptr, 1, false, "6 faces not translated: solid not made, skipped as set"},
    };
    for (const auto& c : cases) {
        cat5_log_state().reset();  // a fresh error log for each case
        cat5_ResetPartLog();
        V5().solid_degraded_mode = c.mode;
        Import(BuildSampleBox(false, [] { return SamplePlane(0, 1, 0, 1); }));
        if (c.key != nullptr) {
            EXPECT_EQ(Part().GetSubCount(CAT5_SOLIDS, c.key), 1) << c.mode;
        }
        EXPECT_EQ(Part().GetFailed(CAT5_SOLIDS), c.failed) << c.mode;
        // The sample box's faces carry no identifiers: each face tried is an error.
        EXPECT_EQ(PartLog().find("face #5 could not be retrieved") != std::string::npos,
                  c.faces_tried)
            << c.mode;
        EXPECT_EQ(cat5_ShortfallText(), c.shortfall) << c.mode;
    }
}

TEST_F(ShellImport, EdgeModeImportsEachEdgeOnce)
{
    V5().solid_mode = SM_EDGES;
    Import(BuildSampleBox(false, [] { return SamplePlane(0, 1, 0, 1); }));
    EXPECT_EQ(Part().GetImported(CAT5_CURVES), 12) << "twelve edges shared by six faces";
    EXPECT_EQ(HostEntities(ENT_LINE).size(), 12u);
    EXPECT_TRUE(HostEntities(ENT_SURFACE).empty());
}

TEST_F(ShellImport, WireframeCurvesAndPoints)
{
    Import(BuildSampleWireframe());
    EXPECT_EQ(Part().GetImported(CAT5_CURVES), 3);
    EXPECT_EQ(Part().GetImported(CAT5_POINTS), 2);
    EXPECT_EQ(HostEntities(ENT_POINT).size(), 2u);

    dbinit();
    cat5_ResetPartLog();
    V5().load_points = 0;
    Import(BuildSampleWireframe());
    EXPECT_EQ(Part().GetImported(CAT5_POINTS), 0);
    EXPECT_EQ(Part().GetFailed(CAT5_POINTS), 0);
    EXPECT_TRUE(HostEntities(ENT_POINT).empty());
}

TEST_F(ShellImport, PartPlacementMovesACopy)
{
    const TestFace square = BuildSquareFace(10);
    cat5_import_state().placement.SetOrigin(0, 0, 10);
    Import(square.body);
    const auto surfaces = HostEntities(ENT_SURFACE);
    ASSERT_EQ(surfaces.size(), 1u);
    double p[3];
    ASSERT_EQ(eval_surf(&surfaces[0].surf, 0, 5, 5, p, 0, 0), 0);
    EXPECT_NEAR(p[2], 10.0, 1e-12);
    // The kit's body stays where it was.
    Kit_pnt q;
    square.face->GetSurface()->EvaluatePoint(5, 5, q);
    EXPECT_EQ(q.z, 0.0);
}

TEST_F(ShellImport, InfinitePlaneBodyBecomesAPlaneOutline)
{
    Kit_SmartPtr<Kit_Surface> plane = Kit_PlaneSurface::Create(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1),
                                                               Kit_vec(1, 0, 0), Kit_vec(0, 1, 0));
    const TestFace face = BuildTestFace(plane, {});
    ASSERT_TRUE(cat5_IsInfinitePlaneBody(face.body));
    EXPECT_FALSE(cat5_IsInfinitePlaneBody(BuildSquareFace(10).body));
    V5().load_planes = 1;
    V5().plane_size = 10;
    cat5_ImportPlaneBody(face.body);
    const auto lines = HostEntities(ENT_LINE);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, V5().planes_level);
    EXPECT_EQ(std::abs(lines[0].ln.p1[0]), 5.0);
    EXPECT_TRUE(HostEntities(ENT_SURFACE).empty());
    EXPECT_EQ(cat5_import_state().collector->Ids().size(), 4u);
}

TEST_F(ShellImport, UnlimitedPlaneUnderABoundedFaceIsAFace)
{
    // The face's box says whether an unlimited plane is a reference plane
    // (its edges far out, or none) or a face bounded by its own outline.
    struct Case {
        const char* what;
        bool with_domain;
        double half_width;
        bool infinite;
    };
    const Case cases[] = {
        {"no box", false, 0, true},
        {"edges far out", true, 1e7, true},
        {"a planar outline", true, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double h = c.half_width;
        Kit_SmartPtr<Kit_Surface> plane = Kit_PlaneSurface::Create(
            Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), Kit_vec(0, 1, 0));
        const Kit_pnt corners[4] = {Kit_pnt(-h, -h, 0), Kit_pnt(h, -h, 0), Kit_pnt(h, h, 0),
                                    Kit_pnt(-h, h, 0)};
        std::vector<TestCoedge> coedges;
        for (int k = 0; k < 4 && c.with_domain; ++k) {
            const Kit_pnt& a = corners[k];
            const Kit_pnt& b = corners[(k + 1) % 4];
            coedges.push_back({Kit_Line::create(a, b), UVLine(a.x, a.y, b.x, b.y), 1});
        }
        const TestFace face = BuildTestFace(plane, coedges);
        if (c.with_domain) face.face->SetDomain(Kit_UVBox{-h, h, -h, h});
        EXPECT_EQ(cat5_IsInfinitePlaneBody(face.body), c.infinite);
    }
}

TEST_F(ShellImport, DominantColourOfTheFaces)
{
    TestFace square = BuildSquareFace(10);
    Kit_SmartPtr<Kit_Shell> shell;
    ASSERT_EQ(square.body->GetShell(0, shell), kitNoError);
    // A face without a colour counts under the host's current colour.
    EXPECT_EQ(cat5_DominantFaceColor(shell), host_state().main_color);
    unsigned char colour = 0;
    int level = 0;
    bool hidden = true;
    V5().use_user_colors = 1;
    cat5_GetShellAttributes(shell, &colour, &level, &hidden);
    EXPECT_EQ(colour, V5().color_solid);
    EXPECT_FALSE(hidden);
}

}  // namespace
