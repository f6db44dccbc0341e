/*
 * Turns a profile curve about an axis, with U as the angle and V as the profile's own parameter.
 * Points and derivatives go straight to the shared core in that order, while the NURBS form comes
 * from the revolution base, which caches it when no box is given. Create shares the caller's
 * profile, so trimming or normalising it through the surface also changes it for the caller.
 */
#include "kit/surfaces/kit_revolution_surface.h"

#include <numbers>
#include <vector>

#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_geometry_utils.h"
#include "kit/curves/kit_line.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_surface_utils.h"

Kit_RevolutionSurface::Kit_RevolutionSurface() = default;

Kit_RevolutionSurface::Kit_RevolutionSurface(const Kit_RevolutionSurface& other)
    : Kit_RevolutionBase(other)
{
}

Kit_RevolutionSurface::~Kit_RevolutionSurface() = default;

Kit_SmartPtr<Kit_RevolutionSurface> Kit_RevolutionSurface::Create(
    const Kit_SmartPtr<Kit_Curve>& profile, const Kit_pnt& origin, const Kit_vec& axis,
    const Kit_vec& xDirection, const Kit_vec& yDirection)
{
    // The smart pointer holds the surface before SetFrame runs, so a refused frame leaves nothing
    // for the caller to release.
    Kit_SmartPtr<Kit_RevolutionSurface> surface(new Kit_RevolutionSurface());
    if (!surface->SetFrame(profile, origin, axis, xDirection, yDirection)) return nullptr;
    return surface;
}

Kit_RevolutionSurface* Kit_RevolutionSurface::CheckedCast(Kit_Object* object)
{
    return object != nullptr && object->IsKindOf(kClassId)
               ? static_cast<Kit_RevolutionSurface*>(object)
               : nullptr;
}

bool Kit_RevolutionSurface::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Surface::IsKindOf(classId);
}

Kit_RevolutionSurface* Kit_RevolutionSurface::Clone() const
{
    return new Kit_RevolutionSurface(*this);
}

Kit_ErrorStatus Kit_RevolutionSurface::SetTrimUVBox(const double box[4])
{
    // The base runs first and snaps its box against the domain as it stands before the profile is
    // trimmed. The profile then gets the V pair as passed in, not the snapped values.
    Kit_Surface::SetTrimUVBox(box);
    if (Core().record.profile) Core().record.profile->SetTrimParameters(box[2], box[3]);
    return kitNoError;
}

Kit_ErrorStatus Kit_RevolutionSurface::EvaluatePoint(const double& u, const double& v,
                                                     Kit_pnt& point)
{
    return Core().PointAt(u, v, point);
}

Kit_ErrorStatus Kit_RevolutionSurface::GetDomain(double box[4])
{
    box[0] = 0.0;
    box[1] = 2 * std::numbers::pi;
    box[2] = -kKitUnbounded;
    box[3] = kKitUnbounded;
    if (Core().record.profile) Core().record.profile->GetDomain(box[2], box[3]);
    return kitNoError;
}

Kit_ErrorStatus Kit_RevolutionSurface::EvaluateDerivatives(const double& u, const double& v,
                                                           int maxI, int maxJ, int maxOrder,
                                                           Kit_vec* vectors, int)
{
    return Core().Derivatives(u, v, true, maxI, maxJ, maxOrder, vectors);
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_RevolutionSurface::ToNurbs(const double* box)
{
    return RevolutionToNurbs(box, true, Kit_IsNonLinearlyPlaced(*this) ? kDenseSegments : -1);
}

double Kit_RevolutionSurface::DistanceToAxis()
{
    // Only the end point is measured, so a profile whose radius varies is not described by this
    // value; without a profile the result is 0.
    if (!Core().record.profile) return 0.0;
    const Kit_pnt end = Core().record.profile->GetEndPoint();
    return Kit_DistancePointToLine(end, Core().record.origin,
                                   Core().record.origin + Core().record.axis);
}

Kit_ErrorStatus Kit_RevolutionSurface::RescaleFrame()
{
    // The length of Y carries the scale and has to be read before the frame is normalised, when it
    // would be 1. With a length of 2, a V range of [0, 5] becomes [0, 10]; the U angles stay as
    // they are.
    const double s = Core().YDirection().Norm();
    if (IsTrimmed()) {
        double box[4];
        GetTrimUVBox(box);
        const double scaled[4] = {box[0], box[1], box[2] * s, box[3] * s};
        // Calls the base version by name, so the override does not trim the profile as well.
        Kit_Surface::SetTrimUVBox(scaled);
    }
    Core().record.axis.Normalize();
    Core().record.yDirection.Normalize();
    Core().record.xDirection.Normalize();
    if (Core().record.profile && Core().record.profile->GetType() == kitClassLine) {
        Core().record.profile->Normalize();
    }
    ClearCache();
    return kitNoError;
}
