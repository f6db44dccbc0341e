// The three ways a V4 solid reaches the host as the read settings choose
// them: the exact solid (falling back to its faces when the host refuses
// it), one trimmed surface per face with the solid's face colours, and one
// curve per edge; and a solid read with a whole model.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "plugin/catia_v4/cat4_wire.h"
#include "tests/plugin/catia_v4/cat4_read_fixture.h"
#include "tests/plugin/catia_v4/cat4_solid_fixture.h"

namespace {

using rivu::test::V4BrepBuilder;
using rivu::test::V4CubeOptions;
using rivu::test::V4ModelBuilder;

// The counts come from walking the live entities of the host database, so they cover whatever has
// been imported since the last host reset, not just the latest call.
class V4SolidModesTest : public V4SolidTest {
protected:
    static int Trimmed()
    {
        int n = 0;
        for (const ent& e : Entities(ENT_SURFACE)) n += e.surf.type == SURF_TRIMMED;
        return n;
    }

    // Keeps the database order of Entities, which the face colour test relies on to match surfaces
    // with faces by index.
    static std::vector<ent> TrimmedSurfaces()
    {
        std::vector<ent> out;
        for (const ent& e : Entities(ENT_SURFACE))
            if (e.surf.type == SURF_TRIMMED) out.push_back(e);
        return out;
    }

