/*
 * Mends single geometry records ahead of a solid import, and runs such an import with diagnostics
 * around it. The repair functions work on one record at a time and keep no state. The builder has
 * to be given its lists first and only points at them; a build then optionally writes a report and
 * draws the records, calls the host's import, turns the error and faults into message lines and
 * draws the entities they name. Both halves share one conversion from a B-spline surface record to
 * a host surface. The only process-wide state is the counter that numbers the reports.
 */
#include "plugin/import_v5/cat5_sld_builder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "platform/host/host_state.h"
#include "plugin/import_v5/cat5_curve_translate.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"

namespace {

// Indexed directly by the host's error code, 0 to 24, so the order of the entries is part of the
// contract: inserting a name in the middle would shift the text of each later code.
constexpr std::array<const char*, 25> kErrorNames = {
    "Unable to allocate memory",
    "Failed to create overall topology",
    "Error creating point geometry",
    "Error creating bcurve geometry",
    "Error creating circle geometry",
    "Error creating ellipse geometry",
    "Error creating fcurve geometry",
    "Error creating line geometry",
    "Error creating spcurve geometry",
    "Error creating bsurf geometry",
    "Error creating cone geometry",
    "Error creating cyl geometry",
    "Error creating fsurf geometry",
    "Error creating offset geometry",
    "Error creating plane geometry",
    "Error creating sphere geometry",
    "Error creating spun geometry",
    "Error creating swept geometry",
    "Error creating torus geometry",
    "Unrecognized geometry",
    "Error attaching points to verticies",
    "Error attaching curves to edges",
    "Error attaching surfaces to faces",
    "Error repairing edges",
    "Error repairing faces",
};

// Serves both as entry 10 of the fault table and as the answer for codes outside it. The text
// alone does not tell these cases apart; the code printed beside it does.
constexpr const char* kUnknownFault = "Uknown solid fault";

// Code 10 has no name of its own.
constexpr std::array<const char*, 40> kFaultNames = {
    "body is inside out",
    "data structure corrupt",
    "missing geometry",
    "self-intersecting topology",
    "self-intersecting geometry",
    "degenerate geometry",
    "inconsistent geom & topol",
    "invalid geometry",
    "size settings differ",
    "size box violation",
    kUnknownFault,
    "failure in checking attempt",
    "withdrawn geometry types",
    "consistency mending enacted",
    "body was inside out",
    "face-face inconsistency",
    "open curve on ring edge",
    "vertex not on curve",
    "edge reversed",
    "SP-curves of edge not within edge tolerance",
    "vertices touch",
    "vertex not on surface",
    "edge not on surface",
    "edges incorrectly ordered at vertex",
    "missing vertex at surface singularity",
    "loops inconsistent",
    "geometry not G1-continuous",
    "inconsistent shells",
    "checker failure during face-face check",
    "illegal edge-face intersection",
    "illegal edge-edge intersection",
    "faces out of order around edge",
    "shell geometry and topology inconsistent",
    "acorn shell clashes with another shell",
    "regions of body are inconsistent",
    "invalid or duplicate identifiers",
    "open nominal geometry on ring edge",
    "vertex not on nominal geometry",
    "SP curves of edge not within tolerance of nominal geometry",
    "nominal geometry in wrong direction for edge",
};

// Indexed by a record's type value, as are the symbols below. Both tables need the same order and
// length as the type values, because the dump and the tree look names up by plain subscript after
// a range check.
constexpr std::array<const char*, 12> kTypeNames = {
    "SLD_GEOM_TYPE_UNUSED", "SLD_GEOM_TYPE_POINT", "SLD_GEOM_TYPE_BCURVE",
    "SLD_GEOM_TYPE_CIRCLE", "SLD_GEOM_TYPE_ELLIPSE", "SLD_GEOM_TYPE_LINE",
    "SLD_GEOM_TYPE_BSURF", "SLD_GEOM_TYPE_PLANE", "SLD_GEOM_TYPE_CYL",
    "SLD_GEOM_TYPE_CONE", "SLD_GEOM_TYPE_SPHERE", "SLD_GEOM_TYPE_TORUS",
};

// Symbols of the record types in the relation tree; the cone, sphere and
// torus take their own letters.
constexpr std::array<const char*, 12> kTypeSymbols = {"?", ".", "~", "o", "O", "-",
                                                      "#", "=", "c", "v", "s", "t"};

// At most this many vertices and entries per array in a verbose dump.
constexpr int kDumpLimit = 100;
// The relation tree stops this deep: a shell is four levels.
constexpr int kTreeDepth = 8;

// Declared separately so that the format attribute can be attached: the compiler then checks the
// variadic arguments (from parameter 3) against the format string (parameter 2).
void Append(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string* text, const char* format, ...)
{
    // One call adds at most 511 characters; vsnprintf cuts the rest and still terminates the
    // string. Text of unbounded length is therefore added with += or through many short calls, not
    // in one Append.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    *text += line;
}

// Names are padded to six characters so that the columns of the tree line up, whichever class an
// entity has.
const char* ClassName(int32_t c)
{
    switch (c) {
    case SLD_SHELL: return "SHELL ";
    case SLD_FACE: return "FACE  ";
    case SLD_LOOP: return "LOOP  ";
    case SLD_EDGE: return "EDGE  ";
    case SLD_VERTEX: return "VERTEX";
    default: return "??????";
    }
}

// The range check comes before the lookup because the type is read from a record as a raw number;
// a value outside the table becomes "?".
const char* Symbol(int32_t type)
{
    return type >= 0 && type < static_cast<int32_t>(kTypeSymbols.size()) ? kTypeSymbols[type] : "?";
}

double Distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Scales v in place to length 1, so (3, 0, 4) becomes (0.6, 0, 0.8). A zero vector is left as it
// is, which avoids dividing by zero; the caller gets no signal of that.
void Normalise(double v[3])
{
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (n == 0) return;
    for (int c = 0; c < 3; ++c) v[c] /= n;
}

// Knots written out by multiplicity; false for counts the host cannot take.
bool ExpandKnots(int n, const double* knots, const int32_t* mults, std::vector<double>* out)
{
    // Two distinct knots are the least that span a parameter range. With values {0, 1} and
    // multiplicities {4, 4} the output is 0 0 0 0 1 1 1 1. Values are appended, so the caller
    // passes an empty vector and discards it when the result is false, since it may be partly
    // filled.
    if (n < 2 || knots == nullptr || mults == nullptr) return false;
    for (int i = 0; i < n; ++i) {
        // Capping each multiplicity at 64 keeps a corrupt count from growing the vector enormously
        // before the total is looked at below.
        if (mults[i] < 1 || mults[i] > 64) return false;
        out->insert(out->end(), static_cast<size_t>(mults[i]), knots[i]);
    }
    // The host surface stores its knot counts as 16-bit numbers, so a longer list could not be
    // described without its count wrapping round.
    return out->size() <= UINT16_MAX;
}

// The host NURBS surface of a B-spline surface record over its knots. The
// arrays belong to the caller's vectors.
bool BSurfToHostSurface(const sld_geom_struct& g, surf_type* s, std::vector<double>* knots,
                        std::vector<double>* pts)
{
    // These limits guard the narrowing casts further down: vertex counts are stored in 16 bits and
    // degrees in 8. The vertex dimension must be 3 (plain points) or 4 (points with a weight), as
    // the copy loop reads the fourth component only in the latter case.
    const auto& b = g.bsurf;
    if (b.n_u_vertices < 1 || b.n_v_vertices < 1 || b.n_u_vertices > UINT16_MAX ||
        b.n_v_vertices > UINT16_MAX || b.u_degree < 1 || b.u_degree > UINT8_MAX ||
        b.v_degree < 1 || b.v_degree > UINT8_MAX || b.vertex == nullptr ||
        (b.vertex_dim != 3 && b.vertex_dim != 4)) {
        return false;
    }
    std::vector<double> v_knots;
    if (!ExpandKnots(b.n_u_knots, b.u_knots, b.u_knots_mult, knots) ||
        !ExpandKnots(b.n_v_knots, b.v_knots, b.v_knots_mult, &v_knots)) {
        return false;
    }
    // The host takes a single knot array with the u knots first and the v knots behind them. The u
    // count has to be taken before the v knots are appended, or it would include both.
    const size_t n_u = knots->size();
    knots->insert(knots->end(), v_knots.begin(), v_knots.end());
    std::memset(s, 0, sizeof *s);
    s->type = SURF_NURBS;
    // The parameter range runs from the first to the last distinct knot in each direction, which
    // is the range the flatness test samples.
    s->u0 = b.u_knots[0];
    s->u1 = b.u_knots[b.n_u_knots - 1];
    s->v0 = b.v_knots[0];
    s->v1 = b.v_knots[b.n_v_knots - 1];
    s->nurbs.n_u_knots = static_cast<uint16_t>(n_u);
    s->nurbs.n_v_knots = static_cast<uint16_t>(v_knots.size());
    s->nurbs.n_u_pts = static_cast<uint16_t>(b.n_u_vertices);
    s->nurbs.n_v_pts = static_cast<uint16_t>(b.n_v_vertices);
    s->nurbs.dim = 4;
    s->nurbs.u_degree = static_cast<uint8_t>(b.u_degree);
    s->nurbs.v_degree = static_cast<uint8_t>(b.v_degree);
    s->nurbs.one = 1;
    // The host's rows run u fastest; the record's v.
    pts->assign(static_cast<size_t>(b.n_u_vertices) * b.n_v_vertices * 4, 0.0);
    // The copy transposes the grid and moves the weight to the front. With 2 vertices in u and 3
    // in v, the vertex i=1, j=0 is number 1*3+0=3 in the record and becomes number 0*2+1=1 for the
    // host. The coordinates are copied unchanged, without dividing by the weight, and plain points
    // get weight 1.
    for (int j = 0; j < b.n_v_vertices; ++j) {
        for (int i = 0; i < b.n_u_vertices; ++i) {
            const double* v =
                b.vertex + (static_cast<size_t>(i) * b.n_v_vertices + j) * b.vertex_dim;
            double* q = pts->data() + (static_cast<size_t>(j) * b.n_u_vertices + i) * 4;
            q[0] = b.vertex_dim == 4 ? v[3] : 1.0;
            for (int c = 0; c < 3; ++c) q[c + 1] = v[c];
        }
    }
    // The surface only borrows these arrays. Both vectors must outlive it and must not be resized
    // afterwards, since a reallocation would leave the pointers dangling.
    s->nurbs.knots = knots->data();
    s->nurbs.pts = pts->data();
    return true;
}

// Prints one value per line, up to the dump limit. A null array or a count of zero still gives the
// opening and closing brackets, so the layout of the report stays the same; the full count stands
// in the field lines printed before.
void DumpArray(std::string* text, const char* name, const double* values, int n)
{
    Append(text, "    %s [\n", name);
    if (values != nullptr) {
        for (int i = 0; i < std::min(n, kDumpLimit); ++i) Append(text, "        %lf, \n", values[i]);
    }
    *text += "    ]\n";
}

void DumpArray(std::string* text, const char* name, const int32_t* values, int n)
{
    Append(text, "    %s [\n", name);
    if (values != nullptr) {
        for (int i = 0; i < std::min(n, kDumpLimit); ++i) Append(text, "        %d, \n", values[i]);
    }
    *text += "    ]\n";
}

// Vertices lie one after another, dim numbers each, so component c of vertex i is at i*dim+c. A
// dimension outside 1 to 4 prints an empty list, because the stride could not be relied on.
void DumpVertices(std::string* text, const double* vertex, int n, int dim)
{
    *text += "    vertex [\n";
    if (vertex != nullptr && dim > 0 && dim <= 4) {
        for (int i = 0; i < std::min(n, kDumpLimit); ++i) {
            *text += "        ";
            for (int c = 0; c < dim; ++c) Append(text, "%lf, ", vertex[i * dim + c]);
            *text += "\n";
        }
    }
    *text += "    ]\n";
}

// Host entities drawn for the records are plain debugging aids: on the main
// level, in the colours the records' kinds take.
void ShowPoint(const double p[3], char colour)
{
    mc_CreatePoint(p, colour, host_state().main_level, false);
}

void ShowLine(const double a[3], const double b[3], char colour)
{
    mc_CreateLine(a, b, colour, host_state().main_level, false);
}

void ShowCircle(const double centre[3], const double axis[3], double radius, char colour)
{
    mc_CreateCircle(centre, axis, radius, colour, host_state().main_level, false);
}

// Draws a cone as its circle at the location plus twelve spokes, each joined to the apex and to
// the centre. Assumes that axis and ref_direction are perpendicular unit vectors.
void ShowCone(const sld_geom_struct& g)
{
    const auto& c = g.cone;
    // A zero sine means parallel sides and no apex, and the distance below would divide by it.
    if (c.sine_angle == 0) return;
    const double cosine = std::sqrt(std::max(0.0, 1 - c.sine_angle * c.sine_angle));
    // The distance from the location back to the apex is radius divided by the tangent of the half
    // angle. For radius 3 and sine 0.6 the cosine is 0.8 and the distance 3*0.8/0.6 = 4, so the
    // apex lies 4 units against the axis.
    const double back = std::fabs(c.radius * cosine / c.sine_angle);
    double apex[3], y[3];
    for (int k = 0; k < 3; ++k) apex[k] = c.location[k] - back * c.axis[k];
    // The cross product of axis and ref_direction gives the second direction in the plane of the
    // circle. Together with ref_direction it places a point for each multiple of 30 degrees.
    y[0] = c.axis[1] * c.ref_direction[2] - c.axis[2] * c.ref_direction[1];
    y[1] = c.axis[2] * c.ref_direction[0] - c.axis[0] * c.ref_direction[2];
    y[2] = c.axis[0] * c.ref_direction[1] - c.axis[1] * c.ref_direction[0];
    for (int k = 1; k <= 12; ++k) {
        const double a = k * M_PI / 6;
        double p[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = c.location[i] + c.radius * (std::cos(a) * c.ref_direction[i] + std::sin(a) * y[i]);
        }
        ShowLine(p, apex, 14);
        ShowLine(p, c.location, 14);
    }
    ShowCircle(c.location, c.axis, c.radius, 14);
}

// Draws the vertices as points and stores the curve through the importer's own curve store. Points
// already drawn stay when a later vertex stops the function.
void ShowBCurve(const sld_geom_struct& g)
{
    const auto& b = g.bcurve;
    if (b.vertex == nullptr || b.n_vertices < 1 || (b.vertex_dim != 3 && b.vertex_dim != 4)) return;
    const double scale = cat5_import_state().unit_scale;
    Cat5NurbsCurveData data;
    data.degree = b.degree;
    if (!ExpandKnots(b.n_knots, b.knots, b.knots_mult, &data.knots)) return;
    for (int i = 0; i < b.n_vertices; ++i) {
        const double* v = b.vertex + static_cast<size_t>(i) * b.vertex_dim;
        const double w = b.vertex_dim == 4 ? v[3] : 1.0;
        // A zero weight has no finite point and would divide by zero below, so the curve is given
        // up.
        if (w == 0) return;
        // The curve store works in document units.
        data.poles.push_back({w, v[0] / w / scale, v[1] / w / scale, v[2] / w / scale});
        // A four-component vertex holds its coordinates multiplied by the weight, so (2, 4, 6, 2)
        // is the point (1, 2, 3). The marker is drawn at that position, while the pole above is
        // also divided by the unit scale: at a scale of 10 it is stored as (0.1, 0.2, 0.3) with
        // weight 2.
        const double p[3] = {v[0] / w, v[1] / w, v[2] / w};
        ShowPoint(p, 4);
    }
    Cat5EntAttributes attributes;
    attributes.colour = b.form == 1 ? 9 : 11;
    attributes.level = host_state().main_level;
    Cat5CurveContext context;
    cat5_StoreNurbsCurve(context, data, attributes);
}

void ShowBSurf(const sld_geom_struct& g)
{
    // The first surface, view, only points into the local vectors, which die with this function.
    // What goes into the database needs storage of its own, hence the second surface.
    surf_type view;
    std::vector<double> knots, pts;
    if (!BSurfToHostSurface(g, &view, &knots, &pts)) return;
    surf_type s = view;
    // The borrowed pointers are cleared before allocating, so that s keeps the counts and degrees
    // but no link to the vectors. It also makes the null checks after the allocation meaningful.
    s.nurbs.knots = nullptr;
    s.nurbs.pts = nullptr;
    if (!mc_AllocSurfDataPtr(&s, false) || s.nurbs.knots == nullptr || s.nurbs.pts == nullptr) return;
    // The vectors hold exactly what the counts in s describe: the u and v knots together, and four
    // numbers per vertex.
    std::memcpy(s.nurbs.knots, knots.data(), knots.size() * sizeof(double));
    std::memcpy(s.nurbs.pts, pts.data(), pts.size() * sizeof(double));
    db_list_ent_type* made = nullptr;
    put_surf_in_db(&s, 13, host_state().main_level, 0, &made);
    // Without a database entity nobody else holds the arrays, so they are released here. When an
    // entity was made they are left alone.
    if (made == nullptr) free_surf_data_ptr(&s);
}

}  // namespace

