// The byte layouts of CGM objects, one reader per type. Each reads the
// object's data through a g5r_CgmRecordCursor into a plain struct, exactly
// as the stream holds it; the record road and the direct road both build
// their entities from these structs, so they cannot disagree on bytes.
// A reader throws g5r_ReadError when the record ends before its layout
// does; counts are checked against the bytes left before anything is
// allocated.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/cgm/g5r_cgm_record_cursor.h"
#include "kit/cgm/g5r_cgm_types.h"

struct g5r_CgmXyz {
    double x = 0, y = 0, z = 0;
};

// 10 cartesian point.
struct g5r_CgmPoint {
    g5r_CgmXyz p;
};
// 11 point on a curve; 14 holds one (t, span) per child.
struct g5r_CgmCurveParameter {
    double t = 0;
    std::int32_t span = 0;
    // Compressed records: where t came from (NaN when that range is unknown).
    enum : std::uint8_t { stored, rangeStart, rangeEnd, sameAsNext } from = stored;
};
struct g5r_CgmPointOnCurves {
    std::vector<g5r_CgmCurveParameter> parameters;
};
// 12 point on a surface.
struct g5r_CgmPointOnSurface {
    double u = 0, v = 0;
};
// 510 vertex: one tagged value; its child is its point.
struct g5r_CgmVertex {
    std::int32_t value = 0;
};

// 520 shell: the sense entry of one of its faces.
struct g5r_CgmShellFaceSense {
    std::int32_t kind = 0;   // 1, 3 or -1 (from R21 the four kind bits: 1 or 3)
    std::uint16_t word = 0;  // the face's word; a bit of 1 reads as 1, of 0 as 0xffff
    bool bits = false;       // from R21: a bit string
    bool listed = false;     // false: the record lists no senses
};
// 521 loop, up to R20: three words (a word of 1 is true), then per coedge
// three raw words; the second and third are its coedge and loop senses.
// From R21 (bits): the kind bits give outer, each coedge three bits read as
// 1 or -1 into the same places; the third is 1 when the coedge runs along
// its edge.
struct g5r_CgmLoopEntry {
    std::int16_t first = 0, coedge = 1, loop = 1;
};
struct g5r_CgmLoopSenses {
    std::int16_t orientation = 1, outer = 1, third = 0;
    std::vector<g5r_CgmLoopEntry> entries;
    bool bits = false;  // from R21: read from a bit string
};

