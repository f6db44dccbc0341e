/*
 * Exercises the solid builder's geometry repair, its check of face-to-edge relations, its name
 * lookups, its text dumps and a build whose report file cannot be written. Small helper structs
 * fill a zeroed sld_geom_struct with raw pointers into arrays they own, and the repair functions
 * then edit that record in place. Topology is passed as parallel parent, child and sense arrays,
 * one position per relation. Many results are read back from the part log, which keeps growing
 * within a test, so the fixture clears it and the shared builder state before each one.
 */
#include "plugin/import_v5/cat5_sld_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/host_db.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"

namespace {

class SldBuilder : public ImportTest {
protected:
    // The base fixture is set up first and torn down last, so the log and builder resets run
    // inside the environment it provides.
    void SetUp() override
    {
        ImportTest::SetUp();
        cat5_ResetPartLog();
        sld_builder_state().reset();
    }
    // Puts the debug switches back to their defaults, because they are reached through a global
    // pointer and a value set by one test would otherwise carry over into the next.
    void TearDown() override
    {
        *GetDebugSwitches() = DebugSwitches();
        ImportTest::TearDown();
    }
    // The search resumes one character after each hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    static size_t Occurrences(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

// Clears the whole record, so a field that a test does not set reads as zero instead of stack
// garbage.
sld_geom_struct Zeroed()
{
    sld_geom_struct g;
    std::memset(&g, 0, sizeof g);
    return g;
}

// A cubic curve with its distinct knots, multiplicities and 4-wide vertices
// (the vertex x is the vertex's index).
struct CurveArrays {
    // The record holds raw pointers into these three vectors. They must outlive it and must not be
    // resized once it is filled, and a copy of the struct would still point at the original's
    // arrays.
    std::vector<double> knots;
    std::vector<int32_t> mults;
    std::vector<double> vertex;
    sld_geom_struct record = Zeroed();

    CurveArrays(std::vector<double> k, std::vector<int32_t> m) : knots(std::move(k)), mults(std::move(m))
    {
        // The vertex count is the sum of the multiplicities minus degree + 1, here 4.
        // Multiplicities 4, 2, 1, 4 add up to 11 and give 7 vertices.
        int n = -4;
        for (int32_t x : mults) n += x;
        for (int i = 0; i < n; ++i) vertex.insert(vertex.end(), {double(i), 0, 0, 1});
        record.type = SLD_GEOM_TYPE_BCURVE;
        record.bcurve.degree = 3;
        record.bcurve.n_vertices = n;
        record.bcurve.vertex_dim = 4;
        record.bcurve.is_rational = 1;
        // Taken only after the loop above, since each insert may move the vector's storage.
        record.bcurve.vertex = vertex.data();
        record.bcurve.n_knots = static_cast<int32_t>(knots.size());
        record.bcurve.knots = knots.data();
        record.bcurve.knots_mult = mults.data();
    }
};

TEST_F(SldBuilder, DuplicatedFirstKnotsAreRemovedWithTheirVertices)
{
    // Knots 0 and 1e-9 count as the same knot. Dropping one with its multiplicity of 2 leaves
    // multiplicities 4, 1, 4, whose sum of 9 less 4 gives the 5 vertices expected below.
    CurveArrays c({0, 1e-9, 0.5, 1}, {4, 2, 1, 4});
    ASSERT_EQ(c.record.bcurve.n_vertices, 7);
    repairGeometry(&c.record, 0.001, 0.005);
    EXPECT_EQ(c.record.bcurve.n_knots, 3);
    EXPECT_EQ(c.record.bcurve.knots[1], 0.5);
    EXPECT_EQ(c.record.bcurve.knots_mult[1], 1);
    EXPECT_EQ(c.record.bcurve.n_vertices, 5) << "as many vertices as the knot's multiplicity";
    // Vertex x equals the original index, so 2 in front proves that vertices 0 and 1 were the ones
    // removed.
    EXPECT_EQ(c.record.bcurve.vertex[0], 2.0) << "the leading vertices go";
    const std::string log = PartLog();
    EXPECT_EQ(Occurrences(log, "duplicated knots founds (fixed)"), 1u) << log;
    EXPECT_EQ(Occurrences(log, "(not fixed)"), 0u);

    // Later duplicates are reported, one line each, and left.
    CurveArrays later({0, 0.5, 0.5 + 1e-10, 0.7, 0.7, 1}, {4, 1, 1, 1, 1, 4});
    const int vertices = later.record.bcurve.n_vertices;
    EXPECT_FALSE(repairBCurveKnotDuplication(later.record));
    EXPECT_EQ(later.record.bcurve.n_knots, 6);
    EXPECT_EQ(later.record.bcurve.n_vertices, vertices);
    // Two close pairs, 0.5 with 0.5 + 1e-10 and 0.7 with 0.7, give two lines. The log still holds
    // the first curve's output, which the check above showed to have none of these.
    EXPECT_EQ(Occurrences(PartLog(), "Error: repairBCurveKnotDuplication: duplicated knots founds (not fixed)"), 2u);

    CurveArrays clean({0, 0.5, 1}, {4, 1, 4});
    // The return value is false here as well as for the reported duplicates above, so it does not
    // tell a clean curve from one left unrepaired.
    EXPECT_FALSE(repairBCurveKnotDuplication(clean.record));
    EXPECT_EQ(clean.record.bcurve.n_knots, 3);
}

// A bilinear strip `width` wide in u and 10 long in v on z = bow * u (v - v^2/10).
struct Strip {
    double u_knots[2] = {0, 1}, v_knots[2] = {0, 1};
    int32_t mults[2] = {2, 2};
    std::vector<double> vertex;
    sld_geom_struct record = Zeroed();

