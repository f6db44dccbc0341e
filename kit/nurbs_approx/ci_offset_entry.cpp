// The offset surfaces' NURBS form: registered with kit/surfaces (offset
// surface entities) and kit/records (offset surface records) when this
// library is linked.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kit/model/kit_read_options.h"
#include "kit/nurbs_approx/ci_offset.h"
#include "kit/nurbs_approx/ci_offset_record.h"
#include "kit/records/st_offset_approximation.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_approximation.h"
#include "kit/surfaces/kit_offset_surface.h"

Kit_SmartPtr<Kit_NurbsSurface> Kit_CiOffsetSurfaceToNurbs(Kit_OffsetSurface& surface)
{
    Kit_SmartPtr<Kit_Surface> basis = surface.GetBasis();
    if (!basis) return Kit_SmartPtr<Kit_NurbsSurface>();
    Kit_SmartPtr<Kit_NurbsSurface> form = basis->ToNurbs(nullptr);
    if (!form) return form;
    // Work on a copy: the basis and its cached form stay as they are.
    Kit_SmartPtr<Kit_NurbsSurface> copy = Kit_NurbsSurface::CreateCopy(*form);
    if (!copy) return copy;
    double whole[4];
    const bool bounded = copy->GetDomain(whole) == kitNoError;
    double trim[4];
    // The read options may leave the basis whole rather than cut down to
    // the trimmed region. A whole form keeps its own parameters: mapped
    // onto the trim box it would no longer match the face's boundaries,
    // which are given in the basis's parameters.
    const bool restrict =
        Kit_ReadOptions::Get(&Kit_ReadOptions::nurbsSurfaceExtraStep, std::uint8_t{1}) != 0;
    if (restrict && surface.IsTrimmed() && surface.GetTrimUVBox(trim) == kitNoError &&
        copy->GetNumUKnots() > 0 && copy->GetNumVKnots() > 0) {
        const double knots[4] = {
            copy->GetUKnotValue(0), copy->GetUKnotValue(copy->GetNumUKnots() - 1),
            copy->GetVKnotValue(0), copy->GetVKnotValue(copy->GetNumVKnots() - 1)};
        double box[4];
        Kit_WidenTrimBox(trim, knots, box);
        // Clamped to the form's domain there; its domain is then the box.
        copy->ExtendDomain(box);
    }
    Kit_SmartPtr<Kit_NurbsSurface> result = Kit_CiOffsetNurbs(*copy, surface.GetDistance()).surface;
    double kept[4];
    if (!result || !bounded || copy->GetDomain(kept) != kitNoError) return result;
    // Closed as the basis is, where the whole of it was approximated: a
    // piece of a closed surface is open.
    const auto spans = [&](int d) {
        return kept[2 * d] <= whole[2 * d] && kept[2 * d + 1] >= whole[2 * d + 1];
    };
    result->SetFlagU(basis->IsUClosed() && spans(0) ? 1 : 0);
    result->SetFlagV(basis->IsVClosed() && spans(1) ? 1 : 0);
    return result;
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
