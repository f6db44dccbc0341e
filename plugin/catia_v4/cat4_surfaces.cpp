// Planes, NURBS curves and surfaces, parametric (patch) surfaces, volumes
// and skins.
#include "plugin/catia_v4/cat4_surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "plugin/catia_v4/cat4_block.h"
#include "plugin/catia_v4/cat4_plugin.h"
#include "plugin/catia_v4/cat4_read.h"
#include "plugin/catia_v4/cat4_surface_internal.h"
#include "plugin/catia_v4/cat4_surface_plugin.h"
#include "plugin/catia_v4/cat4_wire.h"
#include "plugin/shell/mc_axis_planes.h"
#include "plugin/shell/mc_tools.h"

namespace {

// Most faces of one volume or skin.
constexpr int kMaxVolumeFaces = 1 << 20;
// Most knots in one direction (the host keeps counts in 16 bits), and the
// highest order (its degree in 8 bits).
constexpr int kMaxNurbsCount = 32767;
constexpr int kMaxNurbsOrder = 256;

// Factor from the model's lengths to the host's. Here it multiplies points and patch coefficients,
// but not plane directions, knots, weights or parameter ranges.
double Unit() { return cat4_read_state().unit; }

// The host takes a blanked flag, the opposite of `show`: 0 becomes 1 and other values become 0.
int Blanked(int show) { return show == 0 ? 1 : 0; }

bool Finite(const double* values, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k)
        if (!std::isfinite(values[k])) return false;
    return true;
}

// Knots that never decrease, finite, and not all equal.
bool KnotsUsable(const double* knots, int count)
{
    if (count < 2 || !Finite(knots, static_cast<std::size_t>(count))) return false;
    for (int k = 1; k < count; ++k)
        if (knots[k] < knots[k - 1]) return false;
    return knots[count - 1] > knots[0];
}

// Weights must be finite and above zero, since a rational pole is stored multiplied by its weight
// and a weight of 0 would wipe out its position.
bool WeightsUsable(const double* weights, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k)
        if (!std::isfinite(weights[k]) || !(weights[k] > 0)) return false;
    return true;
}

// Weights that all lie within 1e-12 of 1 make a plain curve or surface. Equal weights of 2 still
// count as rational.
bool Rational(const double* weights, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k)
        if (std::fabs(weights[k] - 1.0) > 1e-12) return true;
    return false;
}

// Host control points: (x, y, z) times the unit factor, or (w, w x, w y,
// w z) when rational. Poles are lengths; weights are not.
void AppendPoles(std::vector<double>& data, const double* poles, const double* weights,
                 std::size_t count, bool rational, double unit)
{
    for (std::size_t k = 0; k < count; ++k) {
        // Example: pole (1, 2, 3) with weight 2 and unit factor 10 appends 2, 20, 40, 60 when
        // rational, and 10, 20, 30 when not.
        const double w = rational ? weights[k] : 1.0;
        if (rational) data.push_back(w);
        for (int c = 0; c < 3; ++c) data.push_back(w * poles[k * 3 + c] * unit);
    }
}

// The plug-in reads a NURBS block by the counts in its header (layouts in
// v4p_api_surfaces.h): they must lie within what was read.
bool NurbsCurveBlockFits(const std::vector<double>& block)
{
    // Order, pole count and knot count are 16-bit values at bytes 0, 2 and 4. The size needed is 4
    // header doubles, the knots, and four doubles per pole: 4 poles with 8 knots need 4 + 8 + 16 =
    // 28.
    const Cat4BlockView view(block);
    int order = 0, poles = 0, knots = 0;
    if (!view.Short(0, &order) || !view.Short(2, &poles) || !view.Short(4, &knots)) return false;
    if (order < 1 || poles < 1 || knots < 1) return false;
    return 4 + static_cast<std::size_t>(knots) + 4 * static_cast<std::size_t>(poles) <=
           block.size();
}

