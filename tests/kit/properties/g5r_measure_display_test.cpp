// Where the measure displays put their lines and leaders: the dimension
// line, the arc of an angle and its extension lines, the text points, all
// checked in world coordinates against hand-worked numbers; degenerate
// entries give finite geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/kit_transfo.h"
#include "kit/properties/g5r_measure_display.h"
#include "kit/properties/g5r_measure_display_between.h"
#include "kit/properties/g5r_measure_display_build.h"
#include "kit/properties/g5r_measure_display_item.h"

namespace {

void ExpectNear(const Kit_pnt& got, const Kit_pnt& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

bool Finite(const Kit_pnt& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void Entry(g5r_MeasureDisplayInput& input, const char* type, Kit_pnt p0, Kit_pnt p1, Kit_pnt r,
           Kit_pnt o1, Kit_pnt o2, double value, double value2 = 0.0)
{
    input.types.push_back(Kit_string(type));
    input.points.push_back(g5r_measure_pair(p0, p1));
    input.refPoints.push_back(r);
    Kit_tab<Kit_pnt> offsets;
    for (const Kit_pnt& o : {Kit_pnt(), o1, o2, Kit_pnt()}) offsets.push_back(o);
    input.offsets.push_back(offsets);
    input.values.push_back(value);
    input.values2.push_back(value2);
    input.entityPoints.push_back(Kit_tab<Kit_pnt>());
}

// A build's results seen in world coordinates.
struct World {
    explicit World(const g5r_MeasureDisplayBuild& b) : build(b) {}
    Kit_pnt At(const Kit_pnt& local) const
    {
        return Kit_transfo::applyToPoint(build.placement, local);
    }
    Kit_pnt Text(int k) const { return At(build.texts.GetText(k).GetOuterBox().GetOrigin()); }
    std::string String(int k) const
    {
        const Kit_string& s = build.texts.GetText(k).GetString();
        std::string out;
        for (int c = 0; c < s.len(); ++c) out += static_cast<char>(s.at(c));
        return out;
    }
    Kit_pnt Anchor(std::uint32_t k) const { return At(build.leaders[k]->GetAnchorPoint()); }
    Kit_pnt Second(std::uint32_t k, std::uint32_t p) const
    {
        return At(build.leaders[k]->GetSecondPoints()[p]);
    }
    const g5r_MeasureDisplayBuild& build;
};

TEST(MeasureDisplayGeometryTest, TextLineRecord)
{
    const Kit_AnnotationText line = g5r_measure_make_text(Kit_string("R = 5mm"), Kit_pnt(1, 2, 3));
    ExpectNear(line.GetOuterBox().GetOrigin(), Kit_pnt(1, 2, 3));
    EXPECT_DOUBLE_EQ(line.GetOuterBox().GetWidth(), 2.8 * 7);
    EXPECT_DOUBLE_EQ(line.GetOuterBox().GetHeight(), 3.5);
    ExpectNear(line.GetInnerBox().GetOrigin(), Kit_pnt(1, 2, 3));
}

// P0 (0,0,0) to P1 (10,0,0) moved by O2 (0,5,0), text 10 further up: the
// dimension line (0,5,0)-(10,5,0), its middle (5,5,0), text at (5,15,0).
TEST(MeasureDisplayGeometryTest, DistanceLineTextAndExtensionLines)
{
    g5r_MeasureDisplayInput input;
    Entry(input, "Distance between", Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0), Kit_pnt(5, 0, 0),
          Kit_pnt(0, 10, 0), Kit_pnt(0, 5, 0), 10.0);
    input.selectionText1 = Kit_string("Pad.1");
    g5r_MeasureDisplayBuild b(input);
    g5r_measure_display_distance(0, b);
    const World w(b);
    ExpectNear(b.placement.GetOrigin(), Kit_pnt(5, 15, 0));
    ExpectNear(b.placement.GetX(), Kit_pnt(-1, -2, 0) * (1 / std::sqrt(5.0)));
    ExpectNear(b.placement.GetZ(), Kit_pnt(0, 0, 1));
    ASSERT_EQ(b.texts.GetNumTexts(), 3);  // the empty second selection leaves no gap
    EXPECT_EQ(w.String(0), "10.000000mm");
    ExpectNear(b.texts.GetText(0).GetOuterBox().GetOrigin(), Kit_pnt(0, 0, 0));
    ExpectNear(b.texts.GetText(1).GetOuterBox().GetOrigin(), Kit_pnt(0, -5, 0));
    EXPECT_EQ(w.String(2), "X = 5.000000mm Y = 0.000000mm Z = 0.000000mm");
    ExpectNear(b.texts.GetText(2).GetOuterBox().GetOrigin(), Kit_pnt(0, -10, 0));
    ASSERT_EQ(b.leaders.size(), 3u);
    ExpectNear(w.Anchor(0), Kit_pnt(5, 5, 0));
    EXPECT_TRUE(b.leaders[0]->GetSecondPoints().size() == 0u);
    ExpectNear(w.Anchor(1), Kit_pnt(0, 5, 0));
    ExpectNear(w.Second(1, 0), Kit_pnt(0, 0, 0));
    ExpectNear(w.Anchor(2), Kit_pnt(10, 5, 0));
    ExpectNear(w.Second(2, 0), Kit_pnt(10, 0, 0));
    EXPECT_EQ(b.leaders[1]->GetTerminatorType(), 4);
    EXPECT_EQ(b.leaders[0]->GetTerminatorType(), 0);
}

// Legs from the apex (0,0,0) to (10,0,0) and (0,10,0); the arc through the
// offset point (5,5,0), radius 5 sqrt 2; the text at (7,7,0).
TEST(MeasureDisplayGeometryTest, AngleBetweenArcAndText)
{
    struct Case {
        const char* what;
        Kit_pnt direction;
        double value2;
        Kit_pnt offsetPoint;
    };
    const Case cases[] = {
        {"unit direction: the offset point whatever value2", Kit_pnt(0, 0, 1), 7.0,
         Kit_pnt(5, 5, 0)},
        // D = (0,0,1), W = O2 - N = (5,5,-2), Q = R + 3 D + W.
        {"direction of length 2", Kit_pnt(0, 0, 2), 3.0, Kit_pnt(5, 5, 1)},
        // A zero direction adds nothing: Q = R + O2.
        {"zero direction", Kit_pnt(0, 0, 0), 3.0, Kit_pnt(5, 5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_MeasureDisplayInput input;
        Entry(input, "Angle Between", Kit_pnt(10, 0, 0), Kit_pnt(0, 10, 0), Kit_pnt(0, 0, 0),
              Kit_pnt(2, 2, 0), Kit_pnt(5, 5, 0), 90.0, c.value2);
        input.initialDirection[0] = c.direction.x;
        input.initialDirection[1] = c.direction.y;
        input.initialDirection[2] = c.direction.z;
        g5r_MeasureDisplayBuild b(input);
        g5r_measure_display_angle_between(0, b);
        const World w(b);
        ExpectNear(b.placement.GetOrigin(), Kit_pnt(0, 0, 0));
        ExpectNear(b.placement.GetX(), Kit_pnt(1, 0, 0));
        ExpectNear(b.placement.GetY(), Kit_pnt(0, 1, 0));
        ASSERT_EQ(b.texts.GetNumTexts(), 1);
        ExpectNear(w.Text(0), c.offsetPoint + Kit_pnt(2, 2, 0));
        ASSERT_EQ(b.leaders.size(), 3u);
        ExpectNear(w.Anchor(0), c.offsetPoint);
        const double rho = c.offsetPoint.Norm();
        // Each arc half ends where the circle through the offset point
        // crosses its leg.
        ExpectNear(w.Anchor(1), Kit_pnt(rho, 0, 0));
        ExpectNear(w.Anchor(2), Kit_pnt(0, rho, 0));
        for (std::uint32_t k : {1u, 2u}) EXPECT_EQ(b.leaders[k]->GetKind(), kitLeaderArc);
        // The measured points lie beyond the arc's ends: the extension lines
        // run from them to the apex.
        ASSERT_LT(rho, 10.0);
        ExpectNear(w.Second(1, 0), Kit_pnt(10, 0, 0));
        ExpectNear(w.Second(1, 1), Kit_pnt(0, 0, 0));
        ExpectNear(w.Second(2, 0), Kit_pnt(0, 10, 0));
    }
}

TEST(MeasureDisplayGeometryTest, AngleExtensionLines)
{
    const double s = std::sqrt(0.5);
    struct Case {
        const char* what;
        Kit_pnt p0, p1, r, a1, a2;
        Kit_pnt first0, first1, second0, second1;
    };
    const Case cases[] = {
        {"measured points beyond the arc",
         {10, 0, 0},
         {0, 10, 0},
         {0, 0, 0},
         {5, 0, 0},
         {0, 5, 0},
         {10, 0, 0},
         {0, 0, 0},
         {0, 10, 0},
         {0, 0, 0}},
        {"arc beyond the measured points",
         {2, 0, 0},
         {2 * s, 2 * s, 0},
         {0, 0, 0},
         {8, 0, 0},
         {8 * s, 8 * s, 0},
         {8, 0, 0},
         {0, 0, 0},
         {8 * s, 8 * s, 0},
         {0, 0, 0}},
        {"apex away from the origin, a tie keeps the measured point",
         {1, 1, 5},
         {-1, 3, 5},
         {1, 3, 5},
         {1, 1, 5},
         {-3, 3, 5},
         {1, 1, 5},
         {1, 3, 5},
         {-3, 3, 5},
         {1, 3, 5}},
        {"legs on one line do not meet",
         {10, 0, 0},
         {-10, 0, 0},
         {0, 0, 0},
         {5, 0, 0},
         {-5, 0, 0},
         {10, 0, 0},
         {0, 0, 0},
         {-10, 0, 0},
         {0, 0, 0}},
        {"a leg of no length",
         {0, 0, 0},
         {0, 10, 0},
         {0, 0, 0},
         {0, 0, 0},
         {0, 5, 0},
         {0, 0, 0},
         {0, 0, 0},
         {0, 10, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kit_tab<Kit_tab<Kit_pnt>> points;
        points.push_back(g5r_measure_pair(Kit_pnt(), Kit_pnt()));
        points.push_back(g5r_measure_pair(c.p0, c.p1));
        Kit_tab<Kit_pnt> refPoints;
        refPoints.push_back(Kit_pnt(99, 99, 99));
        refPoints.push_back(c.r);
        Kit_tab<Kit_pnt> first, second;
        g5r_measure_angle_extension_lines(refPoints, points, 1, c.a1, c.a2, first, second);
        ASSERT_EQ(first.size(), 2u);
        ASSERT_EQ(second.size(), 2u);
        ExpectNear(first[0], c.first0);
        ExpectNear(first[1], c.first1);
        ExpectNear(second[0], c.second0);
        ExpectNear(second[1], c.second1);
    }
}

// Entries whose points coincide: every frame, text and leader point stays
// finite and the fallback frame of the view is used.
TEST(MeasureDisplayGeometryTest, DegenerateEntriesStayFinite)
{
    const char* types[] = {
        "Angle Between", "Distance between", "Angle",   "Radius", "Point", "Length",
        "Plane",         "Cylinder",         "Surface", "Volume"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        g5r_MeasureDisplayInput input;
        const Kit_pnt p(3, 4, 5);
        Entry(input, type, p, p, p, Kit_pnt(1, 1, 0), Kit_pnt(), 30.0);
        input.entityPoints[0].push_back(p);
        Kit_SmartPtr<Kit_Fdt> fdt;
        ASSERT_EQ(g5r_measure_build_display(input, fdt), 0);
        ASSERT_TRUE(fdt);
        const Kit_transfo& placement = fdt->GetPlacement();
        for (const Kit_pnt& axis : {placement.GetX(), placement.GetY(), placement.GetZ()})
            EXPECT_TRUE(Finite(axis));
        ExpectNear(placement.GetZ(), Kit_pnt(0, 0, 1));
        const auto dimension = Kit_SmartPtr<Kit_Dimension>::CheckedCast(fdt->GetAnnotation());
        ASSERT_TRUE(dimension);
        for (int k = 0; k < dimension->GetTexts().GetNumTexts(); ++k)
            EXPECT_TRUE(Finite(dimension->GetTexts().GetText(k).GetOuterBox().GetOrigin()));
        for (int k = 0; k < dimension->GetNumLeaders(); ++k) {
            Kit_tab<Kit_pnt> points;
            dimension->GetLeader(k)->GetPoints(points);
            for (const Kit_pnt& q : points) EXPECT_TRUE(Finite(q));
        }
    }
}

// A length measured with an arc: its text at R0 + O2 + O1, its leader end
// at P0 + O2.
TEST(MeasureDisplayGeometryTest, LengthOfAMeasureWithAnAngle)
{
    g5r_MeasureDisplayInput input;
    Entry(input, "Angle", Kit_pnt(10, 0, 0), Kit_pnt(0, 10, 0), Kit_pnt(1, 1, 0), Kit_pnt(),
          Kit_pnt(4, 4, 0), 90.0);
    Entry(input, "Length", Kit_pnt(20, 0, 0), Kit_pnt(20, 8, 0), Kit_pnt(9, 9, 0), Kit_pnt(0, 3, 0),
          Kit_pnt(0, 0, 2), 8.0);
    g5r_MeasureDisplayBuild b(input);
    g5r_measure_display_length(1, b);
    const World w(b);
    ASSERT_EQ(b.texts.GetNumTexts(), 1);
    EXPECT_EQ(w.String(0), "8.000000mm");
    ExpectNear(w.Text(0), Kit_pnt(1, 4, 2));
    ASSERT_EQ(b.leaders.size(), 1u);
    ExpectNear(w.Anchor(0), Kit_pnt(20, 0, 2));
    // Without the angle entry: text at P0 + O1, leader end at P0.
    g5r_MeasureDisplayInput plain;
    Entry(plain, "Length", Kit_pnt(20, 0, 0), Kit_pnt(20, 8, 0), Kit_pnt(9, 9, 0), Kit_pnt(0, 3, 0),
          Kit_pnt(0, 0, 2), 8.0);
    g5r_MeasureDisplayBuild p(plain);
    g5r_measure_display_item(0, p);
    const World pw(p);
    ASSERT_EQ(p.texts.GetNumTexts(), 1);
    ExpectNear(pw.Text(0), Kit_pnt(20, 3, 0));
    ASSERT_EQ(p.leaders.size(), 1u);
    ExpectNear(pw.Anchor(0), Kit_pnt(20, 0, 0));
}

// A radius of 10 about the origin measured after an entry at (0,0,10): the
// measured point E0 (0,-10,0), the text leader ending 2 beyond it, the
// text 3 across from there.
TEST(MeasureDisplayGeometryTest, RadiusLinesAndText)
{
    g5r_MeasureDisplayInput input;
    Entry(input, "Torus", Kit_pnt(0, 0, 10), Kit_pnt(), Kit_pnt(), Kit_pnt(), Kit_pnt(), 0.0);
    Entry(input, "Radius", Kit_pnt(10, 0, 0), Kit_pnt(0, 10, 0), Kit_pnt(0, 0, 0), Kit_pnt(3, 3, 0),
          Kit_pnt(), 10.0);
    input.entityPoints[1].push_back(Kit_pnt(0, -10, 0));
    input.offsets[1][3] = Kit_pnt(2, 2, 2);
    g5r_MeasureDisplayBuild b(input);
    g5r_measure_display_item(1, b);
    const World w(b);
    ASSERT_EQ(b.texts.GetNumTexts(), 5);
    EXPECT_EQ(w.String(0), "R = 10.000000mm");
    ExpectNear(w.Text(0), Kit_pnt(3, -9, 0));
    EXPECT_EQ(w.String(1), "D = 20.000000mm");
    ASSERT_EQ(b.leaders.size(), 3u);
    ExpectNear(w.Anchor(0), Kit_pnt(0, -12, 0));
    ExpectNear(w.Second(0, 1), Kit_pnt(0, -10, 0));
    // The radius line ends on E0, its extension runs to the selection.
    ExpectNear(w.Anchor(1), Kit_pnt(0, -10, 0));
    ExpectNear(w.Second(1, 1), Kit_pnt(0, 10, 0));
    // E0 lies a quarter turn from the reference direction: the arc runs
    // from E0 to P0 about the centre.
    EXPECT_EQ(b.leaders[2]->GetKind(), kitLeaderArc);
    ExpectNear(w.Anchor(2), Kit_pnt(10, 0, 0));
}

}  // namespace
