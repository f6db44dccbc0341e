#include "plugin/import_v5/cat5_brep_solid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_volume.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_revolution_surface.h"
#include "platform/host/host_db.h"
#include "plugin/import_v5/cat5_shell_import.h"
#include "plugin/import_v5/cat5_sld_builder.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/plugin/import_v5/kit_solids.h"
#include "tests/support/cgr_test_reader.h"

namespace {

class BrepSolid : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        cat5_ResetPartLog();
        V5().solid_mode = SM_SOLID;
        V5().solid_degraded_mode_ask_user = 0;
    }
    void TearDown() override
    {
        *GetDebugSwitches() = DebugSwitches();
        ImportTest::TearDown();
    }
    static const Cat5ImportCounters& Part() { return cat5_log_state().part; }
    static Kit_SmartPtr<Kit_Shell> FirstShell(const Kit_SmartPtr<Kit_Body>& body)
    {
        Kit_SmartPtr<Kit_Lump> lump;
        Kit_SmartPtr<Kit_Volume> volume;
        Kit_SmartPtr<Kit_Shell> shell;
        body->GetLump(0, lump);
        lump->GetVolume(0, volume);
        volume->GetShell(0, shell);
        return shell;
    }
    static int Translate(BREPSolid& solid, const SolidSpec& spec, int32_t* faults = nullptr)
    {
        int32_t none = 0;
        return solid.translateKitShell(FirstShell(BuildSolidBody(spec)), faults ? faults : &none,
                                       0);
    }
    static int Count(const std::vector<int32_t>& classes, int32_t c)
    {
        return static_cast<int>(std::count(classes.begin(), classes.end(), c));
    }
};

