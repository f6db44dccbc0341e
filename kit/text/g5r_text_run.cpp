/*
 * Makes text runs, builds the frame curves around them, and strips blanks from text ends. The
 * constructor stores the parts and then calls BuildFrame, which picks a shape by type number and
 * lets a FrameBuilder collect the curves and the box around them. Nothing is written to the run
 * until the shape is complete, so a type without a shape leaves an earlier frame as it was. Shapes
 * are computed along the text box's own axes and so turn with the text.
 */
#include "kit/text/g5r_text_run.h"

#include <algorithm>

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_polyline.h"

namespace {

// Tangent of 22.5 degrees: the half side of a regular octagon over its
// inner radius.
constexpr double kOctagonHalfSide = 0.41421356237309503;

// Collects the curves of one frame and the box that encloses them. The box is not kept in step by
// itself: Segment, Ellipse and Arc leave it alone, and Closed grows it just when asked, so each
// shape must also set or grow the frame box.
class FrameBuilder {
public:
    FrameBuilder(const Kit_OrientedBox& box, double charHeight)
        : m_box(box), m_h(charHeight)
    {
        // The axes are taken from the text box, so the frame box lies at the same angle as the
        // text, and it starts from the centre.
        m_frame.XAxis() = box.GetXAxis();
        m_frame.YAxis() = box.GetYAxis();
        m_frame.Origin() = Centre();
    }

    // Takes fractions of the box: u from left to right, v from bottom to top, with the origin at
    // the bottom left. In a box 40 wide and 10 high, Corner(1, 0.5) is 40 along X and 5 along Y.
    Kit_pnt Corner(double u, double v) const
    {
        return m_box.GetOrigin() + m_box.GetXAxis() * (u * m_box.GetWidth()) +
               m_box.GetYAxis() * (v * m_box.GetHeight());
    }
    Kit_pnt TL() const { return Corner(0, 1); }
    Kit_pnt TR() const { return Corner(1, 1); }
    Kit_pnt BL() const { return Corner(0, 0); }
    Kit_pnt BR() const { return Corner(1, 0); }
    Kit_pnt ML() const { return Corner(0, 0.5); }
    Kit_pnt MR() const { return Corner(1, 0.5); }
    Kit_pnt BC() const { return Corner(0.5, 0); }
    Kit_pnt Centre() const { return Corner(0.5, 0.5); }
    Kit_vec X() const { return m_box.GetXAxis(); }
    Kit_vec Y() const { return m_box.GetYAxis(); }
    Kit_vec Normal() const { return m_box.GetXAxis().Cross(m_box.GetYAxis()); }
    double W() const { return m_box.GetWidth(); }
    double Ht() const { return m_box.GetHeight(); }
    double CharH() const { return m_h; }

    // Needs at least one point, as the first is repeated to close the line: four corners give a
    // table of five.
    void Closed(std::initializer_list<Kit_pnt> points, bool grow)
    {
        Kit_tab<Kit_pnt> table;
        for (const Kit_pnt& p : points) {
            table.push_back(p);
            if (grow)
                m_frame.ExtendToPoint(p);
        }
        table.push_back(*points.begin());
        m_curves.push_back(Kit_SmartPtr<Kit_Entity>(Kit_Polyline::create(table)));
    }
    void Segment(const Kit_pnt& a, const Kit_pnt& b)
    {
        m_curves.push_back(Kit_SmartPtr<Kit_Entity>(Kit_Polyline::create(a, b)));
    }
    void Ellipse(const Kit_pnt& centre, double rx, double ry)
    {
        m_curves.push_back(
            Kit_SmartPtr<Kit_Entity>(Kit_Ellipse::create(centre, Normal(), X(), rx, ry)));
    }
    // Counter-clockwise about the normal from start to end.
    void Arc(const Kit_pnt& centre, double r, const Kit_pnt& start, const Kit_pnt& end)
    {
        Kit_SmartPtr<Kit_Ellipse> arc = Kit_Ellipse::create(centre, Normal(), X(), r, r);
        // Start and end are not interchangeable: swapped, they select the other part of the
        // circle.
        arc->SetTrimPoints(start, end);
        m_curves.push_back(Kit_SmartPtr<Kit_Entity>(arc));
    }
    void GrowToTextBox() { m_frame.ExtendToBox(m_box); }
    void GrowTo(const Kit_pnt& p) { m_frame.ExtendToPoint(p); }
    void FrameIs(const Kit_OrientedBox& box) { m_frame = box; }
    void FrameAbout(double rx, double ry)
    {
        m_frame.SetWidth(2 * rx);
        m_frame.SetHeight(2 * ry);
        m_frame.SetCenter(Centre());
    }
    // The side is the width plus 0.4375 of the height, but at least the height: 40 by 16 gives 47,
    // 2 by 16 gives 16. The centre is taken before resizing, since it is computed from the size.
    // Corners asked for afterwards are those of the square.
    void SquareTextBox()
    {
        const double s = std::max(W() + 0.4375 * Ht(), Ht());
        const Kit_pnt c = Centre();
        m_box.SetWidth(s);
        m_box.SetHeight(s);
        m_box.SetCenter(c);
    }

