// The wireframe functions of the stand-in V4 plug-in: conic records, their
// conversion to polynomial curves, curves in standard form, and how the
// blocks of points, lines, axis systems, curves, conics and polyhedra move
// with a ditto's placement.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/v4plugin/v4p_api_wire.h"
#include "platform/v4plugin/v4s_model.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Most segments of a conic made a curve; the finest tolerance it is held to
// then is what that many segments reach.
constexpr int kMaxSegments = 4096;
// Interior samples per segment at which a conversion is checked.
constexpr int kChecks = 8;
// Doubles of one cubic segment: its header and 4 x, 4 y and 4 z coefficients.
constexpr int kCubicSegment = 1 + 3 * 4;

using Vec = std::array<double, 3>;

// Reads the 16-bit integer at a byte offset of a block of doubles; block and segment headers pack
// pairs of counts this way. The offset is tested before the subtraction because the unsigned
// difference would wrap for an offset past the end. On failure out keeps its value. The memcpy
// avoids reading doubles through a pointer to another type, which the aliasing rules forbid.
bool ShortAt(const double* data, std::size_t doubles, std::size_t byte, int* out)
{
    if (byte > doubles * sizeof(double) || doubles * sizeof(double) - byte < 2) return false;
    std::int16_t value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(data) + byte, sizeof value);
    *out = value;
    return true;
}

// The counterpart of ShortAt, without its bounds check: the caller guarantees that both bytes
// exist and that value fits 16 bits. The largest value stored by this code is a segment count, at
// most 4096.
void PutShort(double* data, std::size_t byte, int value)
{
    const auto v = static_cast<std::int16_t>(value);
    std::memcpy(reinterpret_cast<unsigned char*>(data) + byte, &v, sizeof v);
}

bool Finite(const double* v, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) return false;
    }
    return true;
}

// The segments of a curve block: (index of its first coefficient, order);
// empty when the counts do not fit the block.
std::vector<std::pair<std::size_t, int>> CurveSegments(const double* data, std::size_t doubles)
{
    int first = 0, count = 0;
    if (doubles < 4 || !ShortAt(data, doubles, 0, &first) || !ShortAt(data, doubles, 2, &count) ||
        count < 1 || first < 1 || first > count) {
        return {};
    }
    std::vector<std::pair<std::size_t, int>> segments;
    // Four header doubles precede the first segment. A segment is one header double, holding its
    // length and order as shorts, then its x, its y and its z coefficients, order of each. With
    // length 13 and order 4 the first segment gives index 5 and the next header is at 17.
    std::size_t at = 4;
    for (int s = 0; s < count; ++s) {
        int length = 0, order = 0;
        // One bad segment empties the whole result, so a caller does not work on part of a curve.
        // A length above 1 + 3 * order is accepted and the surplus stepped over; a smaller one
        // would put the next header among this segment's coefficients.
        if (!ShortAt(data, doubles, at * sizeof(double), &length) ||
            !ShortAt(data, doubles, at * sizeof(double) + 2, &order) || order < 1 ||
            length < 1 + 3 * order || at + 1 + 3 * static_cast<std::size_t>(order) > doubles) {
            return {};
        }
        segments.emplace_back(at + 1, order);
        at += static_cast<std::size_t>(length);
    }
    return segments;
}

// --- placements -----------------------------------------------------------

void PlacePoint(std::vector<double>& block, const v4s::Placement& placement)
{
    if (block.size() >= 3) v4s::place_points(block.data(), 1, placement);
}

// Doubles 2 to 4 are placed as a vector and 5 to 7 as a point; the first two stay as they are. A
// block too short for this is left unmoved.
void PlaceLine(std::vector<double>& block, const v4s::Placement& placement)
{
    if (block.size() < 8) return;
    v4s::place_vectors(block.data() + 2, 1, placement);
    v4s::place_points(block.data() + 5, 1, placement);
}