// A volume's voids (its inner shells, faces pointing into them) go with its
// outer shell into one solid: none comes as a solid of its own.
TEST_F(BrepSolid, ClosedBodiesBecomeOneSolidEach)
{
    const double pi = std::acos(-1.0);
    const SolidSpec cavity = Turned(BoxSpec(4, 4, 4, Kit_pnt(3, 3, 3)));
    const struct {
        const char* name;
        SolidSpec spec;
        double volume;
        std::vector<SolidSpec> voids;
    } cases[] = {
        {"box", BoxSpec(10, 20, 30), 6000, {}},
        {"cylinder", CylinderSpec(10, 20), pi * 100 * 20, {}},
        {"cone with an apex", ConeSpec(10, 30), pi * 100 * 30 / 3, {}},
        {"box with a void", BoxSpec(10, 10, 10), 1000 - 64, {cavity}},
        {"box with two voids",
         BoxSpec(10, 10, 10),
         1000 - 64 - 8,
         {cavity, Turned(BoxSpec(2, 2, 2, Kit_pnt(0.5, 0.5, 0.5)))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dbinit();
        cat5_log_state().part = Cat5ImportCounters();
        int errors = 0;
        cat5_ImportBody(BuildSolidBody(c.spec, true, 700, c.voids), errors, "Body.1");
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(Part().GetImported(CAT5_SOLIDS), 1) << PartLog();
        const auto solids = HostEntities(ENT_SOLID);
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_NEAR(solids[0].sld.volume, c.volume, c.volume * 1e-6);
        EXPECT_TRUE(solids[0].sld.flags & SOLID_FLAG_CLOSED);
        size_t faces = c.spec.faces.size();
        for (const SolidSpec& inner : c.voids) faces += inner.faces.size();
        EXPECT_EQ(solids[0].sld.n_faces, static_cast<int>(faces));
        EXPECT_TRUE(HostEntities(ENT_SURFACE).empty()) << "the faces are in the solid";
        db_list_ent_type* found = nullptr;
        EXPECT_TRUE(cat5_import_state().id_map->Find(700, &found)) << "the shell's identifier";
    }
}

TEST_F(BrepSolid, EntitiesAndRelationsOfABox)
{
    BREPSolid solid;
    ASSERT_EQ(Translate(solid, BoxSpec(1, 1, 1)), BREPSolid::kSolidMade);
    const auto& classes = solid.classes();
    EXPECT_EQ(classes[0], SLD_SHELL);
    EXPECT_EQ(Count(classes, SLD_FACE), 6);
    EXPECT_EQ(Count(classes, SLD_LOOP), 6);
    EXPECT_EQ(Count(classes, SLD_EDGE), 12) << "a shared edge is one entity";
    EXPECT_EQ(Count(classes, SLD_VERTEX), 8);
    // Each edge: two loop relations of opposite senses, two vertex relations.
    std::map<int, std::vector<int32_t>> loop_senses;
    std::map<int, int> vertex_relations;
    for (size_t r = 0; r < solid.parents().size(); ++r) {
        const int child = solid.children()[r], parent = solid.parents()[r];
        if (classes[static_cast<size_t>(child)] == SLD_EDGE)
            loop_senses[child].push_back(solid.senses()[r]);
        if (classes[static_cast<size_t>(child)] == SLD_VERTEX) {
            ++vertex_relations[parent];
            EXPECT_EQ(solid.senses()[r], 2);
        }
    }
    ASSERT_EQ(loop_senses.size(), 12u);
    for (const auto& [edge, senses] : loop_senses) {
        ASSERT_EQ(senses.size(), 2u) << edge;
        EXPECT_NE(senses[0], senses[1]) << edge;
        EXPECT_EQ(vertex_relations[edge], 2) << edge;
    }
    for (size_t i = 0; i < classes.size(); ++i) {
        const int type = solid.geometry()[i].type;
        const int expected[] = {SLD_GEOM_TYPE_UNUSED, SLD_GEOM_TYPE_PLANE, SLD_GEOM_TYPE_UNUSED,
                                SLD_GEOM_TYPE_LINE, SLD_GEOM_TYPE_POINT};
        EXPECT_EQ(type, expected[classes[i]]) << i;
    }
    // The check of the diagnostic builder agrees.
    SldSolidBuilder builder;
    builder.sld_SetSolidData(static_cast<int>(classes.size()), classes.data(),
                             static_cast<int>(solid.parents().size()), solid.parents().data(),
                             solid.children().data(), solid.senses().data(),
                             solid.geometry().data(), nullptr, nullptr);
    std::string problems;
    EXPECT_TRUE(builder.sld_CheckFaceEdgeRelations(&problems)) << problems;
}

// A closed edge (a circle on one vertex) fits its ends both ways alike: no
// sense of it can be read from them, and no warning is due.
TEST_F(BrepSolid, ClosedEdgesLogNoSenseWarning)
{
    const struct {
        const char* name;
        SolidSpec spec;
    } cases[] = {
        {"cylinder: two circles", CylinderSpec(10, 20)},
        {"cone: its base circle", ConeSpec(10, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cat5_ResetPartLog();
        BREPSolid solid;
        ASSERT_EQ(Translate(solid, c.spec), BREPSolid::kSolidMade) << PartLog();
        const std::string log = PartLog();
        EXPECT_EQ(log.find("Sense of edge curve"), std::string::npos) << log;
        EXPECT_EQ(log.find("Vertices not coherent"), std::string::npos) << log;
        EXPECT_EQ(log.find("Loop"), std::string::npos) << log;
    }
}

TEST_F(BrepSolid, RecordsOfRoundFaces)
{
    const struct {
        const char* name;
        SolidSpec spec;
        bool disable_cylinders, disable_conics;
        int32_t side;
    } cases[] = {
        {"cylinder", CylinderSpec(10, 20), false, false, SLD_GEOM_TYPE_CYL},
        {"cylinder, cylinders disabled", CylinderSpec(10, 20), true, false, SLD_GEOM_TYPE_BSURF},
        {"cone", ConeSpec(10, 30), false, false, SLD_GEOM_TYPE_CONE},
        {"cone, conics disabled", ConeSpec(10, 30), false, true, SLD_GEOM_TYPE_BSURF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dbinit();
        GetDebugSwitches()->dbg_disable_cylinders = c.disable_cylinders ? 1 : 0;
        GetDebugSwitches()->dbg_disable_conics = c.disable_conics ? 1 : 0;
        BREPSolid solid;
        EXPECT_EQ(Translate(solid, c.spec), BREPSolid::kSolidMade) << PartLog();
        ASSERT_GT(solid.classes().size(), 1u);
        ASSERT_EQ(solid.classes()[1], SLD_FACE);
        const sld_geom_struct& g = solid.geometry()[1];
        EXPECT_EQ(g.type, c.side);
        if (std::getenv("RIVU_DUMP") != nullptr) {
            std::string text;
            for (const auto& r : solid.geometry()) sld_DumpGeometry(&text, r, true);
            std::printf("%s\n", text.c_str());
        }
        if (g.type == SLD_GEOM_TYPE_CONE) {
            // The record's cone has radius 10 on the base and 0 at the apex:
            // radius r + t sin a at t cos a along the axis from the location.
            const double cosine = std::sqrt(1 - g.cone.sine_angle * g.cone.sine_angle);
            auto radius_at = [&](double z) {
                return g.cone.radius + (z - g.cone.location[2]) / cosine * g.cone.sine_angle;
            };
            EXPECT_NEAR(radius_at(0), 10, 1e-9);
            EXPECT_NEAR(radius_at(30), 0, 1e-9);
            EXPECT_NEAR(g.cone.sine_angle, -10 / std::sqrt(1000.0), 1e-9);
            EXPECT_EQ(g.cone.sense, 1);
        } else if (g.type == SLD_GEOM_TYPE_CYL) {
            EXPECT_NEAR(g.cyl.radius, 10, 1e-12);
            EXPECT_EQ(g.cyl.sense, 1);
        } else {
            EXPECT_EQ(g.bsurf.vertex_dim, 4);
            EXPECT_EQ(g.bsurf.is_rational, 1);
            EXPECT_EQ(g.bsurf.sense, 1);
            EXPECT_EQ(g.bsurf.is_u_closed, 1) << "the full turn closes in the angle";
            EXPECT_EQ(g.bsurf.is_v_closed, 0);
        }
        EXPECT_EQ(HostEntities(ENT_SOLID).size(), 1u);
    }
}

// The kit's orientation byte tells a face's side against the kit's own
// normal, but on a general surface of revolution against the file's
// parameter order (profile first), which the kit runs angle first: its
// B-spline form keeps the kit's parameters, so the side is the other one
// (the loops still run round the kit's normal); a left-handed frame of a
// cylinder turns the host's normal against the kit's: the byte is turned
// for the record and the loops.
TEST_F(BrepSolid, FaceSideAgainstTheKitsNormal)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    const Kit_vec z(0, 0, 1), x(1, 0, 0);
    const struct {
        const char* name;
        Kit_SmartPtr<Kit_Surface> surface;
        uint8_t orientation;
        uint8_t sense;  // also the byte the loops take
    } cases[] = {
        {"revolution",
         Kit_RevolutionSurface::Create(Kit_Line::create(Kit_pnt(5, 0, 0), Kit_pnt(5, 0, 9)),
                                       Kit_pnt(0, 0, 0), z, x, Kit_vec(0, 1, 0)),
         1, 0},
        {"revolution, other side",
         Kit_RevolutionSurface::Create(Kit_Line::create(Kit_pnt(5, 0, 0), Kit_pnt(5, 0, 9)),
                                       Kit_pnt(0, 0, 0), z, x, Kit_vec(0, 1, 0)),
         0, 1},
        {"right-handed cylinder",
         Kit_CylindricalSurface::Create(Kit_pnt(0, 0, 0), z, x, 5, Kit_vec(0, 1, 0)), 1, 1},
        {"left-handed cylinder",
         Kit_CylindricalSurface::Create(Kit_pnt(0, 0, 0), z, x, 5, Kit_vec(0, -1, 0)), 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double box[4] = {0, 2 * std::acos(-1.0), 0, 9};
        c.surface->SetTrimUVBox(box);
        Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
        face->SetSurface(c.surface);
        BREPSolid solid;
        uint8_t orientation = c.orientation;
        solid.translateKitFace(face, &orientation);
        EXPECT_EQ(orientation, c.sense) << "the loops run round the record's normal";
        ASSERT_EQ(solid.geometry().size(), 1u);
        const sld_geom_struct& g = solid.geometry()[0];
        EXPECT_EQ(g.type == SLD_GEOM_TYPE_BSURF ? g.bsurf.sense : g.cyl.sense, c.sense);
    }
}

// The host's cylinder and cone are seamed along their reference direction:
// a face over part of a turn gets it where the face is not, so a face that
// runs over the kit's own seam (a slot cut round it) is not cut in two.
TEST_F(BrepSolid, SeamOfARoundRecordOutsideItsFace)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    const double pi = std::acos(-1.0);
    const Kit_vec z(0, 0, 1), x(1, 0, 0), y(0, 1, 0);
    const struct {
        const char* name;
        Kit_SmartPtr<Kit_Surface> surface;
        double umin, umax;
    } cases[] = {
        {"cylinder, half a turn over the seam",
         Kit_CylindricalSurface::Create(Kit_pnt(0, 0, 0), z, x, 5, y), pi + 0.5, 2 * pi + 0.5},
        {"cylinder, a quarter below zero",
         Kit_CylindricalSurface::Create(Kit_pnt(0, 0, 0), z, x, 5, y), -pi / 4, pi / 4},
        {"left-handed cylinder over the seam",
         Kit_CylindricalSurface::Create(Kit_pnt(0, 0, 0), z, x, 5, Kit_vec(0, -1, 0)), pi,
         2 * pi + 1},
        {"cone over the seam", Kit_ConicalSurface::Create(Kit_pnt(0, 0, 0), z, x, 5, -0.3, y),
         1.5 * pi, 2 * pi + 1},
        {"cylinder, a whole turn", Kit_CylindricalSurface::Create(Kit_pnt(0, 0, 0), z, x, 5, y), 0,
         2 * pi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
        face->SetSurface(c.surface);
        face->SetDomain(Kit_UVBox{c.umin, c.umax, 0, 9});
        BREPSolid solid;
        uint8_t orientation = 1;
        solid.translateKitFace(face, &orientation);
        ASSERT_EQ(solid.geometry().size(), 1u);
        const sld_geom_struct& g = solid.geometry()[0];
        const double* ref =
            g.type == SLD_GEOM_TYPE_CONE ? g.cone.ref_direction : g.cyl.ref_direction;
        EXPECT_NEAR(std::hypot(ref[0], ref[1]), 1.0, 1e-12);
        EXPECT_NEAR(ref[2], 0.0, 1e-12);
        if (c.umax - c.umin >= 2 * pi) {
            EXPECT_NEAR(ref[0], 1.0, 1e-12) << "a whole turn keeps its seam";
            continue;
        }
        // Every point of the face stands well off the seam's side.
        double nearest = 2 * pi;
        for (int i = 0; i <= 100; ++i) {
            Kit_pnt at;
            ASSERT_EQ(c.surface->EvaluatePoint(c.umin + (c.umax - c.umin) * i / 100, 0, at),
                      kitNoError);
            const double cosine = (at.x * ref[0] + at.y * ref[1]) / std::hypot(at.x, at.y);
            nearest = std::min(nearest, std::acos(std::clamp(cosine, -1.0, 1.0)));
        }
        EXPECT_GT(nearest, 0.5) << "the seam is on the face";
    }
}

// A loop's coedges may come clockwise round the surface's normal (the
// order is all some files give): the walk turns the loop by its winding in
// the face's parameters, whatever the face's side and frame.
TEST_F(BrepSolid, LoopTurnedByItsWindingInTheParameters)
{
    auto reversed = [](SolidSpec::Loop loop) {
        std::reverse(loop.begin(), loop.end());
        for (auto& coedge : loop) coedge.second = coedge.second != 0 ? 0 : 1;
        return loop;
    };
    // The plane's parameters swapped: the kit's normal points in, the face
    // takes the other side, the loop as listed runs clockwise round it.
    auto swapped = [](SolidSpec::Face& face) {
        Kit_PlaneSurface* plane = Kit_PlaneSurface::CheckedCast(face.surface.get());
        const Kit_vec u = plane->GetUDirection(), v = plane->GetVDirection();
        double box[4] = {0, 0, 0, 0};
        plane->GetTrimUVBox(box);
        const Kit_vec n(v.y * u.z - v.z * u.y, v.z * u.x - v.x * u.z, v.x * u.y - v.y * u.x);
        face.surface = Kit_PlaneSurface::Create(plane->GetOrigin(), n, v, u);
        const double turned[4] = {box[2], box[3], box[0], box[1]};
        face.surface->SetTrimUVBox(turned);
        face.orientation = 0;
    };
    const struct {
        const char* name;
        std::vector<int> reversed_faces;
        std::vector<int> swapped_faces;
    } cases[] = {
        {"one loop listed clockwise", {2}, {}},
        {"every loop listed clockwise", {0, 1, 2, 3, 4, 5}, {}},
        {"a face whose normal points in", {}, {3}},
        {"a face whose normal points in, its loop the right way round it", {3}, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SolidSpec spec = BoxSpec(10, 20, 30);
        for (int f : c.reversed_faces) {
            SolidSpec::Face& face = spec.faces[static_cast<size_t>(f)];
            face.loops[0] = reversed(face.loops[0]);
        }
        for (int f : c.swapped_faces) swapped(spec.faces[static_cast<size_t>(f)]);
        BREPSolid solid;
        int32_t faults = 0;
        EXPECT_EQ(Translate(solid, spec, &faults), BREPSolid::kSolidMade) << PartLog();
        EXPECT_EQ(faults, 0);
        // Every edge run both ways by its two faces, each loop read round
        // its record's normal and turned with the face's side.
        const auto& classes = solid.classes();
        std::map<int, int> face_of_loop;
        std::map<int, std::vector<bool>> along;
        for (size_t r = 0; r < solid.parents().size(); ++r) {
            const int parent = solid.parents()[r], child = solid.children()[r];
            if (classes[static_cast<size_t>(child)] == SLD_LOOP) face_of_loop[child] = parent;
            if (classes[static_cast<size_t>(child)] != SLD_EDGE) continue;
            const sld_geom_struct& face =
                solid.geometry()[static_cast<size_t>(face_of_loop[parent])];
            ASSERT_EQ(face.type, SLD_GEOM_TYPE_PLANE);
            along[child].push_back((solid.senses()[r] == 0) == (face.plane.sense != 0));
        }
        ASSERT_EQ(along.size(), 12u);
        for (const auto& [edge, list] : along) {
            ASSERT_EQ(list.size(), 2u) << edge;
            EXPECT_NE(list[0], list[1]) << edge;
        }
    }
}

// A loop whose p-curves leave a step between them (an edge too short for
// the file to keep, a pole) still has a winding when the step's course
// stays at one point of the surface: a loop listed clockwise is turned. A
// step that goes somewhere on the surface tells nothing, and the listed
// order stands.
TEST_F(BrepSolid, LoopClosedAcrossAStepThatStaysPut)
{
    const struct {
        const char* name;
        double step;  // how far one p-curve stops short, as a share of the face
        bool made;
    } cases[] = {
        {"no step", 0, true},
        {"a step of 0.5 %", 0.005, true},
        {"a step of 20 %", 0.2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SolidSpec spec = BoxSpec(10, 10, 10);
        // The bottom face's loop listed clockwise round its normal.
        SolidSpec::Loop& listed = spec.faces[0].loops[0];
        std::reverse(listed.begin(), listed.end());
        for (auto& coedge : listed) coedge.second = coedge.second != 0 ? 0 : 1;
        Kit_SmartPtr<Kit_Body> body = BuildSolidBody(spec);
        Kit_SmartPtr<Kit_Face> face;
        uint8_t orientation = 0;
        ASSERT_EQ(FirstShell(body)->GetFace(0, face, orientation, kitShellBoundedFaces),
                  kitNoError);
        Kit_SmartPtr<Kit_Loop> loop;
        ASSERT_EQ(face->GetLoop(0, loop), kitNoError);
        Kit_SmartPtr<Kit_Coedge> coedge;
        uint8_t bit = 1;
        ASSERT_EQ(loop->GetCoedge(1, coedge, bit), kitNoError);
        const Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
        ASSERT_TRUE(pcurve);
        const Kit_pnt a = pcurve->GetStartPoint(), z = pcurve->GetEndPoint();
        const double k = 1 - c.step;
        coedge->SetPCurve(
            Kit_Line::create(a, Kit_pnt(a.x + (z.x - a.x) * k, a.y + (z.y - a.y) * k, 0)));
        BREPSolid solid;
        int32_t faults = 0;
        EXPECT_EQ(solid.translateKitShell(FirstShell(body), &faults, 0),
                  c.made ? BREPSolid::kSolidMade : BREPSolid::kSolidFailed)
            << PartLog();
        if (c.made) {
            EXPECT_EQ(faults, 0);
        }
    }
}

// An edge's curve that runs a little off its vertices (the image of one
// face's p-curve beside the vertex the other curves meet at) is put on them:
// the host finds every vertex on its curves. A curve further off than the
// coherence limit is left as it is, with the warning, and the host names
// the vertices off their curve.
TEST_F(BrepSolid, EdgeCurvesPutOnTheirVertices)
{
    const struct {
        const char* name;
        double off;    // how far the curve runs beside its vertices
        bool polygon;  // a degree-1 B-spline, else a line
        bool on;       // put on its vertices
    } cases[] = {
        {"line 0.004 off", 0.004, false, true},
        {"B-spline 0.004 off", 0.004, true, true},
        {"line 0.05 off", 0.05, false, false},
        {"B-spline 0.05 off", 0.05, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cat5_ResetPartLog();
        SolidSpec spec = BoxSpec(10, 10, 10);
        SolidSpec::Edge& edge = spec.edges[0];
        const Kit_pnt a = spec.vertices[static_cast<size_t>(edge.start)];
        const Kit_pnt b = spec.vertices[static_cast<size_t>(edge.end)];
        // Sideways, across the edge, along a direction no face of it holds.
        const Kit_vec d(b.x - a.x, b.y - a.y, b.z - a.z);
        Kit_vec side(d.y + d.z, d.z + d.x, d.x + d.y);
        side.Normalize();
        auto beside = [&](double t) {
            return Kit_pnt(a.x + d.x * t + side.x * c.off, a.y + d.y * t + side.y * c.off,
                           a.z + d.z * t + side.z * c.off);
        };
        if (c.polygon) {
            Kit_tab<Kit_pnt> points;
            for (int i = 0; i <= 4; ++i) points.push_back(beside(i / 4.0));
            edge.curve = Kit_NurbsCurve::createPolygon(points);
        } else {
            edge.curve = Kit_Line::create(beside(0), beside(1));
        }
        BREPSolid solid;
        int32_t faults = -1;
        const int result = Translate(solid, spec, &faults);
        const std::string log = PartLog();
        EXPECT_EQ(log.find("Vertices not coherent with curve end points") != std::string::npos,
                  !c.on)
            << log;
        EXPECT_EQ(log.find("vertex not on curve") != std::string::npos, !c.on) << log;
        if (c.on) {
            EXPECT_EQ(result, BREPSolid::kSolidMade) << log;
            EXPECT_EQ(faults, 0) << log;
        }
    }
}

TEST_F(BrepSolid, ThreeFacesOnOneEdgeAreNonManifold)
{
    // A fin on the box's bottom edge (0,0,0)-(1,0,0): a third face on it.
    SolidSpec spec = BoxSpec(1, 1, 1);
    const int a = 0, b = 1;
    spec.vertices.emplace_back(1, -1, -1);
    spec.vertices.emplace_back(0, -1, -1);
    const int c = static_cast<int>(spec.vertices.size()) - 2, d = c + 1;
    int shared = -1;
    for (size_t e = 0; e < spec.edges.size(); ++e) {
        if (spec.edges[e].start == a && spec.edges[e].end == b) shared = static_cast<int>(e);
    }
    ASSERT_GE(shared, 0);
    const int first = static_cast<int>(spec.edges.size());
    spec.edges.push_back(
        {Kit_Line::create(spec.vertices[b], spec.vertices[static_cast<size_t>(c)]), b, c});
    spec.edges.push_back({Kit_Line::create(spec.vertices[static_cast<size_t>(c)],
                                           spec.vertices[static_cast<size_t>(d)]),
                          c, d});
    spec.edges.push_back(
        {Kit_Line::create(spec.vertices[static_cast<size_t>(d)], spec.vertices[a]), d, a});
    SolidSpec::Face fin;
    fin.surface =
        Kit_PlaneSurface::Create(Kit_pnt(0, 0, 0), Kit_vec(0, -std::sqrt(0.5), std::sqrt(0.5)),
                                 Kit_vec(1, 0, 0), Kit_vec(0, 0, 0));
    const double box[4] = {0, 1, -std::sqrt(2.0), 0};
    fin.surface->SetTrimUVBox(box);
    fin.loops = {{{shared, 1}, {first, 1}, {first + 1, 1}, {first + 2, 1}}};
    spec.faces.push_back(fin);
    BREPSolid solid;
    int32_t faults = -1;
    EXPECT_EQ(Translate(solid, spec, &faults), BREPSolid::kNonManifold);
    EXPECT_EQ(faults, 0);
    EXPECT_TRUE(solid.IsNonManifold());
    EXPECT_TRUE(HostEntities(ENT_SOLID).empty()) << "the host is not asked";
    // The shell import takes its faces instead.
    int errors = 0;
    cat5_ImportBody(BuildSolidBody(spec), errors, "Body.1");
    EXPECT_EQ(Part().GetSubCount(CAT5_SOLIDS, "nonManifold"), 1);
    EXPECT_EQ(Part().GetImported(CAT5_FACES), 7);
    EXPECT_NE(PartLog().find("Non Manifold solid will be imported as faces"), std::string::npos);
}

// A shell said to be closed whose faces leave a gap: the host refuses it and
// the degraded mode brings every face as a surface.
TEST_F(BrepSolid, RefusedShellFallsBackWithNothingLost)
{
    SolidSpec spec = BoxSpec(10, 10, 10);
    spec.faces.pop_back();
    V5().solid_degraded_mode = SDM_IMPORT_SOLID_FACES;
    int errors = 0;
    cat5_ImportBody(BuildSolidBody(spec, true, 900), errors, "Body.1");
    EXPECT_EQ(Part().GetSubCount(CAT5_SOLIDS, "asFaces"), 1);
    EXPECT_EQ(Part().GetImported(CAT5_SOLIDS), 0);
    EXPECT_EQ(Part().GetImported(CAT5_FACES), 5);
    EXPECT_EQ(HostEntities(ENT_SURFACE).size(), 5u);
    EXPECT_TRUE(HostEntities(ENT_SOLID).empty());
    const std::string log = PartLog();
    EXPECT_NE(log.find("cat5_TranslateShell - solid import error (nb_faults="), std::string::npos)
        << log;
    EXPECT_NE(log.find("topology import of shell (id=900) failed, shell will be imported in "
                       "surface mode"),
              std::string::npos)
        << log;
}

// A solid whose volume is far from what its own faces enclose and from
// what CATIA's tessellation of them encloses is not kept as a valid solid:
// the log gives the volumes, the import says it did not come, and the
// shell takes the road of a refused one. Here every face points in (a void
// without its body; CATIA's triangles point in with them), and the host,
// asked to repair, turns the body over. Without a tessellation to settle
// it, the solid is kept with a warning.
TEST_F(BrepSolid, SolidFarFromWhatItsFacesEncloseIsRefused)
{
    V5().solid_auto_repair = 1;
    const struct {
        const char* name;
        int mode;
        bool tessellated;
        int solids, surfaces;
        const char* said;
        const char* lost;
    } cases[] = {
        {"as faces", SDM_IMPORT_SOLID_FACES, true, 0, 6,
         "Error: cat5_TranslateShell - solid of shell (id=800) refused: its volume 1000 mm3 is -1 "
         "times the -1000 mm3 its faces enclose and -1 times the -1000 mm3 CATIA's tessellation "
         "encloses",
         "1 solid not kept: volume far from what its faces and CATIA's tessellation enclose"},
        // The stitched solid is held against both too.
        {"stitch", SDM_STITCH_SOLID_FACES, true, 0, 6, "refused: its volume 1000 mm3 is -1 times",
         "2 solids not kept: volume far from what its faces and CATIA's tessellation enclose"},
        {"skip", SDM_SKIP_SOLID, true, 0, 0, "refused: its volume 1000 mm3 is -1 times",
         "6 faces not translated: solid not made, skipped as set; 1 solid not kept: volume far "
         "from what its faces and CATIA's tessellation enclose"},
        {"not tessellated", SDM_IMPORT_SOLID_FACES, false, 1, 0,
         "Warning: cat5_TranslateShell - solid of shell (id=800) kept: its volume 1000 mm3 is -1 "
         "times the -1000 mm3 its faces were estimated to enclose, and CATIA's tessellation cannot "
         "settle it (face id=801 has no triangles)",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextImport();
        V5().solid_degraded_mode = c.mode;
        // The box mirrored: its triangles point in.
        rivu_test::CgrTestScene scene;
        scene.bodies.push_back(rivu_test::CgrBoxBody(800, {0, 0, 0}, {10, 10, 10}));
        for (auto& vertex : scene.bodies[0].vertices) vertex[0] = -vertex[0];
        if (c.tessellated) {
            ASSERT_EQ(rivu_test::ReadCgrStreamSet(rivu_test::CgrStreamSetOf(scene)), 0);
        }
        Kit_SmartPtr<Kit_Body> body = BuildSolidBody(Turned(BoxSpec(10, 10, 10)), true, 800);
        body->GetRecord()->info = Kit_Info::create();
        body->GetRecord()->info->SetId(800);
        int errors = 0;
        cat5_ImportBody(body, errors, "Body.1");
        g5r_cgr_state().reset();
        const std::string log = PartLog();
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        EXPECT_EQ(static_cast<int>(HostEntities(ENT_SOLID).size()), c.solids);
        EXPECT_EQ(Part().GetImported(CAT5_SOLIDS) + Part().GetSubCount(CAT5_SOLIDS, "withFaults"),
                  c.solids);
        EXPECT_EQ(static_cast<int>(HostEntities(ENT_SURFACE).size()), c.surfaces);
        EXPECT_EQ(cat5_ShortfallText(), c.lost);
    }
    // The same faces pointing out make the solid they enclose.
    NextImport();
    int errors = 0;
    cat5_ImportBody(BuildSolidBody(BoxSpec(10, 10, 10), true, 800), errors, "Body.1");
    EXPECT_EQ(HostEntities(ENT_SOLID).size(), 1u) << PartLog();
    EXPECT_EQ(cat5_ShortfallText(), "");
}

TEST_F(BrepSolid, MissingTopologyFailsTheShellWithItsMessage)
{
    SolidSpec spec = BoxSpec(1, 1, 1);
    Kit_SmartPtr<Kit_Body> body = BuildSolidBody(spec);
    // A face without surface cannot be described.
    Kit_SmartPtr<Kit_Face> face;
    uint8_t orientation = 0;
    FirstShell(body)->GetFace(2, face, orientation, kitShellBoundedFaces);
    face->SetSurface(Kit_SmartPtr<Kit_Surface>());
    BREPSolid solid;
    int32_t faults = 0;
    EXPECT_EQ(solid.translateKitShell(FirstShell(body), &faults, 0), BREPSolid::kSolidFailed);
    EXPECT_NE(PartLog().find("Error: BREPSolid::translateKitFace - Error NULL surface"),
              std::string::npos)
        << PartLog();
    EXPECT_TRUE(HostEntities(ENT_SOLID).empty());
}

TEST_F(BrepSolid, DebugRoadGoesThroughTheBuilder)
{
    V5().dbg_solids = 1;
    GetDebugSwitches()->dbg_create_info_files = 1;
    sld_builder_state().reset();
    BREPSolid solid;
    EXPECT_EQ(Translate(solid, BoxSpec(2, 2, 2)), BREPSolid::kSolidMade);
    EXPECT_EQ(HostEntities(ENT_SOLID).size(), 1u);
    const std::string report = ReadFile(sld_ReportFolder() + "/solid-000.txt");
    EXPECT_NE(report.find("* nb_topols = 33"), std::string::npos) << report;
    EXPECT_NE(report.find("No Problem detected"), std::string::npos);
    EXPECT_EQ(sld_builder_state().report_counter, 1);
    // A refused shell: the host's error as a line of the log.
    SolidSpec open = BoxSpec(2, 2, 2);
    open.faces.pop_back();
    BREPSolid refused;
    EXPECT_EQ(Translate(refused, open), BREPSolid::kSolidFailed);
    EXPECT_NE(PartLog().find("sld_import error: "), std::string::npos) << PartLog();
    EXPECT_NE(
        ReadFile(sld_ReportFolder() + "/solid-001.txt").find("incoherent face->edge relations"),
        std::string::npos);
}

}  // namespace
