#include "kit/surfaces/kit_standard_revolution_surface.h"

#include <numbers>
#include <vector>

#include "kit/curves/kit_curve.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_surface_utils.h"

Kit_StandardRevolutionSurface::Kit_StandardRevolutionSurface(
    const Kit_StandardRevolutionSurface& other)
    : Kit_Surface(other)
{
    m_core.CopyFrom(other.m_core);
}

Kit_StandardRevolutionSurface::~Kit_StandardRevolutionSurface() = default;

Kit_SmartPtr<Kit_StandardRevolutionSurface> Kit_StandardRevolutionSurface::Create(
    const Kit_SmartPtr<Kit_Curve>& profile, const Kit_pnt& origin, const Kit_vec& axis,
    const Kit_vec& xDirection, const Kit_vec& yDirection)
{
    Kit_SmartPtr<Kit_StandardRevolutionSurface> surface(new Kit_StandardRevolutionSurface());
    if (!surface->m_core.SetFrame(profile, origin, axis, xDirection, yDirection)) return nullptr;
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
    return classId == kClassId || Kit_Surface::IsKindOf(classId);
}

int Kit_StandardRevolutionSurface::GetSize() const
{
    return Kit_Surface::GetSize() + m_core.Size();
}

Kit_ErrorStatus Kit_StandardRevolutionSurface::Transform(const Kit_transfo& placement)
{
    m_core.Transform(placement);
    ClearCache();
    return kitNoError;
}

Kit_ErrorStatus Kit_StandardRevolutionSurface::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Surface::Serialize(stream);
    if (status != kitNoError) return status;
    return m_core.Serialize(stream);
}

Kit_StandardRevolutionSurface* Kit_StandardRevolutionSurface::Clone() const
{
    return new Kit_StandardRevolutionSurface(*this);
}

Kit_ErrorStatus Kit_StandardRevolutionSurface::SetTrimUVBox(const double box[4])
{
    Kit_Surface::SetTrimUVBox(box);
    if (m_core.record.profile) m_core.record.profile->SetTrimParameters(box[0], box[1]);
    return kitNoError;
}

Kit_ErrorStatus Kit_StandardRevolutionSurface::EvaluatePoint(const double& u, const double& v,
                                                             Kit_pnt& point)
{
    return m_core.PointAt(v, u, point);
}

Kit_ErrorStatus Kit_StandardRevolutionSurface::GetDomain(double box[4])
{
    box[0] = -kKitUnbounded;
    box[1] = kKitUnbounded;
    if (m_core.record.profile) m_core.record.profile->GetDomain(box[0], box[1]);
    box[2] = 0.0;
    box[3] = 2 * std::numbers::pi;
    return kitNoError;
}

Kit_ErrorStatus Kit_StandardRevolutionSurface::EvaluatePartialDerivative(const double& u,
                                                                         const double& v, int i,
                                                                         int j, Kit_vec& vector,
                                                                         int mode)
{
    if (i < 0 || j < 0) return kitErrorOutOfRange;
    std::vector<Kit_vec> table(static_cast<std::size_t>(i + 1) * (j + 1), Kit_vec(0, 0, 0));
    const Kit_ErrorStatus status = EvaluateDerivatives(u, v, i, j, i + j, table.data(), mode);
    if (status == kitNoError) vector = table.back();
    return status;
}

Kit_ErrorStatus Kit_StandardRevolutionSurface::EvaluateDerivatives(const double& u, const double& v,
                                                                   int maxI, int maxJ, int maxOrder,
                                                                   Kit_vec* vectors, int)
{
    return m_core.Derivatives(v, u, false, maxI, maxJ, maxOrder, vectors);
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_StandardRevolutionSurface::ToNurbs(const double* given)
{
    const Kit_SmartPtr<Kit_Curve>& profile = m_core.record.profile;
    Kit_SmartPtr<Kit_NurbsSurface>& cache = CachedNurbs();
    if (!cache) {
        if (given == nullptr && !IsTrimmed() && profile && !profile->IsTrimmed() &&
            profile->GetType() == kitClassLine) {
            return nullptr;
        }
        double box[4];
        GetTrimUVBox(box);
        if (given != nullptr) {
            for (int k = 0; k < 4; ++k) box[k] = given[k];
        }
        const double angles[2] = {box[2], box[3]}, range[2] = {box[0], box[1]};
        Kit_SmartPtr<Kit_NurbsSurface> made = m_core.Convert(angles, range, -1, false, kClassId);
        if (given != nullptr || !made) return made;
        cache = made;
    }
    Kit_GiveAttributes(*this, *cache);
    return cache;
}
