#include "kit/spec/g5r_face_trim.h"

#include <algorithm>

namespace {

bool HasMarkedSegment(const std::vector<std::int32_t>& kinds)
{
    return std::find(kinds.begin(), kinds.end(), g5r_kMarkedSegmentKind) != kinds.end();
}

}  // namespace

int g5r_cgm_build_face_trim(g5r_FaceTrimSteps& steps)
{
    bool reversed = false;
    steps.PrepareSurfaceRange(reversed);
    std::vector<std::int32_t> kinds;
    if (!steps.BuildLoop(0, kinds)) {
        return 1;
    }
    if (kinds.size() == 1) {
        steps.FreeLoop(0);
        return 1;
    }
    steps.MoveAttachedValue(0);
    if (reversed) {
        steps.ToggleSense();
    }
    const int fitted = steps.FitUvBox();
    if (fitted != 0) {
        steps.FreeLoop(0);
        return fitted;
    }
    if (!HasMarkedSegment(kinds)) {
        steps.BuildPcurve(0);
    }
    steps.FreeLoop(0);
    // Each inner loop is judged by its own segments: a marked segment in one
    // loop does not take the p-curves of the loops after it.
    for (int b = 1; b < steps.BoundaryCount(); ++b) {
        kinds.clear();
        if (!steps.BuildLoop(b, kinds)) {
            continue;
        }
        steps.MoveAttachedValue(b);
        steps.OrientLoop(b);
        if (!HasMarkedSegment(kinds)) {
            steps.BuildPcurve(b);
        }
        steps.FreeLoop(b);
    }
    return 0;
}
