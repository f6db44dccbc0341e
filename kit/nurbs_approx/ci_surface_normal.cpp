// Normals where a first derivative vanishes (closed or collapsed edges):
// substitute tangents from chords of nearby samples, and, for the offset,
// retries a little inside the domain next to a pole.

#include <cmath>

#include "kit/nurbs_approx/ci_surface.h"
#include "kit/nurbs_approx/ci_tolerance.h"

namespace {

// P1 - (b P0 + a P2) / (a + b) with a = |P1 - P0|, b = |P2 - P1|.
Kit_Ci_L_VECTEUR tangente_corde(const Kit_Ci_POINT& P0, const Kit_Ci_POINT& P1,
                                const Kit_Ci_POINT& P2)
{
    // Measures how far P1 bows out from the chord P0 P2. For (0,0), (1,1), (2,0) both lengths are
    // equal, the chord point is (1,0) and the result (0,1). Three points in order on a straight
    // line give zero.
    const double a = P1.distance(P0), b = P2.distance(P1);
    if (a + b <= 0) return {};
    return {P1.x - (b * P0.x + a * P2.x) / (a + b), P1.y - (b * P0.y + a * P2.y) / (a + b),
            P1.z - (b * P0.z + a * P2.z) / (a + b)};
}

}  // namespace

