/*
 * Turns V4 wireframe, axis, polyhedron and text data into host entities. A writer reads a block
 * through the plug-in, checks it, scales lengths by the unit factor and stores the result, or
 * reports why it could not. Curves and conics share a path: the plug-in brings them to standard
 * form, cat4_ParseCurveData checks them and cat4_StoreCurveData writes a spline. Polyhedra are
 * parsed into one structure that becomes either lines or trimmed planar faces. Composite curves
 * pass their elements to the line, curve, circle and conic writers. Unit, tolerance, counters and
 * used levels come from the shared read state.
 */
#include "plugin/catia_v4/cat4_wire.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/host/host_db.h"
#include "platform/host/host_notes.h"
#include "platform/host/host_state.h"
#include "platform/host/host_vectors.h"
#include "platform/host/host_views.h"
#include "plugin/catia_v4/cat4_block.h"
#include "plugin/catia_v4/cat4_plugin.h"
#include "plugin/catia_v4/cat4_read.h"
#include "plugin/catia_v4/cat4_wire_plugin.h"
#include "plugin/shell/mc_axis_planes.h"
#include "plugin/shell/mc_colors.h"
#include "plugin/shell/mc_note_strokes.h"
#include "plugin/shell/mc_tools.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// Below this in each of x, y and z the ends of a line are one point.
constexpr double kSamePoint = 1e-39;
// Start and end angles this close make a full circle.
constexpr double kFullTurn = 1e-5;
// Shortest normal or axis that is normalised.
constexpr double kShortest = 1e-8;
// Most elements of one composite curve walked.
constexpr int kMaxCompositeElements = 100000;
// Most 3D texts of one entity, and the longest text taken.
constexpr int kMaxTexts = 100000;
constexpr std::size_t kMaxTextLength = 65535;
// The host keeps a trimmed surface's point and loop counts in 16 bits.
constexpr std::size_t kMaxTrimPoints = 65535;

double Unit() { return cat4_read_state().unit; }

// Used before a store, because a NaN or an infinity in a block would otherwise reach the host
// database.
bool Finite(const double* v, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) return false;
    }
    return true;
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// out must not be a or b: out[0] is written before a[0] and b[0] are read for out[1].
void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Leaves v unchanged when it returns false. The negated comparison also refuses a NaN length,
// which a plain n <= kShortest would let through.
bool Unitise(double v[3])
{
    const double n = std::sqrt(Dot(v, v));
    if (!(n > kShortest) || !std::isfinite(n)) return false;
    for (int k = 0; k < 3; ++k) v[k] /= n;
    return true;
}

// The host's attributes with the low 16 bits of the style word replaced by
// a line style (0 keeps them).
attributes WithLineStyle(int line_style)
{
    // Works on a copy, so the host's own attributes stay as they are. A style word of 0x00030001
    // with line style 2 becomes 0x00030002.
    attributes a = host_state().main_attrib;
    if (line_style > 0) {
        a.style = (a.style & 0xFFFF0000u) | (static_cast<std::uint32_t>(line_style) & 0xFFFFu);
    }
    return a;
}

db_list_ent_type* Store(ent& e, std::uint8_t colour, int level, int show, int line_style)
{
    // The host reports success in a separate flag; a pointer set without it is not handed on, so
    // callers need to test for null only.
    const attributes a = WithLineStyle(line_style);
    db_list_ent_type* out = nullptr;
    bool ok = false;
    store_ent(&e, &out, show != 0 ? STATUS_VISIBLE : STATUS_BLANKED, colour, level, &a, &ok);
    return ok ? out : nullptr;
}

ent Zeroed(std::int32_t kind)
{
    ent e;
    zero_ent(e);
    e.kind = kind;
    return e;
}

// A block read for a writer, zero-filled up to the doubles its layout has;
// a failed read is reported as a loss of kind.
bool ReadBlockOf(int entity, const char* kind, std::size_t layout, std::vector<double>& block,
                 int* result)
{
    // Writers with a fixed layout pass its size and can then index up to it, with missing values
    // read as 0. Curves and polyhedra pass 0, because their parsers have to find the end of the
    // data themselves. A negative read result is handed out so that the caller can return it.
    const int read = cat4_ReadBlock(entity, block, Cat4BlockSize::kAtLeast500);
    if (result != nullptr) *result = read;
    if (read < 0) {
        cat4_ReportLoss(kind, "its data could not be read", entity);
        return false;
    }
    if (block.size() < layout) block.resize(layout, 0.0);
    return true;
}

void Release(void* block)
{
    if (block != nullptr) cat4_fn().odxfree(block);
}

db_list_ent_type* StoreLine(const double a[3], const double b[3], std::uint8_t colour, int level,
                            int show, int line_style)
{
    ent e = Zeroed(ENT_LINE);
    std::copy(a, a + 3, e.ln.p1);
    std::copy(b, b + 3, e.ln.p2);
    return Store(e, colour, level, show, line_style);
}

}  // namespace

std::uint8_t cat4_EntityColor(int entity, int colour_index, int type, int subtype)
{
    (void)entity;
    // With user colours on, the entity type picks a colour from the settings. Types without one,
    // and type 17 with a subtype other than 1 or 2, fall through to the entity's V4 colour below.
    const ReadV4Settings& s = cat4_Settings();
    if (s.use_user_colors != 0) {
        switch (type) {
            case 1:
                return s.color_point;
            case 2:
            case 3:
            case 20:
            case 21:
            case 22:
            case 23:
            case 46:
                return s.color_curve;
            case 4:
                return s.color_plane;
            case 5:
            case 6:
            case 7:
            case 13:
            case 47:
                return s.color_face;
            case 8:
                return s.color_axis;
            case 16:
                return s.color_polyhedral;
            case 17:
                if (subtype == 1) return s.color_polyhedral;
                if (subtype == 2) return s.color_solid;
                break;
            default:
                break;
        }
    }
    double rgb[3] = {0, 0, 0};
    cat4_fn().rdcolrgb(colour_index & 0xFF, &rgb[0], &rgb[1], &rgb[2]);
    int c[3];
    for (int k = 0; k < 3; ++k) {
        // Percentages; anything else is brought into range before the cast.
        const double percent = std::isfinite(rgb[k]) ? std::clamp(rgb[k], 0.0, 100.0) : 0.0;
        // Scales a percentage to 0 to 255, with the fraction dropped twice: 50 gives 12750 / 100 =
        // 127, and 100 gives 255.
        c[k] = static_cast<int>(std::trunc(percent * 255)) / 100;
    }
    const std::uint8_t colour = mc_Rgb2MsColor(c[0], c[1], c[2]);
    // An entity in the background colour could not be seen, so it takes the next colour number,
    // wrapping from 15 to 0.
    if (colour == host_state().gr_back_color) return static_cast<std::uint8_t>((colour + 1) % 16);
    return colour;
}

