/*
 * Presents a basis surface moved by a placement, without changing the basis when points are read.
 * EvaluatePoint asks the basis and moves the answer, while ToNurbs moves a copy of the basis's
 * NURBS form and caches it. Transform works differently: it pushes both movements into the basis
 * and resets the placement. Since create shares the basis, its other holders see that move.
 */
#include "kit/surfaces/kit_transformed_surface.h"

#include <cmath>

#include "kit/base/kit_stream.h"
#include "kit/surfaces/kit_clone.h"
#include "kit/surfaces/kit_nurbssurface.h"

// The basis is used at once, so it must not be null; create checks this. Its trim box becomes this
// surface's own starting trim.
Kit_TransformedSurface::Kit_TransformedSurface(const Kit_SmartPtr<Kit_Surface>& basis,
                                               const Kit_transfo& placement)
    : m_placement(placement), m_basis(basis)
{
    double box[4];
    m_basis->GetTrimUVBox(box);
    SetTrimUVBox(box);
}

// The basis is cloned because Transform moves it in place, which would otherwise shift the
// original too.
Kit_TransformedSurface::Kit_TransformedSurface(const Kit_TransformedSurface& other)
    : Kit_Surface(other), m_placement(other.m_placement)
{
    if (other.m_basis) m_basis = Kit_CloneSurface(other.m_basis);
}

Kit_TransformedSurface::~Kit_TransformedSurface() = default;

Kit_SmartPtr<Kit_TransformedSurface> Kit_TransformedSurface::create(
    const Kit_SmartPtr<Kit_Surface>& basis, const Kit_transfo& placement)
{
    if (!basis) return Kit_SmartPtr<Kit_TransformedSurface>();
    return Kit_SmartPtr<Kit_TransformedSurface>(new Kit_TransformedSurface(basis, placement));
}

Kit_TransformedSurface* Kit_TransformedSurface::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_TransformedSurface>(object);
}

bool Kit_TransformedSurface::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Surface::IsKindOf(classId);
}

int Kit_TransformedSurface::GetSize() const
{
    return Kit_Surface::GetSize() + (m_basis ? m_basis->GetSize() : 0) +
           static_cast<int>(sizeof(m_placement) + sizeof(m_basis));
}

Kit_TransformedSurface* Kit_TransformedSurface::Clone() const
{
    return new Kit_TransformedSurface(*this);
}

Kit_ErrorStatus Kit_TransformedSurface::Transform(const Kit_transfo& placement)
{
    if (!m_basis) return kitErrorNullPointer;
    // The stored placement has to go first, as it already applies to the basis. With a stored
    // shift of (1, 0, 0) and a new one of (0, 2, 0), the basis moves by (1, 2, 0). The placement
    // is then reset to the identity, or the first shift would count twice.
    m_basis->Transform(m_placement);
    m_basis->Transform(placement);
    m_placement = Kit_transfo();
    ClearCache();
    // A copy, not the basis's own form: the two must not move together.
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = m_basis->ToNurbs(nullptr);
    if (nurbs) CachedNurbs() = Kit_NurbsSurface::CreateCopy(*nurbs);
    return kitNoError;
}

Kit_ErrorStatus Kit_TransformedSurface::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Surface::Serialize(stream);
    if (status != kitNoError) return status;
    // On reading, SerializeAny counts the nesting, so a long chain of transformed surfaces in a
    // file is stopped by its depth limit.
    const Kit_ErrorStatus basisStatus = Kit_Surface::SerializeAny(stream, m_basis);
    if (basisStatus != kitNoError) return basisStatus;
    if (!stream.IsWriting() && !m_basis) {
        stream.FailCorrupt("transformed surface basis", "none", "missing");
        return stream.Status();
    }
    Kit_pnt origin = m_placement.GetOrigin();
    Kit_pnt x = m_placement.GetX(), y = m_placement.GetY(), z = m_placement.GetZ();
    double scale = m_placement.GetScale();
    for (Kit_pnt* p : {&origin, &x, &y, &z}) {
        stream.Serialize8(p->x);
        stream.Serialize8(p->y);
        stream.Serialize8(p->z);
    }
    stream.Serialize8(scale);
    if (stream.Failed()) return stream.Status();
    // Built from locals after the failure check, so a stream that breaks off among these numbers
    // leaves the old placement in place.
    m_placement = Kit_transfo(x, y, z, origin, scale);
    if (!stream.IsWriting()) ClearCache();
    return kitNoError;
}

Kit_ErrorStatus Kit_TransformedSurface::GetDomain(double box[4])
{
    if (!m_basis) return kitErrorNullPointer;
    // The placement moves points, not parameters, so the basis's domain holds unchanged.
    return m_basis->GetDomain(box);
}

Kit_ErrorStatus Kit_TransformedSurface::EvaluatePoint(const double& u, const double& v,
                                                      Kit_pnt& point)
{
    // Exact through the basis: no NURBS form is needed, and a basis without
    // one (an unbounded plane) still has points.
    if (!m_basis) return kitErrorNullPointer;
    Kit_pnt p;
    const Kit_ErrorStatus status = m_basis->EvaluatePoint(u, v, p);
    if (status != kitNoError) return status;
    point = Kit_transfo::applyToPoint(m_placement, p);
    return kitNoError;
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_TransformedSurface::ToNurbs(const double*)
{
    Kit_SmartPtr<Kit_NurbsSurface>& cache = CachedNurbs();
    if (!cache) {
        if (!m_basis) return cache;
        Kit_SmartPtr<Kit_NurbsSurface> basis = m_basis->ToNurbs(nullptr);
        if (!basis) return basis;
        // Moving the basis's own form would shift the basis as well, and do so again on a later
        // rebuild.
        Kit_SmartPtr<Kit_NurbsSurface> copy = Kit_NurbsSurface::CreateCopy(*basis);
        if (!copy) return copy;
        copy->Transform(m_placement);
        double box[4];
        GetTrimUVBox(box);
        // Uses this surface's trim, which may have been changed since it was taken from the basis.
        copy->SetTrimUVBox(box);
        cache = copy;
    }
    // Done on each successful call, so a cached form also gets the surface's current info.
    cache->SetInfo(*this);
    return cache;
}
