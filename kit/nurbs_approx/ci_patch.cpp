/*
 * Turns Bezier nets into power-basis patches and evaluates them with their derivatives by Horner's
 * scheme. Building a patch runs the same one-dimensional conversion over the rows and then the
 * columns of the net; evaluation reads the stored coefficients back at local parameters a and b.
 * The patch grid maps a knot parameter to a span, hands the local parameters to the patch stored
 * there and rescales the derivatives it gets back. Patches and breakpoints are set separately and
 * have to agree: one more breakpoint than patches in each direction.
 */
#include "kit/nurbs_approx/ci_patch.h"

#include <cmath>

#include "kit/nurbs_approx/ci_chebyshev.h"
#include "kit/nurbs_approx/ci_tolerance.h"

namespace {

using Coef = Kit_Ci_M_POINT;

// Bezier row or column to power coefficients, highest power first: reverse,
// difference passes, binomial scale.
void ToPower(std::vector<Coef>& t)
{
    const int c = static_cast<int>(t.size());
    std::vector<Coef> r(t.rbegin(), t.rend());
    // Each pass works in place: e rises, so r[e + 1] still holds the previous pass's value. The
    // values 1, 3, 4 become 4, 3, 1, then 1, 2, 1, then -1, 2, 1; scaled by 1, 2, 1 this is -a^2 +
    // 4a + 1, which gives 1 at a = 0 and 4 at a = 1.
    for (int n = c - 1; n >= 1; --n) {
        for (int e = 0; e < n; ++e) {
            r[static_cast<std::size_t>(e)] =
                r[static_cast<std::size_t>(e)] - r[static_cast<std::size_t>(e + 1)];
        }
    }
    for (int j = 0; j < c; ++j)
        t[static_cast<std::size_t>(j)] =
            r[static_cast<std::size_t>(j)] * Ci_BINOMIAL::coef(c - 1, j);
}

// The basis is a product of one in a and one in b, so the two directions convert one after the
// other. Rows take j to powers of b, columns then take i to powers of a. The indices passed to get
// and put start at 0.
template <class Get, class Put>
void FromBezierGrid(int rows, int cols, Get get, Put put)
{
    std::vector<std::vector<Coef>> grid(static_cast<std::size_t>(rows));
    for (int q = 0; q < rows; ++q) {
        std::vector<Coef> row;
        for (int j = 0; j < cols; ++j) row.push_back(get(q, j));
        ToPower(row);
        grid[static_cast<std::size_t>(q)] = row;
    }
    for (int q = 0; q < cols; ++q) {
        std::vector<Coef> col;
        for (int i = 0; i < rows; ++i)
            col.push_back(grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(q)]);
        ToPower(col);
        for (int i = 0; i < rows; ++i) put(i, q, col[static_cast<std::size_t>(i)]);
    }
}

struct Horner {
    Coef S, Su, Sv, Suu, Svv, Suv;
};

// The two Horner passes of a coefficient grid (four components).
template <class Get>
Horner Evaluate(int nl, int nc, double a, double b, bool second, Get get)
{
    Horner h;
    for (int j = 1; j <= nc; ++j) {
        Coef V, V1, V2;
        for (int i = 1; i <= nl; ++i) {
            V = V * a + get(i, j);
            // The derivative sums stop one and two steps before the value. For 1, 2, 3 at a = 2, V
            // runs 1, 4, 11, V1 runs 1, 6 and V2 is 2: the value, slope and second derivative of
            // a^2 + 2a + 3.
            if (i < nl) V1 = V1 * a + V;
            if (i < nl - 1) V2 = V2 * a + V1 * 2.0;
        }
        h.S = h.S * b + V;
        h.Su = h.Su * b + V1;
        if (second) h.Suu = h.Suu * b + V2;
        if (j < nc) {
            h.Sv = h.Sv * b + h.S;
            if (second) h.Suv = h.Suv * b + h.Su;
        }
        if (second && j < nc - 1) h.Svv = h.Svv * b + h.Sv * 2.0;
    }
    return h;
}

Kit_Ci_L_VECTEUR Vec(const Coef& c) { return {c.x, c.y, c.z}; }

