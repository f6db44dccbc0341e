// The comparison of imported surfaces with a tessellation, on a cube whose
// six faces are tessellated outwards and imported as six measured
// surfaces, one thing broken at a time; and on a cylinder cut as an
// octagonal prism, whose triangles are laid onto the imported surfaces.
#include "tests/plugin/import_v5/tessellation_yardstick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/plugin/import_v5/tessellated_shapes.h"

namespace {

using rivu_test::Box;
using rivu_test::SurfaceMeasure;
using rivu_test::TessellatedFace;
using rivu_test::Triangle;

struct ClosestCase {
    const char* name;
    Kit_pnt p;
    Kit_pnt expected;
};

TEST(TessellationYardstick, ClosestPointOnTriangleInEveryRegion)
{
    const Triangle t{Kit_pnt(0, 0, 0), Kit_pnt(4, 0, 0), Kit_pnt(0, 4, 0)};
    const ClosestCase cases[] = {
        {"beyond corner a", Kit_pnt(-1, -1, 2), Kit_pnt(0, 0, 0)},
        {"beyond corner b", Kit_pnt(6, -1, 0), Kit_pnt(4, 0, 0)},
        {"beyond corner c", Kit_pnt(-1, 6, 0), Kit_pnt(0, 4, 0)},
        {"beyond edge ab", Kit_pnt(2, -3, 1), Kit_pnt(2, 0, 0)},
        {"beyond edge ac", Kit_pnt(-3, 1, 0), Kit_pnt(0, 1, 0)},
        {"beyond edge bc", Kit_pnt(3, 3, 0), Kit_pnt(2, 2, 0)},
        {"above the inside", Kit_pnt(1, 1, 5), Kit_pnt(1, 1, 0)},
        {"below the inside", Kit_pnt(1, 2, -5), Kit_pnt(1, 2, 0)},
    };
    for (const ClosestCase& c : cases) {
        const Kit_pnt q = rivu_test::ClosestPointOnTriangle(t, c.p);
        EXPECT_NEAR((q - c.expected).Norm(), 0.0, 1e-12) << c.name;
    }
}

Box MakeBox(Kit_pnt lo, Kit_pnt hi)
{
    Box b;
    b.Add(lo);
    b.Add(hi);
    return b;
}

TEST(TessellationYardstick, BoxGapIsTheLargestCoordinateDifference)
{
    const Box a = MakeBox(Kit_pnt(0, 0, 0), Kit_pnt(1, 1, 1));
    EXPECT_EQ(rivu_test::BoxGap(a, MakeBox(Kit_pnt(0, -0.5, 0.2), Kit_pnt(1, 1, 1))), 0.5);
    EXPECT_EQ(rivu_test::BoxGap(a, MakeBox(Kit_pnt(0, 0, 0), Kit_pnt(1, 1, 3))), 2.0);
    EXPECT_EQ(rivu_test::BoxGap(Box{}, Box{}), 0.0);
    EXPECT_EQ(rivu_test::BoxGap(a, Box{}), std::numeric_limits<double>::infinity());
}

TEST(TessellationYardstick, MatchingIsOneToOneClosestFirst)
{
    const Box unit = MakeBox(Kit_pnt(0, 0, 0), Kit_pnt(1, 1, 1));
    const Box near = MakeBox(Kit_pnt(0, 0, 0), Kit_pnt(1, 1, 1.05));
    const Box other = MakeBox(Kit_pnt(5, 5, 5), Kit_pnt(6, 6, 6));
    // Both faces want the surface `unit`: the closer face gets it, the other
    // takes the next one within its tolerance.
    EXPECT_EQ(rivu_test::MatchBoxes({near, unit}, {0.1, 0.1}, {near, unit}),
              (std::vector<int>{0, 1}));
    EXPECT_EQ(rivu_test::MatchBoxes({near, unit}, {0.1, 0.1}, {unit}), (std::vector<int>{-1, 0}));
    // Beyond the tolerance there is no match, however alone the surface is.
    EXPECT_EQ(rivu_test::MatchBoxes({unit}, {0.01}, {near}), (std::vector<int>{-1}));
    EXPECT_EQ(rivu_test::MatchBoxes({unit, other}, {0.1, 0.1}, {other, unit}),
              (std::vector<int>{1, 0}));
}

// A flat ring and the cone beside it may share one box within the
// tolerance, the ring's surface box a little nearer to the cone's face than
// to its own: the surface under a face's vertices goes before the box.
TEST(TessellationYardstick, FacesOfOneBoxMatchTheSurfaceTheyLieOn)
{
    const Box ring = MakeBox(Kit_pnt(0, -0.34, -8.705), Kit_pnt(8.695, 0, 8.705));
    const Box cone = MakeBox(Kit_pnt(0, -0.34, -8.705), Kit_pnt(8.695, 0, 8.705));
    const Box ringSurface = MakeBox(Kit_pnt(0, -0.34, -8.705), Kit_pnt(8.705, 0, 8.705));
    const Box coneSurface = MakeBox(Kit_pnt(0, -0.34, -8.705), Kit_pnt(8.704, 0, 8.705));
    const Box alone = MakeBox(Kit_pnt(20, 20, 20), Kit_pnt(21, 21, 21));
    const auto onOwn = [](std::size_t f, std::size_t s) { return f == s; };
    const auto onNone = [](std::size_t, std::size_t) { return false; };
    const struct {
        const char* name;
        std::vector<Box> faces, surfaces;
        std::function<bool(std::size_t, std::size_t)> lies;
        std::vector<int> match;
    } cases[] = {
        {"by box alone the cone's surface goes to the ring", {ring, cone}, {ringSurface, coneSurface},
         nullptr, {1, 0}},
        {"each face on its own surface", {ring, cone}, {ringSurface, coneSurface}, onOwn, {0, 1}},
        {"on neither: by box", {ring, cone}, {ringSurface, coneSurface}, onNone, {1, 0}},
        {"a face on no surface still matches a lone box", {alone}, {alone}, onNone, {0}},
        {"lying on a surface beyond the tolerance does not match", {alone}, {ringSurface},
         [](std::size_t, std::size_t) { return true; }, {-1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rivu_test::MatchBoxes(c.faces, std::vector<double>(c.faces.size(), 0.4),
                                        c.surfaces, c.lies),
                  c.match);
    }
}

// Face k of a cube of side 10: its two triangles, turned outwards.
TessellatedFace CubeFace(int k)
{
    const int axis = k % 3;
    const bool high = k >= 3;
    const double c = high ? 10.0 : 0.0;
    auto point = [&](double s, double t) {
        Kit_pnt p;
        p[axis] = c;
        p[(axis + 1) % 3] = s;
        p[(axis + 2) % 3] = t;
        return p;
    };
    const Kit_pnt a = point(0, 0), b = point(10, 0), d = point(10, 10), e = point(0, 10);
    TessellatedFace face;
    face.key = 100 + k;
    face.type = 1;
    // (axis+1) x (axis+2) is +axis: keep that order on the high side.
    face.triangles = high ? std::vector<Triangle>{{a, b, d}, {a, d, e}}
                          : std::vector<Triangle>{{a, d, b}, {a, e, d}};
    return face;
}

// The surface imported for face k, as measured: right in every way.
SurfaceMeasure CubeSurface(int k)
{
    const TessellatedFace face = CubeFace(k);
    SurfaceMeasure s;
    s.key = face.key;
    s.hostId = k + 1;
    s.usable = true;
    s.area = 100;
    for (const Triangle& t : face.triangles)
        for (const Kit_pnt& p : t) s.box.Add(p);
    s.point = (s.box.lo + s.box.hi) * 0.5;
    s.normal = Kit_pnt(0, 0, 0);
    s.normal[k % 3] = k >= 3 ? 1.0 : -1.0;
    s.hasNormal = true;
    return s;
}

struct CompareCase {
    const char* name;
    std::function<void(std::vector<SurfaceMeasure>&)> change;
    bool closed = true;
    double ratio = 1.0;
    std::vector<int> unmatched{};
    std::vector<std::string> extra{};
    std::vector<std::string> unusable{};
    std::vector<std::string> areaOff{};
    std::vector<std::string> pointingIn{};
    std::size_t uncompared = 0;
    bool boxPasses = true;
};

TEST(TessellationYardstick, CubeComparedOneFaultAtATime)
{
    const CompareCase cases[] = {
        {.name = "all right", .change = [](auto&) {}},
        {.name = "turned round",
         .change = [](auto& s) { s[2].normal = -s[2].normal; },
         .pointingIn = {"102"}},
        {.name = "open part: sides not compared",
         .change = [](auto& s) { s[2].normal = -s[2].normal; },
         .closed = false},
        {.name = "face missing",
         .change = [](auto& s) { s.erase(s.begin() + 4); },
         .ratio = 5.0 / 6,
         .unmatched = {104}},
        {.name = "moved off its face",
         .change =
             [](auto& s) {
                 s[1].box.lo.z += 5;
                 s[1].box.hi.z += 5;
                 s[1].point.z += 5;
             },
         .unmatched = {101},
         .extra = {"101"},
         .boxPasses = false},
        {.name = "trimmed to half",
         .change = [](auto& s) { s[0].area = 50; },
         .ratio = 550.0 / 600,
         .areaOff = {"100 (0.500)"}},
        {.name = "no key recorded, not measurable",
         .change =
             [](auto& s) {
                 s[3].key = -1;
                 s[3].usable = false;
                 s[3].why = "no trim loop";
                 s[3].box = Box{};
                 s[3].area = 0;
             },
         .ratio = 5.0 / 6,
         .unmatched = {103},
         .unusable = {"#4 (no trim loop)"}},
        {.name = "no inner point",
         .change = [](auto& s) { s[5].hasNormal = false; },
         .uncompared = 1},
        {.name = "inner point off the face",
         .change = [](auto& s) { s[5].point.z += 3; },
         .uncompared = 1},
    };
    std::vector<TessellatedFace> faces;
    for (int k = 0; k < 6; ++k) faces.push_back(CubeFace(k));
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SurfaceMeasure> surfaces;
        for (int k = 0; k < 6; ++k) surfaces.push_back(CubeSurface(k));
        c.change(surfaces);
        const rivu_test::PartComparison r =
            rivu_test::CompareWithTessellation(surfaces, faces, c.closed);
        EXPECT_NEAR(r.tessellatedArea, 600.0, 1e-9);
        EXPECT_NEAR(r.AreaRatio(), c.ratio, 1e-12);
        EXPECT_EQ(r.faces, 6);
        EXPECT_EQ(r.matched, 6 - static_cast<int>(c.unmatched.size()));
        EXPECT_EQ(r.keyMismatches, 0);
        EXPECT_EQ(r.unmatched, c.unmatched);
        EXPECT_EQ(r.extra, c.extra);
        EXPECT_EQ(r.unusable, c.unusable);
        EXPECT_EQ(r.areaOff, c.areaOff);
        EXPECT_EQ(r.pointingIn, c.pointingIn);
        EXPECT_EQ(r.uncompared.size(), c.uncompared);
        EXPECT_EQ(r.BoxPasses(), c.boxPasses);
        EXPECT_EQ(r.FacesPass(), c.unmatched.empty() && c.extra.empty() && c.unusable.empty());
        EXPECT_EQ(r.NormalsPass(), c.closed && c.pointingIn.empty() && c.uncompared == 0);
        EXPECT_EQ(r.normalsCompared, c.closed ? r.matched - static_cast<int>(c.uncompared) : 0);
    }
}

TEST(TessellationYardstick, SwappedSurfacesAreMatchedByBoxAndTheirKeysTold)
{
    std::vector<TessellatedFace> faces{CubeFace(0), CubeFace(3)};
    std::vector<SurfaceMeasure> surfaces{CubeSurface(3), CubeSurface(0)};
    std::swap(surfaces[0].key, surfaces[1].key);
    const rivu_test::PartComparison r = rivu_test::CompareWithTessellation(surfaces, faces, false);
    EXPECT_EQ(r.matched, 2);
    EXPECT_EQ(r.keyMismatches, 2);
}

TEST(TessellationYardstick, AreaRatioOfAPartWithoutFaces)
{
    rivu_test::PartComparison c;
    EXPECT_EQ(c.AreaRatio(), 1.0);
    EXPECT_TRUE(c.AreaPasses());
    c.importedArea = 5;
    EXPECT_EQ(c.AreaRatio(), std::numeric_limits<double>::infinity());
    EXPECT_FALSE(c.AreaPasses());
}

TEST(TessellationYardstick, MatchToleranceCoversTheSagAndGrowsWithTheFace)
{
    const Box small = MakeBox(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0));
    const Box large = MakeBox(Kit_pnt(0, 0, 0), Kit_pnt(1000, 0, 0));
    EXPECT_GE(rivu_test::FaceMatchTolerance(small, 10), 0.2);
    EXPECT_LT(rivu_test::FaceMatchTolerance(small, 10), 0.3);
    EXPECT_NEAR(rivu_test::FaceMatchTolerance(large, 1000), 10.25, 0.01);
}

