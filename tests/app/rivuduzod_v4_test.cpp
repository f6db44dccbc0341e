// The host program importing V4 models through the stand-in V4 plug-in,
// from a host folder of its own that has the stand-in in its chooks folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/v4_host_dir.h"
#include "tests/support/v4_model_builder.h"
#include "tests/support/v4_model_wire.h"

namespace {

namespace fs = std::filesystem;
using rivu::test::V4Attributes;
using rivu::test::V4HostDir;
using rivu::test::V4ModelBuilder;

using Outcome = rivu::test::ProgramOutcome;

// Each test gets a fresh fixture, so its own host folder and scratch folder. That is why several
// tests can use the name out.rvd without one finding the document another has written.
class RivuduzodV4 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test starts the program
        // from a host folder that was not set up.
        ASSERT_TRUE(host_.ok());
        fs::create_directories(home());
    }

    fs::path home() const { return scratch_.path() / "home"; }

    // Points the program's data home into the scratch folder. Every call names the same stdout and
    // stderr files, so a test checks one run's outcome before it starts the next.
    Outcome Start(const std::vector<std::string>& args) const
    {
        return rivu::test::RunProgram(host_.program(), args,
                                      {"RIVU_DATA_HOME=" + home().string()},
                                      (scratch_.path() / "stdout").string(),
                                      (scratch_.path() / "stderr").string());
    }

    V4HostDir host_;
    ScratchFolder scratch_;
};

// A model of a point and an arc on layer 5, a line on layer 0, a curve and
// a polyhedral triangle.
V4ModelBuilder Sample()
{
    // The tests below rely on what is built here: three curves (line, arc, curve), one surface
    // (the triangle) and one point, five entities in all.
    V4ModelBuilder m("WIRES");
    const int set = m.set(m.master());
    V4Attributes on5;
    // Only the point and the arc are given these attributes. The other three entities keep the
    // default layer 0, which the level check in the first test depends on.
    on5.layer = 5;
    m.point(set, {1, 2, 3}, on5);
    m.line(set, {0, 0, 0}, {10, 0, 0});
    rivu::test::v4_circle(m, set, {}, 4, 0, 90, on5);
    rivu::test::v4_curve(m, set, rivu::test::v4_curve_block({{{0, 1}, {0, 2}, {0, 0}}}));
    // The facet names its corners 1, 2, 3 for the three points listed, so the numbers count from
    // 1.
    rivu::test::v4_polyhedron(m, set,
                              rivu::test::v4_polyhedron_block({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                                              {{{0, 0, 1}, {{1, 2, 3}}}}));
    return m;
}

TEST_F(RivuduzodV4, ImportReadsAModelThroughThePlugin)
{
    const fs::path model = home() / "wires.model";
    ASSERT_TRUE(Sample().write(model.string()));
    const fs::path doc = home() / "out.rvd";
    Outcome run = Start({"import", model.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, model.string() +
                           ": 5 entities: 1 surfaces, 3 curves, 1 points, 0 solids, 0 meshes, "
                           "0 notes\n");
    // With the plug-in there, nothing says it is missing.
    EXPECT_EQ(run.err.find("CATIA V4 plug-in"), std::string::npos) << run.err;

    run = Start({"contents", "--doc", doc.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test; the rest of the listing is free to follow.
    EXPECT_EQ(run.out.rfind(doc.string() + ": 5 entities: 1 surfaces, 3 curves, 1 points", 0), 0u)
        << run.out;
    // The point and the arc on level 5; V4 layer 0 (line, curve, face) on
    // level 255.
    char levels[256];
    // Each level line is 49 characters and the heading 10, so the 108 characters fit the buffer.
    // The level name is empty and still padded to 32.
    std::snprintf(levels, sizeof levels, "by level:\n  %5d  %-32s %6d\n  %5d  %-32s %6d\n", 5, "",
                  2, 255, "", 3);
    EXPECT_NE(run.out.find(levels), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("CATIA tree:\n  (CATIAV4)\n  Root;\n      WIRES;\n"), std::string::npos)
        << run.out;
}

TEST_F(RivuduzodV4, ImportThatLeavesSomethingOutFailsAndSaysWhat)
{
    V4ModelBuilder m = Sample();
    const int set = m.set(m.master(), "MORE");
    // Two entities of one type show that the report counts entities but names the type once.
    m.add_entity(set, 85, 0, {});
    m.add_entity(set, 85, 0, {});
    const fs::path model = home() / "more.model";
    ASSERT_TRUE(m.write(model.string()));
    const fs::path doc = home() / "out.rvd";
    const Outcome run = Start({"import", model.string(), "--doc", doc.string()});
    // The five known entities still arrive, yet the status is 1, so a partial import can be told
    // from a full one by status alone.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, model.string() +
                           ": 5 entities: 1 surfaces, 3 curves, 1 points, 0 solids, 0 meshes, "
                           "0 notes; 2 entities of unknown type not imported: type 85\n");
}

TEST_F(RivuduzodV4, ImportOfAnEmptyModelSaysNothingCame)
{
    const fs::path model = home() / "empty.model";
    // The builder is written out with no set or entity added to it.
    ASSERT_TRUE(V4ModelBuilder("EMPTY").write(model.string()));
    const Outcome run = Start({"import", model.string(), "--doc", (home() / "out.rvd").string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, model.string() +
                           ": nothing imported: the document holds no geometry the import takes\n");
}

TEST_F(RivuduzodV4, FileThePluginRefusesIsNotImported)
{
    const fs::path text = home() / "text.model";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the program starts.
    std::ofstream(text) << "RIVU-V4-STANDIN-MODEL 2\nnot this version\n";
    const Outcome run = Start({"import", text.string(), "--doc", (home() / "out.rvd").string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, text.string() +
                           ": not imported: not a CATIA V4 file, or CATIA V4 support is not "
                           "installed\n");
}

}  // namespace
