// Records of the host's programming interface: the entity record and its
// geometry parts, surface records, views, groups and the solid-import tables.
// Field names and meanings follow what the plug-in reads and writes; the
// layout is our own 64-bit one.
#pragma once

#include <cstddef>
#include <cstdint>

// Handle of one entity in the host database (a node of the entity list).
struct db_list_ent_type;

// Entity kinds (the entity type code of a record).
enum : int32_t {
    ENT_POINT = 1,
    ENT_LINE = 2,
    ENT_ARC = 4,
    ENT_SPLINE = 8,       // polynomial spline (poly curve)
    ENT_NOTE = 16,
    ENT_LEADER = 32,      // witness / leader line
    ENT_NURBS = 128,      // NURBS curve
    ENT_SURFACE = 256,
    ENT_DATA = 2048,      // plain byte block
    ENT_SOLID = 0x10000,
    ENT_MESH = 0x20000,   // STL mesh
};

// Kind mask that covers every entity kind.
inline constexpr int32_t ALL_ENTITY_KINDS = 0x1F1FFF;

// Status word bits.
enum : uint16_t {
    STATUS_VISIBLE = 1,
    STATUS_MOVED = 8,  // set on an entity made by a transformation until it is rewritten
    STATUS_ON_SCREEN = 128,
    STATUS_BLANKED = 256,
};

// Selection bits.
enum : uint16_t {
    SEL_ALIVE = 1,     // every entity of the database carries it
    SEL_SELECTED = 4,  // the user's selection
};

// Surface kinds (first field of a surface record).
enum : uint8_t {
    SURF_NURBS = 0,
    SURF_PATCHES = 1,  // polynomial patches, power basis
    SURF_REVOLUTION = 2,
    SURF_RULED = 4,
    SURF_EXTRUSION = 6,
    SURF_OFFSET = 8,
    SURF_TRIMMED = 10,
};

// Surface flags.
enum : uint16_t {
    SURF_FLAG_REVERSED = 0x4,  // the surface's normal is reversed
    SURF_FLAG_STANDARD = 0x40,
};

// Spline flags.
enum : uint8_t {
    SPLINE_FLAG_NOTE_TEXT = 0x1,  // a stroke of a note's drawn text
};

// Line style and width block; `main_attrib` is the host's current one.
struct attributes {
    uint32_t pen;
    uint32_t width;
    uint32_t style;  // low 16 bits: the line style
    uint32_t spare;
};

struct pt_type {
    double x[3];
};

struct line_type {
    double p1[3];
    double p2[3];
};

// Arc: centre in the coordinates of its view; angles in radians, a negative
// sweep runs clockwise. Host parameter 0 is the start, 1 the end.
struct arc_type {
    double c[3];
    double r;
    double sa;     // start angle
    double sweep;  // sweep angle
    int16_t view;
    double ep1[3];  // end points in world coordinates (filled by `eval_curve`)
    double ep2[3];
};

// Polynomial spline: segment s (from 0) covers the host parameters s to s + 1;
// its `order` coefficient vectors of `dim` doubles are those of the powers
// 0, 1, ... of the local parameter (0 to 1 over the segment).
struct spline {
    double t0;
    double t1;
    int16_t n_segs;
    uint8_t order;
    uint8_t dim;  // 3
    uint8_t flag;
    double* coef;  // n_segs x order x dim doubles
};

// NURBS curve. Data: the knots (every multiplicity written out), then the
// control points: (w, w.x, w.y, w.z) when `dim` is 4, (x, y, z) when 3.
struct nb_type {
    int16_t n_knots;
    int16_t n_poles;
    uint8_t degree;
    uint8_t dim;
    uint16_t flags;
    double t0;  // parameter range
    double t1;
    double spare[3];
    uint8_t one;
    double* data;
};

// Font attributes of a note.
struct note_fa {
    double height;
    double width_ratio;
    double angle;  // radians
    int16_t font;
    int16_t justification;
};

// Witness and leader block of a note: straight leaders in view coordinates.
struct note_wl {
    int16_t count;
    struct {
        double from[3];
        double to[3];
        double terminator;  // arrow size, 0 for none
    } leader[4];
};

struct note_type {
    double pos[3];  // view coordinates
    int16_t view;
    int32_t mode;
    char* text;     // zero-terminated, from `mTableAlloc`
    note_fa fa;
    note_wl wl;
    double box[4];  // laid-out text box (x min, y min, x max, y max) in view units
};

// Witness or leader line in a view: kind 0 polyline, 1 straight leader with a
// terminator, 2 arc leader.
struct leader_type {
    int16_t view;
    int8_t kind;
    uint8_t arrow;
    double arrow_h;
    double arrow_w;
    int16_t n_pts;
    double pts[4][3];  // view coordinates
    double centre[3];  // arc leader
    double radius;
    double sa;
    double sweep;
};

