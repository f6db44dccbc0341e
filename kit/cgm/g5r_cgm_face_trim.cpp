/*
 * Works out the parameter box a face's loops should be moved to, moves curves from one box to
 * another, and builds a flat surface over a box. Boxes hold u start, u end, v start, v end, and
 * both the range step and the curve mapping use that order. The mapping reduces two boxes to an
 * offset and a scale per direction, then walks the curve record by kind and changes it in place.
 * Mapping the same curve twice therefore applies the change twice.
 */
#include "kit/cgm/g5r_cgm_face_trim.h"

#include <cmath>
#include <initializer_list>

#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Basis curves are followed down to eight levels below the outer curve; anything deeper stays
// unmapped, and a chain that leads back to itself still ends.
constexpr int kMaxBasisDepth = 8;

// Moves the source box's start to the target's and scales from there, u and v apart, z untouched.
// With u from 2..6 to 0..1 the scale is 0.25, and u = 3 becomes 0 + (3 - 2) * 0.25 = 0.25.
struct BoxMap {
    double su0, sv0, tu0, tv0, uScale, vScale;
    bool polynomials;

    void Apply(St_coords* p) const
    {
        if (!p) return;
        p->x = tu0 + (p->x - su0) * uScale;
        p->y = tv0 + (p->y - sv0) * vScale;
    }
};

// Only the location moves; the placement's axes keep their directions.
void MapPlacement(St_kind_select* position, const BoxMap& map)
{
    if (position && position->kind == 13 && position->item) {
        map.Apply(static_cast<St_axis2_placement_3d*>(position->item)->location);
    }
}

double Distance(const St_coords* a, const St_coords* b)
{
    return std::hypot(a->x - b->x, a->y - b->y, a->z - b->z);
}

