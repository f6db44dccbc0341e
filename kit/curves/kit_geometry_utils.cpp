/*
 * Provides free functions for projection onto lines, mapping of parameter pairs, comparison of
 * knot structures and work with the axes of conics. They keep no state: results go back through
 * reference arguments, a status or the return value. The knot functions belong together, one
 * telling whether two curves already match and the other listing what each lacks. The conic
 * functions read centre and X direction and normalise their own copies, so a conic is not changed
 * by being used as an axis.
 */
#include "kit/curves/kit_geometry_utils.h"

#include <cmath>

#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_conic.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"

void Kit_ProjectPointOnLine(Kit_pnt& out, const Kit_pnt& X, const Kit_pnt& A, const Kit_pnt& B)
{
    const Kit_pnt ab = B - A;
    // The factor d is not clamped, so the foot may lie outside the segment. With A = (0,0,0), B =
    // (4,0,0) and X = (1,3,0), d is 4/16 and the foot is (1,0,0).
    const double d = (X - A).Dot(ab) / ab.Dot(ab);
    out = A + ab * d;
}

double Kit_DistancePointToLine(const Kit_pnt& X, const Kit_pnt& A, const Kit_pnt& B)
{
    Kit_pnt foot;
    Kit_ProjectPointOnLine(foot, X, A, B);
    return (X - foot).Norm();
}

Kit_ErrorStatus Kit_RemapUV(Kit_pnt& uv, const double source[4], double target[4])
{
    // Doubles near 1e50 lie far more than 1e-8 apart, so only the exact marker matches. The
    // minimum alone is tested, and both bounds are replaced in the caller's array.
    if (std::fabs(target[0] + 1e50) < 1e-8) {
        target[0] = source[0];
        target[1] = source[1];
    }
    if (std::fabs(target[2] + 1e50) < 1e-8) {
        target[2] = source[2];
        target[3] = source[3];
    }
    // Linear map that needs a source side of nonzero width: 0.5 in [0, 2] becomes 12.5 in [10,
    // 20].
    uv.x = target[0] + (uv.x - source[0]) / (source[1] - source[0]) * (target[1] - target[0]);
    uv.y = target[2] + (uv.y - source[2]) / (source[3] - source[2]) * (target[3] - target[2]);
    return kitNoError;
}

Kit_ErrorStatus Kit_ScaleUV(Kit_pnt& uv, double a, double b)
{
    uv.x *= a;
    uv.y *= b;
    return kitNoError;
}

Kit_ErrorStatus Kit_SwapUV(Kit_pnt& uv)
{
    std::swap(uv.x, uv.y);
    return kitNoError;
}

Kit_ErrorStatus Kit_WrapPeriodicParameter(double& t, double a, double b)
{
    const double period = b - a;
    // An empty, reversed or NaN interval has no usable period, so t stays as it is.
    if (!(period > 0.0)) return kitNoError;
    // Whole periods as a double: the count can exceed any integer type.
    if (t < a) {
        // In [0, 10], -3 moves up one period to 7. A value whole periods below lands on b: -10
        // becomes 10.
        t += period * std::trunc((b - t) / period);
    } else if (t > b) {
        // Here the quotient is negative: 25 moves by -2 periods to 5, and 20 lands on a, at 0.
        t += period * std::trunc((a - t) / period);
    }
    return kitNoError;
}

bool Kit_NurbsCurvesShareKnots(const Kit_NurbsCurve& p, const Kit_NurbsCurve& q)
{
    if (p.GetDegree() != q.GetDegree() || p.GetNumKnots() != q.GetNumKnots()) return false;
    for (int i = 0; i < p.GetNumKnots(); ++i) {
        if (p.GetMultiplicity(i) != q.GetMultiplicity(i)) return false;
        if (std::fabs(p.GetKnotValue(i) - q.GetKnotValue(i)) > 1e-5) return false;
    }
    return true;
}

