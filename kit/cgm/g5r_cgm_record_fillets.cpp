#include "kit/cgm/g5r_cgm_record_fillets.h"

#include <cmath>

#include "kit/cgm/g5r_cgm_curve_math.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"

namespace {

constexpr double kTiny = 1e-8;
constexpr double kOpen = 1e50;

// One block of positions or derivatives: per breakpoint three points and a
// skipped value.
void ReadBlock(g5r_CgmRecordCursor& in, std::size_t n, std::vector<g5r_CgmXyz> (&out)[3])
{
    for (auto& curve : out) curve.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        for (auto& curve : out) curve[k] = g5r_cgm_layout_xyz(in);
        in.SkipDoubles();
    }
}

double Coordinate(const g5r_CgmXyz& p, int c) { return c == 0 ? p.x : c == 1 ? p.y : p.z; }

St_curve_entity* Polynomial(const g5r_CgmFilletSurface& f, int curve)
{
    const auto n = static_cast<std::int32_t>(f.breaks.size());
    St_polynomial_curve* poly = st_new_polynomial_curve();
    poly->code1 = 1;
    poly->dimension = 3;
    poly->count = n - 1;
    poly->segments = st_new_ptr_array<St_polynomial_segment>(n - 1);
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const auto a = static_cast<std::size_t>(i), b = a + 1;
        St_polynomial_segment* segment = st_make<St_polynomial_segment>();
        segment->n = 6;
        segment->start = f.breaks[a];
        segment->end = f.breaks[b];
        double** axes[3] = {&segment->x, &segment->y, &segment->z};
        for (int c = 0; c < 3; ++c) {
            double values[6] = {
                Coordinate(f.value[curve][a], c),  Coordinate(f.value[curve][b], c),
                Coordinate(f.first[curve][a], c),  Coordinate(f.first[curve][b], c),
                Coordinate(f.second[curve][a], c), Coordinate(f.second[curve][b], c)};
            g5r_cgm_hermite_span_to_polynomial(values, segment->end - segment->start);
            *axes[c] = st_dup_values(values, 6);
        }
        poly->segments[i] = segment;
    }
    poly->start = f.t0;
    poly->end = f.t1;
    St_curve_entity* reference = st_make<St_curve_entity>();
    reference->kind = 151;
    reference->item = poly;
    return reference;
}

}  // namespace

void g5r_cgm_layout_fillet_surface(g5r_CgmRecordCursor& in, g5r_CgmFilletSurface& out)
{
    const std::int32_t n = in.ReadInt();
    for (int i = 0; i < 5; ++i) in.ReadInt();
    if (n < 2) Pcatiav5r::Binary::g5r_throw_read_error("fillet of %d breakpoints", n);
    // Each breakpoint holds at least its value and three blocks of ten doubles.
    in.CheckCount(n, 8 * 31, "fillet breakpoints");
    out.breaks = in.ReadDoubles(n);
    for (std::size_t i = 1; i < out.breaks.size(); ++i) {
        if (!(out.breaks[i] > out.breaks[i - 1])) {
            Pcatiav5r::Binary::g5r_throw_read_error("fillet breakpoints do not increase");
        }
    }
    for (std::int32_t i = 0; i < n; ++i) in.ReadInt();
    const auto count = static_cast<std::size_t>(n);
    ReadBlock(in, count, out.value);
    ReadBlock(in, count, out.first);
    ReadBlock(in, count, out.second);
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
    in.SkipDoubles();
    out.a = in.ReadDouble();
    out.b = in.ReadDouble();
    in.ReadInt();
    in.SkipDoubles(2);
    in.ReadShort();
}

int g5r_cgm_read_fillet_surface(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                                double box[4], std::int32_t boxFlags)
{
    if (!surface || reader.GetObjectType(key) != g5r_CgmType::GenericFillet) return 1;
    g5r_CgmFilletSurface f;
    if (!g5r_cgm_read_object_layout(reader, key, g5r_cgm_layout_fillet_surface, f)) return 1;
    surface->header.source_id = key;
    St_fillet_surface* fillet = st_new_fillet_surface();
    for (int c = 0; c < 3; ++c) fillet->curves[c] = Polynomial(f, c);
    fillet->values[0] = f.b;
    fillet->values[1] = f.a;
    surface->kind = 244;
    surface->item = fillet;

    if (boxFlags & 1) {
        box[0] = -kOpen;
        box[1] = kOpen;
    }
    const double first = f.breaks.front(), last = f.breaks.back();
    if (std::fabs(box[0] + kOpen) < kTiny && std::fabs(box[1] - kOpen) < kTiny) {
        box[0] = first;
        box[1] = last;
    } else {
        if (box[0] - 0.1 > first) box[0] -= 0.1;
        if (box[1] + 0.1 < last) box[1] += 0.1;
    }
    if (boxFlags > 3) {
        box[2] -= 0.1;
        box[3] += 0.1;
    }
    return 0;
}
