/*
 * Turns a fillet record into a surface entity and fits the face's parameter box to it. The decoded
 * values become three piecewise polynomial curves in a fillet record (kind 244), which is then
 * exchanged for a NURBS surface (kind 236) unless the options keep it. The box is adjusted last,
 * against the first and last break. A key of another type or a failed read returns 1 before the
 * surface or the box is touched.
 */
#include "kit/cgm/g5r_cgm_record_fillets.h"

#include <cmath>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/model/kit_read_options.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_fillet_surface.h"
#include "kit/records/st_kind_table.h"

namespace {

constexpr double kTiny = 1e-8;
constexpr double kOpen = 1e50;

// Each pair of neighbouring breaks bounds one segment, so 4 breaks give 3. The spans of a curve
// lie as x, y, z per segment, six values each: segment 2 takes entries 6, 7 and 8. The caller owns
// the returned entity.
St_curve_entity* Polynomial(const g5r_CgmFilletValues& f, int curve)
{
    const std::vector<double>& breaks = f.stored.breaks;
    const auto n = static_cast<std::int32_t>(breaks.size());
    St_polynomial_curve* poly = st_new_polynomial_curve();
    poly->code1 = 1;
    poly->dimension = 3;
    poly->count = n - 1;
    poly->segments = st_new_ptr_array<St_polynomial_segment>(n - 1);
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const auto a = static_cast<std::size_t>(i);
        St_polynomial_segment* segment = st_make<St_polynomial_segment>();
        segment->n = 6;
        segment->start = breaks[a];
        segment->end = breaks[a + 1];
        double** axes[3] = {&segment->x, &segment->y, &segment->z};
        for (std::size_t c = 0; c < 3; ++c) {
            *axes[c] = st_dup_values(f.spans[curve][3 * a + c].data(), 6);
        }
        poly->segments[i] = segment;
    }
    poly->start = f.range[0];
    poly->end = f.range[1];
    St_curve_entity* reference = st_make<St_curve_entity>();
    reference->kind = 151;
    reference->item = poly;
    return reference;
}

// The fillet's decoded values; false, with a problem reported, when its
// record does not read or its values are refused.
bool ReadFillet(g5r_CgmReader& reader, std::int32_t key, g5r_CgmFilletValues& f)
{
    std::string why;
    const bool decoded = g5r_cgm_read_object_layout(
        reader, key,
        [&](g5r_CgmRecordCursor& in, g5r_CgmFilletValues& out) {
            // A refusal leaves as a read error carrying the decoder's reason, so the callback
            // returns normally only with accepted values.
            if (!g5r_cgm_decode_fillet_surface(in, out, why)) {
                Pcatiav5r::Binary::g5r_throw_read_error("%s", why.c_str());
            }
        },
        f);
    return decoded;
}

}  // namespace

int g5r_cgm_read_fillet_surface(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                                double box[4], std::int32_t boxFlags)
{
    if (!surface || reader.GetObjectType(key) != g5r_CgmType::GenericFillet) return 1;
    g5r_CgmFilletValues f;
    if (!ReadFillet(reader, key, f)) return 1;
    surface->header.source_id = key;
    St_fillet_surface* fillet = st_new_fillet_surface();
    for (int c = 0; c < 3; ++c) fillet->curves[c] = Polynomial(f, c);
    fillet->values[0] = f.radius;
    fillet->values[1] = f.stored.a;
    surface->kind = 244;
    surface->item = fillet;
    // Unless the options keep fillets as records, the surface is the
    // rolling ball's NURBS form, v across the ball from 0 to the radius; a
    // ball that cannot be built stays a record, which the surface
    // conversion reports.
    if (Kit_ReadOptions::Get(&Kit_ReadOptions::surfaceExtraRecords, std::uint8_t{0}) == 0) {
        if (St_bspline_surface* nurbs = st_fillet_record_to_bspline(fillet)) {
            // Freed only now that the NURBS form exists; until then the surface still points at
            // the record.
            st_free_fillet_surface(fillet);
            nurbs->header.source_id = key;
            surface->kind = 236;
            surface->item = nurbs;
        }
    }

    // Opening the u range here makes the test below take the full range of the breaks.
    if (boxFlags & 1) {
        box[0] = -kOpen;
        box[1] = kOpen;
    }
    const double first = f.stored.breaks.front(), last = f.stored.breaks.back();
    if (std::fabs(box[0] + kOpen) < kTiny && std::fabs(box[1] - kOpen) < kTiny) {
        box[0] = first;
        box[1] = last;
    } else {
        // Each end is widened only while it stays inside the breaks: with a first break of 0, a
        // start of 0.5 becomes 0.4, but 0.05 stays.
        if (box[0] - 0.1 > first) box[0] -= 0.1;
        if (box[1] + 0.1 < last) box[1] += 0.1;
    }
    // The v range grows on both sides without such a limit.
    if (boxFlags > 3) {
        box[2] -= 0.1;
        box[3] += 0.1;
    }
    return 0;
}
