// Kit_Surface: trimming box, cached NURBS form, normals through the kernel,
// closedness by class and the derivative loop shared by all surfaces.

#include "kit/surfaces/kit_surface.h"

#include <cmath>

#include "kit/base/kit_stream.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_surface_kernel.h"

Kit_Surface::Kit_Surface() = default;

Kit_Surface::Kit_Surface(const Kit_Surface& other) : Kit_Entity(other)
{
    if (other.m_surface.nurbs) other.m_surface.nurbs.CloneFrom(m_surface.nurbs);
    m_surface.umin = other.m_surface.umin;
    m_surface.umax = other.m_surface.umax;
    m_surface.vmin = other.m_surface.vmin;
    m_surface.vmax = other.m_surface.vmax;
    m_surface.trimmed = other.m_surface.trimmed;
}

Kit_Surface::~Kit_Surface() = default;

Kit_Surface* Kit_Surface::CheckedCast(Kit_Object* object)
{
    return object != nullptr && object->IsKindOf(kClassId) ? static_cast<Kit_Surface*>(object)
                                                           : nullptr;
}

bool Kit_Surface::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

int Kit_Surface::GetSize() const
{
    // The cached NURBS form is counted, so the size grows once ToNurbs has filled the cache and
    // shrinks after ClearCache.
    int size = Kit_Entity::GetSize() + kKitSurfaceRecordSize;
    if (m_surface.nurbs) size += m_surface.nurbs->GetSize();
    return size;
}

Kit_ErrorStatus Kit_Surface::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Entity::Serialize(stream);
    if (status != kitNoError) return status;
    std::uint8_t trimmed = m_surface.trimmed ? 1 : 0;
    stream.Serialize1(trimmed);
    double box[4] = {m_surface.umin, m_surface.umax, m_surface.vmin, m_surface.vmax};
    // When reading, the flag has just been replaced by the one from the stream, so it decides
    // whether a box follows. An untrimmed surface takes one byte here, a trimmed one that byte and
    // four doubles.
    if (trimmed != 0) {
        for (double& value : box) stream.Serialize8(value);
    }
    // Members change only after a read that did not fail, so a broken stream leaves the old box
    // and flag in place. The cache is dropped because it was made for the previous state.
    if (!stream.IsWriting() && !stream.Failed()) {
        m_surface.trimmed = trimmed != 0;
        if (m_surface.trimmed) {
            m_surface.umin = box[0];
            m_surface.umax = box[1];
            m_surface.vmin = box[2];
            m_surface.vmax = box[3];
        }
        ClearCache();
    }
    return stream.Status();
}

Kit_ErrorStatus Kit_Surface::SetTrimUVBox(const double box[4])
{
    // The domain is taken before the basis surface receives the box, so the snapping below
    // compares with the domain from before that change.
    double domain[4] = {0.0, 0.0, 0.0, 0.0};
    const bool haveDomain = GetDomain(domain) == kitNoError;
    Kit_Surface* basis = GetBasisSurface();
    if (basis != nullptr) basis->SetTrimUVBox(box);
    // The cached form covers the old trimming box and would be stale after a new trim. Fillet
    // surfaces, and surfaces built directly on one, are the exception and keep theirs.
    const bool keepsCache = GetType() == kitClassFilletSurface ||
                            (basis != nullptr && basis->GetType() == kitClassFilletSurface);
    if (!keepsCache) ClearCache();
    double stored[4];
    for (int k = 0; k < 4; ++k) {
        // Snapping restores exact bounds after rounding: with a domain end of 2 pi, a box value of
        // 6.28318530718 is about 4e-13 away and is stored as the domain's own value. If the domain
        // is not available, the box is stored as given.
        stored[k] = haveDomain && std::fabs(domain[k] - box[k]) <= 1e-10 ? domain[k] : box[k];
    }
    m_surface.umin = stored[0];
    m_surface.umax = stored[1];
    m_surface.vmin = stored[2];
    m_surface.vmax = stored[3];
    m_surface.trimmed = true;
    return kitNoError;
}

Kit_ErrorStatus Kit_Surface::GetTrimUVBox(double box[4])
{
    if (!m_surface.trimmed) {
        GetDomain(box);
        return kitNoError;
    }
    box[0] = m_surface.umin;
    box[1] = m_surface.umax;
    box[2] = m_surface.vmin;
    box[3] = m_surface.vmax;
    return kitNoError;
}