    static int Count(std::int32_t kind) { return static_cast<int>(Entities(kind).size()); }
};

// Runs one cube through cat4_ImportSolid under different settings and counts what lands in the
// host. A closed cube gives one solid, six trimmed faces or twelve lines; the refused open cube
// gives its five remaining faces in place of the solid.
TEST_F(V4SolidModesTest, SettingsChooseTheWaySolidsArrive)
{
    struct Case {
        const char* name;
        int load_solids, mode, load_edges;
        bool open;  // a cube without its back face, which the host refuses
        // Expected return of cat4_ImportSolid. It stays true when the solid is refused but its
        // faces arrive, and is false where solids are not loaded, even though edges are asked for
        // there.
        bool written;
        // The open cube still expects 12 lines, because an edge of the missing face also borders a
        // neighbouring face that is present.
        int solids, faces, lines, failed;
    } cases[] = {
        {"exact solid", 1, SM_SOLID, 0, false, true, 1, 0, 0, 0},
        {"exact solid and its edges", 1, SM_SOLID, 1, false, true, 1, 0, 12, 0},
        {"exact solid refused: its faces", 1, SM_SOLID, 0, true, true, 0, 5, 0, 1},
        {"exact solid refused: its faces and edges", 1, SM_SOLID, 1, true, true, 0, 5, 12, 1},
        {"faces", 1, SM_FACES, 0, false, true, 0, 6, 0, 0},
        {"faces and edges", 1, SM_FACES, 1, false, true, 0, 6, 12, 0},
        {"edges", 1, SM_EDGES, 0, false, true, 0, 0, 12, 0},
        {"solids not loaded", 0, SM_SOLID, 1, false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_state().reset();
        // Replaces the counters alone, so the settings, surface map and unit that SetUp put in the
        // read state stay in place. Without this, failed_solids would carry over from one refused
        // case to the next.
        cat4_read_state().counters = Cat4ReadCounters();
        V4ModelBuilder model;
        const int set = model.set(model.master());
        V4BrepBuilder brep(model, model.master());
        V4CubeOptions options;
        // Faces count from 0 as bottom, top, front, back, left, right, so 3 is the back face.
        if (c.open) options.missing_face = 3;
        rivu::test::v4_brep_cube(brep, 10, {0, 0, 0}, options);
        const int solid = brep.solid(set);
        Serve(model);
        // This is the same settings object the read state points to, so the argument passed below
        // and the shared state agree.
        settings.load_solids = c.load_solids;
        settings.solid_mode = c.mode;
        settings.solid_load_edges = c.load_edges;
        // The 4 and the 30 are the colour and level that the surfaces and lines are checked for
        // below.
        EXPECT_EQ(cat4_ImportSolid(solid, 4, 30, 1, 1.0, 0.001, settings), c.written);
        EXPECT_EQ(Count(ENT_SOLID), c.solids);
        EXPECT_EQ(Trimmed(), c.faces);
        EXPECT_EQ(Count(ENT_LINE), c.lines);
        EXPECT_EQ(cat4_read_state().counters.failed_solids, c.failed);
        // Passes without checking anything in the cases that leave no trimmed surface; the counts
        // above make sure the loop has entities where some are expected.
        for (const ent& e : TrimmedSurfaces()) {
            EXPECT_EQ(e.color, 4);
            EXPECT_EQ(e.level, 30);
        }
        for (const ent& e : Entities(ENT_LINE)) {
            EXPECT_EQ(e.color, 4);
            EXPECT_EQ(e.level, 30);
        }
    }
}

// Calls cat4_ImportSolidEdges directly, so the solid mode plays no part. The cylinder gives two
// splines and one seam line; the holed block gives the 12 lines of the box, 2 seams and 4 arcs,
// two half circles at either end of the hole.
TEST_F(V4SolidModesTest, EdgesModeWritesEachEdgeOncePerBody)
{
    struct Case {
        const char* name;
        std::function<void(V4BrepBuilder&)> build;
        int lines, splines, arcs;
    } cases[] = {
        {"cube", [](V4BrepBuilder& b) { rivu::test::v4_brep_cube(b, 10); }, 12, 0, 0},
        // The second body's edges are written again, though they lie where
        // the first body's do.
        {"two cubes in one place",
         [](V4BrepBuilder& b) {
             rivu::test::v4_brep_cube(b, 10);
             b.next_body();
             rivu::test::v4_brep_cube(b, 10);
         },
         24, 0, 0},
        // The second body's coedges take numbers the first body's did: its
        // edges are all written all the same.
        {"a cube, then a cylinder",
         [](V4BrepBuilder& b) {
             rivu::test::v4_brep_cube(b, 10);
             b.next_body();
             rivu::test::v4_brep_cylinder(b, 5, 8);
         },
         13, 2, 0},
        {"cylinder: two curves and the seam",
         [](V4BrepBuilder& b) { rivu::test::v4_brep_cylinder(b, 5, 8); }, 1, 2, 0},
        {"block with a hole: lines, seams and half circles",
         [](V4BrepBuilder& b) { rivu::test::v4_brep_holed_block(b, 20, 16, 10, 8, 7, 4); }, 14, 0,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_state().reset();
        V4ModelBuilder model;
        const int set = model.set(model.master());
        V4BrepBuilder brep(model, model.master());
        c.build(brep);
        const int solid = brep.solid(set);
        Serve(model);
        cat4_ImportSolidEdges(solid, 6, 20, 1);
        EXPECT_EQ(Count(ENT_LINE), c.lines);
        EXPECT_EQ(Count(ENT_SPLINE), c.splines);
        EXPECT_EQ(Count(ENT_ARC), c.arcs);
        EXPECT_EQ(Trimmed(), 0);
        // No two lines of one body alike.
        std::set<std::vector<double>> seen;
        // The key is the start point followed by the end point, so a line written again in the
        // opposite direction would count as a different one here; the line count above catches
        // that extra line.
        for (const ent& e : Entities(ENT_LINE))
            seen.insert({e.ln.p1[0], e.ln.p1[1], e.ln.p1[2], e.ln.p2[0], e.ln.p2[1], e.ln.p2[2]});
        // Comparing with a std::string compares the text rather than two pointers. The coinciding
        // cubes write 24 lines but only 12 distinct ones.
        EXPECT_EQ(static_cast<int>(seen.size()),
                  c.name == std::string("two cubes in one place") ? 12 : c.lines);
    }
}

// A face without a colour takes the one last set by a face before it. With {-1, 5, -1, 7, -1, -1},
// face 0 has nothing before it and keeps the solid's colour, face 2 takes 5 from face 1, and faces
// 4 and 5 take 7 from face 3.
TEST_F(V4SolidModesTest, FaceColoursStayCurrentUntilTheNextFaceWithOne)
{
    struct Case {
        const char* name;
        std::vector<int> colours;  // per face (bottom, top, front, back, left, right)
        // The pair {1, 9} gives face 1 a second colour; 9 wins over 5 and also carries on to face
        // 2, up to face 3 with its own 7.
        std::vector<int> repeat;   // (face, colour) pairs listed after them
        std::vector<int> want;     // colour index per face, -1: the solid's
    } cases[] = {
        {"no list", {}, {}, {-1, -1, -1, -1, -1, -1}},
        {"two faces with their own", {-1, 5, -1, 7, -1, -1}, {}, {-1, 5, 5, 7, 7, 7}},
        {"a later pair replaces an earlier", {-1, 5, -1, 7, -1, -1}, {1, 9}, {-1, 9, 9, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_state().reset();
        V4ModelBuilder model;
        model.colour(5, 100, 0, 0).colour(7, 0, 0, 100).colour(9, 0, 100, 0);
        const int set = model.set(model.master());
        V4BrepBuilder brep(model, model.master());
        V4CubeOptions options;
        options.colours = c.colours;
        const std::vector<int> faces = rivu::test::v4_brep_cube(brep, 10, {0, 0, 0}, options);
        // Writing the bound as i + 1 < size keeps an empty list out of the loop, where size() - 1
        // would wrap round, and never reads half a pair.
        for (size_t i = 0; i + 1 < c.repeat.size(); i += 2)
            brep.face_colour(faces[static_cast<size_t>(c.repeat[i])], c.repeat[i + 1]);
        const int solid = brep.solid(set);
        Serve(model);
        const std::uint8_t own = 2;
        cat4_ImportSolidFaces(solid, own, 20, 1);
        const std::vector<ent> trimmed = TrimmedSurfaces();
        // Must stop the test on a wrong count, since the loop below indexes six surfaces and takes
        // surface f to be face f.
        ASSERT_EQ(trimmed.size(), 6u);
        for (size_t f = 0; f < 6; ++f) {
            const int index = c.want[f];
            // The expected colour goes through cat4_EntityColor too, so the check fixes which
            // colour index applies to the face, not which host colour that index maps to.
            const std::uint8_t colour = index < 0 ? own : cat4_EntityColor(solid, index, 6, 0);
            EXPECT_EQ(trimmed[f].color, colour) << "face " << f;
            // Only the bottom face (direction -1) is turned over.
            EXPECT_EQ((trimmed[f].surf.flags & SURF_FLAG_REVERSED) != 0, f == 0) << "face " << f;
        }
    }
    // The colours given differ from one another and from the solid's.
    EXPECT_NE(cat4_EntityColor(1, 5, 6, 0), cat4_EntityColor(1, 7, 6, 0));
}

class V4SolidReadTest : public Cat4ReadTest {};

TEST_F(V4SolidReadTest, SolidOfAModelComesWithTheRead)
{
    struct Case {
        const char* name;
        bool open;
        int solids, faces, failed;
    } cases[] = {
        {"closed cube", false, 1, 0, 0},
        {"open cube: its faces instead", true, 0, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_state().reset();
        SetMetric(true);
        V4ModelBuilder model;
        // With a unit of 25.4 the cube of side 1 becomes 25.4 long in the metric host, a volume of
        // about 16387.064.
        model.unit(25.4);
        const int set = model.set(model.master());
        V4BrepBuilder brep(model, model.master());
        V4CubeOptions options;
        if (c.open) options.missing_face = 3;
        rivu::test::v4_brep_cube(brep, 1, {0, 0, 0}, options);
        // The 12 is the level that the solid, or the faces that replace it, must carry after the
        // read.
        brep.solid(set, {1, 0, 12, 0, {}});
        settings().solid_mode = SM_SOLID;
        ASSERT_EQ(Read(model), 1);
        // A refused solid still counts as one solid read; the failure is counted beside it in
        // failed_solids.
        EXPECT_EQ(counters().solids, 1);
        EXPECT_EQ(counters().failed_solids, c.failed);
        int solids = 0, faces = 0;
        for (const ent& e : Entities()) {
            solids += e.kind == ENT_SOLID;
            // Entities is called without a kind here, so the kind is tested before the surface
            // fields are looked at.
            faces += e.kind == ENT_SURFACE && e.surf.type == SURF_TRIMMED;
            if (e.kind == ENT_SOLID || (e.kind == ENT_SURFACE && e.surf.type == SURF_TRIMMED)) {
                EXPECT_EQ(e.level, 12);
            }
        }
        EXPECT_EQ(solids, c.solids);
        EXPECT_EQ(faces, c.faces);
        // The open cube leaves no solid to find, so the measurements apply to the closed one
        // alone.
        if (c.solids == 1) {
            db_list_ent_type* pos = host_state().db_start;
            db_list_ent_type* found = nullptr;
            ent e;
            ASSERT_TRUE(get_ent(&pos, &e, &found, SEL_ALIVE, ENT_SOLID));
            rivu::host::SolidSummary s;
            ASSERT_TRUE(rivu::host::DescribeSolid(found, &s));
            // An inch cube in a millimetre host.
            EXPECT_NEAR(s.volume, 25.4 * 25.4 * 25.4, 1e-6);
            // The box lists the lowest x, y, z and then the highest, so entry 3 is the highest x.
            EXPECT_NEAR(s.box[3], 25.4, 1e-5);
        }
    }
}

}  // namespace

namespace {

// The quarter turn takes (x, y) to (-y, x), and the move then adds 100 to x. The block, 20 by 16
// by 10, thus spans x from 100 - 16 = 84 to 100 and y from 0 to 20. Its hole of radius 4 through
// the height of 10 takes 16 * 10 * pi from the volume.
TEST_F(V4SolidReadTest, SolidShownByADittoArrivesPlaced)
{
    // The detail's solid turned a quarter about z and moved 100 along x.
    struct Case {
        const char* name;
        std::function<void(V4BrepBuilder&)> build;
        double volume;
        double box[6];
        // Relative to the volume: 1e-9 allows 1e-6 on the cube's 1000, and 2e-4 allows about 0.54
        // on the block's 2697.
        double tolerance;
    } cases[] = {
        {"cube",
         [](V4BrepBuilder& b) { rivu::test::v4_brep_cube(b, 10); },
         1000,
         {90, 0, 0, 100, 10, 10},
         1e-9},
        {"block with a hole",
         [](V4BrepBuilder& b) { rivu::test::v4_brep_holed_block(b, 20, 16, 10, 8, 7, 4); },
         20 * 16 * 10 - 3.14159265358979323846 * 16 * 10,
         {84, 0, 0, 100, 20, 10},
         2e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_state().reset();
        SetMetric(true);
        V4ModelBuilder model;
        const int detail = model.detail();
        const int detail_set = model.set(detail);
        V4BrepBuilder brep(model, detail);
        c.build(brep);
        // The solid is put in the detail's set, and the master workspace holds just the ditto, so
        // the solid found after the read has come through the placement.
        brep.solid(detail_set);
        const int set = model.set(model.master());
        model.ditto(set, detail, rivu::test::v4_placement_z(90, {100, 0, 0}), {1, 0, 3, 0, {}});
        settings().solid_mode = SM_SOLID;
        ASSERT_EQ(Read(model), 1);
        EXPECT_EQ(counters().failed_solids, 0);
        db_list_ent_type* pos = host_state().db_start;
        db_list_ent_type* found = nullptr;
        ent e;
        ASSERT_TRUE(get_ent(&pos, &e, &found, SEL_ALIVE, ENT_SOLID));
        EXPECT_EQ(e.level, 3);  // the ditto's
        rivu::host::SolidSummary s;
        ASSERT_TRUE(rivu::host::DescribeSolid(found, &s));
        EXPECT_TRUE(s.valid);
        EXPECT_NEAR(s.volume, c.volume, c.volume * c.tolerance);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(s.box[i], c.box[i], 1e-5) << "box " << i;
    }
}

}  // namespace
