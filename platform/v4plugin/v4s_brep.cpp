// The stand-in's boundary representations of exact solids, the solids' face
// colours and the conversion of conics to rational B-splines.
//
// A solid (type 17, subtype 2) keeps its boundary representation in four
// int tables of its own:
//   "brep_faces"    4 ints a face: body (from 1), face entity, surface
//                   entity, direction (1 or -1);
//   "brep_loops"    1 int a loop: the row of its face in "brep_faces";
//   "brep_coedges"  5 ints a coedge: loop id, partner coedge id, direction
//                   (1 or -1), curve id, parameter-curve entity;
//   "brep_curves"   1 int a curve: its entity.
// Loop, coedge and curve ids in the tables are rows counted from 1. A
// body's faces are its rows in table order, a face's loops and a loop's
// coedges likewise. The ids the walk gives out for loops and coedges count
// from 1 within the current body (as the faces do).
// "face_colours" holds pairs of a face entity and a colour index.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/v4plugin/v4p_api_brep.h"
#include "platform/v4plugin/v4s_model.h"

namespace {

constexpr int kFaceWidth = 4;
constexpr int kCoedgeWidth = 5;
// Largest hyperbola parameter taken (cosh stays finite far beyond).
constexpr double kMaxHyperbolaParameter = 50;

// The open walk: the solid and its current body.
struct BrepWalk {
    int solid = 0;
    int body = 0;
    void reset() { *this = BrepWalk(); }
};

BrepWalk& walk()
{
    static BrepWalk w;
    return w;
}

struct Tables {
    const std::vector<int>* faces = nullptr;
    const std::vector<int>* loops = nullptr;
    const std::vector<int>* coedges = nullptr;
    const std::vector<int>* curves = nullptr;
    int face_count() const { return static_cast<int>(faces->size()) / kFaceWidth; }
    int loop_count() const { return static_cast<int>(loops->size()); }
    int coedge_count() const { return static_cast<int>(coedges->size()) / kCoedgeWidth; }
    int curve_count() const { return static_cast<int>(curves->size()); }
    int face(int row, int field) const
    {
        return (*faces)[static_cast<size_t>(row * kFaceWidth + field)];
    }
    int coedge(int id, int field) const
    {
        return (*coedges)[static_cast<size_t>((id - 1) * kCoedgeWidth + field)];
    }
};

const v4s::Entity* Solid(int id)
{
    const v4s::Entity* e = v4s::served_entity(id);
    if (e == nullptr || e->type != V4P_TYPE_SOLID || e->subtype != V4P_SUBTYPE_EXACT_SOLID)
        return nullptr;
    return e;
}

const std::vector<int>* IntTable(const v4s::Entity& e, const char* name)
{
    static const std::vector<int> empty;
    const auto it = e.ints.find(name);
    return it == e.ints.end() ? &empty : &it->second;
}

bool TablesOf(const v4s::Entity& e, Tables* t)
{
    t->faces = IntTable(e, "brep_faces");
    t->loops = IntTable(e, "brep_loops");
    t->coedges = IntTable(e, "brep_coedges");
    t->curves = IntTable(e, "brep_curves");
    return t->faces->size() % kFaceWidth == 0 && t->coedges->size() % kCoedgeWidth == 0;
}

// The tables of the open walk; false when none is open.
bool Open(Tables* t)
{
    const v4s::Entity* e = Solid(walk().solid);
    return e != nullptr && TablesOf(*e, t);
}

// The row of face number `face` (from 1) of the current body; -1 when none.
int FaceRow(const Tables& t, int face)
{
    if (face < 1) return -1;
    int seen = 0;
    for (int row = 0; row < t.face_count(); ++row)
        if (t.face(row, 0) == walk().body && ++seen == face) return row;
    return -1;
}

// The rows (from 0) of the current body's loops and coedges, in table
// order; a walk's id is a position in these lists plus 1.
std::vector<int> BodyLoops(const Tables& t)
{
    std::vector<int> out;
    for (int l = 0; l < t.loop_count(); ++l) {
        const int face = (*t.loops)[static_cast<size_t>(l)];
        if (face >= 0 && face < t.face_count() && t.face(face, 0) == walk().body) out.push_back(l);
    }
    return out;
}

std::vector<int> BodyCoedges(const Tables& t)
{
    const std::vector<int> loops = BodyLoops(t);
    std::vector<int> out;
    for (int c = 1; c <= t.coedge_count(); ++c)
        if (std::find(loops.begin(), loops.end(), t.coedge(c, 0) - 1) != loops.end())
            out.push_back(c - 1);
    return out;
}

// The walk's id of a row, 0 when the row is not the current body's.
int IdOf(const std::vector<int>& rows, int row)
{
    const auto it = std::find(rows.begin(), rows.end(), row);
    return it == rows.end() ? 0 : static_cast<int>(it - rows.begin()) + 1;
}

// The table id (row + 1) of a coedge the walk named; 0 when none.
int CoedgeRow(const Tables& t, int coedge)
{
    const std::vector<int> rows = BodyCoedges(t);
    return coedge >= 1 && coedge <= static_cast<int>(rows.size())
               ? rows[static_cast<size_t>(coedge - 1)] + 1
               : 0;
}

// One field of a coedge the walk named.
bool CoedgeField(int coedge, int field, int* out)
{
    *out = 0;
    Tables t;
    if (!Open(&t)) return false;
    const int row = CoedgeRow(t, coedge);
    if (row == 0) return false;
    *out = t.coedge(row, field);
    return true;
}

// A block handed out; released with odxfree.
template <class T>
T* Block(const std::vector<T>& values)
{
    T* out = static_cast<T*>(v4s::alloc_block(values.size() * sizeof(T)));
    if (out != nullptr) std::memcpy(out, values.data(), values.size() * sizeof(T));
    return out;
}

int GiveIds(const std::vector<int>& ids, int* count, int** out)
{
    *count = 0;
    *out = nullptr;
    if (ids.empty()) return 0;
    *out = Block(ids);
    if (*out == nullptr) return -1;
    *count = static_cast<int>(ids.size());
    return 0;
}

// --- conics -------------------------------------------------------------------

struct Frame {
    double c[3];
    double x[3];
    double y[3];
};

Frame FrameOf(const double* d)
{
    return {{d[9], d[10], d[11]}, {d[1], d[4], d[7]}, {d[2], d[5], d[8]}};
}

void At(const Frame& f, double along_x, double along_y, double* out)
{
    for (int k = 0; k < 3; ++k) out[k] = f.c[k] + along_x * f.x[k] + along_y * f.y[k];
}

// The parameter, within a quarter arc of the standard rational quadratic
// (middle weight sqrt(1/2)), of the local angle phi (degrees, 0 to 90).
double QuarterParameter(double phi)
{
    if (phi > 45) return 1 - QuarterParameter(90 - phi);
    const double w = std::sqrt(0.5), t = std::tan(phi * M_PI / 180);
    const double b = w * (1 - t);
    const double u = -b + std::sqrt(b * b + t);
    return u / (1 + u);
}

int Ellipse(const double* d, int* n, double* points, double* weights, double* knots, double* range)
{
    const Frame f = FrameOf(d);
    const double a = d[12], b = d[13], from = d[14];
    double sweep = d[15] - d[14];
    if (!std::isfinite(sweep) || !std::isfinite(from)) return -1;
    sweep = std::fmod(sweep, 360.0);
    if (sweep <= 0) sweep += 360;
    // The whole ellipse from the start angle, a quarter a span.
    const double w = std::sqrt(0.5);
    for (int q = 0; q < 4; ++q) {
        const double phi = (from + 90.0 * q) * M_PI / 180;
        const double cs = std::cos(phi), sn = std::sin(phi);
        At(f, a * cs, b * sn, points + 6 * q);
        At(f, a * (cs - sn), b * (sn + cs), points + 6 * q + 3);
        weights[2 * q] = 1;
        weights[2 * q + 1] = w;
    }
    std::memcpy(points + 24, points, 3 * sizeof(double));
    weights[8] = 1;
    const double k[12] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    std::memcpy(knots, k, sizeof k);
    *n = 9;
    const int quarter = std::min(3, static_cast<int>(sweep / 90));
    range[0] = 0;
    range[1] = sweep >= 360 ? 4.0 : quarter + QuarterParameter(sweep - 90.0 * quarter);
    return 0;
}

int Bezier(const double* p0, const double* p1, double w1, const double* p2, int* n, double* points,
           double* weights, double* knots, double* range)
{
    std::memcpy(points, p0, 3 * sizeof(double));
    std::memcpy(points + 3, p1, 3 * sizeof(double));
    std::memcpy(points + 6, p2, 3 * sizeof(double));
    weights[0] = 1;
    weights[1] = w1;
    weights[2] = 1;
    const double k[6] = {0, 0, 0, 1, 1, 1};
    std::memcpy(knots, k, sizeof k);
    *n = 3;
    range[0] = 0;
    range[1] = 1;
    return 0;
}

int Parabola(const double* d, int* n, double* points, double* weights, double* knots, double* range)
{
    const Frame f = FrameOf(d);
    const double a = d[12], t0 = d[13], t1 = d[14];
    if (a == 0 || !std::isfinite(a) || !std::isfinite(t0) || !std::isfinite(t1) || t0 == t1)
        return -1;
    double p0[3], p1[3], p2[3];
    At(f, t0 * t0 / (4 * a), t0, p0);
    At(f, t0 * t1 / (4 * a), (t0 + t1) / 2, p1);
    At(f, t1 * t1 / (4 * a), t1, p2);
    return Bezier(p0, p1, 1.0, p2, n, points, weights, knots, range);
}

int Hyperbola(const double* d, int* n, double* points, double* weights, double* knots,
              double* range)
{
    const Frame f = FrameOf(d);
    const double a = d[12], b = d[13], t0 = d[14], t1 = d[15];
    if (!std::isfinite(t0) || !std::isfinite(t1) || std::fabs(t0) > kMaxHyperbolaParameter ||
        std::fabs(t1) > kMaxHyperbolaParameter || t0 == t1)
        return -1;
    const double m = (t0 + t1) / 2, h = std::cosh((t1 - t0) / 2);
    double p0[3], p1[3], p2[3];
    At(f, a * std::cosh(t0), b * std::sinh(t0), p0);
    At(f, a * std::cosh(m) / h, b * std::sinh(m) / h, p1);
    At(f, a * std::cosh(t1), b * std::sinh(t1), p2);
    return Bezier(p0, p1, h, p2, n, points, weights, knots, range);
}

}  // namespace

