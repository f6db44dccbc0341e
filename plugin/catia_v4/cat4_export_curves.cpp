/*
 * Turns curves and surfaces into the flat arrays of doubles that the plug-in's wrcrv3D and wrsurf
 * take. Splines and patch surfaces are already polynomials, so their coefficients are only
 * rearranged and trimmed. NURBS forms are first approximated within the tolerance of the settings,
 * and other surfaces are converted to NURBS before that. Offsets are built as new patches, after
 * the sign of the distance has been settled against the base surface. Curves all end in
 * cat4_WriteSpline and surfaces in cat4_WritePatchSurface, where an empty record means the input
 * was unusable and gives -1.
 */
#include "plugin/catia_v4/cat4_export_curves.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "plugin/catia_v4/cat4_exports.h"
#include "plugin/catia_v4/cat4_plugin_write_surf.h"
#include "plugin/import_v5/cat5_v4_approx.h"
#include "plugin/shell/settings.h"

namespace {

// What a V4 record may hold: 16-bit counts.
constexpr int kMaxCount = 32767;

// Coordinate x of vector i of an array of vectors of dim doubles (0 beyond
// the vector's own coordinates).
double Coord(const double* vectors, int dim, int i, int x)
{
    return x < dim ? vectors[static_cast<size_t>(i) * dim + x] : 0.0;
}

// Drops zero vectors from the highest power down and keeps at least the constant one. With k = 4
// and the last two vectors zero it returns 2. Only the first three coordinates are tested, as no
// others reach the record.
int CountCoefficients(int k, const double* vectors, int dim)
{
    for (int m = k; m >= 2; --m) {
        for (int x = 0; x < std::min(dim, 3); ++x) {
            if (Coord(vectors, dim, m - 1, x) != 0.0) return m;
        }
    }
    return 1;
}

// The vector of u power a and v power b of a patch of ku x kv vectors (0
// beyond them, so that a patch of order 1 is padded to the two
// coefficients every V4 patch holds).
double PatchCoord(const double* patch, int ku, int kv, int dim, int a, int b, int x)
{
    if (a >= ku || b >= kv || x >= dim) return 0.0;
    // Powers of u run fastest: with ku = 4, the vector of u power 1 and v power 2 is number 2 * 4
    // + 1 = 9.
    return patch[(static_cast<size_t>(b) * ku + a) * dim + x];
}

// Finds the smallest counts, at least 2 each way, that still hold every nonzero vector. If the
// only nonzero vector is that of u power 1 and v power 2, the result is nu = 2 and nv = 3.
void ReduceCoefficients(int ku, int kv, int dim, const double* patch, int* nu, int* nv)
{
    auto nonzero = [&](int a, int b) {
        for (int x = 0; x < std::min(dim, 3); ++x)
            if (PatchCoord(patch, ku, kv, dim, a, b, x) != 0.0) return true;
        return false;
    };
    *nv = 2;
    for (int b = kv; b >= 2; --b) {
        bool any = false;
        for (int a = 0; a < ku && !any; ++a) any = nonzero(a, b - 1);
        if (any) {
            *nv = b;
            break;
        }
    }
    *nu = 2;
    for (int a = ku; a >= 2; --a) {
        bool any = false;
        // Powers of v from *nv up were just found to be zero, so nv has to be settled before nu.
        for (int b = 0; b < *nv && !any; ++b) any = nonzero(a - 1, b);
        if (any) {
            *nu = a;
            break;
        }
    }
}

// The parameter box of a surface: its domain, or [0, U] x [0, V] for a
// patch surface whose domain is not set.
void SurfaceBox(const surf_type& s, double box[4])
{
    box[0] = s.u0;
    box[1] = s.u1;
    box[2] = s.v0;
    box[3] = s.v1;
    if (s.type == SURF_PATCHES && !(s.u1 > s.u0 && s.v1 > s.v0)) {
        box[0] = box[2] = 0;
        box[1] = s.patch.n_u;
        box[3] = s.patch.n_v;
    }
}

}  // namespace

// Falls back to a static default object, so the reference is valid even when the service has no
// settings.
const WriteV4Settings& cat4_ExportSettings()
{
    static const WriteV4Settings defaults;
    const WriteV4Settings* set = cat4_WriteSettings();
    return set != nullptr ? *set : defaults;
}

