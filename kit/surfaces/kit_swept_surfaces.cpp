/*
 * Implements two surfaces that are straight in V: a curve pushed along a direction, and a blend
 * between two curves. Points are evaluated straight from the curves, while ToNurbs builds two rows
 * of control points, joins them through LinearSweep and keeps the result in the cache of the base
 * class. Whatever changes the geometry in place has to clear that cache, or later conversions
 * would return the old shape. The curves are shared on creation and cloned on copy, so a Transform
 * also moves the curve for its other holders, but not for a clone.
 */
#include "kit/surfaces/kit_swept_surfaces.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_geometry_utils.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/surfaces/kit_clone.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_surface_utils.h"

namespace {

// Degree 1 in V between two rows of points over [v0, v1]; U takes the
// first curve's knots. The curves have the same degree, knots and counts.
Kit_SmartPtr<Kit_NurbsSurface> LinearSweep(const Kit_NurbsCurve& knots,
                                           const std::vector<Kit_pnt>& low,
                                           const std::vector<Kit_pnt>& high,
                                           const std::vector<double>& lowWeights,
                                           const std::vector<double>& highWeights, double v0,
                                           double v1, int sourceType)
{
    Kit_tab<double> uKnots, vKnots;
    Kit_tab<std::uint8_t> uMults, vMults;
    for (int i = 0; i < knots.GetNumKnots(); ++i) {
        uKnots.push_back(knots.GetKnotValue(i));
        uMults.push_back(static_cast<std::uint8_t>(knots.GetMultiplicity(i)));
    }
    vKnots.push_back(v0);
    vKnots.push_back(v1);
    // Multiplicity 2 is degree + 1, which clamps both ends: the surface passes through the low row
    // at v0 and the high row at v1.
    vMults.push_back(2);
    vMults.push_back(2);
    Kit_tab<Kit_tab<Kit_pnt>> net;
    Kit_tab<Kit_tab<double>> weights;
    // The net is indexed by U first, then V, so each entry pairs one low point with its high
    // point. Both weight vectors need at least as many entries as the shorter row.
    for (std::size_t k = 0; k < low.size() && k < high.size(); ++k) {
        Kit_tab<Kit_pnt> row;
        row.push_back(low[k]);
        row.push_back(high[k]);
        net.push_back(row);
        Kit_tab<double> w;
        w.push_back(lowWeights[k]);
        w.push_back(highWeights[k]);
        weights.push_back(w);
    }
    return Kit_NurbsSurface::Create(knots.GetDegree(), 1, uKnots, vKnots, uMults, vMults, net,
                                    weights, sourceType);
}

std::vector<double> WeightsOf(const Kit_NurbsCurve& curve)
{
    std::vector<double> w;
    for (int i = 0; i < curve.GetNumPoints(); ++i) w.push_back(curve.GetWeight(i));
    return w;
}

// Kit_LinearExtrusionSurface::GetDomain marks an open side with plus or minus kKitUnbounded, which
// is an ordinary number to isfinite. The magnitude test is what catches it; NaN and infinity fail
// the first test.
bool Finite(const double box[4])
{
    for (int k = 0; k < 4; ++k) {
        if (!std::isfinite(box[k]) || std::fabs(box[k]) >= kKitUnbounded) return false;
    }
    return true;
}

}  // namespace

// Both pointers must be set. The steps depend on each other: degrees are matched first, then the
// domains, and only then can knot values be compared. The curves are edited as it goes, so a false
// return can leave them partly changed; pass copies if the originals matter.
bool Kit_MakeNurbsCurvesCompatible(Kit_SmartPtr<Kit_NurbsCurve>& a, Kit_SmartPtr<Kit_NurbsCurve>& b)
{
    if (Kit_NurbsCurvesShareKnots(*a, *b)) return true;
    // At most one of the two elevations runs. With degrees 1 and 3, a is raised to 3 and the next
    // test finds them equal.
    if (a->GetDegree() < b->GetDegree() && a->ElevateDegree(b->GetDegree()) != kitNoError) {
        return false;
    }
    if (b->GetDegree() < a->GetDegree() && b->ElevateDegree(a->GetDegree()) != kitNoError) {
        return false;
    }
    double t0 = 0, t1 = 0;
    a->GetDomain(t0, t1);
    b->Reparametrize(t0, t1);
    Kit_tab<double> forB, forA;
    if (!Kit_NurbsCurvesMissingKnots(*a, *b, forB, forA)) return false;
    // One pass per curve: knot by knot, two curves of many knots would cost
    // the product of their sizes.
    const auto refine = [](Kit_NurbsCurve& curve, const Kit_tab<double>& values) {
        // Each inserted knot adds one control point, so 10 points and 5 values make 15. The sum is
        // taken in 64 bits and checked against the limit before the refinement is tried.
        const std::int64_t made = curve.GetNumPoints() + static_cast<std::int64_t>(values.size());
        if (!Kit_NurbsCurve::MayMakePoints("knot refinement", made, curve.GetNumPoints())) {
            return false;
        }
        const std::vector<double> inner(values.begin(), values.end());
        if (curve.RefineKnots(inner) == kitNoError) return true;
        // Slower fallback for when the single pass is refused. The results of the single
        // insertions are not looked at here; the comparison of point counts at the end decides.
        for (double t : values) curve.InsertKnot(t, 1);
        return true;
    };
    if (!refine(*a, forA) || !refine(*b, forB)) return false;
    return a->GetDegree() == b->GetDegree() && a->GetNumPoints() == b->GetNumPoints();
}

