// Text runs and the frames built around their text boxes, against geometry
// worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_polyline.h"
#include "kit/text/g5r_text_run.h"

namespace {

constexpr double kTol = 1e-9;

// A text box of the width and height whose bottom-left corner is at (ox, oy).
Kit_OrientedBox Box(double w, double h, double ox = 0.0, double oy = 0.0)
{
    Kit_OrientedBox box;
    box.SetWidth(w);
    box.SetHeight(h);
    box.Translate(Kit_vec(ox, oy, 0.0));
    return box;
}

g5r_TextRun MakeRun(int type, double w, double h, double charH = 3.0, double ox = 0.0,
                double oy = 0.0)
{
    const Kit_OrientedBox text = Box(w, h, ox, oy);
    const Kit_OrientedBox chars = Box(w, charH, ox, oy + 1.0);
    const std::uint8_t no = 0;
    const int left = 1;
    const double angle = 0.0;
    return g5r_TextRun(charH, chars, text, Kit_string("ABC"), Kit_TextStyle(), type,
                       Kit_RGB(1, 2, 3, 255), angle, no, no, left);
}

std::vector<Kit_pnt> Points(const Kit_SmartPtr<Kit_Entity>& e)
{
    std::vector<Kit_pnt> out;
    auto* p = Kit_Polyline::CheckedCast(e.get());
    if (!p)
        return out;
    for (int i = 0; i < p->GetNumPoints(); ++i)
        out.push_back(p->Point(i));
    return out;
}

void ExpectPoint(const Kit_pnt& a, double x, double y)
{
    EXPECT_NEAR(a.x, x, kTol);
    EXPECT_NEAR(a.y, y, kTol);
    EXPECT_NEAR(a.z, 0.0, kTol);
}

void ExpectBox(const Kit_OrientedBox& b, double ox, double oy, double w, double h)
{
    ExpectPoint(b.GetOrigin(), ox, oy);
    EXPECT_NEAR(b.GetWidth(), w, kTol);
    EXPECT_NEAR(b.GetHeight(), h, kTol);
}

} // namespace

