/*
 * Measures, checks and copies the arrays that an entity record points to. ComputeSizes turns the
 * record's counts into array lengths, ViewData pairs those lengths with the record's pointers, and
 * CaptureData copies what the view shows into an EntityData and has RepointData aim the new record
 * at the copies. A refusal travels up this chain as false with a reason, before the caller's
 * record or data is changed. Links to other entities are a separate matter: ReferenceFields only
 * locates them, and the database decides what they mean.
 */
#include "platform/host/entity_data.h"

#include <cstring>

namespace rivu::host {

namespace {

// Returns false so that a check can refuse and leave in one statement; why may be null when the
// caller wants no reason.
bool Refuse(std::string* why, const std::string& text)
{
    if (why) *why = text;
    return false;
}

// The limit itself is allowed: 67108864 values pass, one more is refused.
bool CheckDoubles(int64_t n, const char* what, std::string* why)
{
    if (n < 0 || n > kMaxDoubles)
        return Refuse(why, std::string(what) + ": " + std::to_string(n) + " values exceed the limit");
    return true;
}

// Fills only the sizes the surface's kind uses and relies on ComputeSizes having zeroed the
// others.
bool SurfaceSizes(const surf_type& s, DataSizes* z, std::string* why)
{
    switch (s.type) {
    case SURF_NURBS: {
        const auto& n = s.nurbs;
        if (n.dim < 3 || n.dim > 4) return Refuse(why, "NURBS surface: dimension " + std::to_string(n.dim));
        if (n.n_u_pts < 2 || n.n_v_pts < 2) return Refuse(why, "NURBS surface: fewer than 2 control points");
        if (n.n_u_knots != n.n_u_pts + n.u_degree + 1 || n.n_v_knots != n.n_v_pts + n.v_degree + 1)
            return Refuse(why, "NURBS surface: knot counts do not match points and degrees");
        if (n.u_degree < 1 || n.v_degree < 1) return Refuse(why, "NURBS surface: degree 0");
        // Knots of both directions share one array and the points have their own. A surface of 4
        // by 4 points, degree 3 both ways and dimension 3, has 8 + 8 = 16 knots in d0 and 4 * 4 *
        // 3 = 48 values in d1.
        z->d0 = int64_t{n.n_u_knots} + n.n_v_knots;
        z->d1 = int64_t{n.n_u_pts} * n.n_v_pts * n.dim;
        return CheckDoubles(z->d1, "NURBS surface", why);
    }
    case SURF_PATCHES: {
        const auto& p = s.patch;
        if (p.n_u < 1 || p.n_v < 1 || p.u_order < 1 || p.v_order < 1 || p.dim < 1 || p.dim > 4)
            return Refuse(why, "patch surface: empty counts");
        z->d0 = int64_t{p.n_u} * p.n_v * p.u_order * p.v_order * p.dim;
        return CheckDoubles(z->d0, "patch surface", why);
    }
    case SURF_RULED:
        z->ruled = true;
        return true;
    // These kinds have no array to size; the entities they are built on are reached through
    // ReferenceFields.
    case SURF_REVOLUTION:
    case SURF_EXTRUSION:
    case SURF_OFFSET:
        return true;
    case SURF_TRIMMED:
        if (s.trim.n_bnd < 1 || s.trim.n_pts < 1) return Refuse(why, "trimmed surface: no boundary");
        // The buffer takes 16 bytes a point and 4 a boundary: 5 points in 2 boundaries make 88
        // bytes.
        z->bytes = int64_t{s.trim.n_pts} * 16 + int64_t{s.trim.n_bnd} * 4;
        return true;
    default:
        return Refuse(why, "surface kind " + std::to_string(s.type) + " is unknown");
    }
}

// Pairs a pointer with its count. A null pointer is accepted only with a count of zero, which
// gives an empty view.
template <class T>
bool Locate(const T* from, int64_t n, const T** to, size_t* count, const char* what, std::string* why)
{
    if (n != 0 && from == nullptr) return Refuse(why, std::string(what) + ": data missing");
    *to = from;
    *count = static_cast<size_t>(n);
    return true;
}

}  // namespace

// Starts from all zeros, so a kind without arrays succeeds with every size 0. The counts come from
// the record as it stands, and only a note's text is read to find its length.
bool ComputeSizes(const ent& rec, DataSizes* z, std::string* why)
{
    *z = DataSizes{};
    switch (rec.kind) {
    case ENT_POINT:
    case ENT_LINE:
    case ENT_ARC:
    case ENT_LEADER:
    case ENT_SOLID:
        return true;
    case ENT_SPLINE: {
        const spline& sp = rec.sp;
        if (sp.n_segs < 1 || sp.order < 1 || sp.dim < 1 || sp.dim > 4)
            return Refuse(why, "spline: empty counts");
        z->d0 = int64_t{sp.n_segs} * sp.order * sp.dim;
        return true;
    }
    case ENT_NURBS: {
        const nb_type& nb = rec.nb;
        if (nb.dim < 2 || nb.dim > 4) return Refuse(why, "NURBS curve: dimension " + std::to_string(nb.dim));
        if (nb.n_poles < 2 || nb.degree < 1) return Refuse(why, "NURBS curve: too few points");
        if (nb.n_knots != nb.n_poles + nb.degree + 1)
            return Refuse(why, "NURBS curve: knot count does not match points and degree");
        // One array holds knots and points together: 4 points of degree 3 and dimension 3 need 8 +
        // 12 = 20 values.
        z->d0 = int64_t{nb.n_knots} + int64_t{nb.n_poles} * nb.dim;
        return true;
    }
    case ENT_NOTE: {
        if (rec.note.text == nullptr) return Refuse(why, "note: no text");
        // Searches one byte past the text limit, so a text of exactly 65535 bytes still passes
        // with its closing zero at the last place searched.
        const void* end = std::memchr(rec.note.text, 0, kMaxTextBytes + 1);
        if (end == nullptr) return Refuse(why, "note: text longer than the limit");
        // The closing zero is counted, so that a copy of the bytes is again a complete C string:
        // "AB" gives 3.
        z->bytes = static_cast<const char*>(end) - rec.note.text + 1;
        return true;
    }
    case ENT_SURFACE:
        return SurfaceSizes(rec.surf, z, why);
    case ENT_DATA:
        if (rec.data.n_units < 0 || int64_t{rec.data.n_units} * 16 > kMaxBytes)
            return Refuse(why, "data block: size out of range");
        z->bytes = int64_t{rec.data.n_units} * 16;
        return true;
    case ENT_MESH:
        // Nine floats a triangle, so at most 7456540 triangles pass. Widening to 64 bits before
        // multiplying keeps a large count from wrapping past the test.
        if (rec.mesh.n_triangles < 0 || int64_t{rec.mesh.n_triangles} * 9 > kMaxDoubles)
            return Refuse(why, "mesh: triangle count out of range");
        z->floats = int64_t{rec.mesh.n_triangles} * 9;
        return true;
    default:
        return Refuse(why, "entity kind " + std::to_string(rec.kind) + " is unknown");
    }
}

// The view borrows the record's arrays and owns nothing, so it is good only while they live. Kinds
// without arrays give an empty view and true.
bool ViewData(const ent& rec, DataView* v, std::string* why)
{
    DataSizes z;
    if (!ComputeSizes(rec, &z, why)) return false;
    *v = DataView{};
    switch (rec.kind) {
    case ENT_SPLINE:
        return Locate<double>(rec.sp.coef, z.d0, &v->d0, &v->n_d0, "spline", why);
    case ENT_NURBS:
        return Locate<double>(rec.nb.data, z.d0, &v->d0, &v->n_d0, "NURBS curve", why);
    case ENT_NOTE:
        return Locate(reinterpret_cast<const uint8_t*>(rec.note.text), z.bytes, &v->bytes, &v->n_bytes,
                      "note", why);
    case ENT_DATA:
        return Locate<uint8_t>(rec.data.block, z.bytes, &v->bytes, &v->n_bytes, "data block", why);
    case ENT_MESH:
        return Locate<float>(rec.mesh.vertices, z.floats, &v->floats, &v->n_floats, "mesh", why);
    case ENT_SURFACE:
        switch (rec.surf.type) {
        case SURF_NURBS:
            return Locate<double>(rec.surf.nurbs.knots, z.d0, &v->d0, &v->n_d0, "NURBS surface", why) &&
                   Locate<double>(rec.surf.nurbs.pts, z.d1, &v->d1, &v->n_d1, "NURBS surface", why);
        case SURF_PATCHES:
            return Locate<double>(rec.surf.patch.coef, z.d0, &v->d0, &v->n_d0, "patch surface", why);
        case SURF_RULED:
            if (rec.surf.ruled.data == nullptr) return Refuse(why, "ruled surface: data missing");
            v->ruled = rec.surf.ruled.data;
            return true;
        case SURF_TRIMMED:
            return Locate<uint8_t>(rec.surf.trim.trim, z.bytes, &v->bytes, &v->n_bytes, "trimmed surface",
                                   why);
        default:
            return true;
        }
    default:
        return true;
    }
}

// Both outputs stay as they were when the record is refused.
bool CaptureData(const ent& rec, ent* out, EntityData* data, std::string* why)
{
    DataView v;
    if (!ViewData(rec, &v, why)) return false;
    // Everything is copied here before *data is replaced, because rec may point into *data itself,
    // and replacing it first would free the source of the copy.
    EntityData fresh;
    if (v.n_d0) fresh.d0.assign(v.d0, v.d0 + v.n_d0);
    if (v.n_d1) fresh.d1.assign(v.d1, v.d1 + v.n_d1);
    if (v.n_bytes) fresh.bytes.assign(v.bytes, v.bytes + v.n_bytes);
    if (v.n_floats) fresh.floats.assign(v.floats, v.floats + v.n_floats);
    if (v.ruled) fresh.ruled = *v.ruled;
    *data = std::move(fresh);
    if (out != &rec) *out = rec;
    // From here out depends on data: once data is moved, copied or destroyed, its owner must call
    // RepointData again. A move keeps the vectors' buffers, but ruled lies inside EntityData, so
    // its address changes.
    RepointData(out, data);
    return true;
}

// Chooses the fields by the record's kind and surface type, so both must be set before the call.
// The counts are not touched and must already match the arrays.
void RepointData(ent* rec, EntityData* data)
{
    // An empty array becomes a null pointer, which ViewData accepts for a count of zero.
    auto ptr = [](auto& v) { return v.empty() ? nullptr : v.data(); };
    switch (rec->kind) {
    case ENT_SPLINE:
        rec->sp.coef = ptr(data->d0);
        break;
    case ENT_NURBS:
        rec->nb.data = ptr(data->d0);
        break;
    case ENT_NOTE:
        rec->note.text = reinterpret_cast<char*>(ptr(data->bytes));
        break;
    case ENT_DATA:
        rec->data.block = ptr(data->bytes);
        break;
    case ENT_MESH:
        rec->mesh.vertices = ptr(data->floats);
        break;
    case ENT_SURFACE:
        switch (rec->surf.type) {
        case SURF_NURBS:
            rec->surf.nurbs.knots = ptr(data->d0);
            rec->surf.nurbs.pts = ptr(data->d1);
            break;
        case SURF_PATCHES:
            rec->surf.patch.coef = ptr(data->d0);
            break;
        case SURF_RULED:
            rec->surf.ruled.data = &data->ruled;
            break;
        case SURF_TRIMMED:
            rec->surf.trim.trim = ptr(data->bytes);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// Gives the addresses of the handle fields, not the handles, so a caller can read or replace them
// in place. The order matters: ReferenceRules in entity_db.cpp lists its rules in the same order
// and Adopt pairs the two by index.
std::vector<db_list_ent_type**> ReferenceFields(ent* rec)
{
    std::vector<db_list_ent_type**> refs;
    if (rec->kind != ENT_SURFACE) return refs;
    surf_type& s = rec->surf;
    switch (s.type) {
    case SURF_REVOLUTION:
        refs = {&s.rev.axis_line, &s.rev.profile};
        break;
    case SURF_RULED:
        // The ruled handles lie in the separate data block, so the record must point at its own
        // copy before its fields are taken.
        if (s.ruled.data) refs = {&s.ruled.data->entry[0].curve, &s.ruled.data->entry[1].curve};
        break;
    case SURF_EXTRUSION:
        refs = {&s.extr.curve};
        break;
    case SURF_OFFSET:
        refs = {&s.offset.basis};
        break;
    case SURF_TRIMMED:
        refs = {&s.trim.base};
        break;
    default:
        break;
    }
    return refs;
}

}  // namespace rivu::host
