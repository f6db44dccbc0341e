/*
 * Keeps a box as two corners in a local frame and turns it back into nine world points on request.
 * Points enter through Local, which projects them on the axes, and Widen stretches the corners;
 * GetAnchorPoints leaves through World.
 */
#include "kit/annotations/kit_anchor_bounds.h"

#include <algorithm>
#include <cmath>

namespace {
const Kit_vec kWorldZ(0.0, 0.0, 1.0);
}

// Local reads the origin and axes, so they are set in the initialiser list before the corners are
// computed.
Kit_AnchorBounds::Kit_AnchorBounds(const Kit_pnt& origin, const Kit_vec& u, const Kit_vec& v,
                                   const Kit_pnt& low, const Kit_pnt& high)
    : m_origin(origin), m_u(u), m_v(v) {
    m_low = Local(low);
    m_high = Local(high);
}

Kit_AnchorBounds Kit_AnchorBounds::FromAnchors(const Kit_pnt anchors[9]) {
    Kit_vec u = anchors[8] - anchors[6];
    Kit_vec v = anchors[0] - anchors[6];
    u.Normalize();
    v.Normalize();
    return Kit_AnchorBounds(anchors[6], u, v, anchors[6], anchors[2]);
}

// Plain dot products give true coordinates, and World undoes them, only while u, v and world Z are
// unit vectors at right angles.
Kit_pnt Kit_AnchorBounds::Local(const Kit_pnt& point) const {
    const Kit_pnt d = point - m_origin;
    return Kit_pnt(d.Dot(m_u), d.Dot(m_v), d.Dot(kWorldZ));
}

Kit_pnt Kit_AnchorBounds::World(const Kit_pnt& local) const {
    return m_origin + m_u * local.x + m_v * local.y + kWorldZ * local.z;
}

void Kit_AnchorBounds::Widen(const Kit_pnt& point) {
    const Kit_pnt p = Local(point);
    for (int i = 0; i < 3; ++i) {
        m_low[i] = std::min(m_low[i], p[i]);
        m_high[i] = std::max(m_high[i], p[i]);
    }
}

void Kit_AnchorBounds::WidenByAnchors(const Kit_pnt anchors[9]) {
    Widen(anchors[6]);
    Widen(anchors[2]);
}

// The absolute values keep the half-extents positive even for unsorted corners. Depth only moves
// the centre: with z from 0 to 4, all nine points lie at z = 2.
void Kit_AnchorBounds::GetAnchorPoints(Kit_pnt points[9]) const {
    const Kit_pnt low = World(m_low);
    const Kit_pnt high = World(m_high);
    const Kit_pnt d = (low + high) / 2.0;
    const Kit_vec diagonal = high - low;
    AnchorsAround(d, m_u * (std::fabs(diagonal.Dot(m_u)) / 2.0),
                  m_v * (std::fabs(diagonal.Dot(m_v)) / 2.0), points);
}

void Kit_AnchorBounds::AnchorsAround(const Kit_pnt& d, const Kit_vec& hw, const Kit_vec& hh,
                                     Kit_pnt points[9]) {
    points[0] = d - hw + hh;
    points[1] = d + hh;
    points[2] = d + hw + hh;
    points[3] = d - hw;
    points[4] = d;
    points[5] = d + hw;
    points[6] = d - hw - hh;
    points[7] = d - hh;
    points[8] = d + hw - hh;
}