// Returns 0 when stored, the negative read result when the block cannot be read, and 1 when the
// data or the host stops it. The line writer keeps to the same scheme.
int cat4_ImportPoint(int entity, std::uint8_t colour, int level, int show)
{
    std::vector<double> block;
    int read = 0;
    if (!ReadBlockOf(entity, "point", 3, block, &read)) return read;
    ent e = Zeroed(ENT_POINT);
    for (int k = 0; k < 3; ++k) e.pt.x[k] = block[k] * Unit();
    // Tested after the unit factor is applied, so a product that overflows is caught as well.
    if (!Finite(e.pt.x, 3)) {
        cat4_ReportLoss("point", "its coordinates are not numbers", entity);
        return 1;
    }
    if (Store(e, colour, level, show, 0) == nullptr) {
        cat4_ReportLoss("point", "the host refused it: " + host_last_error(), entity);
        return 1;
    }
    return 0;
}

// The block gives a line as two parameters, a direction and a point, and the ends are point + t x
// direction. Parameters 0 and 10 on direction (1, 0, 0) through (5, 0, 0) give (5, 0, 0) and (15,
// 0, 0) before the unit factor.
int cat4_ImportLine(int entity, std::uint8_t colour, int line_style, int level, int show)
{
    std::vector<double> block;
    int read = 0;
    if (!ReadBlockOf(entity, "line", 8, block, &read)) return read;
    const double t0 = block[0], t1 = block[1];
    double p0[3], p1[3];
    for (int k = 0; k < 3; ++k) {
        p0[k] = (block[5 + k] + t0 * block[2 + k]) * Unit();
        p1[k] = (block[5 + k] + t1 * block[2 + k]) * Unit();
    }
    if (!Finite(p0, 3) || !Finite(p1, 3)) {
        cat4_ReportLoss("line", "its coordinates are not numbers", entity);
        return 1;
    }
    bool same = true;
    // The limit is so small that in practice it asks for equal coordinates; a very short line is
    // still stored. A line of one point is only logged and not counted as a loss.
    for (int k = 0; k < 3; ++k) same = same && std::fabs(p0[k] - p1[k]) < kSamePoint;
    if (same) {
        cat4_LogError("line " + std::to_string(entity) + ": its ends are one point: not stored");
        return 1;
    }
    if (StoreLine(p0, p1, colour, level, show, line_style) == nullptr) {
        cat4_ReportLoss("line", "the host refused it: " + host_last_error(), entity);
        return 1;
    }
    return 0;
}

// Stores a circle or an arc as a host arc, which lives in a view: centre and start angle have to
// be turned from model space into a view whose plane is that of the arc. Returns 0 when stored, a
// negative value when the read or the conversion fails, and 1 otherwise.
int cat4_ImportCircle(int entity, std::uint8_t colour, int line_style, int level, int show)
{
    std::vector<double> block;
    int read = 0;
    if (!ReadBlockOf(entity, "arc", V4P_CONIC_DOUBLES, block, &read)) return read;
    double m[V4P_CIRCLE_RECORD] = {};
    // The block holds the nine matrix doubles first and the conic's own values from index 9, so
    // the arguments are passed in the reverse of their order in the block.
    const int made = cat4_fn_wire().con2cir(block.data() + 9, block.data(), m);
    if (made < 0) {
        cat4_ReportLoss("arc", "the plug-in could not make its circle", entity);
        return made;
    }
    if (!Finite(m, V4P_CIRCLE_RECORD)) {
        cat4_ReportLoss("arc", "its circle is not made of numbers", entity);
        return 1;
    }
    // The record keeps the x direction at 1, 4, 7 and the y direction at 2, 5, 8. The centre at 9
    // to 11 and the radius at 12 are lengths and take the unit factor; the directions do not.
    double centre[3], x[3] = {m[1], m[4], m[7]}, y[3] = {m[2], m[5], m[8]}, n[3];
    for (int k = 0; k < 3; ++k) centre[k] = m[9 + k] * Unit();
    const double radius = m[12] * Unit();
    // The normal is taken from x and y, so its sign follows the sense in which the angles run from
    // x towards y. The mirror test further down relies on that.
    Cross(x, y, n);
    if (radius == 0) {
        cat4_LogError("arc " + std::to_string(entity) + ": its radius is 0: not stored");
        return 1;
    }
    // Parallel or vanishing axes leave no plane. x is made unit length here, after the normal has
    // been formed from the original vectors.
    if (!(std::sqrt(Dot(n, n)) > kShortest) || !Unitise(x)) {
        cat4_ReportLoss("arc", "its plane has no normal", entity);
        return 1;
    }
    std::int16_t view = 0;
    bool found = false;
    // The arc cannot be stored without a view for its plane, so a failed search is a loss.
    find_view_k(n, &view, 1, &found);
    if (!found) {
        cat4_ReportLoss("arc", "the host has no view for its plane", entity);
        return 1;
    }
    double cv[3], nv[3], xv[3];
    world_to_view(centre, view, cv);
    world_to_view(n, view, nv);
    world_to_view(x, view, xv);
    // Angle of the arc's x direction within the view. The V4 angles count from that direction and
    // the host's from the view's own axis, so this is the offset between them.
    const double a = v_angle(xv);
    // The record gives degrees. An arc from 30 to 120 degrees gets a start of 30 and a sweep of 90
    // degrees, both in radians.
    double start = m[13] * kTwoPi / 360;
    double sweep = m[14] * kTwoPi / 360 - start;
    // Equal start and end mean a whole circle, not an arc of no length.
    if (std::fabs(sweep) < kFullTurn) {
        start = 0;
        sweep = kTwoPi;
    }
    // The view may look at the plane from behind, and the angles then run the other way. The arc
    // from 30 to 120 degrees becomes a start of -30 with a sweep of -90, which covers the same
    // points.
    if (nv[2] < 0) {
        start = -start;
        sweep = -sweep;
    }
    // Brings the sum into one turn. With x at 90 degrees in the view, the arc from 30 to 120
    // degrees starts at 120, or at 60 when seen from behind.
    double stored = a + start;
    restrict_angle(0, kTwoPi, &stored);
    ent e = Zeroed(ENT_ARC);
    std::copy(cv, cv + 3, e.arc.c);
    e.arc.r = std::fabs(radius);
    e.arc.sa = stored;
    e.arc.sweep = sweep;
    e.arc.view = view;
    if (Store(e, colour, level, show, line_style) == nullptr) {
        cat4_ReportLoss("arc", "the host refused it: " + host_last_error(), entity);
        return 1;
    }
    return 0;
}

