/*
 * Lays out surfaces, faces, their edges and NURBS as the flat blocks of doubles that entities
 * carry, and adds them to a model. Each block starts with a header whose counts are 16-bit values
 * packed into the bytes of its doubles, followed by the real numbers. The *_block functions build
 * just the numbers, while the functions taking a V4ModelBuilder wrap them in entities through
 * add_entity. Links between entities, such as a face to its support and edges, are kept as id
 * lists beside the block.
 */
#include "tests/support/v4_model_surfaces.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace rivu::test {

namespace {

// Entity type numbers passed to add_entity, with subtype 0 throughout. Volumes have none here
// because v4_volume takes its type from the caller.
constexpr int kPlane = 4;
constexpr int kParamSurface = 5;
constexpr int kFace = 6;
constexpr int kFaceEdge = 9;
constexpr int kNurbsCurve = 46;
constexpr int kNurbsSurface = 47;

// A 16-bit value at a byte offset of a block of doubles.
void PutShort(std::vector<double>& block, std::size_t byte, int value)
{
    // Grows the block to whole doubles, filled with zeros, when the value would not fit: at byte 8
    // a block of one double becomes (8 + 2 + 7) / 8 = 2 doubles. Values must fit in 16 bits.
    if (block.size() * 8 < byte + 2) block.resize((byte + 2 + 7) / 8, 0.0);
    const std::int16_t v = static_cast<std::int16_t>(value);
    std::memcpy(reinterpret_cast<unsigned char*>(block.data()) + byte, &v, 2);
}

void Append(std::vector<double>& block, const std::vector<double>& values)
{
    block.insert(block.end(), values.begin(), values.end());
}

}  // namespace

V4Patch v4_bilinear_patch(const V4Point& p00, const V4Point& p10, const V4Point& p01,
                          const V4Point& p11)
{
    V4Patch p;
    p.u_order = 2;
    p.v_order = 2;
    V4Point du, dv, twist;
    for (int c = 0; c < 3; ++c) {
        du[c] = p10[c] - p00[c];
        dv[c] = p01[c] - p00[c];
        // The twist is what the two edge differences leave over at the far corner, and is zero for
        // a parallelogram. With heights 0, 1, 2 and 5 at p00, p10, p01 and p11 it is 5 - 1 - 2 + 0
        // = 2, so u = v = 1 gives 0 + 1 + 2 + 2 = 5.
        twist[c] = p11[c] - p10[c] - p01[c] + p00[c];
    }
    // Terms in the order 1, u, v, uv.
    p.coefficients = {p00, du, dv, twist};
    return p;
}

std::vector<double> v4_patch_surface_block(const V4PatchGrid& grid)
{
    std::vector<double> block(4, 0.0);
    PutShort(block, 0, grid.nu);
    PutShort(block, 2, grid.nv);
    for (const V4Patch& p : grid.patches) {
        const std::size_t plane = static_cast<std::size_t>(p.u_order) * p.v_order;
        // Kept as an index, not a pointer, because the resize may move the data.
        const std::size_t at = block.size();
        block.resize(at + 5 + 3 * plane, 0.0);
        // The record's length in doubles comes first, so a reader can step to the next patch. A
        // bilinear patch has 4 terms and takes 5 + 3 * 4 = 17 doubles.
        PutShort(block, at * 8, static_cast<int>(5 + 3 * plane));
        PutShort(block, at * 8 + 2, p.u_order);
        PutShort(block, at * 8 + 4, p.v_order);
        // All x coefficients come first, then all y, then all z: for 4 terms they start at 5, 9
        // and 13 within the record. Missing coefficients stay zero and surplus ones are dropped.
        for (std::size_t k = 0; k < plane && k < p.coefficients.size(); ++k)
            for (int c = 0; c < 3; ++c) block[at + 5 + c * plane + k] = p.coefficients[k][c];
    }
    return block;
}

