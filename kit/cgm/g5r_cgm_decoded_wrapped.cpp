// The surfaces kept over other surfaces and the rolling-ball fillet, from
// their layouts to the values both roads build from: which child carries a
// wrapper's geometry, how far a carried fillet reaches across its ball, and
// a fillet's curves as polynomial spans.
#include <cmath>

#include "kit/cgm/g5r_cgm_curve_math.h"
#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"

namespace {

// Any c other than 0 or 1 gives z, so callers keep c within 0 to 2.
double Coordinate(const g5r_CgmXyz& p, int c) { return c == 0 ? p.x : c == 1 ? p.y : p.z; }

// The fillet carrier's children: five, the first of them the fillet.
constexpr std::size_t kCarrierChildren = 5;

}  // namespace

// Reads the record into out.stored, then turns the three stored curves into polynomial spans, one
// array of six coefficients per span and coordinate. A false return leaves out partly filled: the
// stored record and the spans finished before the failure stay in it, so out is usable only after
// true.
bool g5r_cgm_decode_fillet_surface(g5r_CgmRecordCursor& in, g5r_CgmFilletValues& out,
                                   std::string& why)
{
    out = g5r_CgmFilletValues();
    g5r_CgmFilletSurface& f = out.stored;
    g5r_cgm_layout_fillet_surface(in, f);
    out.radius = f.b;
    out.range[0] = f.t0;
    out.range[1] = f.t1;
    // Checked before the spans are built, so a bad radius or range ends the decode with out.spans
    // still empty.
    if (!std::isfinite(out.radius) || !std::isfinite(f.t0) || !std::isfinite(f.t1)) {
        why = "fillet range or radius not finite";
        return false;
    }
    // The layout has checked that the breakpoints increase: no span is empty.
    const std::size_t n = f.breaks.size();
    for (int i = 0; i < 3; ++i) {
        // n breakpoints bound n - 1 spans of three coordinates each: 4 breakpoints give 9 entries
        // per curve. The entry for coordinate c of span s sits at 3 * s + c, so the y of span 2 is
        // entry 7.
        out.spans[i].reserve(3 * (n - 1));
        for (std::size_t s = 0; s + 1 < n; ++s) {
            for (int c = 0; c < 3; ++c) {
                // The order is the conversion's input: the values at both ends of the span, then
                // both first derivatives, then both second derivatives. The call works in v
                // itself, so what is pushed below is the polynomial and no longer the end data.
                std::array<double, 6> v = {
                    Coordinate(f.value[i][s], c),  Coordinate(f.value[i][s + 1], c),
                    Coordinate(f.first[i][s], c),  Coordinate(f.first[i][s + 1], c),
                    Coordinate(f.second[i][s], c), Coordinate(f.second[i][s + 1], c)};
                if (g5r_cgm_hermite_span_to_polynomial(v.data(), f.breaks[s + 1] - f.breaks[s]) !=
                    0) {
                    why = "fillet span of no length";
                    return false;
                }
                // Tested after the conversion, so this catches both stored values that were not
                // finite and finite ones that overflowed on a very short span.
                for (double value : v) {
                    if (!std::isfinite(value)) {
                        why = "fillet curve values not finite";
                        return false;
                    }
                }
                out.spans[i].push_back(v);
            }
        }
    }
    return true;
}

// Wider than g5r_cgm_decodes_wrapped_surface: Offset, Directional and SweepSegment count as
// wrappers here and get carriers, though g5r_cgm_decode_wrapped_surface refuses them.
bool g5r_cgm_is_surface_wrapper(std::int32_t type)
{
    switch (g5r_CgmType{type}) {
        case g5r_CgmType::Sweep:
        case g5r_CgmType::Offset:
        case g5r_CgmType::Directional:
        case g5r_CgmType::Fillet:
        case g5r_CgmType::Draft:
        case g5r_CgmType::Chamfer:
        case g5r_CgmType::SweepSegment:
        case g5r_CgmType::SurfaceSet:
            return true;
        default:
            return false;
    }
}