void Kit_Surface::ClearCache() { m_surface.nurbs.Clear(); }

Kit_ErrorStatus Kit_Surface::EvaluateNormal(const double& u, const double& v, Kit_vec& normal)
{
    // The first call may have to build the whole NURBS form; later ones can use the cached one.
    // The normal is that of this form at (u, v), so where the form is fitted it is approximate.
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = ToNurbs(nullptr);
    if (!nurbs) return kitTypeNotSupported;
    // A surface the kernel refuses has no normal: say so rather than hand
    // back the caller's vector as if it were one.
    return Kit_SurfaceKernelNormal(*nurbs, u, v, normal) ? kitNoError : kitErrorCannotCompute;
}

bool Kit_Surface::IsUClosed()
{
    // The class alone decides and the trimming box is not consulted: a cylinder trimmed to a
    // quarter turn still answers true. A new class with its own id needs a case here, or it counts
    // as open.
    switch (GetType()) {
        case kitClassCylindricalSurface:
        case kitClassConicalSurface:
        case kitClassSphericalSurface:
        case kitClassToroidalSurface:
        case kitClassRevolutionSurface:
            return true;
        case kitClassOffsetSurface:
        case kitClassTransformedSurface: {
            Kit_Surface* basis = GetBasisSurface();
            // The question is passed down until a basis of a listed class, or one with no case,
            // answers it.
            return basis != nullptr && basis->IsUClosed();
        }
        default:
            return false;
    }
}

bool Kit_Surface::IsVClosed()
{
    switch (GetType()) {
        case kitClassToroidalSurface:
        case kitClassStandardRevolutionSurface:
            return true;
        case kitClassOffsetSurface:
        case kitClassTransformedSurface: {
            Kit_Surface* basis = GetBasisSurface();
            return basis != nullptr && basis->IsVClosed();
        }
        default:
            return false;
    }
}

Kit_ErrorStatus Kit_Surface::EvaluatePartialDerivative(const double&, const double&, int, int,
                                                       Kit_vec&, int)
{
    return kitErrorNotYetImplemented;
}

Kit_ErrorStatus Kit_Surface::EvaluateDerivatives(const double& u, const double& v, int maxI,
                                                 int maxJ, int maxOrder, Kit_vec* vectors, int mode)
{
    // The table is row by row with maxJ + 1 entries per row, so vectors needs (maxI + 1) * (maxJ +
    // 1) places. With maxI, maxJ and maxOrder all 2, entry (1, 1) lands at 1 * 3 + 1 = 4, while 5,
    // 7 and 8 exceed the order and are not written.
    for (int i = 0; i <= maxI; ++i) {
        for (int j = 0; j <= maxJ; ++j) {
            if (i + j > maxOrder) continue;
            const Kit_ErrorStatus status =
                EvaluatePartialDerivative(u, v, i, j, vectors[i * (maxJ + 1) + j], mode);
            if (status != kitNoError) return status;
        }
    }
    return kitNoError;
}

Kit_ErrorStatus Kit_Surface::ControlNetBox(Kit_pnt& min, Kit_pnt& max)
{
    // Starting inverted lets the first control point replace both corners. If there is no NURBS
    // form, the caller gets this inverted box back with the error status.
    min = Kit_pnt(1e50, 1e50, 1e50);
    max = Kit_pnt(-1e50, -1e50, -1e50);
    Kit_SmartPtr<Kit_NurbsSurface> nurbs;
    Kit_Surface* basis = GetBasisSurface();
    if (GetType() == kitClassOffsetSurface && basis != nullptr) {
        nurbs = basis->ToNurbs(nullptr);
    } else {
        nurbs = ToNurbs(nullptr);
    }
    if (!nurbs) return kitTypeNotSupported;
    for (int i = 0; i < nurbs->GetNumUPoints(); ++i) {
        for (int j = 0; j < nurbs->GetNumVPoints(); ++j) {
            const Kit_pnt& p = nurbs->PointAt(i, j);
            for (int k = 0; k < 3; ++k) {
                // Two separate tests, since one point can be both the lowest and the highest so
                // far, as the first one is.
                if (p[k] < min[k]) min[k] = p[k];
                if (p[k] > max[k]) max[k] = p[k];
            }
        }
    }
    return kitNoError;
}

Kit_ErrorStatus Kit_Surface::NotAvailable(double) const { return kitErrorNotAvailable; }