// 100 line.
struct g5r_CgmLine {
    g5r_CgmXyz origin, direction;
    double scale = 1, t0 = 0, t1 = 0;
};
// 101 circle, 102 ellipse.
struct g5r_CgmConic3D {
    g5r_CgmXyz centre, first, second;
    double radius = 0;     // 101; first semi-axis for 102
    double semiAxis2 = 0;  // 102
    double t0 = 0, t1 = 0;
    double secondValue = 1;  // 101
};
// 150 line in a surface's parameter plane.
struct g5r_CgmLine2D {
    std::int32_t form = 0;  // 1 along v, 2 along u, else general
    double uo = 0, vo = 0, du = 0, dv = 0, t0 = 0, t1 = 0;
};
// 151 circle, 152 ellipse in a parameter plane.
struct g5r_CgmConic2D {
    double u = 0, v = 0;
    std::int32_t ku = 0, kv = 0;  // knot indexes (absent from R21 on: 0)
    double a = 0, b = 0;          // radius, or the two semi-axes
    double angle = 0;             // 152
    double t0 = 0, t1 = 0;
    double secondValue = 1;  // 151
    double scale = 0;        // 152 placement scale
    // Up to 2010Fall the centre is stored relative to the knots at ku, kv
    // of a NURBS support.
    bool knotRelative = false;
};
// 153 parabola, 154 hyperbola.
struct g5r_CgmConicPlane {
    double x = 0, y = 0, dx = 0, dy = 0, ex = 0, ey = 0;
    double p = 0, q = 0;  // p; or semi-axis and semi-imaginary axis
    double t0 = 0, t1 = 0;
};
// 110 derived curve: mode 1 offset by a vector, 2 offset in a frame, 3
// transformed; its child 0 is the basis curve.
struct g5r_CgmDerivedCurve {
    std::int32_t mode = 0;
    double distance = 0;
    g5r_CgmXyz direction;
    g5r_CgmXyz origin, axes[3];
};
// 120 (3D) and 160 (2D) quintic Hermite splines.
struct g5r_CgmHermite {
    std::int32_t form = 0;
    std::int32_t spanBase = -9999;
    bool spanBaseStored = false;  // up to 2010Fall
    // From 2011Spring, a head byte with bit 2 clear: spanBase is the index
    // of the node where span 1 starts.
    bool zeroNodeStored = false;
    std::vector<double> nodes;
    std::vector<double> value[3], first[3], second[3];  // per coordinate
    double t0 = 0, t1 = 0;
    int dimension = 3;
};
// 243 (and 240) ruled surface between two quintic Hermite curves over
// common nodes (dimension 3, form 5; 240 without second derivatives). The stream's v runs from w
// (the first curve) to z (the second); u is the curves' parameter.
struct g5r_CgmRuledSurface {
    g5r_CgmHermite curves[2];
    double u0 = 0, u1 = 0;  // the u range
    double r0 = 0, r1 = 0;  // the v range of the box
    double w = 0, z = 1;    // v of the first and of the second curve
};
// 216 rolling-ball fillet: three quintic Hermite curves over shared
// breakpoints (the two rails and the centre of the ball) and two fillet
// values.
struct g5r_CgmFilletSurface {
    std::vector<double> breaks;
    // [curve][breakpoint]: position, first and second derivative.
    std::vector<g5r_CgmXyz> value[3], first[3], second[3];
    double t0 = 0, t1 = 0;
    double a = 0, b = 0;  // the two fillet values
};
// 215 offset of its child 0 (the basis), with the parameter box u0, u1,
// v0, v1 of the basis it covers.
struct g5r_CgmOffsetSurface {
    double distance = 0;
    double box[4] = {0, 0, 0, 0};
};
// 246 its child 0 placed by axes (as stored, not normalised) and an origin.
struct g5r_CgmTransformedSurface {
    g5r_CgmXyz axes[3], origin;
};
// 245 its child 0 bent about an axis between two frames: each frame is
// x axis, y axis, z axis, origin (as stored); bend is the angle per unit of
// the first frame's y; u0, u1 the stored u range.
struct g5r_CgmBentSurface {
    double u0 = 0, u1 = 0;
    double bend = 0;
    double first[12] = {}, second[12] = {};
};
// 212 sweep: no data of its own; its geometry and parameters are child 0's.
struct g5r_CgmSweepSurface {};
// 242 draft over its child 0: three words and seven values (not used).
struct g5r_CgmDraftSurface {
    std::int16_t words[3] = {0, 0, 0};
    double values[7] = {};
};
// 244 chamfer over its child 0: two words, a flag byte and two words; from
// release 20 on an integer and the chamfer's two values (a length and an
// angle in radians, as measured).
struct g5r_CgmChamferSurface {
    std::int16_t words[4] = {0, 0, 0, 0};
    std::uint8_t flag = 0;
    bool valued = false;
    std::int32_t count = 0;
    double values[2] = {0, 0};
};
// 241 fillet surface over its child 0. With five children (every one
// seen) the record holds two ends, each two words and a value, then two
// words; the first end's value is how far a fillet (216) it carries
// reaches across the ball. Other records hold nothing read.
struct g5r_CgmFilletCarrier {
    bool reaches = false;  // read: five children
    std::int16_t words[6] = {0, 0, 0, 0, 0, 0};
    double values[2] = {0, 0};
    double reach = 0;  // values[0]
};
// 251 set of surfaces (and curves), its children: a word and four values
// (not used) before them; compressed records end with two more words.
struct g5r_CgmSurfaceSet {
    std::int16_t words[3] = {0, 0, 0};
    double values[4] = {0, 0, 0, 0};
};
// 155: a range, then u's and v's functions: kind 1 with values (0, 1, 0)
// and kind 7 with the five coefficients of u = t, v = a atan(b cos(c t + d))
// + e; or two compounds (kind 11) that come down to that form with u = t
// (then the coefficients are those of the form they come down to). Any
// other kind, value or shape leaves valid false (reading stops at the first
// such function).
struct g5r_CgmEquationPCurve {
    double t0 = 0, t1 = 0;
    bool valid = false;
    double coefficients[5] = {};
};
// 130 (3D) and 170 (2D) NURBS curves.
struct g5r_CgmNurbsCurve {
    bool rational = false;
    std::int32_t degree = 0;
    std::int32_t knotBase = 0;
    std::vector<double> knots;  // distinct values
    std::vector<std::int32_t> multiplicities;
    std::vector<g5r_CgmXyz> points;
    std::vector<double> weights;  // empty when not rational
    std::int32_t k1 = 0, k2 = 0;
    double d1 = 0, d2 = 0;
    std::int32_t trailer[2] = {0, 0};  // 170
    int dimension = 3;
    // Compressed 170: no trims stored (k1, k2, d1, d2 unset); the curve runs
    // over its whole knots.
    bool untrimmed = false;
};