// Linear extrusion.

Kit_LinearExtrusionSurface::Kit_LinearExtrusionSurface(const Kit_SmartPtr<Kit_Curve>& curve,
                                                       const Kit_vec& direction)
    : m_direction(direction), m_curve(curve)
{
}

// The curve is cloned because Transform and RescaleFrame change it in place; a shared one would
// move the original together with the copy.
Kit_LinearExtrusionSurface::Kit_LinearExtrusionSurface(const Kit_LinearExtrusionSurface& other)
    : Kit_Surface(other),
      m_direction(other.m_direction),
      m_curve(other.m_curve ? Kit_CloneCurve(other.m_curve) : nullptr)
{
}

Kit_LinearExtrusionSurface::~Kit_LinearExtrusionSurface() = default;

// Only the direction is checked. A null curve is accepted, which is why the methods below test
// m_curve before using it.
Kit_SmartPtr<Kit_LinearExtrusionSurface> Kit_LinearExtrusionSurface::Create(
    const Kit_SmartPtr<Kit_Curve>& curve, const Kit_vec& direction)
{
    if (direction.Norm() < 1e-8) return nullptr;
    return Kit_SmartPtr<Kit_LinearExtrusionSurface>(
        new Kit_LinearExtrusionSurface(curve, direction));
}

Kit_LinearExtrusionSurface* Kit_LinearExtrusionSurface::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_LinearExtrusionSurface>(object);
}

bool Kit_LinearExtrusionSurface::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Surface::IsKindOf(classId);
}

int Kit_LinearExtrusionSurface::GetSize() const
{
    return Kit_Surface::GetSize() + 28 + (m_curve ? m_curve->GetSize() : 0);
}

Kit_ErrorStatus Kit_LinearExtrusionSurface::Transform(const Kit_transfo& placement)
{
    if (m_curve) m_curve->Transform(placement);
    m_direction = Kit_transfo::applyToDir(placement, m_direction);
    // The cached NURBS form was built from the unmoved curve and direction.
    ClearCache();
    return kitNoError;
}

Kit_ErrorStatus Kit_LinearExtrusionSurface::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Surface::Serialize(stream);
    if (status != kitNoError) return status;
    // Reading goes into locals and the members are set only at the end, so a failure in the
    // direction or the curve leaves both as they were. The base part has already been read by
    // then.
    Kit_vec direction = m_direction;
    Kit_SmartPtr<Kit_Curve> curve = m_curve;
    Kit_SerializePoint(stream, direction);
    if (stream.Failed()) return stream.Status();
    const Kit_ErrorStatus read = Kit_Curve::SerializeAny(stream, curve);
    if (read != kitNoError) return read;
    if (!stream.IsWriting()) {
        m_direction = direction;
        m_curve = curve;
    }
    return kitNoError;
}

Kit_LinearExtrusionSurface* Kit_LinearExtrusionSurface::Clone() const
{
    return new Kit_LinearExtrusionSurface(*this);
}

Kit_ErrorStatus Kit_LinearExtrusionSurface::EvaluatePoint(const double& u, const double& v,
                                                          Kit_pnt& point)
{
    if (!m_curve) return kitErrorNullPointer;
    Kit_pnt p;
    const Kit_ErrorStatus status = m_curve->EvaluatePoint(u, p);
    // V counts multiples of the direction, not a distance: with direction (0, 0, 2), v = 3 lifts
    // the curve point by 6.
    if (status == kitNoError) point = p + m_direction * v;
    return status;
}

bool Kit_LinearExtrusionSurface::IsUClosed() { return m_curve && m_curve->IsPeriodic(); }