bool NurbsSurfaceBlockFits(const std::vector<double>& block)
{
    // The pole counts sit at bytes 4 and 6 and the knot counts at bytes 8 and 10. A net of 4 x 4
    // poles with 8 knots each way needs 6 + 8 + 8 + 64 = 86 doubles. The counts are widened before
    // the product so that it is not formed in int.
    const Cat4BlockView view(block);
    int up = 0, vp = 0, uk = 0, vk = 0;
    if (!view.Short(4, &up) || !view.Short(6, &vp) || !view.Short(8, &uk) || !view.Short(10, &vk))
        return false;
    if (up < 1 || vp < 1 || uk < 1 || vk < 1) return false;
    return 6 + static_cast<std::size_t>(uk) + static_cast<std::size_t>(vk) +
               4 * static_cast<std::size_t>(up) * static_cast<std::size_t>(vp) <=
           block.size();
}

void Loss(const char* kind, const std::string& why, int entity)
{
    cat4_ReportLoss(kind, why, entity);
}

}  // namespace

// ---------------------------------------------------------------------------

void cat4_FreePluginBlock(void* block)
{
    // Without a bound odxfree the block is left as it is; calling through the null pointer would
    // crash.
    if (block != nullptr && cat4_fn().odxfree != nullptr) cat4_fn().odxfree(block);
}

std::uint32_t cat4_ReverseBits(std::uint32_t value)
{
    // Takes the lowest bit of value and pushes it in at the low end of out, 32 times, so the first
    // bit taken ends highest: 1 gives 0x80000000 and 6 gives 0x60000000. The mapping is one to
    // one, so different entities keep different keys.
    std::uint32_t out = 0;
    for (int bit = 0; bit < 32; ++bit) {
        out = (out << 1) | (value & 1u);
        value >>= 1;
    }
    return out;
}

bool cat4_RaiseUseCount(db_list_ent_type* entity)
{
    // Works on a copy of the record: read it, raise the count, write it back. Nothing is written
    // when the entity is null or cannot be read.
    ent e;
    zero_ent(e);
    if (entity == nullptr || get_ent_from_eptr(entity, &e) != 0) return false;
    ++e.use_count;
    return rewrite_ent(&e, 0) == 0;
}

db_list_ent_type* cat4_StoreBase(surf_type& surface, std::uint8_t colour, int level)
{
    // The 1 stores the surface blanked, as a base is not meant to be seen beside the face trimmed
    // from it. On null the surface data still belongs to the caller, which has to free it.
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&surface, colour, level, 1, &out);
    if (out == nullptr) return nullptr;
    cat4_RaiseUseCount(out);
    return out;
}

// --- planes ----------------------------------------------------------------

void cat4_ImportPlane(int entity, std::uint8_t colour, int level, int show)
{
    // The main level is tested last, so it wins when both settings are on.
    const ReadV4Settings& settings = cat4_Settings();
    if (settings.load_axis_plane_in_user_level) level = settings.planes_level;
    if (settings.load_in_main_level) level = host_state().main_level;
    std::vector<double> block;
    if (cat4_ReadBlock(entity, block, Cat4BlockSize::kExact) < 0 || block.size() < 9 ||
        !Finite(block.data(), 9)) {
        Loss("plane", "its block cannot be read", entity);
        return;
    }
    const double unit = Unit();
    // The nine doubles are three rows, for x, y and z, each holding origin, first direction,
    // second direction. The origin is therefore at 0, 3 and 6, and it alone is a length and takes
    // the unit factor.
    const double origin[3] = {block[0] * unit, block[3] * unit, block[6] * unit};
    const double first[3] = {block[1], block[4], block[7]};
    const double second[3] = {block[2], block[5], block[8]};
    mc_PlaneAdd("", origin, first, second, colour, level, show == 0);
}

// --- NURBS curves and surfaces -------------------------------------------------