// 191-193 curve on a surface: its parameter list (entries mapping child
// 0's parameter), then its range and tolerance.
struct g5r_CgmParameterEntry {
    std::int32_t kind = 0;
    std::vector<double> values;           // 3, 5 or 7 for kinds 1, 2 / 5, 3
    std::vector<double> breaks, targets;  // kind 5
};
struct g5r_CgmCurveOnSurface {
    std::vector<g5r_CgmParameterEntry> entries;
    double t0 = 0, t1 = 0;  // compressed: NaN when absent and child 0's range is unknown
    double tolerance = 0;
    bool hasTolerance = false;
};

// 200 plane.
struct g5r_CgmPlane {
    g5r_CgmXyz origin, first, second;
    double uMax = 0, vMax = 0;
    std::uint8_t presence = 0;
    // The parameter box u0, u1, v0, v1: 0..uMax, 0..vMax up to 2011Fall;
    // compressed records store it (or none: the default) and the mask of
    // absent values.
    double box[4] = {-1e7, 1e7, -1e7, 1e7};
    std::int32_t mask = 0;
};
// 201 cylinder.
struct g5r_CgmCylinder {
    g5r_CgmXyz origin, first, second;
    double r = 0, s0 = 0, s1 = 0, l0 = 0, l1 = 0, k = 1, t = 1;
};
// 202 cone.
struct g5r_CgmCone {
    g5r_CgmXyz origin, first, second, third;
    double angle = 0, r = 0, s0 = 0, s1 = 0, h = 0, k = 1, t = 1, m = 0, alt0 = 0, alt1 = 0;
};
// 203 sphere.
struct g5r_CgmSphere {
    g5r_CgmXyz origin, first, second, third;
    double r = 0, g0 = 0, g1 = 0, a0 = 0, a1 = 0, k = 1;
};
// 204 torus.
struct g5r_CgmTorus {
    g5r_CgmXyz origin, first, second, third;
    double major = 0, minor = 0, v0 = 0, v1 = 0, b0 = 0, b1 = 0, q0 = 0, q1 = 0, j = 1, c = 1,
           w = 0;
};
// 210 linear extrusion of its child 0 (the profile).
struct g5r_CgmExtrusion {
    g5r_CgmXyz direction;
    double start = 0, length = 0;  // start offset and length along the direction
    double scale = 0, offset = 0;  // profile parameter = offset + u * scale
    double p0 = 0, p1 = 0;         // profile start and end
    std::int32_t span0 = 0, span1 = 0;
};
// 211 surface of revolution of its child 0 (the profile).
struct g5r_CgmRevolution {
    g5r_CgmXyz origin, first, second, axis;
    double w0 = 0, w1 = 0;  // angular start and end (in v)
    double u0 = 0, u1 = 0;  // profile limits (-1e6 / +1e6: unbounded)
    std::int32_t limited0 = 0, limited1 = 0;
    double numerator = 1, divisor = 1;  // v runs over 0..2 pi n / m: angle = v m / n
    double sense = 1;
};

