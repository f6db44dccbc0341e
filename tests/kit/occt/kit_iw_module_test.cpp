// The kernel module as the kit finds it: loaded from its file it does what
// the linked one does; missing or foreign, every operation that needs it
// fails with the reason said, and none crashes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/base/kit_failure_report.h"
#include "tests/kit/occt/kit_iw_test_util.h"

namespace {

using namespace iw_test;

// Loads the module from the path for one test, the linked one after.
class ModuleFile : public Bridge {
protected:
    // The state is reset while the file's module is still in use, and only then is the module
    // switched. Keep this order, so that nothing held from one module is left over when the other
    // takes its place.
    void TearDown() override
    {
        Bridge::TearDown();
        kit_iw_use_kernel_module("");
    }
};

TEST_F(ModuleFile, TheBuiltModuleConvertsAsTheLinkedOneDoes)
{
    // A rational curve, so the weights are part of what the two modules must agree on.
    auto source = curve_test::QuarterCircle();
    Kit_IwCurveData linked;
    ASSERT_TRUE(kit_iw_read_bspline_curve(kit_iw_nurbs_curve_to_kernel(source), linked));
    // Kept to show later that a different module answered.
    const Kit_IwKernelTable* linkedTable = kit_iw_loaded_kernel();

    // The path of the built module comes from a macro set by the build.
    kit_iw_use_kernel_module(RIVU_KIT_KERNEL_MODULE_FILE);
    Kit_IwCurveData loaded;
    ASSERT_TRUE(kit_iw_read_bspline_curve(kit_iw_nurbs_curve_to_kernel(source), loaded))
        << kit_iw_kernel_problem();
    // Without this check the comparison could pass by asking the linked module twice.
    EXPECT_NE(kit_iw_loaded_kernel(), linkedTable);
    // Exact equality is right here: the same numbers go in, and both modules must hand them back
    // unchanged.
    EXPECT_EQ(loaded.knots, linked.knots);
    EXPECT_EQ(loaded.multiplicities, linked.multiplicities);
    EXPECT_EQ(loaded.weights, linked.weights);
    // Stops the test on a size mismatch, since the loop indexes both lists by the first one's
    // length.
    ASSERT_EQ(loaded.poles.size(), linked.poles.size());
    for (std::size_t i = 0; i < loaded.poles.size(); ++i) {
        EXPECT_EQ(loaded.poles[i].x, linked.poles[i].x);
        EXPECT_EQ(loaded.poles[i].y, linked.poles[i].y);
    }
    // Its refusals reach the kit's reports as the linked one's do.
    FailureReports reports;
    EXPECT_TRUE(kit_iw_nurbs_curve_to_kernel(
                    curve_test::Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {1, 0, 0}}, {1, -2}))
                    .IsNull());
    EXPECT_EQ(FailureReports::Lines(),
              std::vector<std::string>{"kernel: B-spline curve of degree 1 with 2 poles not handed "
                                       "to the kernel: weight -2 of pole 1 is not positive"});
    // The stored failure lacks the prefix "kernel: ", which is 8 characters long.
    EXPECT_EQ(kit_iw_state().lastFailure, FailureReports::Lines()[0].substr(8));
}

TEST_F(ModuleFile, WithoutAUsableModuleEveryOperationFailsWithTheReason)
{
    struct Case {
        const char* name;
        std::string path;
        // Only the start is compared, because in the missing-file case more text follows the final
        // colon.
        std::string reason;  // how the reported line starts, after "kernel: "
    };
    // The second case names a library that can be opened on Linux but offers no entry table, so it
    // fails one step later than the missing file.
    const Case cases[] = {
        {"no file there", "/nonexistent/librivu_kit_kernel.so",
         "geometry kernel module not found: /nonexistent/librivu_kit_kernel.so: "},
        {"a library without the table", "libm.so.6",
         "geometry kernel module libm.so.6 has no entry table"},
    };
    auto surface = Kit_SmartPtr<Kit_Surface>(CylinderQuarter(2, 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so that the failure seen comes from this module
        // path.
        kit_iw_state().reset();
        kit_iw_use_kernel_module(c.path);
        FailureReports reports;
        // Each entry returns true when its operation failed as it should: a null result, or for
        // the normal a status of 1 with the output left as it was.
        const std::function<bool()> operations[] = {
            [&] { return kit_iw_nurbs_curve_to_kernel(curve_test::Cubic()).IsNull(); },
            [&] {
                Kit_pnt n(7, 7, 7);
                return kit_iwapi_surface_normal_at(surface, 0.5, 0.5, n) == 1 && n.x == 7;
            },
            [&] { return !kit_iwapi_map_pcurve_on_surface(surface, PLine(0, 0, 1, 1), true); },
            [&] {
                return !kit_iwapi_offset_nurbs_curve_planar(
                    Kit_SmartPtr<Kit_Curve>(curve_test::Cubic()), 1.0, Kit_pnt(0, 0, 1));
            },
        };
        // All four run under one catcher, so the loop below sees the lines of all of them.
        for (const auto& failed : operations) EXPECT_TRUE(failed());
        ASSERT_FALSE(FailureReports::Lines().empty());
        for (const std::string& line : FailureReports::Lines()) {
            // rfind with position 0 tests whether the line starts with the text.
            EXPECT_EQ(line.rfind("kernel: " + c.reason, 0), 0u) << line;
        }
        EXPECT_EQ(kit_iw_kernel_problem().rfind(c.reason, 0), 0u) << kit_iw_kernel_problem();
        // A failed load leaves no table behind, not even the one used before the switch.
        EXPECT_EQ(kit_iw_loaded_kernel(), nullptr);
    }
}

}  // namespace
