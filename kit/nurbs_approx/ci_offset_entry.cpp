// The offset surfaces' NURBS form: registered with kit/surfaces (offset
// surface entities) and kit/records (offset surface records) when this
// library is linked.

#include <algorithm>
#include <cmath>

#include "kit/nurbs_approx/ci_offset.h"
#include "kit/nurbs_approx/ci_offset_record.h"
#include "kit/records/st_offset_approximation.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_approximation.h"
#include "kit/surfaces/kit_offset_surface.h"

void Kit_CiWidenTrimBox(const double trim[4], const double domain[4], double box[4])
{
    for (int d = 0; d < 2; ++d) {
        const double lo = trim[2 * d], hi = trim[2 * d + 1];
        const double grow = std::fabs(hi - lo) / 10;
        double a = lo - grow, b = hi + grow;
        // A sliver gets room for its patches.
        if (b - a < 0.01) {
            a = lo - 0.01;
            b = hi + 0.01;
        }
        box[2 * d] = std::clamp(a, domain[2 * d], domain[2 * d + 1]);
        box[2 * d + 1] = std::clamp(b, domain[2 * d], domain[2 * d + 1]);
    }
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_CiOffsetSurfaceToNurbs(Kit_OffsetSurface& surface)
{
    Kit_SmartPtr<Kit_Surface> basis = surface.GetBasis();
    if (!basis) return Kit_SmartPtr<Kit_NurbsSurface>();
    Kit_SmartPtr<Kit_NurbsSurface> form = basis->ToNurbs(nullptr);
    if (!form) return form;
    // Work on a copy: the basis and its cached form stay as they are.
    Kit_SmartPtr<Kit_NurbsSurface> copy = Kit_NurbsSurface::CreateCopy(*form);
    if (!copy) return copy;
    if (surface.IsTrimmed()) {
        double trim[4], domain[4], box[4];
        surface.GetTrimUVBox(trim);
        if (copy->GetDomain(domain) == kitNoError) {
            Kit_CiWidenTrimBox(trim, domain, box);
            if (box[1] > box[0] && box[3] > box[2]) copy->Restrict(box);
        }
    }
    return Kit_CiOffsetNurbs(*copy, surface.GetDistance()).surface;
}

extern "C" {
// Named by the link of rivu_kit so that this object, and the registration
// below, are always in.
int rivu_kit_nurbs_approx_anchor = 0;
}

namespace {

Kit_SmartPtr<Kit_NurbsSurface> Approximate(Kit_OffsetSurface& surface)
{
    return Kit_CiOffsetSurfaceToNurbs(surface);
}

const bool registered = [] {
    Kit_OffsetApproximation().approximate = &Approximate;
    st_offset_approximation().offset_surface = &Kit_Ci_OffsetSurfaceRecord;
    return true;
}();

}  // namespace
