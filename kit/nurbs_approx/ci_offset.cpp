/*
 * Approximates the surface lying at a given distance along the normals of a NURBS surface by
 * another NURBS surface of the same degrees. Each patch between breakpoints is sampled at a grid
 * of nodes, and the offset samples are turned into Bezier points and joined into one net. The
 * error is then measured between the nodes, spans that miss the tolerance are halved, and the net
 * is rebuilt for a limited number of passes. Kit_CiOffsetNurbs converts the surface in and the
 * result out, and Kit_CiRunOffset sets the tolerance scale before the work and calls the Chebyshev
 * release after it.
 */
#include "kit/nurbs_approx/ci_offset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/nurbs_approx/ci_chebyshev.h"
#include "kit/nurbs_approx/ci_surface.h"
#include "kit/nurbs_approx/ci_tolerance.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

// Four builds allow three rounds of halving, so an original span ends in at most 8 pieces per
// direction. The last build is returned even when it misses the tolerance.
constexpr int kMaxPasses = 4;

// Distinct knots from the p-th to the n-th (the domain's breakpoints).
std::vector<double> Breakpoints(const Kit_Ci_MAT_DOUBLE& knots, int p, int n)
{
    std::vector<double> out;
    // Knot vectors here have n + p - 1 entries. With p = 3, n = 5 and knots 0 0 0 0.5 1 1 1,
    // indices 2 to 4 are read and give 0, 0.5, 1.
    for (int i = p - 1; i <= n - 1 && i < knots.nl(); ++i) {
        if (out.empty() || knots[i] != out.back()) out.push_back(knots[i]);
    }
    return out;
}

// Repeating each breakpoint as often as the degree makes every span a Bezier piece. Breaks 0, 0.5,
// 1 at degree 3 give 9 knots, which fits the 7 points Build makes: 7 + 3 - 1 = 9.
Kit_Ci_MAT_DOUBLE Repeated(const std::vector<double>& breaks, int times)
{
    std::vector<double> knots;
    for (double b : breaks) knots.insert(knots.end(), static_cast<std::size_t>(times), b);
    return Kit_Ci_MAT_DOUBLE::column(knots);
}

// Fitting of one direction of a patch: nodes, Bezier knots and the cached inverse.
struct Fit {
    int degree;
    Kit_Ci_MAT_DOUBLE nodes, knots;
    std::unique_ptr<Kit_Ci_MAT_DOUBLE> inverse;

    // Makes p + 1 nodes, used as fractions of a span, and the knots of a single Bezier piece: p =
    // 2 gives 0 0 1 1. The inverse stays null for degree 1, where Apply returns before using it.
    explicit Fit(int p) : degree(p)
    {
        std::vector<double> n, k;
        for (int i = 0; i <= p; ++i) n.push_back(Ci_TCHEBY::para(p, i));
        for (int i = 0; i < 2 * p; ++i) k.push_back(i < p ? 0.0 : 1.0);
        nodes = Kit_Ci_MAT_DOUBLE::column(n);
        knots = Kit_Ci_MAT_DOUBLE::column(k);
        if (p > 1)
            inverse = std::make_unique<Kit_Ci_MAT_DOUBLE>(Ci_TCHEBY::interpolation_matrix(p));
    }

    // The Bezier points through the samples; the samples themselves for
    // degree 1. False when the fit fails.
    bool Apply(Kit_Ci_MAT_MPOINT& samples)
    {
        if (degree < 2) return true;
        std::unique_ptr<Kit_Ci_C_NURBS> curve =
            interpole_courbe(samples, nodes, knots, degree, inverse);
        if (!curve) return false;
        // The samples are overwritten by the control points, so callers read the result from the
        // matrix they passed.
        samples.assign(curve->points());
        return true;
    }
};

class Approximation {
public:
    Approximation(Kit_Ci_S_NURBS& surface, double distance)
        : m_s(surface),
          m_d(distance),
          m_p(surface.degre_u()),
          m_q(surface.degre_v()),
          m_fu(m_p),
          m_fv(m_q)
    {
    }

    // The offset point at knot parameters (a retry next to a pole inside
    // evalue_robuste gives the normal there); false for no normal.
    bool Offset(double u, double v, Kit_Ci_M_POINT& out)
    {
        Kit_Ci_POINT P;
        Kit_Ci_L_VECTEUR du, dv;
        Kit_Ci_U_VECTEUR n;
        double w = 1.0;
        Kit_Ci_PatchOutputs o;
        o.du = &du;
        o.dv = &dv;
        o.normal = &n;
        o.weight = &w;
        m_s.evalue_robuste(u, v, P, o);
        // Exact zeros are the mark of a missing normal, since Kit_Ci_U_VECTEUR stores the zero
        // vector when its source is too short.
        if (n.x == 0 && n.y == 0 && n.z == 0) return false;
        // The point is cartesian and keeps the weight of the basis; a negative distance goes to
        // the opposite side.
        out = Kit_Ci_M_POINT(P.x + m_d * n.x, P.y + m_d * n.y, P.z + m_d * n.z, w);
        return true;
    }

