#include "kit/cgm/g5r_cgm_record_wrapped.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_cursor.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_fillets.h"
#include "kit/cgm/g5r_cgm_record_geometry.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_surface_bspline.h"

using Pcatiav5r::Binary::g5r_format;

namespace {

// Wrappers nested deeper than this (or wrapping themselves) are refused.
constexpr int kMaxDepth = 32;

struct DepthGuard {
    DepthGuard() { ++g5r_cgm_state().surfaceWrapperDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() { --g5r_cgm_state().surfaceWrapperDepth; }
};

std::int32_t FirstChild(const g5r_CgmReader& reader, std::int32_t key)
{
    return reader.GetChildCount(key) > 0 ? reader.GetChild(key, 0) : -1;
}

// 215: distance, u min, v min, u max, v max, then the basis (child 0).
int ReadOffset(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface, double box[4],
               std::int32_t& type, std::int32_t knotBases[2], std::int32_t boxFlags)
{
    const g5r_CgmObject* object = reader.LoadObject(key);
    if (!object || object->children.empty()) return 1;
    double values[5] = {};
    try {
        g5r_CgmRecordCursor in(reader, *object);
        if (in.Context().IsCompressed()) {
            reader.Problem(g5r_format("object %d of type 215: compressed record not read", key));
            return 1;
        }
        for (double& value : values) value = in.R();
    } catch (const std::exception& error) {
        reader.Problem(g5r_format("object %d of type 215: ", key) + error.what());
        return 1;
    }
    if (boxFlags & 1) {
        box[0] = std::min(box[0], values[1]);
        box[1] = std::max(box[1], values[3]);
    }
    if (boxFlags & 2) {
        box[2] = std::min(box[2], values[2]);
        box[3] = std::max(box[3], values[4]);
    }
    St_surface_entity* basis = st_make<St_surface_entity>();
    std::int32_t basisType = -1;
    St_bspline_surface* nurbs = nullptr;
    if (g5r_cgm_read_surface(reader, object->children.front(), basis, box, basisType, knotBases,
                             boxFlags) == 0) {
        nurbs = st_surface_to_bspline_box(basis, nullptr);
    }
    double middle[3] = {};
    const bool placed =
        nurbs && nurbs->u_knots && nurbs->v_knots && nurbs->u_knot_count > 0 &&
        nurbs->v_knot_count > 0 &&
        st_nurbs_surface_eval_point(
            nurbs, (nurbs->u_knots[0] + nurbs->u_knots[nurbs->u_knot_count - 1]) / 2,
            (nurbs->v_knots[0] + nurbs->v_knots[nurbs->v_knot_count - 1]) / 2, middle);
    st_free_bspline_surface(nurbs);
    if (!placed) {
        st_free_surface_entity(basis);
        return 1;
    }
    St_offset_surface* offset = st_new_offset_surface();
    offset->basis_surface = basis;
    // The elementary surfaces keep their normal the other way round.
    offset->distance = basisType >= 201 && basisType <= 204 ? -values[0] : values[0];
    offset->point = st_new_cartesian_point_xyz(middle[0], middle[1], middle[2]);
    g5r_cgm_geometry::Drop(surface);
    surface->kind = 240;
    surface->item = offset;
    surface->header.source_id = key;
    type = 215;
    return 0;
}

// 241: the first child, or its fillet when the object holds the fillet's
// support (five children).
int ReadWithFilletSupport(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                          double box[4], std::int32_t& type, std::int32_t knotBases[2],
                          std::int32_t boxFlags)
{
    const std::int32_t child = FirstChild(reader, key);
    if (child < 0) return 1;
    if (reader.GetChildCount(key) == 5 && reader.GetObjectType(child) == 216) {
        type = 216;
        return g5r_cgm_read_fillet_surface(reader, child, surface, box, boxFlags);
    }
    return g5r_cgm_read_surface(reader, child, surface, box, type, knotBases, boxFlags);
}

// 251: every child in order, curves read and dropped, surfaces into the
// reference; the last child's result stands, type the last surface's code.
int ReadComposite(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                  double box[4], std::int32_t& type, std::int32_t knotBases[2],
                  std::int32_t boxFlags)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    if (!object) return 1;
    const std::vector<std::int32_t> children = object->children;
    int result = 1;
    std::int32_t lastSurface = -1;
    bool holding = true;
    for (const std::int32_t child : children) {
        if (reader.GetObjectType(child) < 200) {
            St_curve_entity* curve = st_make<St_curve_entity>();
            double range[2] = {0, 0};
            std::int32_t trailer[2] = {0, 0};
            result = g5r_cgm_read_curve(reader, child, curve, range, trailer);
            st_free_curve_entity(curve);
            continue;
        }
        if (!holding) continue;
        std::int32_t read = -1;
        result = g5r_cgm_read_surface(reader, child, surface, box, read, knotBases, boxFlags);
        lastSurface = read;
        // A failed surface may have left the reference half filled: later
        // surfaces do not build on it.
        if (result != 0) holding = false;
    }
    type = lastSurface;
    return result;
}

}  // namespace

bool g5r_cgm_is_wrapped_surface(std::int32_t type)
{
    switch (type) {
        case 212:
        case 214:
        case 215:
        case 241:
        case 242:
        case 244:
        case 247:
        case 251:
            return true;
        default:
            return false;
    }
}

int g5r_cgm_read_wrapped_surface(g5r_CgmReader& reader, std::int32_t key,
                                 St_surface_entity* surface, double box[4], std::int32_t& type,
                                 std::int32_t knotBases[2], std::int32_t boxFlags)
{
    if (!surface || g5r_cgm_state().surfaceWrapperDepth >= kMaxDepth) return 1;
    const DepthGuard guard;
    const std::int32_t code = reader.GetObjectType(key);
    type = code;
    switch (code) {
        case 215:
            return ReadOffset(reader, key, surface, box, type, knotBases, boxFlags);
        case 241:
            return ReadWithFilletSupport(reader, key, surface, box, type, knotBases, boxFlags);
        case 251:
            return ReadComposite(reader, key, surface, box, type, knotBases, boxFlags);
        case 212:
        case 214:
        case 242:
        case 244:
        case 247: {
            const std::int32_t child = FirstChild(reader, key);
            if (child < 0) return 1;
            return g5r_cgm_read_surface(reader, child, surface, box, type, knotBases, boxFlags);
        }
        default:
            return 1;
    }
}
