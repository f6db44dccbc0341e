// Writers of V4 planes, NURBS curves and surfaces, parametric (patch)
// surfaces, faces, volumes and skins. Each reads the entity from the
// outside V4 plug-in, multiplies lengths by the model's unit factor and
// stores host entities in the colour and on the level the caller gives;
// `show` 0 stores them blanked.
//
// A face lies on a plane or a parametric surface and is bounded by loops of
// edges whose parameter curves the plug-in gives piecewise: the face writer
// samples them into (u, v) loops, refines them against the support to the
// chordal tolerance `trim_chordal_tol`, orients and joins them, and stores a
// host trimmed surface over a base surface. A parametric surface shared by
// faces of one workspace walk becomes one host base surface (the walk's
// surface map).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "plugin/shell/mc_tools_surface_eval.h"

struct db_list_ent_type;

// Most points of one face boundary, all loops together.
constexpr int kCat4MaxBoundaryPoints = 30000;
// Loop ends and edge junctions nearer than this in u and in v are joined.
constexpr double kCat4JoinGap = 0.3;

// A plane (collected with mc_PlaneAdd, made at the end of the read), on
// `planes_level` or the main level as the settings say.
void cat4_ImportPlane(int entity, std::uint8_t colour, int level, int show);
// A host NURBS curve; its poles times the unit factor. `line_style` is not
// applied.
void cat4_ImportNurbsCurve(int entity, std::uint8_t colour, int line_style, int level, int show);
// A host NURBS surface; its poles times the unit factor.
void cat4_ImportNurbsSurface(int entity, std::uint8_t colour, int level, int show);
// A host polynomial patch surface, made once per workspace walk (the host
// surface of the walk's surface map when there is one). As a base
// (`as_base` 1) it is stored blanked with its use count raised by one.
// Null when it cannot be read or stored, or when the read is stopping.
db_list_ent_type* cat4_ImportPatchSurface(int entity, std::uint8_t colour, int level, int as_base,
                                          int show);
// A host trimmed surface for a face on a plane or a parametric surface;
// `reversed` 1 reverses its normal. Null when the face cannot be imported.
db_list_ent_type* cat4_ImportFace(int entity, std::uint8_t colour, int level, int show,
                                  int reversed);
// Every face of a volume (type 7) or a skin (type 13), each in its own V4
// colour, on the volume's level.
void cat4_ImportVolumeFaces(int entity, std::uint8_t colour, int level, int workspace, int set,
                            int show);

// A point of a support's parameter space.
struct Cat4UV {
    double u = 0;
    double v = 0;
};

// The support surface of a face as the plug-in gives it: its V4 type (4
// plane, 5 parametric surface) and its block.
struct Cat4FaceSupport {
    int type = 0;
    std::vector<double> block;
};

// A face boundary: all points, loop after loop, each loop closed (its last
// point equals its first), and per loop (index of its first point, its
// point count minus 2).
struct Cat4FaceBoundary {
    std::vector<Cat4UV> points;
    std::vector<std::pair<int, int>> loops;
};

// Results of cat4_BuildFaceBoundary.
constexpr int kCat4BoundaryOk = 0;
constexpr int kCat4BoundaryEdgeUnreadable = -1;  // warned once, stop flag set
constexpr int kCat4BoundaryTooManyPoints = -2;
constexpr int kCat4BoundaryDegenerate = -3;  // a loop of fewer than three corners

// The boundary of a face from its loop edge counts (the face block):
// every edge's parameter curve sampled, refined against the support to the
// chordal tolerance, oriented and joined loop by loop.
int cat4_BuildFaceBoundary(int face, const std::vector<int>& loop_edge_counts,
                           const Cat4FaceSupport& support, Cat4FaceBoundary& out);

// Samples an edge parameter curve block (layout in v4p_api_surfaces.h).
// False (out untouched) when the block does not hold what its counts say.
bool cat4_SampleEdgeParamCurve(const std::vector<double>& block, std::vector<Cat4UV>& out);
// The polynomial with `count` coefficients (constant term first) at t.
double cat4_EvalPolynomial(const double* coefficients, int count, double t);
// The 32 bits of a value in reverse order (the surface map's key).
std::uint32_t cat4_ReverseBits(std::uint32_t value);


// Evaluates a V4 support surface through the plug-in (utsrfevl for a
// parametric surface, utplnevl for a plane), in the model's units.
class ODXSurfEval : public ISurfEval {
public:
    explicit ODXSurfEval(const Cat4FaceSupport& support) : m_support(support) {}
    // The point is left as given when the plug-in cannot evaluate.
    void Eval(const double uv[3], double point[3]) override;
    // False when the plug-in cannot evaluate.
    bool Point(double u, double v, double point[3]);

private:
    const Cat4FaceSupport& m_support;
};