void MapCurve(std::int32_t kind, void* item, const BoxMap& map, int depth)
{
    if (!item) return;
    switch (kind) {
        case 100: {
            auto* line = static_cast<St_line*>(item);
            map.Apply(line->start);
            map.Apply(line->end);
            map.Apply(line->further_point);
            if (line->direction && line->start && line->end) {
                // Unequal scales turn the line: its direction follows its ends.
                const double length = Distance(line->start, line->end);
                // A line from (0, 0) to (1, 1) under scales 2 and 1 ends at (2, 1): its magnitude
                // becomes 2.236 and its direction (0.894, 0.447). Ends that coincide give
                // magnitude 0 and leave the direction alone, which avoids a division by zero.
                line->direction->magnitude = length;
                St_cartesian_point* along = line->direction->orientation;
                if (along && length > 0) {
                    along->x = (line->end->x - line->start->x) / length;
                    along->y = (line->end->y - line->start->y) / length;
                    along->z = (line->end->z - line->start->z) / length;
                }
            }
            break;
        }
        case 101: {
            auto* polyline = static_cast<St_polyline*>(item);
            for (int32_t i = 0; polyline->points && i < polyline->count; ++i) {
                map.Apply(polyline->points[i]);
            }
            break;
        }
        case 111:
        case 112:
        case 113: {
            auto* conic = static_cast<St_conic*>(item);
            MapPlacement(conic->position, map);
            // The sizes take the u scale alone, and second is left untouched for kind 111.
            conic->first *= map.uScale;
            if (kind != 111) conic->second *= map.uScale;
            break;
        }
        case 114: {
            auto* parabola = static_cast<St_parabola*>(item);
            MapPlacement(parabola->position, map);
            parabola->focal_distance *= map.uScale;
            break;
        }
        case 122:
        case 124:
        case 126: {
            auto* nurbs = static_cast<St_bspline_curve*>(item);
            // Moving the control points is enough: a B-spline, rational or not, follows an offset
            // and scaling of its points, so knots and weights stay valid.
            for (int32_t i = 0; nurbs->points && i < nurbs->count; ++i) map.Apply(nurbs->points[i]);
            break;
        }
        case 151: {
            if (!map.polynomials) break;
            // Each segment's power form: its constant term maps as a point,
            // the higher terms take the scales alone.
            auto* poly = static_cast<St_polynomial_curve*>(item);
            for (int32_t i = 0; poly->segments && i < poly->count; ++i) {
                St_polynomial_segment* segment = poly->segments[i];
                if (!segment || segment->n < 1 || !segment->x || !segment->y) continue;
                // With u from 1..5 to 0..1, the segment 3 + 2t becomes 0.5 + 0.5t: the constant
                // gives (3 - 1) * 0.25, and the factor of t only 2 * 0.25. Offsetting the higher
                // terms too would bend the curve.
                segment->x[0] = map.tu0 + (segment->x[0] - map.su0) * map.uScale;
                segment->y[0] = map.tv0 + (segment->y[0] - map.sv0) * map.vScale;
                for (int32_t k = 1; k < segment->n; ++k) {
                    segment->x[k] *= map.uScale;
                    segment->y[k] *= map.vScale;
                }
            }
            break;
        }
        case 130: {
            auto* trimmed = static_cast<St_trimmed_curve*>(item);
            for (St_trim_value* trim : {trimmed->trim1, trimmed->trim2}) {
                // Each trim has two slots; one without a point gives null, which Apply skips. The
                // basis curve below must move by the same map, or the trim points would no longer
                // lie on it.
                for (int i = 0; i < 2; ++i) map.Apply(trim[i].point());
            }
            if (trimmed->basis_curve && depth < kMaxBasisDepth) {
                MapCurve(trimmed->basis_curve->kind, trimmed->basis_curve->item, map, depth + 1);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

// Fills targetBox and swap from the surface type and always returns 0. faceBox is input, but is
// overwritten for a NURBS surface, so a caller that needs the old box keeps its own copy.
int g5r_cgm_prepare_surface_range(double faceBox[4], double targetBox[4], std::int32_t& swap,
                                  std::int32_t surfaceType, bool normalised)
{
    // A test on the numeric range: every type numbered from Cylinder to Torus counts, so the
    // numbering of the types matters here.
    const bool elementary =
        surfaceType >= g5r_CgmType::Cylinder && surfaceType <= g5r_CgmType::Torus;
    swap = elementary ? 1 : 0;
    // A wrapper reads as its carrier, whose type this is: its parameters are
    // the carrier's.
    if (surfaceType == g5r_CgmType::NurbsSurface) {
        // Has to come before targetBox is filled, since the u range there may be copied from
        // faceBox.
        faceBox[0] = 0;
        faceBox[1] = 1;
        faceBox[2] = 0;
        faceBox[3] = 1;
    }
    // An extrusion's or a revolution's record sweeps its profile's NURBS
    // form with knots brought to 0..1: the box's u range runs over those.
    const bool unitU = normalised || surfaceType == g5r_CgmType::Extrusion ||
                       surfaceType == g5r_CgmType::Revolution;
    targetBox[0] = unitU ? 0.0 : faceBox[0];
    targetBox[1] = unitU ? 1.0 : faceBox[1];
    targetBox[2] = 0;
    targetBox[3] = elementary || surfaceType == g5r_CgmType::Revolution ? kTwoPi : 1.0;
    // A fillet's record and an offset's run over the parameters their
    // p-curves are read in: their loops stay where they are.
    if (!normalised &&
        (surfaceType == g5r_CgmType::GenericFillet || surfaceType == g5r_CgmType::ProcOffset)) {
        // Replaces the 0..1 set above. The u range was copied from faceBox as well, so source and
        // target agree and the mapping changes nothing.
        targetBox[2] = faceBox[2];
        targetBox[3] = faceBox[3];
    }
    if (!normalised && surfaceType == g5r_CgmType::Torus) {
        // Whole turns off the torus' u range; bounded by the turns it holds.
        for (int turns = 0; turns < 1 << 20; ++turns) {
            // A u range of 7..9 becomes about 0.717..2.717, its width kept. A start of one turn or
            // less stays, as the next step would not leave it above 0. The count ends the loop for
            // starts so large that taking off a turn no longer changes them.
            const double start = targetBox[0] - kTwoPi;
            if (!(start > 0) || !(targetBox[0] > 1e-6)) break;
            targetBox[0] = start;
            targetBox[1] -= kTwoPi;
        }
    }
    return 0;
}

// A source box without width in u or v leaves the curve as it is, since the scale would divide by
// zero; the negated tests also stop on NaN. A box that runs backwards is accepted and gives a
// negative scale.
void g5r_cgm_map_curve_to_box(St_curve_entity* curve, const double source[4],
                              const double target[4], bool polynomials)
{
    if (!curve) return;
    const double su = source[1] - source[0];
    const double sv = source[3] - source[2];
    if (!(std::fabs(su) > 0) || !(std::fabs(sv) > 0)) return;
    const BoxMap map{source[0],
                     source[2],
                     target[0],
                     target[2],
                     (target[1] - target[0]) / su,
                     (target[3] - target[2]) / sv,
                     polynomials};
    MapCurve(curve->kind, curve->item, map, 0);
}

// Builds a bilinear patch whose point at (u, v) is (u, v, 0), so parameters and coordinates agree.
// That holds because the corner points and the knots use the same limits: over u 2..6, parameter 3
// lies a quarter of the way along, at x = 2 + 0.25 * 4 = 3.
int g5r_cgm_new_parameter_plane(St_surface_entity* surface, double umin, double umax, double vmin,
                                double vmax)
{
    St_bspline_surface* plane = st_new_bspline_surface();
    plane->u_degree = 1;
    plane->v_degree = 1;
    plane->u_count = 2;
    plane->v_count = 2;
    plane->grid = st_new_ptr_array<St_coords*>(2);
    plane->weights = st_new_ptr_array<double>(2);
    const double u[2] = {umin, umax}, v[2] = {vmin, vmax};
    for (int i = 0; i < 2; ++i) {
        plane->grid[i] = st_new_ptr_array<St_coords>(2);
        plane->weights[i] = st_new_value_array<double>(2);
        for (int j = 0; j < 2; ++j) {
            // The first index runs along u and the second along v. Weights of 1 keep the patch
            // non-rational in effect.
            plane->grid[i][j] = st_new_coords_xyz(u[i], v[j], 0);
            plane->weights[i][j] = 1.0;
        }
    }
    plane->form = 12;
    plane->u_closed = 0;
    plane->v_closed = 0;
    plane->self_intersect = 0;
    plane->u_knot_count = 2;
    plane->v_knot_count = 2;
    // Degree 1 with each end knot doubled makes the patch start and end on its corner points; the
    // four knots per direction match 2 points + degree 1 + 1.
    const int32_t multiplicities[2] = {2, 2};
    plane->u_multiplicities = st_dup_values(multiplicities, 2);
    plane->v_multiplicities = st_dup_values(multiplicities, 2);
    plane->u_knots = st_dup_values(u, 2);
    plane->v_knots = st_dup_values(v, 2);
    plane->knot_spec = 1;
    // The surface takes over the patch; without one it is freed here, and 0 is returned in both
    // cases. An item the surface already held is replaced without being freed, so it should come
    // in empty.
    if (surface) {
        surface->kind = 236;
        surface->item = plane;
    } else {
        st_free_bspline_surface(plane);
    }
    return 0;
}
