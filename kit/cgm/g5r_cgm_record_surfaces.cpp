/*
 * Turns a CGM surface object into a record surface and rewrites the caller's parameter box to
 * match it. The main reader asks for the object's type and hands fillet, swept, ruled and wrapped
 * surfaces to their own readers; the others are decoded here and passed to one builder per type.
 * Those builders work on a copy of the box, which goes back to the caller only after success.
 * Analytic surfaces become a trimmed surface over an elementary basis, except the plane, which
 * stands alone, and NURBS surfaces are copied and cut to a bounded box. The swept and ruled
 * readers come back here for their decoded values.
 */
#include "kit/cgm/g5r_cgm_record_surfaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/base/kit_failure_report.h"
#include "kit/cgm/g5r_cgm_curve_math.h"
#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_fillets.h"
#include "kit/cgm/g5r_cgm_record_geometry.h"
#include "kit/cgm/g5r_cgm_record_ruled.h"
#include "kit/cgm/g5r_cgm_record_swept.h"
#include "kit/cgm/g5r_cgm_record_wrapped.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kernel_records.h"
#include "kit/records/st_kind_table.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;
using Pcatiav5r::Binary::g5r_throw_read_error;

namespace {

using namespace g5r_cgm_geometry;

constexpr double kTiny = 1e-8;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kOpen = 1e50;

// The axis of a right-handed placement of a sphere or torus: the stored
// third direction, reversed when the stored frame is left-handed (the
// placement's second direction is then the stored one).
g5r_CgmXyz RightHandedAxis(const g5r_CgmSurfaceValues& values, const g5r_CgmXyz& third)
{
    return values.leftHanded ? g5r_CgmXyz{-third.x, -third.y, -third.z} : third;
}

// Whole turns of a parameter, kept as a double: an unbounded box cannot
// overflow an integer.
double Turns(double value) { return std::isfinite(value) ? std::trunc(value) : 0.0; }

// Opens the ranges that the flags want from the stream: 1 opens u, 2 opens v, 3 both, and 0 leaves
// the box alone. A builder that still needs the caller's bounds must read them before this call.
void ResetRanges(double box[4], std::int32_t flags)
{
    if ((flags & 3) == 1 || (flags & 3) == 3) {
        box[0] = -kOpen;
        box[1] = kOpen;
    }
    if ((flags & 3) >= 2) {
        box[2] = -kOpen;
        box[3] = kOpen;
    }
}

// The analytic basis of a trimmed surface.
St_rectangular_trimmed_surface* Trimmed(St_surface_entity* surface, std::int32_t basisKind,
                                        St_elementary_surface* basis)
{
    // The surface reference takes the trimmed record at once, and that holds the basis through a
    // second reference. A read that fails later can therefore drop the whole chain through the
    // surface alone.
    St_rectangular_trimmed_surface* trimmed = st_new_rectangular_trimmed_surface();
    St_surface_entity* reference = st_make<St_surface_entity>();
    reference->kind = basisKind;
    reference->item = basis;
    trimmed->basis_surface = reference;
    surface->kind = 221;
    surface->item = trimmed;
    return trimmed;
}

St_elementary_surface* Elementary(St_axis2_placement_3d* position, double radius, double second)
{
    St_elementary_surface* basis = st_make<St_elementary_surface>();
    basis->position = position;
    basis->radius = radius;
    basis->second = second;
    return basis;
}

void ReadPlane(const g5r_CgmSurfaceValues& values, St_surface_entity* surface, double box[4])
{
    const g5r_CgmPlane& p = values.plane;
    St_plane* plane = st_new_plane();
    plane->word = -4;
    double scale = 1.0;
    // Only equal, positive extents can act as one scale for the placement: 1000 by 1000 gives
    // scale 1000, while 10 by 20 gives 1.
    if (p.uMax > kTiny && p.vMax > kTiny && std::fabs(p.uMax - p.vMax) < kTiny) {
        scale = p.uMax;
    }
    plane->position = Placement(p.origin, p.first, Cross(p.first, p.second), scale);
    surface->kind = 201;
    surface->item = plane;
    // The layout gives the box of every release (stored or 0..uMax, 0..vMax).
    std::copy(p.box, p.box + 4, box);
}

// The two directions change places: the box comes in with the arc in u and the length along the
// axis in v, and leaves with the length in u and one whole turn of arc in v. The trims follow the
// outgoing order, so u_start and u_end are lengths and v_start and v_end angles.
void ReadCylinder(const g5r_CgmSurfaceValues& values, St_surface_entity* surface, double box[4],
                  std::int32_t flags)
{
    const g5r_CgmCylinder& c = values.cylinder;
    const double k = c.k;
    const double scale = 1 / values.uScale;
    double b = box[2], e = box[3];
    // The caller's length range is joined with the stored one: a box of 2..8 with l0 = 0 and l1 =
    // 5 gives 0..8. An open box written the other way round, (1e50, -1e50), gives exactly the
    // stored range.
    if ((flags & 3) >= 2) {
        b = std::min(box[2], c.l0);
        e = std::max(box[3], c.l1);
        box[2] = b;
        box[3] = e;
    }
    St_elementary_surface* cylinder =
        Elementary(Placement(c.origin, c.first, Cross(c.first, c.second)), c.r, std::fabs(e - b));
    cylinder->height = cylinder->second;
    St_rectangular_trimmed_surface* trimmed = Trimmed(surface, 202, cylinder);
    trimmed->u_start = b;
    trimmed->u_end = e;
    // Has to come after b and e are taken, since it may wipe the length range. If it opens the arc
    // range, the test below sees the open marks and takes the stored arc instead of the box.
    ResetRanges(box, flags);
    // At 1e50 neighbouring doubles lie far more than kTiny apart, so these comparisons hold only
    // for the exact marks.
    const bool open = std::fabs(box[0] + kOpen) < kTiny && std::fabs(box[1] - kOpen) < kTiny;
    trimmed->v_start = open ? c.s0 / scale : box[0] / scale;
    trimmed->v_end = open ? c.s1 / scale : box[1] / scale;
    // A box widened past one turn (0.1 of arc either side of a curve is
    // many turns on a fillet of radius 0.01) would wrap the surface over
    // itself: one turn about its middle.
    if (trimmed->v_end - trimmed->v_start > kTwoPi) {
        // Angles -1..9 span 10, more than 6.283; the middle is 4, and the trims become about
        // 0.858..7.142.
        const double middle = (trimmed->v_start + trimmed->v_end) / 2;
        trimmed->v_start = middle - kTwoPi / 2;
        trimmed->v_end = middle + kTwoPi / 2;
    }
    box[0] = b;
    box[1] = e;
    box[2] = 0;
    box[3] = kTwoPi * c.r / k;
}

// Like the cylinder, this takes the box as arc in u and length in v and returns them exchanged.
// Unlike the cylinder it never joins ranges: the length range is either the stored 0..h or the
// box's own.
void ReadCone(const g5r_CgmSurfaceValues& values, St_surface_entity* surface, double box[4],
              std::int32_t flags)
{
    const g5r_CgmCone& c = values.cone;
    const double k = c.k;
    const double t = c.t;
    double c0 = box[2], c1 = box[3];
    if ((flags & 3) >= 2) {
        // A stored height of nothing still has to give a range of some width, so 0.1 is added;
        // otherwise the test below would take the range as empty and fall back on h itself.
        c1 = std::fabs(c.h) < kTiny ? c.h + 0.1 : c.h;
        c0 = 0;
        box[2] = 0;
        box[3] = c1;
    }
    // Reached with an empty range when the caller's box had no width and the stream's range was
    // not asked for.
    if (std::fabs(c0 - c1) < kTiny) {
        c0 = 0;
        c1 = c.h;
    }
    St_elementary_surface* cone =
        Elementary(Placement(c.origin, c.first, Cross(c.first, c.second)), c.r, kPi / 2 - c.angle);
    // The lengths along the lines, p = m + (c - m) / t.
    cone->height = std::fabs((c.m + (c0 - c.m) / t) - (c.m + (c1 - c.m) / t));
    St_rectangular_trimmed_surface* trimmed = Trimmed(surface, 203, cone);
    trimmed->u_start = c0;
    trimmed->u_end = c1;
    // The lines run along D3; the record's axis is D1 x D2. In a left-handed
    // frame the two are opposite: the trimmed surface runs against its basis
    // along the lines.
    const g5r_CgmXyz axis = Cross(c.first, c.second);
    if (axis.x * c.third.x + axis.y * c.third.y + axis.z * c.third.z < 0) trimmed->u_sense = 0;
    // True when bit 0 of the flags is set. Otherwise the box holds arc lengths, which k turns into
    // angles.
    const bool stored = (flags & 3) == 1 || (flags & 3) == 3;
    trimmed->v_start = stored ? c.s0 : box[0] / k;
    trimmed->v_end = stored ? c.s1 : box[1] / k;
    // Overrides both choices above: for a large k the angles come from the alternative pair,
    // whatever the flags or the box say.
    if (k > 100) {
        trimmed->v_start = c.alt0;
        trimmed->v_end = c.alt1;
    }
    box[0] = c0;
    box[1] = c1;
    box[2] = 0;
    box[3] = kTwoPi * k;
}

// The trims take the stored angles unchanged, latitudes in u and longitudes in v. The limits a0
// and a1 worked out below go only into the box, where they may be wider than the trims.
void ReadSphere(const g5r_CgmSurfaceValues& values, St_surface_entity* surface, double box[4],
                std::int32_t flags)
{
    const g5r_CgmSphere& s = values.sphere;
    const double k = s.k;
    St_rectangular_trimmed_surface* trimmed = Trimmed(
        surface, 204,
        Elementary(Placement(s.origin, Unit(s.first), Unit(RightHandedAxis(values, s.third))), s.r,
                   0));
    // Its latitudes then run against that axis.
    if (values.leftHanded) trimmed->u_sense = 0;
    trimmed->u_start = s.a0;
    trimmed->u_end = s.a1;
    trimmed->v_start = s.g0;
    trimmed->v_end = s.g1;
    // Read before ResetRanges, which may replace the v bounds with the open marks.
    double a0 = std::min(s.a0, box[2] / k);
    double a1 = std::max(s.a1, box[3] / k);
    ResetRanges(box, flags);
    const double stored[2] = {s.a0, s.a1};
    // A lower box bound can move the start of the latitudes only past -pi/2, and only while the
    // span stays within half a turn (the constant is pi plus 1e-5). With k = 10, latitudes -1..1
    // and box[0] = -18, the angle is -1.8 and the span 2.8, so a0 becomes -1.8.
    if ((std::fabs(a0 + 1e6) < kTiny || k * a0 > box[0] || a0 < -1e6) &&
        std::fabs(box[0] + kOpen) > kTiny) {
        const double e = box[0] / k;
        if (!g5r_cgm_angle_in_range(e, stored) && e < a1 - 0.01 && a1 - e < 3.141602653589793 &&
            e < -kPi / 2) {
            a0 = e;
        }
    }
    // The upper end is treated alike but capped at pi/2: with k = 10, a0 = -1 and box[1] = 16 the
    // angle 1.6 is accepted and a1 becomes 1.5708.
    if ((std::fabs(a1 - 1e6) < kTiny || a1 * k < box[1] || a1 > 1e6) &&
        std::fabs(box[1] - kOpen) > kTiny) {
        const double e = box[1] / k;
        if (!g5r_cgm_angle_in_range(e, stored) && e > a0 + 0.01 && e - a0 < 3.141602653589793) {
            a1 = e < kPi / 2 ? e : kPi / 2;
        }
    }
    double n = 0;
    // A maximum of exactly one turn, or an open one, means no shift. Otherwise the whole turns in
    // it move the latitude range: k = 10 and box[3] = 150 give 2.39 turns, so n is 2, and a0 =
    // -0.5 puts box[0] at about 120.7.
    if (std::fabs(kTwoPi * k - box[3]) > kTiny && std::fabs(box[3] - kOpen) > kTiny) {
        n = Turns(box[3] / (kTwoPi * k));
    }
    box[0] = k * (kTwoPi * n + a0);
    box[1] = k * (kTwoPi * n + a1);
    box[2] = 0;
    box[3] = kTwoPi * k;
}

// Of the incoming box only box[2] matters: it chooses the turn in which the profile range is laid.
// All four bounds are then overwritten.
void ReadTorus(const g5r_CgmSurfaceValues& values, St_surface_entity* surface, double box[4],
               std::int32_t flags)
{
    const g5r_CgmTorus& t = values.torus;
    const double c = t.c;
    St_rectangular_trimmed_surface* trimmed =
        Trimmed(surface, 205,
                Elementary(Placement(t.origin, t.first, RightHandedAxis(values, t.third)), t.major,
                           t.minor));
    trimmed->v_start = t.v0;
    trimmed->v_end = t.v1;
    // The record form turns its profile away from its axis, the stream's
    // towards the stored third direction: a left-handed torus, placed about
    // the reversed axis, already turns it so and is not turned over.
    if (values.leftHanded) trimmed->u_sense = 0;
    ResetRanges(box, flags);
    double b0 = t.b0, b1 = t.b1;
    double n = 0;
    if (std::fabs(box[2] + kOpen) > kTiny) {
        // The small addend makes a quotient that rounding left just below a whole number count as
        // that number.
        n = Turns((box[2] - c * b0) / (kTwoPi * c) + 1e-8);
    }
    // Holds when q0..q1 is not longer than one turn, to within 1e-5. Only then may it replace
    // b0..b1.
    const bool fullTurn = t.q1 - t.q0 - kTwoPi < 1e-5;
    if (b0 < 0 && b1 < 0 && std::fabs(t.w) > kTiny) {
        n = 1;
        if (fullTurn) {
            b0 = t.q0;
            b1 = t.q1;
        }
    } else if (n != 0 && fullTurn) {
        b0 = t.q0;
        b1 = t.q1;
    }
    // Counted again because b0 may have changed above; the first count only served to choose
    // between the two ranges. With c = 2, b0 = 0.5 and box[2] = 26.2 the quotient is 2.005, so n
    // is 2 and u_start about 13.07.
    n = Turns((box[2] - b0 * c) / (kTwoPi * c) + 1e-8);
    if (g5r_cgm_is_unbounded(box[2])) {
        n = 0;
    }
    // The box holds the profile's lengths (angles times c), the trims the
    // angles they stand for: the curves on the torus are mapped from the
    // one onto the other.
    trimmed->u_start = kTwoPi * n + b0;
    trimmed->u_end = kTwoPi * n + b1;
    box[0] = c * trimmed->u_start;
    box[1] = c * trimmed->u_end;
    box[2] = 0;
    box[3] = kTwoPi * t.j;
    // A negative start is lifted by one turn and the box lowered by the same turn, so that points
    // mapped from box to trims keep their place. Trims of -0.5..1 become about 5.78..7.28, and the
    // box runs from -2 pi j to 0.
    if (trimmed->v_start < 0) {
        trimmed->v_start += kTwoPi;
        trimmed->v_end += kTwoPi;
        box[2] -= kTwoPi * t.j;
        box[3] -= kTwoPi * t.j;
    }
}

void RestrictToBox(St_surface_entity* surface, const double box[4]);

// Builds the record from the decoded net, one row of control points and weights for each u index,
// and then cuts it to the box. The knot bases are handed out separately, since the record has no
// place for them here.
void ReadNurbsSurface(const g5r_CgmSurfaceValues& values, St_surface_entity* surface, double box[4],
                      std::int32_t knotBases[2])
{
    const g5r_CgmNurbsSurface& n = values.stored;
    St_bspline_surface* record = st_new_bspline_surface();
    record->u_degree = n.degree[0];
    record->v_degree = n.degree[1];
    record->u_count = n.count[0];
    record->v_count = n.count[1];
    record->grid = st_new_ptr_array<St_coords*>(record->u_count);
    record->weights = st_new_ptr_array<double>(record->u_count);
    for (int32_t i = 0; i < record->u_count; ++i) {
        record->grid[i] = st_new_ptr_array<St_coords>(record->v_count);
        record->weights[i] = st_new_value_array<double>(record->v_count);
        for (int32_t j = 0; j < record->v_count; ++j) {
            // The net is stored with v running fastest: with four points in v, i = 2 and j = 1
            // give entry 9.
            const auto at =
                static_cast<std::size_t>(i) * static_cast<std::size_t>(record->v_count) +
                static_cast<std::size_t>(j);
            const g5r_CgmXyz& p = n.net[at];
            record->grid[i][j] = st_new_coords_xyz(p.x, p.y, p.z);
            // An empty weight list means a polynomial surface, written with every weight 1.
            record->weights[i][j] = n.weights.empty() ? 1.0 : n.weights[at];
        }
    }
    record->form = 12;
    record->u_knot_count = static_cast<int32_t>(n.knots[0].size());
    record->v_knot_count = static_cast<int32_t>(n.knots[1].size());
    record->u_multiplicities = st_dup_values(n.multiplicities[0].data(), record->u_knot_count);
    record->v_multiplicities = st_dup_values(n.multiplicities[1].data(), record->v_knot_count);
    record->u_knots = st_dup_values(n.knots[0].data(), record->u_knot_count);
    record->v_knots = st_dup_values(n.knots[1].data(), record->v_knot_count);
    record->knot_spec = 1;
    surface->kind = 236;
    surface->item = record;
    knotBases[0] = n.knotBase[0];
    knotBases[1] = n.knotBase[1];
    // A range of no width means the whole direction.
    for (int d = 0; d < 2; ++d) {
        // The open marks, written the other way round, make RestrictToBox return without cutting
        // and also go back to the caller. One direction without width is enough to keep the
        // surface whole in both.
        if (std::fabs(box[2 * d] - box[2 * d + 1]) < kTiny) {
            box[2 * d] = kOpen;
            box[2 * d + 1] = -kOpen;
        }
    }
    RestrictToBox(surface, box);
}

// A NURBS surface asked for over a bounded box keeps that box with a tenth
// of a margin (at least 0.01 each side when that stays inside the knots);
// the caller's box is not changed.
void RestrictToBox(St_surface_entity* surface, const double box[4])
{
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(box[i]) || g5r_cgm_is_unbounded(box[i])) return;
    }
    auto* record = static_cast<St_bspline_surface*>(surface->item);
    double cut[4];
    for (int d = 0; d < 2; ++d) {
        const double low = box[2 * d], high = box[2 * d + 1];
        // A range of 2..12 gets a margin of 1 and is cut at 1..13.
        const double margin = std::fabs(std::fabs(high) - std::fabs(low)) / 10;
        cut[2 * d] = low - margin;
        cut[2 * d + 1] = high + margin;
        const double* knots = d == 0 ? record->u_knots : record->v_knots;
        const std::int32_t count = d == 0 ? record->u_knot_count : record->v_knot_count;
        // A very narrow cut strictly inside the knots is widened: 3..3.005 would be cut at
        // 2.9995..3.0055, which is under 0.01 wide, so 2.99..3.015 is used.
        if (cut[2 * d + 1] - cut[2 * d] < 0.01 && knots && count > 0 && cut[2 * d] > knots[0] &&
            cut[2 * d + 1] < knots[count - 1]) {
            cut[2 * d] = low - 0.01;
            cut[2 * d + 1] = high + 0.01;
        }
    }
    St_bspline_surface* restricted = kit_iwapi_restrict_surface(record, cut);
    // When no restricted surface comes back the full one stays in place, so the old record may be
    // freed only after this test.
    if (!restricted) return;
    st_free_bspline_surface(record);
    surface->item = restricted;
}

}  // namespace