    Strip(double width, double bow)
    {
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                // The v index runs fastest, so the order is P(0,0), P(0,1), P(1,0), P(1,1). The
                // product i * j is nonzero only at the last corner, so bow lifts that one alone
                // out of the plane.
                vertex.insert(vertex.end(), {5 + i * width, 7 + 10.0 * j, i * j * bow, 1});
            }
        }
        auto& b = record.bsurf;
        record.type = SLD_GEOM_TYPE_BSURF;
        b.u_degree = b.v_degree = 1;
        b.n_u_vertices = b.n_v_vertices = 2;
        b.vertex_dim = 4;
        b.is_rational = 1;
        b.vertex = vertex.data();
        b.n_u_knots = b.n_v_knots = 2;
        b.u_knots = u_knots;
        b.v_knots = v_knots;
        // Both directions can share one array because their knots have the same multiplicities: 2
        // + 2 less degree + 1 gives 2 vertices each way.
        b.u_knots_mult = b.v_knots_mult = mults;
        b.sense = 1;
    }
};

TEST_F(SldBuilder, ThinFlatSurfacesBecomePlanes)
{
    const struct {
        double width, bow;
        bool plane;
    } cases[] = {
        {0.004, 0, true},
        {0.006, 0, false},  // wider than the size limit in both directions
        {0.004, 0.5, false},  // twisted: its far corner is off the plane
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " bow " + std::to_string(c.bow));
        // Counted before each repair, because lines from earlier cases stay in the log and only
        // the difference belongs to this one.
        const size_t lines = Occurrences(PartLog(), "repairGeometry: Converted bsurf to plane");
        Strip strip(c.width, c.bow);
        repairGeometry(&strip.record, 0.001, 0.005);
        EXPECT_EQ(strip.record.type, c.plane ? SLD_GEOM_TYPE_PLANE : SLD_GEOM_TYPE_BSURF);
        EXPECT_EQ(Occurrences(PartLog(), "repairGeometry: Converted bsurf to plane"),
                  lines + (c.plane ? 1 : 0));
        if (!c.plane) continue;
        const auto& p = strip.record.plane;
        EXPECT_DOUBLE_EQ(p.location[0], 5);  // the grid corner P(0, 0)
        EXPECT_DOUBLE_EQ(p.location[1], 7);
        // The normal may point either way along z, so only its size is checked, while the
        // reference direction must follow u, the strip's narrow side.
        EXPECT_NEAR(std::fabs(p.axis[2]), 1, 1e-9);
        EXPECT_NEAR(p.ref_direction[0], 1, 1e-9);
        EXPECT_EQ(p.sense, 1);
    }
}

