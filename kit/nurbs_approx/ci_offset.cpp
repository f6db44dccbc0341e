#include "kit/nurbs_approx/ci_offset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/base/kit_tab.h"
#include "kit/nurbs_approx/ci_chebyshev.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

constexpr int kMaxPasses = 4;
constexpr double kBaseTolerance = 1e-5;

struct Sampler {
    Kit_NurbsSurface& surface;
    double distance;

    // The offset point. The normal is Su x Sv; where it vanishes (a
    // collapsed edge, a pole) it is taken a little inside the span, a few
    // times at most, since the kernel's answer there is not reliable.
    bool Offset(double u, double v, double uMid, double vMid, Kit_pnt& out) const
    {
        Kit_pnt p;
        if (surface.EvaluatePoint(u, v, p) != kitNoError) return false;
        double su = u, sv = v;
        for (int attempt = 0; attempt < 4; ++attempt) {
            Kit_vec d[4];
            if (surface.EvaluateDerivatives(su, sv, 1, 1, 1, d, 1) == kitNoError) {
                Kit_vec n = d[2].Cross(d[1]);
                const double scale = d[2].Norm() * d[1].Norm();
                if (n.Norm() > 1e-10 * scale && n.Normalize() != 0) {
                    out = p + n * distance;
                    return true;
                }
            }
            su += (uMid - su) * 1e-4 * std::pow(10.0, attempt);
            sv += (vMid - sv) * 1e-4 * std::pow(10.0, attempt);
        }
        return false;
    }
};

std::vector<double> Breakpoints(const Kit_NurbsSurface& s, bool u, double lo, double hi)
{
    std::vector<double> out;
    const int count = u ? s.GetNumUKnots() : s.GetNumVKnots();
    for (int i = 0; i < count; ++i) {
        const double k = u ? s.GetUKnotValue(i) : s.GetVKnotValue(i);
        if (k < lo || k > hi) continue;
        if (out.empty() || k != out.back()) out.push_back(k);
    }
    return out;
}

// Length of the longest iso-line polyline over an 11 x 11 grid.
double CharacteristicLength(Kit_NurbsSurface& s, const double box[4], bool alongU)
{
    double longest = 1e-15;
    for (int a = 0; a <= 10; ++a) {
        double length = 0.0;
        Kit_pnt previous;
        for (int b = 0; b <= 10; ++b) {
            const double u = box[0] + (box[1] - box[0]) * (alongU ? b : a) / 10.0;
            const double v = box[2] + (box[3] - box[2]) * (alongU ? a : b) / 10.0;
            Kit_pnt p;
            s.EvaluatePoint(u, v, p);
            if (b > 0) length += (p - previous).Norm();
            previous = p;
        }
        longest = std::max(longest, length);
    }
    return longest;
}

Kit_tab<double> ExpandedKnots(const std::vector<double>& breaks, int degree)
{
    Kit_tab<double> knots;
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        const int times = (i == 0 || i + 1 == breaks.size()) ? degree + 1 : degree;
        for (int r = 0; r < times; ++r) knots.push_back(breaks[i]);
    }
    return knots;
}

class Approximation {
public:
    Approximation(Kit_NurbsSurface& surface, double distance)
        : m_sampler{surface, distance},
          m_p(surface.GetUDegree()),
          m_q(surface.GetVDegree()),
          m_mu(Kit_CiInterpolationMatrix(m_p)),
          m_mv(Kit_CiInterpolationMatrix(m_q))
    {
    }

    // The patch net over the breakpoints; empty when a sample fails.
    Kit_SmartPtr<Kit_NurbsSurface> Build(const std::vector<double>& ub,
                                         const std::vector<double>& vb) const
    {
        const int p = m_p, q = m_q;
        const auto rows = static_cast<std::size_t>((ub.size() - 1) * p + 1);
        const auto cols = static_cast<std::size_t>((vb.size() - 1) * q + 1);
        Kit_tab<Kit_pnt> net;
        net.resize(static_cast<std::uint32_t>(rows * cols));
        std::vector<Kit_pnt> samples(static_cast<std::size_t>((p + 1) * (q + 1)));
        std::vector<Kit_pnt> half(samples.size());
        for (std::size_t k = 0; k + 1 < ub.size(); ++k) {
            for (std::size_t l = 0; l + 1 < vb.size(); ++l) {
                const double uMid = (ub[k] + ub[k + 1]) / 2, vMid = (vb[l] + vb[l + 1]) / 2;
                for (int i = 0; i <= p; ++i) {
                    for (int j = 0; j <= q; ++j) {
                        const double u = ub[k] + (ub[k + 1] - ub[k]) * Kit_CiNode(p, i);
                        const double v = vb[l] + (vb[l + 1] - vb[l]) * Kit_CiNode(q, j);
                        if (!m_sampler.Offset(u, v, uMid, vMid, samples[Index(i, j)])) {
                            return Kit_SmartPtr<Kit_NurbsSurface>();
                        }
                    }
                }
                // Control points = Mu x samples x Mv^T.
                for (int i = 0; i <= p; ++i) {
                    for (int j = 0; j <= q; ++j) {
                        Kit_pnt sum(0, 0, 0);
                        for (int b = 0; b <= q; ++b) sum += samples[Index(i, b)] * Mv(j, b);
                        half[Index(i, j)] = sum;
                    }
                }
                for (int i = 0; i <= p; ++i) {
                    for (int j = 0; j <= q; ++j) {
                        Kit_pnt sum(0, 0, 0);
                        for (int a = 0; a <= p; ++a) sum += half[Index(a, j)] * Mu(i, a);
                        const std::size_t r =
                            k * static_cast<std::size_t>(p) + static_cast<std::size_t>(i);
                        const std::size_t c =
                            l * static_cast<std::size_t>(q) + static_cast<std::size_t>(j);
                        net[static_cast<std::uint32_t>(r * cols + c)] = sum;
                    }
                }
            }
        }
        return Kit_NurbsSurface::CreateFromStream(p, q, ExpandedKnots(ub, p), ExpandedKnots(vb, q),
                                                  net, Kit_tab<double>(), kitClassNurbsSurface);
    }