// The block starts with three vectors, and the point follows in doubles 9 to 11.
void PlaceAxis(std::vector<double>& block, const v4s::Placement& placement)
{
    if (block.size() < 12) return;
    v4s::place_vectors(block.data(), 3, placement);
    v4s::place_points(block.data() + 9, 1, placement);
}

// Placing the coefficients is exact, with no need to sample the curve: mapping c0 + c1 u + c2 u^2
// by a linear part and a shift applies the linear part to each coefficient and the shift to c0
// alone. The coordinates of one coefficient lie order doubles apart, so they are gathered in xyz,
// placed and put back. A block that CurveSegments rejects is not changed.
void PlaceCurve(std::vector<double>& block, const v4s::Placement& placement)
{
    for (const auto& [first, order] : CurveSegments(block.data(), block.size())) {
        for (int i = 0; i < order; ++i) {
            double xyz[3];
            for (int c = 0; c < 3; ++c)
                xyz[c] = block[first + static_cast<std::size_t>(c * order + i)];
            // The constant term is a point, the others are vectors.
            if (i == 0) {
                v4s::place_points(xyz, 1, placement);
            } else {
                v4s::place_vectors(xyz, 1, placement);
            }
            for (int c = 0; c < 3; ++c)
                block[first + static_cast<std::size_t>(c * order + i)] = xyz[c];
        }
    }
}

// The columns of a conic's matrix (rows stored): centre, X axis, Y axis.
void PlaceConic(std::vector<double>& block, const v4s::Placement& placement)
{
    if (block.size() < 9) return;
    for (int column = 0; column < 3; ++column) {
        // Rows are stored, so a column's coordinates are three doubles apart. Entries past the
        // ninth, such as radii and angles, are left as they are.
        double xyz[3] = {block[static_cast<std::size_t>(column)],
                         block[static_cast<std::size_t>(3 + column)],
                         block[static_cast<std::size_t>(6 + column)]};
        if (column == 0) {
            v4s::place_points(xyz, 1, placement);
        } else {
            v4s::place_vectors(xyz, 1, placement);
        }
        for (int row = 0; row < 3; ++row) {
            block[static_cast<std::size_t>(3 * row + column)] = xyz[row];
        }
    }
}

// Walks a block of variable layout: one double with the vertex and face counts as shorts, the
// vertices, then the faces one after another. A face's size is known only after its loops are
// read, so faces cannot be reached by index. A bad count found midway ends the walk, and what was
// placed before it stays placed.
void PlacePolyhedron(std::vector<double>& block, const v4s::Placement& placement)
{
    const std::size_t doubles = block.size();
    int vertices = 0, faces = 0;
    if (!ShortAt(block.data(), doubles, 0, &vertices) ||
        !ShortAt(block.data(), doubles, 2, &faces) || vertices < 0 || faces < 0 ||
        1 + 3 * static_cast<std::size_t>(vertices) > doubles) {
        return;
    }
    v4s::place_points(block.data() + 1, static_cast<std::size_t>(vertices), placement);
    std::size_t face = 1 + 3 * static_cast<std::size_t>(vertices);
    for (int f = 0; f < faces; ++f) {
        int loops = 0;
        // A face takes four doubles before its loops: one with the loop count as a short, then a
        // vector of three, placed without the shift.
        if (face + 4 > doubles || !ShortAt(block.data(), doubles, face * 8, &loops)) return;
        v4s::place_vectors(block.data() + face + 1, 1, placement);
        std::size_t byte = (face + 4) * 8;
        const std::size_t first = byte;
        // The loop count may be negative; only its size matters for the walk. Each loop is a short
        // count followed by that many shorts, which are stepped over, since a placement moves the
        // vertices and not the references to them.
        for (int l = 0; l < std::abs(loops); ++l) {
            int count = 0;
            if (!ShortAt(block.data(), doubles, byte, &count) || count < 0) return;
            byte += 2 + 2 * static_cast<std::size_t>(count);
        }
        // The loops are packed as shorts, but the next face starts on a whole double, so their
        // bytes are rounded up. One loop of 4 entries takes 2 + 8 = 10 bytes, hence 2 doubles, and
        // the next face is 6 doubles on.
        face += 4 + (byte - first + 7) / 8;
    }
}

