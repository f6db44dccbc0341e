// Trimming of a face the geometry decoder holds as a bounded surface: the
// surface's parameter box fitted to the outer loop, the loops oriented and
// a parameter-space curve built for every loop. The steps themselves
// (loops as composite-curve records, box fitting, p-curves) are the
// decoder's; it hands them in through g5r_FaceTrimSteps.
#pragma once

#include <cstdint>
#include <vector>

// Curve kind of a marked segment: a loop holding one gets no p-curve.
inline constexpr std::int32_t g5r_kMarkedSegmentKind = -155;

class g5r_FaceTrimSteps {
public:
    virtual ~g5r_FaceTrimSteps() = default;
    // Prepares the surface's range; reversed says whether the face's
    // parametrisation runs the other way.
    virtual void PrepareSurfaceRange(bool& reversed) = 0;
    virtual int BoundaryCount() const = 0;
    // Builds the loop of boundary b (0 the outer one) and gives the curve
    // kinds of its segments; false when the boundary gives no loop.
    virtual bool BuildLoop(int b, std::vector<std::int32_t>& segmentKinds) = 0;
    // Moves the boundary's attached value to its loop.
    virtual void MoveAttachedValue(int b) = 0;
    virtual void ToggleSense() = 0;
    // Fits the parameter box to the outer loop: 0, or a failure status.
    virtual int FitUvBox() = 0;
    virtual void OrientLoop(int b) = 0;
    virtual void BuildPcurve(int loop) = 0;
    virtual void FreeLoop(int b) = 0;
};

// 0 done; 1 when the face has no outer loop or its outer loop has exactly
// one segment; else the box fitting's status. Each loop's own segments
// decide whether it gets a p-curve.
int g5r_cgm_build_face_trim(g5r_FaceTrimSteps& steps);