int Finish(int nc, Kit_Ci_L_VECTEUR du, Kit_Ci_L_VECTEUR dv, const Kit_Ci_L_VECTEUR& duu,
           const Kit_Ci_PatchOutputs& out)
{
    if (out.normal) {
        if (nc >= 2) {
            out.normal->set(du ^ dv);
        } else {
            // A single column is a curve, with no dv to cross. The double product points along the
            // part of duu at right angles to du: du (2, 0, 0) and duu (3, 5, 0) give the direction
            // (0, 1, 0).
            out.normal->set((du ^ duu) ^ du);
        }
    }
    if (nc > 1 && (du.norm() < Ci_TOLERANCE::linear || dv.norm() < Ci_TOLERANCE::linear)) return 1;
    return 0;
}

}  // namespace

void Kit_Ci_PATCH::FromBezier(const Kit_Ci_MAT_POINT& net)
{
    newdim(net.nl(), net.nc());
    FromBezierGrid(
        net.nl(), net.nc(),
        [&net](int i, int j) {
            const Kit_Ci_POINT& p = net.at(i, j);
            return Coef(p.x, p.y, p.z, 0);
        },
        [this](int i, int j, const Coef& c) { at(i, j) = Kit_Ci_L_VECTEUR(c.x, c.y, c.z); });
}

std::unique_ptr<Kit_Ci_PATCH> Kit_Ci_PATCH::CreateFromBezier(const Kit_Ci_MAT_POINT& net)
{
    auto patch = std::make_unique<Kit_Ci_PATCH>();
    patch->FromBezier(net);
    return patch;
}

Kit_Ci_PATCH* Kit_Ci_PATCH::Cast(Kit_Ci_OBJET* object)
{
    if (object == nullptr) return nullptr;
    if (!object->IsA("561")) throw Kit_Ci_ERR_CAST("PATCH", object->class_name());
    return static_cast<Kit_Ci_PATCH*>(object);
}

int Kit_Ci_PATCH::evalue(double a, double b, Kit_Ci_POINT& P, const Kit_Ci_PatchOutputs& out) const
{
    const int rows = nl(), cols = nc();
    const auto get = [this](int i, int j) {
        const Kit_Ci_L_VECTEUR& v = (*this)(i, j);
        return Coef(v.x, v.y, v.z, 0);
    };
    // The normal of a single column is built from duu, so the second derivatives are needed then
    // even when not asked for.
    const bool second = out.duu != nullptr || (cols == 1 && out.normal != nullptr);
    const Horner h = Evaluate(rows, cols, a, b, second && out.du != nullptr, get);
    P = Kit_Ci_POINT(h.S.x, h.S.y, h.S.z);
    // Without du the call ends at the point: the normal and the other derivatives are not written.
    // In the same way dvv and duv are filled only along with duu.
    if (out.du == nullptr) return 0;
    const Kit_Ci_L_VECTEUR du = Vec(h.Su), dv = Vec(h.Sv), duu = Vec(h.Suu);
    *out.du = du;
    if (out.dv) *out.dv = dv;
    if (out.duu) {
        *out.duu = duu;
        if (out.dvv) *out.dvv = Vec(h.Svv);
        if (out.duv) *out.duv = Vec(h.Suv);
    }
    return Finish(cols, du, dv, duu, out);
}

void Kit_Ci_PATCHR::FromBezier(const Kit_Ci_MAT_MPOINT& net)
{
    newdim(net.nl(), net.nc());
    FromBezierGrid(
        net.nl(), net.nc(), [&net](int i, int j) { return net.at(i, j).homogeneous(); },
        [this](int i, int j, const Coef& c) { at(i, j) = c; });
}

std::unique_ptr<Kit_Ci_PATCHR> Kit_Ci_PATCHR::CreateFromBezier(const Kit_Ci_MAT_MPOINT& net)
{
    auto patch = std::make_unique<Kit_Ci_PATCHR>();
    patch->FromBezier(net);
    return patch;
}