// Checks curve data in two passes. The first walks the segment records, proves that their
// coefficients lie within the data and finds the largest order; the second copies them into
// segments of that one size. out is set only at the end, so a failure leaves it untouched, and
// `why` may be null.
bool cat4_ParseCurveData(const double* data, std::size_t doubles, Cat4CurveData& out,
                         std::string* why)
{
    const auto fail = [why](const std::string& text) {
        if (why != nullptr) *why = text;
        return false;
    };
    const Cat4BlockView view(data, doubles);
    Cat4CurveData curve;
    if (!view.Short(0, &curve.first_segment) || !view.Short(2, &curve.segments) ||
        !view.Double(1, &curve.start) || !view.Double(2, &curve.end)) {
        return fail("curve data shorter than its header (" + std::to_string(doubles) + " doubles)");
    }
    // Segment numbers count from 1, and the first segment used must be one of those present.
    if (curve.segments < 1 || curve.first_segment < 1 || curve.first_segment > curve.segments) {
        return fail("curve data: segments " + std::to_string(curve.first_segment) + " to " +
                    std::to_string(curve.segments));
    }
    if (!std::isfinite(curve.start) || !std::isfinite(curve.end)) {
        return fail("curve data: its parameter range is not made of numbers");
    }
    // First pass: the segments fit and their largest order.
    std::vector<std::pair<std::size_t, int>> segments;  // (first coefficient, order)
    // The header takes 4 doubles. Each segment opens with one double holding its length and order,
    // so its coefficients start one double further on.
    std::size_t at = 4;
    for (int s = 0; s < curve.segments; ++s) {
        int length = 0, order = 0;
        if (!view.Short(at * sizeof(double), &length) ||
            !view.Short(at * sizeof(double) + 2, &order)) {
            return fail("curve data: segment " + std::to_string(s + 1) + " at double " +
                        std::to_string(at) + " lies past its " + std::to_string(doubles) +
                        " doubles");
        }
        // The length must cover the header double and three coordinates of `order` coefficients,
        // so order 4 needs at least 13. This also keeps the walk moving forward.
        if (order < 1 || length < 1 + 3 * order) {
            return fail("curve data: segment " + std::to_string(s + 1) + " of order " +
                        std::to_string(order) + " in " + std::to_string(length) + " doubles");
        }
        // Only the coefficients have to lie within the data; the declared length may run past the
        // end in the last segment. In an earlier one the next header read would then fail.
        if (at + 1 + 3 * static_cast<std::size_t>(order) > doubles) {
            return fail("curve data: the coefficients of segment " + std::to_string(s + 1) +
                        " lie past its " + std::to_string(doubles) + " doubles");
        }
        segments.emplace_back(at + 1, order);
        curve.max_order = std::max(curve.max_order, order);
        at += static_cast<std::size_t>(length);
    }
    // cat4_StoreCurveData casts the order to 8 bits, and a larger one would be cut off silently.
    if (curve.max_order > 255) {
        return fail("curve data: order " + std::to_string(curve.max_order) +
                    " is more than the host takes");
    }
    const std::size_t k = static_cast<std::size_t>(curve.max_order);
    // Zeros fill the high terms of a segment whose order is below the largest, which leaves its
    // polynomial unchanged.
    curve.coefficients.assign(segments.size() * k * 3, 0.0);
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const auto [first, order] = segments[s];
        for (int i = 0; i < order; ++i) {
            for (int c = 0; c < 3; ++c) {
                // The data keeps the x coefficients of a segment together, then y, then z; the
                // result interleaves them. In a first segment of order 4, the y value of the third
                // term is read at first + 1 x 4 + 2 and written to 2 x 3 + 1 = 7 if 4 is the
                // largest order.
                const double value = data[first + static_cast<std::size_t>(c * order + i)];
                if (!std::isfinite(value)) {
                    return fail("curve data: a coefficient of segment " + std::to_string(s + 1) +
                                " is not a number");
                }
                curve.coefficients[(s * k + static_cast<std::size_t>(i)) * 3 + c] = value;
            }
        }
    }
    out = std::move(curve);
    return true;
}

// Stores parsed curve data as a host spline over t0 to t1, where one unit of the parameter is one
// segment. Returns null when the host has no room or refuses it. Lengths take the unit factor
// here, so the caller passes the coefficients as parsed.
db_list_ent_type* cat4_StoreCurveData(const Cat4CurveData& curve, double t0, double t1,
                                      std::uint8_t colour, int level, int line_style, int show)
{
    spline sp{};
    sp.t0 = t0;
    sp.t1 = t1;
    sp.n_segs = static_cast<std::int16_t>(curve.segments);
    sp.order = static_cast<std::uint8_t>(curve.max_order);
    sp.dim = 3;
    // Bit 0 of the flag marks the strokes of a note's text in this host.
    sp.flag = 0;
    // Segment count, order and dimension are set before this call, which is given no size of its
    // own.
    if (!alloc_spline_data_ptr(&sp, 0) || sp.coef == nullptr) return nullptr;
    for (std::size_t i = 0; i < curve.coefficients.size(); ++i) {
        sp.coef[i] = curve.coefficients[i] * Unit();
    }
    // The host's current attributes carry the line style of the spline.
    attributes& current = host_state().main_attrib;
    // put_spline_in_db has no argument for attributes, so the current ones are swapped for the
    // call and put back straight after it. A return between the two would leave the line style on
    // entities stored later.
    const attributes kept = current;
    current = WithLineStyle(line_style);
    db_list_ent_type* out = nullptr;
    put_spline_in_db(&sp, curve.segments, colour, level, 0, show == 0 ? 1 : 0, &out);
    current = kept;
    // The coefficients are freed here only after a refusal; once the host has taken the spline
    // they are left alone.
    if (out == nullptr) free_spline_data_ptr(&sp);
    return out;
}