    // Fits each patch as a tensor product: rows of samples along v first, then columns of the
    // resulting points along u. One failed sample or fit abandons the whole surface.
    std::unique_ptr<Kit_Ci_S_NURBS> Build(const std::vector<double>& ub,
                                          const std::vector<double>& vb)
    {
        const int p = m_p, q = m_q;
        const int mu = static_cast<int>(ub.size()), mv = static_cast<int>(vb.size());
        // Neighbouring patches share a border row or column, so three breakpoints at degree 3 need
        // 2 * 3 + 1 = 7 rows, not 8.
        Kit_Ci_MAT_MPOINT net((mu - 1) * p + 1, (mv - 1) * q + 1);
        Kit_Ci_MAT_MPOINT patch(p + 1, q + 1), row(q + 1, 1), column(p + 1, 1);
        for (int k = 1; k < mu; ++k) {
            for (int l = 1; l < mv; ++l) {
                for (int i = 0; i <= p; ++i) {
                    const double u = ub[k - 1] + (ub[k] - ub[k - 1]) * m_fu.nodes[i];
                    for (int j = 0; j <= q; ++j) {
                        const double v = vb[l - 1] + (vb[l] - vb[l - 1]) * m_fv.nodes[j];
                        if (!Offset(u, v, row[j])) return nullptr;
                    }
                    if (!m_fv.Apply(row)) return nullptr;
                    for (int j = 0; j <= q; ++j) patch.at(i, j) = row[j];
                }
                for (int j = 0; j <= q; ++j) {
                    // These columns already hold control points in v, so fitting them along u
                    // completes the patch.
                    for (int i = 0; i <= p; ++i) column[i] = patch.at(i, j);
                    if (!m_fu.Apply(column)) return nullptr;
                    for (int i = 0; i <= p; ++i) patch.at(i, j) = column[i];
                }
                for (int r = 0; r <= p; ++r) {
                    // A shared border is written once, by the patch that follows. At degree 3, row
                    // 3 of the first patch and row 0 of the second both map to net row 3; only the
                    // last patch writes its own final row.
                    if (r == p && k + 1 < mu) continue;
                    for (int c = 0; c <= q; ++c) {
                        if (c == q && l + 1 < mv) continue;
                        net.at((k - 1) * p + r, (l - 1) * q + c) = patch.at(r, c);
                    }
                }
            }
        }
        return Kit_Ci_S_NURBS::cree(p, q, std::move(net), Repeated(ub, p), Repeated(vb, q));
    }

    // Largest error between the nodes along one direction; spans above the
    // tolerance are halved in next. The error is the distance to the exact
    // offset point: a distance to the basis alone would pass an
    // approximation that slid along the offset.
    double Check(Kit_Ci_S_NURBS& result, const std::vector<double>& ub,
                 const std::vector<double>& vb, bool alongU, double tolerance,
                 std::vector<double>& next)
    {
        // s runs along the direction being split and t across it; alongU decides which of them is
        // u.
        const std::vector<double>& split = alongU ? ub : vb;
        const std::vector<double>& other = alongU ? vb : ub;
        const Kit_Ci_MAT_DOUBLE& ns = alongU ? m_fu.nodes : m_fv.nodes;
        const Kit_Ci_MAT_DOUBLE& no = alongU ? m_fv.nodes : m_fu.nodes;
        double largest = 0.0;
        next.clear();
        for (std::size_t k = 0; k + 1 < split.size(); ++k) {
            double e = 0.0;
            for (int i = 1; i < ns.nl(); ++i) {
                // Midpoints between adjacent nodes are used because the fit passes through the
                // samples at the nodes themselves, where the error would tell little.
                const double s = split[k] + (split[k + 1] - split[k]) * (ns[i - 1] + ns[i]) / 2;
                for (std::size_t l = 0; l + 1 < other.size(); ++l) {
                    for (int j = 0; j < no.nl(); ++j) {
                        const double t = other[l] + (other[l + 1] - other[l]) * no[j];
                        const double u = alongU ? s : t, v = alongU ? t : s;
                        Kit_Ci_M_POINT exact;
                        // A point without a normal has no exact offset to compare with and adds
                        // nothing to the error.
                        if (!Offset(u, v, exact)) continue;
                        Kit_Ci_POINT approx;
                        result.evalue_param(u, v, approx, {});
                        e = std::max(e, exact.point().distance(approx));
                    }
                }
            }
            largest = std::max(largest, e);
            next.push_back(split[k]);
            // Old breakpoints are kept, so {0, 1} with an error above the tolerance becomes {0,
            // 0.5, 1}, and an unchanged size means nothing was split.
            if (e > tolerance) next.push_back((split[k] + split[k + 1]) / 2);
        }
        next.push_back(split.back());
        return largest;
    }

private:
    Kit_Ci_S_NURBS& m_s;
    double m_d;
    int m_p, m_q;
    Fit m_fu, m_fv;
};