// 231 NURBS surface.
struct g5r_CgmNurbsSurface {
    std::int32_t degree[2] = {0, 0};
    std::int32_t knotBase[2] = {0, 0};
    std::vector<double> knots[2];
    std::vector<std::int32_t> multiplicities[2];
    bool rational = false;
    std::int32_t count[2] = {0, 0};  // control points per direction
    std::vector<g5r_CgmXyz> net;     // u-major
    std::vector<double> weights;     // empty when not rational
};

// The parameter box u0, u1, v0, v1 of a plane (200) or cylinder (201):
// compressed lines in parameter space take their absent values from it.
// False for other types, a missing object or an unreadable record.
bool g5r_cgm_surface_box(const g5r_CgmReader& reader, std::int32_t key, int depth, double box[4]);
// The parameter range of a curve object (150, 151, 160, 170, 191-193):
// compressed points on curves refer to its ends. False when unknown.
bool g5r_cgm_curve_range(const g5r_CgmReader& reader, std::int32_t key, int depth, double range[2]);
// The parameter on child `index` of a curve on a surface from t, its
// parameter (which is its child 0's), through entry index - 1 of its list.
// False when the entry is missing or of a kind that gives no map.
bool g5r_cgm_map_wrapped_parameter(const g5r_CgmCurveOnSurface& curve, std::size_t index, double t,
                                   double& out);
// The parameter on curve `key` (or on the curve a curve on a surface shares
// its parameter with) that lies t past the start of its span (1-based): a
// spline's (120, 160) over its nodes, a NURBS curve's in parameter space (170)
// over its distinct knots; t itself on other curves or a span out of reach.
double g5r_cgm_span_parameter(const g5r_CgmReader& reader, std::int32_t key, double t,
                              std::int32_t span);
// The parameter of curve `key` at a point on curves (14) read into values:
// its own when the point lists it, else through a curve on a surface the
// point lists that has it as a child. False when neither gives a finite one.
bool g5r_cgm_point_parameter(const g5r_CgmReader& reader, const g5r_CgmObject& point,
                             const g5r_CgmPointOnCurves& values, std::int32_t key, double& t);
// Lookups nest no deeper (a cycle of children ends here).
inline constexpr int g5r_kCgmMaxLookupDepth = 8;

// Readers; each starts at the object's data.
g5r_CgmXyz g5r_cgm_layout_xyz(g5r_CgmRecordCursor& in);
void g5r_cgm_layout_point(g5r_CgmRecordCursor& in, g5r_CgmPoint& out);
// 13 holds no data (its child is its point): reads nothing.
void g5r_cgm_layout_macro_point(g5r_CgmRecordCursor& in);
void g5r_cgm_layout_point_on_curve(g5r_CgmRecordCursor& in, g5r_CgmCurveParameter& out);
void g5r_cgm_layout_point_on_surface(g5r_CgmRecordCursor& in, g5r_CgmPointOnSurface& out);
void g5r_cgm_layout_point_on_curves(g5r_CgmRecordCursor& in, std::uint32_t childCount,
                                    g5r_CgmPointOnCurves& out);
// Whether the record road turns the stream's span-local parameters of
// points on curves into knot values of the curve's stored knots (up to
// 2011Fall; compressed streams' parameters are taken as stored).
bool g5r_cgm_spans_count_from_stored_knots(const g5r_CgmLayoutContext& context);
void g5r_cgm_layout_vertex(g5r_CgmRecordCursor& in, g5r_CgmVertex& out);
// The entry of the face at position index of a shell's child list.
void g5r_cgm_layout_shell_face_sense(g5r_CgmRecordCursor& in, std::uint32_t index,
                                     g5r_CgmShellFaceSense& out);