struct ruled_data;

// Host surface record.
struct surf_type {
    uint8_t type;  // surface kind
    uint16_t flags;
    double u0, u1;  // domain
    double v0, v1;
    union {
        // Kind 0. Knots (u then v, multiplicities written out); control
        // points u fastest, one row of u points per v index.
        struct {
            uint16_t n_u_knots, n_v_knots;
            uint16_t n_u_pts, n_v_pts;
            uint8_t dim;  // 4: (w, w.x, w.y, w.z); 3: (x, y, z)
            uint8_t u_degree, v_degree;
            uint8_t rat_flags;  // bit 0: not rational
            double* knots;
            double* pts;
            int32_t spare;
            uint8_t one;
        } nurbs;
        // Kind 1. Patch (i, j) is block j x n_u + i of u_order x v_order
        // vectors of `dim` doubles, the vector of u^a v^b at b x u_order + a;
        // it covers u in [i, i + 1] and v in [j, j + 1].
        struct {
            uint16_t n_u, n_v;
            uint8_t u_order, v_order;
            uint8_t dim;
            double* coef;
            uint8_t one;
        } patch;
        // Kind 2: the profile rotated about the axis; u is the profile's
        // parameter, v the angle from the profile.
        struct {
            double axis[3];
            double point[3];
            double start_angle, end_angle;
            db_list_ent_type* axis_line;
            db_list_ent_type* profile;
        } rev;
        // Kind 4: (1 - v) C1 + v C2, both curves running over u in [0, 1].
        struct {
            uint16_t n1, n2, n3, n4;  // 1, 2, 1, 2
            uint8_t one;
            ruled_data* data;
        } ruled;
        // Kind 6: C(u) + v vec.
        struct {
            double vec[3];
            double spare;
            db_list_ent_type* curve;
        } extr;
        // Kind 8: the basis moved by `dist` along its unit normal (the normal
        // turned to agree with `dir` when `dir` is not zero).
        struct {
            double dir[3];
            double dist;
            db_list_ent_type* basis;
        } offset;
        // Kind 10. Trim buffer: all trim points as (u, v) doubles, then per
        // boundary two 16-bit values (index of its first point, number of
        // its distinct points minus one). Boundary 0 is the outer one.
        struct {
            db_list_ent_type* base;
            uint8_t spare;
            uint8_t one;
            uint16_t n_pts;
            uint8_t* trim;
            uint8_t one170;
            uint16_t n_bnd;
        } trim;
    };
};

// Data of a ruled surface: indexes 0 and 1, then one entry per generating curve.
struct ruled_data {
    int16_t index[2];
    struct {
        double start;   // 0.0
        double length;  // parameter length of the curve (`curve_t1t2`)
        db_list_ent_type* curve;
    } entry[2];
};

// Plain byte block of a data entity; the host keeps n_units x 16 bytes.
struct data_type {
    int32_t reserved;
    int32_t n_units;
    int16_t app;
    int16_t version;
    int16_t count;
    uint8_t pen;
    uint8_t spare;
    int16_t align;
    uint8_t keep;
    uint8_t* block;
};

enum : uint8_t {
    SOLID_FLAG_CLOSED = 1,
    SOLID_FLAG_SHEET = 2,
    SOLID_FLAG_NO_FACES = 4,
};

struct solid_type {
    char name[64];
    uint8_t flags;
    int32_t tag;  // the solid's body in the solid module
    int32_t n_faces;
    double volume;
};

// STL mesh: 9 floats (three vertices) per triangle.
struct mesh_type {
    int32_t n_triangles;
    float* vertices;
};

// The host's entity record.
struct ent {
    int32_t kind;
    uint16_t status;
    uint8_t color;
    int32_t level;
    int32_t persistent_id;
    uint16_t sel;
    int32_t use_count;
    uint8_t* screen_marker;  // 0 while shown, 1 while hidden; may be null
    attributes attrib;
    db_list_ent_type* eptr;  // the entity's own handle (0 before it is stored)
    union {
        pt_type pt;
        line_type ln;
        arc_type arc;
        spline sp;
        nb_type nb;
        note_type note;
        leader_type wl;
        surf_type surf;
        data_type data;
        solid_type sld;
        mesh_type mesh;
    };
};
using __ent = ent;

// Records are plain data; callers start from a zeroed one.
void zero_ent(ent& e);

// Host view record (a named view).
struct view_ent {
    char name[40];
    double origin[3];
    int16_t number;
    char kind;
    double m[9];  // orientation rows X, Y, Z
    view_ent* next;
};

// Host group record.
struct _op_group {
    char name[64];
    long kind;
    long number;
    long flags;
};

// Stitching options.
struct sld_stitch_struct {
    uint8_t reserved;
    double tol;
    uint8_t make_solids;
    int16_t mode;  // 2: closed shells become solids; 0: sheets only
    int16_t spare;
};