// Returns 0 when stored, 1 when the host refuses the spline, and a negative value when the data
// cannot be read, standardised or parsed.
int cat4_ImportCurve(int entity, std::uint8_t colour, int line_style, int level, int show)
{
    std::vector<double> block;
    int read = 0;
    if (!ReadBlockOf(entity, "curve", 0, block, &read)) return read;
    // Works on the block in place, so the parse has to come after it. The size passed is capped at
    // kCat4MaxBlock, which also makes the cast to int harmless.
    const int standard = cat4_fn_wire().utcrvstd(
        block.data(), static_cast<int>(std::min<std::size_t>(block.size(), kCat4MaxBlock)));
    if (standard < 0) {
        cat4_ReportLoss("curve", "the plug-in could not put it in standard form", entity);
        return standard;
    }
    Cat4CurveData curve;
    std::string why;
    if (!cat4_ParseCurveData(block.data(), block.size(), curve, &why)) {
        cat4_ReportLoss("curve", why, entity);
        return -1;
    }
    // The start counts within the first segment used and the end within the last. With first
    // segment 2 of 5, start 0.25 and end 0.5, the spline runs from 1.25 to 4.5, and the segments
    // before the range stay in the data.
    const double t0 = curve.first_segment - 1 + curve.start;
    const double t1 = curve.segments - 1 + curve.end;
    if (cat4_StoreCurveData(curve, t0, t1, colour, level, line_style, show) == nullptr) {
        cat4_ReportLoss("curve", "the host refused it: " + host_last_error(), entity);
        return 1;
    }
    return 0;
}

// Converts a conic in three plug-in steps: matrix and conic values to a record of its kind, the
// record to curve data within a tolerance, and that data to standard form. From there it is stored
// like an ordinary curve. The V4 line style is not passed on: 0 keeps the host's.
int cat4_ImportConic(int entity, std::uint8_t colour, int level, int show)
{
    std::vector<double> block;
    int read = 0;
    if (!ReadBlockOf(entity, "conic", V4P_CONIC_DOUBLES, block, &read)) return read;
    const Cat4WireFunctions& fn = cat4_fn_wire();
    const double e = block[9];
    const double* conic = block.data() + 9;
    const double* matrix = block.data();
    // The plug-in works in the model's units: the tolerance goes back to them.
    const Cat4ReadState& state = cat4_read_state();
    // A unit factor of 0 cannot be divided by, so the tolerance is then used as it is. With
    // tolerance 0.02 and factor 2 the plug-in gets 0.01.
    const double tolerance = state.unit != 0 ? state.tolerance / state.unit : state.tolerance;
    double record[V4P_PARABOLA_RECORD] = {};
    int made = 0;
    int length = 0;
    double* data = nullptr;
    // The first conic value is the eccentricity: 0 is a circle, between 0 and 1 an ellipse,
    // exactly 1 a parabola, and the rest goes to the hyperbola branch. The second step runs only
    // when the first has made a record.
    if (e == 0) {
        made = fn.con2cir(conic, matrix, record);
        if (made >= 0) made = fn.utcir2cv(record, tolerance, &length, &data);
    } else if (e == 1) {
        made = fn.con2par(conic, matrix, record);
        if (made >= 0) made = fn.utpar2cv(record, tolerance, &length, &data);
    } else if (e > 0 && e < 1) {
        made = fn.con2ell(conic, matrix, record);
        if (made >= 0) made = fn.utell2cv(record, tolerance, &length, &data);
    } else {
        made = fn.con2hyp(conic, matrix, record);
        if (made >= 0) made = fn.uthyp2cv(record, tolerance, &length, &data);
    }
    // Takes the block over before the tests below, so it is released on each return from here on,
    // including those after a failed conversion that had already allocated it.
    std::unique_ptr<double, void (*)(double*)> owned(data, [](double* p) { Release(p); });
    if (made < 0 || data == nullptr || length <= 0 ||
        static_cast<std::size_t>(length) > kCat4MaxBlock) {
        cat4_ReportLoss("conic", "the plug-in could not make it a curve", entity);
        // The caller gets the plug-in's code when there is one, and -1 when the call succeeded but
        // gave no usable data.
        return made < 0 ? made : -1;
    }
    if (fn.utcrvstd(data, length) < 0) {
        cat4_ReportLoss("conic", "the plug-in could not put its curve in standard form", entity);
        return -1;
    }
    Cat4CurveData curve;
    std::string why;
    if (!cat4_ParseCurveData(data, static_cast<std::size_t>(length), curve, &why)) {
        cat4_ReportLoss("conic", why, entity);
        return -1;
    }
    // The curve's whole range: a conic made of several segments keeps them all.
    const double t0 = curve.first_segment - 1 + curve.start;
    const double t1 = curve.segments - 1 + curve.end;
    if (cat4_StoreCurveData(curve, t0, t1, colour, level, 0, show) == nullptr) {
        cat4_ReportLoss("conic", "the host refused it: " + host_last_error(), entity);
        return 1;
    }
    return 0;
}

