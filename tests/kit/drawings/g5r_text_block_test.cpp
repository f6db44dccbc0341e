// Text frames and leader anchors: the frame curves and anchors of each
// frame shape, worked by hand on one text box (origin (10, 20), 30 wide,
// 10 high, so its centre is (25, 25) and half its diagonal R = sqrt(250))
// at the view scale 1.5 (frame margin 3); the variants; the extension line
// of a leader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_roughness.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_polyline.h"
#include "kit/drawings/g5r_text_block.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::SpecInt;
using rivu_test::SpecReals;

// Builds frames and anchors from small boxes and compares them, in order, with coordinates worked
// out by hand. In the main fixture the view scale hook is replaced for the length of a test,
// because the frame margin depends on it. The helpers Anchors and Curves each run a build with a
// single request bit, and the Expect helpers compare the tables that come back. Later tests cover
// the variants for leader, framed, coordinate, tolerance and dimension text. The last fixture
// works on stored spec objects instead and checks the extension line read from their "Point"
// values.
constexpr double kTol = 1e-9;
constexpr double k45 = 0.7071067811865476;
const double kR = std::sqrt(250.0);          // 15.811388300841896
// R times 0.7071 is sqrt(125): the x and y offset of a point at 45 degrees on the circle around
// the text box.
constexpr double kR45 = 11.180339887498949;  // R cos 45

// An expected anchor: its position, then the direction in which it faces away from the text. The
// variants that give no direction are written with dx and dy 0.
struct Anchor {
    double x, y, dx, dy;
};

Kit_OrientedBox TextBox()
{
    // The corner is the lower left one, followed by width, height, the direction of the width and
    // the normal, so the box runs from (10, 20) to (40, 30) in the drawing plane.
    Kit_OrientedBox box;
    box.Set(Kit_pnt(10.0, 20.0, 0.0), 30.0, 10.0, Kit_vec(1.0, 0.0, 0.0), Kit_vec(0.0, 0.0, 1.0));
    return box;
}

// The hook is a plain function pointer, so the fixed scale has to be a function without captured
// state.
double Scale15() { return 1.5; }

// Every test runs at view scale 1.5; the hook is put back afterwards.
class TextBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The services are shared by the whole process. The old hook is saved before it is
        // overwritten, so that TearDown can put it back even after a test stopped at a fatal
        // assertion.
        m_saved = g5r_text_block_services().viewScale;
        g5r_text_block_services().viewScale = Scale15;
    }
    void TearDown() override { g5r_text_block_services().viewScale = m_saved; }

private:
    double (*m_saved)() = nullptr;
};

// Writes the whole table as text, so that a failed comparison shows every anchor that was built,
// not only the one that differs.
std::string Describe(const g5r_AttachTable& table)
{
    std::string s;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const g5r_AttachPoint& a = table[i];
        s += "(" + std::to_string(a.point.x) + "," + std::to_string(a.point.y) + " -> " +
             std::to_string(a.direction.x) + "," + std::to_string(a.direction.y) + ") ";
    }
    return s;
}

void ExpectAnchors(const g5r_AttachTable& table, const std::vector<Anchor>& expected)
{
    // The sizes must agree before the loop indexes both tables. A fatal failure here leaves only
    // this helper; the calling test goes on with its next case.
    ASSERT_EQ(table.size(), expected.size()) << Describe(table);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("anchor " + std::to_string(i) + ": " + Describe(table));
        EXPECT_NEAR(table[i].point.x, expected[i].x, kTol);
        EXPECT_NEAR(table[i].point.y, expected[i].y, kTol);
        EXPECT_NEAR(table[i].point.z, 0.0, kTol);
        EXPECT_NEAR(table[i].direction.x, expected[i].dx, kTol);
        EXPECT_NEAR(table[i].direction.y, expected[i].dy, kTol);
    }
}

// The points of a polyline curve, or empty for another kind.
std::vector<Kit_pnt> PolylinePoints(const Kit_SmartPtr<Kit_Entity>& entity)
{
    std::vector<Kit_pnt> points;
    Kit_Polyline* line = Kit_Polyline::CheckedCast(entity.get());
    // An entity of another kind gives an empty list, so a caller that expects points fails on the
    // count instead of reading through a null pointer.
    if (line == nullptr) return points;
    for (int i = 0; i < line->GetNumPoints(); ++i) points.push_back(line->Point(i));
    return points;
}

// Points are compared by position in the list, so the starting corner and the running direction
// count as well as the shape. A closed outline must repeat its first point at the end.
void ExpectPolyline(const Kit_SmartPtr<Kit_Entity>& entity, const std::vector<Kit_pnt>& expected)
{
    const std::vector<Kit_pnt> points = PolylinePoints(entity);
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, kTol) << "point " << i;
        EXPECT_NEAR(points[i].y, expected[i].y, kTol) << "point " << i;
    }
}

void ExpectEllipse(const Kit_SmartPtr<Kit_Entity>& entity, const Kit_pnt& centre, double alongX,
                   double alongY, int lineType)
{
    Kit_Ellipse* ellipse = Kit_Ellipse::CheckedCast(entity.get());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->GetCenter().x, centre.x, kTol);
    EXPECT_NEAR(ellipse->GetCenter().y, centre.y, kTol);
    EXPECT_NEAR(ellipse->GetMajorRadius(), alongX, kTol);
    EXPECT_NEAR(ellipse->GetMinorRadius(), alongY, kTol);
    // Fixing the x direction and the normal ties the major radius to the horizontal axis; without
    // this a turned ellipse with the same two radii would pass.
    EXPECT_NEAR(ellipse->GetXDirection().x, 1.0, kTol);
    EXPECT_NEAR(ellipse->GetZDirection().z, 1.0, kTol);
    const Kit_SmartPtr<Kit_Info> info = ellipse->info();
    // An ellipse without info counts as line type 1, the same as lineType 0 asks for. A dashed one
    // is passed as 2 and must carry that value in its info.
    EXPECT_EQ(info ? info->GetCurveLineType() : 1, lineType == 0 ? 1 : lineType);
}