extern "C" {

int rd_brp_init(int entity, int mode)
{
    (void)mode;
    walk().reset();
    const v4s::Entity* e = Solid(entity);
    Tables t;
    if (e == nullptr || !TablesOf(*e, &t)) return -1;
    walk().solid = entity;
    walk().body = 1;
    return 0;
}

int rd_brp_end(void)
{
    walk().reset();
    return 0;
}

int rd_brp_bodies_num(int* count)
{
    *count = 0;
    Tables t;
    if (!Open(&t)) return -1;
    for (int row = 0; row < t.face_count(); ++row) *count = std::max(*count, t.face(row, 0));
    return 0;
}

int rd_brp_current_body(int body)
{
    int count = 0;
    if (rd_brp_bodies_num(&count) < 0 || body < 1 || body > count) return -1;
    walk().body = body;
    return 0;
}

int rd_brp_fsrf_num(int* count)
{
    *count = 0;
    Tables t;
    if (!Open(&t)) return -1;
    for (int row = 0; row < t.face_count(); ++row)
        if (t.face(row, 0) == walk().body) ++*count;
    return 0;
}

int rd_brp_fsrf_surf(int face, int* entity)
{
    *entity = 0;
    Tables t;
    if (!Open(&t)) return -1;
    const int row = FaceRow(t, face);
    if (row < 0) return -1;
    *entity = t.face(row, 2);
    return 0;
}

int rd_brp_fsrf_adrs(int face, int* entity)
{
    *entity = 0;
    Tables t;
    if (!Open(&t)) return -1;
    const int row = FaceRow(t, face);
    if (row < 0) return -1;
    *entity = t.face(row, 1);
    return 0;
}

int rd_brp_fsrf_loop(int face, int* count, int** loops)
{
    *count = 0;
    *loops = nullptr;
    Tables t;
    if (!Open(&t)) return -1;
    const int row = FaceRow(t, face);
    if (row < 0) return -1;
    const std::vector<int> body = BodyLoops(t);
    std::vector<int> ids;
    for (int l : body)
        if ((*t.loops)[static_cast<size_t>(l)] == row) ids.push_back(IdOf(body, l));
    return GiveIds(ids, count, loops);
}

int rd_brp_fsrf_dir(int face, int* dir)
{
    *dir = 0;
    Tables t;
    if (!Open(&t)) return -1;
    const int row = FaceRow(t, face);
    if (row < 0) return -1;
    *dir = t.face(row, 3);
    return 0;
}

int rd_brp_loop_coedge(int loop, int* count, int** coedges)
{
    *count = 0;
    *coedges = nullptr;
    Tables t;
    if (!Open(&t)) return -1;
    const std::vector<int> loops = BodyLoops(t);
    if (loop < 1 || loop > static_cast<int>(loops.size())) return -1;
    const int row = loops[static_cast<size_t>(loop - 1)] + 1;
    const std::vector<int> body = BodyCoedges(t);
    std::vector<int> ids;
    for (int c : body)
        if (t.coedge(c + 1, 0) == row) ids.push_back(IdOf(body, c));
    return GiveIds(ids, count, coedges);
}

int rd_brp_coedge_pair(int coedge, int* other)
{
    int row = 0;
    if (!CoedgeField(coedge, 1, &row)) return -1;
    Tables t;
    Open(&t);
    *other = IdOf(BodyCoedges(t), row - 1);
    return *other > 0 ? 0 : -1;
}

int rd_brp_coedge_dir(int coedge, int* dir) { return CoedgeField(coedge, 2, dir) ? 0 : -1; }

int rd_brp_coedge_loop(int coedge, int* loop)
{
    int row = 0;
    if (!CoedgeField(coedge, 0, &row)) return -1;
    Tables t;
    Open(&t);
    *loop = IdOf(BodyLoops(t), row - 1);
    return *loop > 0 ? 0 : -1;
}

int rd_brp_coedge_crv(int coedge, int* curve) { return CoedgeField(coedge, 3, curve) ? 0 : -1; }

int rd_brp_curve_adrs(int curve, int* entity)
{
    *entity = 0;
    Tables t;
    if (!Open(&t) || curve < 1 || curve > t.curve_count()) return -1;
    *entity = (*t.curves)[static_cast<size_t>(curve - 1)];
    return 0;
}

int rd_brp_coedge_adrs(int coedge, int* entity) { return CoedgeField(coedge, 4, entity) ? 0 : -1; }

int rdsolfcl(int entity, int* count, int** faces, int** colours)
{
    *count = 0;
    *faces = nullptr;
    *colours = nullptr;
    const v4s::Entity* e = Solid(entity);
    if (e == nullptr) return -1;
    const std::vector<int>& pairs = *IntTable(*e, "face_colours");
    if (pairs.size() < 2) return 0;
    std::vector<int> f, c;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        f.push_back(pairs[i]);
        c.push_back(pairs[i + 1]);
    }
    *faces = Block(f);
    *colours = Block(c);
    if (*faces == nullptr || *colours == nullptr) {
        odxfree(*faces);
        odxfree(*colours);
        *faces = *colours = nullptr;
        return -1;
    }
    *count = static_cast<int>(f.size());
    return 0;
}

int utcon2bs(int type, const double* descriptor, int* n, double* points, double* weights,
             double* knots, double* range)
{
    *n = 0;
    if (descriptor == nullptr) return -1;
    switch (type) {
        case V4P_TYPE_ELLIPSE:
            return Ellipse(descriptor, n, points, weights, knots, range);
        case V4P_TYPE_PARABOLA:
            return Parabola(descriptor, n, points, weights, knots, range);
        case V4P_TYPE_HYPERBOLA:
            return Hyperbola(descriptor, n, points, weights, knots, range);
        default:
            return -1;
    }
}

}  // extern "C"
