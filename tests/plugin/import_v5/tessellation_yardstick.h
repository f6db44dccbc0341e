// The comparison of an imported part with CATIA's own tessellation of it:
// total area, box, each tessellated face matched to an imported surface by
// its box, and, on a closed part, the side each matched surface points to.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "tests/support/cgr_corpus.h"

namespace rivu_test {

struct Box {
    Kit_pnt lo, hi;
    bool empty = true;

    void Add(const Kit_pnt& p);
    void Add(const Box& other);
    double Diagonal() const;
};

// The largest difference between a coordinate of one box and the same
// coordinate of the other (0 for two empty boxes, infinite for one).
double BoxGap(const Box& a, const Box& b);

using Triangle = std::array<Kit_pnt, 3>;

double TriangleArea(const Triangle& t);
// The point of the triangle nearest to p.
Kit_pnt ClosestPointOnTriangle(const Triangle& t, const Kit_pnt& p);

// The exact surface under a tessellated face.
class ExactSurface {
public:
    virtual ~ExactSurface() = default;
    // The point of the surface nearest to p, with the surface's unit normal
    // there (either way round); false when the surface cannot say.
    virtual bool Foot(const Kit_pnt& p, Kit_pnt* foot, Kit_pnt* normal) const = 0;
};

// One imported surface as the host evaluates it.
struct SurfaceMeasure {
    int key = -1;    // the CATIA face it was made from, -1 when not recorded
    int hostId = 0;  // its persistent id in the host database
    bool usable = false;
    std::string why;  // why the host cannot measure it
    double area = 0;
    Box box;
    bool hasNormal = false;
    Kit_pnt point;   // a point inside the face
    Kit_pnt normal;  // the unit normal the host gives the surface there
    // The surface itself, to lay the triangles of its face onto; null when
    // it cannot be evaluated.
    std::shared_ptr<const ExactSurface> exact;
};

// How far a tessellated face's box may stand from the box of the surface
// it was made from; see the .cpp for the reasons.
double FaceMatchTolerance(const Box& face, double partDiagonal);

// For each face box, the index of the surface box it is matched to, or -1:
// one surface per face, pairs within the face's tolerance taken closest
// first. Where a face or a surface has more than one partner within the
// tolerance, the pairs whose face lies on the surface (`lies`, when given)
// go first: a flat ring and the cone beside it may share one box.
std::vector<int> MatchBoxes(const std::vector<Box>& faces, const std::vector<double>& tolerances,
                            const std::vector<Box>& surfaces,
                            const std::function<bool(std::size_t face, std::size_t surface)>&
                                lies = nullptr);

// A tessellated face and the surface matched to it, for a listing.
struct FacePair {
    int key = -1;
    std::string surface;  // its name, empty when none matched
    double faceArea = 0, surfaceArea = 0;
    Box faceBox, surfaceBox;
};

// How far a tessellated vertex may lie from the surface it was cut from:
// the import's surfaces are the reader's within 0.01 mm, vertices floats.
double VertexOnSurfaceTolerance(double partDiagonal);

struct PartComparison {
    double importedArea = 0;
    // The triangles' area, each face laid onto the surface matched to it
    // (see tessellation_laid_area.h): what the part's area is compared with.
    double tessellatedArea = 0;
    double flatArea = 0;  // the triangles' own area
    int laidFaces = 0;    // faces laid onto their surface
    Box importedBox;
    Box tessellatedBox;  // of the triangles' vertices
    int faces = 0;       // tessellated faces with triangles
    int matched = 0;
    // Matches whose surface came from another CATIA face than the key the
    // tessellation gives: a check of the matching itself.
    int keyMismatches = 0;
    std::vector<int> unmatched;         // keys of tessellated faces no surface matches
    std::vector<std::string> extra;     // usable surfaces that match no face
    std::vector<std::string> unusable;  // surfaces the host cannot measure, with the reason
    // Matched surfaces whose area is off their face's (its triangles laid
    // onto the surface) by more than 5 %, with the ratio. Honest ones are
    // faces bounded by round edges that CATIA cuts coarsely: up to 1.11 for
    // an octagonal disc.
    std::vector<std::string> areaOff;
    bool closed = false;  // the tessellation is a closed, oriented mesh
    int normalsCompared = 0;
    std::vector<std::string> pointingIn;  // surfaces whose normal points into the solid
    // Matched surfaces of a closed part whose side could not be told: no
    // inner point, or one off their face.
    std::vector<std::string> uncompared;
    // Every tessellated face with triangles, then every extra surface (key -1).
    std::vector<FacePair> pairs;

    // Imported over tessellated area; 1 when both are empty, infinite when
    // only the tessellation is.
    double AreaRatio() const;
    // The same against the triangles' own area, for a listing.
    double FlatAreaRatio() const;
    bool AreaPasses() const;
    bool BoxPasses() const;
    bool FacesPass() const;
    // Only a closed part has an outside to point to.
    bool NormalsPass() const;
};

PartComparison CompareWithTessellation(const std::vector<SurfaceMeasure>& surfaces,
                                       const std::vector<TessellatedFace>& faces, bool closed);

// "key" or "#host id" for the lists.
std::string SurfaceName(const SurfaceMeasure& surface);

}  // namespace rivu_test