g5r_AttachTable Anchors(int type, std::uint8_t baseOnly, const char* standard = "ISO")
{
    g5r_AttachTable anchors;
    g5r_EntityTable curves;
    const g5r_TextBlock block(type, TextBox(), baseOnly, Kit_string(standard));
    // Request 2 asks for anchors alone; the curve table must stay empty.
    EXPECT_EQ(block.Build(2, anchors, curves, Kit_SmartPtr<Kit_Annotation>()), 0);
    EXPECT_EQ(curves.size(), 0u) << "curves without request bit 1";
    return anchors;
}

g5r_EntityTable Curves(int type)
{
    g5r_AttachTable anchors;
    g5r_EntityTable curves;
    const g5r_TextBlock block(type, TextBox(), 0, Kit_string("ISO"));
    // Request 1 asks for curves alone; the anchor table must stay empty.
    EXPECT_EQ(block.Build(1, anchors, curves, Kit_SmartPtr<Kit_Annotation>()), 0);
    EXPECT_EQ(anchors.size(), 0u) << "anchors without request bit 2";
    return curves;
}

// The ring of eight of a round shape about (25, 25): extreme points at a
// and b, diagonal points at (c, t) of them.
std::vector<Anchor> Ring(double a, double b, double ux, double uy)
{
    // The order runs clockwise from the left: left, upper left, top, upper right, right, lower
    // right, bottom, lower left. The diagonal anchors face exactly 45 degrees even where the shape
    // is wider than high, as for the ellipse and the rhombus.
    return {{25 - a, 25, -1, 0}, {25 - ux, 25 + uy, -k45, k45},
            {25, 25 + b, 0, 1},  {25 + ux, 25 + uy, k45, k45},
            {25 + a, 25, 1, 0},  {25 + ux, 25 - uy, k45, -k45},
            {25, 25 - b, 0, -1}, {25 - ux, 25 - uy, -k45, -k45}};
}

// One row of the anchor table: the frame type, the base-anchors flag and the anchors in the order
// in which they must be built.
struct AnchorCase {
    const char* name;
    int type;
    std::uint8_t baseOnly;
    std::vector<Anchor> expected;
};