// Accepts any integer, negative ones included, and returns a string literal, so the result is
// never null and must not be freed.
const char* sld_GeomErrorName(int code)
{
    if (code < 0 || code >= static_cast<int>(kErrorNames.size())) return "Uknown solid import error";
    return kErrorNames[static_cast<size_t>(code)];
}

const char* sld_FaultName(int code)
{
    if (code < 0 || code >= static_cast<int>(kFaultNames.size())) return kUnknownFault;
    return kFaultNames[static_cast<size_t>(code)];
}

// Example: knots {0, 0, 1} with multiplicities {4, 4, 4} and 8 vertices, degree 3. The second knot
// goes, leaving {0, 1} with {4, 4}, and the first 4 vertices go with it. Knot total and vertex
// count both fall by 4, from 12 and 8 to 8 and 4, so the B-spline rule that the total equals
// vertices + degree + 1 still holds.
bool repairBCurveKnotDuplication(sld_geom_struct& record)
{
    auto& b = record.bcurve;
    if (b.knots == nullptr || b.knots_mult == nullptr) return false;
    int removed = -1;
    for (int i = 1; i < b.n_knots; ++i) {
        // Duplicates are judged by an absolute difference of 1e-8 in parameter value, whatever the
        // length of the knot range.
        if (std::fabs(b.knots[i - 1] - b.knots[i]) >= 1e-8) continue;
        if (i == 1) {
            cat5_LogWarning("repairBCurveKnotDuplication: duplicated knots founds (fixed)");
            removed = b.knots_mult[1];
            // Closes the gap by moving the n_knots-2 entries behind the removed one down by one
            // place. Values and multiplicities must move together, as they are paired by index.
            // With only two knots nothing is left to move and the size is zero.
            std::memmove(b.knots + 1, b.knots + 2, sizeof(double) * static_cast<size_t>(b.n_knots - 2));
            std::memmove(b.knots_mult + 1, b.knots_mult + 2,
                         sizeof(int32_t) * static_cast<size_t>(b.n_knots - 2));
            --b.n_knots;
            // The scan ends after a removal, so one call takes out at most one knot.
            break;
        }
        cat5_LogError("repairBCurveKnotDuplication: duplicated knots founds (not fixed)");
    }
    if (removed < 0) return false;
    // The leading vertices that the removed knot carried go too.
    const int drop = std::clamp(removed, 0, b.n_vertices);
    if (b.vertex != nullptr && drop > 0) {
        const size_t dim = static_cast<size_t>(b.vertex_dim);
        std::memmove(b.vertex, b.vertex + static_cast<size_t>(drop) * dim,
                     sizeof(double) * dim * static_cast<size_t>(b.n_vertices - drop));
    }
    b.n_vertices -= drop;
    return true;
}