// Counts spans times degree in both directions, leaving out the closing row and column: 3 and 2
// breakpoints at degrees 3 and 2 give 6 * 2 = 12, where the net itself is 7 by 3.
long NetPoints(std::size_t mu, std::size_t mv, long p, long q)
{
    return (static_cast<long>(mu) - 1) * p * ((static_cast<long>(mv) - 1) * q);
}

}  // namespace

std::unique_ptr<Kit_Ci_S_NURBS> Kit_Ci_S_NURBS::Offset(double distance, OffsetReport* report)
{
    if (m_degre_u < 1 || m_degre_v < 1) throw Kit_Ci_ERR_FS_TYPE("Ci_S_NURBS::Offset");
    if (!m_points || m_points->empty()) return nullptr;
    analyse();
    // The tolerance grows with the offset or the surface: distance 2 with lengths 10 and 5 gives 5
    // times the base tolerance.
    const double tol = Ci_TOLERANCE::base *
                       std::max(std::fabs(distance), std::min(longueur_u_max, longueur_v_max));
    std::vector<double> ub = Breakpoints(*m_knots_u, m_degre_u, nb_points_u());
    std::vector<double> vb = Breakpoints(*m_knots_v, m_degre_v, nb_points_v());
    // Build and Check need at least one span in each direction.
    if (ub.size() < 2 || vb.size() < 2) return nullptr;
    const long p = m_degre_u, q = m_degre_v;
    // Every check evaluates both surfaces at each node of the net: a net
    // past the cap costs time in the square of its size, so a basis that
    // already needs one gets no form.
    if (NetPoints(ub.size(), vb.size(), p, q) > kKitCiMaxNetPoints) return nullptr;
    Approximation approximation(*this, distance);
    for (int pass = 1;; ++pass) {
        std::unique_ptr<Kit_Ci_S_NURBS> a = approximation.Build(ub, vb);
        if (!a) return nullptr;
        std::vector<double> nu, nv;
        // Both directions are checked on the same net before either list of breakpoints is
        // replaced.
        const double eu = approximation.Check(*a, ub, vb, true, tol, nu);
        const double ev = approximation.Check(*a, ub, vb, false, tol, nv);
        // Overwritten on each pass, so the figures describe the surface that is returned.
        if (report) {
            report->passes = pass;
            report->error = std::max(eu, ev);
            report->tolerance = tol;
        }
        // Nothing split (an error exactly at the tolerance) would rebuild the same net.
        const bool unchanged = nu.size() == ub.size() && nv.size() == vb.size();
        // When halving would push the net past the cap, the current approximation is returned,
        // even above the tolerance; report->error and report->tolerance show which case it was.
        if (pass >= kMaxPasses || std::max(eu, ev) <= tol || unchanged ||
            NetPoints(nu.size(), nv.size(), p, q) > kKitCiMaxNetPoints) {
            return a;
        }
        ub.swap(nu);
        vb.swap(nv);
    }
}

std::unique_ptr<Kit_Ci_S_NURBS> Kit_CiRunOffset(Kit_Ci_S_NURBS& basis, double distance,
                                                Kit_Ci_S_NURBS::OffsetReport* report)
{
    if (!std::isfinite(distance)) return nullptr;
    // Must come before Offset, which derives its tolerance from Ci_TOLERANCE::base.
    Ci_TOLERANCE::set_scale(1.0);
    std::unique_ptr<Kit_Ci_S_NURBS> offset;
    try {
        offset = basis.Offset(distance, report);
    } catch (const Kit_Ci_EXCEPTION& error) {
        // A library exception becomes a null result, and control still reaches the release below.
        offset.reset();
    }
    Ci_TCHEBY::release();
    return offset;
}

Kit_CiOffsetResult Kit_CiOffsetNurbs(Kit_NurbsSurface& surface, double distance)
{
    Kit_CiOffsetResult result;
    double box[4];
    // The domain is read only to reject a surface that cannot supply one; the box is not used
    // afterwards. Every failure here returns a result without a surface.
    if (!std::isfinite(distance) || surface.GetUDegree() < 1 || surface.GetVDegree() < 1 ||
        surface.GetDomain(box) != kitNoError) {
        return result;
    }
    std::unique_ptr<Kit_Ci_S_NURBS> basis = Kit_Ci_FromNurbsSurface(surface);
    if (!basis) return result;
    Kit_Ci_S_NURBS::OffsetReport report;
    std::unique_ptr<Kit_Ci_S_NURBS> offset = Kit_CiRunOffset(*basis, distance, &report);
    if (!offset) return result;
    result.surface = Kit_Ci_ToNurbsSurface(*offset);
    if (!result.surface) return result;
    // Copied only once the conversion has succeeded, so these figures always come with a surface.
    result.passes = report.passes;
    result.error = report.error;
    result.tolerance = report.tolerance;
    return result;
}
