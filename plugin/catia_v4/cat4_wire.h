// Writers of V4 points, lines, circles and arcs, conics, polynomial curves,
// composite curves, axis systems, polyhedra and 3D texts. Each reads the
// entity from the outside V4 plug-in, multiplies lengths by the model's
// unit factor and stores the host entity in the colour and on the level the
// import loop gives. `show` 0 stores the entity blanked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct db_list_ent_type;

// Host colour of a V4 entity: the user's colour of its kind when
// `use_user_colors` is on, else the V4 colour of `colour_index`, moved off
// the background colour.
std::uint8_t cat4_EntityColor(int entity, int colour_index, int type, int subtype);

// The writers return 0 when they stored something, 1 when there was
// nothing to store (a degenerate line, a zero radius), a negative plug-in
// result when the entity could not be read.
int cat4_ImportPoint(int entity, std::uint8_t colour, int level, int show);
int cat4_ImportLine(int entity, std::uint8_t colour, int line_style, int level, int show);
int cat4_ImportCircle(int entity, std::uint8_t colour, int line_style, int level, int show);
int cat4_ImportConic(int entity, std::uint8_t colour, int level, int show);
int cat4_ImportCurve(int entity, std::uint8_t colour, int line_style, int level, int show);
// The elements of a composite curve, each on its own layer's level with the
// composite's colour; counted as lines, curves, arcs and conics.
void cat4_ImportCompositeCurve(int entity, std::uint8_t colour, int set, int workspace, int show);
// Files an axis system with mc_AxisAdd; they are made at the end of the read.
void cat4_ImportAxis(int entity, std::uint8_t colour, int level, int show);
// One line per distinct edge of a polyhedron.
int cat4_ImportPolyhedralEdges(int entity, std::uint8_t colour, int level, int show);
// One planar trimmed surface per face of a polyhedron.
int cat4_ImportPolyhedralFaces(int entity, std::uint8_t colour, int level, int show);
// One note per 3D text of the entity.
void cat4_ImportLabels(int entity, std::uint8_t colour, int level, int show);
// A note at a world point; 0 stored, -1 when the text cannot be allocated.
int cat4_StoreNote(const char* text, const double point[3], int mode, std::uint8_t colour,
                   int level, int show, double angle);

// V4 curve data in standard form (layout in v4p_api_wire.h), checked:
// every segment's coefficients as (x, y, z) triples from the constant term
// up, padded with zero triples to the largest order.
struct Cat4CurveData {
    int first_segment = 1;  // s0
    int segments = 0;       // n, also the last segment's number
    double start = 0.0;     // in segment s0
    double end = 1.0;       // in segment n
    int max_order = 0;
    std::vector<double> coefficients;  // segments x max_order x 3
};

// False (with the reason) when the data does not hold what its counts say.
bool cat4_ParseCurveData(const double* data, std::size_t doubles, Cat4CurveData& out,
                         std::string* why);
// The curve as a host spline over the host parameters [t0, t1] (segment s
// covers s - 1 to s), lengths times the unit factor; `line_style` 0 keeps
// the host's current one. Null when the host refuses it.
db_list_ent_type* cat4_StoreCurveData(const Cat4CurveData& curve, double t0, double t1,
                                      std::uint8_t colour, int level, int line_style, int show);

// A V4 polyhedron block, checked: vertices numbered from 1 (index 0 here is
// vertex 1), faces with their normal and loops of vertex numbers.
struct Cat4Polyhedron {
    struct Face {
        double normal[3] = {0, 0, 0};
        std::vector<std::vector<int>> loops;
    };
    std::vector<std::array<double, 3>> vertices;
    std::vector<Face> faces;
};

bool cat4_ParsePolyhedron(const std::vector<double>& block, Cat4Polyhedron& out, std::string* why);

// The frame of a polyhedral face from its normal: U = unit(N x H), V =
// unit(N x U), N made unit, H being N moved by 10 along the coordinate axis
// that makes |N . H| smallest. False for a normal too short to normalise.
bool cat4_PlaneFrameFromNormal(const double normal[3], double u[3], double v[3], double n[3]);