Kit_ErrorStatus Kit_LinearExtrusionSurface::GetDomain(double box[4])
{
    // The stored box, not GetTrimUVBox, which asks this domain.
    const Kit_SurfaceRecord& trim = SurfaceRecord();
    box[0] = -kKitUnbounded;
    box[1] = kKitUnbounded;
    // Without a curve, U keeps the unbounded range set just above.
    if (m_curve) m_curve->GetDomain(box[0], box[1]);
    box[2] = trim.trimmed ? trim.vmin : -kKitUnbounded;
    box[3] = trim.trimmed ? trim.vmax : kKitUnbounded;
    return kitNoError;
}

// Follows from S = K(u) + v D. Derivatives in U alone are those of the curve and do not depend on
// v, the first one in V is D, and mixed or higher V derivatives are zero.
Kit_ErrorStatus Kit_LinearExtrusionSurface::EvaluatePartialDerivative(const double& u,
                                                                      const double& v, int i, int j,
                                                                      Kit_vec& vector, int)
{
    if (i == 0 && j == 0) {
        Kit_pnt p;
        const Kit_ErrorStatus status = EvaluatePoint(u, v, p);
        if (status == kitNoError) vector = p;
        return status;
    }
    if (j == 0 && i >= 1) {
        if (!m_curve) return kitErrorNullPointer;
        return m_curve->EvaluateNthDerivative(u, i, vector);
    }
    vector = i == 0 && j == 1 ? m_direction : Kit_vec(0, 0, 0);
    return kitNoError;
}

// The box argument is ignored: the form covers the surface's own trim box. A failed attempt leaves
// the cache empty, so the next call tries again.
Kit_SmartPtr<Kit_NurbsSurface> Kit_LinearExtrusionSurface::ToNurbs(const double*)
{
    Kit_SmartPtr<Kit_NurbsSurface>& cache = CachedNurbs();
    if (!cache) {
        // An untrimmed extrusion has no end in V, so there are no two rows to build.
        if (!IsTrimmed() || !m_curve) return nullptr;
        double box[4];
        GetTrimUVBox(box);
        if (!Finite(box)) return nullptr;
        // Trimmed on a copy: the shared curve keeps its own trim.
        Kit_SmartPtr<Kit_Curve> curve = Kit_CloneCurve(m_curve);
        if (!curve) return nullptr;
        curve->SetTrimParameters(box[0], box[1]);
        Kit_SmartPtr<Kit_NurbsCurve> nurbs = curve->ToNurbs();
        if (!nurbs) return nullptr;
        std::vector<Kit_pnt> low, high;
        for (const Kit_pnt& p : nurbs->GetControlPoints()) {
            low.push_back(p + m_direction * box[2]);
            // For V in [2, 5] the low row lies at 2 D and the high row at 2 D + 3 D = 5 D.
            high.push_back(p + m_direction * box[2] + m_direction * (box[3] - box[2]));
        }
        // Shifting points along a direction leaves their weights alone, so both rows use the same
        // ones.
        const std::vector<double> w = WeightsOf(*nurbs);
        cache = LinearSweep(*nurbs, low, high, w, w, box[2], box[3], kClassId);
        if (!cache) return nullptr;
        cache->SetTrimUVBox(box);
    }
    // Runs on a cached form too, not only on a new one.
    Kit_GiveAttributes(*this, *cache);
    return cache;
}

// Makes the direction a unit vector and stretches the V trim by its old length, so the trimmed
// patch keeps its extent along the direction. With length 2, V in [0, 5] becomes [0, 10]: 5 * 2
// equals 10 * 1. The length has to be taken before Normalize, which would lose it.
Kit_ErrorStatus Kit_LinearExtrusionSurface::RescaleFrame()
{
    const double s = m_direction.Norm();
    if (IsTrimmed()) {
        double box[4];
        GetTrimUVBox(box);
        const double scaled[4] = {box[0], box[1], box[2] * s, box[3] * s};
        SetTrimUVBox(scaled);
    }
    m_direction.Normalize();
    if (m_curve && m_curve->GetType() == kitClassLine) m_curve->Normalize();
    ClearCache();
    return kitNoError;
}

// Ruled surface.

Kit_RuledSurface::Kit_RuledSurface(const Kit_RuledSurface& other)
    : Kit_Surface(other),
      m_first(other.m_first ? Kit_CloneCurve(other.m_first) : nullptr),
      m_second(other.m_second ? Kit_CloneCurve(other.m_second) : nullptr)
{
}

Kit_RuledSurface::~Kit_RuledSurface() = default;

// The curves are kept by pointer, not cloned, and one curve may serve as both, as in the
// placeholder.
Kit_SmartPtr<Kit_RuledSurface> Kit_RuledSurface::Create(const Kit_SmartPtr<Kit_Curve>& first,
                                                        const Kit_SmartPtr<Kit_Curve>& second)
{
    if (!first || !second) return nullptr;
    Kit_SmartPtr<Kit_RuledSurface> s(new Kit_RuledSurface());
    s->m_first = first;
    s->m_second = second;
    return s;
}