void Kit_Ci_S_NURBS::normal_repair(double s, double t, const Kit_Ci_POINT& P,
                                   const Kit_Ci_L_VECTEUR& du, const Kit_Ci_L_VECTEUR& dv,
                                   Kit_Ci_U_VECTEUR& normal, int& code, int& result)
{
    const double lin = Ci_TOLERANCE::linear;
    // Plain samples ask for no outputs, so evalue does not come back into this repair.
    const auto at = [this](double a, double b) {
        Kit_Ci_POINT q;
        evalue(a, b, q);
        return q;
    };
    // A tangent from the chord of two samples ahead (or behind past the middle).
    const auto substitute = [&](bool alongU) -> Kit_Ci_L_VECTEUR {
        const Kit_Ci_L_VECTEUR& d = alongU ? du : dv;
        // A sound derivative is returned as it is; only a vanished one is replaced.
        if (d.norm() > lin) return d;
        const Kit_Ci_POINT e0 = alongU ? at(0, t) : at(s, 0);
        const Kit_Ci_POINT e1 = alongU ? at(1, t) : at(s, 1);
        // When both ends of the line coincide, as on a collapsed edge, its chord gives no
        // direction and the tangent counts as missing.
        if (!(e0.distance2(e1) > lin)) return {};
        const double x = alongU ? s : t;
        // Samples go towards the middle: from 0 to 0.05 and 0.1, from 1 to 0.95 and 0.9. The
        // difference returned below is reversed past the middle, so it points towards rising
        // parameter like a true derivative.
        const double h = x < 0.5 ? 0.05 : -0.05;
        const Kit_Ci_POINT Q1 = alongU ? at(s + h, t) : at(s, t + h);
        const Kit_Ci_POINT Q2 = alongU ? at(s + 2 * h, t) : at(s, t + 2 * h);
        const Kit_Ci_POINT Q = Q1 + tangente_corde(P, Q1, Q2);
        return x < 0.5 ? Q - P : P - Q;
    };
    const Kit_Ci_L_VECTEUR du2 = substitute(true), dv2 = substitute(false);
    const bool hasU = du2.norm() > 0, hasV = dv2.norm() > 0;
    if (hasU && hasV) {
        const Kit_Ci_L_VECTEUR n = du2 ^ dv2;
        const double lu = du2.norm(), lv = dv2.norm();
        // The sine of the angle between the tangents is below 0.02, about 1.1 degrees: their cross
        // product is too weak to give a direction, so a third one is taken from a diagonal step.
        if (n.norm() < 0.02 * lu * lv) {
            const double H = lu + lv;
            const double ss = s >= 0.5 ? -1.0 : 1.0, st = t >= 0.5 ? -1.0 : 1.0;
            // Each step is weighted by the other tangent's length, so both move about equally far.
            // With lu = 3 and lv = 1 the steps are 0.025 and 0.075, each moving the point about
            // 0.075.
            const double hs = ss * 0.1 * lv / H, ht = st * 0.1 * lu / H;
            const Kit_Ci_POINT F = at(s + hs, t + ht), G = at(s + 2 * hs, t + 2 * ht);
            const Kit_Ci_L_VECTEUR w = ((F + tangente_corde(P, F, G)) - P) / 0.05;
            // The signs ss and st undo the direction of the diagonal step, so both products turn
            // the same way as du ^ dv.
            normal.set((du2 ^ w) * st + (w ^ dv2) * ss);
        } else if (du.norm() != lu || dv.norm() != lv) {
            normal.set(n);
        }
    } else if (hasU) {
        // No tangent along v exists here, as at the pole of a sphere. The u direction at a
        // neighbouring t stands in for it, since two meridians a little apart span the tangent
        // plane.
        Kit_Ci_L_VECTEUR d0, d1;
        Kit_Ci_POINT q;
        evalue(s, 0, q, {&d0});
        evalue(s, 1, q, {&d1});
        const Kit_Ci_L_VECTEUR m = Kit_Ci_Unit(d0), o = Kit_Ci_Unit(d1);
        const double t2 = t < 0.5 ? t + 0.05 : t - 0.05;
        const Kit_Ci_POINT f = at(s, t2), Q1 = at(s + 0.05, t2), Q2 = at(s + 0.1, t2);
        const Kit_Ci_L_VECTEUR X = tangente_corde(f, Q1, Q2);
        const Kit_Ci_L_VECTEUR w = Kit_Ci_Unit(s < 0.5 ? (Q1 + X) - f : f - (Q1 + X));
        // A cosine of 0.999 is about 2.6 degrees: w then nearly matches the u direction at one end
        // of t. The chord across v, taken 0.1 nearer the middle in s, replaces it.
        if (w * m >= 0.999 || w * o >= 0.999) {
            const double s2 = s < 0.5 ? s + 0.1 : s - 0.1;
            normal.set(du2 ^ (at(s2, 1) - at(s2, 0)));
        } else {
            // w was taken on the side of t away from the middle: past the
            // middle it looks back, which would turn the normal over.
            const double side = t < 0.5 ? 1.0 : -1.0;
            normal.set(((du2 ^ w) * (1 - t) + (w ^ dv2) * t) * side);
        }
    } else if (hasV) {
        // The same with the directions exchanged: o and m are the v directions at s = 0 and s = 1.
        Kit_Ci_L_VECTEUR d0, d1;
        Kit_Ci_POINT q;
        Kit_Ci_PatchOutputs onlyDv;
        onlyDv.dv = &d1;
        onlyDv.du = &d0;
        evalue(1, t, q, onlyDv);
        const Kit_Ci_L_VECTEUR m = Kit_Ci_Unit(d1);
        evalue(0, t, q, onlyDv);
        const Kit_Ci_L_VECTEUR o = Kit_Ci_Unit(d1);
        const double s2 = s < 0.5 ? s + 0.05 : s - 0.05;
        const Kit_Ci_POINT f = at(s2, t), Q1 = at(s2, t + 0.05), Q2 = at(s2, t + 0.1);
        const Kit_Ci_L_VECTEUR X = tangente_corde(f, Q1, Q2);
        const Kit_Ci_L_VECTEUR w = Kit_Ci_Unit(t < 0.5 ? (Q1 + X) - f : f - (Q1 + X));
        if (w * o >= 0.999 || w * m >= 0.999) {
            const double t2 = t < 0.5 ? t + 0.1 : t - 0.1;
            // The chord across u stands for du and therefore comes first in the product, which
            // keeps the orientation of du ^ dv.
            normal.set((at(1, t2) - at(0, t2)) ^ dv2);
        } else {
            const double side = s < 0.5 ? 1.0 : -1.0;
            normal.set(((w ^ dv2) * (1 - s) + (du2 ^ w) * s) * side);
        }
    } else {
        return;
    }
    // With at least one tangent found, evalue reports 0. With none, the return above leaves the
    // normal and both codes as they were.
    code = 0;
    result = 0;
}