// The senses of a loop of that many coedges (true; a record that cannot
// hold them is a read error). From R21 the record is the coedge count, then
// a little-endian bit string: bits 0-3 a kind (1 the outer loop, 0 an inner
// one), bits 4-7 not known, then three bits per coedge.
bool g5r_cgm_layout_loop(g5r_CgmRecordCursor& in, std::uint32_t coedges, g5r_CgmLoopSenses& out);
// Whether the stream's shells and loops hold their senses as bit strings
// (from R21), which say how a coedge runs along its edge rather than how a
// p-curve shared by faces runs.
bool g5r_cgm_topology_senses_are_bits(const g5r_CgmLayoutContext& context);
// The sense of an edge from its first bytes (0 or 1).
std::uint8_t g5r_cgm_layout_edge_sense(g5r_CgmRecordCursor& in);

void g5r_cgm_layout_line(g5r_CgmRecordCursor& in, g5r_CgmLine& out);
void g5r_cgm_layout_circle(g5r_CgmRecordCursor& in, g5r_CgmConic3D& out);
void g5r_cgm_layout_ellipse(g5r_CgmRecordCursor& in, g5r_CgmConic3D& out);
// Throws for a mode other than 1-3.
void g5r_cgm_layout_derived_curve(g5r_CgmRecordCursor& in, g5r_CgmDerivedCurve& out);
void g5r_cgm_layout_line_2d(g5r_CgmRecordCursor& in, g5r_CgmLine2D& out);
void g5r_cgm_layout_circle_2d(g5r_CgmRecordCursor& in, g5r_CgmConic2D& out);
void g5r_cgm_layout_ellipse_2d(g5r_CgmRecordCursor& in, g5r_CgmConic2D& out);
void g5r_cgm_layout_parabola_2d(g5r_CgmRecordCursor& in, g5r_CgmConicPlane& out);
void g5r_cgm_layout_hyperbola_2d(g5r_CgmRecordCursor& in, g5r_CgmConicPlane& out);
// dimension 3 for 120, 2 for 160.
void g5r_cgm_layout_hermite(g5r_CgmRecordCursor& in, int dimension, g5r_CgmHermite& out);
// The head of a spline up to its node parameters (form, nodes, span base).
void g5r_cgm_layout_hermite_head(g5r_CgmRecordCursor& in, g5r_CgmHermite& out);
// dimension 3 for 130, 2 for 170.
void g5r_cgm_layout_nurbs_curve(g5r_CgmRecordCursor& in, int dimension, g5r_CgmNurbsCurve& out);
void g5r_cgm_layout_curve_on_surface(g5r_CgmRecordCursor& in, std::uint32_t childCount,
                                     g5r_CgmCurveOnSurface& out);

void g5r_cgm_layout_plane(g5r_CgmRecordCursor& in, g5r_CgmPlane& out);
// Whether the stream's planes store their parameter box (from 2012Spring);
// older ones run from 0, their lengths a scale.
bool g5r_cgm_plane_box_stored(const g5r_CgmLayoutContext& context);
void g5r_cgm_layout_cylinder(g5r_CgmRecordCursor& in, g5r_CgmCylinder& out);
void g5r_cgm_layout_cone(g5r_CgmRecordCursor& in, g5r_CgmCone& out);
void g5r_cgm_layout_sphere(g5r_CgmRecordCursor& in, g5r_CgmSphere& out);
void g5r_cgm_layout_torus(g5r_CgmRecordCursor& in, g5r_CgmTorus& out);
// The multiplicities of a compressed NURBS direction of n distinct knots
// after its flags byte h: n compact values when h bit 3 is clear, else none
// stored (degree + 1 at the ends, degree - 2 inside). Returns the number of
// control points they make.
std::int64_t g5r_cgm_layout_compressed_multiplicities(g5r_CgmRecordCursor& in, std::uint8_t h,
                                                      std::int32_t degree, std::int32_t n,
                                                      std::vector<std::int32_t>& out);