void cat4_ImportNurbsCurve(int entity, std::uint8_t colour, int /*line_style*/, int level, int show)
{
    // The order of steps matters: the counts in the block are checked before utbcrdat, which reads
    // by them, and what it returns is checked again before use. After that call failures only fill
    // `why`, so control reaches the releases at the end on each path.
    const Cat4SurfaceFunctions& fn = cat4_fn_surfaces();
    std::vector<double> block;
    if (fn.utbcrdat == nullptr || cat4_ReadBlock(entity, block, Cat4BlockSize::kPlus50) < 0) {
        Loss("NURBS curve", "its block cannot be read", entity);
        return;
    }
    if (!NurbsCurveBlockFits(block)) {
        Loss("NURBS curve", "its counts exceed its block", entity);
        return;
    }
    int n_knots = 0, n_poles = 0, order = 0;
    double range[2] = {0, 0};
    double *knots = nullptr, *poles = nullptr, *weights = nullptr;
    const int status =
        fn.utbcrdat(block.data(), &n_knots, &knots, range, &n_poles, &poles, &weights, &order);
    std::string why;
    // The tests build on each other: pointers first, then counts, then the values, because the
    // value tests read as many doubles as the counts say. A cubic has order 4, so 4 poles need
    // exactly 8 knots. Comparing n_poles with kMaxNurbsCount - order keeps the sum from
    // overflowing and the knot count within 16 bits.
    if (status < 0 || knots == nullptr || poles == nullptr || weights == nullptr) {
        why = "the plug-in cannot read its data";
    } else if (order < 2 || order > kMaxNurbsOrder || n_poles < order ||
               n_poles > kMaxNurbsCount - order || n_knots != n_poles + order) {
        why = "its order, pole and knot counts do not agree";
    } else if (!KnotsUsable(knots, n_knots) ||
               !Finite(poles, static_cast<std::size_t>(n_poles) * 3) ||
               !WeightsUsable(weights, static_cast<std::size_t>(n_poles)) ||
               !std::isfinite(range[0]) || !std::isfinite(range[1])) {
        why = "its knots, poles or weights are not usable";
    }
    if (why.empty()) {
        const std::size_t count = static_cast<std::size_t>(n_poles);
        const bool rational = Rational(weights, count);
        // The host record takes one array, knots first and poles after them. nb.data points into
        // this vector, so it has to live until put_nurbs_in_db returns.
        std::vector<double> data(knots, knots + n_knots);
        AppendPoles(data, poles, weights, count, rational, Unit());
        nb_type nb{};
        nb.n_knots = static_cast<int16_t>(n_knots);
        nb.n_poles = static_cast<int16_t>(n_poles);
        // The host keeps the degree, one less than the order; the limit of 256 on the order makes
        // 255 the largest value stored here.
        nb.degree = static_cast<uint8_t>(order - 1);
        nb.dim = rational ? 4 : 3;
        nb.flags = 0x4;
        nb.t0 = range[0];
        nb.t1 = range[1];
        nb.one = 1;
        nb.data = data.data();
        db_list_ent_type* out = nullptr;
        attributes attrib = host_state().main_attrib;
        put_nurbs_in_db(&nb, colour, level, &attrib, Blanked(show), &out);
        if (out == nullptr) why = "the host refused it: " + host_last_error();
    }
    if (!why.empty()) Loss("NURBS curve", why, entity);
    // Reached on success and on failure alike. A pointer the plug-in did not fill is still null
    // and is ignored.
    cat4_FreePluginBlock(knots);
    cat4_FreePluginBlock(poles);
    cat4_FreePluginBlock(weights);
}

