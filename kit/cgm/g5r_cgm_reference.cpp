/*
 * Turns reference objects of the CGM table into plane and placement records, or into a body for
 * the geometry a reference points to. Planes share one path: first children are followed down to a
 * surface object, the general surface reader decodes it, and a plane record with a location and an
 * axis is kept. Whole geometry goes through the body conversion, while point and line references
 * go through the axis recogniser and end as a single wire shell. Raw records returned from here
 * belong to the caller; temporary ones are freed before the return.
 */
#include "kit/cgm/g5r_cgm_reference.h"

#include <array>
#include <exception>
#include <string>

#include "kit/base/kit_info.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tab.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_analytic.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_shell.h"
#include "kit/records/st_constructors.h"

namespace {

constexpr double kUnbounded = 1e50;
constexpr std::int32_t kPlaneRecord = 201;
constexpr std::int32_t kBodyClass = 4001;

// The plane record of a surface object that reads as a plane (a plane or a
// wrapper around one); null otherwise, or when it has no placement.
St_plane* ReadPlane(g5r_CgmReader& reader, std::int32_t key)
{
    // The entity is only a temporary holder for what the reader produces. The box lists a low and
    // a high limit for each of the two parameters, all out at kUnbounded.
    if (reader.FindObject(key) == nullptr) return nullptr;
    St_surface_entity* surface = st_new_surface_entity();
    double box[4] = {-kUnbounded, kUnbounded, -kUnbounded, kUnbounded};
    std::int32_t type = 0;
    std::int32_t knotBases[2] = {0, 0};
    St_plane* plane = nullptr;
    if (g5r_cgm_read_surface(reader, key, surface, box, type, knotBases, 0) == 0 &&
        surface->kind == kPlaneRecord) {
        // Takes the plane out of its holder. Kind and item have to be cleared first, or freeing
        // the entity below would release the plane that is about to be returned.
        plane = static_cast<St_plane*>(surface->item);
        surface->kind = 0;
        surface->item = nullptr;
    }
    st_free_surface_entity(surface);
    // The axis system conversion reads location and axis without testing them, so a plane lacking
    // either is freed here and counts as not read.
    if (plane != nullptr && (plane->position == nullptr || plane->position->location == nullptr ||
                             plane->position->axis == nullptr)) {
        st_free_plane(plane);
        return nullptr;
    }
    return plane;
}

// The plane named by the first child of the object.
St_plane* PlaneUnder(g5r_CgmReader& reader, std::int32_t key)
{
    const std::int32_t plane = reader.GetChild(key, 0);
    return plane > 0 ? ReadPlane(reader, plane) : nullptr;
}

// Makes a separate record, because the source planes are freed while the placement that takes the
// copy lives on.
St_cartesian_point* CopyPoint(const St_cartesian_point& p)
{
    return st_new_cartesian_point_xyz(p.x, p.y, p.z);
}

// A body identified by the key with one wire shell made by fill.
template <class Fill>
Kit_SmartPtr<Kit_Body> WireBody(std::int32_t key, Fill fill)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    body->GetRecord()->info = Kit_Info::create();
    body->GetRecord()->info->SetId(key);
    Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(body.get());
    fill(*shell);
    body->AddWireShell(shell);
    return body;
}

}  // namespace

// Goes from the object to its first child, takes that child's children 0, 1 and 2 as cells, and
// reads the plane under the first child of each. With object 10, first child 20 and cells 31, 32
// and 33, the surfaces read are the first children of 31, 32 and 33. Object types are not compared
// on the way; what decides is whether a plane comes out at the end.
St_transformation* g5r_cgm_convert_axis_system(g5r_CgmReader& reader, std::int32_t key)
{
    if (reader.GetObjectType(key) < 0) return nullptr;
    const std::int32_t first = reader.GetChild(key, 0);
    if (first <= 0) return nullptr;
    std::array<St_plane*, 3> planes{};
    bool complete = true;
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::int32_t cell = reader.GetChild(first, i);
        // A missing cell leaves a null slot and clears complete, but the loop goes on, so planes
        // read before or after it are still held here and have to be freed below.
        planes[static_cast<std::size_t>(i)] = cell > 0 ? PlaneUnder(reader, cell) : nullptr;
        complete = complete && planes[static_cast<std::size_t>(i)] != nullptr;
    }
    St_transformation* placement = nullptr;
    if (complete) {
        placement = st_new_transformation();
        // Only the numbers are taken over, as the planes are freed before the return. The three
        // normals are used as stored: nothing here makes them unit length or checks that they are
        // perpendicular.
        const St_coords* origin = planes[0]->position->location;
        placement->origin = st_new_coords_xyz(origin->x, origin->y, origin->z);
        placement->x_axis = CopyPoint(*planes[0]->position->axis);
        placement->y_axis = CopyPoint(*planes[1]->position->axis);
        placement->z_axis = CopyPoint(*planes[2]->position->axis);
        placement->scale = 1.0;
    }
    for (St_plane* plane : planes) st_free_plane(plane);
    return placement;
}