std::vector<double> v4_edge_block(const V4EdgeCurve& curve)
{
    const int count = static_cast<int>(curve.segments.size());
    std::vector<double> block(4, 0.0);
    PutShort(block, 0, curve.first);
    // A last segment of 0 stands for the final one, so a curve used to its end need not state its
    // count.
    PutShort(block, 2, curve.last == 0 ? count : curve.last);
    block[1] = curve.start;
    block[2] = curve.end;
    // Byte 24 is the start of the header's fourth double, after the start and end parameters.
    PutShort(block, 24, count);
    for (const V4EdgeSegment& s : curve.segments) {
        // Both coordinates share one order, the longer of the two; the shorter list is padded with
        // zero coefficients. A straight segment has order 2 and takes 2 + 2 * 2 = 6 doubles.
        const std::size_t order = std::max(s.u.size(), s.v.size());
        const std::size_t at = block.size();
        block.resize(at + 2 + 2 * order, 0.0);
        PutShort(block, at * 8, static_cast<int>(2 + 2 * order));
        PutShort(block, at * 8 + 2, static_cast<int>(order));
        PutShort(block, at * 8 + 4, s.samples);
        PutShort(block, at * 8 + 8, s.pu);
        PutShort(block, at * 8 + 10, s.pv);
        std::copy(s.u.begin(), s.u.end(), block.begin() + static_cast<long>(at + 2));
        std::copy(s.v.begin(), s.v.end(), block.begin() + static_cast<long>(at + 2 + order));
    }
    return block;
}

V4EdgeCurve v4_straight_edge(double u0, double v0, double u1, double v1, int samples)
{
    V4EdgeCurve c;
    V4EdgeSegment s;
    // Constant term first, then slope: u from 2 to 5 is stored as 2, 3, giving 2 at parameter 0
    // and 5 at parameter 1.
    s.u = {u0, u1 - u0};
    s.v = {v0, v1 - v0};
    s.samples = samples;
    c.segments.push_back(s);
    return c;
}

std::vector<V4EdgeCurve> v4_polygon_edges(const std::vector<std::array<double, 2>>& corners)
{
    std::vector<V4EdgeCurve> edges;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const auto& a = corners[k];
        // The modulo joins the last corner back to the first, so the loop closes without repeating
        // a corner. Edges run in corner order, which sets the loop's direction.
        const auto& b = corners[(k + 1) % corners.size()];
        edges.push_back(v4_straight_edge(a[0], a[1], b[0], b[1]));
    }
    return edges;
}

std::vector<double> v4_plane_block(const V4Point& origin, const V4Point& first,
                                   const V4Point& second)
{
    std::vector<double> block(9);
    // Stored by coordinate, not by vector: origin (1, 2, 3) with directions (1, 0, 0) and (0, 1,
    // 0) becomes 1, 1, 0, 2, 0, 1, 3, 0, 0.
    for (int row = 0; row < 3; ++row) {
        block[3 * row] = origin[row];
        block[3 * row + 1] = first[row];
        block[3 * row + 2] = second[row];
    }
    return block;
}

std::vector<double> v4_nurbs_curve_block(const V4NurbsCurve& curve)
{
    const int poles = static_cast<int>(curve.poles.size());
    std::vector<double> block(4, 0.0);
    PutShort(block, 0, curve.order);
    PutShort(block, 2, poles);
    PutShort(block, 4, static_cast<int>(curve.knots.size()));
    PutShort(block, 6, curve.weights.empty() ? 0 : 1);
    block[1] = curve.t0;
    block[2] = curve.t1;
    Append(block, curve.knots);
    for (const V4Point& p : curve.poles) Append(block, {p[0], p[1], p[2]});
    // Weights are written even when the curve has none, as 1.0, so the length is 4 + knots + 4 *
    // poles in both cases. Given weights must cover each pole.
    for (int k = 0; k < poles; ++k)
        block.push_back(curve.weights.empty() ? 1.0 : curve.weights[static_cast<std::size_t>(k)]);
    return block;
}

