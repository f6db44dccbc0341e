// The host's solid module: solid import from topology tables, stitching of
// surfaces into solids, and the faces of a solid as surfaces.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/host_records.h"

enum : int32_t {
    SLD_GEOM_TYPE_UNUSED = 0,
    SLD_GEOM_TYPE_POINT = 1,
    SLD_GEOM_TYPE_BCURVE = 2,
    SLD_GEOM_TYPE_CIRCLE = 3,
    SLD_GEOM_TYPE_ELLIPSE = 4,
    SLD_GEOM_TYPE_LINE = 5,
    SLD_GEOM_TYPE_BSURF = 6,
    SLD_GEOM_TYPE_PLANE = 7,
    SLD_GEOM_TYPE_CYL = 8,
    SLD_GEOM_TYPE_CONE = 9,
    SLD_GEOM_TYPE_SPHERE = 10,
    SLD_GEOM_TYPE_TORUS = 11,
};

// Topology classes of the import tables.
enum : int32_t { SLD_SHELL = 0, SLD_FACE = 1, SLD_LOOP = 2, SLD_EDGE = 3, SLD_VERTEX = 4 };

// Geometry record of one topological entity. Lengths in host units,
// directions unit vectors. Weighted vertices are (x.w, y.w, z.w, w).
struct sld_geom_struct {
    int32_t type;
    union {
        struct {
            double x[3];
        } point;
        struct {
            double location[3];
            double axis[3];
        } line;
        struct {
            double location[3];  // centre
            double axis[3];      // normal of the circle's plane
            double ref_direction[3];
            double radius;
        } circle;
        struct {
            double location[3];
            double axis[3];
            double ref_direction[3];  // direction of radius1
            double radius1;
            double radius2;
        } ellipse;
        struct {
            double location[3];
            double axis[3];  // normal
            double ref_direction[3];
            uint8_t sense;  // 1: the face's normal is the plane's
        } plane;
        struct {
            double location[3];
            double axis[3];
            double ref_direction[3];
            double radius;
            uint8_t sense;
        } cyl;
        struct {
            double location[3];  // axis point at `radius`
            double axis[3];
            double ref_direction[3];
            double radius;
            double sine_angle;  // sine of the half angle
            uint8_t sense;
        } cone;
        struct {
            double location[3];
            double axis[3];
            double ref_direction[3];
            double radius;
            uint8_t sense;
        } sphere;
        struct {
            double location[3];
            double axis[3];
            double ref_direction[3];
            double major_radius;
            double minor_radius;
            uint8_t sense;
        } torus;
        struct {
            int32_t degree;
            int32_t n_vertices;
            int32_t vertex_dim;  // 3, or 4 when weighted
            uint8_t is_rational;
            double* vertex;
            int32_t form;
            int32_t n_knots;  // distinct knots
            int32_t* knots_mult;
            double* knots;
            int32_t knot_type;
            uint8_t is_periodic;
            uint8_t is_closed;
            int32_t self_intersecting;
        } bcurve;
        struct {
            int32_t u_degree;
            int32_t v_degree;
            int32_t n_u_vertices;
            int32_t n_v_vertices;
            int32_t vertex_dim;
            uint8_t is_rational;
            double* vertex;  // u outer, v inner
            int32_t form;
            int32_t n_u_knots;
            int32_t n_v_knots;
            int32_t* u_knots_mult;
            int32_t* v_knots_mult;
            double* u_knots;
            double* v_knots;
            int32_t u_knot_type;
            int32_t v_knot_type;
            uint8_t is_u_periodic;
            uint8_t is_v_periodic;
            uint8_t is_u_closed;
            uint8_t is_v_closed;
            int32_t self_intersecting;
            int32_t convexity;
            uint8_t sense;
        } bsurf;
    };
};

// Cone records: `location` is the axis point where the cone has `radius`
// (0 at the apex); a positive `sine_angle` widens the cone along `axis`.
// Faces: a loop's edges are given in order round the loop as it runs on
// the surface (the outer loop counter-clockwise about the surface's normal,
// inner loops clockwise); `sense` 0 then turns the face over. A face
// without a loop covers its whole closed surface (a sphere, a torus).
// Entity 0 is the shell that bounds the body; each later shell entity
// bounds a void inside it, its faces pointing into the void.

// Whether failures of the import report their messages (kept, unused here).
void sld_import_error_messages(int on);

// Builds a solid from the tables of one body: entity classes, per entity a
// colour flag and (when `colours` is not null) a colour, the relations
// parent -> child with their senses (2, or for an edge in a loop 0 along its
// curve and 1 against it), and one geometry record per entity. The solid
// gets the host's current colour and level. Returns non-zero when a solid
// was stored; `error_code` then or otherwise names the failure (0 to 24,
// with `sld_import_error_index` the record it concerns), `n_faults` and
// `faults` (three integers per fault: code, entity, entity; valid until the
// next call) what the check found.
uint8_t sld_import_solid(int n_ents, const int32_t* classes, const uint8_t* colour_flags,
                         const uint8_t* colours, int n_rels, const int32_t* parents,
                         const int32_t* children, const int32_t* senses,
                         const sld_geom_struct* geom, int auto_repair, int one, int32_t* unused,
                         int32_t* error_code, int32_t* n_faults, int32_t** faults);
int sld_import_error_index();

// Stitches the surfaces that carry selection bit 4 into solids (closed
// shells, when `mode` is 2) or sheet bodies, within the record's tolerance.
// The surfaces used become the bodies' faces and leave the database. The
// results are returned in arrays from `malloc` (release them with `free`):
// `out_arr` is unused and left null. `host_last_error` then says why
// surfaces were left out or nothing was made (empty when all went in).
void stitchSurfaces(const sld_stitch_struct* rec, int* out_int, int** out_arr, int* n_result,
                    db_list_ent_type*** result);

// The tag of a solid entity's body; 0 on success.
int sld_get_tag_from_solid(const db_list_ent_type* solid, int32_t* tag);
// Adds the faces of the tagged bodies to the database as trimmed surfaces
// (blanked bases), in the host's current colour and level. Returns the
// number of surfaces made.
int sld_convert_tags_to_mc_ents(int n_tags, const int32_t* tags, double tol, int a, int b, int c);
namespace rivu::host {

// What a host solid holds, as a listing of the database shows it.
struct SolidSummary {
    int faces = 0;
    double volume = 0;
    bool closed = false;
    bool valid = false;
    int own_colour_faces = 0;  // faces of a colour other than the solid's
    double box[6] = {0, 0, 0, 0, 0, 0};  // smallest x, y, z, then largest
};
// False when the entity is no solid or its body is missing.
bool DescribeSolid(const db_list_ent_type* solid, SolidSummary* out);
// One line per solid of the database, in database order, each ending in a
// line feed: "solid <n>: <f> faces, volume <v>, closed, valid" (an open body
// has no volume; "open" and "invalid" say the opposite), and how many faces
// have a colour of their own. Empty without solids.
std::string SolidListing();

}  // namespace rivu::host

// Refreshes the solids tree entry of a solid (the host program shows names).
void sld_refresh_solid_tree_item(const db_list_ent_type* solid);
