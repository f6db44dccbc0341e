// Curve parameters of the record road: the limits of an edge's curve, the
// parameter lists that curves on surfaces carry, a curve's parameter at a
// vertex, and bounding a curve record by CGM limits. The stream measures
// parameters from the start of a span (counted from 1); 1e50 stands for an
// end that is not limited.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_cursor.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_curve_records.h"

inline constexpr double g5r_kCgmUnlimited = 1e50;

// Reads an object's data with a layout reader into out; false for a key
// not in the table or a record that ends before its layout (reported).
template <class Layout, class Out>
bool g5r_cgm_read_object_layout(g5r_CgmReader& reader, std::int32_t key, Layout&& layout, Out& out)
{
    g5r_CgmObject* object = reader.LoadObject(key);
    if (!object) return false;
    g5r_CgmRecordCursor in(reader, *object);
    try {
        layout(in, out);
        return true;
    } catch (const Pcatiav5r::Binary::g5r_ReadError& error) {
        reader.Problem(Pcatiav5r::Binary::g5r_format("object %d of type %d: ", key, object->type) +
                       error.what());
        return false;
    }
}

struct g5r_CgmCurveLimits {
    double start = 0;
    double end = 0;
    std::int32_t startSpan = -1;
    std::int32_t endSpan = -1;
    std::uint8_t startRelative = 1;
    std::uint8_t endRelative = 1;
};

// The parameter list of a curve on a surface (191-193).
struct g5r_CgmParameterList {
    std::int32_t lastKind = 0;
    // The last entry's doubles, then the three values after the entries
    // (zeros when fewer entries than stored were asked for).
    std::vector<double> values;
    // Per entry: the breakpoints and targets of a kind-5 entry (empty else).
    struct Arrays {
        std::vector<double> breaks, targets;
    };
    std::vector<Arrays> arrays;
    std::int32_t count = 0;  // entries handed out
    std::int64_t left = 0;   // record bytes after the list
};

// Reads the list of a curve object; wanted < 0 reads every entry. 0, or 1
// for a record that does not hold a list (reported on the reader).
int g5r_cgm_read_curve_parameter_list(g5r_CgmReader& reader, std::int32_t key, std::int32_t wanted,
                                      g5r_CgmParameterList& out);

// The curve's parameter at a vertex, with its span (1 when the vertex does
// not know the curve, the parameter then 1e50). The vertex's point lists the
// curves through it with one (parameter, span) pair each.
double g5r_cgm_vertex_parameter(g5r_CgmReader& reader, std::int32_t vertex, std::int32_t curve,
                                std::int32_t& span);

// The curve's parameter at a vertex whose point does not list it, carried
// from a curve on a surface the point lists that holds it; 1e50 when none
// does.
double g5r_cgm_vertex_parameter_through_wrappers(g5r_CgmReader& reader, std::int32_t vertex,
                                                 std::int32_t curve);

// The path from start down to target through curves on surfaces: objects
// nearest first, with the child index taken at each. False when none.
bool g5r_cgm_find_object_path(g5r_CgmReader& reader, std::int32_t target, std::int32_t start,
                              std::vector<std::int32_t>& objects,
                              std::vector<std::int32_t>& childIndexes);

// Maps count values from the edge curve's parameters onto the p-curve's,
// through the parameter lists on the path from the edge curve down to the
// p-curve, the edge curve's level first; values are left when the p-curve
// is not under the edge curve. -1002 when a level could only be mapped by
// its plain range, else 0.
int g5r_cgm_map_range_to_curve(g5r_CgmReader& reader, std::int32_t pcurve, std::int32_t edgeCurve,
                               double* values, int count);

// Bounds a curve reference by CGM limits (see g5r_CgmCurveLimits): lines
// move their end points; trimmed curves (or offsets of one) get their trims
// in record parameters. start and end come back as record parameters. 1
// when bounded, 0 for a missing curve or one that cannot be bounded (a knot
// or segment index outside the basis, a basis of radius 0), left unchanged.
int g5r_cgm_build_bounded_curve(St_curve_entity* curve, double& start, std::int32_t startSpan,
                                bool startRelative, double& end, std::int32_t endSpan,
                                bool endRelative, bool sort);

// A line takes the scale as its parameter scale; a circle basis of a trimmed
// (or offset trimmed) curve likewise. 1 for those and other trimmed curves,
// 0 otherwise.
int g5r_cgm_set_curve_parameter_scale(St_curve_entity* curve, double scale);

// The point of a curve record at a CGM parameter (span-local for B-splines
// and polynomials, a record parameter for them with span 0, a length along
// circles and ellipses) into point; t comes back as the record parameter. 0, or -1002 when the
// parameter cannot be converted (radius 0, span outside the basis; point unchanged). Kinds without
// points: 0, point unchanged.
int g5r_cgm_curve_point_at_parameter(const St_curve_entity* curve, double& t, std::int32_t span,
                                     St_coords* point);