// The result is discarded, so a caller that comes through here learns of a removed knot only from
// the log.
void repairBCurve(sld_geom_struct& record) { repairBCurveKnotDuplication(record); }

// Samples the surface on a 4 by 4 grid, measures its extent in both directions, lays a plane
// through three corners and accepts it when each sample lies close enough. Flatness is judged at
// these 16 points only. The plane record is written only on success.
bool repairBSurfToPlane(const sld_geom_struct& bsurf, sld_geom_struct* plane, double tolerance,
                        double size_limit)
{
    surf_type s;
    std::vector<double> knots, pts;
    if (!BSurfToHostSurface(bsurf, &s, &knots, &pts)) return false;
    double grid[4][4][3];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The samples sit at thirds of the range, ends included: for a range of 0 to 3 they
            // are 0, 1, 2 and 3. The first grid index follows u and the second v.
            const double u = s.u0 + i * (s.u1 - s.u0) / 3;
            const double v = s.v0 + j * (s.v1 - s.v0) / 3;
            if (eval_surf(&s, 0, u, v, grid[i][j], 0, 0) != 0) return false;
        }
    }
    double longest_u = 0, longest_v = 0;
    // For each of the four sample rows in a direction, the three chords between neighbours are
    // added up, and the longest row counts. Chords cut corners, so a curved surface measures
    // slightly shorter than it is.
    for (int k = 0; k < 4; ++k) {
        double along_u = 0, along_v = 0;
        for (int m = 0; m < 3; ++m) {
            along_u += Distance(grid[m][k], grid[m + 1][k]);
            along_v += Distance(grid[k][m], grid[k][m + 1]);
        }
        longest_u = std::max(longest_u, along_u);
        longest_v = std::max(longest_v, along_v);
    }
    // One narrow direction is enough: a strip 100 long and 0.01 wide passes a limit of 0.05,
    // because only the smaller extent is compared. Surfaces wide in both directions stay B-splines
    // even if they are flat.
    if (std::min(longest_u, longest_v) > size_limit) return false;
    double a[3], b[3], n[3];
    // The two edges that leave the corner grid[0][0], one along u and one along v, span the plane.
    // Their cross product, u before v, is its normal; swapping them would turn the axis round.
    for (int c = 0; c < 3; ++c) {
        a[c] = grid[3][0][c] - grid[0][0][c];
        b[c] = grid[0][3][c] - grid[0][0][c];
    }
    Normalise(a);
    Normalise(b);
    n[0] = a[1] * b[2] - a[2] * b[1];
    n[1] = a[2] * b[0] - a[0] * b[2];
    n[2] = a[0] * b[1] - a[1] * b[0];
    Normalise(n);
    double worst = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double d = 0;
            // The offset from the corner projected on the unit normal is the signed distance to
            // the plane, so the corner itself contributes 0. Deviations to either side count
            // alike.
            for (int c = 0; c < 3; ++c) d += (grid[i][j][c] - grid[0][0][c]) * n[c];
            worst = std::max(worst, std::fabs(d));
        }
    }
    if (!(worst <= tolerance)) return false;
    // Zeroing the whole record first leaves no stale data in fields that a plane does not use.
    std::memset(plane, 0, sizeof *plane);
    plane->type = SLD_GEOM_TYPE_PLANE;
    for (int c = 0; c < 3; ++c) {
        plane->plane.location[c] = grid[0][0][c];
        plane->plane.axis[c] = n[c];
        plane->plane.ref_direction[c] = a[c];
    }
    // The sense can be carried over unchanged because the axis was built from the surface's own u
    // and v directions.
    plane->plane.sense = bsurf.bsurf.sense;
    return true;
}

