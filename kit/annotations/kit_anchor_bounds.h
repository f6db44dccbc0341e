#pragma once
// The nine anchor points of a group of boxes (texts, cells, compartments)
// measured in one frame: the first box fixes the frame, later boxes widen
// its bounds through their bottom-left (6) and top-right (2) anchors, and
// the nine points are read off the widened bounds. The third axis is always
// the world Z, so the bounds also take in points off the annotation plane.

#include "kit/base/kit_pnt.h"

class Kit_AnchorBounds {
public:
    // The frame (origin, u, v, world Z); the bounds start as lower := low and
    // upper := high, in the order given (not sorted).
    Kit_AnchorBounds(const Kit_pnt& origin, const Kit_vec& u, const Kit_vec& v, const Kit_pnt& low,
                     const Kit_pnt& high);
    // The frame of a box's anchors: origin anchors[6], u and v towards anchors
    // 8 and 0 (normalised), bounds from anchors 6 and 2.
    static Kit_AnchorBounds FromAnchors(const Kit_pnt anchors[9]);

    // Widens the bounds, coordinate by coordinate, to the point.
    void Widen(const Kit_pnt& point);
    // Widens by anchors 6 and 2.
    void WidenByAnchors(const Kit_pnt anchors[9]);
    // The nine anchor points of the bounds (0 top left ... 8 bottom right).
    void GetAnchorPoints(Kit_pnt points[9]) const;
    // The nine anchor points of the rectangle of the half-extents hw (to the
    // right) and hh (upwards) about the centre.
    static void AnchorsAround(const Kit_pnt& centre, const Kit_vec& hw, const Kit_vec& hh,
                              Kit_pnt points[9]);

private:
    Kit_pnt Local(const Kit_pnt& point) const;
    Kit_pnt World(const Kit_pnt& local) const;

    Kit_pnt m_origin;
    Kit_vec m_u;
    Kit_vec m_v;
    Kit_pnt m_low;
    Kit_pnt m_high;
};