// The double only carries bits, low byte first, and its numeric value means nothing. Shorts 17, 2,
// 3 become the bytes 17 0 2 0 3 0 0 0.
double cat4_PackShorts(std::uint16_t a, std::uint16_t b, std::uint16_t c)
{
    const unsigned char bytes[8] = {static_cast<unsigned char>(a),
                                    static_cast<unsigned char>(a >> 8),
                                    static_cast<unsigned char>(b),
                                    static_cast<unsigned char>(b >> 8),
                                    static_cast<unsigned char>(c),
                                    static_cast<unsigned char>(c >> 8),
                                    0,
                                    0};
    double d;
    std::memcpy(&d, bytes, 8);
    return d;
}

// Reverses cat4_PackShorts; the fourth short is 0 for a value made there.
void cat4_UnpackShorts(double d, std::uint16_t out[4])
{
    unsigned char bytes[8];
    std::memcpy(bytes, &d, 8);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

int cat4_CountCurveCoefficients(int k, const double* vectors)
{
    return CountCoefficients(k, vectors, 3);
}

void cat4_ReducePatchCoefficients(int ku, int kv, const double* patch, int* nu, int* nv)
{
    ReduceCoefficients(ku, kv, 3, patch, nu, nv);
}

// Gives four leading doubles, then one block per segment, or an empty vector when the spline
// cannot be written. All segments are stored, even those outside the used range, which only the
// leading doubles describe.
std::vector<double> cat4_SplineRecord(const spline& sp)
{
    const int n = sp.n_segs, k = sp.order, dim = sp.dim;
    if (n < 1 || k < 1 || dim < 1 || sp.coef == nullptr) return {};
    double t0 = sp.t0, t1 = sp.t1;
    // Must come before the casts to int below, which are undefined for NaN or infinity.
    if (!std::isfinite(t0) || !std::isfinite(t1)) return {};
    // An empty or reversed range stands for the whole spline.
    if (!(t1 > t0)) {
        t0 = 0;
        t1 = n;
    }
    t0 = std::clamp(t0, 0.0, static_cast<double>(n));
    t1 = std::clamp(t1, 0.0, static_cast<double>(n));
    // The segments used (from 1) and the parameters local to them.
    const int first = t0 == 0 ? 1 : static_cast<int>(std::ceil(t0));
    // With n = 5, t0 = 1.25 and t1 = 3, first is 2 and last is 3, and the local parameters are
    // 0.25 and 1. The max keeps last from falling below first when both ends are clamped to 0.
    const int last = std::max(first, static_cast<int>(std::ceil(t1)));
    // Sized for segments that keep all k coefficients; the resize at the end cuts off what
    // trimming saved.
    std::vector<double> record(static_cast<size_t>(n) * (3 * k + 4) + 4, 0.0);
    record[0] =
        cat4_PackShorts(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last));
    record[1] = t0 - first + 1;
    record[2] = t1 - last + 1;
    record[3] = cat4_PackShorts(static_cast<std::uint16_t>(n), 0);
    size_t at = 4;
    for (int s = 0; s < n; ++s) {
        const double* vectors = sp.coef + static_cast<size_t>(s) * k * dim;
        const int m = CountCoefficients(k, vectors, dim);
        // The block length counts this double too. With m = 2 it is 10: the header, two values
        // each for x, y and z, and three doubles left at zero.
        record[at] =
            cat4_PackShorts(static_cast<std::uint16_t>(3 * m + 4), static_cast<std::uint16_t>(m));
        for (int x = 0; x < 3; ++x)
            for (int i = 0; i < m; ++i) record[at + 1 + x * m + i] = Coord(vectors, dim, i, x);
        at += static_cast<size_t>(3 * m + 4);
    }
    record.resize(at);
    return record;
}