// The decoder can fail by returning false with a reason or by throwing on a record cut short; both
// end in the same report below.
bool g5r_cgm_read_surface_values(g5r_CgmReader& reader, std::int32_t key,
                                 g5r_CgmSurfaceValues& values)
{
    g5r_CgmObject* object = reader.LoadObject(key);
    if (!object) return false;
    std::string why;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        if (g5r_cgm_decode_surface(in, object->type, values, why)) return true;
    } catch (const g5r_ReadError& error) {
        why = error.what();
    }
    reader.Problem(g5r_format("object %d of type %d: ", key, object->type) + why);
    return false;
}

int g5r_cgm_read_surface(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                         double box[4], std::int32_t& type, std::int32_t knotBases[2],
                         std::int32_t boxFlags)
{
    const Kit_FailureSubject subject(key);
    type = -1;
    if (!surface) {
        return 1;
    }
    type = reader.GetObjectType(key);
    // These types have to leave before the switch, whose default branch would take them for NURBS
    // surfaces. Their readers get the caller's box itself and not the working copy, so a swept
    // surface that fails on its profile may leave the box changed.
    if (type == g5r_CgmType::GenericFillet)
        return g5r_cgm_read_fillet_surface(reader, key, surface, box, boxFlags);
    if (type == g5r_CgmType::Extrusion) return g5r_cgm_read_extrusion(reader, key, surface, box);
    if (type == g5r_CgmType::Revolution) return g5r_cgm_read_revolution(reader, key, surface, box);
    if (type == g5r_CgmType::GenericRuled || type == g5r_CgmType::Ruled) {
        return g5r_cgm_read_ruled_surface(reader, key, surface, box, boxFlags);
    }
    if (g5r_cgm_is_wrapped_surface(type)) {
        return g5r_cgm_read_wrapped_surface(reader, key, surface, box, type, knotBases, boxFlags);
    }
    // A type that is not decoded here gives 1 without a report, unlike a bad record.
    if (!g5r_cgm_decodes_surface(type)) return 1;
    g5r_CgmObject* object = reader.LoadObject(key);
    surface->header.source_id = key;
    knotBases[0] = knotBases[1] = 0;
    g5r_CgmRecordCursor in(reader, *object);
    double work[4] = {box[0], box[1], box[2], box[3]};
    try {
        g5r_CgmSurfaceValues values;
        std::string why;
        // Thrown so that a refused decode and a record cut short share the catch below, which
        // reports the reason and drops what was built.
        if (!g5r_cgm_decode_surface(in, type, values, why)) g5r_throw_read_error("%s", why.c_str());
        switch (g5r_CgmType{type}) {
            case g5r_CgmType::Plane:
                ReadPlane(values, surface, work);
                break;
            case g5r_CgmType::Cylinder:
                ReadCylinder(values, surface, work, boxFlags);
                break;
            case g5r_CgmType::Cone:
                ReadCone(values, surface, work, boxFlags);
                break;
            case g5r_CgmType::Sphere:
                ReadSphere(values, surface, work, boxFlags);
                break;
            case g5r_CgmType::Torus:
                ReadTorus(values, surface, work, 0);
                break;
            default:
                ReadNurbsSurface(values, surface, work, knotBases);
                break;
        }
    } catch (const g5r_ReadError& error) {
        reader.Problem(g5r_format("object %d of type %d: ", key, type) + error.what());
        Drop(surface);
        return 1;
    }
    std::copy(work, work + 4, box);
    return 0;
}
