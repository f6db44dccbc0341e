/*
 * Builds line, circle and transformation records with the constructors and compares their fields
 * with values worked out by hand. Each test frees what it made and then expects the fixture's
 * Outstanding() count to be zero, so a record added to a test must be released before that last
 * check.
 */
#include "kit/records/st_curve_records.h"

#include <cmath>

#include "records_fixture.h"

namespace {

using CurveRecordsTest = RecordsTest;

TEST_F(CurveRecordsTest, LinesFromPoints)
{
    struct Case {
        double p1[3];
        double p2[3];
        double magnitude;
        double orientation[3];
    };
    // The first row is a 3-4-5 triangle: length 5, unit direction (3/5, 4/5, 0). The second has
    // coinciding points, where dividing by the length would give NaN; a zero direction is expected
    // instead.
    const Case cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 5.0, {0.6, 0.8, 0.0}},
        {{1, 1, 1}, {1, 1, 1}, 0.0, {0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        St_line* line = st_new_line_from_points(c.p1, c.p2);
        EXPECT_DOUBLE_EQ(line->direction->magnitude, c.magnitude);
        EXPECT_DOUBLE_EQ(line->direction->orientation->x, c.orientation[0]);
        EXPECT_DOUBLE_EQ(line->direction->orientation->y, c.orientation[1]);
        EXPECT_EQ(line->further_point->x, c.p1[0]);
        EXPECT_EQ(line->end->y, c.p2[1]);
        EXPECT_EQ(line->last, 1.0);
        st_free_line(line);
    }
    St_coords* a = st_new_coords_xyz(1, 1, 5);
    St_coords* b = st_new_coords_xyz(4, 5, 5);
    // The 2D line drops z, so start z is 0 although a has 5. Its orientation keeps the raw
    // difference, 4 - 1 = 3, not the unit value 0.6.
    St_line* flat = st_new_line_2d(a, b);
    EXPECT_EQ(flat->start->z, 0.0);
    EXPECT_EQ(flat->direction->orientation->x, 3.0);
    EXPECT_EQ(flat->direction->magnitude, 5.0);
    EXPECT_EQ(flat->further_point, nullptr);
    st_free_line(flat);
    st_release_coords(a);
    st_release_coords(b);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CurveRecordsTest, CirclesInTheirFrames)
{
    St_conic* xy = st_new_circle_xy(1, 2, 3);
    // Asserted before the cast below, because static_cast does not check what the item points to.
    ASSERT_EQ(xy->position->kind, 13);
    const auto* placement = static_cast<const St_axis2_placement_3d*>(xy->position->item);
    EXPECT_EQ(placement->location->y, 2.0);
    EXPECT_EQ(placement->axis->z, 1.0);
    EXPECT_EQ(xy->first, 3.0);
    EXPECT_EQ(xy->second, 0.0);
    const double centre[3] = {0, 0, 1};
    const double first[3] = {0, 1, 0};
    const double second[3] = {1, 0, 0};
    St_conic* framed = st_new_circle_from_frame(centre, first, second, 4);
    EXPECT_EQ(framed->second, 1.0);
    EXPECT_EQ(static_cast<const St_axis2_placement_3d*>(framed->position->item)->ref_direction->y,
              1.0);
    st_free_conic(xy);
    st_free_conic(framed);
    St_transformation* identity = st_new_identity_transformation();
    EXPECT_EQ(identity->y_axis->y, 1.0);
    EXPECT_EQ(identity->scale, 1.0);
    st_free_transformation(identity);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
