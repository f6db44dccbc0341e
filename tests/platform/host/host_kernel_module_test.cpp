// The geometry kernel module: loaded on the first call that needs the
// kernel and not before, and a module that cannot be loaded is said, never
// a crash.
#include "platform/host/host_kernel.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "platform/host/host_db.h"
#include "platform/host/host_solids.h"
#include "tests/platform/host/host_test_util.h"
#include "tests/support/host/sld_tables.h"

namespace rivu::host::test {
namespace {

bool Loaded(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
}

// Run in a process of its own, where nothing has made a solid yet.
TEST(HostKernelModuleTest, LoadedOnFirstUseOnly)
{
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    EXPECT_EXIT(
        {
            host_state().reset();
            const bool before = Loaded(KernelModulePath());
            // Nothing to list: the listing needs no kernel.
            const bool listed = SolidListing().empty() && LoadedHostKernel() == nullptr;
            const rivu_test::SldResult r = rivu_test::BoxTables(1, rivu_test::BoxOptions{}).Import(0);
            const bool after = Loaded(KernelModulePath()) && LoadedHostKernel() != nullptr;
            std::exit(!before && listed && r.made != 0 && after ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class MissingKernelModuleTest : public ::testing::Test {
protected:
    void SetUp() override { host_state().reset(); }
    void TearDown() override
    {
        UseKernelModule("");
        host_state().reset();
    }
};

// Each way a module can fail to load: every solid function refuses with
// the reason in the host's last error, and the document goes on.
TEST_F(MissingKernelModuleTest, EachFailureIsSaid)
{
    const std::string folder = KernelModulePath().substr(0, KernelModulePath().rfind('/') + 1);
    const std::string other = folder + "librivu_platform.so";
    struct Case {
        std::string path;
        std::string said;  // the start of the reason
    } cases[] = {
        {"/nonexistent/kernel.so", "geometry kernel module not found: /nonexistent/kernel.so: "},
        {other, "geometry kernel module " + other + " has no entry table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        UseKernelModule(c.path);
        host_state().reset();
        const rivu_test::SldResult r = rivu_test::BoxTables(1, rivu_test::BoxOptions{}).Import(0);
        EXPECT_EQ(r.made, 0);
        EXPECT_EQ(r.code, kSldErrUnknownKernel);
        EXPECT_EQ(host_last_error().rfind(c.said, 0), 0u) << host_last_error();
        EXPECT_EQ(KernelModuleProblem(), host_last_error());

        sld_stitch_struct rec{};
        int n = -1;
        db_list_ent_type** made = nullptr;
        stitchSurfaces(&rec, nullptr, nullptr, &n, &made);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(host_last_error().rfind(c.said, 0), 0u) << host_last_error();
        EXPECT_EQ(sld_convert_tags_to_mc_ents(0, nullptr, 0.01, 0, 0, 0), 0);
        // The rest of the host works without the kernel.
        EXPECT_NE(StorePoint(1, 2, 3), nullptr);
    }
}

}  // namespace
}  // namespace rivu::host::test