TEST_F(TextBlockTest, AnchorsOfEachShape)
{
    // Rectangles: the box with margin 3 is (7, 17) to (43, 33).
    const std::vector<Anchor> rectangle = {{7, 33, -1, 0},  {25, 33, 0, 1}, {43, 33, 1, 0},
                                           {7, 25, -1, 0},  {43, 25, 1, 0}, {7, 17, -1, 0},
                                           {25, 17, 0, -1}, {43, 17, 1, 0}};
    // The flag to the right (7): margins top, bottom, left; its tip 5 (half
    // the text height) beyond the middle of the right side.
    const std::vector<Anchor> flag = {{7, 33, -1, 0},    {23.5, 33, 0, 1}, {40, 33, 1, 0},
                                      {7, 25, -1, 0},    {45, 25, 1, 0},   {7, 17, -1, 0},
                                      {23.5, 17, 0, -1}, {40, 17, 1, 0}};
    // The oblong (10): margins top and bottom, ends pushed out by half the
    // framed height, 8.
    const std::vector<Anchor> oblong = {{10, 33, -1, 0}, {25, 33, 0, 1}, {40, 33, 1, 0},
                                        {2, 25, -1, 0},  {48, 25, 1, 0}, {10, 17, -1, 0},
                                        {25, 17, 0, -1}, {40, 17, 1, 0}};
    // The triangle is equilateral and its inscribed circle is the circle of radius R about (25,
    // 25). The base lies R below the centre, 25 - 15.811 = 9.189, the tip 2R above it, 25 + 31.623
    // = 56.623, and the base corners sqrt(3) R = 27.386 to either side, at -2.386 and 52.386.
    const double v1x = -2.3861278752583033, vy = 9.188611699158104, v2y = 56.622776601683796;
    const double v3x = 52.3861278752583;
    // Left end of the line that leaves the circle at 25 - R = 9.189; the left anchor of this shape
    // sits there and not on the circle.
    const double f = -20.74028024661837;
    // With the base-anchors flag set a row expects two anchors, the left one first. Where they sit
    // depends on the shape: the bottom corners of the rectangle and the triangle, the left and
    // right extremes of the circle, the tips of the flags. For the ellipse the 4.5 added to both
    // half sizes (15 to 19.5, 5 to 9.5) must grow with the box and is no fixed margin, because
    // BoxOfNoSize expects radius 0 for the same type.
    const std::vector<AnchorCase> cases = {
        {"rectangle", 1, 0, rectangle},
        {"rectangle, base", 1, 1, {{7, 17, -1, 0}, {43, 17, 1, 0}}},
        {"rectangle divided", 20, 0, rectangle},
        // Side 36 = 30 + 2 m, centred on the text.
        {"square",
         2,
         0,
         {{7, 43, -1, 0},
          {25, 43, 0, 1},
          {43, 43, 1, 0},
          {7, 25, -1, 0},
          {43, 25, 1, 0},
          {7, 7, -1, 0},
          {25, 7, 0, -1},
          {43, 7, 1, 0}}},
        {"circle", 3, 0, Ring(kR, kR, kR45, kR45)},
        {"circle, base", 3, 1, {{25 - kR, 25, -1, 0}, {25 + kR, 25, 1, 0}}},
        {"double circle", 15, 0, Ring(kR / 0.85, kR / 0.85, k45 * kR / 0.85, k45 * kR / 0.85)},
        {"dashed double circle", 19, 0, Ring(kR, kR, kR45, kR45)},
        // Semi-axes 19.5 and 9.5, diagonal points at 60 degrees.
        {"ellipse", 13, 0, Ring(19.5, 9.5, 9.75, 8.2272413359521650)},
        {"diamond", 5, 0, Ring(20, 20, 20 * k45, 20 * k45)},
        // Through the box's corners' extent: the diagonal points are the
        // mid-points of the sides, (10, 30) and its mirrors.
        {"rhombus", 17, 0, Ring(30, 10, 15, 5)},
        {"octagon", 16, 0, Ring(kR, kR, kR45, kR45)},
        {"triangle",
         6,
         0,
         {{v1x, vy, -1, 0},
          {(v1x + 25) / 2, (vy + v2y) / 2, -k45, k45},
          {25, v2y, 0, 1},
          {(25 + v3x) / 2, (vy + v2y) / 2, k45, k45},
          {v3x, vy, 1, 0},
          {25, vy, 0, -1}}},
        {"triangle, base", 6, 1, {{v1x, vy, -1, 0}, {v3x, vy, 1, 0}}},
        {"flag right", 7, 0, flag},
        {"flag right, base", 7, 1, {{7, 25, -1, 0}, {45, 25, 1, 0}}},
        {"flag left", 8, 1, {{5, 25, -1, 0}, {43, 25, 1, 0}}},
        {"flag both ways", 9, 1, {{5, 25, -1, 0}, {45, 25, 1, 0}}},
        {"oblong", 10, 0, oblong},
        {"oblong round right", 11, 1, {{7, 25, -1, 0}, {48, 25, 1, 0}}},
        {"oblong round left", 12, 1, {{2, 25, -1, 0}, {43, 25, 1, 0}}},
        // The same two whatever the base-anchors flag says.
        {"circle with a flag", 14, 0, {{f, 25, -1, 0}, {25 + kR, 25, 1, 0}}},
        {"circle with a flag, base", 14, 1, {{f, 25, -1, 0}, {25 + kR, 25, 1, 0}}},
        {"parallelogram",
         21,
         0,
         {{7.5, 25, -1, 0},
          {42.5, 25, 1, 0},
          {10, 33, -1, 0},
          {27.5, 33, 0, 1},
          {45, 33, 1, 0},
          {5, 17, -1, 0},
          {25, 17, 0, -1},
          {40, 17, 1, 0}}},
        {"parallelogram, base", 21, 1, {{7.5, 25, -1, 0}, {42.5, 25, 1, 0}}},
        // Unframed under any other standard: the bottom corners, no margin.
        {"unframed", 0, 0, {{10, 20, -1, 0}, {40, 20, 1, 0}}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectAnchors(Anchors(c.type, c.baseOnly), c.expected);
    }
}

// Each block checks the number of curves first, then the curves by index, since the order within
// the table is part of the result. Outlines drawn as one polyline come back closed, with the first
// point repeated.
TEST_F(TextBlockTest, CurvesOfEachShape)
{
    const Kit_pnt c0(25, 25, 0);
    {
        SCOPED_TRACE("rectangle divided across");
        const g5r_EntityTable curves = Curves(20);
        ASSERT_EQ(curves.size(), 2u);
        // The outline starts at the top left corner of the box with its margin and runs clockwise
        // back to it; the dividing line is a second curve at half height, y = 25.
        ExpectPolyline(curves[0], {{7, 33, 0}, {43, 33, 0}, {43, 17, 0}, {7, 17, 0}, {7, 33, 0}});
        ExpectPolyline(curves[1], {{7, 25, 0}, {43, 25, 0}});
    }
    {
        SCOPED_TRACE("circle with a diameter");
        const g5r_EntityTable curves = Curves(4);
        ASSERT_EQ(curves.size(), 2u);
        ExpectEllipse(curves[0], c0, kR, kR, 0);
        ExpectPolyline(curves[1], {{25 - kR, 25, 0}, {25 + kR, 25, 0}});
    }
    {
        SCOPED_TRACE("double circle: the outer one first");
        const g5r_EntityTable curves = Curves(15);
        ASSERT_EQ(curves.size(), 2u);
        // The inner circle keeps the radius R around the text and the outer one is R / 0.85 =
        // 18.602. The dashed pair below goes the other way: R is its outer circle and the inner
        // one is 0.85 R = 13.440.
        ExpectEllipse(curves[0], c0, 18.601633295108115, 18.601633295108115, 0);
        ExpectEllipse(curves[1], c0, kR, kR, 0);
    }
    {
        SCOPED_TRACE("dashed circles");
        const g5r_EntityTable single = Curves(18);
        ASSERT_EQ(single.size(), 1u);
        ExpectEllipse(single[0], c0, kR, kR, 2);
        const g5r_EntityTable two = Curves(19);
        ASSERT_EQ(two.size(), 2u);
        ExpectEllipse(two[0], c0, kR, kR, 2);
        ExpectEllipse(two[1], c0, 13.43968005571561, 13.43968005571561, 2);
    }
    {
        SCOPED_TRACE("ellipse");
        const g5r_EntityTable curves = Curves(13);
        ASSERT_EQ(curves.size(), 1u);
        ExpectEllipse(curves[0], c0, 19.5, 9.5, 0);
    }
    {
        SCOPED_TRACE("diamond");
        const g5r_EntityTable curves = Curves(5);
        ASSERT_EQ(curves.size(), 1u);
        // The tips lie 20 from the centre, half the width plus half the height (15 + 5), which
        // makes the sides pass through the corners of the text box: 15 across and 5 up add up to
        // 20.
        ExpectPolyline(curves[0], {{25, 45, 0}, {45, 25, 0}, {25, 5, 0}, {5, 25, 0}, {25, 45, 0}});
    }
    {
        SCOPED_TRACE("octagon: inscribed circle of radius R");
        const g5r_EntityTable curves = Curves(22);
        ASSERT_EQ(curves.size(), 1u);
        const std::vector<Kit_pnt> points = PolylinePoints(curves[0]);
        ASSERT_EQ(points.size(), 9u);
        // The top side runs from 25 - 6.549 to 25 + 6.549, where 6.549 is R tan 22.5 degrees. The
        // first point is its right end, at the height 25 + R where the side touches the circle.
        EXPECT_NEAR(points[0].x, 31.549291474156, kTol);
        EXPECT_NEAR(points[0].y, 25 + kR, kTol);
        EXPECT_NEAR(points[8].x, points[0].x, kTol);
        // Nine points make eight sides, the last one closing the outline, so the loop stops one
        // short of the end to have a following point for each side.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            // Each side's mid-point touches the circle.
            const Kit_pnt mid = (points[i] + points[i + 1]) / 2.0;
            EXPECT_NEAR((mid - c0).Norm(), kR, 1e-9) << "side " << i;
        }
    }
    {
        SCOPED_TRACE("triangle");
        const g5r_EntityTable curves = Curves(6);
        ASSERT_EQ(curves.size(), 1u);
        // The corners are those of the anchor test: left base corner, tip, right base corner, and
        // back to the start.
        ExpectPolyline(curves[0], {{-2.3861278752583033, 9.188611699158104, 0},
                                   {25, 56.622776601683796, 0},
                                   {52.3861278752583, 9.188611699158104, 0},
                                   {-2.3861278752583033, 9.188611699158104, 0}});
    }
    {
        SCOPED_TRACE("flag both ways");
        const g5r_EntityTable curves = Curves(9);
        ASSERT_EQ(curves.size(), 1u);
        // Only the top and bottom get the margin (33 and 17). The left and right sides stay at the
        // text, 10 and 40, and each tip stands 5 further out.
        ExpectPolyline(curves[0], {{10, 33, 0},
                                   {40, 33, 0},
                                   {45, 25, 0},
                                   {40, 17, 0},
                                   {10, 17, 0},
                                   {5, 25, 0},
                                   {10, 33, 0}});
    }
    {
        SCOPED_TRACE("circle with a flag");
        const g5r_EntityTable curves = Curves(14);
        ASSERT_EQ(curves.size(), 4u);
        ExpectEllipse(curves[0], c0, kR, kR, 0);
        // The line joins the flag's left end to the leftmost point of the circle, 25 - R.
        ExpectPolyline(curves[1], {{-20.74028024661837, 25, 0}, {9.188611699158104, 25, 0}});
        // The small ellipse stands on the left end of that line: its centre is one vertical radius
        // above it, 25 + 3.388 = 28.388.
        ExpectEllipse(curves[2], Kit_pnt(-20.74028024661837, 28.388158317880347, 0),
                      4.799872718792998, 3.388158317880346, 0);
        // The stroke starts at the rightmost point of the small ellipse, -20.740 + 4.800 =
        // -15.940, then climbs to the right and ends in a level piece.
        ExpectPolyline(curves[3], {{-15.940407527825371, 28.388158317880347, 0},
                                   {-10.236890894397463, 44.425502593555564, 0},
                                   {-3.12176615901861, 44.425502593555564, 0}});
    }
    {
        SCOPED_TRACE("parallelogram");
        const g5r_EntityTable curves = Curves(21);
        ASSERT_EQ(curves.size(), 1u);
        // The top side is the bottom side moved 5 to the right: 5 to 40 becomes 10 to 45.
        ExpectPolyline(curves[0], {{10, 33, 0}, {45, 33, 0}, {40, 17, 0}, {5, 17, 0}, {10, 33, 0}});
    }
}