    // Largest error between the nodes along one direction; spans above the
    // tolerance are halved in next.
    double Check(Kit_NurbsSurface& result, const std::vector<double>& ub,
                 const std::vector<double>& vb, bool alongU, double tolerance,
                 std::vector<double>& next) const
    {
        const std::vector<double>& split = alongU ? ub : vb;
        const std::vector<double>& other = alongU ? vb : ub;
        const int ds = alongU ? m_p : m_q, dOther = alongU ? m_q : m_p;
        double largest = 0.0;
        next.clear();
        for (std::size_t k = 0; k + 1 < split.size(); ++k) {
            double e = 0.0;
            for (int i = 1; i <= ds; ++i) {
                const double s = split[k] + (split[k + 1] - split[k]) *
                                                (Kit_CiNode(ds, i - 1) + Kit_CiNode(ds, i)) / 2;
                for (std::size_t l = 0; l + 1 < other.size(); ++l) {
                    for (int j = 0; j <= dOther; ++j) {
                        const double t =
                            other[l] + (other[l + 1] - other[l]) * Kit_CiNode(dOther, j);
                        const double u = alongU ? s : t, v = alongU ? t : s;
                        Kit_pnt exact, approx;
                        const double uMid =
                            alongU ? (split[k] + split[k + 1]) / 2 : (other[l] + other[l + 1]) / 2;
                        const double vMid =
                            alongU ? (other[l] + other[l + 1]) / 2 : (split[k] + split[k + 1]) / 2;
                        if (!m_sampler.Offset(u, v, uMid, vMid, exact)) continue;
                        result.EvaluatePoint(u, v, approx);
                        e = std::max(e, (exact - approx).Norm());
                    }
                }
            }
            largest = std::max(largest, e);
            next.push_back(split[k]);
            if (e > tolerance) next.push_back((split[k] + split[k + 1]) / 2);
        }
        next.push_back(split.back());
        return largest;
    }

    bool Ready() const { return !m_mu.empty() && !m_mv.empty(); }

private:
    std::size_t Index(int i, int j) const { return static_cast<std::size_t>(i * (m_q + 1) + j); }
    double Mu(int r, int c) const { return m_mu[static_cast<std::size_t>(r * (m_p + 1) + c)]; }
    double Mv(int r, int c) const { return m_mv[static_cast<std::size_t>(r * (m_q + 1) + c)]; }

    Sampler m_sampler;
    int m_p, m_q;
    std::vector<double> m_mu, m_mv;
};

}  // namespace

Kit_CiOffsetResult Kit_CiOffsetNurbs(Kit_NurbsSurface& surface, double distance)
{
    Kit_CiOffsetResult result;
    double box[4];
    if (!std::isfinite(distance) || surface.GetUDegree() < 1 || surface.GetVDegree() < 1 ||
        surface.GetDomain(box) != kitNoError) {
        return result;
    }
    std::vector<double> ub = Breakpoints(surface, true, box[0], box[1]);
    std::vector<double> vb = Breakpoints(surface, false, box[2], box[3]);
    if (ub.size() < 2 || vb.size() < 2) return result;
    Approximation approximation(surface, distance);
    if (!approximation.Ready()) return result;
    const double lengths = std::min(CharacteristicLength(surface, box, true),
                                    CharacteristicLength(surface, box, false));
    result.tolerance = kBaseTolerance * std::max(std::fabs(distance), lengths);
    const long p = surface.GetUDegree(), q = surface.GetVDegree();
    // Every check evaluates both surfaces at each node of the net, and each
    // evaluation walks the knots: a net past the cap costs time in the
    // square of its size, so a basis that already needs one gets no form.
    const long first =
        (static_cast<long>(ub.size()) - 1) * p * ((static_cast<long>(vb.size()) - 1) * q);
    if (first > kKitCiMaxNetPoints) return result;
    for (int pass = 1;; ++pass) {
        Kit_SmartPtr<Kit_NurbsSurface> a = approximation.Build(ub, vb);
        if (!a) return Kit_CiOffsetResult();
        std::vector<double> nu, nv;
        const double eu = approximation.Check(*a, ub, vb, true, result.tolerance, nu);
        const double ev = approximation.Check(*a, ub, vb, false, result.tolerance, nv);
        result.surface = a;
        result.passes = pass;
        result.error = std::max(eu, ev);
        const long points =
            (static_cast<long>(nu.size()) - 1) * p * ((static_cast<long>(nv.size()) - 1) * q);
        // Nothing split (an error exactly at the tolerance) would rebuild the same net.
        const bool unchanged = nu.size() == ub.size() && nv.size() == vb.size();
        if (pass >= kMaxPasses || result.error <= result.tolerance || unchanged ||
            points > kKitCiMaxNetPoints) {
            return result;
        }
        ub.swap(nu);
        vb.swap(nv);
    }
}