Kit_RuledSurface* Kit_RuledSurface::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_RuledSurface>(object);
}

bool Kit_RuledSurface::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Surface::IsKindOf(classId);
}

int Kit_RuledSurface::GetSize() const
{
    return Kit_Surface::GetSize() + 8 + (m_first ? m_first->GetSize() : 0) +
           (m_second ? m_second->GetSize() : 0);
}

Kit_ErrorStatus Kit_RuledSurface::Transform(const Kit_transfo& placement)
{
    if (m_first) m_first->Transform(placement);
    if (m_second) m_second->Transform(placement);
    ClearCache();
    return kitNoError;
}

Kit_ErrorStatus Kit_RuledSurface::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Surface::Serialize(stream);
    if (status != kitNoError) return status;
    // The two curves are replaced together, so a failure in the second never leaves a new first
    // curve paired with an old second one.
    Kit_SmartPtr<Kit_Curve> first = m_first, second = m_second;
    Kit_ErrorStatus read = Kit_Curve::SerializeAny(stream, first);
    if (read == kitNoError) read = Kit_Curve::SerializeAny(stream, second);
    if (read != kitNoError) return read;
    if (!stream.IsWriting()) {
        m_first = first;
        m_second = second;
    }
    return kitNoError;
}

Kit_RuledSurface* Kit_RuledSurface::Clone() const { return new Kit_RuledSurface(*this); }

Kit_ErrorStatus Kit_RuledSurface::EvaluatePoint(const double& u, const double& v, Kit_pnt& point)
{
    if (!m_first || !m_second) return kitErrorNullPointer;
    // The second curve is read over the first one's range, as in the NURBS
    // form, where it is reparametrised onto that range.
    const double a0 = m_first->GetStartParameter(), a1 = m_first->GetEndParameter();
    const double b0 = m_second->GetStartParameter(), b1 = m_second->GetEndParameter();
    // With ranges [0, 2] and [10, 20], u = 0.5 reads the second curve at 10 + 0.5 * 10 / 2 = 12.5.
    // An empty first range would divide by zero, so u is then used as it is.
    const double u2 = a1 != a0 ? b0 + (u - a0) * (b1 - b0) / (a1 - a0) : u;
    Kit_pnt p1, p2;
    m_first->EvaluatePoint(u, p1);
    const Kit_ErrorStatus status = m_second->EvaluatePoint(u2, p2);
    if (status != kitNoError) return status;
    // v = 0 gives the first curve, v = 1 the second and 0.25 a point a quarter of the way across.
    // V is not clamped, so values outside [0, 1] extend the ruling line.
    point = p1 + (p2 - p1) * v;
    return kitNoError;
}

Kit_ErrorStatus Kit_RuledSurface::GetDomain(double box[4])
{
    box[0] = m_first ? m_first->GetStartParameter() : 0.0;
    box[1] = m_first ? m_first->GetEndParameter() : 0.0;
    box[2] = 0.0;
    box[3] = 1.0;
    return kitNoError;
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_RuledSurface::ToNurbs(const double* given)
{
    Kit_SmartPtr<Kit_NurbsSurface>& cache = CachedNurbs();
    if (!cache) {
        if (!m_first || !m_second) return nullptr;
        double box[4];
        GetTrimUVBox(box);
        if (given != nullptr) {
            for (int k = 0; k < 4; ++k) box[k] = given[k];
        }
        Kit_SmartPtr<Kit_NurbsCurve> n1 = m_first->ToNurbs(), n2 = m_second->ToNurbs();
        if (!n1 || !n2) return nullptr;
        // Copies: the surface keeps the curves it was built with.
        n1 = Kit_NurbsCurve::createCopy(*n1);
        n2 = Kit_NurbsCurve::createCopy(*n2);
        if (!Kit_MakeNurbsCurvesCompatible(n1, n2)) return nullptr;
        Kit_SmartPtr<Kit_NurbsSurface> made =
            LinearSweep(*n1, n1->GetControlPoints(), n2->GetControlPoints(), WeightsOf(*n1),
                        WeightsOf(*n2), 0.0, 1.0, kClassId);
        if (!made) return nullptr;
        // The net spans V from 0 to 1, so the V part of the box is overridden whether it was
        // passed in or is the surface's own.
        box[2] = 0.0;
        box[3] = 1.0;
        made->SetTrimUVBox(box);
        // A form trimmed to a caller's box is not cached, or later calls without a box would get
        // that trim.
        if (given != nullptr) return made;
        cache = made;
    }
    Kit_GiveAttributes(*this, *cache);
    return cache;
}