// These objects are constructed during static initialisation, each tying a number to the function
// that moves such a block. Numbers 20 to 23 share one layout for the frame, as do 16 and 17 for
// the polyhedron.
const v4s::BlockTransformRegistration kPlacePoint(1, PlacePoint);
const v4s::BlockTransformRegistration kPlaceLine(2, PlaceLine);
const v4s::BlockTransformRegistration kPlaceCurve(3, PlaceCurve);
const v4s::BlockTransformRegistration kPlaceAxis(8, PlaceAxis);
const v4s::BlockTransformRegistration kPlaceCircle(20, PlaceConic);
const v4s::BlockTransformRegistration kPlaceConic21(21, PlaceConic);
const v4s::BlockTransformRegistration kPlaceConic22(22, PlaceConic);
const v4s::BlockTransformRegistration kPlaceConic23(23, PlaceConic);
const v4s::BlockTransformRegistration kPlacePolyhedron(16, PlacePolyhedron);
const v4s::BlockTransformRegistration kPlacePolyhedralSolid(17, PlacePolyhedron);

// --- conics -------------------------------------------------------------

// Copies the matrix and the conic's centre (its first column).
void FrameOf(const double* matrix, double* record)
{
    std::copy(matrix, matrix + 9, record);
    record[9] = matrix[0];
    record[10] = matrix[3];
    record[11] = matrix[6];
}

Vec Column(const double* record, int column)
{
    return {record[column], record[3 + column], record[6 + column]};
}

// A conic as a function of its own parameter.
struct Conic {
    Vec centre, x, y;
    // Gives the point at t and the derivative by t, not scaled to unit length, because ToCurve
    // needs its size as well as its direction. The functions assigned below refer to their own
    // Conic, so a copy would still read the original, which has to outlive the call.
    std::function<void(double t, Vec& point, Vec& tangent)> at;
    double t0 = 0, t1 = 1;
    double size = 1;  // a length of the conic, for a tolerance of 0
};