// Walks the elements of a composite curve and imports each by its own type, but in the colour and
// show given for the composite. Level and line style come from the element. Elements of other
// types are passed over without a report.
void cat4_ImportCompositeCurve(int entity, std::uint8_t colour, int set, int workspace, int show)
{
    const ReadV4Settings& settings = cat4_Settings();
    Cat4ReadCounters& counters = cat4_read_state().counters;
    int element = 0;
    // Asking with 0 gives the first element, and asking with an element gives the one after it. A
    // value of 0 or less ends the walk.
    if (cat4_fn().rdccvent(entity, 0, &element) < 0) {
        cat4_ReportLoss("composite curve", "its elements could not be read", entity);
        return;
    }
    for (int walked = 0; element > 0; ++walked) {
        // Stops a list that comes back to an earlier element through several others; the test at
        // the end of the loop sees only an element that follows itself.
        if (walked == kMaxCompositeElements) {
            cat4_ReportLoss("composite curve",
                            "more than " + std::to_string(kMaxCompositeElements) + " elements",
                            entity);
            return;
        }
        int type = 0, subtype = 0;
        int shown = 0, a = 0, colour_index = 0, b = 0, style = 0, layer = 0;
        // An element without readable type or attributes is reported and skipped, and the walk
        // goes on with the next one.
        if (cat4_fn().rdentype(element, &type, &subtype) < 0 ||
            cat4_fn().rdentatt(workspace, set, 0, element, &shown, &a, &colour_index, &b, &style,
                               &layer) < 0) {
            cat4_ReportLoss("composite curve element", "its type or attributes could not be read",
                            element);
        } else {
            const int level = cat4_LevelOfLayer(layer);
            const int line_style = cat4_HostLineStyle(style);
            // The counters go up even when curves are switched off, so they tell what the model
            // holds. `written` means that a writer was called, not that the host kept the result.
            const bool on = settings.load_curves != 0;
            bool written = false;
            if (type == 2) {
                ++counters.lines;
                if (on) cat4_ImportLine(element, colour, line_style, level, show);
                written = on;
            } else if (type == 3) {
                ++counters.curves;
                if (on) cat4_ImportCurve(element, colour, line_style, level, show);
                written = on;
            } else if (type == 20) {
                ++counters.arcs;
                if (on) cat4_ImportCircle(element, colour, line_style, level, show);
                written = on;
            } else if (type >= 21 && type <= 23) {
                ++counters.conics;
                if (on) cat4_ImportConic(element, colour, level, show);
                written = on;
            }
            if (written) {
                // The element's level is where it went: the composite's own
                // level, which the caller marks, may hold nothing.
                if (level >= 0 && level < kCat4LevelCount) {
                    // The range test keeps a level outside the table from indexing past
                    // used_levels.
                    cat4_read_state().used_levels[static_cast<std::size_t>(level)] = true;
                }
                if (settings.load_labels != 0) cat4_ImportLabels(entity, colour, level, show);
            }
        }
        // Kept because rdccvent overwrites `element`, and the comparison with the old value needs
        // both.
        const int previous = element;
        if (cat4_fn().rdccvent(entity, previous, &element) < 0 || element == previous) {
            if (element == previous && element > 0) {
                cat4_ReportLoss("composite curve", "its element list runs in a circle", entity);
            } else {
                cat4_ReportLoss("composite curve", "its elements could not be read", entity);
            }
            return;
        }
    }
}

// Collects an axis system through mc_AxisAdd. The main level setting is tested last and wins over
// the axis level, which in turn replaces the level given.
void cat4_ImportAxis(int entity, std::uint8_t colour, int level, int show)
{
    (void)show;
    const ReadV4Settings& settings = cat4_Settings();
    if (settings.load_axis_plane_in_user_level != 0) level = settings.axis_level;
    if (settings.load_in_main_level != 0) level = host_state().main_level;
    std::vector<double> block;
    if (!ReadBlockOf(entity, "axis system", 12, block, nullptr)) return;
    char name[V4P_IDENTIFIER_SIZE] = {};
    int length = 0;
    // An axis without a readable name is kept with an empty one. The last byte is then set to zero
    // in case the plug-in filled the whole buffer.
    if (cat4_fn().rdidentf(entity, &length, name) < 0) name[0] = '\0';
    name[sizeof name - 1] = '\0';
    double origin[3];
    for (int k = 0; k < 3; ++k) origin[k] = block[9 + k] * Unit();
    // The origin is tested again after scaling, as finite values can overflow in the product. The
    // block holds three direction vectors at 0, 3 and 6 and the origin at 9; the directions are
    // passed on unscaled.
    if (!Finite(block.data(), 12) || !Finite(origin, 3)) {
        cat4_ReportLoss("axis system", "its data is not made of numbers", entity);
        return;
    }
    mc_AxisAdd(name, origin, &block[0], &block[3], &block[6], colour, level, false);
}

