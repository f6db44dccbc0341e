// Curves on surfaces from their layout to the values both roads bound and
// place them by.
#include <cmath>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"

namespace {

constexpr double kWidest = 1e6;

}  // namespace

// Direction does not matter, so 5 .. 2 passes; equal ends and widths of 1e6 or more do not.
bool g5r_cgm_usable_range(double t0, double t1)
{
    const double width = std::fabs(t1 - t0);
    return std::isfinite(t0) && std::isfinite(t1) && width > 0 && width < kWidest;
}

bool g5r_cgm_decode_curve_on_surface(g5r_CgmRecordCursor& in, const g5r_CgmObject& object,
                                     g5r_CgmCurveOnSurfaceValues& out, std::string& why)
{
    out = g5r_CgmCurveOnSurfaceValues();
    out.type = object.type;
    g5r_cgm_layout_curve_on_surface(in, object.ChildCount(), out.stored);
    if (object.children.empty()) {
        why = "curve on surfaces without a curve";
        return false;
    }
    out.range[0] = out.stored.t0;
    out.range[1] = out.stored.t1;
    // An unusable range is no failure: the curve decodes and is only marked unranged.
    out.ranged = g5r_cgm_usable_range(out.range[0], out.range[1]);
    // Finding the carrier takes the reader, to look up the child's type; without one the reset
    // value stays.
    if (in.Reader() != nullptr) out.carrier = g5r_cgm_on_surface_carrier(*in.Reader(), object);
    return true;
}

// Gives the index of the child to use: the second when the first is an equation p-curve, otherwise
// the first.
std::size_t g5r_cgm_on_surface_carrier(const g5r_CgmReader& reader, const g5r_CgmObject& object)
{
    const bool degenerate = object.children.size() > 1 &&
                            reader.GetObjectType(object.children[0]) == g5r_CgmType::EquationPCurve;
    return degenerate ? 1 : 0;
}

bool g5r_cgm_child_parameter(const g5r_CgmCurveOnSurfaceValues& values, std::size_t index,
                             double t, double& out)
{
    // A mapping that succeeds with a non-finite result counts as failed, though out has been
    // written.
    return g5r_cgm_map_wrapped_parameter(values.stored, index, t, out) && std::isfinite(out);
}
