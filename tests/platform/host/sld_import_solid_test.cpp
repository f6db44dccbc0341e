// The host's solid import: tables of topology and geometry in, one checked
// closed solid in the database out, or a refusal with the failing record and
// the faults found.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/host/host_document.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_solids.h"
#include "platform/host/host_kernel.h"
#include "tests/platform/host/host_test_util.h"
#include "tests/support/host/sld_tables.h"
#include "tests/support/scratch_folder.h"

namespace rivu::host::test {
namespace {

using rivu_test::BoxOptions;
using rivu_test::SldResult;
using rivu_test::SldTables;

constexpr double kPi = 3.14159265358979323846;

// The host's state is shared by the whole process. It is reset before each test so that the walks
// find only what the test made, and after it so that nothing is left for tests that follow.
class SldImportSolidTest : public ::testing::Test {
protected:
    void SetUp() override { host_state().reset(); }
    void TearDown() override { host_state().reset(); }
};

// Faults as text for failure messages, each one as its three numbers in brackets. The second
// number is the record that a refused open shell is checked against further down.
std::string Faults(const SldResult& r)
{
    std::string text;
    for (const auto& f : r.faults)
        text += "(" + std::to_string(f[0]) + "," + std::to_string(f[1]) + "," + std::to_string(f[2]) + ")";
    return text;
}

// The one solid in the database and what it holds.
SolidSummary OnlySolid()
{
    // The count is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value. With no solid the caller gets a default summary; with several, the first one is
    // described.
    const auto solids = Walk(SEL_ALIVE, ENT_SOLID);
    EXPECT_EQ(solids.size(), 1u);
    SolidSummary s;
    if (!solids.empty()) {
        EXPECT_TRUE(DescribeSolid(solids[0], &s));
    }
    return s;
}

// Every record type of the tables, built into a valid closed solid whose
// volume is the exact one.
TEST_F(SldImportSolidTest, EachRecordTypeMakesAValidSolid)
{
    // The tables are made by a function, not held, so each case builds its own inside the loop,
    // after the reset.
    struct Case {
        const char* name;
        std::function<SldTables()> make;
        int faces;
        double volume;
        double share = 1e-6;  // of the volume the kernel's integration may miss
    };
    // The lambdas below capture these options by reference, so they must live until the loop has
    // run and must not change in between.
    BoxOptions bspline;
    bspline.bsurf_top = true;
    bspline.bcurve_edge = true;
    BoxOptions hole;
    hole.hole = 2;
    BoxOptions cavity;
    cavity.cavity = 4;
    // The expected volumes come from the closed formulas. The hole of radius 2 through the box of
    // side 10 takes away 2 * 2 * pi * 10, leaving about 874.336, and its wall is the seventh face;
    // the void of side 4 takes away 64 and adds six faces.
    const Case cases[] = {
        {"box of planes and lines", [] { return rivu_test::BoxTables(10); }, 6, 1000},
        {"box with a B-spline face and edge", [&] { return rivu_test::BoxTables(10, bspline); }, 6, 1000},
        {"box with a hole (inner loops)", [&] { return rivu_test::BoxTables(10, hole); }, 7,
         1000 - kPi * 4 * 10},
        // A second shell bounds a void: its volume is not the body's.
        {"box with a void (a second shell)", [&] { return rivu_test::BoxTables(10, cavity); }, 12,
         1000 - 64},
        {"cylinder with a seam", [] { return rivu_test::CylinderTables(5, 10); }, 3, kPi * 25 * 10},
        {"cylinder without a seam", [] { return rivu_test::CylinderTables(5, 10, false); }, 3, kPi * 25 * 10},
        // The slant averages out: the volume of the upright cylinder, which
        // the kernel integrates over the slanted face less closely.
        {"cylinder cut slanted (an ellipse)", [] { return rivu_test::SlantedCylinderTables(5, 10, 0.5); }, 3,
         kPi * 25 * 10, 1e-5},
        {"cone with an apex", [] { return rivu_test::ConeTables(5, 10); }, 2, kPi * 25 * 10 / 3},
        {"sphere bounded by its seam", [] { return rivu_test::SphereTables(5); }, 1, 4 * kPi * 125 / 3},
        {"sphere without a loop", [] { return rivu_test::SphereTables(5, false); }, 1, 4 * kPi * 125 / 3},
        {"torus bounded by its seams", [] { return rivu_test::TorusTables(10, 2); }, 1, 2 * kPi * kPi * 10 * 4},
        {"torus without a loop", [] { return rivu_test::TorusTables(10, 2, false); }, 1, 2 * kPi * kPi * 10 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the solid of the case before would still be in the database and OnlySolid
        // would count two.
        host_state().reset();
        const SldTables t = c.make();
        const SldResult r = t.Import(0);
        ASSERT_NE(r.made, 0) << "error " << r.code << " at " << r.index << " faults " << Faults(r);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.faults.empty()) << Faults(r);
        const SolidSummary s = OnlySolid();
        EXPECT_EQ(s.faces, c.faces);
        EXPECT_TRUE(s.closed);
        EXPECT_TRUE(s.valid);
        // The tolerance grows with the body: for the box of 1000 it is 0.001, for the slanted
        // cylinder of about 785.4 it is about 0.008.
        EXPECT_NEAR(s.volume, c.volume, c.volume * c.share);
        const auto solids = Walk(SEL_ALIVE, ENT_SOLID);
        ASSERT_EQ(solids.size(), 1u);
        // The stored record has its own flags, face count and volume, apart from what
        // DescribeSolid reports, so they are checked separately. The flags are compared whole: any
        // bit besides the closed one fails.
        EXPECT_EQ(solids[0]->rec.sld.flags, SOLID_FLAG_CLOSED);
        EXPECT_EQ(solids[0]->rec.sld.n_faces, c.faces);
        EXPECT_NEAR(solids[0]->rec.sld.volume, c.volume, c.volume * c.share);
    }
}

// An edge in three faces makes no solid: the import names the edge and
// stores nothing.
TEST_F(SldImportSolidTest, AnEdgeOfThreeFacesIsRefused)
{
    BoxOptions o;
    o.fin = true;
    const SldTables t = rivu_test::BoxTables(10, o);
    // The box's edge the fin takes: from corner 0 (entity 1) to corner 1.
    int shared = -1;
    // An edge's two vertices are two neighbouring rows with the same parent, the start first.
    // Entities count from the vertices, so corners 0 and 1 are the children 1 and 2.
    for (size_t r = 0; r + 1 < t.parents.size(); ++r)
        if (t.classes[t.parents[r]] == SLD_EDGE && t.parents[r] == t.parents[r + 1] && t.children[r] == 1 &&
            t.children[r + 1] == 2)
            shared = t.parents[r];
    ASSERT_GT(shared, 0);
    // Repair must not change the outcome: it cannot decide which two of the three faces belong
    // together.
    for (int repair : {0, 1}) {
        SCOPED_TRACE(repair);
        const SldResult r = t.Import(repair);
        EXPECT_EQ(r.made, 0);
        EXPECT_EQ(r.code, 1);  // overall topology
        EXPECT_EQ(r.index, shared);
        EXPECT_TRUE(Walk(SEL_ALIVE, ENT_SOLID).empty());
    }
}

// Faces that leave a gap, point the wrong way or disagree: the faults are
// counted and reported; with repair the body is mended where it can be,
// else nothing is stored and the caller takes its other road.
TEST_F(SldImportSolidTest, FaultsAreReportedAndRepairedWhereAsked)
{
    struct Case {
        const char* name;
        BoxOptions options;
        int repair;
        bool made;
        int32_t code;
        // Faults are listed even when the repair succeeds and the code is 0, so a made solid does
        // not mean an empty list.
        std::vector<std::pair<int32_t, int>> counts;  // fault code, how many
        // False for the shifted corners, where faults of other codes may come along and only the
        // listed one is counted.
        bool only = true;  // no fault of another code
    };
    BoxOptions missing, unshared, inside, flipped, near, far, reversed, cavity;
    missing.missing_face = 3;
    unshared.unshared_face = 2;
    inside.inside_out = true;
    flipped.flipped_face = 5;
    near.corner_shift = 0.005;  // covered by the corner's tolerance
    far.corner_shift = 0.5;     // not
    reversed.reversed_loops = true;
    cavity.cavity = 4;
    cavity.cavity_turned = true;
    // The counts follow from the box's edges. A missing face leaves its four edges with one face
    // each, so four faults of code 32. A face with edges of its own leaves eight open: its four
    // and the four its neighbours still hold. The repaired rows expect the same faults as the
    // unrepaired ones, and further entries of code 13, 14 or 25 on top.
    const Case cases[] = {
        {"a missing face", missing, 0, false, 1, {{32, 4}}},
        {"a missing face, repair asked", missing, 1, false, 1, {{32, 4}}},
        {"a face not sharing its edges", unshared, 0, false, 1, {{32, 8}}},
        {"a face not sharing its edges, repaired", unshared, 1, true, 0, {{32, 8}, {13, 1}}},
        {"inside out", inside, 0, false, 1, {{0, 1}}},
        {"inside out, repaired", inside, 1, true, 0, {{0, 1}, {14, 1}}},
        {"a corner off its edges", near, 0, false, 1, {{17, 3}}, false},
        {"a corner off its edges, repaired", near, 1, true, 0, {{17, 3}, {13, 1}}, false},
        {"a corner far off its edges", far, 0, false, 1, {{17, 3}}, false},
        {"a corner far off its edges, repair asked", far, 1, false, 24, {{17, 3}}, false},
        {"loops run the other way", reversed, 0, false, 1, {{0, 1}}},
        {"loops run the other way, repaired",
         reversed,
         1,
         true,
         0,
         {{0, 1}, {14, 1}, {25, 6}, {13, 1}}},
        // A void whose faces point out of it would fill it.
        {"a void turned over", cavity, 0, false, 1, {{0, 1}}},
        {"a void turned over, repaired", cavity, 1, true, 0, {{0, 1}, {14, 1}}},
        {"a face turned over", flipped, 0, false, 1, {{15, 4}}},
        {"a face turned over, repaired", flipped, 1, true, 0, {{15, 4}, {13, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_state().reset();
        const SldTables t = rivu_test::BoxTables(10, c.options);
        const SldResult r = t.Import(c.repair);
        EXPECT_EQ(r.made != 0, c.made) << Faults(r);
        EXPECT_EQ(r.code, c.code);
        // The sum of the listed counts is compared with the length of the whole list, so a fault
        // of a code the row does not name is noticed. The repaired box with reversed loops must
        // have exactly 1 + 1 + 6 + 1 = 9.
        size_t total = 0;
        for (auto [code, n] : c.counts) {
            EXPECT_EQ(r.Count(code), n) << "fault " << code << ": " << Faults(r);
            total += static_cast<size_t>(n);
        }
        if (c.only) {
            EXPECT_EQ(r.faults.size(), total) << Faults(r);
        }
        // A shell that does not close names its first edge out of place.
        if (!c.made && c.counts[0].first == 32) {
            EXPECT_EQ(r.index, r.faults[0][1]);
        }
        if (c.made) {
            // A mended body is held to the same standard as one that arrived sound: one solid,
            // valid and closed, with the volume the tables describe.
            const SolidSummary s = OnlySolid();
            EXPECT_TRUE(s.valid);
            EXPECT_TRUE(s.closed);
            // A mended corner moves the faces to the corner's point: a
            // quarter more.
            EXPECT_NEAR(s.volume, c.options.cavity > 0 ? 1000 - 64 : 1000, 0.3);
        } else {
            EXPECT_TRUE(Walk(SEL_ALIVE, ENT_SOLID).empty());
        }
    }
}

// One broken field at a time: the import names the record and the error
// of its type, and stores nothing.
TEST_F(SldImportSolidTest, BrokenRecordsAreNamed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<SldTables()> make;
        std::function<int(SldTables&)> breakIt;  // returns the record broken
        int32_t code;
    };
    // Finds the lowest record of one class and one geometry type. The rows index with the result
    // at once, so each must start from tables that hold such a record: a circle edge comes from
    // the cylinder, a B-spline from the box made with splines.
    const auto first = [](SldTables& t, int32_t cls, int32_t type) {
        for (int i = 0; i < t.Size(); ++i)
            if (t.classes[i] == cls && t.geom[i].type == type) return i;
        return -1;
    };
    const auto box = [] { return rivu_test::BoxTables(10); };
    const auto cylinder = [] { return rivu_test::CylinderTables(5, 10); };
    BoxOptions bspline;
    bspline.bsurf_top = true;
    bspline.bcurve_edge = true;
    // The options are captured by value here, so the function carries its own copy.
    const auto splines = [bspline] { return rivu_test::BoxTables(10, bspline); };
    // The expected code depends on the record's class as well as its geometry. A vertex whose type
    // is not a point gives 2, the vertex's own error, while an edge or a face of a type it cannot
    // have gives 19.
    const Case cases[] = {
        {"point not a number", box,
         [&](SldTables& t) { int i = first(t, SLD_VERTEX, SLD_GEOM_TYPE_POINT); t.geom[i].point.x[1] = nan; return i; }, 2},
        {"vertex without a point", box,
         [&](SldTables& t) { int i = first(t, SLD_VERTEX, SLD_GEOM_TYPE_POINT); t.geom[i].type = SLD_GEOM_TYPE_LINE; return i; }, 2},
        {"line without a direction", box,
         [&](SldTables& t) { int i = first(t, SLD_EDGE, SLD_GEOM_TYPE_LINE); for (double& a : t.geom[i].line.axis) a = 0; return i; }, 7},
        {"circle of radius 0", cylinder,
         [&](SldTables& t) { int i = first(t, SLD_EDGE, SLD_GEOM_TYPE_CIRCLE); t.geom[i].circle.radius = 0; return i; }, 4},
        {"cylinder of negative radius", cylinder,
         [&](SldTables& t) { int i = first(t, SLD_FACE, SLD_GEOM_TYPE_CYL); t.geom[i].cyl.radius = -5; return i; }, 11},
        {"plane with its axis as reference", box,
         [&](SldTables& t) { int i = first(t, SLD_FACE, SLD_GEOM_TYPE_PLANE); for (int d = 0; d < 3; ++d) t.geom[i].plane.ref_direction[d] = t.geom[i].plane.axis[d]; return i; }, 14},
        {"cone of sine 1", [] { return rivu_test::ConeTables(5, 10); },
         [&](SldTables& t) { int i = first(t, SLD_FACE, SLD_GEOM_TYPE_CONE); t.geom[i].cone.sine_angle = 1; return i; }, 10},
        {"sphere of infinite radius", [] { return rivu_test::SphereTables(5); },
         [&](SldTables& t) { int i = first(t, SLD_FACE, SLD_GEOM_TYPE_SPHERE); t.geom[i].sphere.radius = std::numeric_limits<double>::infinity(); return i; }, 15},
        {"torus of no tube", [] { return rivu_test::TorusTables(10, 2); },
         [&](SldTables& t) { int i = first(t, SLD_FACE, SLD_GEOM_TYPE_TORUS); t.geom[i].torus.minor_radius = 0; return i; }, 18},
        {"B-spline curve of weight 0", splines,
         [&](SldTables& t) { int i = first(t, SLD_EDGE, SLD_GEOM_TYPE_BCURVE); t.geom[i].bcurve.vertex[3] = 0; return i; }, 3},
        {"B-spline curve with a knot too many", splines,
         [&](SldTables& t) { int i = first(t, SLD_EDGE, SLD_GEOM_TYPE_BCURVE); t.geom[i].bcurve.knots_mult[0] = 4; return i; }, 3},
        {"B-spline curve of degree 99", splines,
         [&](SldTables& t) { int i = first(t, SLD_EDGE, SLD_GEOM_TYPE_BCURVE); t.geom[i].bcurve.degree = 99; return i; }, 3},
        {"B-spline surface with knots out of order", splines,
         [&](SldTables& t) { int i = first(t, SLD_FACE, SLD_GEOM_TYPE_BSURF); t.geom[i].bsurf.v_knots[1] = -1; return i; }, 9},
        {"B-spline surface of a billion poles", splines,
         [&](SldTables& t) { int i = first(t, SLD_FACE, SLD_GEOM_TYPE_BSURF); t.geom[i].bsurf.n_u_vertices = 1 << 30; return i; }, 9},
        {"face of an unknown type", box,
         [&](SldTables& t) { int i = first(t, SLD_FACE, SLD_GEOM_TYPE_PLANE); t.geom[i].type = 42; return i; }, 19},
        {"edge on a point record", box,
         [&](SldTables& t) { int i = first(t, SLD_EDGE, SLD_GEOM_TYPE_LINE); t.geom[i] = t.geom[1]; return i; }, 19},
        {"plane face without a loop", box,
         [&](SldTables& t) {
             // A plane has no bounds of its own, so it needs a loop. The sphere and the torus
             // close on themselves, and the first test accepts them without one.
             int i = first(t, SLD_FACE, SLD_GEOM_TYPE_PLANE);
             // Rows are erased from the back, so the shift that each erase causes touches only
             // rows already visited. The decrement sits in the condition because r is unsigned and
             // could never fall below 0.
             for (size_t r = t.parents.size(); r-- > 0;) {
                 if (t.parents[r] != i) continue;
                 // Parents, children and senses are parallel arrays: a row has to leave all three,
                 // or every row after it would pair the wrong entities.
                 t.parents.erase(t.parents.begin() + r);
                 t.children.erase(t.children.begin() + r);
                 t.senses.erase(t.senses.begin() + r);
             }
             return i;
         }, 22},
        {"an edge's sense not 0 or 1", box,
         [&](SldTables& t) { for (size_t r = 0; r < t.senses.size(); ++r) if (t.classes[t.children[r]] == SLD_EDGE) { t.senses[r] = 5; return int(t.children[r]); } return -1; }, 1},
        {"a vertex under a face", box,
         [&](SldTables& t) {
             for (size_t r = 0; r < t.parents.size(); ++r)
                 if (t.classes[t.children[r]] == SLD_LOOP) {
                     // Entity 1 is a vertex, so a face now holds a vertex where a loop belongs.
                     // The record blamed is the child that is out of place, not the face, hence
                     // the 1 returned.
                     t.children[r] = 1;
                     return 1;
                 }
             return -1;
         },
         1},
        {"a vertex taken for a shell", box,
         [&](SldTables& t) {
             // Only the class changes; the rows that use entity 3 as the end of an edge stay, and
             // so contradict it.
             t.classes[3] = SLD_SHELL;
             return 3;
         },
         1},
        {"a straight edge closing on one vertex", box,
         [&](SldTables& t) {
             // An edge may start and end on one vertex only if its curve comes back to its start,
             // as a circle does. Here the second vertex row takes the child of the first: an edge
             // from 1 to 2 becomes one from 1 to 1.
             int i = first(t, SLD_EDGE, SLD_GEOM_TYPE_LINE);
             for (size_t r = 0; r + 1 < t.parents.size(); ++r)
                 if (t.parents[r] == i && t.parents[r + 1] == i) t.children[r + 1] = t.children[r];
             return i;
         }, 21},
        {"an edge of three vertices", box,
         [&](SldTables& t) { int i = first(t, SLD_EDGE, SLD_GEOM_TYPE_LINE); t.parents.push_back(i); t.children.push_back(1); t.senses.push_back(2); return i; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_state().reset();
        // A fresh copy for every row, since the breaker changes it in place and the next row must
        // start from sound tables.
        SldTables t = c.make();
        const int broken = c.breakIt(t);
        // A breaker returns -1 when it found nothing to break; the import would then get sound
        // tables and the row would prove nothing.
        ASSERT_GE(broken, 0);
        // Repair is asked for, so the refusal also shows that repair does not pass over a broken
        // record.
        const SldResult r = t.Import(1);
        EXPECT_EQ(r.made, 0);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.index, broken);
        EXPECT_TRUE(Walk(SEL_ALIVE, ENT_SOLID).empty());
    }
}

// The solid takes the colour most faces carry; the faces flagged keep
// their own, and all of it comes back from a saved document unchanged.
TEST_F(SldImportSolidTest, ColoursAndTheBodySurviveASavedDocument)
{
    BoxOptions o;
    o.hole = 2;
    // Colour 3 is on four of the six faces and 5 on two, so the solid takes 3 and the two faces of
    // 5 keep theirs.
    const uint8_t colours[6] = {3, 3, 5, 3, 5, 3};
    std::copy(colours, colours + 6, o.colours);
    const SldTables t = rivu_test::BoxTables(10, o);
    const SldResult r = t.Import(0);
    ASSERT_NE(r.made, 0) << r.code << " at " << r.index;
    auto solids = Walk(SEL_ALIVE, ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->rec.color, 3);
    const SolidSummary before = OnlySolid();
    EXPECT_EQ(before.own_colour_faces, 2);
    const std::vector<int16_t> faceColours =
        SolidFaceColours(solids[0]->rec.sld.tag);
    // Seven, because the hole's wall is a face as well. It and the four faces of colour 3 read -1,
    // which means the solid's own colour, and so five are expected.
    ASSERT_EQ(faceColours.size(), 7u);
    EXPECT_EQ(std::count(faceColours.begin(), faceColours.end(), 5), 2);
    EXPECT_EQ(std::count(faceColours.begin(), faceColours.end(), -1), 5);

    ScratchFolder dir;
    const std::string path = dir.File("solid.rvd");
    std::string why;
    ASSERT_TRUE(save_document(path.c_str(), &why)) << why;
    // Emptied between saving and loading, so that whatever is found afterwards can only have come
    // from the file.
    host_state().reset();
    ASSERT_TRUE(load_document(path.c_str(), &why)) << why;
    // The handles from before belong to the database that was reset, so the solid has to be looked
    // up again, and with it the tag that leads to its face colours.
    solids = Walk(SEL_ALIVE, ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->rec.color, 3);
    const SolidSummary after = OnlySolid();
    EXPECT_EQ(after.faces, before.faces);
    EXPECT_TRUE(after.valid);
    EXPECT_TRUE(after.closed);
    // Compared with the volume before saving, not with the exact one: the error of the integration
    // is the same on both sides, so the limit can be far tighter than in the tests above.
    EXPECT_NEAR(after.volume, before.volume, 1e-9);
    EXPECT_EQ(SolidFaceColours(solids[0]->rec.sld.tag), faceColours);
}

// The faces' colours in a document: one per face, each -1 or a host
// colour; a document saved before they were kept loads without them.
TEST_F(SldImportSolidTest, FaceColoursOfADocumentAreChecked)
{
    BoxOptions o;
    o.colours[2] = 9;
    ASSERT_NE(rivu_test::BoxTables(10, o).Import(0).made, 0);
    ScratchFolder dir;
    const std::string good = dir.File("good.rvd");
    std::string why;
    ASSERT_TRUE(save_document(good.c_str(), &why)) << why;
    struct Case {
        const char* name;
        const char* sql;
        const char* why;  // empty: loads
    };
    // A box has six faces at two bytes each, so the colours need 12 bytes. Cutting them to 10
    // leaves five, and adding two bytes makes seven. The replaced value has the right length, so
    // only its content can fail: its first two bytes, 0001, read low byte first, are 256.
    const Case cases[] = {
        {"a colour short", "UPDATE solid_face_colours SET colours = substr(colours, 1, 10)",
         "face colours: colours at 0x0 needs 12 bytes, 10 held"},
        {"a colour too many", "UPDATE solid_face_colours SET colours = colours || x'0100'",
         "face colours number 7 for 6 faces"},
        {"a colour beyond the host's", "UPDATE solid_face_colours SET colours = x'00010000000000000000ffff'",
         "face colours hold colour 256"},
        {"colours of no solid", "UPDATE solid_face_colours SET tag = tag + 100", "face colours for no solid"},
        {"saved before face colours", "DROP TABLE solid_face_colours", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("damaged.rvd");
        // The copy of the case before is removed first, because copy_file refuses a target that
        // exists.
        std::filesystem::remove(path);
        std::filesystem::copy_file(good, path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // Closed before the load, so that the host opens a file no other connection holds.
        sqlite3_close(db);
        host_state().reset();
        // Cleared so that the text checked below belongs to this case and not to an earlier one.
        why.clear();
        const bool loaded = load_document(path.c_str(), &why);
        // An empty expected message stands for a document that loads, so one column gives both the
        // result and the reason.
        EXPECT_EQ(loaded, c.why[0] == '\0') << why;
        if (c.why[0] != '\0') {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        } else {
            const auto solids = Walk(SEL_ALIVE, ENT_SOLID);
            ASSERT_EQ(solids.size(), 1u);
            // Without the table the list is empty, not six times -1, and the body itself is as
            // valid as before.
            EXPECT_TRUE(SolidFaceColours(solids[0]->rec.sld.tag).empty());
            EXPECT_TRUE(OnlySolid().valid);
        }
    }
}

// Without colours the solid takes the host's current one.
TEST_F(SldImportSolidTest, WithoutColoursTheSolidTakesTheCurrentOne)
{
    // Set after SetUp has reset the state and before the import, which has to see it.
    host_state().main_color = 12;
    // The second argument leaves the colours out of the import.
    const SldResult r = rivu_test::CylinderTables(5, 10).Import(0, false);
    ASSERT_NE(r.made, 0);
    const auto solids = Walk(SEL_ALIVE, ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->rec.color, 12);
    EXPECT_EQ(OnlySolid().own_colour_faces, 0);
}

// The database's listing names each solid with its faces, volume, and
// whether it is closed and valid.
TEST_F(SldImportSolidTest, TheListingSaysWhatArrived)
{
    // An empty database lists as an empty text, without a heading or a line saying so.
    EXPECT_EQ(SolidListing(), "");
    BoxOptions o;
    o.colours[5] = 7;
    // There is no reset between the two imports: the listing needs both solids at once and numbers
    // them in the order they arrived.
    ASSERT_NE(rivu_test::BoxTables(10, o).Import(0).made, 0);
    ASSERT_NE(rivu_test::CylinderTables(5, 10).Import(0).made, 0);
    // The cylinder's volume is pi * 25 * 10 = 785.398 to three places. The part about faces of
    // their own colour appears only for the box, where one face differs, and is left out when
    // there are none.
    EXPECT_EQ(SolidListing(),
              "solid 1: 6 faces, volume 1000.000, closed, valid, 1 face of a colour of its own\n"
              "solid 2: 3 faces, volume 785.398, closed, valid\n");
}

}  // namespace
}  // namespace rivu::host::test
