/*
 * Turns a profile curve about an axis with the parameters the other way round from
 * Kit_RevolutionSurface: U runs along the profile and V is the angle. The core always takes the
 * angle first, so the evaluators swap u and v on the way in, and the boxes keep the profile's
 * range in the first pair. Create shares the caller's profile, so trimming the surface trims that
 * curve too.
 */
#include "kit/surfaces/kit_standard_revolution_surface.h"

#include <numbers>
#include <vector>

#include "kit/curves/kit_curve.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_surface_utils.h"

Kit_StandardRevolutionSurface::Kit_StandardRevolutionSurface(
    const Kit_StandardRevolutionSurface& other)
    : Kit_RevolutionBase(other)
{
}

Kit_StandardRevolutionSurface::~Kit_StandardRevolutionSurface() = default;

Kit_SmartPtr<Kit_StandardRevolutionSurface> Kit_StandardRevolutionSurface::Create(
    const Kit_SmartPtr<Kit_Curve>& profile, const Kit_pnt& origin, const Kit_vec& axis,
    const Kit_vec& xDirection, const Kit_vec& yDirection)
{
    Kit_SmartPtr<Kit_StandardRevolutionSurface> surface(new Kit_StandardRevolutionSurface());
    if (!surface->Core().SetFrame(profile, origin, axis, xDirection, yDirection)) return nullptr;
    return surface;
}

Kit_StandardRevolutionSurface* Kit_StandardRevolutionSurface::CheckedCast(Kit_Object* object)
{
    return object != nullptr && object->IsKindOf(kClassId)
               ? static_cast<Kit_StandardRevolutionSurface*>(object)
               : nullptr;
}

bool Kit_StandardRevolutionSurface::IsKindOf(const int& classId) const
{
    // Goes straight to Kit_Surface because the revolution base between them has no class id to
    // test.
    return classId == kClassId || Kit_Surface::IsKindOf(classId);
}

Kit_StandardRevolutionSurface* Kit_StandardRevolutionSurface::Clone() const
{
    return new Kit_StandardRevolutionSurface(*this);
}

Kit_ErrorStatus Kit_StandardRevolutionSurface::SetTrimUVBox(const double box[4])
{
    Kit_Surface::SetTrimUVBox(box);
    // The U pair belongs to the profile here; box[2] and box[3] are angles and stay with the
    // surface.
    if (Core().record.profile) Core().record.profile->SetTrimParameters(box[0], box[1]);
    return kitNoError;
}

Kit_ErrorStatus Kit_StandardRevolutionSurface::EvaluatePoint(const double& u, const double& v,
                                                             Kit_pnt& point)
{
    return Core().PointAt(v, u, point);
}

Kit_ErrorStatus Kit_StandardRevolutionSurface::GetDomain(double box[4])
{
    // The unbounded values stand only when there is no profile to ask. The V range is a full turn
    // whatever the trim.
    box[0] = -kKitUnbounded;
    box[1] = kKitUnbounded;
    if (Core().record.profile) Core().record.profile->GetDomain(box[0], box[1]);
    box[2] = 0.0;
    box[3] = 2 * std::numbers::pi;
    return kitNoError;
}

Kit_ErrorStatus Kit_StandardRevolutionSurface::EvaluateDerivatives(const double& u, const double& v,
                                                                   int maxI, int maxJ, int maxOrder,
                                                                   Kit_vec* vectors, int)
{
    // Only the parameters are swapped. The orders keep their places, and false tells the core that
    // i counts the profile: entry (1, 0) is the derivative along the profile, (0, 1) the one in
    // the angle.
    return Core().Derivatives(v, u, false, maxI, maxJ, maxOrder, vectors);
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_StandardRevolutionSurface::ToNurbs(const double* box)
{
    // The arc segments always follow the largest circle.
    return RevolutionToNurbs(box, false, -1);
}