// Picks the repair by record type and leaves other types untouched. Both repairs edit the caller's
// record, so this has to run before the record is handed to the import.
void repairGeometry(sld_geom_struct* record, double tolerance, double size_limit)
{
    if (record->type == SLD_GEOM_TYPE_BCURVE) {
        repairBCurve(*record);
    } else if (record->type == SLD_GEOM_TYPE_BSURF) {
        // The plane is built in a separate record because the B-spline data is still being read
        // meanwhile, and a refused conversion must leave the original intact. After the assignment
        // the record no longer points at its vertex and knot arrays, so their owner must keep its
        // own pointers to them.
        sld_geom_struct plane;
        if (repairBSurfToPlane(*record, &plane, tolerance, size_limit)) {
            *record = plane;
            cat5_LogPrintf("repairGeometry: Converted bsurf to plane");
        }
    }
}

void sld_DumpBasisSet(std::string* text, const double location[3], const double axis[3],
                      const double ref_direction[3])
{
    Append(text, "    location = %lf, %lf, %lf\n", location[0], location[1], location[2]);
    Append(text, "    axis = %lf, %lf, %lf\n", axis[0], axis[1], axis[2]);
    Append(text, "    ref_direction = %lf, %lf, %lf\n", ref_direction[0], ref_direction[1],
           ref_direction[2]);
}

