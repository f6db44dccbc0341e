/*
 * Checks how axis systems and planes are named, stored and drawn in the host. Axes are first added
 * to a shared list, where their names are made distinct, and a later call turns the list into
 * entities. Planes can be drawn directly or through a list of their own.
 */
#include "plugin/shell/mc_axis_planes.h"

#include <gtest/gtest.h>

#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/shell/shell_test_fixture.h"

namespace {

class AxisPlanes : public ShellTest {
protected:
    void TearDown() override
    {
        // The lists are global, so entries left here would change the numbering in the next test.
        axis_plane_state().reset();
        ShellTest::TearDown();
    }
    static void Add(const char* name)
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
        mc_AxisAdd(name, o, x, y, z, 11, 249, false);
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        for (const StoredAxis& a : axis_plane_state().axes) out.push_back(a.name);
        return out;
    }
};

TEST_F(AxisPlanes, NamesAreStarredNumberedAndCut)
{
    // A star is put in front unless the name has one. Names used once stay without a number, while
    // the first of several also gets one: three times "A" gives *A[1], *A[2] and *A[3].
    for (const char* name : {"A", "A", "B", "A", "*Ref", ""}) Add(name);
    EXPECT_EQ(Names(), (std::vector<std::string>{"*A[1]", "*A[2]", "*B", "*A[3]", "*Ref", "*"}));
    mc_AxisClear();
    Add(std::string(60, 'n').c_str());
    Add(std::string(60, 'n').c_str());
    ASSERT_EQ(Names().size(), 2u);
    // Of 60 letters 39 remain after the star, 40 characters in all.
    EXPECT_EQ(Names()[0], "*" + std::string(39, 'n'));
    EXPECT_EQ(Names()[1].size(), kAxisNameMax);
}

TEST_F(AxisPlanes, AxisSystemsAreCreatedWithTheGivenAttributes)
{
    Add("Frame");
    mc_CreateAllAxis(30, 4, 10.0, false);
    EXPECT_TRUE(HostEntities().empty()) << "named view only";
    // The call that drew nothing left the list intact, so the same axis can be drawn now.
    mc_CreateAllAxis(30, 4, 10.0, true);
    const auto lines = HostEntities(ENT_LINE);
    EXPECT_EQ(lines.size(), 3u + 7u) << "three axes and the letter strokes";
    EXPECT_EQ(HostEntities(ENT_POINT).size(), 1u);
    EXPECT_EQ(HostEntities(ENT_NOTE).size(), 1u);
    for (const ent& e : lines) {
        EXPECT_EQ(e.level, 30);
        EXPECT_EQ(e.color, 4);
    }
}

TEST_F(AxisPlanes, PlaneOutlineIsASquareAroundTheOrigin)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    std::vector<db_list_ent_type*> made;
    mc_PlaneCreate(o, x, y, 13, 250, true, 10, &made);
    ASSERT_EQ(made.size(), 4u);
    // Size 10 is the full edge length, so each corner lies 5 from the origin in x and y.
    for (const ent& e : HostEntities(ENT_LINE)) {
        EXPECT_EQ(std::abs(e.ln.p1[0]), 5.0);
        EXPECT_EQ(std::abs(e.ln.p1[1]), 5.0);
        EXPECT_EQ(e.status & STATUS_BLANKED, 0) << "outlines are drawn visible";
    }
    made.clear();
    mc_PlaneCreate(o, x, y, 13, 250, false, 0, &made);
    EXPECT_TRUE(made.empty()) << "a plane of size 0 has no outline";
    mc_PlaneAdd("P", o, x, y, 2, 7, false);
    mc_PlaneCreateAll(4);
    // Four lines from the first outline, none from size 0 and four from the stored plane.
    EXPECT_EQ(HostEntities(ENT_LINE).size(), 8u);
}

}  // namespace