// The round ends of the oblongs are the halves of their circles outside the
// box: from the bottom to the top on the right, from the top to the bottom
// on the left.
TEST_F(TextBlockTest, OblongEndsAreTheOuterHalves)
{
    // The four curves come as top line, right end, bottom line, left end. They are not joined head
    // to tail: the lines run clockwise, while both arcs run counterclockwise, so the right arc
    // starts where the bottom line does.
    const g5r_EntityTable curves = Curves(10);
    ASSERT_EQ(curves.size(), 4u);
    ExpectPolyline(curves[0], {{10, 33, 0}, {40, 33, 0}});
    ExpectPolyline(curves[2], {{40, 17, 0}, {10, 17, 0}});
    struct End {
        int index;
        Kit_pnt centre, start, end;
        double outerX;  // the end's far point
    };
    for (const End& e : {End{1, {40, 25, 0}, {40, 17, 0}, {40, 33, 0}, 48.0},
                         End{3, {10, 25, 0}, {10, 33, 0}, {10, 17, 0}, 2.0}}) {
        SCOPED_TRACE(e.index);
        Kit_Ellipse* arc = Kit_Ellipse::CheckedCast(curves[e.index].get());
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->GetMajorRadius(), 8.0, kTol);
        EXPECT_NEAR((arc->GetCenter() - e.centre).Norm(), 0.0, kTol);
        EXPECT_NEAR((arc->StartPoint() - e.start).Norm(), 0.0, kTol);
        EXPECT_NEAR((arc->EndPoint() - e.end).Norm(), 0.0, kTol);
        // Centre, radius and end points are the same for both halves of a circle. Only points
        // along the arc tell whether it bulges away from the text or cuts through it.
        Kit_SmartPtr<Kit_Polyline> sampled = arc->SamplePolyline(16, 1e-3);
        ASSERT_TRUE(sampled);
        double far = e.centre.x;
        for (int i = 0; i < sampled->GetNumPoints(); ++i) {
            const double x = sampled->Point(i).x;
            // The product is negative when a point lies on the inner side of the centre. On the
            // right, x = 45 gives 5 * 8 = 40 and passes, while x = 35 gives -40; on the left both
            // factors change sign. The small allowance lets the end points, which lie at the
            // centre's x, pass.
            EXPECT_GE((x - e.centre.x) * (e.outerX - e.centre.x), -1e-6) << "inside the box";
            if (std::fabs(x - e.centre.x) > std::fabs(far - e.centre.x)) far = x;
        }
        // The farthest sample must reach one radius beyond the side of the text: 40 + 8 = 48 on
        // the right, 10 - 8 = 2 on the left.
        EXPECT_NEAR(far, e.outerX, 1e-3);
    }
    // One round end: the square end is a side of the box with its margin.
    const g5r_EntityTable right = Curves(11);
    ASSERT_EQ(right.size(), 4u);
    // The square end takes the place of the missing arc in the order of curves: last for the left
    // side here, second for the right side in the mirrored shape below.
    ExpectPolyline(right[3], {{7, 33, 0}, {7, 17, 0}});
    const g5r_EntityTable left = Curves(12);
    ASSERT_EQ(left.size(), 4u);
    ExpectPolyline(left[1], {{43, 33, 0}, {43, 17, 0}});
}

