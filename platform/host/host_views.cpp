/*
 * Looks up, adds and applies the numbered view orientations, and edits the list of named views. A
 * view's number is its index plus one, and views are only appended here, so adding one does not
 * renumber the others. Each orientation holds the rows X, Y, Z; world_to_view multiplies by the
 * rows and view_to_world by their transpose, which is the inverse only while the rows are
 * orthonormal. The find functions therefore normalise their input before they compare or add.
 */
#include "platform/host/host_views.h"

#include <cmath>
#include <cstring>

#include "platform/host/host_internals.h"
#include "platform/host/host_state.h"

namespace {

// Keeps every view number within int16_t, whose largest value is 32767.
constexpr size_t kMaxViews = 32000;
constexpr double kSame = 1e-9;

double Dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Writes out while still reading a and b, so out must be a different array from both.
void Cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool Normalize(double* v)
{
    const double len = std::sqrt(Dot(v, v));
    // Written as a negation so that a NaN length fails too; v is unchanged on failure.
    if (!(len > 1e-12) || !std::isfinite(len)) return false;
    for (int i = 0; i < 3; ++i) v[i] /= len;
    return true;
}

const std::array<double, 9>* View(int16_t number)
{
    const auto& views = host_state().in().views;
    if (number < 1 || static_cast<size_t>(number) > views.size()) return nullptr;
    return &views[static_cast<size_t>(number) - 1];
}

bool AddView(const std::array<double, 9>& m, int16_t* view)
{
    auto& views = host_state().in().views;
    if (views.size() >= kMaxViews) return false;
    views.push_back(m);
    *view = static_cast<int16_t>(views.size());
    return true;
}

// Adding can move the vector's elements and erasing shifts them, so all next pointers and the list
// head are rebuilt. Pointers to named views taken before an edit must not be kept.
void Relink(HostState& h)
{
    auto& named = h.in().named_views;
    for (size_t i = 0; i < named.size(); ++i)
        named[i].next = i + 1 < named.size() ? &named[i + 1] : nullptr;
    h.NamedViews = named.empty() ? nullptr : &named.front();
}

}  // namespace

void find_view_k(const double normal[3], int16_t* view, int mode, bool* found)
{
    *found = false;
    double n[3] = {normal[0], normal[1], normal[2]};
    if (!Normalize(n)) return;
    const auto& views = host_state().in().views;
    for (size_t i = 0; i < views.size(); ++i) {
        // The absolute value accepts the opposite direction as well. With the standard views,
        // (0,0,-5) becomes (0,0,-1) and matches view 1, the top, before the bottom view is
        // reached.
        if (std::fabs(std::fabs(Dot(&views[i][6], n)) - 1.0) <= kSame) {
            *view = static_cast<int16_t>(i + 1);
            *found = true;
            return;
        }
    }
    if (mode != 1) return;
    // A new view: its X axis by the arbitrary-axis rule, Y = Z x X.
    const double wy[3] = {0, 1, 0}, wz[3] = {0, 0, 1};
    double x[3], y[3];
    // Near the world Z axis, Z x n would almost vanish, so world Y is used instead. Otherwise n =
    // (0.6,0.8,0) gives x = (-0.8,0.6,0) and y = (0,0,1).
    if (std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64)
        Cross(wy, n, x);
    else
        Cross(wz, n, x);
    Normalize(x);
    Cross(n, x, y);
    *found = AddView({x[0], x[1], x[2], y[0], y[1], y[2], n[0], n[1], n[2]}, view);
}

void find_view_m(const double m[9], int16_t* view, int mode, bool* found)
{
    *found = false;
    // The third row of m is not read: Z is recomputed as X x Y, so the result is right-handed.
    double x[3] = {m[0], m[1], m[2]}, y[3] = {m[3], m[4], m[5]}, z[3];
    if (!Normalize(x)) return;
    // X keeps its direction and Y loses its part along X: (1,0,0) with (1,1,0) gives Y = (0,1,0).
    // Parallel rows leave nothing of Y and fail below.
    const double d = Dot(x, y);
    for (int i = 0; i < 3; ++i) y[i] -= d * x[i];
    if (!Normalize(y)) return;
    Cross(x, y, z);
    const std::array<double, 9> want = {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
    const auto& views = host_state().in().views;
    for (size_t i = 0; i < views.size(); ++i) {
        bool same = true;
        // Signed entries are compared, so unlike in find_view_k an opposite orientation is a
        // different view.
        for (int k = 0; k < 9 && same; ++k) same = std::fabs(views[i][k] - want[k]) <= 1e-7;
        if (same) {
            *view = static_cast<int16_t>(i + 1);
            *found = true;
            return;
        }
    }
    if (mode == 1) *found = AddView(want, view);
}

bool world_to_view(const double p[3], int16_t view, double out[3])
{
    const auto* m = View(view);
    // The copy lets out be the same array as p.
    const double q[3] = {p[0], p[1], p[2]};
    if (m == nullptr) {
        for (int i = 0; i < 3; ++i) out[i] = q[i];
        return false;
    }
    for (int r = 0; r < 3; ++r) out[r] = Dot(&(*m)[r * 3], q);
    return true;
}

bool view_to_world(const double p[3], int16_t view, double out[3])
{
    const auto* m = View(view);
    const double q[3] = {p[0], p[1], p[2]};
    if (m == nullptr) {
        for (int i = 0; i < 3; ++i) out[i] = q[i];
        return false;
    }
    // Reads the matrix by columns. In the front view, depth (0,0,1) becomes world (0,-1,0).
    for (int c = 0; c < 3; ++c) out[c] = (*m)[c] * q[0] + (*m)[3 + c] * q[1] + (*m)[6 + c] * q[2];
    return true;
}

bool get_view_matrix(int16_t view, double m[9])
{
    const auto* v = View(view);
    if (v == nullptr) return false;
    std::memcpy(m, v->data(), 9 * sizeof(double));
    return true;
}

int host_view_count()
{
    return static_cast<int>(host_state().in().views.size());
}

void named_view_manager(const view_ent* rec, int op, const char* text, bool* flag)
{
    HostState& h = host_state();
    auto& named = h.in().named_views;
    bool ok = false;
    if (op == 1) {
        view_ent copy = *rec;
        // Guarantees a terminated name whatever the caller's record holds.
        copy.name[sizeof copy.name - 1] = 0;
        named.push_back(copy);
        ok = true;
    } else if (op == 2) {
        for (auto it = named.begin(); it != named.end();) {
            // The walk goes on after a match, so duplicates go too; success means at least one was
            // removed.
            if (std::strncmp(it->name, rec->name, sizeof it->name) == 0) {
                it = named.erase(it);
                ok = true;
            } else {
                ++it;
            }
        }
    }
    Relink(h);
    if (flag) *flag = ok;
}