void cat4_ImportNurbsSurface(int entity, std::uint8_t colour, int level, int show)
{
    // Follows the same order as the curve writer: block counts, plug-in call, returned counts,
    // returned values, store, release. Both directions have to pass before anything is built.
    const Cat4SurfaceFunctions& fn = cat4_fn_surfaces();
    std::vector<double> block;
    if (fn.utbsrdat == nullptr || cat4_ReadBlock(entity, block, Cat4BlockSize::kPlus50) < 0) {
        Loss("NURBS surface", "its block cannot be read", entity);
        return;
    }
    if (!NurbsSurfaceBlockFits(block)) {
        Loss("NURBS surface", "its counts exceed its block", entity);
        return;
    }
    int nuk = 0, nvk = 0, nup = 0, nvp = 0, uorder = 0, vorder = 0;
    double urange[2] = {0, 0}, vrange[2] = {0, 0};
    double *uknots = nullptr, *vknots = nullptr, *poles = nullptr, *weights = nullptr;
    const int status = fn.utbsrdat(block.data(), &nuk, &uknots, &nvk, &vknots, urange, vrange, &nup,
                                   &nvp, &poles, &weights, &uorder, &vorder);
    std::string why;
    if (status < 0 || uknots == nullptr || vknots == nullptr || poles == nullptr ||
        weights == nullptr) {
        why = "the plug-in cannot read its data";
    } else if (uorder < 2 || vorder < 2 || nup < uorder || nvp < vorder ||
               uorder > kMaxNurbsOrder || vorder > kMaxNurbsOrder ||
               nup > kMaxNurbsCount - uorder || nvp > kMaxNurbsCount - vorder ||
               nuk != nup + uorder || nvk != nvp + vorder) {
        why = "its orders, pole and knot counts do not agree";
    } else {
        // Computed in size_t, as 32767 poles each way times three coordinates would not fit an
        // int.
        const std::size_t count = static_cast<std::size_t>(nup) * static_cast<std::size_t>(nvp);
        if (!KnotsUsable(uknots, nuk) || !KnotsUsable(vknots, nvk) || !Finite(poles, count * 3) ||
            !WeightsUsable(weights, count) || !Finite(urange, 2) || !Finite(vrange, 2)) {
            why = "its knots, poles or weights are not usable";
        } else {
            const bool rational = Rational(weights, count);
            // Unlike the curve, a surface keeps knots and poles in two arrays. The u knots come
            // first and the v knots follow directly. Both vectors must outlive the put_surf_in_db
            // call, since the record only points to them.
            std::vector<double> knots(uknots, uknots + nuk);
            knots.insert(knots.end(), vknots, vknots + nvk);
            std::vector<double> points;
            points.reserve(count * (rational ? 4 : 3));
            AppendPoles(points, poles, weights, count, rational, Unit());
            surf_type s{};
            s.type = SURF_NURBS;
            s.u0 = urange[0];
            s.u1 = urange[1];
            s.v0 = vrange[0];
            s.v1 = vrange[1];
            s.nurbs.n_u_knots = static_cast<uint16_t>(nuk);
            s.nurbs.n_v_knots = static_cast<uint16_t>(nvk);
            s.nurbs.n_u_pts = static_cast<uint16_t>(nup);
            s.nurbs.n_v_pts = static_cast<uint16_t>(nvp);
            s.nurbs.dim = rational ? 4 : 3;
            s.nurbs.u_degree = static_cast<uint8_t>(uorder - 1);
            s.nurbs.v_degree = static_cast<uint8_t>(vorder - 1);
            s.nurbs.rat_flags = rational ? 0 : 1;
            s.nurbs.knots = knots.data();
            s.nurbs.pts = points.data();
            s.nurbs.one = 1;
            db_list_ent_type* out = nullptr;
            put_surf_in_db(&s, colour, level, Blanked(show), &out);
            if (out == nullptr) why = "the host refused it: " + host_last_error();
        }
    }
    if (!why.empty()) Loss("NURBS surface", why, entity);
    cat4_FreePluginBlock(uknots);
    cat4_FreePluginBlock(vknots);
    cat4_FreePluginBlock(poles);
    cat4_FreePluginBlock(weights);
}

// --- parametric surfaces ---------------------------------------------------------