void sld_DumpGeometry(std::string* text, const sld_geom_struct& g, bool verbose)
{
    *text += "{\n";
    // An unknown type closes the braces and returns early: it can neither be used as a subscript
    // for the name table nor tell which fields are valid.
    if (g.type < 0 || g.type >= static_cast<int32_t>(kTypeNames.size())) {
        *text += "    !!! GEOM_TYPE UNKNOWN !!!\n}\n";
        return;
    }
    Append(text, "    %s\n", kTypeNames[static_cast<size_t>(g.type)]);
    switch (g.type) {
    case SLD_GEOM_TYPE_POINT:
        Append(text, "    %lf, %lf, %lf\n", g.point.x[0], g.point.x[1], g.point.x[2]);
        break;
    case SLD_GEOM_TYPE_LINE:
        Append(text, "    location = %lf, %lf, %lf\n", g.line.location[0], g.line.location[1],
               g.line.location[2]);
        Append(text, "    axis = %lf, %lf, %lf\n", g.line.axis[0], g.line.axis[1], g.line.axis[2]);
        break;
    case SLD_GEOM_TYPE_CIRCLE:
        sld_DumpBasisSet(text, g.circle.location, g.circle.axis, g.circle.ref_direction);
        Append(text, "    radius = %lf\n", g.circle.radius);
        break;
    case SLD_GEOM_TYPE_ELLIPSE:
        sld_DumpBasisSet(text, g.ellipse.location, g.ellipse.axis, g.ellipse.ref_direction);
        Append(text, "    radius1 = %lf\n    radius2 = %lf\n", g.ellipse.radius1, g.ellipse.radius2);
        break;
    case SLD_GEOM_TYPE_PLANE:
        sld_DumpBasisSet(text, g.plane.location, g.plane.axis, g.plane.ref_direction);
        Append(text, "    sense = %d\n", g.plane.sense);
        break;
    case SLD_GEOM_TYPE_CYL:
        sld_DumpBasisSet(text, g.cyl.location, g.cyl.axis, g.cyl.ref_direction);
        Append(text, "    radius = %lf\n    sense = %d\n", g.cyl.radius, g.cyl.sense);
        break;
    case SLD_GEOM_TYPE_CONE:
        sld_DumpBasisSet(text, g.cone.location, g.cone.axis, g.cone.ref_direction);
        Append(text, "    radius = %lf\n    sine_angle = %lf\n    sense = %d\n", g.cone.radius,
               g.cone.sine_angle, g.cone.sense);
        break;
    case SLD_GEOM_TYPE_SPHERE:
        sld_DumpBasisSet(text, g.sphere.location, g.sphere.axis, g.sphere.ref_direction);
        Append(text, "    radius = %lf\n    sense = %d\n", g.sphere.radius, g.sphere.sense);
        break;
    case SLD_GEOM_TYPE_TORUS:
        sld_DumpBasisSet(text, g.torus.location, g.torus.axis, g.torus.ref_direction);
        Append(text, "    major_radius = %lf\n    minor_radius = %lf\n    sense = %d\n",
               g.torus.major_radius, g.torus.minor_radius, g.torus.sense);
        break;
    case SLD_GEOM_TYPE_BCURVE: {
        const auto& b = g.bcurve;
        Append(text,
               "    degree = %d\n    n_vertices = %d\n    vertex_dim = %d\n    is_rational = %d\n"
               "    form = %d\n    n_knots = %d\n    knot_type = %d\n    is_periodic = %d\n"
               "    is_closed = %d\n    self_intersecting = %d\n",
               b.degree, b.n_vertices, b.vertex_dim, b.is_rational, b.form, b.n_knots, b.knot_type,
               b.is_periodic, b.is_closed, b.self_intersecting);
        if (verbose) {
            DumpVertices(text, b.vertex, b.n_vertices, b.vertex_dim);
            DumpArray(text, "knots", b.knots, b.n_knots);
            DumpArray(text, "knots_mult", b.knots_mult, b.n_knots);
        }
        break;
    }
    case SLD_GEOM_TYPE_BSURF: {
        const auto& b = g.bsurf;
        Append(text,
               "    u_degree = %d\n    v_degree = %d\n    n_u_vertices = %d\n    n_v_vertices = %d\n"
               "    vertex_dim = %d\n    is_rational = %d\n    form = %d\n    n_u_knots = %d\n"
               "    n_v_knots = %d\n    u_knot_type = %d\n    v_knot_type = %d\n"
               "    is_u_periodic = %d\n    is_v_periodic = %d\n    is_u_closed = %d\n"
               "    is_v_closed = %d\n    self_intersecting = %d\n    convexity = %d\n"
               "    sense = %d\n",
               b.u_degree, b.v_degree, b.n_u_vertices, b.n_v_vertices, b.vertex_dim,
               b.is_rational, b.form, b.n_u_knots, b.n_v_knots, b.u_knot_type, b.v_knot_type,
               b.is_u_periodic, b.is_v_periodic, b.is_u_closed, b.is_v_closed,
               b.self_intersecting, b.convexity, b.sense);
        if (verbose) {
            // The vertices are printed in the order they are stored, v running fastest, as one
            // flat list of n_u_vertices * n_v_vertices entries.
            DumpVertices(text, b.vertex, b.n_u_vertices * b.n_v_vertices, b.vertex_dim);
            DumpArray(text, "u_knots", b.u_knots, b.n_u_knots);
            DumpArray(text, "v_knots", b.v_knots, b.n_v_knots);
            DumpArray(text, "u_knots_mult", b.u_knots_mult, b.n_u_knots);
            DumpArray(text, "v_knots_mult", b.v_knots_mult, b.n_v_knots);
        }
        break;
    }
    default:
        break;
    }
    *text += "}\n";
}

