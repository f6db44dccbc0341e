#include "kit/cgm/g5r_cgm_record_loops.h"

#include <cmath>

#include "kit/cgm/g5r_cgm_face_trim.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_polynomial.h"

namespace {

constexpr double kTiny = 1e-8;

bool Degenerate(const double box[4])
{
    return !(std::fabs(box[1] - box[0]) >= kTiny) || !(std::fabs(box[3] - box[2]) >= kTiny);
}

bool OverNurbs(const St_surface_entity* surface)
{
    if (!surface || surface->kind != 221 || !surface->item) return false;
    const auto* trimmed = static_cast<const St_rectangular_trimmed_surface*>(surface->item);
    return trimmed->basis_surface && trimmed->basis_surface->kind == 236;
}

void Reverse(St_composite_curve* loop)
{
    const std::uint8_t curves = 1;
    st_reverse_curve_list(loop, &curves);
}

// Exchange, mapping and orientation shared by both loops; outer: map only
// the segments read from the stream and run counter-clockwise.
int Fit(St_surface_entity* surface, St_composite_curve* loop, std::int32_t& orientation,
        const double faceBox[4], const double targetBox[4], bool swap, bool keep, bool outer)
{
    if (Degenerate(faceBox) || !loop) return 1;
    if (swap) {
        st_composite_curve_swap_uv(loop);
        orientation = 1 - orientation;
    }
    const std::int32_t n = st_composite_segment_count(loop);
    for (std::int32_t i = 0; i < n; ++i) {
        St_composite_curve_segment* segment = loop->segment(i);
        if (!segment || !segment->parent) continue;
        if (!outer || segment->flag == 1) {
            g5r_cgm_map_curve_to_box(segment->parent, faceBox, targetBox);
        } else if (OverNurbs(surface)) {
            st_curve_swap_uv(segment->parent);
        }
    }
    if (keep) return 0;
    if (orientation == 0) Reverse(loop);
    // Positive area: clockwise.
    const double area = st_composite_curve_measure(loop);
    if (outer ? area > 0 : area < 0) Reverse(loop);
    return 0;
}

}  // namespace

int g5r_cgm_fit_face_uv_box(St_surface_entity* surface, St_composite_curve* loop,
                            std::int32_t& orientation, const double faceBox[4],
                            const double targetBox[4], bool swap, bool keep)
{
    return Fit(surface, loop, orientation, faceBox, targetBox, swap, keep, true);
}

int g5r_cgm_orient_face_loops(St_surface_entity* surface, St_composite_curve* loop,
                              std::int32_t& orientation, const double faceBox[4],
                              const double targetBox[4], bool swap, bool keep)
{
    return Fit(surface, loop, orientation, faceBox, targetBox, swap, keep, false);
}