Kit_Ci_PATCHR* Kit_Ci_PATCHR::Cast(Kit_Ci_OBJET* object)
{
    if (object == nullptr) return nullptr;
    if (!object->IsA("541")) throw Kit_Ci_ERR_CAST("PATCHR", object->class_name());
    return static_cast<Kit_Ci_PATCHR*>(object);
}

int Kit_Ci_PATCHR::evalue(double a, double b, Kit_Ci_POINT& P, const Kit_Ci_PatchOutputs& out) const
{
    const int rows = nl(), cols = nc();
    const auto get = [this](int i, int j) { return (*this)(i, j); };
    const bool second = out.duu != nullptr || (cols == 1 && out.normal != nullptr);
    const Horner h = Evaluate(rows, cols, a, b, second && out.du != nullptr, get);
    const double W = h.S.w;
    if (out.weight) *out.weight = W;
    const Kit_Ci_L_VECTEUR raw = Vec(h.S);
    if (out.du == nullptr) {
        const Kit_Ci_L_VECTEUR pc = W > 1e-15 ? raw / W : raw;
        P = Kit_Ci_POINT(pc.x, pc.y, pc.z);
        return 0;
    }
    if (W <= 1e-15) {
        P = Kit_Ci_POINT(raw.x, raw.y, raw.z);
        return 2;
    }
    const Kit_Ci_L_VECTEUR pc = raw / W;
    P = Kit_Ci_POINT(pc.x, pc.y, pc.z);
    // Quotient rule on S / W, with the point already divided. With S.x = 6, W = 2, Su.x = 5 and
    // Su.w = 1 the point is at 3 and du.x is (5 - 3) / 2 = 1.
    const Kit_Ci_L_VECTEUR du = (Vec(h.Su) - pc * h.Su.w) / W;
    const Kit_Ci_L_VECTEUR dv = (Vec(h.Sv) - pc * h.Sv.w) / W;
    *out.du = du;
    if (out.dv) *out.dv = dv;
    Kit_Ci_L_VECTEUR duu;
    if (second) {
        if (rows > 2) duu = (Vec(h.Suu) - pc * h.Suu.w - du * (2 * h.Su.w)) / W;
        if (out.duu && rows > 2) *out.duu = duu;
        if (out.duu && out.dvv && cols > 2)
            *out.dvv = (Vec(h.Svv) - pc * h.Svv.w - dv * (2 * h.Sv.w)) / W;
        if (out.duu && out.duv)
            *out.duv = (Vec(h.Suv) - pc * h.Suv.w - dv * h.Su.w - du * h.Sv.w) / W;
    }
    return Finish(cols, du, dv, duu, out);
}

Kit_Ci_MULPATCH::Kit_Ci_MULPATCH(const Kit_Ci_MULPATCH& other) : Kit_Ci_MATRICE(other)
{
    copy_block(other);
    set_dims(other.nl(), other.nc());
}

void Kit_Ci_MULPATCH::clear_outside(int r, int c)
{
    for (int i = 1; i <= nl(); ++i) {
        for (int j = 1; j <= nc(); ++j) {
            if (i >= r || j >= c) patch(i, j).reset();
        }
    }
}

// Indices count from 1, row by row, without a range check. The reference is to the slot itself, so
// assigning to it replaces and frees the patch held there.
std::unique_ptr<Kit_Ci_MATRICE>& Kit_Ci_MULPATCH::patch(int i, int j)
{
    return m_patches[static_cast<std::size_t>((i - 1) * nc() + (j - 1))];
}

void Kit_Ci_MULPATCH::resize_block(int rows, int cols, bool keep)
{
    std::vector<std::unique_ptr<Kit_Ci_MATRICE>> block(static_cast<std::size_t>(rows * cols));
    if (keep) {
        for (int i = 0; i < std::min(rows, nl()); ++i) {
            for (int j = 0; j < std::min(cols, nc()); ++j) {
                // patch() still indexes with the old dimensions, so nl() and nc() may change only
                // after this call.
                block[static_cast<std::size_t>(i * cols + j)] = std::move(patch(i + 1, j + 1));
            }
        }
    }
    m_patches.swap(block);
}