    Kit_OrientedBox& Frame() { return m_frame; }
    Kit_tab<Kit_SmartPtr<Kit_Entity>>& Curves() { return m_curves; }

private:
    // A copy, so squaring it leaves the run's own text box unchanged.
    Kit_OrientedBox m_box;
    double m_h;
    Kit_OrientedBox m_frame;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> m_curves;
};

// Must agree with the switch in BuildFrame: an accepted type without a case of its own is drawn by
// the default branch.
bool Builds(int type)
{
    return type >= 1 && type <= 22 && type != 14 && type != 17;
}

} // namespace

g5r_TextRun::g5r_TextRun(const double& height, const Kit_OrientedBox& charBox,
                         const Kit_OrientedBox& lineBox, const Kit_string& runText,
                         const Kit_TextStyle& runStyle, const int& type, const Kit_RGB& runColour,
                         const double& runAngle, const std::uint8_t& sub,
                         const std::uint8_t& super, const int& justificationCode)
    : subscript(sub),
      superscript(super),
      characterBox(charBox),
      textBox(lineBox),
      angle(runAngle),
      charHeight(height),
      colour(runColour),
      text(runText),
      frameType(type),
      style(runStyle),
      justification(justificationCode)
{
    // Comes last because it reads the boxes stored above. Its result is dropped, so frameType
    // keeps the given code even when no frame was built.
    BuildFrame(type);
}