// Piecewise cubic Hermite curve through the conic, each segment within tol.
int ToCurve(const Conic& conic, double tol, int* length, double** curve)
{
    if (length == nullptr || curve == nullptr) return -1;
    *length = 0;
    *curve = nullptr;
    // The outputs are cleared by now, so a refusal from here on leaves a zero length and a null
    // pointer. An end below the start is allowed and gives a curve that runs backwards.
    if (!(conic.t1 != conic.t0) || !std::isfinite(conic.t0) || !std::isfinite(conic.t1)) return -1;
    // Half the tolerance at the check points leaves room between them.
    const double limit = 0.5 * (tol > 0 && std::isfinite(tol) ? tol : 1e-6 * conic.size);
    // Largest distance found between the conic and its m cubics, compared with limit: a tolerance
    // of 0.01 gives 0.005, and a tolerance of 0 with size 100 gives 0.00005.
    const auto deviation = [&conic](int m) {
        double worst = 0;
        const double span = (conic.t1 - conic.t0) / m;
        for (int s = 0; s < m; ++s) {
            Vec p0, d0, p1, d1;
            conic.at(conic.t0 + s * span, p0, d0);
            conic.at(conic.t0 + (s + 1) * span, p1, d1);
            // The ends of a segment match by construction, so only interior points tell anything.
            // For a full circle and m = 1 both ends and tangents coincide; at k = 4 the cubic is
            // back at the start while the circle is opposite, a deviation of two radii, so m
            // doubles.
            for (int k = 1; k < kChecks; ++k) {
                const double u = static_cast<double>(k) / kChecks;
                const double h00 = 2 * u * u * u - 3 * u * u + 1, h10 = u * u * u - 2 * u * u + u;
                const double h01 = -2 * u * u * u + 3 * u * u, h11 = u * u * u - u * u;
                Vec exact, unused;
                conic.at(conic.t0 + (s + u) * span, exact, unused);
                double d2 = 0;
                for (int c = 0; c < 3; ++c) {
                    // The local parameter u runs from 0 to 1 over a segment, so derivatives by t
                    // are multiplied by span to become derivatives by u.
                    const double q =
                        h00 * p0[c] + h10 * span * d0[c] + h01 * p1[c] + h11 * span * d1[c];
                    d2 += (q - exact[c]) * (q - exact[c]);
                }
                worst = std::max(worst, std::sqrt(d2));
            }
        }
        return worst;
    };
    int m = 1;
    while (m < kMaxSegments && !(deviation(m) <= limit)) m *= 2;
    // Doubling from 1 lands exactly on 4096; this line matters once kMaxSegments is not a power of
    // two and the loop can step past it.
    m = std::min(m, kMaxSegments);
    // Four header doubles and 13 per segment, so 53252 at the most. The block is zeroed on
    // allocation, which settles the header bytes not written below.
    const std::size_t doubles = 4 + static_cast<std::size_t>(m) * kCubicSegment;
    auto* data = static_cast<double*>(std::calloc(doubles, sizeof(double)));
    if (data == nullptr) return -1;
    PutShort(data, 0, 1);
    PutShort(data, 2, m);
    data[1] = 0;
    data[2] = 1;
    const double span = (conic.t1 - conic.t0) / m;
    for (int s = 0; s < m; ++s) {
        double* seg = data + 4 + static_cast<std::size_t>(s) * kCubicSegment;
        PutShort(seg, 0, kCubicSegment);
        PutShort(seg, 2, 4);
        Vec p0, d0, p1, d1;
        conic.at(conic.t0 + s * span, p0, d0);
        conic.at(conic.t0 + (s + 1) * span, p1, d1);
        for (int c = 0; c < 3; ++c) {
            // The Hermite form rewritten in powers of u, the form CurveSegments and PlaceCurve
            // work on. With p0 = 0, p1 = 1 and both scaled tangents 1, the last two coefficients
            // are 3 - 2 - 1 = 0 and -2 + 1 + 1 = 0, leaving the straight line u. The inner t0 and
            // t1 are tangents, not the conic's range.
            const double t0 = span * d0[c], t1 = span * d1[c];
            double* coefficients = seg + 1 + 4 * c;
            coefficients[0] = p0[c];
            coefficients[1] = t0;
            coefficients[2] = 3 * (p1[c] - p0[c]) - 2 * t0 - t1;
            coefficients[3] = 2 * (p0[c] - p1[c]) + t0 + t1;
        }
    }
    // The deviation loop does not stop on a NaN, because std::max keeps its first argument then,
    // so the finished numbers are tested here.
    if (!Finite(data, doubles)) {
        std::free(data);
        return -1;
    }
    // Counted only when the block is handed to the caller, who owns it from then on; the failure
    // path above frees its block uncounted.
    ++v4s::state().live_blocks;
    *length = static_cast<int>(doubles);
    *curve = data;
    return 0;
}

// An angle range in degrees: equal ends make a whole turn.
void AngleRange(double start, double end, double& t0, double& t1)
{
    // Turns degrees into radians and keeps the direction: 90 to 0 runs backwards. Equal ends such
    // as 90 and 90 become a quarter turn to five quarter turns, which also keeps ToCurve from
    // refusing an empty range.
    t0 = start * kPi / 180;
    t1 = end * kPi / 180;
    if (std::fabs(t1 - t0) < 1e-9) t1 = t0 + 2 * kPi;
}

Conic Frame(const double* record)
{
    Conic conic;
    conic.centre = Column(record, 0);
    conic.x = Column(record, 1);
    conic.y = Column(record, 2);
    return conic;
}

}  // namespace