int Kit_Ci_S_NURBS::evalue_robuste(double u, double v, Kit_Ci_POINT& P,
                                   const Kit_Ci_PatchOutputs& out)
{
    analyse();
    const int r = evalue_param(u, v, P, out);
    // Retries are made only for a surface with a collapsed edge; otherwise the first answer
    // stands, whatever its code.
    if (r == 0 || !(etat_forme & (pole_u0 | pole_u1 | pole_v0 | pole_v1))) return r;
    // The wrapped parameters, as evalue_param used them.
    if (etat_forme & ferme_u) {
        const double period = param_max_u() - param_min_u();
        while (period > 0 && u > param_max_u()) u -= period;
        while (period > 0 && u < param_min_u()) u += period;
    }
    if (etat_forme & ferme_v) {
        const double period = param_max_v() - param_min_v();
        while (period > 0 && v > param_max_v()) v -= period;
        while (period > 0 && v < param_min_v()) v += period;
    }
    const Kit_Ci_POINT keptP = P;
    // retry shares the caller's output pointers, so each retry overwrites these values; the copies
    // let the ones at the true point be put back.
    Kit_Ci_L_VECTEUR keptDu, keptDv, keptDuu, keptDvv;
    if (out.du) keptDu = *out.du;
    if (out.dv) keptDv = *out.dv;
    if (out.duu) keptDuu = *out.duu;
    if (out.dvv) keptDvv = *out.dvv;
    Kit_Ci_PatchOutputs retry = out;
    retry.duv = nullptr;
    retry.weight = nullptr;
    if (!out.duu) retry.dvv = nullptr;
    // The retries need both tangents for the normal they rebuild.
    Kit_Ci_L_VECTEUR ownDu, ownDv;
    if (!retry.du) retry.du = &ownDu;
    if (!retry.dv) retry.dv = &ownDv;
    // A parameter within 0.01 of zero steps up, any other steps down: from 0 the retries go to
    // 0.01, 0.02 and on to 0.1, from 1 to 0.99 and on to 0.9.
    const double signU = std::fabs(u) < 0.01 ? 1.0 : -1.0, signV = std::fabs(v) < 0.01 ? 1.0 : -1.0;
    double h = 0.0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        h += 0.01;
        Kit_Ci_POINT q;
        const int rB = evalue_param(u + signU * h, v, q, retry);
        const int rD = evalue_param(u, v + signV * h, q, retry);
        // The diagonal point has to come last, because its tangents are the ones left in retry for
        // the normal.
        const int rJ = evalue_param(u + signU * h, v + signV * h, q, retry);
        bool success = false;
        // Moving in u was enough, so du and duu return to their values at the true point while dv
        // stays that of the diagonal point.
        if (rB == 0 && rJ == 0) {
            P = keptP;
            if (out.du) *out.du = keptDu;
            if (out.duu) *out.duu = keptDuu;
            if (out.normal) out.normal->set(*retry.du ^ *retry.dv);
            success = true;
        }
        if (rD == 0 && rJ == 0) {
            P = keptP;
            if (out.dv) *out.dv = keptDv;
            if (out.dvv) *out.dvv = keptDvv;
            if (out.normal) out.normal->set(*retry.du ^ *retry.dv);
            break;
        }
        if (success) break;
    }
    // Even a normal rebuilt from nearby points is reported as doubtful.
    return 1;
}
