// Helpers the topology walk and the edge building of the direct road share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "kit/base/kit_smartptr.h"

class g5r_CgmReader;
class Kit_Coedge;
class Kit_Curve;
class Kit_Face;
class Kit_NurbsSurface;
class Kit_Shell;

// The two vertex keys of an edge: children 1 and 2 up to R20, children 0 and
// 1 from R21 (where the edge has no curve child). False when neither pair
// is a pair of vertices.
bool g5r_cgm_edge_vertices(const g5r_CgmReader& reader, std::int32_t edgeKey, std::int32_t& a,
                           std::int32_t& b);

// The other edges between the same two distinct vertices as edgeKey: the
// halves of a closed edge split in two (none for other edges).
std::vector<std::int32_t> g5r_cgm_split_partners(g5r_CgmReader& reader, std::int32_t edgeKey);

// The parameters of one curve at the two ends of a half of a split closed
// edge, in the half's own vertex order, and whether its ends list them.
struct g5r_CgmHalfEnds {
    double t[2] = {0, 0};
    bool listed[2] = {false, false};
};
// The parameters of a curve at an edge's point-on-curves ends, in order.
g5r_CgmHalfEnds g5r_cgm_edge_ends_on(const g5r_CgmReader& reader, std::int32_t edgeKey,
                                     std::int32_t curve);
// Completes a half's ends on a closed curve from the other half's (crossed:
// the other half's first vertex is this half's second). An end this half
// does not list takes the other half's parameter at that vertex; when the
// halves, running opposite ways between their vertices, then give each
// vertex the same parameter, the half whose own record left out its end at
// a range end of the curve (range: r0, r1, the same point) takes the other
// range end, so the two halves part the curve. When neither or both left
// one out, the half with first false moves. True when both ends are known.
bool g5r_cgm_complete_split_half(g5r_CgmHalfEnds& own, const g5r_CgmHalfEnds& other, bool crossed,
                                 const double range[2], bool first);

// The sense of each coedge of a loop along its edge (1: the loop runs from
// the edge's first vertex to its second) from the vertices of the edges
// (first, second), walked round the loop from a coedge its neighbours
// settle. An edge with one vertex, and a loop whose vertices settle
// nothing (two edges between the same two vertices), keep their hints.
std::vector<std::uint8_t> g5r_cgm_chain_senses(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& ends,
    const std::vector<std::uint8_t>& hints);

// A loop's direction from its course in its face's parameters (uv, each
// fin's points from starts[k] on, turned the way the loop runs): 1 when its
// coedges as listed keep the face on their left (an outer loop
// counter-clockwise, an inner one clockwise; a loop round a closed surface
// with the face box's middle on its left), 0 when they keep it on their
// right, -1 when the course does not tell.
int g5r_cgm_loop_direction(const std::vector<std::pair<double, double>>& uv,
                           const std::vector<std::size_t>& starts, bool outer,
                           const double faceBox[4]);

// The bounded faces of a shell, in order.
std::vector<Kit_SmartPtr<Kit_Face>> g5r_cgm_shell_faces(const Kit_SmartPtr<Kit_Shell>& shell);

// The coedges of a face, loop by loop.
std::vector<Kit_SmartPtr<Kit_Coedge>> g5r_cgm_face_coedges(const Kit_SmartPtr<Kit_Face>& face);

// The parameter domain of a face from the box of its p-curves and its
// surface's own domain, by the surface's CGM type: fillets (216, 241) take
// their own domain when it reaches past the box; NURBS surfaces (231) the
// box widened by a thousandth of its extent when that stays strictly
// inside their domain, else their domain; every other surface the box.
void g5r_cgm_face_domain(std::int32_t type, const double box[4], const double own[4],
                         double out[4]);

// Cuts the NURBS surface under a face to the face's p-curve box (u-min,
// u-max, v-min, v-max) widened (Kit_WidenTrimBox), its ends snapped to
// distinct knots within 1e-4, so that p-curves running slightly past the
// box stay on the surface; left whole when the read option
// nurbsSurfaceExtraStep is 0. Writes the box the surface was cut to
// (ExtendDomain's), or the knot box when it was left whole.
void g5r_cgm_extend_support(Kit_NurbsSurface& surface, const std::vector<double> knots[2],
                            const double face[4], double domain[4]);

// Turns each degenerate fin's p-curve (a fin along a surface's pole) so its
// end in the loop's direction meets its neighbour's: the next fin's start,
// or, when the next is degenerate too, the previous fin's end (ends in the
// stored senses; 1 runs with the loop). Ends within 0.001 meet.
void g5r_cgm_orient_degenerate_fins(std::vector<Kit_SmartPtr<Kit_Curve>>& pcurves,
                                    const std::vector<std::uint8_t>& senses,
                                    const std::vector<bool>& degenerate);
// Fills each bridged entry with the line from where the previous fin leaves
// off to where the next begins (in its own sense). False when a bridged
// fin has no ordinary neighbour on both sides or they meet already.
bool g5r_cgm_bridge_degenerate_fins(std::vector<Kit_SmartPtr<Kit_Curve>>& pcurves,
                                    const std::vector<std::uint8_t>& senses,
                                    const std::vector<bool>& bridged);
