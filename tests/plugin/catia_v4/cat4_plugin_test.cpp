// The typed table over the loaded V4 plug-in, against the stand-in library
// loaded from a host folder: every name the binding asks for is there, the
// build that lacks one is refused, and calls through the table reach the
// stand-in's models.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/catia_v4/cat4_plugin.h"
#include "plugin/shell/v4_plugin_loader.h"
#include "tests/support/v4_host_dir.h"
#include "tests/support/v4_model_builder.h"

using rivu::test::V4HostDir;
using rivu::test::V4ModelBuilder;

namespace {

// The loaded library and its function table live outside the fixture, so the loader is reset on
// both sides of each test. Without the first reset a library left loaded by an earlier test could
// satisfy these checks, and without the second one a library loaded here would stay for the next
// test.
class Cat4Plugin : public ::testing::Test {
protected:
    void SetUp() override { ResetV4PluginLoader(); }
    void TearDown() override { ResetV4PluginLoader(); }
};

TEST_F(Cat4Plugin, StandInExportsEveryNameTheBindingAsks)
{
    ASSERT_TRUE(cat_LoadV4Plugin(rivu::test::v4_standin_library())) << V4PluginLoadError();
    for (const std::string_view name : V4PluginFunctionNames()) {
        EXPECT_NE(V4PluginFunction(name), nullptr) << name;
    }
    EXPECT_TRUE(cat4_fn().complete());
}

// Loading is all or nothing: one absent name leaves no library loaded, an error text set and the
// table empty, not partly filled.
TEST_F(Cat4Plugin, BuildLackingOneNameIsRefusedAndOnlyThatNameIsMissing)
{
    const std::string missing = rivu::test::v4_standin_missing_name();
    EXPECT_FALSE(cat_LoadV4Plugin(rivu::test::v4_standin_missing_library()));
    EXPECT_FALSE(V4PluginLoaded());
    EXPECT_FALSE(V4PluginLoadError().empty());
    EXPECT_EQ(cat4_fn().rdentype, nullptr);
    EXPECT_FALSE(cat4_fn().complete());

    // The refused load left no library to query, so the test opens the same one itself. The
    // binding is then tried alone on that handle, which shows that the refusal comes from there.
    void* module = dlopen(rivu::test::v4_standin_missing_library().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_FALSE(cat_BindV4PluginFunctions(module));
    std::vector<std::string> absent;
    for (const std::string_view name : V4PluginFunctionNames()) {
        // dlsym needs a terminated C string and a string_view promises none, hence the temporary
        // std::string. The names are kept as copies, so the comparison can wait until the library
        // is closed.
        if (dlsym(module, std::string(name).c_str()) == nullptr) absent.emplace_back(name);
    }
    dlclose(module);
    EXPECT_EQ(absent, std::vector<std::string>{missing});
}

TEST_F(Cat4Plugin, HostFolderHoldsTheStandInOnlyWhenAsked)
{
    const std::pair<V4HostDir::Plugin, bool> cases[] = {
        {V4HostDir::Plugin::Full, true},
        {V4HostDir::Plugin::MissingOne, false},
        {V4HostDir::Plugin::None, false},
    };
    for (const auto& [plugin, loads] : cases) {
        V4HostDir host(plugin);
        ASSERT_TRUE(host.ok());
        EXPECT_EQ(cat_LoadV4Plugin(host.plugin_path()), loads) << host.plugin_path();
        EXPECT_EQ(cat4_fn().complete(), loads);
        // Unloading ends each round; otherwise the table filled by the Full case would still be
        // complete when the next folder is refused.
        cat_UnloadV4Plugin();
    }
}

TEST_F(Cat4Plugin, TableFollowsLoadsAndUnloads)
{
    EXPECT_EQ(cat4_fn().rdentype, nullptr);
    ASSERT_TRUE(cat_LoadV4Plugin(rivu::test::v4_standin_library()));
    EXPECT_NE(cat4_fn().rdentype, nullptr);
    cat_UnloadV4Plugin();
    // Never a pointer into a library that was freed.
    EXPECT_EQ(cat4_fn().rdentype, nullptr);
    EXPECT_FALSE(cat4_fn().complete());
    // A second load after an unload must fill the table again.
    ASSERT_TRUE(cat_LoadV4Plugin(rivu::test::v4_standin_library()));
    EXPECT_TRUE(cat4_fn().complete());
}

TEST_F(Cat4Plugin, FunctionsNoFamilyServesRefuse)
{
    ASSERT_TRUE(cat_LoadV4Plugin(rivu::test::v4_standin_library()));
    for (const char* name : {"tr3Dpt", "horners", "rd_ses_init"}) {
        // The lookup by name gives a pointer without a useful type, so the test supplies the
        // signature int(int) before it calls.
        auto refuse = reinterpret_cast<int (*)(int)>(V4PluginFunction(name));
        ASSERT_NE(refuse, nullptr) << name;
        EXPECT_EQ(refuse(1), -1) << name;
    }
}

// A model read through the table: the walk, the attributes and a point
// seen through a ditto.
TEST_F(Cat4Plugin, TableCallsReachTheStandInsModel)
{
    V4HostDir host;
    ASSERT_TRUE(host.ok());
    V4ModelBuilder b("THROUGH TABLE");
    b.unit(25.4);
    const int s = b.set(b.master(), "S");
    const int p = b.point(s, {1, 2, 3}, rivu::test::V4Attributes{1, 4, 7, 0, "P"});
    const int detail = b.detail();
    const int q = b.point(detail, {1, 0, 0});
    // The ditto turns the detail by 90 degrees about z and then moves it by (0, 0, 10); the
    // coordinates checked further down follow from this.
    const int ditto = b.ditto(s, detail, rivu::test::v4_placement_z(90, {0, 0, 10}));
    b.text3d(p, "NOTE", {0, 0, 1});
    const std::string path = host.file("table.model");
    ASSERT_TRUE(b.write(path));

    ASSERT_TRUE(cat_LoadV4Plugin(host.plugin_path())) << V4PluginLoadError();
    const Cat4CoreFunctions& fn = cat4_fn();
    ASSERT_TRUE(fn.complete());
    // Success is 1 here, while the other calls of this test answer 0.
    EXPECT_EQ(fn.exp_chk_file(path.c_str()), 1);
    ASSERT_EQ(fn.ckV4mdl(path.c_str()), 0);
    char name[V4P_MODEL_NAME_SIZE] = {};
    ASSERT_EQ(fn.rdinimdl(path.c_str(), name), 0);
    EXPECT_STREQ(name, "THROUGH TABLE");
    double unit = 0;
    ASSERT_EQ(fn.rdmoduni(&unit), 0);
    EXPECT_EQ(unit, 25.4);

    int master = 0, set = 0, entity = 0;
    ASSERT_EQ(fn.rdmstwsp(&master), 0);
    ASSERT_EQ(fn.rdwspset(master, 0, &set), 0);
    EXPECT_EQ(set, s);
    std::vector<int> entities;
    // The call takes the previous entity and overwrites it with the next one, starting from 0. The
    // walk ends on a failure or on entity 0, and q must not turn up because it lies in the
    // detail's workspace.
    for (entity = 0; fn.rdsetent(set, entity, &entity) == 0 && entity > 0;) {
        entities.push_back(entity);
    }
    EXPECT_EQ(entities, (std::vector<int>{p, ditto}));

    int type = 0, subtype = 0, show = 0, colour = 0, layer = 0;
    ASSERT_EQ(fn.rdentype(ditto, &type, &subtype), 0);
    EXPECT_EQ(type, 28);
    ASSERT_EQ(fn.rdentattr(p, &show, &colour, &layer), 0);
    EXPECT_EQ(colour, 4);
    EXPECT_EQ(layer, 7);

    int detail_out = 0;
    ASSERT_EQ(fn.rdditpar(master, set, ditto, &detail_out), 0);
    EXPECT_EQ(detail_out, detail);
    // From here until rdrm3Ddi coordinates are seen through the ditto: q at (1, 0, 0) turns to (0,
    // 1, 0) and moves to (0, 1, 10).
    ASSERT_EQ(fn.rdmkcurd(master, set, ditto), 0);
    int n = 0;
    ASSERT_EQ(fn.rdmatlen(q, &n), 0);
    // This must be an ASSERT: a longer block would overrun the three doubles of xyz.
    ASSERT_EQ(n, 3);
    double xyz[3] = {};
    ASSERT_EQ(fn.rdmatblk(q, xyz), 0);
    EXPECT_NEAR(xyz[0], 0, 1e-12);
    EXPECT_NEAR(xyz[1], 1, 1e-12);
    EXPECT_NEAR(xyz[2], 10, 1e-12);
    ASSERT_EQ(fn.rdrm3Ddi(), 0);

    int count = 0;
    char** texts = nullptr;
    double *points = nullptr, *heights = nullptr, *angles = nullptr;
    ASSERT_EQ(fn.rden3Dtx(p, &count, &texts, &points, &heights, &angles), 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(texts[0], "NOTE");
    EXPECT_EQ(points[2], 1);
    // The caller owns the four blocks and hands each back to the plug-in's own odxfree, the array
    // of texts in a single call.
    for (void* block : {static_cast<void*>(texts), static_cast<void*>(points),
                        static_cast<void*>(heights), static_cast<void*>(angles)}) {
        EXPECT_EQ(fn.odxfree(block), 0);
    }
    EXPECT_EQ(fn.freemod(), 0);
    // With the model freed, the call that gave the unit above has nothing to read and answers with
    // a negative code.
    EXPECT_LT(fn.rdmoduni(&unit), 0);
}

}  // namespace