// The result has four doubles, of which the first holds the patch counts, then one block per
// patch. It is empty when the surface is of another type or has counts out of range.
std::vector<double> cat4_PatchSurfaceRecord(const surf_type& s)
{
    if (s.type != SURF_PATCHES) return {};
    const auto& p = s.patch;
    const int u = p.n_u, v = p.n_v, ku = p.u_order, kv = p.v_order, dim = p.dim;
    if (u < 1 || v < 1 || u > kMaxCount || v > kMaxCount || ku < 1 || kv < 1 || dim < 1 ||
        p.coef == nullptr)
        return {};
    const size_t block = static_cast<size_t>(ku) * kv * dim;
    std::vector<double> record(4, 0.0);
    record[0] = cat4_PackShorts(static_cast<std::uint16_t>(u), static_cast<std::uint16_t>(v));
    for (int i = 0; i < u; ++i) {
        for (int j = 0; j < v; ++j) {
            // The host stores patches with u running fastest, while the record runs through v
            // first; hence the index is not the loop order.
            const double* patch = p.coef + (static_cast<size_t>(j) * u + i) * block;
            int nu = 2, nv = 2;
            ReduceCoefficients(ku, kv, dim, patch, &nu, &nv);
            const size_t at = record.size();
            record.resize(at + 5 + 3 * static_cast<size_t>(nu) * nv, 0.0);
            // With nu = 4 and nv = 2 the block has 3 * 8 + 5 = 29 doubles. Coefficients start at
            // the sixth, all x before y before z, and the four doubles after the header stay zero.
            record[at] =
                cat4_PackShorts(static_cast<std::uint16_t>(3 * nu * nv + 5),
                                static_cast<std::uint16_t>(nu), static_cast<std::uint16_t>(nv));
            for (int x = 0; x < 3; ++x)
                for (int b = 0; b < nv; ++b)
                    for (int a = 0; a < nu; ++a)
                        record[at + 5 + static_cast<size_t>(x) * nu * nv +
                               static_cast<size_t>(b) * nu + a] =
                            PatchCoord(patch, ku, kv, dim, a, b, x);
        }
    }
    return record;
}

int cat4_WriteSpline(const ent& e)
{
    if (e.kind != ENT_SPLINE) return -1;
    const std::vector<double> record = cat4_SplineRecord(e.sp);
    const auto& fn = cat4_fn_write_surf();
    if (record.empty() || fn.wrcrv3D == nullptr) return -1;
    return fn.wrcrv3D(0, record.data());
}

int cat4_WriteNurbsCurve(const ent& e)
{
    CCat4CurveApprox approx(e, cat4_ExportSettings().nurbs_conv_tol);
    // The entity comes from approx, which therefore has to stay in scope until the spline is
    // written.
    const ent* spline = approx.Approximate();
    return spline != nullptr ? cat4_WriteSpline(*spline) : -1;
}

int cat4_WritePatchSurface(const ent& e)
{
    if (e.kind != ENT_SURFACE) return -1;
    const std::vector<double> record = cat4_PatchSurfaceRecord(e.surf);
    const auto& fn = cat4_fn_write_surf();
    if (record.empty() || fn.wrsurf == nullptr) return -1;
    return fn.wrsurf(0, record.data());
}

int cat4_WriteNurbsSurface(const ent& e)
{
    CCat4SurfApprox approx(e, cat4_ExportSettings().nurbs_conv_tol);
    const ent* patches = approx.ApproxSurface();
    return patches != nullptr ? cat4_WritePatchSurface(*patches) : -1;
}

Cat4HostNurbs::Cat4HostNurbs(const ent& e)
{
    // Zeroed before the conversion, so that the release in the destructor never meets an
    // uninitialised record.
    zero_ent(m_rec);
    // A failed conversion leaves a record that the approximation refuses.
    if (convert_entity_to_nurbs(&e, &m_rec) != 0) {
        // Frees what a failed conversion may have left; zeroing the record afterwards keeps the
        // destructor from freeing it again.
        release_ent_data(&m_rec);
        zero_ent(m_rec);
    }
}

Cat4HostNurbs::~Cat4HostNurbs() { release_ent_data(&m_rec); }

int cat4_WriteConvertedSurface(const ent& e)
{
    const Cat4HostNurbs nurbs(e);
    return cat4_WriteNurbsSurface(nurbs.Record());
}

