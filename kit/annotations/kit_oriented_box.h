#pragma once
// Kit_OrientedBox: the plane rectangle in space that frames an annotation
// text, text list, frame or symbol. A plain value: origin at the bottom-left
// corner, unit X (reading direction) and Y axes, width and height.
//
// Anchor codes, the points every annotation is placed by:
//   0 top left     1 top centre     2 top right
//   3 middle left  4 centre         5 middle right
//   6 bottom left  7 bottom centre  8 bottom right
// A half turn of the box (Mirror) maps anchor k to 8 - k.

#include "kit/base/kit_pnt.h"

class Kit_transfo;

class Kit_OrientedBox {
public:
    static constexpr int kAnchorCount = 9;

    Kit_OrientedBox() = default;
    Kit_OrientedBox(const Kit_OrientedBox& other) = default;
    Kit_OrientedBox& operator=(const Kit_OrientedBox& other) = default;

    // origin, xAxis := xDirection, yAxis := normal x xDirection, both axes
    // normalised (a vector of norm 1e-8 or less is left as it is).
    Kit_OrientedBox& Set(const Kit_pnt& origin, double width, double height,
                         const Kit_vec& xDirection, const Kit_vec& normal);

    const Kit_pnt& GetOrigin() const { return m_origin; }
    const Kit_vec& GetXAxis() const { return m_xAxis; }
    const Kit_vec& GetYAxis() const { return m_yAxis; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    Kit_pnt& Origin() { return m_origin; }
    Kit_vec& XAxis() { return m_xAxis; }
    Kit_vec& YAxis() { return m_yAxis; }
    // xAxis x yAxis.
    Kit_vec GetNormal() const;

    // The nine anchor points, index = anchor code. Returns 0.
    int GetAnchorPoints(Kit_pnt points[kAnchorCount]) const;
    // The origin for code 6 and for any code outside 0-8.
    Kit_pnt GetAnchorPoint(int code) const;
    // Moves the box, without turning or resizing it, so that the anchor of the
    // code lies at the point; a code outside 0-8 moves the origin there.
    void SetAnchorPoint(const Kit_pnt& point, int code);
    void SetTopLeft(const Kit_pnt& point) { SetAnchorPoint(point, 0); }
    void SetTopCenter(const Kit_pnt& point) { SetAnchorPoint(point, 1); }
    void SetTopRight(const Kit_pnt& point) { SetAnchorPoint(point, 2); }
    void SetMiddleLeft(const Kit_pnt& point) { SetAnchorPoint(point, 3); }
    void SetCenter(const Kit_pnt& point) { SetAnchorPoint(point, 4); }
    void SetMiddleRight(const Kit_pnt& point) { SetAnchorPoint(point, 5); }
    void SetBottomCenter(const Kit_pnt& point) { SetAnchorPoint(point, 7); }
    void SetAnchor8(const Kit_pnt& point) { SetAnchorPoint(point, 8); }

    void Translate(const Kit_vec& vector) { m_origin += vector; }
    // Turns both axes about the normal by the angle (radians); the origin stays.
    void Rotate(double angle);
    // The half turn about the centre: the box covers the same area and the
    // anchor that was k is now 8 - k.
    void Mirror();
    // A negative value reverses the axis first and is stored with its sign,
    // so the far side stays where the positive value would have put it.
    void SetWidth(double width);
    void SetHeight(double height);
    void AddMargins(double top, double bottom, double left, double right);
    // How far this box reaches beyond the other on each side. Both boxes must
    // have parallel axes: -1001 and four zeros otherwise; else 0.
    int GetMargins(const Kit_OrientedBox& other, double& top, double& bottom, double& right,
                   double& left) const;
    // Grows the box, keeping its axes, until it holds the point.
    void ExtendToPoint(const Kit_pnt& point);
    // Grows the box over the other's four corners; a box of width and height
    // 0 changes nothing.
    void ExtendToBox(const Kit_OrientedBox& other);
    // The transform carries the size with it; a box of (almost) zero width
    // keeps width 0 and a unit X axis, and so does a box of zero height with
    // its Y axis.
    void ApplyTransfo(const Kit_transfo& transfo);
    // The entry and exit points of the line through p1 and p2 on the lines
    // that carry the box's sides. With planeCheck 1 a line leaving the box
    // plane writes nothing and gives -1; else 0.
    int CheckPoints(const Kit_pnt& p1, const Kit_pnt& p2, Kit_pnt& out1, Kit_pnt& out2,
                    int planeCheck) const;

private:
    // The offset of an anchor from the origin.
    Kit_vec AnchorOffset(int code) const;

    Kit_pnt m_origin;
    Kit_vec m_xAxis{1.0, 0.0, 0.0};
    Kit_vec m_yAxis{0.0, 1.0, 0.0};
    double m_width = 0.0;
    double m_height = 0.0;
};