std::vector<double> v4_nurbs_surface_block(const V4NurbsSurface& surface)
{
    std::vector<double> block(6, 0.0);
    PutShort(block, 0, surface.u_order);
    PutShort(block, 2, surface.v_order);
    PutShort(block, 4, surface.u_poles);
    PutShort(block, 6, surface.v_poles);
    PutShort(block, 8, static_cast<int>(surface.u_knots.size()));
    PutShort(block, 10, static_cast<int>(surface.v_knots.size()));
    PutShort(block, 12, surface.weights.empty() ? 0 : 1);
    block[2] = surface.u0;
    block[3] = surface.u1;
    block[4] = surface.v0;
    block[5] = surface.v1;
    Append(block, surface.u_knots);
    Append(block, surface.v_knots);
    // Poles keep the caller's order, and their number must equal u_poles * v_poles, as the header
    // carries just those two counts.
    for (const V4Point& p : surface.poles) Append(block, {p[0], p[1], p[2]});
    for (std::size_t k = 0; k < surface.poles.size(); ++k)
        block.push_back(surface.weights.empty() ? 1.0 : surface.weights[k]);
    return block;
}

int v4_workspace_of(const V4ModelBuilder& model, int container)
{
    if (const v4s::Set* s = model.model().set(container)) return s->workspace;
    if (model.model().workspace(container) != nullptr) return container;
    throw std::invalid_argument("v4_workspace_of: no such set or workspace");
}

int v4_plane(V4ModelBuilder& model, int container, const V4Point& origin, const V4Point& first,
             const V4Point& second, const V4Attributes& attributes)
{
    return model.add_entity(container, kPlane, 0, v4_plane_block(origin, first, second),
                            attributes);
}

int v4_param_surface(V4ModelBuilder& model, int container, const V4PatchGrid& grid,
                     const V4Attributes& attributes)
{
    return model.add_entity(container, kParamSurface, 0, v4_patch_surface_block(grid), attributes);
}

int v4_face(V4ModelBuilder& model, int container, int support,
            const std::vector<std::vector<V4EdgeCurve>>& loops, const V4Attributes& attributes)
{
    // Resolved before any edge is made, so a bad container throws with the model unchanged. Edges
    // go into the workspace alone, which keeps them out of the face's set.
    const int workspace = v4_workspace_of(model, container);
    std::vector<double> block(1, 0.0);
    PutShort(block, 0, static_cast<int>(loops.size()));
    std::vector<int> edges;
    for (std::size_t l = 0; l < loops.size(); ++l) {
        // Edge ids form one flat list, and these counts tell where each loop ends: loops of 4 and
        // 1 edges give the shorts 2, 4, 1 and five ids. The first double has room for three loops;
        // PutShort adds more as needed.
        PutShort(block, 2 + 2 * l, static_cast<int>(loops[l].size()));
        for (const V4EdgeCurve& curve : loops[l])
            edges.push_back(model.add_entity(workspace, kFaceEdge, 0, v4_edge_block(curve)));
    }
    const int face = model.add_entity(container, kFace, 0, std::move(block), attributes);
    v4s::Entity& e = model.entity(face);
    e.ints["edges"] = edges;
    e.ints["support"] = {support};
    return face;
}

int v4_volume(V4ModelBuilder& model, int container, int type, const std::vector<int>& faces,
              const V4Attributes& attributes)
{
    const int id = model.add_entity(container, type, 0, {}, attributes);
    // Faces are linked by id and not looked up, so the caller must pass ids of existing faces.
    model.entity(id).ints["faces"] = faces;
    return id;
}

int v4_nurbs_curve(V4ModelBuilder& model, int container, const V4NurbsCurve& curve,
                   const V4Attributes& attributes)
{
    return model.add_entity(container, kNurbsCurve, 0, v4_nurbs_curve_block(curve), attributes);
}

int v4_nurbs_surface(V4ModelBuilder& model, int container, const V4NurbsSurface& surface,
                     const V4Attributes& attributes)
{
    return model.add_entity(container, kNurbsSurface, 0, v4_nurbs_surface_block(surface),
                            attributes);
}

}  // namespace rivu::test
