#include "kit/assembly/g5r_product_positions.h"

#include <cmath>

#include "kit/spec/g5r_spec_object.h"

namespace {

constexpr std::size_t kPositionValues = 12;

}  // namespace

Kit_transfo g5r_position_to_transfo(const g5r_SpecAttribute* attribute)
{
    Kit_transfo placement;
    if (attribute == nullptr || attribute->values.size() != kPositionValues) return placement;
    // A value that is no real (or no finite number, which would spread
    // through every placement composed with this one) repeats the same
    // component of the triple before.
    double v[kPositionValues] = {};
    for (std::size_t i = 0; i < kPositionValues; ++i) {
        const g5r_SpecValue& value = attribute->values[i];
        const bool real = value.kind == g5r_kValueReal && std::isfinite(value.real);
        v[i] = real ? value.real : (i >= 3 ? v[i - 3] : 0.0);
    }
    placement.SetX(v[0], v[1], v[2]);
    placement.SetY(v[3], v[4], v[5]);
    placement.SetZ(v[6], v[7], v[8]);
    placement.SetOrigin(v[9], v[10], v[11]);
    return placement;
}
