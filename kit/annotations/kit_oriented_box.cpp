/*
 * Works out the anchor points, growth, transform and line crossings of a plane rectangle in space.
 * AnchorOffset turns an anchor code into a vector from the origin, and placing, mirroring,
 * measuring and merging build on it; ExtendToBox hands corners to ExtendToPoint one at a time.
 * Distances are dot products with the two axes, so they are true lengths only while the axes are
 * perpendicular and of unit length.
 */
#include "kit/annotations/kit_oriented_box.h"

#include <algorithm>
#include <cmath>

#include "kit/base/kit_transfo.h"

namespace {

constexpr double kParallel = 1e-8;
constexpr double kZeroSize = 1e-10;

}  // namespace

Kit_OrientedBox& Kit_OrientedBox::Set(const Kit_pnt& origin, double width, double height,
                                      const Kit_vec& xDirection, const Kit_vec& normal)
{
    m_origin = origin;
    m_xAxis = xDirection;
    // Y comes out perpendicular to X even if the given normal leans towards X; GetNormal then
    // returns the direction of the normal's part perpendicular to X.
    m_yAxis = normal.Cross(xDirection);
    m_width = width;
    m_height = height;
    m_xAxis.Normalize();
    m_yAxis.Normalize();
    return *this;
}

Kit_vec Kit_OrientedBox::GetNormal() const { return m_xAxis.Cross(m_yAxis); }

Kit_vec Kit_OrientedBox::AnchorOffset(int code) const
{
    // Row of the code: 0 top, 1 middle, 2 bottom; column: 0 left, 1 centre, 2 right.
    if (code < 0 || code >= kAnchorCount) return Kit_vec();
    const int row = code / 3;
    const int column = code % 3;
    // Code 5 on a 4 by 2 box is row 1, column 2: up is 1 and along is 4.
    const double up = (2 - row) * 0.5 * m_height;
    const double along = column * 0.5 * m_width;
    return m_yAxis * up + m_xAxis * along;
}

int Kit_OrientedBox::GetAnchorPoints(Kit_pnt points[kAnchorCount]) const
{
    for (int code = 0; code < kAnchorCount; ++code) points[code] = m_origin + AnchorOffset(code);
    return 0;
}

Kit_pnt Kit_OrientedBox::GetAnchorPoint(int code) const { return m_origin + AnchorOffset(code); }

void Kit_OrientedBox::SetAnchorPoint(const Kit_pnt& point, int code)
{
    m_origin = point - AnchorOffset(code);
}

void Kit_OrientedBox::Rotate(double angle)
{
    // Taken once, before either axis turns: after a quarter turn X would lie along the old Y and
    // their cross product would be zero.
    const Kit_vec normal = GetNormal();
    m_xAxis.Rotate(normal, angle);
    m_yAxis.Rotate(normal, angle);
}

void Kit_OrientedBox::Mirror()
{
    // Must precede the sign changes, because the anchor is computed from the current axes.
    // Negating both axes leaves the normal as it was.
    m_origin = GetAnchorPoint(2);
    m_xAxis = -m_xAxis;
    m_yAxis = -m_yAxis;
}

void Kit_OrientedBox::SetWidth(double width)
{
    // Reversing this one axis also reverses GetNormal. With X (1,0,0) and width -4 the axis
    // becomes (-1,0,0), and axis times width is still (4,0,0).
    if (width < 0.0) m_xAxis = -m_xAxis;
    m_width = width;
}

void Kit_OrientedBox::SetHeight(double height)
{
    if (height < 0.0) m_yAxis = -m_yAxis;
    m_height = height;
}

void Kit_OrientedBox::AddMargins(double top, double bottom, double left, double right)
{
    // Only left and bottom move the origin; the sizes take both sides, so width 10 with left 1 and
    // right 2 becomes 13.
    m_origin = m_origin - m_xAxis * left - m_yAxis * bottom;
    m_width += left + right;
    m_height += top + bottom;
}