// Reads two 16-bit counts in the first double, then three doubles per vertex, then the faces one
// behind the other. A face has its loop count in one double, its normal in three, and its loops as
// 16-bit lists of a count followed by vertex numbers. out is set only when the whole block has
// been read, and `why` may be null.
bool cat4_ParsePolyhedron(const std::vector<double>& block, Cat4Polyhedron& out, std::string* why)
{
    const auto fail = [why](const std::string& text) {
        if (why != nullptr) *why = text;
        return false;
    };
    const Cat4BlockView view(block);
    int n_vertices = 0, n_faces = 0;
    if (!view.Short(0, &n_vertices) || !view.Short(2, &n_faces)) {
        return fail("polyhedron block shorter than its counts");
    }
    if (n_vertices < 0 || n_faces < 0) {
        return fail("polyhedron block: " + std::to_string(n_vertices) + " vertices, " +
                    std::to_string(n_faces) + " faces");
    }
    Cat4Polyhedron poly;
    const std::size_t vertex_doubles = 3 * static_cast<std::size_t>(n_vertices);
    // Tested before the resize, so that a wrong count cannot ask for more vertices than the block
    // could hold.
    if (1 + vertex_doubles > view.doubles()) {
        return fail("polyhedron block: " + std::to_string(n_vertices) + " vertices lie past its " +
                    std::to_string(view.doubles()) + " doubles");
    }
    poly.vertices.resize(static_cast<std::size_t>(n_vertices));
    for (std::size_t i = 0; i < poly.vertices.size(); ++i) {
        view.Doubles(1 + 3 * i, 3, poly.vertices[i].data());
        if (!Finite(poly.vertices[i].data(), 3)) {
            return fail("polyhedron block: vertex " + std::to_string(i + 1) + " is not a point");
        }
    }
    std::size_t face_at = 1 + vertex_doubles;  // in doubles
    for (int f = 0; f < n_faces; ++f) {
        Cat4Polyhedron::Face face;
        int loops = 0;
        if (!view.Short(face_at * sizeof(double), &loops) ||
            !view.Doubles(face_at + 1, 3, face.normal)) {
            return fail("polyhedron block: face " + std::to_string(f + 1) + " at double " +
                        std::to_string(face_at) + " lies past its end");
        }
        // A negative loop count is read as the same number of loops.
        loops = std::abs(loops);
        std::size_t byte = (face_at + 4) * sizeof(double);
        const std::size_t first_byte = byte;
        for (int l = 0; l < loops; ++l) {
            int count = 0;
            if (!view.Short(byte, &count) || count < 0) {
                return fail("polyhedron block: loop " + std::to_string(l + 1) + " of face " +
                            std::to_string(f + 1) + " cannot be read");
            }
            byte += 2;
            std::vector<int> loop(static_cast<std::size_t>(count));
            for (int& vertex : loop) {
                if (!view.Short(byte, &vertex)) {
                    return fail("polyhedron block: loop " + std::to_string(l + 1) + " of face " +
                                std::to_string(f + 1) + " lies past its end");
                }
                // Vertex numbers count from 1. The edge and face writers index with number - 1 and
                // make no test of their own, so they depend on this one.
                if (vertex < 1 || vertex > n_vertices) {
                    return fail("polyhedron block: face " + std::to_string(f + 1) +
                                " names vertex " + std::to_string(vertex) + " of " +
                                std::to_string(n_vertices));
                }
                byte += 2;
            }
            face.loops.push_back(std::move(loop));
        }
        // The loop lists are padded to whole doubles.
        const std::size_t used = byte - first_byte;
        face_at += 4 + (used + sizeof(double) - 1) / sizeof(double);
        poly.faces.push_back(std::move(face));
    }
    out = std::move(poly);
    return true;
}

namespace {

// Reads, parses and scales a polyhedron for both of its writers. The loss is reported here, so the
// callers only return. Normals are left unscaled because they give a direction.
bool ReadPolyhedron(int entity, Cat4Polyhedron& poly)
{
    std::vector<double> block;
    if (!ReadBlockOf(entity, "polyhedron", 0, block, nullptr)) return false;
    std::string why;
    if (!cat4_ParsePolyhedron(block, poly, &why)) {
        cat4_ReportLoss("polyhedron", why, entity);
        return false;
    }
    for (auto& vertex : poly.vertices) {
        for (double& c : vertex) c *= Unit();
    }
    return true;
}

}  // namespace

// Draws each edge once as a line. Returns -1 when the polyhedron cannot be read and 0 otherwise,
// even when the host refused some lines; those are reported together in one loss.
int cat4_ImportPolyhedralEdges(int entity, std::uint8_t colour, int level, int show)
{
    Cat4Polyhedron poly;
    if (!ReadPolyhedron(entity, poly)) return -1;
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(100);
    const auto add = [&pairs](int a, int b) {
        // Putting the smaller number first makes the edge 3 to 7 of one face and 7 to 3 of its
        // neighbour the same pair. An edge from a vertex to itself has no length and is dropped.
        if (a != b) pairs.emplace_back(std::min(a, b), std::max(a, b));
    };
    for (const auto& face : poly.faces) {
        for (const auto& loop : face.loops) {
            for (std::size_t i = 1; i < loop.size(); ++i) add(loop[i - 1], loop[i]);
            // Loops do not repeat their first vertex, so the closing edge is added here.
            if (loop.size() > 1) add(loop.front(), loop.back());
        }
    }
    // unique removes only neighbours that are equal, so the pairs have to be sorted first. A cube
    // gives 6 x 4 = 24 pairs, of which 12 remain.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    int refused = 0;
    for (const auto& [a, b] : pairs) {
        const auto& p = poly.vertices[static_cast<std::size_t>(a - 1)];
        const auto& q = poly.vertices[static_cast<std::size_t>(b - 1)];
        if (StoreLine(p.data(), q.data(), colour, level, show, 0) == nullptr) ++refused;
    }
    if (refused > 0) {
        cat4_ReportLoss("polyhedron", std::to_string(refused) + " of its edges the host refused",
                        entity);
    }
    return 0;
}

// One patch of order 2 each way, which is bilinear: four coefficient vectors, enough for a flat
// parallelogram.
surf_type cat4_UnitPatchRecord() { return mc_PatchSurfaceRecord(1, 1, 2, 2); }

// Builds a right-handed frame of unit vectors from a normal of any usable length: u is normal x
// helper and v is normal x u, so u x v points along the normal. Returns false for a normal that is
// too short or not finite, or when a cross product vanishes; the outputs may then be partly
// written.
bool cat4_PlaneFrameFromNormal(const double normal[3], double u[3], double v[3], double n[3])
{
    if (!Finite(normal, 3) || !(std::sqrt(Dot(normal, normal)) > kShortest)) return false;
    double h[3] = {};
    double best = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // The helper is the normal with 10 added to one coordinate, and the one with the smallest
        // absolute dot product is kept. For (0, 0, 1) the products are 1, 1 and 11, so x is
        // chosen: the helper is (10, 0, 1), u becomes (0, 1, 0) and v (-1, 0, 0).
        double candidate[3] = {normal[0], normal[1], normal[2]};
        candidate[axis] += 10;
        const double d = std::fabs(Dot(normal, candidate));
        if (axis == 0 || d < best) {
            best = d;
            std::copy(candidate, candidate + 3, h);
        }
    }
    Cross(normal, h, u);
    if (!Unitise(u)) return false;
    Cross(normal, u, v);
    if (!Unitise(v)) return false;
    std::copy(normal, normal + 3, n);
    return Unitise(n);
}