// These types must match the cases of g5r_cgm_decode_wrapped_surface; one added here alone would
// be announced as decodable and then fail there.
bool g5r_cgm_decodes_wrapped_surface(std::int32_t type)
{
    switch (g5r_CgmType{type}) {
        case g5r_CgmType::Sweep:
        case g5r_CgmType::Fillet:
        case g5r_CgmType::Draft:
        case g5r_CgmType::Chamfer:
        case g5r_CgmType::SurfaceSet:
            return true;
        default:
            return false;
    }
}

// Returns positions in object.children, not object keys, in the order they are to be tried. Empty
// for a type that is no wrapper and for a wrapper without a surface where one is looked for.
std::vector<std::size_t> g5r_cgm_wrapped_carriers(const g5r_CgmReader& reader,
                                                  const g5r_CgmObject& object)
{
    std::vector<std::size_t> carriers;
    if (!g5r_cgm_is_surface_wrapper(object.type)) return carriers;
    const auto surface = [&](std::size_t i) {
        return g5r_cgm_is_surface(reader.GetObjectType(object.children[i]));
    };
    if (object.type == g5r_CgmType::SurfaceSet) {
        // A set stands for its last surface; an earlier one when the last
        // does not build.
        for (std::size_t i = object.children.size(); i-- > 0;) {
            // Walks from the back: children of surface, curve, surface give 2, then 0. The index
            // is unsigned, so it is tested before it is lowered, and an empty list never enters
            // the loop.
            if (surface(i)) carriers.push_back(i);
        }
    } else if (!object.children.empty() && surface(0)) {
        // Outside a set only the first child counts; a surface further on is not taken in its
        // place.
        carriers.push_back(0);
    }
    return carriers;
}

bool g5r_cgm_carries_fillet(const g5r_CgmReader& reader, const g5r_CgmObject& object)
{
    return object.type == g5r_CgmType::Fillet && object.children.size() == kCarrierChildren &&
           reader.GetObjectType(object.children[0]) == g5r_CgmType::GenericFillet;
}

// The record's own values come from the layout of its type; carriers and fillet come from the
// object's children and need the cursor's reader.
bool g5r_cgm_decode_wrapped_surface(g5r_CgmRecordCursor& in, const g5r_CgmObject& object,
                                    g5r_CgmWrappedValues& out, std::string& why)
{
    out = g5r_CgmWrappedValues();
    out.type = object.type;
    switch (g5r_CgmType{object.type}) {
        // The sweep's record is read into a local and dropped; out keeps its type and, below, its
        // carriers.
        case g5r_CgmType::Sweep: {
            g5r_CgmSweepSurface sweep;
            g5r_cgm_layout_sweep_surface(in, sweep);
            break;
        }
        case g5r_CgmType::Draft:
            g5r_cgm_layout_draft_surface(in, out.draft);
            break;
        case g5r_CgmType::Chamfer:
            g5r_cgm_layout_chamfer_surface(in, out.chamfer);
            break;
        case g5r_CgmType::Fillet:
            g5r_cgm_layout_fillet_carrier(in, object.ChildCount(), out.carrier);
            break;
        case g5r_CgmType::SurfaceSet:
            g5r_cgm_layout_surface_set(in, out.set);
            break;
        default:
            why = "not a surface over others the decode step reads";
            return false;
    }
    // Without a reader the children's types are unknown: carriers stays empty, fillet keeps its
    // default, and the missing surface child below is not an error.
    if (in.Reader() != nullptr) {
        out.carriers = g5r_cgm_wrapped_carriers(*in.Reader(), object);
        out.fillet = g5r_cgm_carries_fillet(*in.Reader(), object);
    }
    if (out.fillet) {
        // Only a carried fillet has its reach tested and copied; for other carriers out.reach
        // keeps its default.
        if (std::isnan(out.carrier.reach)) {
            why = "fillet reach not a number";
            return false;
        }
        out.reach = out.carrier.reach;
    }
    if (in.Reader() != nullptr && out.carriers.empty()) {
        why = "surface reference without a surface child";
        return false;
    }
    return true;
}