TEST_F(SldBuilder, RelationCheck)
{
    // shell 0, faces 1 2, loops 3 4, edges 5 6.
    const int32_t classes[] = {SLD_SHELL, SLD_FACE, SLD_FACE, SLD_LOOP, SLD_LOOP, SLD_EDGE, SLD_EDGE};
    const int32_t parents[] = {0, 0, 1, 2, 3, 4, 3, 4};
    const int32_t children[] = {1, 2, 3, 4, 5, 5, 6, 6};
    std::vector<sld_geom_struct> geom(7, Zeroed());
    const struct {
        const char* name;
        // Positions 4 to 7 are the loop-to-edge relations: 4 and 5 are the two uses of edge 5, 6
        // and 7 those of edge 6. The two uses of an edge must have opposite senses, 0 and 1.
        std::vector<int32_t> senses;
        // Passed separately from the arrays, so the "odd" case cuts off the last relation, loop 4
        // to edge 6, just by giving 7. Three edge uses then remain.
        int n_rels;
        bool good;
        std::vector<std::string> lines;
    } cases[] = {
        {"coherent", {2, 2, 2, 2, 0, 1, 1, 0}, 8, true, {}},
        {"equal senses", {2, 2, 2, 2, 0, 0, 1, 0}, 8, false, {"Error: incoherent senses for edge 5\n"}},
        {"odd", {2, 2, 2, 2, 0, 1, 1, 0}, 7, false, {"Error: Odd number of face->edge relations\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SldSolidBuilder builder;
        builder.sld_SetSolidData(7, classes, c.n_rels, parents, children, c.senses.data(), geom.data(),
                                 nullptr, nullptr);
        std::string text;
        EXPECT_EQ(builder.sld_CheckFaceEdgeRelations(&text), c.good);
        std::string expected;
        for (const std::string& line : c.lines) expected += line;
        EXPECT_EQ(text, expected);
    }
    // An edge used once beside another used once: the pair names two edges.
    const int32_t single_children[] = {1, 2, 3, 4, 5, 6};
    const int32_t senses[] = {2, 2, 2, 2, 0, 0};
    SldSolidBuilder builder;
    builder.sld_SetSolidData(7, classes, 6, parents, single_children, senses, geom.data(), nullptr, nullptr);
    std::string text;
    EXPECT_FALSE(builder.sld_CheckFaceEdgeRelations(&text));
    EXPECT_EQ(text, "Error: incoherent face->edge relations\nError: incoherent face->edge relations (4, 5)\n");
}

TEST_F(SldBuilder, NamesOfErrorsAndFaults)
{
    // The value 10 is a gap inside the range, while 40 and -1 lie just outside it. All three must
    // give the fallback text, and the neighbours 9 and 11 show that the gap does not shift the
    // names.
    EXPECT_STREQ(sld_FaultName(10), "Uknown solid fault");
    EXPECT_STREQ(sld_FaultName(40), "Uknown solid fault");
    EXPECT_STREQ(sld_FaultName(-1), "Uknown solid fault");
    EXPECT_STREQ(sld_FaultName(0), "body is inside out");
    EXPECT_STREQ(sld_FaultName(9), "size box violation");
    EXPECT_STREQ(sld_FaultName(11), "failure in checking attempt");
    EXPECT_STREQ(sld_FaultName(39), "nominal geometry in wrong direction for edge");
    EXPECT_STREQ(sld_GeomErrorName(0), "Unable to allocate memory");
    EXPECT_STREQ(sld_GeomErrorName(20), "Error attaching points to verticies");
    EXPECT_STREQ(sld_GeomErrorName(24), "Error repairing faces");
    EXPECT_STREQ(sld_GeomErrorName(25), "Uknown solid import error");
}

TEST_F(SldBuilder, DumpOfARecordAndTheTree)
{
    sld_geom_struct line = Zeroed();
    line.type = SLD_GEOM_TYPE_LINE;
    line.line.axis[0] = 1;
    std::string text;
    sld_DumpGeometry(&text, line, false);
    EXPECT_EQ(text,
              "{\n    SLD_GEOM_TYPE_LINE\n    location = 0.000000, 0.000000, 0.000000\n"
              "    axis = 1.000000, 0.000000, 0.000000\n}\n");
    sld_geom_struct odd = Zeroed();
    // A type with no known name still yields a complete braced block, with a marker line in place
    // of the fields.
    odd.type = 42;
    text.clear();
    sld_DumpGeometry(&text, odd, true);
    EXPECT_EQ(text, "{\n    !!! GEOM_TYPE UNKNOWN !!!\n}\n");

    // shell 0 - face 1 - loop 2 - edges 3, 4 - vertex 5 under edge 3.
    const int32_t classes[] = {SLD_SHELL, SLD_FACE, SLD_LOOP, SLD_EDGE, SLD_EDGE, SLD_VERTEX};
    const int32_t parents[] = {0, 1, 2, 2, 3};
    const int32_t children[] = {1, 2, 3, 4, 5};
    const int32_t senses[] = {2, 2, 0, 1, 2};
    // The shell and the loop keep the zero type, which the tree prints as (?). The types set below
    // show as = for a plane, - for a line, ~ for a curve and . for a point.
    std::vector<sld_geom_struct> geom(6, Zeroed());
    geom[1].type = SLD_GEOM_TYPE_PLANE;
    geom[3].type = SLD_GEOM_TYPE_LINE;
    geom[4].type = SLD_GEOM_TYPE_BCURVE;
    geom[5].type = SLD_GEOM_TYPE_POINT;
    SldSolidBuilder builder;
    builder.sld_SetSolidData(6, classes, 5, parents, children, senses, geom.data(), nullptr, nullptr);
    text.clear();
    builder.sld_DumpTopologyTree(&text);
    // The second edge hangs below the loop's branch.
    EXPECT_EQ(text,
              "SHELL     0 (?) --- FACE      1 (=) --- LOOP      2 (?) -+- EDGE      3 (-) --- "
              "VERTEX    5 (.) \n" +
                  std::string(40, ' ') + "                 `- EDGE      4 (~) \n");
}

TEST_F(SldBuilder, ReportFileThatCannotBeWrittenIsAWarning)
{
    GetDebugSwitches()->dbg_create_info_files = 1;
    // A file where the report folder should be.
    const std::string reportFolder = sld_ReportFolder();
    // Clears away a folder left by an earlier run, since fopen could not create a plain file under
    // that name while a directory holds it.
    std::filesystem::remove_all(reportFolder);
    { std::FILE* f = std::fopen(reportFolder.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    const int32_t classes[] = {SLD_SHELL};
    const int32_t zero[] = {0};
    sld_geom_struct geom = Zeroed();
    SldSolidBuilder builder;
    builder.sld_SetSolidData(1, classes, 1, zero, zero, zero, &geom, nullptr, nullptr);
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int32_t faults = -1;
    EXPECT_EQ(builder.sld_BuildSolid(&faults, 0), 0);
    EXPECT_EQ(faults, 0);
    EXPECT_NE(PartLog().find("Warning: sld_BuildSolid - report"), std::string::npos) << PartLog();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(builder.sld_GetMessages().rfind("sld_import error: ", 0), 0u) << builder.sld_GetMessages();
    // Frees the name again, so that a later run can create the real folder there.
    std::filesystem::remove(reportFolder);
}

}  // namespace