void g5r_cgm_layout_nurbs_surface(g5r_CgmRecordCursor& in, g5r_CgmNurbsSurface& out);
void g5r_cgm_layout_extrusion(g5r_CgmRecordCursor& in, g5r_CgmExtrusion& out);
void g5r_cgm_layout_revolution(g5r_CgmRecordCursor& in, g5r_CgmRevolution& out);
void g5r_cgm_layout_ruled_surface(g5r_CgmRecordCursor& in, g5r_CgmRuledSurface& out);
// 240: the same surface with first derivatives only (second ones 0).
void g5r_cgm_layout_ruled_surface_240(g5r_CgmRecordCursor& in, g5r_CgmRuledSurface& out);
// Throws for fewer than two breakpoints or breakpoints that do not increase.
void g5r_cgm_layout_fillet_surface(g5r_CgmRecordCursor& in, g5r_CgmFilletSurface& out);
// The compressed form, which the one above turns to in compressed streams.
void g5r_cgm_layout_fillet_surface_compressed(g5r_CgmRecordCursor& in, g5r_CgmFilletSurface& out);
void g5r_cgm_layout_offset_surface(g5r_CgmRecordCursor& in, g5r_CgmOffsetSurface& out);
void g5r_cgm_layout_transformed_surface(g5r_CgmRecordCursor& in, g5r_CgmTransformedSurface& out);
// Whether the stream's transformed surfaces are of the old kind (up to
// version 13), whose faces leave a coedge that does not read out of the
// count.
bool g5r_cgm_old_transformed_surfaces(const g5r_CgmLayoutContext& context);
// g5r_cgm_layout_bent.cpp
void g5r_cgm_layout_bent_surface(g5r_CgmRecordCursor& in, g5r_CgmBentSurface& out);
void g5r_cgm_layout_equation_pcurve(g5r_CgmRecordCursor& in, g5r_CgmEquationPCurve& out);
// g5r_cgm_layout_wrapped.cpp: the surfaces over their children.
void g5r_cgm_layout_sweep_surface(g5r_CgmRecordCursor& in, g5r_CgmSweepSurface& out);
void g5r_cgm_layout_draft_surface(g5r_CgmRecordCursor& in, g5r_CgmDraftSurface& out);
void g5r_cgm_layout_chamfer_surface(g5r_CgmRecordCursor& in, g5r_CgmChamferSurface& out);
void g5r_cgm_layout_fillet_carrier(g5r_CgmRecordCursor& in, std::uint32_t childCount,
                                   g5r_CgmFilletCarrier& out);
void g5r_cgm_layout_surface_set(g5r_CgmRecordCursor& in, g5r_CgmSurfaceSet& out);

// The compressed forms of 2012Spring on (g5r_cgm_layout_compressed.cpp);
// the readers above turn to them for such streams.
void g5r_cgm_layout_plane_compressed(g5r_CgmRecordCursor& in, g5r_CgmPlane& out);
void g5r_cgm_layout_line_2d_compressed(g5r_CgmRecordCursor& in, g5r_CgmLine2D& out);
void g5r_cgm_layout_point_on_curves_compressed(g5r_CgmRecordCursor& in, std::uint32_t childCount,
                                               g5r_CgmPointOnCurves& out);
void g5r_cgm_layout_nurbs_curve_2d_compressed(g5r_CgmRecordCursor& in, g5r_CgmNurbsCurve& out);

// Whether type's records in compressed streams are known (the type table's
// word): plain in every release, or with a known compressed form.
bool g5r_cgm_compressed_form_known(std::int32_t type);
// Throws the read error for a compressed record of a type whose compressed
// form is not known; the readers of such types refuse so rather than guess.
void g5r_cgm_refuse_unknown_compressed(const g5r_CgmRecordCursor& in, g5r_CgmType type);
// Reads an object of any type with the whole-record reader the type table
// gives it; false when g5r_cgm_layout_refusal refuses the type. Throws as
// the readers do.
bool g5r_cgm_layout_read_any(g5r_CgmRecordCursor& in, std::int32_t type, std::uint32_t childCount);
// Why read_any refuses a type in the context (a type without a reader, or
// of a release or compressed form the table does not know); null when it
// reads it.
const char* g5r_cgm_layout_refusal(std::int32_t type, const g5r_CgmLayoutContext& context);