extern "C" {

// Writes 15 doubles: the frame with its centre, the radius and the two angles, still in degrees. A
// radius of 0 is accepted, and everything is checked before the first write, so a refusal leaves
// the record alone.
int con2cir(const double* conic, const double* matrix, double* circle)
{
    if (conic == nullptr || matrix == nullptr || circle == nullptr) return -1;
    if (!Finite(matrix, 9) || !Finite(conic, 5) || !(conic[1] >= 0)) return -1;
    FrameOf(matrix, circle);
    circle[12] = conic[1];
    circle[13] = conic[3];
    circle[14] = conic[4];
    return 0;
}

// Unlike a circle, both half axes must be above 0. The record has 17 doubles, with conic[0]
// carried over to the last.
int con2ell(const double* conic, const double* matrix, double* ellipse)
{
    if (conic == nullptr || matrix == nullptr || ellipse == nullptr) return -1;
    if (!Finite(matrix, 9) || !Finite(conic, 5) || !(conic[1] > 0) || !(conic[2] > 0)) return -1;
    FrameOf(matrix, ellipse);
    ellipse[12] = conic[1];
    ellipse[13] = conic[2];
    ellipse[14] = conic[3];
    ellipse[15] = conic[4];
    ellipse[16] = conic[0];
    return 0;
}

int con2par(const double* conic, const double* matrix, double* parabola)
{
    if (conic == nullptr || matrix == nullptr || parabola == nullptr) return -1;
    if (!Finite(matrix, 9) || !Finite(conic, 5) || conic[1] == 0) return -1;
    // Clearing has to come before FrameOf, which would otherwise be wiped. It gives 0 to whatever
    // the record holds beyond the entries set here.
    std::fill(parabola, parabola + V4P_PARABOLA_RECORD, 0.0);
    FrameOf(matrix, parabola);
    parabola[12] = conic[1];
    parabola[13] = conic[3];
    parabola[14] = conic[4];
    return 0;
}

// Same layout and checks as the ellipse record, but uthyp2cv takes entries 14 and 15 as plain
// parameters of cosh and sinh, not as degrees.
int con2hyp(const double* conic, const double* matrix, double* hyperbola)
{
    if (conic == nullptr || matrix == nullptr || hyperbola == nullptr) return -1;
    if (!Finite(matrix, 9) || !Finite(conic, 5) || !(conic[1] > 0) || !(conic[2] > 0)) return -1;
    FrameOf(matrix, hyperbola);
    hyperbola[12] = conic[1];
    hyperbola[13] = conic[2];
    hyperbola[14] = conic[3];
    hyperbola[15] = conic[4];
    hyperbola[16] = conic[0];
    return 0;
}

int utcir2cv(const double* circle, double tol, int* length, double** curve)
{
    if (circle == nullptr || !Finite(circle, V4P_CIRCLE_RECORD)) return -1;
    Conic conic = Frame(circle);
    const double r = circle[12];
    // An angle pair that is equal means the full circle here. The radius serves as the size that
    // sets the default tolerance.
    AngleRange(circle[13], circle[14], conic.t0, conic.t1);
    conic.size = r;
    conic.at = [&conic, r](double t, Vec& p, Vec& d) {
        for (int c = 0; c < 3; ++c) {
            p[c] = conic.centre[c] + r * (std::cos(t) * conic.x[c] + std::sin(t) * conic.y[c]);
            d[c] = r * (-std::sin(t) * conic.x[c] + std::cos(t) * conic.y[c]);
        }
    };
    return ToCurve(conic, tol, length, curve);
}

int utell2cv(const double* ellipse, double tol, int* length, double** curve)
{
    if (ellipse == nullptr || !Finite(ellipse, V4P_ELLIPSE_RECORD)) return -1;
    Conic conic = Frame(ellipse);
    const double a = ellipse[12], b = ellipse[13];
    AngleRange(ellipse[14], ellipse[15], conic.t0, conic.t1);
    // The larger half axis sets the scale when the caller gives no usable tolerance.
    conic.size = std::max(std::fabs(a), std::fabs(b));
    conic.at = [&conic, a, b](double t, Vec& p, Vec& d) {
        for (int c = 0; c < 3; ++c) {
            p[c] = conic.centre[c] + a * std::cos(t) * conic.x[c] + b * std::sin(t) * conic.y[c];
            d[c] = -a * std::sin(t) * conic.x[c] + b * std::cos(t) * conic.y[c];
        }
    };
    return ToCurve(conic, tol, length, curve);
}

int uthyp2cv(const double* hyperbola, double tol, int* length, double** curve)
{
    if (hyperbola == nullptr || !Finite(hyperbola, V4P_HYPERBOLA_RECORD)) return -1;
    Conic conic = Frame(hyperbola);
    const double a = hyperbola[12], b = hyperbola[13];
    // Used as they stand, without AngleRange, so equal ends are refused by ToCurve instead of
    // making a turn. The bound of 300 leaves room for squaring: cosh(300) is about 1e130 and the
    // deviation check squares distances of that order.
    conic.t0 = hyperbola[14];
    conic.t1 = hyperbola[15];
    // Far out a hyperbola's numbers leave the doubles.
    if (std::fabs(conic.t0) > 300 || std::fabs(conic.t1) > 300) return -1;
    conic.size = std::max(std::fabs(a), std::fabs(b));
    conic.at = [&conic, a, b](double t, Vec& p, Vec& d) {
        for (int c = 0; c < 3; ++c) {
            p[c] = conic.centre[c] + a * std::cosh(t) * conic.x[c] + b * std::sinh(t) * conic.y[c];
            d[c] = a * std::sinh(t) * conic.x[c] + b * std::cosh(t) * conic.y[c];
        }
    };
    return ToCurve(conic, tol, length, curve);
}

// A parabola is a polynomial of degree 2 already: one exact segment.
int utpar2cv(const double* parabola, double tol, int* length, double** curve)
{
    (void)tol;
    // A negative focal value is fine, as it only flips the side the curve opens to; 0 would divide
    // by zero below. A refusal leaves length and curve untouched.
    if (parabola == nullptr || length == nullptr || curve == nullptr ||
        !Finite(parabola, V4P_PARABOLA_RECORD) || parabola[12] == 0) {
        return -1;
    }
    const Conic frame = Frame(parabola);
    const double f = parabola[12], t0 = parabola[13], dt = parabola[14] - parabola[13];
    if (dt == 0) return -1;
    constexpr std::size_t kDoubles = 4 + 1 + 3 * 3;
    auto* data = static_cast<double*>(std::calloc(kDoubles, sizeof(double)));
    if (data == nullptr) return -1;
    PutShort(data, 0, 1);
    PutShort(data, 2, 1);
    data[1] = 0;
    data[2] = 1;
    double* seg = data + 4;
    PutShort(seg, 0, 1 + 3 * 3);
    PutShort(seg, 2, 3);
    // P(t) = V + t^2 / (4 f) X + t Y with t = t0 + s dt.
    for (int c = 0; c < 3; ++c) {
        // Expanding (t0 + s dt)^2 gives the three coefficients by powers of s. With f = 1, t0 = 0
        // and dt = 2 they are V, 2 Y and X, so s = 1 yields V + X + 2 Y, the same as t = 2 in the
        // formula.
        double* k = seg + 1 + 3 * c;
        k[0] = frame.centre[c] + t0 * t0 / (4 * f) * frame.x[c] + t0 * frame.y[c];
        k[1] = 2 * t0 * dt / (4 * f) * frame.x[c] + dt * frame.y[c];
        k[2] = dt * dt / (4 * f) * frame.x[c];
    }
    if (!Finite(data, kDoubles)) {
        std::free(data);
        return -1;
    }
    ++v4s::state().live_blocks;
    *length = static_cast<int>(kDoubles);
    *curve = data;
    return 0;
}

// The stand-in keeps its curves in standard form: this checks that the
// counts fit the length.
int utcrvstd(double* curve, int length)
{
    // The length counts doubles. Requiring at least 4 also keeps a negative length from turning
    // into a huge size in the cast. The curve is only read.
    if (curve == nullptr || length < 4) return -1;
    return CurveSegments(curve, static_cast<std::size_t>(length)).empty() ? -1 : 0;
}

}  // extern "C"
