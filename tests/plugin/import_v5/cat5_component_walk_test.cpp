#include "plugin/import_v5/cat5_component_walk.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/mc_tools.h"
#include "tests/plugin/import_v5/import_test_fixture.h"

namespace {

// Components are made only while the kit's API runs.
class ComponentWalk : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        if (!Kit_API::IsStarted()) {
            Kit_ErrorStatus status = kitNoError;
            api = Kit_API::StartAPI(Kit_string(std::string(mc_AppDataPath()).c_str()), status);
        }
        ASSERT_TRUE(Kit_API::IsStarted());
    }
    void TearDown() override
    {
        if (api != nullptr) Kit_API::EndAPI(api);
        ImportTest::TearDown();
    }
    Kit_API* api = nullptr;
};

class CountingWalker : public Cat5ComponentTreeWalker {
public:
    void OnInstance(const Kit_SmartPtr<Kit_Component>&) override { ++instances; }
    long instances = 0;
};

// A product whose instances each name the product of the next level, as
// many at each level: levels x width instance objects, width^levels paths.
Kit_SmartPtr<Kit_MainDoc> Lattice(int levels, int width)
{
    Kit_SmartPtr<Kit_MainDoc> document = Kit_MainDoc::Create();
    Kit_SmartPtr<Kit_Component> above =
        document->CreatePrototypeComponent(Kit_string("Top.CATProduct"), Kit_string("Top"), -1);
    document->SetRootComponent(above);
    for (int level = 0; level < levels; ++level) {
        const std::string name = "Level" + std::to_string(level);
        const Kit_SmartPtr<Kit_Component> below = document->CreatePrototypeComponent(
            Kit_string((name + ".CATProduct").c_str()), Kit_string(name.c_str()), -1);
        for (int i = 0; i < width; ++i) {
            above->AddChild(document->CreateInstanceComponent(
                below, Kit_string((name + "." + std::to_string(i)).c_str()), Kit_transfo()));
        }
        above = below;
    }
    return document;
}

TEST_F(ComponentWalk, ProductsListedManyTimesOverEndTheWalk)
{
    // Eight instances of the next product at each of twelve levels: 8^12
    // instances to walk. The walk stops with a line in the log; a small
    // assembly of the same shape is walked whole.
    struct Case {
        int levels;
        int width;
        long instances;  // -1: cut
    };
    for (const Case c : {Case{3, 4, 4 + 16 + 64}, Case{12, 8, -1}}) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels");
        cat5_ResetPartLog();
        const Kit_SmartPtr<Kit_MainDoc> document = Lattice(c.levels, c.width);
        CountingWalker walker;
        ASSERT_EQ(walker.Walk(document), 0);
        const bool cut = PartLog().find("products listed many times over") != std::string::npos;
        if (c.instances < 0) {
            EXPECT_LE(walker.instances, kMaxComponentVisits);
            EXPECT_TRUE(cut);
        } else {
            EXPECT_EQ(walker.instances, c.instances);
            EXPECT_FALSE(cut);
        }
    }
}

}  // namespace
