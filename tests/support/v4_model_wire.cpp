/*
 * Lays out wireframe entities as blocks of doubles and hands them to the model builder with their
 * type and subtype numbers. The circle call builds its own block; the other entity calls take a
 * block made beforehand by one of the block functions. Conics share one fourteen-double layout,
 * while curves and polyhedra grow their block record by record. Counts and lengths are 16-bit
 * integers packed into the bytes of a double, in the byte order of the machine that runs the
 * tests.
 */
#include "tests/support/v4_model_wire.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace rivu::test {

// The offset counts bytes, not doubles, so slot n starts at 8 n. The bounds check keeps the copy
// inside the block: in a block of one double, byte 6 is the last that fits and byte 7 throws.
// Values outside the 16-bit range lose their upper bits in the cast.
void v4_put_short(std::vector<double>& block, std::size_t byte, int value)
{
    if (byte + 2 > block.size() * sizeof(double)) throw std::out_of_range("v4_put_short");
    const auto v = static_cast<std::int16_t>(value);
    std::memcpy(reinterpret_cast<unsigned char*>(block.data()) + byte, &v, sizeof v);
}

std::vector<double> v4_conic_block(const V4ConicFrame& f, double e, double a, double b,
                                   double start, double end)
{
    // The matrix is stored by rows, each holding one coordinate of the centre, the x axis and the
    // y axis, so the centre lands in slots 0, 3 and 6.
    return {f.centre[0], f.x[0], f.y[0], f.centre[1], f.x[1], f.y[1], f.centre[2],
            f.x[2],      f.y[2], e,      a,           b,      start,  end};
}

int v4_circle(V4ModelBuilder& model, int container, const V4ConicFrame& frame, double radius,
              double start, double end, const V4Attributes& attributes)
{
    return model.add_entity(container, 20, 0, v4_conic_block(frame, 0, radius, 0, start, end),
                            attributes);
}

int v4_conic(V4ModelBuilder& model, int container, int type, const std::vector<double>& block,
             const V4Attributes& attributes)
{
    return model.add_entity(container, type, 0, block, attributes);
}

std::vector<double> v4_ellipse_block(const V4ConicFrame& frame, double a, double b, double start,
                                     double end)
{
    // Needs a >= b and a nonzero, or the root is not a number. With a = 5 and b = 3, e is sqrt(1 -
    // 9/25) = 0.8.
    return v4_conic_block(frame, std::sqrt(1 - (b * b) / (a * a)), a, b, start, end);
}

std::vector<double> v4_parabola_block(const V4ConicFrame& frame, double f, double t0, double t1)
{
    return v4_conic_block(frame, 1, f, 0, t0, t1);
}

std::vector<double> v4_hyperbola_block(const V4ConicFrame& frame, double a, double b, double t0,
                                       double t1)
{
    // With a = 3 and b = 4, e is sqrt(1 + 16/9) = 5/3, so e stays above 1 while b is not zero.
    return v4_conic_block(frame, std::sqrt(1 + (b * b) / (a * a)), a, b, t0, t1);
}

std::vector<double> v4_curve_block(const std::vector<V4Segment>& segments, int first_used,
                                   double start, double end, int spare)
{
    std::vector<double> block(4, 0.0);
    v4_put_short(block, 0, first_used);
    v4_put_short(block, 2, static_cast<int>(segments.size()));
    block[1] = start;
    block[2] = end;
    for (const V4Segment& s : segments) {
        // The record is addressed by index because the resize below may move the block's storage.
        const std::size_t at = block.size();
        const int order = static_cast<int>(s.x.size());
        // The length is in doubles and includes the head: order 4 without spare gives 1 + 12 = 13.
        // Spare doubles stay zero at the record's end, so only the stored length leads to the next
        // segment.
        const int length = 1 + 3 * order + spare;
        block.resize(at + static_cast<std::size_t>(length), 0.0);
        v4_put_short(block, at * sizeof(double), length);
        v4_put_short(block, at * sizeof(double) + 2, order);
        for (int i = 0; i < order; ++i) {
            block[at + 1 + static_cast<std::size_t>(i)] = s.x[static_cast<std::size_t>(i)];
            // The order comes from x alone; a shorter y or z throws in at(), and extra
            // coefficients are ignored.
            block[at + 1 + static_cast<std::size_t>(order + i)] =
                s.y.at(static_cast<std::size_t>(i));
            block[at + 1 + static_cast<std::size_t>(2 * order + i)] =
                s.z.at(static_cast<std::size_t>(i));
        }
    }
    return block;
}

int v4_curve(V4ModelBuilder& model, int container, const std::vector<double>& block,
             const V4Attributes& attributes)
{
    return model.add_entity(container, 3, 0, block, attributes);
}

std::vector<double> v4_polyhedron_block(const std::vector<V4Point>& vertices,
                                        const std::vector<V4PolyFace>& faces)
{
    std::vector<double> block(1, 0.0);
    v4_put_short(block, 0, static_cast<int>(vertices.size()));
    v4_put_short(block, 2, static_cast<int>(faces.size()));
    for (const V4Point& v : vertices) block.insert(block.end(), v.begin(), v.end());
    for (const V4PolyFace& face : faces) {
        const std::size_t header = block.size();
        // A face head takes four doubles: the loop count in the first, then the normal.
        block.resize(header + 4, 0.0);
        v4_put_short(block, header * sizeof(double), static_cast<int>(face.loops.size()));
        for (int k = 0; k < 3; ++k)
            block[header + 1 + static_cast<std::size_t>(k)] =
                face.normal[static_cast<std::size_t>(k)];
        std::vector<int> shorts;
        for (const auto& loop : face.loops) {
            shorts.push_back(static_cast<int>(loop.size()));
            shorts.insert(shorts.end(), loop.begin(), loop.end());
        }
        const std::size_t first = block.size();
        // Four shorts fit in a double, rounded up, so the next face starts on a whole double. A
        // single square loop has 5 shorts (its count and four vertex numbers) and takes 2 doubles,
        // the last 3 shorts zero.
        block.resize(first + (shorts.size() + 3) / 4, 0.0);
        for (std::size_t i = 0; i < shorts.size(); ++i) {
            v4_put_short(block, first * sizeof(double) + 2 * i, shorts[i]);
        }
    }
    return block;
}

int v4_polyhedron(V4ModelBuilder& model, int container, const std::vector<double>& block,
                  bool solid, const V4Attributes& attributes)
{
    return model.add_entity(container, solid ? 17 : 16, solid ? 1 : 0, block, attributes);
}

}  // namespace rivu::test