// Example: made 0, error 7 and index 12 give "sld_import error: Error creating line geometry (c=7,
// geom=12)". When something was made, error and index are ignored, but faults are still listed, as
// a stored solid can have them too.
std::vector<std::string> sld_ResultLines(uint8_t made, int32_t error, int index,
                                         const int32_t* faults, int n_faults)
{
    std::vector<std::string> lines;
    char line[512];
    if (made == 0) {
        std::snprintf(line, sizeof line, "sld_import error: %s (c=%d, geom=%d)",
                      sld_GeomErrorName(error), error, index);
        lines.emplace_back(line);
    }
    for (int f = 0; faults != nullptr && f < n_faults; ++f) {
        // Faults come as a flat list with three numbers each: the code and two entity numbers.
        // Fault 1 is therefore read from elements 3, 4 and 5, and the array must hold 3 * n_faults
        // values.
        const int32_t code = faults[3 * f], i1 = faults[3 * f + 1], i2 = faults[3 * f + 2];
        std::snprintf(line, sizeof line, "sld_import fault: %s (c=%d,i1=%d,i2=%d)",
                      sld_FaultName(code), code, i1, i2);
        lines.emplace_back(line);
    }
    return lines;
}

SldBuilderState& sld_builder_state()
{
    // A function-local static is created on the first call and shared by all builders in the
    // process, so report numbers continue from one builder to the next.
    static SldBuilderState state;
    return state;
}

// Adds the separator only when the data path lacks one. An empty path gives a relative folder
// name, and the folder itself is created by the build, not here.
std::string sld_ReportFolder()
{
    std::string folder = mc_AppDataPath();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "zendrix-dbg";
}

// Nothing is copied, so the lists must stay alive and unchanged until the last build, dump or
// drawing that uses them. The class and geometry lists are read once per entity, the three
// relation lists once per relation.
int SldSolidBuilder::sld_SetSolidData(int n_ents, const int32_t* classes, int n_rels,
                                      const int32_t* parents, const int32_t* children,
                                      const int32_t* senses, const sld_geom_struct* geom,
                                      const uint8_t* colours, const uint8_t* colour_flags)
{
    m_n_ents = n_ents;
    m_classes = classes;
    m_n_rels = n_rels;
    m_parents = parents;
    m_children = children;
    m_senses = senses;
    m_geom = geom;
    m_colours = colours;
    m_colour_flags = colour_flags;
    // Without colours the caller's flags are ignored as well. The pointer is taken after the
    // assign, which may move the list, and the max keeps a negative count from turning into a huge
    // size.
    if (colours == nullptr) {
        m_own_flags.assign(static_cast<size_t>(std::max(n_ents, 0)), 0);
        m_colour_flags = m_own_flags.data();
    }
    return n_ents;
}