int g5r_TextRun::BuildFrame(const int& type)
{
    if (type == 0)
        return 0;
    if (!Builds(type))
        return -1000;
    FrameBuilder b(textBox, characterBox.GetHeight());
    const double h = b.Ht();
    const double w = b.W();
    switch (type) {
    case 1:
        b.Closed({b.TL(), b.TR(), b.BR(), b.BL()}, false);
        b.GrowToTextBox();
        break;
    case 2: {
        b.SquareTextBox();
        b.Closed({b.TL(), b.TR(), b.BR(), b.BL()}, true);
        break;
    }
    case 20:
        b.Closed({b.TL(), b.TR(), b.BR(), b.BL()}, false);
        b.Segment(b.ML(), b.MR());
        b.GrowToTextBox();
        break;
    case 7: {
        // The tip stands out 0.4 of the height, 4 for a height of 10, and the frame box must be
        // grown to it separately.
        const Kit_pnt tip = b.MR() + b.X() * (0.4 * h);
        b.Closed({b.TL(), b.TR(), tip, b.BR(), b.BL()}, false);
        b.GrowToTextBox();
        b.GrowTo(tip);
        break;
    }
    case 8: {
        const Kit_pnt tip = b.ML() - b.X() * (0.4 * h);
        b.Closed({b.TL(), b.TR(), b.BR(), b.BL(), tip}, false);
        b.GrowToTextBox();
        b.GrowTo(tip);
        break;
    }
    case 9: {
        const Kit_pnt right = b.MR() + b.X() * (0.4 * h);
        const Kit_pnt left = b.ML() - b.X() * (0.4 * h);
        b.Closed({b.TL(), b.TR(), right, b.BR(), b.BL(), left}, false);
        b.GrowToTextBox();
        b.GrowTo(right);
        b.GrowTo(left);
        break;
    }
    case 10:
    case 11:
    case 12: {
        const double d = 0.5 * h;
        // Type 10 is round at both ends, 11 at the right and 12 at the left.
        const bool right = type != 12;
        const bool left = type != 11;
        b.Segment(b.TL(), b.TR());
        if (right)
            b.Arc(b.MR(), d, b.BR(), b.TR());
        else
            b.Segment(b.TR(), b.BR());
        b.Segment(b.BR(), b.BL());
        if (left)
            b.Arc(b.ML(), d, b.TL(), b.BL());
        else
            b.Segment(b.TL(), b.BL());
        // Widened by the arc radius on the round sides: a 40 by 10 box becomes 50 wide for type 10
        // and 45 for type 11.
        Kit_OrientedBox box = textBox;
        box.AddMargins(0.0, 0.0, left ? d : 0.0, right ? d : 0.0);
        b.FrameIs(box);
        break;
    }
    case 6: {
        // A triangle standing on the bottom edge. With w 20, h 10 and character height 7 the base
        // reaches 17 to each side and the apex is 10 + 14 = 24 up.
        const double a = b.CharH() + w / 2;
        const double up = (w + h) / 3 + 2 * b.CharH();
        b.Closed({b.BC() - b.X() * a, b.BC() + b.Y() * up, b.BC() + b.X() * a}, true);
        break;
    }
    case 21:
        // A slanted box: the top right corner moves right and the bottom left one moves left, each
        // by half the height.
        b.Closed({b.TL(), b.TR() + b.X() * (h / 2), b.BR(), b.BL() - b.X() * (h / 2)}, true);
        break;
    default: {
        // The second term keeps narrow text inside the height: 40 by 10 gives 23.25, but 2 by 10
        // gives 5 rather than 4.25.
        double rx = std::max(w / 2 + 0.325 * h, h / 2);
        double ry = rx;
        if (type == 5) {
            // Half the diagonal of a diamond whose sides pass through the text box corners: for 40
            // by 10 it is 25, and the corner at 20, 5 adds up to just that.
            rx = ry = (w + h) / 2;
        } else if (type == 13) {
            rx = w / 2 + 0.3 * h;
            // The height follows from the width alone: 40 by 10 gives radii of 23 and 8.05.
            ry = 0.35 * rx;
        }
        const Kit_pnt c = b.Centre();
        const Kit_pnt top = c + b.Y() * ry;
        const Kit_pnt bottom = c - b.Y() * ry;
        const Kit_pnt right = c + b.X() * rx;
        const Kit_pnt left = c - b.X() * rx;
        if (type == 5) {
            b.Closed({top, right, bottom, left}, true);
        } else if (type == 16 || type == 22) {
            // Radius rx serves both directions, as ry equals it for these types.
            const Kit_vec tx = b.X() * (kOctagonHalfSide * rx);
            const Kit_vec ty = b.Y() * (kOctagonHalfSide * rx);
            b.Closed({top + tx, right + ty, right - ty, bottom + tx, bottom - tx, left - ty,
                      left + ty, top - tx},
                     true);
        } else {
            b.Ellipse(c, rx, ry);
            // The line ends at the text box, short of the circle.
            if (type == 4)
                b.Segment(b.ML(), b.MR());
            if (type == 15 || type == 19)
                b.Ellipse(c, 0.85 * rx, 0.85 * ry);
            // Taken from the outer radii, because Ellipse does not grow the frame box.
            b.FrameAbout(rx, ry);
        }
        break;
    }
    }
    frameBox = b.Frame();
    frame.kind = type;
    frame.entities = b.Curves();
    return 0;
}

int g5r_string_trim_right(Kit_string& text)
{
    int end = text.len();
    // Strips plain spaces; tabs and other white space stay.
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    if (end < text.len())
        text = end == 0 ? Kit_string("") : text.left_excl(end);
    return 0;
}

int g5r_string_trim_left(Kit_string& text)
{
    int start = 0;
    while (start < text.len() && text.at(start) == u' ')
        ++start;
    // A text of blanks becomes an empty string; otherwise "  ab" has start 2 and keeps "ab".
    if (start > 0)
        text = start == text.len() ? Kit_string("") : text.right(start);
    return 0;
}
