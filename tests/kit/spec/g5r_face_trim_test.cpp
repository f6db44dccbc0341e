// Face trimming through a recording stand-in of the decoder's steps, and
// the edge-list look-ups.
#include "kit/spec/g5r_face_trim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loops given as segment kinds; every step is written to a log.
class RecordingSteps : public g5r_FaceTrimSteps {
public:
    std::vector<std::vector<std::int32_t>> loops;  // empty: no loop for that boundary
    bool reversed = false;
    int fit = 0;
    std::string log;

    void PrepareSurfaceRange(bool& r) override { r = reversed; }
    int BoundaryCount() const override { return static_cast<int>(loops.size()); }
    bool BuildLoop(int b, std::vector<std::int32_t>& kinds) override
    {
        if (b >= BoundaryCount() || loops[static_cast<std::size_t>(b)].empty()) {
            return false;
        }
        kinds = loops[static_cast<std::size_t>(b)];
        return true;
    }
    void MoveAttachedValue(int b) override { log += "move" + std::to_string(b) + " "; }
    void ToggleSense() override { log += "toggle "; }
    int FitUvBox() override
    {
        log += "fit ";
        return fit;
    }
    void OrientLoop(int b) override { log += "orient" + std::to_string(b) + " "; }
    void BuildPcurve(int loop) override { log += "pcurve" + std::to_string(loop) + " "; }
    void FreeLoop(int b) override { log += "free" + std::to_string(b) + " "; }
};

TEST(FaceTrimTest, LoopsAndTheirPcurves)
{
    const std::int32_t m = g5r_kMarkedSegmentKind;
    struct Case {
        const char* name;
        std::vector<std::vector<std::int32_t>> loops;
        bool reversed;
        int fit;
        int result;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"no outer loop", {}, false, 0, 1, ""},
        {"outer loop of one segment", {{1}}, false, 0, 1, "free0 "},
        {"outer only", {{1, 2}}, false, 0, 0, "move0 fit pcurve0 free0 "},
        {"reversed", {{1, 2}}, true, 0, 0, "move0 toggle fit pcurve0 free0 "},
        {"fit fails", {{1, 2}}, false, 5, 5, "move0 fit free0 "},
        {"inner loops",
         {{1, 2}, {3}, {4, 5}},
         false,
         0,
         0,
         "move0 fit pcurve0 free0 move1 orient1 pcurve1 free1 move2 orient2 pcurve2 free2 "},
        {"marked outer loop",
         {{1, m}, {3}},
         false,
         0,
         0,
         "move0 fit free0 move1 orient1 pcurve1 free1 "},
        // A marked segment in one inner loop leaves the later loops their
        // p-curves.
        {"marked inner loop",
         {{1, 2}, {m}, {4}},
         false,
         0,
         0,
         "move0 fit pcurve0 free0 move1 orient1 free1 move2 orient2 pcurve2 free2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSteps steps;
        steps.loops = c.loops;
        steps.reversed = c.reversed;
        steps.fit = c.fit;
        EXPECT_EQ(g5r_cgm_build_face_trim(steps), c.result);
        EXPECT_EQ(steps.log, c.log);
    }
}

TEST(FaceTrimTest, EdgeListLookUps)
{
    int a = 0, b = 0, c = 0;
    std::vector<g5r_EdgeItem> items(4);
    items[0].object = &a;
    items[1].object = &b;
    items[2].object = &a;
    items[3].object = &c;
    items[1].start = 0.5;
    items[1].end = 2.0;
    items[1].startVertex = 7;
    items[3].start = g5r_kNoParameter;
    struct Case {
        const void* key;
        int hint;
        int index;
    };
    const std::vector<Case> cases = {
        {&a, 2, 2}, {&a, -1, 0}, {&a, 1, 0}, {&a, 9, 0}, {&b, 3, 1}, {&items, 0, -1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(g5r_find_item_index(k.key, k.hint, items), k.index);
    }
    EXPECT_EQ(g5r_find_item_index(&a, 0, {}), -1);

    g5r_EdgeItem range;
    bool found = false;
    EXPECT_TRUE(g5r_cgm_find_edge_param_range(&b, -1, items, range, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(range.end, 2.0);
    EXPECT_EQ(range.startVertex, 7);
    found = false;
    EXPECT_FALSE(g5r_cgm_find_edge_param_range(&c, -1, items, range, found));
    EXPECT_TRUE(found);  // found, but its start is unset
    found = false;
    EXPECT_FALSE(g5r_cgm_find_edge_param_range(&items, -1, items, range, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(range.start, g5r_kNoParameter);
    EXPECT_EQ(range.end, g5r_kNoParameter);
}

}  // namespace