TEST_F(TextBlockTest, RequestBitsAndStatuses)
{
    const Kit_SmartPtr<Kit_Annotation> none;
    g5r_AttachTable anchors;
    g5r_EntityTable curves;
    // Leftovers of a previous build go whatever happens.
    const auto dirty = [&] {
        // Puts one stale entry into each table before a build. A count that comes out one too high
        // then shows that a table was added to and not cleared, also for the types that are
        // refused.
        anchors = g5r_AttachTable();
        curves = g5r_EntityTable();
        anchors.push_back(g5r_AttachPoint());
        curves.push_back(
            Kit_SmartPtr<Kit_Entity>(Kit_Polyline::create(Kit_pnt(), Kit_pnt(1, 0, 0))));
    };
    struct Case {
        const char* name;
        int type;
        std::uint8_t request;
        int status;
        std::size_t anchors, curves;
    };
    // Request 3 sets both bits. Asking an unframed text for curves is no error: the status is 0
    // and the table is empty. Types outside 0 to 22 give -1000 and leave both tables empty.
    const Case cases[] = {
        {"both bits", 1, 3, 0, 8, 1},
        {"curves only", 3, 1, 0, 0, 1},
        {"unframed, curves asked", 0, 1, 0, 0, 0},
        {"unframed, anchors", 0, 2, 0, 2, 0},
        {"type above 22", 23, 3, -1000, 0, 0},
        {"negative type", -1, 3, -1000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dirty();
        const g5r_TextBlock block(c.type, TextBox(), 0, Kit_string("ISO"));
        EXPECT_EQ(block.Build(c.request, anchors, curves, none), c.status);
        EXPECT_EQ(anchors.size(), c.anchors);
        EXPECT_EQ(curves.size(), c.curves);
    }
}

// A box of no size: circles of radius 0, every anchor at one point, and no
// number that is not finite.
TEST_F(TextBlockTest, BoxOfNoSize)
{
    Kit_OrientedBox point;
    point.Set(Kit_pnt(5, 5, 0), 0.0, 0.0, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    // These frames shrink to a point with the box. A rectangle, for one, would not: its margin of
    // 3 would still be there on each side.
    for (const int type : {3, 6, 13, 14, 15, 16, 17}) {
        SCOPED_TRACE(type);
        g5r_AttachTable anchors;
        g5r_EntityTable curves;
        const g5r_TextBlock block(type, point, 0, Kit_string());
        ASSERT_EQ(block.Build(3, anchors, curves, Kit_SmartPtr<Kit_Annotation>()), 0);
        // Without this check an empty table would pass the loop below unnoticed.
        ASSERT_GT(anchors.size(), 0u);
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            EXPECT_NEAR(anchors[i].point.x, 5.0, kTol);
            EXPECT_NEAR(anchors[i].point.y, 5.0, kTol);
            // With no size there is no length to divide by, so a direction worked out from the
            // shape itself could turn into a value that is not a number.
            EXPECT_TRUE(std::isfinite(anchors[i].direction.x));
            EXPECT_TRUE(std::isfinite(anchors[i].direction.y));
        }
        for (std::size_t i = 0; i < curves.size(); ++i) {
            if (Kit_Ellipse* e = Kit_Ellipse::CheckedCast(curves[i].get())) {
                EXPECT_EQ(e->GetMajorRadius(), 0.0);
            }
        }
    }
}

Kit_AnnotationText Text(double x, double y, double width, double height)
{
    // The same box is passed twice, and each call creates its own info object, so the values set
    // on one text do not show up on another.
    Kit_OrientedBox box;
    box.Set(Kit_pnt(x, y, 0), width, height, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    Kit_AnnotationText text;
    text.Set(Kit_string("t"), box, box, 0, 0, Kit_Info::create(), Kit_TextStyle());
    return text;
}

// Under the American standards an unframed text's anchors sit on its first
// line: the texts up to the first that ends a line, widened to the block by
// the first text's justification, with the margin.
TEST_F(TextBlockTest, AmericanUnframedAnchorsOnTheFirstLine)
{
    // The block spans x 10 to 40 and y 14 to 24. Its first line takes up the upper part, y 20 to
    // 24, so its middle is 22 while the middle of the whole block is 19.
    Kit_OrientedBox frame;
    frame.Set(Kit_pnt(10, 14, 0), 30.0, 10.0, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    struct Case {
        // Justification decides which part of the line stays put while it grows from 18 to 30
        // wide: the centre 19 for centred text (4 to 34), the right end 28 (-2 to 28), the left
        // end 10 (10 to 40). Without a justification it keeps its own width.
        const char* name;
        int justification;   // 0: none
        double left, right;  // ends of the widened line
    };
    // The first line is (10, 20) to (28, 24): 18 of the block's 30.
    const Case cases[] = {
        {"centred", 3, 4, 34},
        {"right-aligned", 2, -2, 28},
        {"left-aligned", 1, 10, 40},
        {"no justification", 0, 10, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
        Kit_AnnotationText first = Text(10, 20, 10, 4);
        if (c.justification != 0)
            first.GetInfo()->SetValue(Kit_string("Justification"), Kit_Val(c.justification));
        // The text layer writes 0 on texts that do not end their line.
        first.GetInfo()->SetValue(Kit_string("V5NewLine"), Kit_Val(0));
        Kit_AnnotationText second = Text(20, 20, 8, 4);
        // The 1 ends the first line after this text. The third text lies on the next line, at y
        // 14, and must not move the anchors down or change their width.
        second.GetInfo()->SetValue(Kit_string("V5NewLine"), Kit_Val(1));
        // The texts are added only after their info values are set, and in reading order, since
        // the first line is found by walking the list from its start.
        symbol->GetTexts().AddText(first);
        symbol->GetTexts().AddText(second);
        symbol->GetTexts().AddText(Text(10, 14, 12, 4));
        const g5r_TextBlock block(0, frame, 0, Kit_string("asme"));
        g5r_AttachTable anchors;
        g5r_EntityTable curves;
        ASSERT_EQ(block.Build(2, anchors, curves, Kit_SmartPtr<Kit_Annotation>(symbol)), 0);
        // The margin of 3 comes on top of the widened line: centred text, 4 to 34, gets its
        // anchors at 1 and 37, both at the line's middle height of 22.
        ExpectAnchors(anchors, {{c.left - 3, 22, -1, 0}, {c.right + 3, 22, 1, 0}});
    }
    // Without an annotation: the middle of the frame box with the margin.
    const g5r_TextBlock block(0, frame, 0, Kit_string("ANSI"));
    g5r_AttachTable anchors;
    g5r_EntityTable curves;
    // With no texts to find a first line in, the anchors fall back to the block: 10 - 3 = 7 and 40
    // + 3 = 43, at the height 14 + 5 = 19.
    ASSERT_EQ(block.Build(2, anchors, curves, Kit_SmartPtr<Kit_Annotation>()), 0);
    ExpectAnchors(anchors, {{7, 19, -1, 0}, {43, 19, 1, 0}});
}

TEST_F(TextBlockTest, Variants)
{
    struct Case {
        const char* name;
        // The three variants have the same signature, so one table can hold a pointer to the
        // member function to call for each row.
        int (g5r_TextBlock::*build)(int, g5r_AttachTable&, g5r_EntityTable&) const;
        int type;
        int request;
        int status;
        std::vector<Anchor> anchors;
        std::size_t curves;
    };
    // The four corners counterclockwise from the top left, then the middles of the left, bottom,
    // right and top sides, then the centre. They lie on the text box itself, without margin, and
    // carry no direction.
    const std::vector<Anchor> nine = {{10, 30, 0, 0}, {10, 20, 0, 0}, {40, 20, 0, 0},
                                      {40, 30, 0, 0}, {10, 25, 0, 0}, {25, 20, 0, 0},
                                      {40, 25, 0, 0}, {25, 30, 0, 0}, {25, 25, 0, 0}};
    // Each variant takes its own set of frame types and gives -1000 for a type it refuses: the
    // leader text a rectangle, the framed text a circle. The coordinate text accepts the circle's
    // type but still draws the box. Unframed, it returns a curve when both bits are set and none
    // when curves are asked for alone.
    const Case cases[] = {
        {"leader text, circle",
         &g5r_TextBlock::BuildLeaderText,
         3,
         3,
         0,
         {{25, 25, 0, 0}, {40, 25, 0, 0}},
         1},
        {"leader text, unframed", &g5r_TextBlock::BuildLeaderText, 0, 3, 0, {{25, 25, 0, 0}}, 0},
        {"leader text, circle's curve alone", &g5r_TextBlock::BuildLeaderText, 3, 1, 0, {}, 1},
        {"leader text, rectangle", &g5r_TextBlock::BuildLeaderText, 1, 3, -1000, {}, 0},
        {"framed text, unframed anchors", &g5r_TextBlock::BuildFramedText, 0, 2, 0, nine, 0},
        {"framed text, unframed curves", &g5r_TextBlock::BuildFramedText, 0, 1, 0, {}, 0},
        {"framed text, square", &g5r_TextBlock::BuildFramedText, 2, 3, 0, nine, 1},
        {"framed text, circle", &g5r_TextBlock::BuildFramedText, 3, 3, -1000, {}, 0},
        {"coordinate text, unframed", &g5r_TextBlock::BuildCoordText, 0, 3, 0, {{25, 25, 0, 0}}, 1},
        {"coordinate text, unframed curves", &g5r_TextBlock::BuildCoordText, 0, 1, 0, {}, 0},
        {"coordinate text, circle", &g5r_TextBlock::BuildCoordText, 3, 1, 0, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const g5r_TextBlock block(c.type, TextBox(), 0, Kit_string("ISO"));
        g5r_AttachTable anchors;
        g5r_EntityTable curves;
        EXPECT_EQ((block.*c.build)(c.request, anchors, curves), c.status);
        ExpectAnchors(anchors, c.anchors);
        ASSERT_EQ(curves.size(), c.curves);
        if (c.curves == 0) continue;
        // The leader text's circle is an ellipse fitted into the text box, with semi-axes 15 and
        // 5, unlike the circle of radius R that Build draws around it.
        if (c.build == &g5r_TextBlock::BuildLeaderText)
            ExpectEllipse(curves[0], Kit_pnt(25, 25, 0), 15, 5, 0);
        else  // the box itself: no margin, and a square stays the box
            ExpectPolyline(curves[0],
                           {{10, 30, 0}, {40, 30, 0}, {40, 20, 0}, {10, 20, 0}, {10, 30, 0}});
    }
}

// A cell 4 wide and 2 high with its lower left corner at the given point; the tests tell cells
// apart by where they are placed.
Kit_OrientedBox Cell(double x, double y)
{
    Kit_OrientedBox box;
    box.Set(Kit_pnt(x, y, 0), 4.0, 2.0, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    return box;
}

TEST_F(TextBlockTest, ToleranceFrameAnchorsEveryCell)
{
    Kit_SmartPtr<Kit_GeometricalTolerance> tolerance = Kit_GeometricalTolerance::Create();
    tolerance->AddContainer(Kit_ToleranceSpecificationContainer::Create(1, Cell(0, 0), Cell(0, 0)));
    // The two boxes of this container lie far apart on purpose: anchors at x = 100 show that the
    // second box was used, anchors near 50 would show the first. The reference blocks below do the
    // same with 200 and 300 against 70 and 80.
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> second =
        Kit_ToleranceSpecificationContainer::Create(2, Cell(50, 50), Cell(100, 0));
    Kit_SmartPtr<Kit_ReferenceFrame> frame = Kit_ReferenceFrame::Create();
    frame->AddReferenceBlock(Kit_ReferenceBlock::Create(Cell(70, 70), Cell(200, 0)));
    frame->AddReferenceBlock(Kit_ReferenceBlock::Create(Cell(80, 80), Cell(300, 0)));
    second->AddToleranceSpecification(
        Kit_ToleranceSpecification::Create(Kit_AnnotationText(), frame));
    tolerance->AddContainer(second);

    const g5r_TextBlock block(1, TextBox(), 0, Kit_string());
    g5r_AttachTable anchors;
    g5r_EntityTable curves;
    // The request bits are not read.
    ASSERT_EQ(block.BuildEntityText(1, *tolerance, anchors, curves), 0);
    // Five boxes with eight anchors each: the two containers, the row's own text, and the two
    // reference blocks, in that order.
    ASSERT_EQ(anchors.size(), 40u);
    EXPECT_EQ(curves.size(), 0u);
    // Eight per box, in the order TL, BL, BR, TR, ML, BC, MR, TC; the
    // containers' and blocks' inner boxes.
    const std::vector<Anchor> side = {{0, 2, -1, 0}, {0, 0, -1, 0}, {4, 0, 1, 0}, {4, 2, 1, 0},
                                      {0, 1, -1, 0}, {2, 0, 0, -1}, {4, 1, 1, 0}, {2, 2, 0, 1}};
    const double first[5] = {0, 100, 0 /* the row's empty text */, 200, 300};
    for (int b = 0; b < 5; ++b) {
        // The row's text was default constructed, so no position is expected of it. It still takes
        // up anchors 16 to 23, which is why the index below keeps counting it.
        if (b == 2) continue;
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE("box " + std::to_string(b) + " anchor " + std::to_string(i));
            const g5r_AttachPoint& a = anchors[static_cast<std::size_t>(8 * b + i)];
            EXPECT_NEAR(a.point.x, first[b] + side[static_cast<std::size_t>(i)].x, kTol);
            EXPECT_NEAR(a.point.y, side[static_cast<std::size_t>(i)].y, kTol);
            EXPECT_NEAR(a.direction.x, side[static_cast<std::size_t>(i)].dx, kTol);
            EXPECT_NEAR(a.direction.y, side[static_cast<std::size_t>(i)].dy, kTol);
        }
    }
}

// A roughness symbol: under ASME or ANSI (unless the standard's setting
// says otherwise) the middle of its sides with the margin; else the bottom
// corners and the second point of the sign.
TEST_F(TextBlockTest, RoughnessAnchors)
{
    const Kit_SmartPtr<Kit_Roughness> roughness = Kit_Roughness::Create();
    Kit_tab<Kit_pnt> sign;
    double radius = 0.0;
    // The expected third anchor is read from the symbol's own lines, so the test does not repeat
    // the sign's measurements.
    roughness->BuildFrameLines(sign, radius);
    // The second point is used in the table below, so the test must stop here if the sign has
    // fewer than two.
    ASSERT_GE(sign.size(), 2u);
    struct Case {
        const char* name;
        const char* standard;
        // Under an American standard 0 keeps the anchors at the sides and 1 switches to those used
        // for ISO.
        std::uint8_t setting;
        std::vector<Anchor> anchors;
    };
    const Case cases[] = {
        {"ansi, setting 0", "ansi", 0, {{7, 25, -1, 0}, {43, 25, 1, 0}}},
        {"ansi, setting 1",
         "ansi",
         1,
         {{10, 20, -1, 0}, {40, 20, 1, 0}, {sign[1].x, sign[1].y, 0, -1}}},
        {"ISO", "ISO", 0, {{10, 20, -1, 0}, {40, 20, 1, 0}, {sign[1].x, sign[1].y, 0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const g5r_TextBlock block(0, TextBox(), 0, Kit_string(c.standard));
        g5r_AttachTable anchors;
        g5r_EntityTable curves;
        ASSERT_EQ(block.BuildDimensionText(2, *roughness, c.setting, anchors, curves), 0);
        ExpectAnchors(anchors, c.anchors);
    }
    // An annotation that draws no frame lines gives no third anchor.
    const g5r_TextBlock block(0, TextBox(), 0, Kit_string("ISO"));
    g5r_AttachTable anchors;
    g5r_EntityTable curves;
    // A plain symbol has no sign to point at, so only the two bottom corners of the text box
    // remain, without margin.
    ASSERT_EQ(block.BuildDimensionText(2, *Kit_Symbol::Create(), 0, anchors, curves), 0);
    ExpectAnchors(anchors, {{10, 20, -1, 0}, {40, 20, 1, 0}});
    const g5r_TextBlock framed(1, TextBox(), 0, Kit_string("ISO"));
    // Only unframed text is accepted here. The tables still hold two anchors from the build above,
    // so the empty count after the refusal also shows that they were cleared.
    EXPECT_EQ(framed.BuildDimensionText(2, *roughness, 0, anchors, curves), -1000);
    EXPECT_EQ(anchors.size(), 0u);
}

TEST(PointHelpers, MiddleAndCopy)
{
    // The output starts at 9 in each coordinate, so one that is not written shows up. The middles
    // are (1 + 3) / 2 = 2, (2 - 6) / 2 = -2 and (3 + 5) / 2 = 4, which doubles hold exactly, hence
    // the comparison without tolerance.
    Kit_pnt out(9, 9, 9);
    g5r_pnt_middle(Kit_pnt(1, 2, 3), Kit_pnt(3, -6, 5), out);
    EXPECT_EQ(out.x, 2.0);
    EXPECT_EQ(out.y, -2.0);
    EXPECT_EQ(out.z, 4.0);
    Kit_pnt to;
    Kit_pnt& back = g5r_pnt_copy(Kit_pnt(7, 8, 9), to);
    // The copy returns the destination itself, not a temporary, so that calls can be chained.
    EXPECT_EQ(&back, &to);
    EXPECT_EQ(to.x, 7.0);
    EXPECT_EQ(to.z, 9.0);
}

// The extension line of a leader: "Point" holds P0 (designated point), P1
// (unused), P2 and P3 (the reference segment) as x, y pairs.
class FramePointsTest : public ::testing::Test {
protected:
    rivu_test::SpecObjectStore store;

    // Adds a new object to the fixture's store, which owns it; the reference is used only while
    // the fixture lives.
    g5r_SpecObject& Element(const std::vector<double>& point)
    {
        g5r_SpecObject& object = store.Add();
        AddAttributeValues(object, "Point", SpecReals(point));
        return object;
    }
};

TEST_F(FramePointsTest, ExtensionLineBeyondTheNearerEnd)
{
    struct Case {
        const char* name;
        double p0x, p0y;
        bool built;
        double x1, y1, x2, y2;
    };
    // The segment runs from (0, 0) to (10, 0). A point at x = 15 projects beyond its end, and the
    // line starts 1 past the end, at 11, and stops 2 past the projection, at 17. Beyond the other
    // end it is mirrored, -1 to -7. A projection on the segment, its end included, needs no
    // extension.
    const Case cases[] = {
        {"beyond P3", 15, 3, true, 11, 0, 17, 0},
        {"beyond P2", -5, 3, true, -1, 0, -7, 0},
        {"over the segment", 4, 3, false, 0, 0, 0, 0},
        {"at P3", 10, 3, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 99s stand in the unused P1, so a reader that took the wrong pair would give visibly
        // different points.
        const g5r_SpecObject& element = Element({c.p0x, c.p0y, 99, 99, 0, 0, 10, 0});
        Kit_SmartPtr<Kit_Leader> leader;
        EXPECT_EQ(g5r_ann_read_frame_points(&element, leader), 0);
        // The status is 0 whether or not a line was needed; only the leader pointer tells the two
        // apart.
        ASSERT_EQ(static_cast<bool>(leader), c.built);
        if (!c.built) continue;
        Kit_tab<Kit_pnt> points;
        leader->GetPoints(points);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_NEAR(points[0].x, c.x1, kTol);
        EXPECT_NEAR(points[0].y, c.y1, kTol);
        EXPECT_NEAR(points[1].x, c.x2, kTol);
        EXPECT_NEAR(points[1].y, c.y2, kTol);
    }
}

TEST_F(FramePointsTest, CallersLeaderGetsTheLineInPlaceOfItsPoints)
{
    // P0 projects onto the start of the segment and would give no line on its own. The line
    // expected below can therefore only come from the caller's leader, whose anchor point is used
    // in place of P0.
    const g5r_SpecObject& element = Element({0, 0, 0, 0, 0, 0, 10, 0});
    Kit_SmartPtr<Kit_Leader> leader = Kit_Leader::CreateSimple();
    leader->GetAnchorPoint() = Kit_pnt(14, 0, 0);
    Kit_tab<Kit_pnt> old;
    old.push_back(Kit_pnt(1, 1, 0));
    old.push_back(Kit_pnt(2, 2, 0));
    old.push_back(Kit_pnt(3, 3, 0));
    leader->SetPoints(old);
    Kit_Leader* before = leader.get();
    ASSERT_EQ(g5r_ann_read_frame_points(&element, leader), 0);
    // The caller's object is filled in place and not exchanged for a new one, so other pointers to
    // it see the new points.
    EXPECT_EQ(leader.get(), before);
    Kit_tab<Kit_pnt> points;
    leader->GetPoints(points);
    // The three old points are replaced, not added to: the line runs from 10 + 1 = 11 to 14 + 2 =
    // 16.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x, 11.0, kTol);
    EXPECT_NEAR(points[1].x, 16.0, kTol);
}

TEST_F(FramePointsTest, NothingBuiltAndStatuses)
{
    struct Case {
        const char* name;
        std::vector<double> point;  // empty: no "Point"
        int mode;                   // -1: no "ProjectingMode"
        int status;
    };
    // The first row has the same point as the case that builds a line above, so only the
    // projecting mode can have stopped it. "Point" needs eight values: seven or none give -1001. A
    // segment whose ends coincide has no direction to extend, which is no error but leaves nothing
    // to build.
    const Case cases[] = {
        {"projecting mode 8", {15, 3, 0, 0, 0, 0, 10, 0}, 8, 0},
        {"no Point", {}, -1, -1001},
        {"seven values", {15, 3, 0, 0, 0, 0, 10}, -1, -1001},
        {"segment of no length", {15, 3, 0, 0, 5, 5, 5, 5}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& element = store.Add();
        if (!c.point.empty()) AddAttributeValues(element, "Point", SpecReals(c.point));
        if (c.mode >= 0) AddAttribute(element, "ProjectingMode", SpecInt(c.mode));
        Kit_SmartPtr<Kit_Leader> leader;
        EXPECT_EQ(g5r_ann_read_frame_points(&element, leader), c.status);
        EXPECT_FALSE(leader);
    }
    Kit_SmartPtr<Kit_Leader> leader;
    // A null element is accepted: the status is 0, and the leader checked at the end of the test
    // is still empty.
    EXPECT_EQ(g5r_ann_read_frame_points(nullptr, leader), 0);
    // A value that is not a real breaks "Point" like a missing one.
    g5r_SpecObject& element = store.Add();
    // Seven reals and one integer make the right count of eight, so it is the kind of the last
    // value, not the number of values, that gives -1001.
    std::vector<g5r_SpecValue> values = SpecReals({15, 3, 0, 0, 0, 0, 10});
    values.push_back(SpecInt(0));
    AddAttributeValues(element, "Point", std::move(values));
    EXPECT_EQ(g5r_ann_read_frame_points(&element, leader), -1001);
    EXPECT_FALSE(leader);
}

}  // namespace
