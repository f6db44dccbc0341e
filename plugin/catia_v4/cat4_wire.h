// Writers of V4 points, lines, circles and arcs, conics, polynomial curves,
// composite curves, axis systems, polyhedra and 3D texts. Each reads the
// entity from the outside V4 plug-in, multiplies lengths by the model's
// unit factor and stores the host entity in the colour and on the level the
// import loop gives. `show` 0 stores the entity blanked.
#pragma once

#include <cstdint>
#include <vector>

struct spline;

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

// A host spline from V4 curve data in standard form (see cat4_block.h),
// lengths times `unit`, over [t0, t1]; false when the data does not hold
// what its counts say. The coefficients are the caller's.
bool cat4_SplineFromCurveData(const std::vector<double>& block, double unit, double t0, double t1,
                              spline& sp, std::vector<double>& coefficients);