bool Kit_Ci_MULPATCH::same_type(const Kit_Ci_MATRICE& other) const
{
    return dynamic_cast<const Kit_Ci_MULPATCH*>(&other) != nullptr;
}

// Needs other to be a MULPATCH, which same_type tests. The new block is complete before the swap,
// so an exception while duplicating leaves the present patches in place.
void Kit_Ci_MULPATCH::copy_block(const Kit_Ci_MATRICE& other)
{
    const auto& o = static_cast<const Kit_Ci_MULPATCH&>(other);
    std::vector<std::unique_ptr<Kit_Ci_MATRICE>> block;
    for (const auto& p : o.m_patches) {
        std::unique_ptr<Kit_Ci_MATRICE> copy;
        if (p) {
            std::unique_ptr<Kit_Ci_OBJET> d = p->duplique_objet();
            Kit_Ci_MATRICE::Cast(d.get());
            copy.reset(static_cast<Kit_Ci_MATRICE*>(d.release()));
        }
        block.push_back(std::move(copy));
    }
    m_patches.swap(block);
    noeuds_u = o.noeuds_u ? std::make_unique<Kit_Ci_MAT_DOUBLE>(*o.noeuds_u) : nullptr;
    noeuds_v = o.noeuds_v ? std::make_unique<Kit_Ci_MAT_DOUBLE>(*o.noeuds_v) : nullptr;
}

namespace {

// Span i (1-based), local parameter and derivative scale of x.
void Locate(const Kit_Ci_MAT_DOUBLE* breaks, double x, int& i, double& a, double& scale)
{
    if (breaks == nullptr || breaks->nl() < 2) {
        i = 1;
        a = x;
        scale = 1.0;
        return;
    }
    const int n = breaks->nl() - 1;
    // A parameter past the last breakpoint stays in the last span, one before the first falls in
    // span 1, and one on an inner breakpoint goes to the span that ends there.
    i = n;
    for (int k = 1; k <= n; ++k) {
        if (x <= (*breaks)[k]) {
            i = k;
            break;
        }
    }
    const double lo = (*breaks)[i - 1], hi = (*breaks)[i];
    if (std::fabs(hi - lo) > 1e-15) {
        a = (x - lo) / (hi - lo);
        // The whole range over the span's length turns a local derivative into one over the
        // normalised range. Breakpoints 0, 2, 10 and x = 4 give i = 2, a = 2 / 8 = 0.25 and scale
        // = 10 / 8 = 1.25.
        scale = ((*breaks)[n] - (*breaks)[0]) / (hi - lo);
    } else {
        a = 0.5;
        scale = 1.0;
    }
}

}  // namespace

int Kit_Ci_MULPATCH::evalue_grille(double u, double v, Kit_Ci_POINT& P,
                                   const Kit_Ci_PatchOutputs& out) const
{
    if (out.weight) *out.weight = 1.0;
    int i, j;
    double a, b, su, sv;
    Locate(noeuds_u.get(), u, i, a, su);
    Locate(noeuds_v.get(), v, j, b, sv);
    if (i > nl() || j > nc()) return 0;
    Kit_Ci_MATRICE* element = m_patches[static_cast<std::size_t>((i - 1) * nc() + (j - 1))].get();
    int r = 0;
    if (element != nullptr && element->IsA("541")) {
        r = static_cast<Kit_Ci_PATCHR*>(element)->evalue(a, b, P, out);
    } else if (element != nullptr && element->IsA("561")) {
        r = Kit_Ci_PATCH::Cast(element)->evalue(a, b, P, out);
    } else {
        return 0;
    }
    if (r == 2) return 2;
    if (out.du) {
        *out.du *= su;
        // Tested again at the new length; a 1 from the patch's own test on the local length is not
        // taken back.
        if (out.du->norm() < Ci_TOLERANCE::linear) r = 1;
    }
    if (out.dv) {
        *out.dv *= sv;
        if (out.dv->norm() < Ci_TOLERANCE::linear) r = 1;
    }
    if (out.duu) *out.duu *= su * su;
    if (out.dvv) *out.dvv *= sv * sv;
    if (out.duv) *out.duv *= su * sv;
    return r;
}