int Kit_OrientedBox::GetMargins(const Kit_OrientedBox& other, double& top, double& bottom,
                                double& right, double& left) const
{
    // For unit axes the cross product's length is the sine of their angle, so opposite directions
    // pass as parallel too.
    if (m_xAxis.Cross(other.m_xAxis).Norm() > kParallel ||
        m_yAxis.Cross(other.m_yAxis).Norm() > kParallel) {
        top = bottom = right = left = 0.0;
        return -1001;
    }
    const Kit_pnt t = GetAnchorPoint(0);
    const Kit_pnt tOther = other.GetAnchorPoint(0);
    const Kit_pnt b = GetAnchorPoint(8);
    const Kit_pnt bOther = other.GetAnchorPoint(8);
    top = (t - tOther).Dot(m_yAxis);
    left = (tOther - t).Dot(m_xAxis);
    bottom = (bOther - b).Dot(m_yAxis);
    right = (b - bOther).Dot(m_xAxis);
    return 0;
}

void Kit_OrientedBox::ExtendToPoint(const Kit_pnt& point)
{
    const Kit_vec v = point - m_origin;
    const double px = v.Dot(m_xAxis);
    const double py = v.Dot(m_yAxis);
    // Width 4 and px -1 give an origin one unit back and width 5. That shift runs along X, so py,
    // measured from the old origin, stays valid.
    if (px < 0.0) {
        m_origin += m_xAxis * px;
        m_width -= px;
    } else if (px > m_width) {
        m_width = px;
    }
    if (py < 0.0) {
        m_origin += m_yAxis * py;
        m_height -= py;
    } else if (py > m_height) {
        m_height = py;
    }
}

void Kit_OrientedBox::ExtendToBox(const Kit_OrientedBox& other)
{
    if (other.m_width == 0.0 && other.m_height == 0.0) return;
    ExtendToPoint(other.GetAnchorPoint(0));
    ExtendToPoint(other.GetAnchorPoint(2));
    ExtendToPoint(other.m_origin);
    ExtendToPoint(other.GetAnchorPoint(8));
}

void Kit_OrientedBox::ApplyTransfo(const Kit_transfo& transfo)
{
    // The size rides on the axes through the transform. A zero height would
    // scale the Y axis to nothing, which normalising cannot undo: guarded
    // like the width.
    const bool hasWidth = std::fabs(m_width) > kZeroSize;
    const bool hasHeight = std::fabs(m_height) > kZeroSize;
    if (hasWidth) m_xAxis = m_xAxis * m_width;
    if (hasHeight) m_yAxis = m_yAxis * m_height;
    m_origin = Kit_transfo::applyToPoint(transfo, m_origin);
    m_xAxis = Kit_transfo::applyToDir(transfo, m_xAxis);
    m_yAxis = Kit_transfo::applyToDir(transfo, m_yAxis);
    // The length must be read before normalising discards it: width 4 under a doubling transform
    // gives an axis of length 8. A negative width comes out positive, with its axis reversed.
    if (hasWidth) m_width = m_xAxis.Norm();
    if (hasHeight) m_height = m_yAxis.Norm();
    m_xAxis.Normalize();
    m_yAxis.Normalize();
}

int Kit_OrientedBox::CheckPoints(const Kit_pnt& p1, const Kit_pnt& p2, Kit_pnt& out1,
                                 Kit_pnt& out2, int planeCheck) const
{
    const Kit_vec b = p1 - m_origin;
    const Kit_vec d = p2 - p1;
    if (planeCheck == 1 && std::fabs(GetNormal().Dot(d)) > kParallel) return -1;
    const double bx = b.Dot(m_xAxis);
    const double dx = d.Dot(m_xAxis);
    const double by = b.Dot(m_yAxis);
    const double dy = d.Dot(m_yAxis);
    double t[4];
    if (std::fabs(dx) > kParallel) {
        t[0] = -bx / dx;
        t[1] = (m_width - bx) / dx;
    } else {
        t[0] = t[1] = bx;
    }
    if (std::fabs(dy) > kParallel) {
        t[2] = -by / dy;
        t[3] = (m_height - by) / dy;
    } else {
        t[2] = t[3] = by;
    }
    if (std::fabs(dx) < kParallel) {
        out1 = p1 + d * t[2];
        out2 = p1 + d * t[3];
    } else if (std::fabs(dy) < kParallel) {
        out1 = p1 + d * t[0];
        out2 = p1 + d * t[1];
    } else {
        // The middle two of the four side crossings are entry and exit. On a 4 by 2 box, from
        // (-1,0) along (1,0.5), the values 1, 5, 0, 4 sort to 0, 1, 4, 5, giving (0,0.5) and
        // (3,2).
        std::sort(t, t + 4);
        out1 = p1 + d * t[1];
        out2 = p1 + d * t[2];
    }
    return 0;
}