// Needs the lists from sld_SetSolidData and a non-null nb_faults. Trouble with the report is only
// logged and does not stop the import.
uint8_t SldSolidBuilder::sld_BuildSolid(int32_t* nb_faults, int auto_repair)
{
    *nb_faults = 0;
    SldBuilderState& state = sld_builder_state();
    char name[32];
    // The counter advances on each build, even when no report is written, so a file's number tells
    // which build it belongs to. Three digits are a minimum width: build 1000 simply gets four.
    std::snprintf(name, sizeof name, "/solid-%03d.txt", state.report_counter++);
    const DebugSwitches& debug = *GetDebugSwitches();
    // The report and the drawing of the records come before the import, so that the input is on
    // record whatever the host does with it.
    if (debug.dbg_create_info_files != 0) {
        const std::string folder = sld_ReportFolder();
        std::string why;
        if (!CreateDirectoryIfDoesNotExist(folder)) {
            cat5_LogWarning("sld_BuildSolid - report folder %s cannot be made", folder.c_str());
        } else if (!sld_DumpTopology(folder + name, &why)) {
            cat5_LogWarning("sld_BuildSolid - report %s%s not written: %s", folder.c_str(), name,
                            why.c_str());
        }
    }
    if (debug.dbg_load_solid_basic_entities != 0) sld_ShowAllGeometry();
    int32_t unused = 0, error = 0;
    int32_t* faults = nullptr;
    const uint8_t made = sld_import_solid(m_n_ents, m_classes, m_colour_flags, m_colours, m_n_rels,
                                          m_parents, m_children, m_senses, m_geom, auto_repair, 1,
                                          &unused, &error, nb_faults, &faults);
    m_messages.clear();
    // The failing record's index is asked for right after the import and only when nothing was
    // made. The value -1 stands for no index and keeps the drawing below from running.
    const int index = made == 0 ? sld_import_error_index() : -1;
    const std::vector<std::string> lines =
        sld_ResultLines(made, error, index, faults, faults != nullptr ? *nb_faults : 0);
    // Only entities above 0 are drawn here, so a fault entry of 0 in either entity field is passed
    // over.
    if (index > 0) sld_ShowGeometry(index);
    for (int f = 0; faults != nullptr && f < *nb_faults; ++f) {
        if (faults[3 * f + 1] > 0) sld_ShowGeometry(faults[3 * f + 1]);
        if (faults[3 * f + 2] > 0) sld_ShowGeometry(faults[3 * f + 2]);
    }
    for (size_t k = 0; k < lines.size(); ++k) {
        // Lines are joined by a newline between them, with none at the end, and the messages hold
        // the latest build only.
        if (k > 0) m_messages += "\n";
        m_messages += lines[k];
    }
    return made;
}

// Collects the relations whose child is an edge, sorts them by edge and checks neighbours two by
// two. If relations 3 and 9 both lead to edge 5 with senses 1 and 0, they form a coherent pair.
// Only the child's class is examined, not the parent's.
bool SldSolidBuilder::sld_CheckFaceEdgeRelations(std::string* text) const
{
    std::vector<std::pair<int, int>> pairs;  // (relation, child)
    for (int r = 0; r < m_n_rels; ++r) {
        const int child = m_children[r];
        if (child >= 0 && child < m_n_ents && m_classes[child] == SLD_EDGE) pairs.emplace_back(r, child);
    }
    // An odd total cannot be split into pairs, so the check stops here without naming an edge.
    if (pairs.size() % 2 != 0) {
        *text += "Error: Odd number of face->edge relations\n";
        return false;
    }
    // The sort brings uses of the same edge together. Being stable, it keeps them in relation
    // order, so the messages come out the same on each run.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    bool good = true;
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
        const auto& [r1, e1] = pairs[k];
        const auto& [r2, e2] = pairs[k + 1];
        if (e1 == e2) {
            // Senses are compared as zero or non-zero, so 1 and 2 count as equal and only a zero
            // beside a non-zero value is a proper pair.
            if ((m_senses[r1] != 0) == (m_senses[r2] != 0)) {
                Append(text, "Error: incoherent senses for edge %d\n", e1);
                good = false;
            }
        } else {
            *text += "Error: incoherent face->edge relations\n";
            // Two neighbours with different edges mean that one of them lacks a partner. The
            // pairing does not realign afterwards: edges 5, 6, 6, 7 are compared as (5, 6) and (6,
            // 7), so one stray use can cause several messages. The first is the one to start from.
            Append(text, "Error: incoherent face->edge relations (%d, %d)\n", r1, r2);
            good = false;
        }
    }
    return good;
}

// Prints an entity and then, recursively, its children in relation order. An entity with several
// parents appears below each of them, so an edge shared by two loops is listed twice.
void SldSolidBuilder::DumpTree(std::string* text, int entity, const std::string& indent,
                               int depth) const
{
    const int type = m_geom != nullptr ? m_geom[entity].type : 0;
    Append(text, "%s %4d (%s) ", ClassName(m_classes[entity]), entity, Symbol(type));
    std::vector<int> kids;
    // The depth limit ends the recursion when the relations form a cycle, which would otherwise
    // never stop.
    if (depth < kTreeDepth) {
        for (int r = 0; r < m_n_rels; ++r) {
            const int child = m_children[r];
            if (m_parents[r] == entity && child >= 0 && child < m_n_ents) kids.push_back(child);
        }
    }
    if (kids.empty()) {
        *text += "\n";
        return;
    }
    for (size_t k = 0; k < kids.size(); ++k) {
        const bool last = k + 1 == kids.size();
        // The first child continues on its parent's line and later ones start a new line, so the
        // indent is written only for the latter. The newline comes from the entity at the end of
        // each branch.
        if (k == 0) {
            *text += kids.size() == 1 ? "--- " : "-+- ";
        } else {
            *text += indent + (last ? "                 `- " : "                 +- ");
        }
        // A printed entity takes 16 characters (6 for the class, a space, 4 for the number, a
        // space, 3 for the symbol, a space) and the connector 4, so each level is 20 wide. The bar
        // sits at column 17, under the plus sign, and is left out below the last child.
        const std::string below = indent + (last ? std::string(20, ' ') : "                 |  ");
        DumpTree(text, kids[k], below, depth + 1);
    }
}

