/*
 * Evaluates the surface reached by moving each basis point a signed distance along the basis's
 * unit normal. Points need only the basis's point and normal, while first derivatives are built
 * from its derivatives up to second order. The NURBS form comes from a registered function and is
 * kept in the base class's cache, so a change of shape has to clear that cache. The basis is
 * shared with the caller on creation but cloned on copy.
 */
#include "kit/surfaces/kit_offset_surface.h"

#include <cmath>

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/surfaces/kit_clone.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_approximation.h"
#include "kit/surfaces/kit_surface_kernel.h"

// The state is a function-local static, so it is built on the first call and every caller gets the
// same object by reference. A function set in it is therefore the one ToNurbs finds.
Kit_OffsetApproximationState& Kit_OffsetApproximation()
{
    static Kit_OffsetApproximationState state;
    return state;
}

namespace {

// Derivatives up to order 2 in the 3 x 3 layout. Bases whose batch
// evaluation stops at first order (cylinders) still give them one by one.
bool BasisSecondDerivatives(Kit_Surface& basis, double u, double v, Kit_vec d[9], int mode)
{
    if (basis.EvaluateDerivatives(u, v, 2, 2, 2, d, mode) == kitNoError) return true;
    // Entry (i, j) goes to d[i * 3 + j], so the mixed derivative (1, 1) lands in d[4]. Only i + j
    // <= 2 is asked for; d[5], d[7] and d[8] are not filled here and must not be read by callers.
    for (int i = 0; i <= 2; ++i) {
        for (int j = 0; i + j <= 2; ++j) {
            if (basis.EvaluatePartialDerivative(u, v, i, j, d[i * 3 + j], mode) != kitNoError) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

Kit_OffsetSurface::Kit_OffsetSurface(const Kit_SmartPtr<Kit_Surface>& basis, double distance)
    : m_distance(distance), m_basis(basis)
{
    // The basis is dereferenced unchecked, so it must be non-null; create tests that before it
    // calls this constructor.
    double box[4];
    m_basis->GetTrimUVBox(box);
    SetTrimUVBox(box);
}

// The basis is cloned because Transform moves it in place: with a shared basis, transforming the
// copy would move the original too.
Kit_OffsetSurface::Kit_OffsetSurface(const Kit_OffsetSurface& other)
    : Kit_Surface(other), m_distance(other.m_distance)
{
    if (other.m_basis) m_basis = Kit_CloneSurface(other.m_basis);
}

Kit_OffsetSurface::~Kit_OffsetSurface() = default;

Kit_SmartPtr<Kit_OffsetSurface> Kit_OffsetSurface::create(const Kit_SmartPtr<Kit_Surface>& basis,
                                                          const double& distance)
{
    // The comparison is negated so that NaN is refused as well, since any comparison with NaN is
    // false. Infinity passes that test and needs the finite check. Negative distances such as -2
    // are accepted and offset to the other side.
    if (!basis || !(std::fabs(distance) >= 1e-10) || !std::isfinite(distance)) {
        return Kit_SmartPtr<Kit_OffsetSurface>();
    }
    return Kit_SmartPtr<Kit_OffsetSurface>(new Kit_OffsetSurface(basis, distance));
}

Kit_OffsetSurface* Kit_OffsetSurface::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_OffsetSurface>(object);
}

bool Kit_OffsetSurface::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Surface::IsKindOf(classId);
}

int Kit_OffsetSurface::GetSize() const
{
    return Kit_Surface::GetSize() + (m_basis ? m_basis->GetSize() : 0) +
           static_cast<int>(sizeof(m_distance) + sizeof(m_basis));
}

Kit_OffsetSurface* Kit_OffsetSurface::Clone() const { return new Kit_OffsetSurface(*this); }

// The distance is a length, so it follows the scale: 2 under a scale of 3 becomes 6. The cached
// NURBS form describes the old position and must go. As the basis is changed in place, other
// holders of the same basis see it move.
Kit_ErrorStatus Kit_OffsetSurface::Transform(const Kit_transfo& placement)
{
    if (m_basis) m_basis->Transform(placement);
    m_distance *= placement.GetScale();
    ClearCache();
    return kitNoError;
}

Kit_ErrorStatus Kit_OffsetSurface::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Surface::Serialize(stream);
    if (status != kitNoError) return status;
    stream.Serialize8(m_distance);
    // A failed stream ends here, before the basis is read or written after a bad distance.
    if (stream.Failed()) return stream.Status();
    const Kit_ErrorStatus basisStatus = Kit_Surface::SerializeAny(stream, m_basis);
    if (basisStatus != kitNoError) return basisStatus;
    // Applies to reading only: the evaluators need a basis, so a record that yields none is
    // reported as corrupt.
    if (!stream.IsWriting() && !m_basis) {
        stream.FailCorrupt("offset surface basis", "none", "missing");
        return stream.Status();
    }
    return kitNoError;
}

Kit_ErrorStatus Kit_OffsetSurface::GetDomain(double box[4])
{
    if (!m_basis) return kitErrorNullPointer;
    return m_basis->GetDomain(box);
}

Kit_ErrorStatus Kit_OffsetSurface::EvaluateNormal(const double& u, const double& v, Kit_vec& normal)
{
    if (!m_basis) return kitErrorNullPointer;
    return m_basis->EvaluateNormal(u, v, normal);
}

Kit_ErrorStatus Kit_OffsetSurface::EvaluatePoint(const double& u, const double& v, Kit_pnt& point)
{
    if (!m_basis) return kitErrorNullPointer;
    Kit_pnt p;
    Kit_ErrorStatus status = m_basis->EvaluatePoint(u, v, p);
    if (status != kitNoError) return status;
    Kit_vec n;
    // The exact type test is what makes the static_cast below valid.
    if (m_basis->GetType() == kitClassNurbsSurface) {
        // The kernel's normal on the basis itself: no trim of the basis, no
        // copy of its NURBS form per point.
        auto& nurbs = static_cast<Kit_NurbsSurface&>(*m_basis);
        if (!Kit_SurfaceKernelNormal(nurbs, u, v, n)) return kitErrorCannotCompute;
    } else {
        status = m_basis->EvaluateNormal(u, v, n);
        if (status != kitNoError) return status;
    }
    // Normalizing makes the step exactly m_distance long whichever branch gave n. With p = (0, 0,
    // 5), n = (0, 0, 2) and distance 3 the result is (0, 0, 8). The output point is written only
    // once everything has succeeded.
    n.Normalize();
    point = p + n * m_distance;
    return kitNoError;
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_OffsetSurface::ToNurbs(const double*)
{
    // A reference to the base class's cache slot, so the assignment below fills the cache itself.
    // The box argument is ignored.
    Kit_SmartPtr<Kit_NurbsSurface>& cache = CachedNurbs();
    if (!cache) {
        const Kit_OffsetApproximationState& library = Kit_OffsetApproximation();
        if (library.approximate == nullptr) return cache;
        Kit_SmartPtr<Kit_NurbsSurface> nurbs = library.approximate(*this);
        // A failed approximation is not stored, so the next call tries again.
        if (!nurbs) return nurbs;
        cache = nurbs;
    }
    cache->SetInfo(*this);
    return cache;
}

Kit_ErrorStatus Kit_OffsetSurface::EvaluatePartialDerivative(const double& u, const double& v,
                                                             int i, int j, Kit_vec& vector,
                                                             int mode)
{
    if (i < 0 || j < 0 || i > 1 || j > 1) return kitErrorNotYetImplemented;
    // Four entries suffice because i and j are at most 1. Rows are j + 1 wide, matching the layout
    // EvaluateDerivatives uses for maxJ = j, so (1, 0) and (0, 1) are both read from index 1.
    Kit_vec vectors[4];
    const Kit_ErrorStatus status = EvaluateDerivatives(u, v, i, j, i + j, vectors, mode);
    if (status == kitNoError) vector = vectors[i * (j + 1) + j];
    return status;
}

Kit_ErrorStatus Kit_OffsetSurface::EvaluateDerivatives(const double& u, const double& v, int maxI,
                                                       int maxJ, int maxOrder, Kit_vec* vectors,
                                                       int mode)
{
    if (!m_basis) return kitErrorNullPointer;
    // Nested offsets are one offset of the innermost basis; walking down
    // (rather than building temporaries) leaves the inner trim boxes alone.
    Kit_Surface* basis = m_basis.get();
    double distance = m_distance;
    // Every level offsets along the same normal, so distances simply add: 3 over an inner 2 is 5,
    // and 3 over -3 is 0.
    while (basis->GetType() == kitClassOffsetSurface) {
        auto* inner = static_cast<Kit_OffsetSurface*>(basis);
        if (!inner->m_basis) return kitErrorNullPointer;
        distance += inner->m_distance;
        basis = inner->m_basis.get();
    }
    if (maxI < 0 || maxJ < 0 || maxI > 1 || maxJ > 1) return kitErrorNotYetImplemented;
    // With maxOrder below 2 a (1, 1) request is still served, but its mixed entry vectors[3] is
    // left untouched.
    if (maxI == 1 && maxJ == 1 && maxOrder >= 2) return kitErrorNotYetImplemented;
    Kit_vec d[9];
    if (!BasisSecondDerivatives(*basis, u, v, d, mode)) return kitErrorNotYetImplemented;
    const Kit_vec& s = d[0];
    const Kit_vec& sv = d[1];
    const Kit_vec& svv = d[2];
    const Kit_vec& su = d[3];
    const Kit_vec& suv = d[4];
    const Kit_vec& suu = d[6];
    // This comes before the normal is formed, so cancelling offsets also work where the basis's
    // normal vanishes.
    if (std::fabs(distance) < 1e-10) {
        // Offsets that cancel: the innermost basis itself.
        vectors[0] = s;
        if (maxI >= 1) vectors[maxJ + 1] = su;
        if (maxJ >= 1) vectors[1] = sv;
        return kitNoError;
    }
    const Kit_vec normal = su.Cross(sv);
    // Product rule on su x sv, giving the derivatives of the unnormalized normal in u and v. This
    // is why second derivatives of the basis are needed.
    const Kit_vec nu = suu.Cross(sv) + su.Cross(suv);
    const Kit_vec nv = suv.Cross(sv) + su.Cross(svv);
    const double length = normal.Norm();
    if (std::fabs(length) < 1e-12) return kitErrorCannotCompute;
    // Derivatives of the normal's length, from differentiating sqrt(normal . normal).
    const double lu = normal.Dot(nu) / length;
    const double lv = normal.Dot(nv) / length;
    const double l2 = length * length;
    vectors[0] = s + normal * (distance / length);
    // Quotient rule on normal / length, scaled by the distance. On a cylinder of radius 2 with su
    // = (0, 2, 0), normal = (2, 0, 0), nu = (0, 2, 0) and lu = 0, a distance of 1 gives (0, 3, 0),
    // the derivative for radius 3.
    if (maxI >= 1) vectors[maxJ + 1] = su + (nu * length - normal * lu) * (distance / l2);
    if (maxJ >= 1) vectors[1] = sv + (nv * length - normal * lv) * (distance / l2);
    return kitNoError;
}
