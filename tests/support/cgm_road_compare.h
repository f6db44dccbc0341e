// Runs the direct road and the record road over the same CGM curve or
// surface object and compares the points they place at the same stream
// parameters, for the tests that keep the two roads in step.
#pragma once

#include <cstdint>
#include <string>

class g5r_CgmReader;

namespace rivu_test {

struct CgmRoadComparison {
    int parameters = 0;  // stream parameters tried
    int agreed = 0;      // both roads gave a point, and the same one
    int disagreed = 0;   // both gave a point, but apart
    int directOnly = 0, recordOnly = 0, neither = 0;
    double worst = 0;   // the largest distance between the roads' points
    std::string where;  // the parameter of the worst distance, as text
};

// The curve object (100-130, 191-193) sampled across its stored range (a
// derived curve's across its basis')
// (a 150-170 p-curve through its curve on a surface, not alone); false when
// the object gives no usable range to sample. tolerance: relative to the
// curve's size (at least 1).
bool CompareCurveRoads(g5r_CgmReader& reader, std::int32_t key, double tolerance,
                       CgmRoadComparison& out);

// Whether the curve on surfaces comes down its carriers to a space curve,
// or to a p-curve on a surface of the decode step (g5r_cgm_decodes_surface),
// and that surface's key (-1 for a space curve) when surface is given.
bool CurveOnDecodedSurfaces(const g5r_CgmReader& reader, std::int32_t key,
                            std::int32_t* surface = nullptr);

// The two ends of a decoded curve (100-130, 150-170) as each road trims it
// to the stored range: the direct road given that range as the edge's,
// the record road by its own trims (space splines at their nodes, which
// is where every real one's range lies). False when it does not decode.
bool CompareCurveEnds(g5r_CgmReader& reader, std::int32_t key, double tolerance,
                      CgmRoadComparison& out);

// The surface object (every type g5r_cgm_decode_surface takes, the
// rolling-ball fillet and the wrappers) sampled on a grid of stream
// parameters inside its stored ranges (a swept surface's profile over its
// own range, a placed one over its basis', a wrapper over its carrier's);
// false when the object does not decode or gives no range to sample.
bool CompareSurfaceRoads(g5r_CgmReader& reader, std::int32_t key, double tolerance,
                         CgmRoadComparison& out);

}  // namespace rivu_test