// Entities that cannot be reached from a shell do not show up here; compare with the entity table
// of the report to find them.
void SldSolidBuilder::sld_DumpTopologyTree(std::string* text) const
{
    // Every shell: the body's own, then its voids.
    for (int i = 0; i < m_n_ents; ++i) {
        if (m_classes[i] == SLD_SHELL) DumpTree(text, i, "", 0);
    }
}

// Builds the whole text in memory and opens the file only at the end, so a failure to open leaves
// no half-written report. Reads a record for each entity, so the geometry list must be set. On
// success why is left untouched.
bool SldSolidBuilder::sld_DumpTopology(const std::string& path, std::string* why) const
{
    std::string text;
    Append(&text, "\n* nb_topols = %d\n\n", m_n_ents);
    for (int i = 0; i < m_n_ents; ++i) {
        const int type = m_geom[i].type;
        switch (m_classes[i]) {
        case SLD_SHELL: Append(&text, "%3d   SHELL\n", i); break;
        case SLD_FACE:
            if (type == SLD_GEOM_TYPE_BSURF) {
                Append(&text, "%3d   FACE   --> (#)\n", i);
            } else if (type == SLD_GEOM_TYPE_PLANE) {
                Append(&text, "%3d   FACE   --> (=)\n", i);
            } else {
                Append(&text, "%3d   FACE   --> {#%d}\n", i, type);
            }
            break;
        case SLD_LOOP: Append(&text, "%3d   LOOP   ----> (8)\n", i); break;
        case SLD_EDGE: {
            // Edges on a curve type without a symbol of its own show the raw type number instead,
            // which keeps unexpected records visible in the table.
            const char* symbol = type == SLD_GEOM_TYPE_BCURVE    ? "(~)"
                                 : type == SLD_GEOM_TYPE_CIRCLE  ? "(o)"
                                 : type == SLD_GEOM_TYPE_ELLIPSE ? "(O)"
                                 : type == SLD_GEOM_TYPE_LINE    ? "(-)"
                                                                 : nullptr;
            if (symbol != nullptr) {
                Append(&text, "%3d   EDGE   ------> %s\n", i, symbol);
            } else {
                Append(&text, "%3d   EDGE   ------> {#%d}\n", i, type);
            }
            break;
        }
        case SLD_VERTEX: Append(&text, "%3d   VERTEX --------> (.)\n", i); break;
        default: Append(&text, "%3d   UNKNOWN !!!\n", i); break;
        }
    }
    Append(&text, "\n\n\n* nb_relations = %d\n\n", m_n_rels);
    text += "Relation table:\n\n";
    for (int r = 0; r < m_n_rels; ++r) {
        Append(&text, "[%03i]   %3i    %3i     %2d\n", r, m_parents[r], m_children[r], m_senses[r]);
    }
    text += "\n\nTopology verification report:\n";
    std::string check;
    if (sld_CheckFaceEdgeRelations(&check)) {
        text += "No Problem detected\n";
    } else {
        text += check;
    }
    text += "\n\n";
    sld_DumpTopologyTree(&text);
    const bool verbose = GetDebugSwitches()->dbg_verbose != 0;
    for (int i = 0; i < m_n_ents; ++i) {
        Append(&text, "Geom #%d", i);
        sld_DumpGeometry(&text, m_geom[i], verbose);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *why = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed even when the write fell short. The result of fclose matters too, because
    // buffered data may reach the disk only then and a full disk can show up at this point.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) *why = "write failed";
    return written && closed;
}

void SldSolidBuilder::sld_ShowAllGeometry() const
{
    for (int i = 0; i < m_n_ents; ++i) sld_ShowGeometry(i);
}

// Safe to call with an index reported by the host, since numbers outside the list are ignored.
// Types without a case, such as planes, spheres and circles, draw nothing.
void SldSolidBuilder::sld_ShowGeometry(int index) const
{
    if (index < 0 || index >= m_n_ents || m_geom == nullptr) return;
    const sld_geom_struct& g = m_geom[index];
    switch (g.type) {
    case SLD_GEOM_TYPE_POINT: ShowPoint(g.point.x, 10); break;
    case SLD_GEOM_TYPE_LINE: {
        double end[3];
        // A line record has no ends, so a piece from its location to 10 times its axis is drawn:
        // location (1, 0, 0) with axis (0, 0, 1) ends at (1, 0, 10).
        for (int c = 0; c < 3; ++c) end[c] = g.line.location[c] + 10 * g.line.axis[c];
        ShowLine(g.line.location, end, 11);
        break;
    }
    case SLD_GEOM_TYPE_BCURVE: ShowBCurve(g); break;
    case SLD_GEOM_TYPE_BSURF: ShowBSurf(g); break;
    // A cylinder record holds no length, so just its circle at the location is drawn.
    case SLD_GEOM_TYPE_CYL: ShowCircle(g.cyl.location, g.cyl.axis, g.cyl.radius, 14); break;
    case SLD_GEOM_TYPE_CONE: ShowCone(g); break;
    default: break;
    }
}