bool cat4_ParsePatchBlock(const std::vector<double>& block, Cat4PatchLayout& layout,
                          std::string* why)
{
    // A block is 4 header doubles, then the patch records one behind the other. A record opens
    // with its length in doubles and its two orders as 16-bit values, and its coefficients start 5
    // doubles in. Two by three patches of orders 4 x 4 take 5 + 48 = 53 doubles each, 322 in all.
    const Cat4BlockView view(block);
    int nu = 0, nv = 0;
    if (!view.Short(0, &nu) || !view.Short(2, &nv) || nu < 1 || nv < 1) {
        if (why) *why = "its patch counts are missing or not positive";
        return false;
    }
    // Every record takes at least 8 doubles (a header, four unused, one
    // coefficient per coordinate), so the block bounds the patch count.
    const std::size_t patches = static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv);
    // The size is tested against 4 first because the subtraction is unsigned and would wrap to a
    // huge number. The bound also keeps the reserve below from asking for more than the block can
    // justify.
    if (block.size() < 4 || patches > (block.size() - 4) / 8) {
        if (why)
            *why = std::to_string(nu) + " x " + std::to_string(nv) + " patches exceed its " +
                   std::to_string(block.size()) + " doubles";
        return false;
    }
    Cat4PatchLayout out;
    out.nu = nu;
    out.nv = nv;
    out.patches.reserve(patches);
    std::size_t at = 4;
    for (std::size_t k = 0; k < patches; ++k) {
        int length = 0, j = 0, i = 0;
        if (!view.Short(at * 8, &length) || !view.Short(at * 8 + 2, &j) ||
            !view.Short(at * 8 + 4, &i)) {
            if (why) *why = "patch " + std::to_string(k) + " lies beyond its end";
            return false;
        }
        if (j < 1 || i < 1 || j > kCat4MaxPatchOrder || i > kCat4MaxPatchOrder) {
            if (why)
                *why = "patch " + std::to_string(k) + " has orders " + std::to_string(j) + " x " +
                       std::to_string(i);
            return false;
        }
        // The length may exceed what the orders need, and the surplus is skipped, but it may not
        // be less. The negative test comes before the cast, which would turn -1 into a huge
        // length. Only the coefficients must lie within the block, not the surplus of the last
        // record.
        const std::size_t need = 5 + 3 * static_cast<std::size_t>(i) * static_cast<std::size_t>(j);
        if (length < 0 || static_cast<std::size_t>(length) < need || at + need > block.size() ||
            !Finite(block.data() + at + 5, need - 5)) {
            if (why)
                *why = "patch " + std::to_string(k) + " at double " + std::to_string(at) +
                       " does not hold its coefficients";
            return false;
        }
        out.patches.push_back({at, j, i});
        out.max_j = std::max(out.max_j, j);
        out.max_i = std::max(out.max_i, i);
        at += static_cast<std::size_t>(length);
    }
    // The caller's layout is replaced only here, so a failed parse leaves it untouched.
    layout = std::move(out);
    return true;
}

db_list_ent_type* cat4_ImportPatchSurface(int entity, std::uint8_t colour, int level, int as_base,
                                          int show)
{
    // A hit in the walk's map returns the entity as it was stored: colour, level, as_base and show
    // of this call are not applied, and the use count is not changed here.
    Cat4ReadState& st = cat4_read_state();
    const std::uint32_t key = cat4_ReverseBits(static_cast<std::uint32_t>(entity));
    if (st.surfaces != nullptr) {
        const auto found = st.surfaces->find(key);
        if (found != st.surfaces->end()) return found->second;
    }
    if (cat4_fn_surfaces().rdentuse != nullptr) cat4_fn_surfaces().rdentuse(entity);
    std::vector<double> block;
    Cat4PatchLayout layout;
    std::string why;
    if (cat4_ReadBlock(entity, block, Cat4BlockSize::kPlus50) < 0) {
        why = "its block cannot be read";
    } else {
        cat4_ParsePatchBlock(block, layout, &why);
    }
    if (!why.empty()) {
        Loss("parametric surface", why, entity);
        return nullptr;
    }
    // The host holds one pair of orders for the whole surface, so the largest u and v orders among
    // the patches size each of them.
    surf_type s = mc_PatchSurfaceRecord(layout.nu, layout.nv, layout.max_j, layout.max_i);
    // Frees whatever part was allocated and sets the stop flag, which ends loops that test it,
    // such as the one over a volume's faces.
    if (!mc_AllocSurfDataPtr(&s, true) || s.patch.coef == nullptr) {
        free_surf_data_ptr(&s);
        st.stop = true;
        Loss("parametric surface", "the host has no room for its data", entity);
        return nullptr;
    }
    // Host patch (i, j) is block j x nu + i; in it the vector of u^a v^b sits
    // at b x u_order + a. Rows and columns a patch lacks stay zero.
    const double unit = Unit();
    // Each patch takes the full size even when its own orders are lower. With patches of 4 x 4 and
    // 6 x 4 the largest orders are 6 and 4, so both take 6 x 4 x 3 = 72 doubles.
    const std::size_t per_patch =
        static_cast<std::size_t>(layout.max_j) * static_cast<std::size_t>(layout.max_i) * 3;
    std::fill(s.patch.coef, s.patch.coef + per_patch * layout.patches.size(), 0.0);
    for (int i = 0; i < layout.nu; ++i) {
        for (int j = 0; j < layout.nv; ++j) {
            // The patch order is transposed, as the block runs v fastest and the host u fastest.
            // With nu 2 and nv 3, patch (1, 0) is record 1 x 3 + 0 = 3 in the block and patch 0 x
            // 2 + 1 = 1 in the host.
            const Cat4PatchRecord& p = layout.patches[static_cast<std::size_t>(i) * layout.nv + j];
            double* out = s.patch.coef + (static_cast<std::size_t>(j) * layout.nu + i) * per_patch;
            // The block keeps the x coefficients of a patch together, then y, then z, while the
            // host interleaves them. For orders 4 x 4 and a largest u order of 6, the y value of
            // u^1 v^2 comes from p.at + 5 + 9 + 16 and goes to (2 x 6 + 1) x 3 + 1 = 40.
            const std::size_t plane = static_cast<std::size_t>(p.i) * p.j;
            for (int b = 0; b < p.i; ++b) {
                for (int a = 0; a < p.j; ++a) {
                    const std::size_t from = p.at + 5 + static_cast<std::size_t>(b) * p.j + a;
                    double* to = out + (static_cast<std::size_t>(b) * layout.max_j + a) * 3;
                    for (int c = 0; c < 3; ++c) to[c] = block[from + c * plane] * unit;
                }
            }
        }
    }
    db_list_ent_type* out = nullptr;
    if (as_base) {
        out = cat4_StoreBase(s, colour, level);
    } else {
        put_surf_in_db(&s, colour, level, Blanked(show), &out);
    }
    // The coefficients are freed here only after a refusal; after a successful store this function
    // leaves them alone.
    if (out == nullptr) {
        free_surf_data_ptr(&s);
        Loss("parametric surface", "the host refused it: " + host_last_error(), entity);
    }
    // A null is remembered too, so a surface the host refused is not tried and reported again
    // within the walk. Failures before this point return early and leave no entry.
    if (st.surfaces != nullptr) (*st.surfaces)[key] = out;
    return st.stop ? nullptr : out;
}

