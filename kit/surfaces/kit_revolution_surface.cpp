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
    : Kit_Surface(other)
{
    m_core.CopyFrom(other.m_core);
}

Kit_RevolutionSurface::~Kit_RevolutionSurface() = default;

Kit_SmartPtr<Kit_RevolutionSurface> Kit_RevolutionSurface::Create(
    const Kit_SmartPtr<Kit_Curve>& profile, const Kit_pnt& origin, const Kit_vec& axis,
    const Kit_vec& xDirection, const Kit_vec& yDirection)
{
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

int Kit_RevolutionSurface::GetSize() const { return Kit_Surface::GetSize() + m_core.Size(); }

Kit_ErrorStatus Kit_RevolutionSurface::Transform(const Kit_transfo& placement)
{
    m_core.Transform(placement);
    ClearCache();
    return kitNoError;
}

Kit_ErrorStatus Kit_RevolutionSurface::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Surface::Serialize(stream);
    if (status != kitNoError) return status;
    return m_core.Serialize(stream);
}

Kit_RevolutionSurface* Kit_RevolutionSurface::Clone() const
{
    return new Kit_RevolutionSurface(*this);
}

Kit_ErrorStatus Kit_RevolutionSurface::SetTrimUVBox(const double box[4])
{
    Kit_Surface::SetTrimUVBox(box);
    if (m_core.record.profile) m_core.record.profile->SetTrimParameters(box[2], box[3]);
    return kitNoError;
}

Kit_ErrorStatus Kit_RevolutionSurface::EvaluatePoint(const double& u, const double& v,
                                                     Kit_pnt& point)
{
    return m_core.PointAt(u, v, point);
}

Kit_ErrorStatus Kit_RevolutionSurface::GetDomain(double box[4])
{
    box[0] = 0.0;
    box[1] = 2 * std::numbers::pi;
    box[2] = -kKitUnbounded;
    box[3] = kKitUnbounded;
    if (m_core.record.profile) m_core.record.profile->GetDomain(box[2], box[3]);
    return kitNoError;
}

Kit_ErrorStatus Kit_RevolutionSurface::EvaluatePartialDerivative(const double& u, const double& v,
                                                                 int i, int j, Kit_vec& vector,
                                                                 int mode)
{
    if (i < 0 || j < 0) return kitErrorOutOfRange;
    std::vector<Kit_vec> table(static_cast<std::size_t>(i + 1) * (j + 1), Kit_vec(0, 0, 0));
    const Kit_ErrorStatus status = EvaluateDerivatives(u, v, i, j, i + j, table.data(), mode);
    if (status == kitNoError) vector = table.back();
    return status;
}

Kit_ErrorStatus Kit_RevolutionSurface::EvaluateDerivatives(const double& u, const double& v,
                                                           int maxI, int maxJ, int maxOrder,
                                                           Kit_vec* vectors, int)
{
    return m_core.Derivatives(u, v, true, maxI, maxJ, maxOrder, vectors);
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_RevolutionSurface::CachedConversion(const double* given)
{
    Kit_SmartPtr<Kit_NurbsSurface>& cache = CachedNurbs();
    if (!cache) {
        double box[4];
        GetTrimUVBox(box);
        if (given != nullptr) {
            for (int k = 0; k < 4; ++k) box[k] = given[k];
        }
        const int segments = Kit_IsNonLinearlyPlaced(*this) ? kDenseSegments : -1;
        const double angles[2] = {box[0], box[1]}, range[2] = {box[2], box[3]};
        Kit_SmartPtr<Kit_NurbsSurface> made =
            m_core.Convert(angles, range, segments, true, GetType());
        // A surface made for a given box is the caller's alone.
        if (given != nullptr || !made) return made;
        cache = made;
    }
    Kit_GiveAttributes(*this, *cache);
    return cache;
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_RevolutionSurface::ToNurbs(const double* box)
{
    const Kit_SmartPtr<Kit_Curve>& profile = m_core.record.profile;
    if (box == nullptr && !IsTrimmed() && profile && !profile->IsTrimmed() &&
        profile->GetType() == kitClassLine) {
        return nullptr;
    }
    if (CachedNurbs()) return CachedConversion(nullptr);
    return CachedConversion(box);
}

double Kit_RevolutionSurface::DistanceToAxis()
{
    if (!m_core.record.profile) return 0.0;
    const Kit_pnt end = m_core.record.profile->GetEndPoint();
    return Kit_DistancePointToLine(end, m_core.record.origin,
                                   m_core.record.origin + m_core.record.axis);
}

Kit_ErrorStatus Kit_RevolutionSurface::RescaleFrame()
{
    const double s = m_core.YDirection().Norm();
    if (IsTrimmed()) {
        double box[4];
        GetTrimUVBox(box);
        const double scaled[4] = {box[0], box[1], box[2] * s, box[3] * s};
        Kit_Surface::SetTrimUVBox(scaled);
    }
    m_core.record.axis.Normalize();
    m_core.record.yDirection.Normalize();
    m_core.record.xDirection.Normalize();
    if (m_core.record.profile && m_core.record.profile->GetType() == kitClassLine) {
        m_core.record.profile->Normalize();
    }
    ClearCache();
    return kitNoError;
}