// The plane surface lies three steps below the key: first child (cell), its first child (inner),
// and the first child of that, which PlaneUnder reads. A step that answers 0 or less ends the walk
// with null.
St_plane* g5r_cgm_convert_role2_body(g5r_CgmReader& reader, std::int32_t key)
{
    if (reader.GetObjectType(key) < 0) return nullptr;
    const std::int32_t cell = reader.GetChild(key, 0);
    if (cell <= 0) return nullptr;
    const std::int32_t inner = reader.GetChild(cell, 0);
    if (inner <= 0) return nullptr;
    return PlaneUnder(reader, inner);
}

Kit_SmartPtr<Kit_Body> g5r_cgm_line_reference_body(std::int32_t key, const St_line& axis)
{
    // The direction is tested before anything is created, so a bad axis gives a null body instead
    // of a body with an empty shell. The test is for exact zeros; a very short direction passes.
    const St_cartesian_point* d = axis.direction != nullptr ? axis.direction->orientation : nullptr;
    // A line without a direction is no line.
    if (d == nullptr || (d->x == 0 && d->y == 0 && d->z == 0)) return {};
    Kit_pnt origin(0, 0, 0);
    if (axis.start != nullptr) origin = Kit_pnt(axis.start->x, axis.start->y, axis.start->z);
    Kit_SmartPtr<Kit_Curve> line = Kit_Line::create(origin, Kit_vec(d->x, d->y, d->z));
    return WireBody(key, [&](Kit_Shell& shell) {
        Kit_tab<Kit_SmartPtr<Kit_Curve>> curves;
        curves.push_back(line);
        shell.AddWireframeCurves(curves);
    });
}

int g5r_cgm_convert_reference_geometry(g5r_CgmReader& reader, std::int32_t key,
                                       std::int32_t& entityType, Kit_SmartPtr<Kit_Entity>& result,
                                       int referenceKind)
{
    // Both outputs are cleared before the first return, so a caller that reuses its variables
    // never sees an earlier result next to a 0.
    entityType = 0;
    result.Clear();
    if (reader.FindObject(key) == nullptr) return 0;
    Kit_SmartPtr<Kit_Body> body;
    // On this road a body results even if the conversion throws a standard exception or builds
    // nothing, so an object found in the table gives 1. Other kinds of exception pass through to
    // the caller.
    if (referenceKind != g5r_kCgmPointReference && referenceKind != g5r_kCgmLineReference) {
        body = Kit_Body::Create();
        body->GetRecord()->info = Kit_Info::create();
        body->GetRecord()->info->SetId(key);
        g5r_CgmConversionReport report;
        try {
            g5r_convert_cgm_body(reader, key, *body, report);
        } catch (const std::exception& error) {
            // The body keeps what was built before the damage.
            reader.Problem("reference geometry: " + std::string(error.what()));
        }
        // Placed after the catch, so what the report gathered before an exception is passed on
        // too.
        g5r_cgm_report_conversion(key, report);
    } else {
        double origin[3] = {0, 0, 0};
        // A point needs the axis as well: the call that finds it also fills origin, which is the
        // point's position. The line record itself is used by the line reference alone.
        if (St_line* axis = g5r_cgm_reference_axis(reader, key, origin)) {
            if (referenceKind == g5r_kCgmLineReference) {
                body = g5r_cgm_line_reference_body(key, *axis);
            } else {
                Kit_SmartPtr<Kit_Point> point = Kit_Point::create(origin[0], origin[1], origin[2]);
                body = WireBody(key, [&](Kit_Shell& shell) {
                    Kit_tab<Kit_SmartPtr<Kit_Point>> points;
                    points.push_back(point);
                    shell.AddWireframePoints(points);
                });
            }
            st_free_line(axis);
        }
    }
    // Only a point or line reference without an axis gets here with no body.
    if (!body) return 0;
    entityType = kBodyClass;
    result = body;
    return 1;
}

St_line* g5r_cgm_reference_axis(g5r_CgmReader& reader, std::int32_t key, double origin[3])
{
    const std::int32_t child = reader.GetChild(key, 0);
    if (child <= 0) return nullptr;
    // The recogniser fills a record made by the caller, so the record exists before it is known
    // whether there is an axis. Each way out either hands it to the caller or frees it, including
    // the exception road, which frees it and throws on.
    St_line* axis = st_new_line();
    std::uint32_t type = 0;
    bool found = false;
    try {
        // The recogniser may answer 0 and touch nothing (a wrapper with no
        // analytic surface under it): no axis, no reference.
        found = g5r_cgm_recognise_analytic_surface(reader, child, type, axis, origin) == 0 &&
                axis->start != nullptr;
    } catch (...) {
        st_free_line(axis);
        throw;
    }
    if (found) return axis;
    st_free_line(axis);
    return nullptr;
}