TEST(TextRunFrames, RectanglesAndFlags)
{
    // Text box 10 by 5 at the origin.
    struct Case {
        int type;
        std::vector<Kit_pnt> outline;  // without the closing point
        double ox, oy, w, h;           // frame box
    };
    const Case cases[] = {
        {1, {{0, 5, 0}, {10, 5, 0}, {10, 0, 0}, {0, 0, 0}}, 0, 0, 10, 5},
        {20, {{0, 5, 0}, {10, 5, 0}, {10, 0, 0}, {0, 0, 0}}, 0, 0, 10, 5},
        // Flag points 0.4 h = 2 beyond the middle of a side.
        {7, {{0, 5, 0}, {10, 5, 0}, {12, 2.5, 0}, {10, 0, 0}, {0, 0, 0}}, 0, 0, 12, 5},
        {8, {{0, 5, 0}, {10, 5, 0}, {10, 0, 0}, {0, 0, 0}, {-2, 2.5, 0}}, -2, 0, 12, 5},
        {9, {{0, 5, 0}, {10, 5, 0}, {12, 2.5, 0}, {10, 0, 0}, {0, 0, 0}, {-2, 2.5, 0}}, -2, 0, 14, 5},
        // A square of side max(10 + 0.4375 * 5, 5) = 12.1875 about the centre (5, 2.5).
        {2, {{5 - 6.09375, 2.5 + 6.09375, 0}, {5 + 6.09375, 2.5 + 6.09375, 0},
             {5 + 6.09375, 2.5 - 6.09375, 0}, {5 - 6.09375, 2.5 - 6.09375, 0}},
         5 - 6.09375, 2.5 - 6.09375, 12.1875, 12.1875},
        // Parallelogram: the top right and bottom left pushed out by h / 2.
        {21, {{0, 5, 0}, {12.5, 5, 0}, {10, 0, 0}, {-2.5, 0, 0}}, -2.5, 0, 15, 5},
        // Triangle with character height 3: a = 3 + 5 = 8, apex (15 / 3) + 6 = 11 up.
        {6, {{-3, 0, 0}, {5, 11, 0}, {13, 0, 0}}, -3, 0, 16, 11},
        // Diamond: corners (w + h) / 2 = 7.5 from the centre.
        {5, {{5, 10, 0}, {12.5, 2.5, 0}, {5, -5, 0}, {-2.5, 2.5, 0}}, -2.5, -5, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const g5r_TextRun run = MakeRun(c.type, 10, 5);
        EXPECT_EQ(run.frame.kind, c.type);
        ASSERT_GE(run.frame.entities.size(), 1u);
        const std::vector<Kit_pnt> pts = Points(run.frame.entities[0]);
        ASSERT_EQ(pts.size(), c.outline.size() + 1);
        for (size_t i = 0; i < c.outline.size(); ++i)
            ExpectPoint(pts[i], c.outline[i].x, c.outline[i].y);
        ExpectPoint(pts.back(), c.outline[0].x, c.outline[0].y);
        ExpectBox(run.GetFrameBox(), c.ox, c.oy, c.w, c.h);
        // The run's own text box is not touched by the frame.
        ExpectBox(run.GetTextBox(), 0, 0, 10, 5);
    }
    // Type 20 adds the middle line.
    const g5r_TextRun barred = MakeRun(20, 10, 5);
    ASSERT_EQ(barred.frame.entities.size(), 2u);
    const std::vector<Kit_pnt> bar = Points(barred.frame.entities[1]);
    ASSERT_EQ(bar.size(), 2u);
    ExpectPoint(bar[0], 0, 2.5);
    ExpectPoint(bar[1], 10, 2.5);
    // A narrow box still gets a square of the full height.
    ExpectBox(MakeRun(2, 1, 5).GetFrameBox(), 0.5 - 2.5, 0, 5, 5);
}

TEST(TextRunFrames, CirclesEllipsesAndOctagons)
{
    struct Case {
        int type;
        double w;
        double rx, ry;
        size_t curves;
    };
    const Case cases[] = {
        {3, 10, 6.625, 6.625, 1},
        {3, 1, 2.5, 2.5, 1},
        {18, 10, 6.625, 6.625, 1},
        {4, 10, 6.625, 6.625, 2},
        {15, 10, 6.625, 6.625, 2},
        {19, 10, 6.625, 6.625, 2},
        {13, 10, 6.5, 2.275, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const g5r_TextRun run = MakeRun(c.type, c.w, 5, 3.0, 1.0, 2.0);
        ASSERT_EQ(run.frame.entities.size(), c.curves);
        auto* e = Kit_Ellipse::CheckedCast(run.frame.entities[0].get());
        ASSERT_TRUE(e);
        EXPECT_NEAR(e->GetMajorRadius(), c.rx, kTol);
        EXPECT_NEAR(e->GetMinorRadius(), c.ry, kTol);
        Kit_pnt start = e->GetStartPoint();
        // Starts on the X axis, one radius right of the box centre.
        ExpectPoint(start, 1.0 + c.w / 2 + c.rx, 4.5);
        ExpectBox(run.GetFrameBox(), 1.0 + c.w / 2 - c.rx, 4.5 - c.ry, 2 * c.rx, 2 * c.ry);
        if (c.type == 15 || c.type == 19) {
            auto* inner = Kit_Ellipse::CheckedCast(run.frame.entities[1].get());
            ASSERT_TRUE(inner);
            EXPECT_NEAR(inner->GetMajorRadius(), 0.85 * c.rx, kTol);
        }
        if (c.type == 4) {
            // The bar joins the middles of the text box, not of the circle.
            const std::vector<Kit_pnt> bar = Points(run.frame.entities[1]);
            ASSERT_EQ(bar.size(), 2u);
            ExpectPoint(bar[0], 1.0, 4.5);
            ExpectPoint(bar[1], 1.0 + c.w, 4.5);
        }
    }
    // Octagon: sides at rx from the centre, corners at rx / cos(22.5 deg).
    for (int type : {16, 22}) {
        SCOPED_TRACE(type);
        const g5r_TextRun run = MakeRun(type, 10, 5);
        const std::vector<Kit_pnt> pts = Points(run.frame.entities[0]);
        ASSERT_EQ(pts.size(), 9u);
        const double rx = 6.625;
        for (size_t i = 0; i < 8; ++i) {
            const double d = std::hypot(pts[i].x - 5, pts[i].y - 2.5);
            EXPECT_NEAR(d, rx / std::cos(M_PI / 8), 1e-9);
            // Every side's midpoint lies rx from the centre.
            const Kit_pnt m = (pts[i] + pts[i + 1]) * 0.5;
            EXPECT_NEAR(std::hypot(m.x - 5, m.y - 2.5), rx, 1e-9);
        }
        ExpectBox(run.GetFrameBox(), 5 - rx, 2.5 - rx, 2 * rx, 2 * rx);
    }
}

TEST(TextRunFrames, ArcedEnds)
{
    struct Case {
        int type;
        bool left, right;
    };
    for (const Case& c : {Case{10, true, true}, Case{11, false, true}, Case{12, true, false}}) {
        SCOPED_TRACE(c.type);
        const g5r_TextRun run = MakeRun(c.type, 10, 5);
        ASSERT_EQ(run.frame.entities.size(), 4u);
        ExpectBox(run.GetFrameBox(), c.left ? -2.5 : 0, 0, 10 + 2.5 * (c.left + c.right), 5);
        // Curves in order: top, right side, bottom, left side.
        auto* right = Kit_Ellipse::CheckedCast(run.frame.entities[1].get());
        auto* left = Kit_Ellipse::CheckedCast(run.frame.entities[3].get());
        EXPECT_EQ(right != nullptr, c.right);
        EXPECT_EQ(left != nullptr, c.left);
        if (right) {
            EXPECT_NEAR(right->GetMajorRadius(), 2.5, kTol);
            ExpectPoint(right->StartPoint(), 10, 0);
            ExpectPoint(right->EndPoint(), 10, 5);
            // Through the far right point, counter-clockwise.
            Kit_pnt mid;
            right->EvaluatePoint((right->GetStartParameter() + right->GetEndParameter()) / 2, mid);
            ExpectPoint(mid, 12.5, 2.5);
        }
        if (left) {
            ExpectPoint(left->StartPoint(), 0, 5);
            ExpectPoint(left->EndPoint(), 0, 0);
            Kit_pnt mid;
            left->EvaluatePoint((left->GetStartParameter() + left->GetEndParameter()) / 2, mid);
            ExpectPoint(mid, -2.5, 2.5);
        }
    }
}

TEST(TextRunFrames, TypesWithoutAShape)
{
    for (int type : {0, 14, 17, -1, 23, 1000}) {
        SCOPED_TRACE(type);
        g5r_TextRun run = MakeRun(type, 10, 5);
        EXPECT_EQ(run.frameType, type);
        EXPECT_EQ(run.frame.kind, 0);
        EXPECT_EQ(run.frame.entities.size(), 0u);
        ExpectBox(run.GetFrameBox(), 0, 0, 0, 0);
        EXPECT_EQ(run.BuildFrame(type), type == 0 ? 0 : -1000);
    }
}

TEST(TextRunFrames, TurnedBoxAndSharedCurves)
{
    // A text box turned a quarter: the frame follows its axes.
    Kit_OrientedBox turned = Box(10, 5);
    turned.Rotate(M_PI / 2);
    const std::uint8_t no = 0;
    const int frameType = 1;
    const double angle = M_PI / 2;
    const int just = 3;
    const double charH = 3.0;
    g5r_TextRun run(charH, turned, turned, Kit_string("x"), Kit_TextStyle(), frameType,
                    Kit_RGB(0, 0, 0, 255), angle, no, no, just);
    const std::vector<Kit_pnt> pts = Points(run.frame.entities[0]);
    ASSERT_EQ(pts.size(), 5u);
    ExpectPoint(pts[0], -5, 0);   // top left
    ExpectPoint(pts[1], -5, 10);  // top right
    ExpectPoint(pts[2], 0, 10);   // bottom right
    EXPECT_EQ(run.justification, 3);

    g5r_TextRun copy;
    copy = run;
    ASSERT_EQ(copy.frame.entities.size(), 1u);
    EXPECT_EQ(copy.frame.entities[0].get(), run.frame.entities[0].get());
    EXPECT_EQ(copy.text, Kit_string("x"));
}

TEST(TextRunStrings, TrimBlanks)
{
    struct Case {
        const char* in;
        const char* right;
        const char* left;
    };
    const Case cases[] = {
        {"   ", "", ""},
        {"ab  ", "ab", "ab  "},
        {"  ab", "  ab", "ab"},
        {" a b ", " a b", "a b "},
        {"ab", "ab", "ab"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        Kit_string r(c.in);
        Kit_string l(c.in);
        EXPECT_EQ(g5r_string_trim_right(r), 0);
        EXPECT_EQ(g5r_string_trim_left(l), 0);
        EXPECT_EQ(r, Kit_string(c.right));
        EXPECT_EQ(l, Kit_string(c.left));
    }
    Kit_string null;
    g5r_string_trim_right(null);
    g5r_string_trim_left(null);
    EXPECT_EQ(null.len(), 0);
}