// A cylinder of radius 10 and height 20 cut as CATIA cuts it coarsely (an
// octagonal prism, 4 % under the cylinder's area) is held against surfaces
// imported right: laid onto them its triangles match. A surface trimmed
// wrong keeps the surface under the triangles, so it is still caught.
TEST(TessellationYardstick, CoarseCylinderMatchesAndATrimGoneWrongDoesNot)
{
    const double pi = std::acos(-1.0);
    const rivu_test::ExactCylinder side(10);
    const rivu_test::ExactPlane bottom(0), top(20);
    const std::vector<TessellatedFace> faces = rivu_test::Prism(10, 20, 8);
    const auto surfaces = [&](bool exact) {
        const rivu_test::ExactSurface* shapes[] = {&side, &bottom, &top};
        const double areas[] = {2 * pi * 10 * 20, pi * 100, pi * 100};
        const double heights[][2] = {{0, 20}, {0, 0}, {20, 20}};
        std::vector<SurfaceMeasure> out;
        for (int k = 0; k < 3; ++k) {
            SurfaceMeasure s;
            s.key = k + 1;
            s.hostId = k + 1;
            s.usable = true;
            s.area = areas[k];
            s.box = MakeBox(Kit_pnt(-10, -10, heights[k][0]), Kit_pnt(10, 10, heights[k][1]));
            if (exact) s.exact = std::shared_ptr<const rivu_test::ExactSurface>(shapes[k], [](auto*) {});
            out.push_back(s);
        }
        return out;
    };
    const struct {
        const char* name;
        bool exact;
        std::function<void(std::vector<SurfaceMeasure>&)> change;
        bool passes;
    } cases[] = {
        {"imported right", true, [](auto&) {}, true},
        {"no surface to lay the triangles on", false, [](auto&) {}, false},
        {"side trimmed to three quarters of its turn", true, [](auto& s) { s[0].area *= 0.75; },
         false},
        {"top trimmed to half its disc", true, [](auto& s) { s[2].area *= 0.5; }, false},
        {"top trimmed beyond its rim", true, [](auto& s) { s[2].area *= 1.5; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SurfaceMeasure> imported = surfaces(c.exact);
        c.change(imported);
        const rivu_test::PartComparison r = rivu_test::CompareWithTessellation(imported, faces, false);
        EXPECT_EQ(r.matched, 3);
        EXPECT_EQ(r.laidFaces, c.exact ? 3 : 0);
        EXPECT_LT(r.flatArea, 0.96 * (2 * pi * 10 * 20 + 2 * pi * 100));
        EXPECT_EQ(r.AreaPasses(), c.passes) << r.AreaRatio();
        EXPECT_FALSE(std::abs(r.FlatAreaRatio() - 1) <= 0.03) << r.FlatAreaRatio();
    }
}

}  // namespace