// --- volumes and skins -------------------------------------------------------------

void cat4_ImportVolumeFaces(int entity, std::uint8_t colour, int level, int workspace, int set,
                            int show)
{
    const Cat4SurfaceFunctions& fn = cat4_fn_surfaces();
    const Cat4CoreFunctions& core = cat4_fn();
    int count = 0;
    int* faces = nullptr;
    // The list is released on the failure paths as well, since the call may have set the pointer
    // before it failed.
    if (fn.rdvolfac == nullptr || fn.rdvolfac(entity, &count, &faces) < 0) {
        Loss("volume", "its faces cannot be read", entity);
        cat4_FreePluginBlock(faces);
        return;
    }
    // An empty volume with no list is accepted and simply imports nothing; a positive count needs
    // a list.
    if (count < 0 || count > kMaxVolumeFaces || (count > 0 && faces == nullptr)) {
        Loss("volume", "its face list of " + std::to_string(count) + " faces is not usable",
             entity);
        cat4_FreePluginBlock(faces);
        return;
    }
    // The stop flag is tested before each face, so a face that runs out of room ends the walk but
    // the list is still released below.
    for (int k = 0; k < count && !cat4_read_state().stop; ++k) {
        const int face = faces[k];
        int face_show = 0, unused1 = 0, colour_index = 0, unused2 = 0, style = 0, layer = 0;
        int type = 0, subtype = 0;
        // The caller's colour stays when the attributes or the type cannot be read. Of the
        // attributes only the colour index is used: the faces take the volume's level and show.
        std::uint8_t face_colour = colour;
        if (core.rdentatt != nullptr && core.rdentype != nullptr &&
            core.rdentatt(workspace, set, 0, face, &face_show, &unused1, &colour_index, &unused2,
                          &style, &layer) >= 0 &&
            core.rdentype(face, &type, &subtype) >= 0) {
            face_colour = cat4_EntityColor(face, colour_index, type, subtype);
        }
        cat4_ImportFace(face, face_colour, level, show, 0);
    }
    cat4_FreePluginBlock(faces);
}