// Walks both knot lists like a merge, which needs ascending values. With inner knots 0.5 in p and
// 0.25 in q, forP receives 0.25 and forQ receives 0.5. The results are appended, so earlier
// contents of the tables remain.
bool Kit_NurbsCurvesMissingKnots(const Kit_NurbsCurve& p, const Kit_NurbsCurve& q,
                                 Kit_tab<double>& forQ, Kit_tab<double>& forP)
{
    int i = 0, j = 0;
    const int np = p.GetNumKnots(), nq = q.GetNumKnots();
    auto append = [](Kit_tab<double>& table, double value, int times) {
        for (int k = 0; k < times; ++k) table.push_back(value);
    };
    while (i < np && j < nq) {
        const double u = p.GetKnotValue(i), v = q.GetKnotValue(j);
        const int mu = p.GetMultiplicity(i), mv = q.GetMultiplicity(j);
        if (std::fabs(u - v) <= 1e-5) {
            // Each curve gets its own value back, not the other's, so insertion raises the
            // multiplicity of the existing knot instead of adding a near duplicate.
            if (mu < mv) append(forP, u, mv - mu);
            if (mv < mu) append(forQ, v, mu - mv);
            ++i;
            ++j;
        } else if (u < v) {
            append(forQ, u, mu);
            ++i;
        } else {
            append(forP, v, mv);
            ++j;
        }
    }
    return true;
}

Kit_ErrorStatus Kit_ClosestPointsOfConicAxes(Kit_Conic& first, Kit_Conic& second, Kit_pnt& out)
{
    const Kit_pnt q1 = first.GetCenter();
    const Kit_pnt q2 = second.GetCenter();
    Kit_vec d1 = first.GetXDirection();
    Kit_vec d2 = second.GetXDirection();
    d1.Normalize();
    d2.Normalize();
    const Kit_SmartPtr<Kit_Line> line1 = Kit_Line::create(q1, d1);
    const Kit_SmartPtr<Kit_Line> line2 = Kit_Line::create(q2, d2);
    const double m = d1.Cross(d2).Norm();
    // For unit axes m is the sine of the angle between them. The negated test also catches NaN.
    if (!(m > 1e-8)) return kitErrorCannotCompute;
    const double s1 = (q2 - q1).Cross(d2).Norm() / m;
    const double s2 = (q1 - q2).Cross(d1).Norm() / m;
    const Kit_pnt p1 = q1 + d1 * s1;
    const Kit_pnt p2 = q2 + d2 * s2;
    if (p1.IsEqual(p2, 1e-5)) {
        out = p1;
        return kitNoError;
    }
    double t = 0.0;
    // Only the status matters here; the parameter found is discarded.
    if (line2->InvertPoint(p1, t) == kitNoError) {
        out = p1;
        return kitNoError;
    }
    if (line1->InvertPoint(p2, t) == kitNoError) {
        out = p2;
        return kitNoError;
    }
    return kitErrorCannotCompute;
}

// Builds the rotation matrix about the unit axis. The centre and axis are copied before Transform
// runs, so entity may be the conic itself.
Kit_Entity& Kit_RotateAboutConicAxis(Kit_Entity& entity, double angle, const Kit_Conic& conic)
{
    const Kit_pnt c = conic.GetCenter();
    Kit_vec axis = conic.GetXDirection();
    axis.Normalize();
    const double u = axis.x, v = axis.y, w = axis.z;
    const double px = c.x, py = c.y, pz = c.z;
    const double l2 = u * u + v * v + w * w;
    const double l = std::sqrt(l2);
    const double co = std::cos(angle), si = std::sin(angle);
    const Kit_vec x((u * u + (v * v + w * w) * co) / l2, (u * v * (1 - co) + w * l * si) / l2,
                    (u * w * (1 - co) - v * l * si) / l2);
    const Kit_vec y((u * v * (1 - co) - w * l * si) / l2, (v * v + (u * u + w * w) * co) / l2,
                    (v * w * (1 - co) + u * l * si) / l2);
    const Kit_vec z((u * w * (1 - co) + v * l * si) / l2, (v * w * (1 - co) - u * l * si) / l2,
                    (w * w + (u * u + v * v) * co) / l2);
    // This translation is c - R c, which keeps the axis in place. A quarter turn about z through
    // (1,0,0) gives (1,-1,0).
    const Kit_pnt origin(
        (px * (v * v + w * w) - u * (py * v + pz * w)) * (1 - co) + (py * w - pz * v) * l * si,
        (py * (u * u + w * w) - v * (px * u + pz * w)) * (1 - co) + (pz * u - px * w) * l * si,
        (pz * (u * u + v * v) - w * (px * u + py * v)) * (1 - co) + (px * v - py * u) * l * si);
    const Kit_transfo rotation(x, y, z, origin, 1.0);
    entity.Transform(rotation);
    return entity;
}
