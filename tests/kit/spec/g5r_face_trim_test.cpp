// Face trimming through a recording stand-in of the decoder's steps.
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
    // The range check comes first, so asking for boundary 0 when there are no loops returns false
    // instead of indexing an empty vector. An empty entry is refused the same way, and in both
    // cases kinds is left as it was.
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
        // A value other than zero stands for a failed fit and has to come back as the result of
        // the whole trim: the "fit fails" case sets 5 and expects 5, with no p-curve built.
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
    // One segment is too few for the outer loop, which is freed with result 1 before any move or
    // fit, but enough for an inner loop such as {3}. A marked segment costs only its own loop the
    // p-curve, and the result stays 0.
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
        // The log is compared as one string, so it fixes the order as well as the set of steps:
        // the fit comes before pcurve0, inner loops are oriented instead of fitted, and each loop
        // that was built is freed once, even after a failed fit.
        EXPECT_EQ(steps.log, c.log);
    }
}

}  // namespace
