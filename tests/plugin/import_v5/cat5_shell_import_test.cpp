#include "plugin/import_v5/cat5_shell_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/curves/kit_line.h"
#include "kit/model/kit_shell.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "plugin/import_v5/cat5_surface_translate.h"
#include "plugin/shell/mc_axis_planes.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/plugin/import_v5/kit_faces.h"
#include "tests/plugin/import_v5/kit_solids.h"
#include "tests/support/body_samples.h"
#include "tests/support/cgr_test_reader.h"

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
        {kitClassPlaneSurface, 1, false},
        {kitClassPlaneSurface, 0, true},
        {kitClassNurbsSurface, 0, true},
        {kitClassCylindricalSurface, 1, true},
        {kitClassConicalSurface, 0, false},
        {kitClassToroidalSurface, 1, true},
        {kitClassRevolutionSurface, 1, true},
        {kitClassRevolutionSurface, 0, false},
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

// A shell the host refuses as a solid takes the degraded road its setting
// names. No body the stitch leaves open (faces that leave a gap) or invalid
// is kept as a solid: every face arrives as a surface under its own
// identifier. A shell whose faces close stitches into a valid solid.
TEST_F(ShellImport, RefusedShellsFollowTheDegradedMode)
{
    V5().solid_mode = SM_SOLID;
    V5().solid_degraded_mode_ask_user = 0;
    SolidSpec gap = BoxSpec(10, 10, 10);
    gap.faces.pop_back();
    // The last face runs round copies of its edges: each edge is used once.
    SolidSpec unshared = BoxSpec(10, 10, 10);
    for (auto& [edge, orientation] : unshared.faces.back().loops[0]) {
        unshared.edges.push_back(unshared.edges[static_cast<size_t>(edge)]);
        edge = static_cast<int>(unshared.edges.size()) - 1;
    }
    const struct {
        const char* name;
        const SolidSpec& spec;
        int mode;
        const char* key;   // the sub-count raised, null for none
        int solids;        // host solids made
        int surfaces;      // surfaces recorded under their face's id
        const char* said;  // a line of the log
        const char* lost;  // what the import's line says did not come
    } cases[] = {
        {"gap, stitch", gap, SDM_STITCH_SOLID_FACES, "asFaces", 0, 5,
         "stitch of shell (id=900) gave no valid solid (1 of 1 body open), "
         "its 5 faces are imported as surfaces",
         ""},
        {"gap, as faces", gap, SDM_IMPORT_SOLID_FACES, "asFaces", 0, 5,
         "topology import of shell (id=900) failed, shell will be imported in surface mode\n", ""},
        {"gap, skip", gap, SDM_SKIP_SOLID, nullptr, 0, 0,
         "error during topology import of shell (id=900)",
         "5 faces not translated: solid not made, skipped as set"},
        // The host refuses the shell; its faces stitch into one valid solid.
        {"unshared edges, stitch", unshared, SDM_STITCH_SOLID_FACES, "stitched", 1, 0,
         "shell will be imported in surface mode and then stitched", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dbinit();
        cat5_log_state().reset();  // a fresh error log for each case
        cat5_import_state().reset();
        cat5_ResetPartLog();
        V5().solid_degraded_mode = c.mode;
        Import(BuildSolidBody(c.spec, true, 900));
        const std::string log = PartLog();
        // The host's faults are counted in the refusal.
        const size_t faults = log.find("solid import error (nb_faults=");
        ASSERT_NE(faults, std::string::npos) << log;
        EXPECT_GT(std::atoi(log.c_str() + faults + 30), 0) << log;
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        for (const char* key : {"stitched", "asFaces"}) {
            EXPECT_EQ(Part().GetSubCount(CAT5_SOLIDS, key),
                      c.key != nullptr && std::string(c.key) == key)
                << key;
        }
        EXPECT_EQ(Part().GetFailed(CAT5_SOLIDS), c.key == nullptr ? 1 : 0);
        EXPECT_EQ(static_cast<int>(HostEntities(ENT_SOLID).size()), c.solids);
        db_list_ent_type* found = nullptr;
        // Nothing lost unless the settings skip the shell: each face a
        // solid does not hold is a surface.
        EXPECT_EQ(static_cast<int>(HostEntities(ENT_SURFACE).size()), c.surfaces);
        for (int id = 901; id < 901 + c.surfaces; ++id) {
            EXPECT_TRUE(cat5_import_state().id_map->Find(id, &found)) << "face " << id;
        }
        EXPECT_EQ(cat5_ShortfallText(), c.lost);
    }
}

// The voids of a refused shell arrive with its faces: as surfaces, not
// stitched (a void stitched alone would be a solid filling it), or counted
// as not translated when the shell is skipped.
TEST_F(ShellImport, VoidsOfARefusedShellGoWithItsFaces)
{
    V5().solid_mode = SM_SOLID;
    V5().solid_degraded_mode_ask_user = 0;
    SolidSpec gap = BoxSpec(10, 10, 10);
    gap.faces.pop_back();
    const SolidSpec cavity = Turned(BoxSpec(4, 4, 4, Kit_pnt(3, 3, 3)));
    const struct {
        const char* name;
        int mode;
        int surfaces;
        const char* said;
        const char* lost;
    } cases[] = {
        {"stitch", SDM_STITCH_SOLID_FACES, 11,
         "the 1 inner shells (voids) of shell (id=900) are imported as surfaces, not stitched", ""},
        {"as faces", SDM_IMPORT_SOLID_FACES, 11, "shell will be imported in surface mode\n", ""},
        {"skip", SDM_SKIP_SOLID, 0, "error during topology import of shell (id=900)",
         "11 faces not translated: solid not made, skipped as set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextImport();
        V5().solid_degraded_mode = c.mode;
        Import(BuildSolidBody(gap, true, 900, {cavity}));
        const std::string log = PartLog();
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        EXPECT_TRUE(HostEntities(ENT_SOLID).empty());
        EXPECT_EQ(static_cast<int>(HostEntities(ENT_SURFACE).size()), c.surfaces);
        EXPECT_EQ(cat5_ShortfallText(), c.lost);
    }
}

// A solid the host accepts with faults is kept: one solid, counted as
// such, and the part brought something though no solid was imported sound.
// (Here a corner stands half a millimetre off the ends of its edges.)
TEST_F(ShellImport, SolidWithFaultsIsKept)
{
    V5().solid_mode = SM_SOLID;
    V5().solid_degraded_mode_ask_user = 0;
    SolidSpec moved = BoxSpec(10, 10, 10);
    moved.vertices[7] = Kit_pnt(10, 10, 10.5);
    Import(BuildSolidBody(moved, true, 900));
    const std::string log = PartLog();
    EXPECT_NE(log.find("Vertices not coherent with curve end points"), std::string::npos) << log;
    EXPECT_NE(log.find("Import faults, nb_faults="), std::string::npos) << log;
    EXPECT_EQ(Part().GetSubCount(CAT5_SOLIDS, "withFaults"), 1);
    EXPECT_EQ(Part().GetImported(CAT5_SOLIDS), 0);
    EXPECT_TRUE(cat5_BroughtAny(Part()));
    EXPECT_FALSE(cat5_BroughtAny(Cat5ImportCounters()));
    ASSERT_EQ(HostEntities(ENT_SOLID).size(), 1u);
    EXPECT_TRUE(HostEntities(ENT_SURFACE).empty());
    db_list_ent_type* found = nullptr;
    EXPECT_TRUE(cat5_import_state().id_map->Find(900, &found));
}

// The box whose top face's p-curves draw a square twice as wide: what its
// faces are estimated to enclose (1500) is not the solid the host makes of
// its edges (1000). CATIA's tessellation of the body (its key 900) decides:
// the solid is kept with a warning when the tessellation encloses its
// volume, and refused when it too contradicts the solid; a refused solid is
// replaced as the degraded mode says, never by nothing.
TEST_F(ShellImport, SolidJudgedByItsEstimateAndCatiasTessellation)
{
    V5().solid_mode = SM_SOLID;
    V5().solid_degraded_mode_ask_user = 0;
    SolidSpec wide = BoxSpec(10, 10, 10);
    SolidSpec::Face& top = wide.faces.back();
    const auto uv = [](double u, double v) { return Kit_pnt(u, v, 0); };
    top.pcurves = {{Kit_Line::create(uv(0, 0), uv(20, 0)), Kit_Line::create(uv(20, 0), uv(20, 20)),
                    Kit_Line::create(uv(20, 20), uv(0, 20)),
                    Kit_Line::create(uv(0, 20), uv(0, 0))}};
    const struct {
        const char* name;
        float height;  // of the tessellated box
        int mode;
        const char* key;  // the solids' sub-count raised, null for a sound solid
        int solids, surfaces;
        const char* said;
    } cases[] = {
        {"the tessellation agrees", 10, SDM_STITCH_SOLID_FACES, nullptr, 1, 0,
         "Warning: cat5_TranslateShell - solid of shell (id=900) kept: its volume 1000 mm3 is the "
         "1000 mm3 CATIA's tessellation encloses"},
        {"both contradict, as faces", 15, SDM_IMPORT_SOLID_FACES, "asFaces", 0, 6,
         "solid of shell (id=900) refused: its volume 1000 mm3 is 0.6667 times the 1500 mm3 its "
         "faces enclose and 0.6667 times the 1500 mm3 CATIA's tessellation encloses"},
        // The stitched solid is the same and is judged the same: its faces
        // come back as surfaces.
        {"both contradict, stitched", 15, SDM_STITCH_SOLID_FACES, "asFaces", 0, 6,
         "stitch of shell (id=900) gave no valid solid (its volume 1000 mm3 is 0.6667 times"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextImport();
        V5().solid_degraded_mode = c.mode;
        rivu_test::CgrTestScene scene;
        scene.bodies.push_back(rivu_test::CgrBoxBody(900, {0, 0, 0}, {10, 10, c.height}));
        ASSERT_EQ(rivu_test::ReadCgrStreamSet(rivu_test::CgrStreamSetOf(scene)), 0);
        Kit_SmartPtr<Kit_Body> body = BuildSolidBody(wide, true, 900);
        body->GetRecord()->info = Kit_Info::create();
        body->GetRecord()->info->SetId(900);
        Import(body);
        g5r_cgr_state().reset();
        const std::string log = PartLog();
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        EXPECT_EQ(Part().GetImported(CAT5_SOLIDS), c.key == nullptr ? 1 : 0);
        for (const char* key : {"stitched", "asFaces"}) {
            EXPECT_EQ(Part().GetSubCount(CAT5_SOLIDS, key),
                      c.key != nullptr && std::string(c.key) == key)
                << key;
        }
        EXPECT_EQ(static_cast<int>(HostEntities(ENT_SOLID).size()), c.solids);
        EXPECT_EQ(static_cast<int>(HostEntities(ENT_SURFACE).size()), c.surfaces);
        EXPECT_TRUE(cat5_BroughtAny(Part()));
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

// A cylindrical face remembers its axis, foot point and radius beside its
// host surface, for the tolerances placed on holes and shafts.
TEST_F(ShellImport, CylindricalFacesKeepTheirReference)
{
    cat5_import_state().unit_scale = 0.5;
    const TestFace quarter = BuildQuarterCylinderFace(400);
    Import(quarter.body);
    const auto surfaces = HostEntities(ENT_SURFACE);
    ASSERT_EQ(surfaces.size(), 1u);
    const Cat5FaceReference* reference = cat5_FindFaceReference(surfaces[0].eptr);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->valid, 1);
    EXPECT_NEAR(reference->radius, 5, 1e-12);
    double centre[3];
    cat5_FaceReferenceCentre(*reference, centre);
    // The generating line starts on the axis's plane z = 0.
    EXPECT_NEAR(centre[0], 0, 1e-12);
    EXPECT_NEAR(centre[1], 0, 1e-12);
    EXPECT_NEAR(centre[2], 0, 1e-12);
    EXPECT_NEAR(reference->axis_dir[2], 1, 1e-12);
    // A plane has none.
    dbinit();
    cat5_import_state().face_references.clear();
    Import(BuildSquareFace(10).body);
    ASSERT_EQ(HostEntities(ENT_SURFACE).size(), 1u);
    EXPECT_EQ(cat5_FindFaceReference(HostEntities(ENT_SURFACE)[0].eptr), nullptr);
}

TEST_F(ShellImport, FacesOfOneCylinderShareTheirReferenceAndCircle)
{
    const double p[3] = {0, 0, 0};
    db_list_ent_type* first = mc_CreatePoint(p, 1, 1, false);
    db_list_ent_type* second = mc_CreatePoint(p, 1, 1, false);
    db_list_ent_type* third = mc_CreatePoint(p, 1, 1, false);
    Cat5FaceReference hole;
    hole.foot[2] = 2;
    hole.axis_dir[2] = 1;
    hole.radius = 3;
    hole.valid = 1;
    Cat5FaceReference other = hole;
    other.start[0] = 1;  // another generating line: another entry
    Cat5FaceReference& stored = cat5_AddFaceReference(first, hole);
    EXPECT_EQ(&cat5_AddFaceReference(second, hole), &stored);
    EXPECT_NE(&cat5_AddFaceReference(third, other), &stored);
    EXPECT_EQ(cat5_import_state().face_references.EntryCount(), 2u);
    EXPECT_EQ(cat5_FindFaceReference(second), &stored);
    EXPECT_EQ(cat5_FindFaceReference(nullptr), nullptr);

    db_list_ent_type* circle = cat5_FaceReferenceCircle(stored, 4, 12, false);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(cat5_FaceReferenceCircle(*cat5_FindFaceReference(second), 4, 12, false), circle);
    const auto arcs = HostEntities(ENT_ARC);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].color, 4);
    EXPECT_EQ(arcs[0].level, 12);
    EXPECT_NEAR(arcs[0].arc.r, 3, 1e-12);
    // A surface the host gave up names nothing; the hole's other face still
    // finds the entry.
    cat5_import_state().face_references.Forget(first);
    EXPECT_EQ(cat5_FindFaceReference(first), nullptr);
    EXPECT_EQ(cat5_FindFaceReference(second), &stored);
    // A new part starts with empty tables.
    cat5_import_state().face_references.clear();
    EXPECT_EQ(cat5_FindFaceReference(second), nullptr);
}

// The record form: a surface of revolution of a line that does not meet its
// axis is a cylinder.
TEST_F(ShellImport, RevolvedLineRecordsAreCylinders)
{
    struct Case {
        const char* what;
        int surface_kind;
        int profile_kind;
        double start[3];
        double end[3];
        bool filled;
        double radius;
        double foot[3];
    };
    const Case cases[] = {
        {"parallel to the axis", 212, 100, {3, 0, 1}, {3, 0, 5}, true, 1.5, {0, 0, 0.5}},
        {"skew to the axis", 212, 100, {0, 4, 2}, {1, 4, 2}, true, 2, {0, 0, 1}},
        {"meeting the axis (a cone)", 212, 100, {0, 0, 0}, {3, 0, 4}, false, 0, {}},
        {"profile not a line", 212, 126, {3, 0, 1}, {3, 0, 5}, false, 0, {}},
        {"no surface of revolution", 211, 100, {3, 0, 1}, {3, 0, 5}, false, 0, {}},
    };
    cat5_import_state().unit_scale = 0.5;
    for (const Case& c : cases) {
        St_coords start, end, origin;
        start.x = c.start[0], start.y = c.start[1], start.z = c.start[2];
        end.x = c.end[0], end.y = c.end[1], end.z = c.end[2];
        St_line line;
        line.start = &start;
        line.end = &end;
        St_curve_entity profile;
        profile.kind = c.profile_kind;
        profile.item = &line;
        St_cartesian_point direction;
        direction.z = 2;  // as the record gives it, not of unit length
        St_axis1_placement axis;
        axis.location = &origin;
        axis.axis = &direction;
        St_revolution_surface revolution;
        revolution.swept_curve = &profile;
        revolution.axis = &axis;
        St_surface_entity surface;
        surface.kind = c.surface_kind;
        surface.item = &revolution;
        St_curve_bounded_surface face;
        face.basis_surface = &surface;

        Cat5FaceReference reference;
        reference.radius = -1;
        EXPECT_EQ(cat5_FillFaceReference(reference, &face), c.filled) << c.what;
        if (!c.filled) {
            EXPECT_EQ(reference.radius, -1) << c.what << ": untouched";
            continue;
        }
        EXPECT_EQ(reference.valid, 1);
        EXPECT_NEAR(reference.radius, c.radius, 1e-12) << c.what;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(reference.foot[k], c.foot[k], 1e-12) << c.what;
            EXPECT_NEAR(reference.start[k], c.start[k] * 0.5, 1e-12) << c.what;
            EXPECT_NEAR(reference.end[k], c.end[k] * 0.5, 1e-12) << c.what;
        }
        EXPECT_EQ(reference.axis_dir[2], 2) << c.what;
    }
    Cat5FaceReference untouched;
    EXPECT_FALSE(cat5_FillFaceReference(untouched, nullptr));
}

}  // namespace
