/*
 * Finds the axis line and origin of an analytic surface from its stream records. Recognition
 * follows wrapper objects down to a child that is a cylinder, cone, sphere, torus or revolution,
 * then hands that key to the type's own reader. Each reader decodes the record into a local value
 * first and writes axis and origin only once that has succeeded, so a failed read leaves both as
 * they were. Loading a record moves the cursor of the shared stream reader, so a caller halfway
 * through another record must aim it again.
 */
#include "kit/cgm/g5r_cgm_record_analytic.h"

#include <cmath>
#include <exception>
#include <string>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_cursor.h"
#include "kit/cgm/g5r_cgm_record_geometry.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_vector.h"

namespace {

// Wrapper chains deeper than this are refused.
constexpr int kMaxDepth = 32;

using Vec = g5r_CgmXyz;
using g5r_cgm_geometry::Cross;

Vec Add(const Vec& a, const Vec& b, double s)
{
    return {a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
}

// The axis line from first to second: its direction normalised (left zero
// when too short), magnitude as given (the distance when negative).
void SetAxis(St_line* axis, const Vec& first, const Vec& second, double magnitude)
{
    // A null axis is allowed, as a null origin is in SetOrigin, so a caller can ask for just one
    // of the two.
    if (!axis) return;
    const double p0[3] = {first.x, first.y, first.z};
    const double p1[3] = {second.x, second.y, second.z};
    // The end points become new objects while an existing direction is reused, so a pointer kept
    // to an old point no longer follows the axis.
    axis->start = st_release_coords(axis->start);
    axis->end = st_release_coords(axis->end);
    axis->start = st_new_coords_from_array(p0);
    axis->end = st_new_coords_from_array(p1);
    if (!axis->direction) axis->direction = st_make<St_vector>();
    if (!axis->direction->orientation) axis->direction->orientation = st_make<St_cartesian_point>();
    St_cartesian_point difference;
    st_vector_between(axis->start, axis->end, &difference);
    St_cartesian_point* unit = axis->direction->orientation;
    // Cleared first because a reused orientation still holds the previous direction.
    unit->x = unit->y = unit->z = 0;
    st_normalize(&difference, unit, 3);
    axis->direction->magnitude = magnitude < 0 ? st_distance(axis->start, axis->end) : magnitude;
}

// The line of half-length 10 s |w| each side of the centre along w.
void SymmetricAxis(St_line* axis, const Vec& centre, const Vec& w, double s, double magnitude)
{
    // The vector w is not normalised here: with |w| = 1 and s = 5 the ends lie 50 either side of
    // the centre, and a magnitude of -1 becomes 100. A negative s swaps the ends and so reverses
    // the direction.
    SetAxis(axis, Add(centre, w, -10 * s), Add(centre, w, 10 * s), magnitude);
}

void SetOrigin(double origin[3], const Vec& o)
{
    if (!origin) return;
    origin[0] = o.x;
    origin[1] = o.y;
    origin[2] = o.z;
}

// Reads the object's record with the layout reader; false when the object is
// missing or its record does not read.
template <class Record, class Layout>
bool ReadRecord(g5r_CgmReader& reader, std::int32_t key, Record& out, Layout layout)
{
    // The object's type is not compared with the layout, so the caller has to pick the layout by
    // type beforehand, as Recognise does.
    const g5r_CgmObject* object = reader.LoadObject(key);
    if (!object) return false;
    // The record cursor is built inside the try too, so a throw from it or from the layout ends as
    // a noted problem. The output may then be partly filled and must be dropped.
    try {
        g5r_CgmRecordCursor in(reader, *object);
        layout(in, out);
    } catch (const std::exception& error) {
        reader.Problem("object " + std::to_string(key) + " of type " +
                       std::to_string(object->type) + ": " + error.what());
        return false;
    }
    return true;
}

// The axis along the record's direction through its origin, half-length
// 10 times the record's value.
template <class Record, class Layout>
int AxisThrough(g5r_CgmReader& reader, std::int32_t key, St_line* axis, double origin[3],
                Layout layout, g5r_CgmXyz Record::*direction, double Record::*half)
{
    // The member pointers choose which vector of the record is the axis and which value sets its
    // length, which lets sphere and torus share this body.
    Record record;
    if (!ReadRecord(reader, key, record, layout)) return 1;
    SymmetricAxis(axis, record.origin, record.*direction, record.*half, -1);
    SetOrigin(origin, record.origin);
    return 0;
}

int Recognise(g5r_CgmReader& reader, std::int32_t key, std::uint32_t& type, St_line* axis,
              double origin[3], int depth)
{
    // The type is written before the outcome is known: an unsupported object returns 1 with its
    // own code left in it, so callers must test the result first. The depth limit also ends a
    // chain of wrappers that leads back to itself.
    const g5r_CgmObject* object = reader.FindObject(key);
    if (!object || depth > kMaxDepth) return 1;
    type = static_cast<std::uint32_t>(object->type);
    // Call this only after the child list is known not to be empty, since front() on an empty
    // vector is undefined.
    const auto first = [&]() { return object->children.front(); };
    switch (g5r_CgmType{object->type}) {
        case g5r_CgmType::Cylinder:
            return g5r_cgm_axis_of_cylinder(reader, key, axis, origin);
        case g5r_CgmType::Cone:
            return g5r_cgm_axis_of_cone(reader, key, axis, origin);
        case g5r_CgmType::Sphere:
            return g5r_cgm_axis_of_sphere(reader, key, axis, origin);
        case g5r_CgmType::Torus:
            return g5r_cgm_axis_of_torus(reader, key, axis, origin);
        case g5r_CgmType::Revolution:
            return g5r_cgm_axis_of_revolution(reader, key, axis, origin);
        case g5r_CgmType::ProcOffset:
            if (object->children.empty()) return 1;
            // Set here as well because the recursive call returns before writing the type when the
            // child is not in the table.
            type = static_cast<std::uint32_t>(reader.GetObjectType(first()));
            return Recognise(reader, first(), type, axis, origin, depth + 1);
        case g5r_CgmType::Sweep:
        case g5r_CgmType::Offset:
        case g5r_CgmType::Fillet:
        case g5r_CgmType::Draft:
        case g5r_CgmType::Chamfer:
        case g5r_CgmType::SweepSegment:
        case g5r_CgmType::SurfaceSet: {
            // The carrier that stands for the wrapper (a set's last surface).
            const std::vector<std::size_t> carriers = g5r_cgm_wrapped_carriers(reader, *object);
            if (carriers.empty()) return 1;
            // Carriers are positions in the child list, not object keys, hence the lookup.
            const std::int32_t child = object->children[carriers.front()];
            type = static_cast<std::uint32_t>(reader.GetObjectType(child));
            return Recognise(reader, child, type, axis, origin, depth + 1);
        }
        default:
            return 1;
    }
}

}  // namespace

int g5r_cgm_recognise_analytic_surface(g5r_CgmReader& reader, std::int32_t key, std::uint32_t& type,
                                       St_line* axis, double origin[3])
{
    return Recognise(reader, key, type, axis, origin, 0);
}

int g5r_cgm_axis_of_cylinder(g5r_CgmReader& reader, std::int32_t key, St_line* axis,
                             double origin[3])
{
    g5r_CgmCylinder c;
    if (!ReadRecord(reader, key, c, g5r_cgm_layout_cylinder)) return 1;
    const Vec o = c.origin;
    // The axis is perpendicular to both stored directions, and their order decides which way it
    // points. Unit perpendicular directions and r = 3 give ends 30 from the origin and a magnitude
    // of 60.
    SymmetricAxis(axis, o, Cross(c.first, c.second), c.r, -1);
    SetOrigin(origin, o);
    return 0;
}

int g5r_cgm_axis_of_cone(g5r_CgmReader& reader, std::int32_t key, St_line* axis, double origin[3])
{
    g5r_CgmCone c;
    if (!ReadRecord(reader, key, c, g5r_cgm_layout_cone)) return 1;
    if (c.t == 0) return 1;  // no linear scale: the heights have no image
    const Vec o = c.origin, d1 = c.first, d3 = c.third;
    // The map m + (x - m) / t is taken at x = 0 and x = h, so p1 - p0 comes to h / t. With m = 2,
    // h = 10 and t = 2, p0 is 1 and p1 is 6.
    const double p0 = c.m + (0 - c.m) / c.t;
    const double p1 = c.m + (c.h - c.m) / c.t;
    const Vec bend =
        Add(Vec{std::cos(c.angle) * d1.x, std::cos(c.angle) * d1.y, std::cos(c.angle) * d1.z}, d3,
            std::sin(c.angle));
    const Vec q = Add(Add(o, d1, c.r), bend, -c.m);
    // The difference sets both the reach of the line and its magnitude. For a difference of 5 and
    // a unit d3 the ends are 100 apart but the magnitude stays 5, where the other types store the
    // measured distance.
    SymmetricAxis(axis, q, d3, p1 - p0, p1 - p0);
    SetOrigin(origin, o);
    return 0;
}

int g5r_cgm_axis_of_sphere(g5r_CgmReader& reader, std::int32_t key, St_line* axis, double origin[3])
{
    return AxisThrough(reader, key, axis, origin, g5r_cgm_layout_sphere, &g5r_CgmSphere::third,
                       &g5r_CgmSphere::r);
}

int g5r_cgm_axis_of_torus(g5r_CgmReader& reader, std::int32_t key, St_line* axis, double origin[3])
{
    return AxisThrough(reader, key, axis, origin, g5r_cgm_layout_torus, &g5r_CgmTorus::third,
                       &g5r_CgmTorus::major);
}

int g5r_cgm_axis_of_revolution(g5r_CgmReader& reader, std::int32_t key, St_line* axis,
                               double origin[3])
{
    g5r_CgmSurfaceValues values;
    // The type is tested here, unlike in the readers above, because the general surface reader is
    // not tied to one type and only the revolution member is used afterwards.
    if (reader.GetObjectType(key) != g5r_CgmType::Revolution ||
        !g5r_cgm_read_surface_values(reader, key, values)) {
        return 1;
    }
    const g5r_CgmRevolution& r = values.revolution;
    // The numerator plays the part the radius has elsewhere; at 0 both ends coincide and the
    // direction stays zero.
    SymmetricAxis(axis, r.origin, r.axis, r.numerator, -1);
    SetOrigin(origin, r.origin);
    return 0;
}
