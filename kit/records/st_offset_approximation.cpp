#include "kit/records/st_offset_approximation.h"

#include <cmath>

#include "kit/records/st_records_state.h"

namespace {

constexpr int32_t kMaxOffsetNesting = 64;

}  // namespace

St_OffsetApproximationState& st_offset_approximation()
{
    static St_OffsetApproximationState state;
    return state;
}

St_OffsetNesting::St_OffsetNesting()
{
    St_RecordsState& state = st_records_state();
    if (++state.offset_depth > kMaxOffsetNesting) state.offset_overflow = true;
    // Once too deep, everything inside the same outermost conversion fails
    // at once: a conversion may try its basis more than one way, and each
    // way again at every level would take time exponential in the depth.
    m_ok = !state.offset_overflow;
}

St_OffsetNesting::~St_OffsetNesting()
{
    St_RecordsState& state = st_records_state();
    if (--state.offset_depth <= 0) {
        state.offset_depth = 0;
        state.offset_overflow = false;
    }
}

St_bspline_surface* st_offset_surface_to_bspline(const St_offset_surface* offset, const double* box)
{
    St_OffsetNesting nesting;
    const auto approximate = st_offset_approximation().offset_surface;
    // The kit's offset surfaces refuse a vanishing distance too.
    if (!nesting.ok() || approximate == nullptr || offset == nullptr ||
        offset->basis_surface == nullptr || !(std::fabs(offset->distance) >= 1e-10) ||
        !std::isfinite(offset->distance)) {
        return nullptr;
    }
    St_bspline_surface* result = nullptr;
    approximate(offset, box, &result);
    return result;
}