namespace {

// The face's own normal when the stored one is too short: Newell's sum over
// its first loop.
bool FaceNormal(const Cat4Polyhedron& poly, const Cat4Polyhedron::Face& face, double out[3])
{
    std::copy(face.normal, face.normal + 3, out);
    // The comparison is false for NaN too, so a normal that is not a number is also replaced by
    // the computed one.
    if (std::sqrt(Dot(out, out)) > kShortest) return true;
    out[0] = out[1] = out[2] = 0;
    if (face.loops.empty()) return false;
    const auto& loop = face.loops.front();
    // The sum is twice the loop's area along its normal, and the modulo joins the last vertex to
    // the first. The unit square (0, 0), (1, 0), (1, 1), (0, 1) in the plane z = 0 gives (0, 0,
    // 2). A loop without area gives 0 and fails the last test.
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const auto& p = poly.vertices[static_cast<std::size_t>(loop[i] - 1)];
        const auto& q = poly.vertices[static_cast<std::size_t>(loop[(i + 1) % loop.size()] - 1)];
        out[0] += (p[1] - q[1]) * (p[2] + q[2]);
        out[1] += (p[2] - q[2]) * (p[0] + q[0]);
        out[2] += (p[0] - q[0]) * (p[1] + q[1]);
    }
    return std::sqrt(Dot(out, out)) > kShortest;
}

// One planar face: a patch over the box of its (u, v) points and the
// trimmed surface of its loops. The reason when it could not be stored.
std::string StorePolyhedralFace(const Cat4Polyhedron& poly, const Cat4Polyhedron::Face& face,
                                std::uint8_t colour, int level, int show)
{
    double normal[3], U[3], V[3], N[3];
    // An empty string returned from this function means success; the other returns carry the
    // reason that the caller reports.
    if (!FaceNormal(poly, face, normal) || !cat4_PlaneFrameFromNormal(normal, U, V, N)) {
        return "a face has no normal";
    }
    struct UV {
        double u, v;
    };
    std::vector<UV> points;
    std::vector<std::uint16_t> table;
    double w = 0;
    for (const auto& loop : face.loops) {
        if (loop.empty()) continue;
        const std::size_t first = points.size();
        // Runs one step past the end so that the first vertex is repeated and the loop is closed.
        // A triangle gives 4 points, and its table entry is the index of the first one and 4 - 2 =
        // 2.
        for (std::size_t i = 0; i <= loop.size(); ++i) {
            const auto& p = poly.vertices[static_cast<std::size_t>(loop[i % loop.size()] - 1)];
            points.push_back({Dot(p.data(), U), Dot(p.data(), V)});
            // Distance of the plane from the origin along N. The last point's value is kept, as
            // the points of a planar face share it.
            w = Dot(p.data(), N);
        }
        // Tested before the casts below: an index or a count can then not exceed 65535. As a loop
        // adds at least two points, the number of loops fits as well.
        if (points.size() > kMaxTrimPoints) return "a face has more points than the host takes";
        table.push_back(static_cast<std::uint16_t>(first));
        table.push_back(static_cast<std::uint16_t>(loop.size() - 1));
    }
    if (points.empty()) return "a face has no loop";
    double umax = -1000, vmax = -1000, umin = 1000, vmin = 1000;
    for (const UV& p : points) {
        umax = std::max(umax, p.u);
        vmax = std::max(vmax, p.v);
        umin = std::min(umin, p.u);
        vmin = std::min(vmin, p.v);
    }
    // trunc rounds towards zero, which for a negative minimum would be above it. Taking 1 off
    // first keeps the corner at or below the points: -2.5 becomes -3.5 and then -3, while 2.7
    // becomes 2.
    if (umin < 0) umin -= 1;
    if (vmin < 0) vmin -= 1;
    const double u_low = std::trunc(umin), v_low = std::trunc(vmin);
    const double du = umax - u_low, dv = vmax - v_low;
    // A box without width would divide by zero when the points are brought to the patch's own
    // range.
    if (!(du > kShortest) || !(dv > kShortest) || !std::isfinite(du) || !std::isfinite(dv)) {
        return "a face has no area";
    }
    surf_type base = cat4_UnitPatchRecord();
    if (!mc_AllocSurfDataPtr(&base, false) || base.patch.coef == nullptr) {
        return "the host has no room for a face's surface";
    }
    for (int k = 0; k < 3; ++k) {
        // The patch is corner + u x du x U + v x dv x V, with u and v from 0 to 1 across the box.
        // The corner is put together from its three frame coordinates. The order of the four
        // vectors is that of the patch writer, u fastest.
        base.patch.coef[k] = w * N[k] + u_low * U[k] + v_low * V[k];  // u^0 v^0
        base.patch.coef[3 + k] = du * U[k];                           // u^1 v^0
        base.patch.coef[6 + k] = dv * V[k];                           // u^0 v^1
        base.patch.coef[9 + k] = 0;                                   // no twist
    }
    db_list_ent_type* stored = nullptr;
    // The base is stored first and blanked, because the trimmed surface refers to it by its
    // database pointer.
    put_surf_in_db(&base, host_state().main_color, level, 1, &stored);
    if (stored == nullptr) {
        free_surf_data_ptr(&base);
        return "the host refused a face's surface: " + host_last_error();
    }
    // The trim data is one byte run: two doubles per point, then the 16-bit loop table. A triangle
    // takes 4 x 16 + 2 x 2 = 68 bytes. It is filled with memcpy, so alignment does not matter.
    std::vector<std::uint8_t> trim(points.size() * 2 * sizeof(double) +
                                   table.size() * sizeof(std::uint16_t));
    std::uint8_t* at = trim.data();
    for (const UV& p : points) {
        // Brings a point to the patch's range. With a corner at 2 and a width of 4, the coordinate
        // 2.7 becomes 0.7 / 4 = 0.175.
        const double uv[2] = {(p.u - u_low) / du, (p.v - v_low) / dv};
        std::memcpy(at, uv, sizeof uv);
        at += sizeof uv;
    }
    std::memcpy(at, table.data(), table.size() * sizeof(std::uint16_t));
    ent trimmed;
    zero_ent(trimmed);
    // The trimmed record starts from the surface the host has just stored, so fields not set below
    // carry the base's values. If the entity does not come back as a surface, the local record
    // serves instead.
    fill_in_ent(&trimmed, stored);
    surf_type t = trimmed.kind == ENT_SURFACE ? trimmed.surf : base;
    t.type = SURF_TRIMMED;
    t.trim = {};
    t.trim.base = stored;
    t.trim.one = 1;
    t.trim.n_pts = static_cast<std::uint16_t>(points.size());
    // Only a pointer into the local buffer, which therefore has to stay alive until put_surf_in_db
    // returns.
    t.trim.trim = trim.data();
    t.trim.one170 = 1;
    t.trim.n_bnd = static_cast<std::uint16_t>(table.size() / 2);
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&t, colour, level, show == 0 ? 1 : 0, &out);
    if (out == nullptr) {
        // A blanked base of nothing would stay behind.
        int gone = 0;
        delete_ent(stored, 1, 0, 0, &gone, 1);
        return "the host refused a face: " + host_last_error();
    }
    // The base is the face's own: one use more, as the host counts bases.
    ent record;
    zero_ent(record);
    // The count is raised only after the trimmed surface exists, so the refusal path above deletes
    // a base whose count this function has not touched.
    if (get_ent_from_eptr(stored, &record) == 0) {
        record.use_count += 1;
        rewrite_ent(&record, 0);
    }
    return {};
}

}  // namespace

