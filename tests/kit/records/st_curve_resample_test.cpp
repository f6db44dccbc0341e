// Chain order of a composite's segments: a segment is reversed only when
// that makes it meet the segment before it.
#include "kit/records/st_curve_resample.h"

#include <gtest/gtest.h>

#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "tests/kit/records/curve_builders.h"

namespace {

St_curve_entity* Line(double x0, double y0, double x1, double y1)
{
    return Wrap(100, MakeLine({x0, y0, 0}, {x1, y1, 0}));
}

struct Segment {
    double x0, y0, x1, y1;
};

TEST(StCurveResampleTest, SegmentsReversedOnlyWhenThatChainsThem)
{
    struct Case {
        const char* name;
        std::vector<Segment> segments;
        std::vector<double> startsX;  // x of each segment's start afterwards
    };
    // In the second row, segment two ends at (1, 0), where segment one ends, so it is turned and
    // now ends at (1, 1). Segment three is judged against that new end and is turned as well. In
    // the third row the gap is 0.0005, under the 0.001 passed below. In the last row, turning the
    // first segment would close the chain, but it must stay as it is.
    const Case cases[] = {
        {"chained already", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}}, {0, 1, 1}},
        {"second and third turned", {{0, 0, 1, 0}, {1, 1, 1, 0}, {0, 1, 1, 1}}, {0, 1, 1}},
        {"within the tolerance", {{0, 0, 1, 0}, {1.5, 1, 1.0005, 0}}, {0, 1.0005}},
        {"meeting neither way stays", {{0, 0, 1, 0}, {3, 3, 2, 2}}, {0, 3}},
        {"the first is never turned", {{1, 0, 0, 0}, {1, 0, 1, 1}}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        St_composite_curve* composite = st_new_composite_curve();
        const auto n = static_cast<std::int32_t>(c.segments.size());
        composite->count = n;
        composite->segments = st_new_ptr_array<void>(n);
        for (std::int32_t i = 0; i < n; ++i) {
            const Segment& s = c.segments[static_cast<std::size_t>(i)];
            St_composite_curve_segment* segment = st_new_composite_curve_segment();
            segment->parent = Line(s.x0, s.y0, s.x1, s.y1);
            composite->segments[i] = segment;
        }
        st_curve_resample(composite, 0.001);
        for (std::int32_t i = 0; i < n; ++i) {
            St_coords start;
            // Read through the segment accessor after the resample, so the check sees the
            // direction the composite reports, however the reversal is stored. Only x is compared,
            // so a new case needs segments whose two ends differ in x wherever a turn must show.
            st_curve_start_point(st_composite_segment_curve(composite, i), &start);
            EXPECT_NEAR(start.x, c.startsX[static_cast<std::size_t>(i)], 1e-12) << i;
        }
        st_free_composite_curve(composite);
    }
    // A null composite has to be accepted; the check is simply that the call returns.
    st_curve_resample(nullptr, 0.001);
}

}  // namespace
