// Surface-family entities of stand-in V4 models for tests: planes,
// parametric (patch) surfaces, faces with their edges, volumes and skins,
// NURBS curves and surfaces, and the blocks they keep (layouts in
// platform/v4plugin/v4p_api_surfaces.h).
#pragma once

#include <vector>

#include "tests/support/v4_model_builder.h"

namespace rivu::test {

// One polynomial patch: coefficient triples of s^a t^b at b x u_order + a
// (s, t the local parameters, 0 to 1 over the patch).
struct V4Patch {
    int u_order = 2;
    int v_order = 2;
    std::vector<V4Point> coefficients;
};

// A bilinear patch through four corners: p00 at (0, 0), p10 at (1, 0), p01
// at (0, 1), p11 at (1, 1).
V4Patch v4_bilinear_patch(const V4Point& p00, const V4Point& p10, const V4Point& p01,
                          const V4Point& p11);

// Patches of a parametric surface, patch (i, j) at i x nv + j.
struct V4PatchGrid {
    int nu = 1;
    int nv = 1;
    std::vector<V4Patch> patches;
};

std::vector<double> v4_patch_surface_block(const V4PatchGrid& grid);

// One piece of an edge parameter curve: polynomials of its local parameter
// (constant term first; the shorter is padded with zeros) in the patch
// (pu, pv), counted from 1.
struct V4EdgeSegment {
    std::vector<double> u;
    std::vector<double> v;
    int samples = 2;
    int pu = 1;
    int pv = 1;
};

// An edge parameter curve: its segments, the first and last used (0: the
// last segment) and the local start and end parameters in them.
struct V4EdgeCurve {
    std::vector<V4EdgeSegment> segments;
    int first = 1;
    int last = 0;
    double start = 0;
    double end = 1;
};

std::vector<double> v4_edge_block(const V4EdgeCurve& curve);
// A straight edge from a to b in the support's parameters (one segment in
// patch (1, 1), so a and b are the support's own (u, v)).
V4EdgeCurve v4_straight_edge(double u0, double v0, double u1, double v1, int samples = 2);
// The closed polygon through the points, one straight edge per side.
std::vector<V4EdgeCurve> v4_polygon_edges(const std::vector<std::array<double, 2>>& corners);

std::vector<double> v4_plane_block(const V4Point& origin, const V4Point& first,
                                   const V4Point& second);

// NURBS data: poles (x, y, z), weights (empty: all 1), knots written out
// (pole count + order of them).
struct V4NurbsCurve {
    int order = 2;
    std::vector<double> knots;
    std::vector<V4Point> poles;
    std::vector<double> weights;
    double t0 = 0;
    double t1 = 1;
};

struct V4NurbsSurface {
    int u_order = 2;
    int v_order = 2;
    int u_poles = 2;
    int v_poles = 2;
    std::vector<double> u_knots;
    std::vector<double> v_knots;
    std::vector<V4Point> poles;  // u index fastest
    std::vector<double> weights;
    double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
};

std::vector<double> v4_nurbs_curve_block(const V4NurbsCurve& curve);
std::vector<double> v4_nurbs_surface_block(const V4NurbsSurface& surface);

// Entities. Supports, edges and the faces of volumes are usually kept in
// the workspace alone (container = a workspace) so that the set walk meets
// only what a test imports directly.
int v4_plane(V4ModelBuilder& model, int container, const V4Point& origin, const V4Point& first,
             const V4Point& second, const V4Attributes& attributes = {});
int v4_param_surface(V4ModelBuilder& model, int container, const V4PatchGrid& grid,
                     const V4Attributes& attributes = {});
// A face on a support: its loops, each a list of edges in order (the outer
// loop first); the edges are made in the face's workspace alone.
int v4_face(V4ModelBuilder& model, int container, int support,
            const std::vector<std::vector<V4EdgeCurve>>& loops,
            const V4Attributes& attributes = {});
// A volume (type 7) or a skin (type 13) of existing faces.
int v4_volume(V4ModelBuilder& model, int container, int type, const std::vector<int>& faces,
              const V4Attributes& attributes = {});
int v4_nurbs_curve(V4ModelBuilder& model, int container, const V4NurbsCurve& curve,
                   const V4Attributes& attributes = {});
int v4_nurbs_surface(V4ModelBuilder& model, int container, const V4NurbsSurface& surface,
                     const V4Attributes& attributes = {});

// The workspace of a set or a workspace id.
int v4_workspace_of(const V4ModelBuilder& model, int container);

}  // namespace rivu::test
