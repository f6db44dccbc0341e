#include "plugin/import_v5/cat5_node_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model/kit_node.h"
#include "plugin/import_v5/cat5_log.h"
#include "tests/plugin/import_v5/import_test_fixture.h"

namespace {

using NodeWalk = ImportTest;

class CountingWalker : public Cat5NodeWalker {
public:
    void OnNodeBegin(const Kit_SmartPtr<Kit_Node>& node) override
    {
        ++visits;
        seen.push_back(node->GetId());
    }
    long visits = 0;
    std::vector<int> seen;
};

TEST_F(NodeWalk, NodesListedByManyParentsEndTheWalk)
{
    // Levels of group nodes, each node listing every node of the next level
    // (as containers met again in a damaged feature tree are listed): walked
    // once per path, eight wide and twelve deep or two wide and forty deep
    // never ends. The walk stops with a line in the log.
    struct Shape {
        int width;
        int levels;
    };
    for (const Shape shape : {Shape{8, 12}, Shape{2, 40}}) {
        SCOPED_TRACE(std::to_string(shape.width) + " wide");
        cat5_ResetPartLog();
        int id = 0;
        const Kit_SmartPtr<Kit_Node> root(new Kit_Node(id++, Kit_string("Root"), kitNodeGroup, 0));
        std::vector<Kit_SmartPtr<Kit_Node>> above{root};
        for (int level = 0; level < shape.levels; ++level) {
            std::vector<Kit_SmartPtr<Kit_Node>> below;
            for (int i = 0; i < shape.width; ++i) {
                below.emplace_back(new Kit_Node(id++, Kit_string("Set"), kitNodeGroup, 0));
            }
            for (const Kit_SmartPtr<Kit_Node>& parent : above) {
                for (const Kit_SmartPtr<Kit_Node>& child : below) parent->AddChild(child);
            }
            above = below;
        }
        CountingWalker walker;
        walker.Walk(root);
        EXPECT_LT(walker.visits, 1000000);
        // The first path goes down to the last level.
        ASSERT_GT(walker.seen.size(), static_cast<std::size_t>(shape.levels));
        EXPECT_EQ(walker.seen[static_cast<std::size_t>(shape.levels)], id - shape.width);
        EXPECT_NE(PartLog().find("nodes listed by many parents"), std::string::npos);
    }
}

TEST_F(NodeWalk, ANodeListedTwiceIsWalkedTwice)
{
    // A container met again is listed under both parents and walked under
    // both: the walk's budget leaves such trees whole.
    cat5_ResetPartLog();
    const Kit_SmartPtr<Kit_Node> root(new Kit_Node(0, Kit_string("Root"), kitNodeGroup, 0));
    const Kit_SmartPtr<Kit_Node> body(new Kit_Node(1, Kit_string("Body"), kitNodeGroup, 0));
    const Kit_SmartPtr<Kit_Node> pad(new Kit_Node(2, Kit_string("Pad"), kitNodeBody, 7));
    body->AddChild(pad);
    root->AddChild(body);
    root->AddChild(body);
    CountingWalker walker;
    walker.Walk(root);
    EXPECT_EQ(walker.seen, (std::vector<int>{0, 1, 2, 1, 2}));
    EXPECT_EQ(PartLog().find("nodes listed by many parents"), std::string::npos);
}

// An annotation set the import cannot take is a shortfall of the import;
// one the user turned off (load_mbd) is only passed over, said in the log.
TEST_F(NodeWalk, AnnotationSetsTurnedOffAreNoShortfall)
{
    struct Case {
        std::int32_t load_mbd;
        const char* shortfall;  // empty: none
        const char* logged;
        int warnings;
    };
    const Case cases[] = {
        {1, "1 annotation set not imported: its annotations could not be read",
         "Warning: V5 import - annotation set Annotations.1 (0 annotations) not imported: its "
         "annotations could not be read",
         1},
        {0, "",
         "V5 import - annotation set Annotations.1 (0 annotations) passed over: "
         "model-based-definition import is off (load_mbd)",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load_mbd);
        NextImport();
        V5().load_mbd = c.load_mbd;
        const Kit_SmartPtr<Kit_Node> set(
            new Kit_Node(1, Kit_string("Annotations.1"), kitNodeAnnotationSet, 3));
        Cat5NodeImporter importer;
        importer.OnAnnotationSet(set);
        EXPECT_EQ(cat5_ShortfallText(), c.shortfall);
        EXPECT_NE(PartLog().find(c.logged), std::string::npos) << PartLog();
        EXPECT_EQ(cat5_log_state().warnings, c.warnings);
    }
}

}  // namespace
