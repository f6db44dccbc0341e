// The tables of one body as the host's solid import receives them (entity
// classes, colours, relations with senses, geometry records), built by hand
// for the host's tests and benchmarks, and a few whole bodies made of them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "platform/host/host_solids.h"

namespace rivu_test {

using Xyz = std::array<double, 3>;

// What one call of the host's solid import gave back.
struct SldResult {
    uint8_t made = 0;
    int32_t code = -1;
    int index = -1;
    std::vector<std::array<int32_t, 3>> faults;
    // How many faults carry the code.
    int Count(int32_t code) const;
};

class SldTables {
public:
    SldTables();  // entity 0: the shell
    // A shell bounding a void: the faces made after it are its.
    int Shell();
    SldTables(SldTables&&) = default;
    SldTables& operator=(SldTables&&) = default;
    SldTables(const SldTables&) = delete;
    SldTables& operator=(const SldTables&) = delete;

    int Vertex(const Xyz& p);
    // A straight edge from one vertex to another.
    int LineEdge(int v0, int v1);
    // An arc of a circle from v0 to v1 counter-clockwise about `axis`; the
    // whole circle when v1 is v0.
    int CircleEdge(const Xyz& centre, const Xyz& axis, const Xyz& ref, double radius, int v0, int v1);
    // An arc of an ellipse from v0 to v1 counter-clockwise about `axis`,
    // `r1` along `ref`; the whole ellipse when v1 is v0.
    int EllipseEdge(const Xyz& centre, const Xyz& axis, const Xyz& ref, double r1, double r2, int v0, int v1);
    // A clamped B-spline edge on [0, 1] through `poles`, every pole of
    // weight `weight` (stored homogeneously).
    int BcurveEdge(int degree, const std::vector<Xyz>& poles, double weight, int v0, int v1);
    // A face on a surface record; `colour` is the face's, `flag` says it
    // differs from the body's.
    int Face(const sld_geom_struct& surface, uint8_t colour = 0, bool flag = false);
    // A loop of a face: its edges in order, each with its sense (0 along
    // the edge's curve, 1 against it).
    int Loop(int face, const std::vector<std::pair<int, int>>& edges);

    static sld_geom_struct Plane(const Xyz& location, const Xyz& normal, const Xyz& ref, uint8_t sense);
    static sld_geom_struct Cyl(const Xyz& location, const Xyz& axis, const Xyz& ref, double radius, uint8_t sense);
    static sld_geom_struct Cone(const Xyz& location, const Xyz& axis, const Xyz& ref, double radius,
                                double sine_angle, uint8_t sense);
    static sld_geom_struct Sphere(const Xyz& centre, const Xyz& axis, const Xyz& ref, double radius, uint8_t sense);
    static sld_geom_struct Torus(const Xyz& centre, const Xyz& axis, const Xyz& ref, double major,
                                 double minor, uint8_t sense);
    // A clamped B-spline surface on [0, 1]^2 of poles[i][j] (i along u).
    sld_geom_struct Bsurf(int degree, const std::vector<std::vector<Xyz>>& poles, uint8_t sense);

    // Hands the tables to the host's solid import.
    SldResult Import(int auto_repair, bool with_colours = true) const;
    int Size() const { return static_cast<int>(classes.size()); }

    std::vector<int32_t> classes, parents, children, senses;
    std::vector<uint8_t> colours, flags;
    std::vector<sld_geom_struct> geom;

private:
    int Add(int32_t cls, const sld_geom_struct& g, uint8_t colour = 0, bool flag = false);
    void Relate(int parent, int child, int sense);
    // Arrays the records point into; a deque keeps them in place.
    std::deque<std::vector<double>> doubles_;
    std::deque<std::vector<int32_t>> ints_;
    int shell_ = 0;  // the shell new faces join
};

// The box [0, size]^3 and what may be done to it.
struct BoxOptions {
    bool bsurf_top = false;     // the top face a B-spline surface
    bool bcurve_edge = false;   // one edge of the top face a B-spline curve
    double hole = 0;            // radius of a hole through it along z
    int missing_face = -1;      // a face left out: a gap
    int unshared_face = -1;     // a face with edges of its own, beside the others'
    int flipped_face = -1;      // a face whose sense is inverted
    bool inside_out = false;    // every face's sense inverted
    bool fin = false;           // a seventh face on one of its edges
    double corner_shift = 0;    // the top corner's point moved off its edges
    bool reversed_loops = false;  // every loop run the other way round
    double cavity = 0;            // side of a cubic void at its middle, a shell of its own
    bool cavity_turned = false;   // the void's faces pointing out of it
    uint8_t colours[6] = {0, 0, 0, 0, 0, 0};
};
SldTables BoxTables(double size, const BoxOptions& options = {});
// A cylinder of radius r from z = 0 to z = h about the z axis; its side's
// loops are the two circles alone when `seam` is false.
SldTables CylinderTables(double r, double h, bool seam = true);
// A cylinder of radius r about the z axis from z = 0 up to the plane
// z = h + slope x, which cuts it in an ellipse.
SldTables SlantedCylinderTables(double r, double h, double slope);
// A cone of base radius r at z = 0 and apex at z = h.
SldTables ConeTables(double r, double h);
// A sphere about the origin, bounded by a seam from pole to pole, or with
// no loop at all.
SldTables SphereTables(double r, bool loop = true);
// A torus about the z axis, bounded by its two seams, or with no loop.
SldTables TorusTables(double major, double minor, bool loop = true);

}  // namespace rivu_test