// Stores each face by itself, so one that cannot be made does not stop the others. Returns -1 only
// when the polyhedron cannot be read; lost faces still give 0.
int cat4_ImportPolyhedralFaces(int entity, std::uint8_t colour, int level, int show)
{
    Cat4Polyhedron poly;
    if (!ReadPolyhedron(entity, poly)) return -1;
    int lost = 0;
    std::string first;
    for (const auto& face : poly.faces) {
        const std::string why = StorePolyhedralFace(poly, face, colour, level, show);
        if (why.empty()) continue;
        // Only the first reason goes into the report, along with the number of faces lost.
        if (lost++ == 0) first = why;
    }
    if (lost > 0) {
        cat4_ReportLoss("polyhedron",
                        std::to_string(lost) + " of its " + std::to_string(poly.faces.size()) +
                            " faces not made (" + first + ")",
                        entity);
    }
    return 0;
}

// Stores the 3D texts attached to an entity as notes. An entity for which the plug-in returns no
// texts is passed over silently, while a single text that cannot be used is reported and the rest
// are still stored.
void cat4_ImportLabels(int entity, std::uint8_t colour, int level, int show)
{
    if (cat4_Settings().use_user_colors != 0) colour = cat4_Settings().color_label;
    int count = 0;
    char** texts = nullptr;
    double* points = nullptr;
    double* heights = nullptr;
    double* angles = nullptr;
    if (cat4_fn().rden3Dtx(entity, &count, &texts, &points, &heights, &angles) != 0) return;
    // Releases the four blocks on each way out below, including the early returns for no texts or
    // too many. Heights and angles are received and released but not applied: the notes are stored
    // with angle 0.
    struct Releaser {
        void* blocks[4];
        ~Releaser()
        {
            for (void* b : blocks) Release(b);
        }
    } releaser{{texts, points, heights, angles}};
    if (count <= 0 || texts == nullptr || points == nullptr) return;
    if (count > kMaxTexts) {
        cat4_ReportLoss("3D text", "more than " + std::to_string(kMaxTexts) + " texts", entity);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const char* text = texts[i];
        // Looks one byte past the limit, so a result above it means that no end was found within
        // the length allowed. This keeps the strlen in cat4_StoreNote from running on without end.
        if (text == nullptr || strnlen(text, kMaxTextLength + 1) > kMaxTextLength) {
            cat4_ReportLoss("3D text", "its text cannot be read", entity);
            continue;
        }
        double p[3];
        for (int k = 0; k < 3; ++k) p[k] = points[3 * i + k] * Unit();
        if (!Finite(p, 3)) {
            cat4_ReportLoss("3D text", "its position is not a point", entity);
        } else if (cat4_StoreNote(text, p, 1, colour, level, show, 0) < 0) {
            cat4_ReportLoss("3D text", "the host could not keep its text", entity);
        }
    }
}

// Stores a text as a host note and then attaches its drawn strokes. Returns 0 when stored, and -1
// for a null text, when there is no memory, or when the host refuses the note.
int cat4_StoreNote(const char* text, const double point[3], int mode, std::uint8_t colour,
                   int level, int show, double angle)
{
    (void)show;  // notes are stored visible
    if (text == nullptr) return -1;
    const std::size_t size = std::strlen(text) + 1;
    void* handle = nullptr;
    // The note refers to a copy in host memory, so the caller may release its own text afterwards.
    // The copy is freed here only when the store fails.
    char* copy = static_cast<char*>(mTableAlloc(size, &handle));
    if (copy == nullptr) return -1;
    std::memcpy(copy, text, size);
    ent e = Zeroed(ENT_NOTE);
    e.note.text = copy;
    e.note.mode = mode;
    InitNoteFA(&e.note.fa);
    InitNoteWL(&e.note.wl, 1);
    // Set after InitNoteFA, which prepares the same structure and could overwrite an angle given
    // earlier.
    if (angle != 0) e.note.fa.angle = angle;
    // Notes lie in the top view, at the point seen from above.
    constexpr std::int16_t kTopView = 1;
    double pos[3];
    world_to_view(point, kTopView, pos);
    // The steps depend on each other: the note is placed first, its text is then drawn from the
    // placed note, and the box is fitted to those strokes. The store has to come last so that the
    // record holds the fitted box.
    calc_note(&e.note, kTopView, pos);
    const McNoteStrokes strokes = mc_DrawNoteText(e.note);
    const note_strokes view_strokes = strokes.View();
    fit_note_box(&e.note, &view_strokes);
    db_list_ent_type* stored = Store(e, colour, level, 1, 0);
    if (stored == nullptr) {
        mTableFree(copy);
        return -1;
    }
    ent note;
    zero_ent(note);
    // The strokes are attached to the note as the host now holds it, with the colour and level it
    // was stored under, which is why it is read back first.
    get_ent_from_eptr(stored, &note);
    store_note_strokes(&note.note, &view_strokes, note.color, note.level, 0);
    return 0;
}