// Compares the base surface's normal at the middle of its parameter box with the direction stored
// in the offset, and flips the distance when they oppose. With normal (0, 0, 2), direction (0, 0,
// -1) and distance 5 the product is -2, so the result is -5.
double cat4_OrientedOffset(const surf_type& offset, const surf_type& base)
{
    double box[4];
    SurfaceBox(base, box);
    double d[9];
    // Without a normal to compare, the distance is used as stored.
    if (eval_surf(&base, 1, (box[0] + box[1]) * 0.5, (box[2] + box[3]) * 0.5, d, 0, 0) != 0)
        return offset.offset.dist;
    const double n[3] = {d[4] * d[8] - d[5] * d[7], d[5] * d[6] - d[3] * d[8],
                         d[3] * d[7] - d[4] * d[6]};
    const double* r = offset.offset.dir;
    return n[0] * r[0] + n[1] * r[1] + n[2] * r[2] < 0 ? -offset.offset.dist : offset.offset.dist;
}

// The steps depend on each other: the density is chosen from the knot lists, and the build uses
// both. The first one that fails ends the chain.
bool cat4_OffsetNurbsSurface(const surf_type& base, double d, Cat4KnotLists* lists,
                             Cat4OwnedSurface* out)
{
    Cat4PatchDensity density;
    return cat4_AnalyseSurfaceKnots(base, lists) &&
           cat4_ChoosePatchDensity(base, *lists, &density, cat4_ExportSettings().nurbs_conv_tol) &&
           cat4_BuildNurbsSurface(base, lists, density, true, d, out);
}

bool cat4_OffsetPatchSurface(surf_type* s, double d, std::vector<double>* coef)
{
    if (s->type != SURF_PATCHES) return false;
    const auto& p = s->patch;
    const int u = p.n_u, v = p.n_v, ku = p.u_order, kv = p.v_order;
    if (u < 1 || v < 1 || ku < 1 || kv < 1 || p.coef == nullptr) return false;
    // Takes more samples than coefficients for orders above 1: order 4 is fitted through 6 samples
    // each way.
    const int cu = (3 * ku) / 2, cv = (3 * kv) / 2;
    const size_t block = static_cast<size_t>(ku) * kv * 3;
    // Filled apart from the surface, because sampling still reads the old coefficients; on failure
    // the surface is unchanged.
    std::vector<double> out(static_cast<size_t>(u) * v * block, 0.0);
    std::vector<double> grid;
    for (int j = 0; j < v; ++j) {
        for (int i = 0; i < u; ++i) {
            if (!cat4_SampleSurfaceGrid(*s, i, i + 1, j, j + 1, cu, cv, true, d, &grid) ||
                !cat4_InterpolateGrid(cu, cv, grid.data(), ku, kv,
                                      out.data() + (static_cast<size_t>(j) * u + i) * block))
                return false;
        }
    }
    *coef = std::move(out);
    // From here the surface points into *coef, so the vector must outlive it and must not be
    // resized.
    s->patch.coef = coef->data();
    s->patch.dim = 3;
    return true;
}

int cat4_WriteOffsetSurface(const ent& e)
{
    if (e.kind != ENT_SURFACE || e.surf.type != SURF_OFFSET) return -1;
    ent base;
    zero_ent(base);
    if (get_ent_from_eptr(e.surf.offset.basis, &base) != 0 || base.kind != ENT_SURFACE) return -1;
    // Taken before the switch, since cat4_OffsetPatchSurface overwrites the coefficients of base.
    const double d = cat4_OrientedOffset(e.surf, base.surf);
    switch (base.surf.type) {
        case SURF_PATCHES: {
            // Declared here so that it still holds the coefficients while the patch surface is
            // written.
            std::vector<double> coef;
            if (!cat4_OffsetPatchSurface(&base.surf, d, &coef)) return -1;
            return cat4_WritePatchSurface(base);
        }
        case SURF_NURBS: {
            Cat4KnotLists lists;
            Cat4OwnedSurface patches;
            if (!cat4_OffsetNurbsSurface(base.surf, d, &lists, &patches)) return -1;
            return cat4_WritePatchSurface(patches.rec);
        }
        case SURF_REVOLUTION:
        case SURF_RULED:
        case SURF_EXTRUSION:
        case 7:
        case 9: {
            // Only the shape comes from the NURBS form; the sign of d was already settled on the
            // original base.
            const Cat4HostNurbs nurbs(base);
            Cat4KnotLists lists;
            Cat4OwnedSurface patches;
            if (!cat4_OffsetNurbsSurface(nurbs.Record().surf, d, &lists, &patches)) return -1;
            return cat4_WritePatchSurface(patches.rec);
        }
        // Other bases, such as a further offset surface, are refused.
        default:
            return -1;
    }
}
