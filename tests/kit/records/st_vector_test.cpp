/*
 * Checks the st_ vector, frame, intersection and small numerical routines against results worked
 * out by hand. Many tests walk a table of cases, and output arguments are often filled with a
 * marker first, so that a call which must fail can be shown to leave them alone. Return
 * conventions differ between routines: normalising gives 1 on success, while the line intersection
 * and the matrix product give 0. The last test also allocates lines, points and a polyline, and
 * ends by expecting the fixture's outstanding count to be zero.
 */
#include "kit/records/st_vector.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "kit/records/st_constructors.h"
#include "kit/records/st_numerical.h"
#include "records_fixture.h"

namespace {

using VectorTest = RecordsTest;
constexpr double kPi = std::numbers::pi;

TEST_F(VectorTest, NormalizeLeavesShortVectorsAlone)
{
    // A length of 1e-9 counts as too short: the call returns 0 and must not write, which the 7
    // placed in destination makes visible.
    St_cartesian_point tiny;
    tiny.x = 1e-9;
    St_cartesian_point destination;
    destination.x = 7;
    EXPECT_EQ(st_normalize(&tiny, &destination, 3), 0);
    EXPECT_EQ(destination.x, 7);
    // Only y and z are set, so the expected values need x to start at zero. The length is then 5,
    // giving 3/5 = 0.6 and 4/5 = 0.8.
    St_cartesian_point v;
    v.y = 3;
    v.z = 4;
    EXPECT_EQ(st_normalize_in_place(&v, 3), 1);
    EXPECT_DOUBLE_EQ(v.y, 0.6);
    EXPECT_DOUBLE_EQ(v.z, 0.8);
}

TEST_F(VectorTest, AnglesOfPlaneVectorsAndNormalisation)
{
    struct Case {
        double x, y, angle;
    };
    // Angles run above 0 up to and including 2 pi, so the positive x direction gives 2 pi and not
    // 0. The null vector gives 3 pi / 2, the same as straight down.
    const Case cases[] = {{1, 0, 2 * kPi},      {0, 1, kPi / 2},      {0, 0, 3 * kPi / 2},
                          {-1, 0, kPi},         {0, -1, 3 * kPi / 2}, {1, -1, 7 * kPi / 4},
                          {-1, 1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4}};
    for (const Case& c : cases)
        EXPECT_NEAR(st_angle_of_vector(c.x, c.y), c.angle, 1e-12) << c.x << "," << c.y;
    // A value just under a full turn snaps to exactly 0, yet minus one full turn comes out as 2
    // pi. 7 lies past one turn and loses 2 pi, leaving about 0.717.
    EXPECT_EQ(st_angle_normalize_2pi(2 * kPi - 1e-9), 0.0);
    EXPECT_NEAR(st_angle_normalize_2pi(-2 * kPi), 2 * kPi, 1e-12);
    EXPECT_NEAR(st_angle_normalize_2pi(7), 7 - 2 * kPi, 1e-12);
}

TEST_F(VectorTest, FramesFromAxisAndReference)
{
    struct Case {
        bool has_axis;
        double axis[3];
        bool has_reference;
        double reference[3];
        double first[3];
        double second[3];
    };
    // The second vector is the axis crossed with the first. In the third row the reference (1, 0,
    // 1) loses its part along z, (0, 0, 1), and leaves (1, 0, 0). With neither input the frame is
    // the plain x, y one.
    const Case cases[] = {
        {true, {0, 0, 1}, false, {}, {1, 0, 0}, {0, 1, 0}},
        {true, {1, 0, 0}, false, {}, {0, 1, 0}, {0, 0, 1}},
        {true, {0, 0, 1}, true, {1, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {false, {}, false, {}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        St_cartesian_point axis;
        axis.x = c.axis[0];
        axis.y = c.axis[1];
        axis.z = c.axis[2];
        St_cartesian_point reference;
        reference.x = c.reference[0];
        reference.y = c.reference[1];
        reference.z = c.reference[2];
        St_cartesian_point f1, f2, f3;
        St_cartesian_point* frame[3] = {&f1, &f2, &f3};
        // Null stands for an input that is not given; the zeros such a row holds are never passed
        // as a vector.
        st_build_axes(3, c.has_axis ? &axis : nullptr, c.has_reference ? &reference : nullptr,
                      frame);
        EXPECT_NEAR(f1.x, c.first[0], 1e-12);
        EXPECT_NEAR(f1.y, c.first[1], 1e-12);
        EXPECT_NEAR(f1.z, c.first[2], 1e-12);
        EXPECT_NEAR(f2.x, c.second[0], 1e-12);
        EXPECT_NEAR(f2.y, c.second[1], 1e-12);
        EXPECT_NEAR(f2.z, c.second[2], 1e-12);
    }
}

TEST_F(VectorTest, CollinearityAndIntersections)
{
    // The last three values of each initialiser are x, y and z.
    St_coords a{3, 0, 0, 0, 0, 0};
    St_coords b{3, 0, 0, 1, 1, 0};
    St_coords c{3, 0, 0, 2, 2, 0};
    St_coords off{3, 0, 0, 2, 3, 0};
    EXPECT_TRUE(st_points_collinear(&a, &b, &c, 1e-8));
    EXPECT_FALSE(st_points_collinear(&a, &b, &off, 1e-8));
    // A repeated point leaves two distinct points at most, and those are on one line whatever the
    // third argument is.
    EXPECT_TRUE(st_points_collinear(&a, &a, &off, 1e-8));
    // The line is y = x and the point is (2, 3), so the distance is |3 - 2| / sqrt(2) = sqrt(0.5).
    EXPECT_NEAR(st_point_line_distance(&off, &a, &c), std::sqrt(0.5), 1e-12);
    const double q[3] = {0, 0, 5};
    const double l[3] = {1, 2, 0};
    const double d[3] = {0, 0, 1};
    const double n[3] = {0, 0, 2};
    double out[3] = {9, 9, 9};
    // The plane passes through q with normal n, the line through l along d. The step along d is
    // n.(q - l) / n.d = 10 / 2 = 5, so z becomes 5; the normal need not have unit length.
    ASSERT_NE(st_line_plane_intersection(q, l, out, d, n), nullptr);
    EXPECT_DOUBLE_EQ(out[2], 5.0);
    // This direction is at right angles to the normal, so the divisor n.d is 0 and null is
    // returned.
    const double parallel[3] = {1, 0, 0};
    EXPECT_EQ(st_line_plane_intersection(q, l, out, parallel, n), nullptr);
}

TEST_F(VectorTest, NumericalRoutinesOnPlainVectors)
{
    const double x[3] = {1, 0, 0};
    const double y[3] = {0, 1, 0};
    const double up[3] = {0, 0, 1};
    const double down[3] = {0, 0, -1};
    const double none[3] = {0, 0, 0};
    // The third vector only chooses the sign: x cross y points up, so up gives plus and down gives
    // minus. A null vector decides nothing and the angle stays positive.
    EXPECT_NEAR(st_vector_signed_angle(x, y, up), kPi / 2, 1e-12);
    EXPECT_NEAR(st_vector_signed_angle(x, y, down), -kPi / 2, 1e-12);
    EXPECT_NEAR(st_vector_signed_angle(x, y, none), kPi / 2, 1e-12);
    // Nearly parallel directions whose dot product rounds past 1 stay finite.
    const double u[3] = {0.1, 0.2, 0.3};
    const double v[3] = {0.1 * 3, 0.2 * 3, 0.3 * 3};
    EXPECT_TRUE(std::isfinite(st_vector_signed_angle(u, v, up)));
    double rotated[3];
    // The axis has length 2, so this also covers an axis that is not normalised. A quarter turn
    // about z takes (1, 0, 0) to (0, 1, 0).
    const double axis[3] = {0, 0, 2};
    st_rotate_point_about_axis(x, axis, kPi / 2, rotated);
    EXPECT_NEAR(rotated[0], 0, 1e-12);
    EXPECT_NEAR(rotated[1], 1, 1e-12);
    const double p[3] = {3, -2, 7};
    const double o[3] = {1, 1, 1};
    // With s = sqrt(0.5), fu and fv have unit length and are perpendicular, so together with up
    // they form an orthonormal frame. The second call must then undo the first.
    const double s = std::sqrt(0.5);
    const double fu[3] = {s, s, 0};
    const double fv[3] = {-s, s, 0};
    double local[3];
    double back[3];
    st_frame_apply_to_point(p, o, fu, fv, up, local);
    st_point_in_frame(local, o, fu, fv, up, back);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i], 1e-12);
    // The smaller number comes first: 20 * 19 * 18 / 6 = 1140 ways to choose 3 of 20.
    EXPECT_EQ(st_binomial_2(3, 20), 1140.0);
    EXPECT_EQ(st_binomial_2(0, 0), 1.0);
    EXPECT_EQ(st_binomial_2(7, 7), 1.0);
    double a0[2] = {1, 2};
    double a1[2] = {3, 4};
    // Matrices are passed as arrays of row pointers. The rows (1, 2) and (3, 4) times a column of
    // ones give 3 and 7.
    const double* a[2] = {a0, a1};
    double b0[1] = {1};
    double b1[1] = {1};
    const double* b[2] = {b0, b1};
    double p0[1];
    double p1[1];
    double* product[2] = {p0, p1};
    EXPECT_EQ(st_matrix_multiply(a, 2, 2, b, 2, 1, product), 0);
    EXPECT_EQ(p0[0], 3.0);
    EXPECT_EQ(p1[0], 7.0);
    // Two columns on the left against one row on the right cannot be multiplied, which returns -1.
    EXPECT_EQ(st_matrix_multiply(a, 2, 2, b, 1, 1, product), -1);
}

}  // namespace

namespace {

TEST_F(VectorTest, LineLineIntersections)
{
    // Result 0 means the lines meet at x, y, z; result 1 means they do not, and the coordinates in
    // that row go unread.
    struct Case {
        std::vector<double> a0, a1, b0, b1;
        int result;
        double x, y, z;
    };
    const Case cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, 0, 1, 0, 0},
        {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {5, 0, 2}, 0, 1, 1, 1},   // shared end
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 2, 1}, 1, 0, 0, 0},   // skew
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 1, 0, 0, 0},   // parallel
        {{3, 4, 5}, {3, 4, 5}, {0, 0, 0}, {6, 8, 10}, 0, 3, 4, 5},  // a point on the other
    };
    for (const Case& c : cases) {
        St_line* a = st_new_line_from_points(c.a0.data(), c.a1.data());
        St_line* b = st_new_line_from_points(c.b0.data(), c.b1.data());
        // The -9 values show that a result of 1 leaves the output unwritten.
        St_coords out{3, 0, 0, -9, -9, -9};
        EXPECT_EQ(st_line_line_intersection(a, b, &out), c.result);
        if (c.result == 0) {
            EXPECT_NEAR(out.x, c.x, 1e-9);
            EXPECT_NEAR(out.y, c.y, 1e-9);
            EXPECT_NEAR(out.z, c.z, 1e-9);
        } else {
            EXPECT_EQ(out.x, -9);
        }
        st_free_line(a);
        st_free_line(b);
    }
    // Inserting 2 at 0, 0 at 0 and then 1 at 1 gives (2), (0, 2), (0, 1, 2), so each x equals its
    // index.
    St_polyline* polyline = st_make<St_polyline>();
    EXPECT_TRUE(st_polyline_insert_point(polyline, st_new_coords_xyz(2, 0, 0), 0));
    EXPECT_TRUE(st_polyline_insert_point(polyline, st_new_coords_xyz(0, 0, 0), 0));
    EXPECT_TRUE(st_polyline_insert_point(polyline, st_new_coords_xyz(1, 0, 0), 1));
    St_coords* stray = st_new_coords();
    // Index 5 is past the end of three points. A refused point stays with the caller, which is why
    // stray is released here.
    EXPECT_FALSE(st_polyline_insert_point(polyline, stray, 5));
    st_release_coords(stray);
    ASSERT_EQ(polyline->count, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(polyline->points[i]->x, i);
    // The three accepted points are not released one by one, so the zero count below needs the
    // polyline to free them.
    st_free_polyline(polyline);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
