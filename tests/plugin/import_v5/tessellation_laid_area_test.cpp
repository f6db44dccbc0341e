// Coarse tessellations of round shapes laid onto their exact surfaces: the
// laid area is the shapes' own whatever the number of sides, and a face
// without its surface keeps its triangles' area.
#include "tests/plugin/import_v5/tessellation_laid_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "tests/plugin/import_v5/tessellated_shapes.h"

namespace {

using rivu_test::ExactCylinder;
using rivu_test::ExactPlane;
using rivu_test::TessellatedFace;
using rivu_test::Triangle;

const double kPi = std::acos(-1.0);

double FlatArea(const TessellatedFace& face)
{
    double area = 0;
    for (const Triangle& t : face.triangles) area += rivu_test::TriangleArea(t);
    return area;
}

// Over the right triangle (0, 0), (L, 0), (0, L) of the plane z = 0, the
// surface z = g(x): its area against a fine sum, for heights the quadratic
// patch holds exactly and for a sine it only comes near.
TEST(TessellationLaidArea, TriangleAreaUnderAQuadraticPatch)
{
    const double L = 4;
    struct Case {
        const char* name;
        std::function<double(double)> g;      // the height over x
        std::function<double(double)> slope;  // its derivative
        double tolerance;                     // of the area, relative
    };
    const Case cases[] = {
        {"flat", [](double) { return 0.0; }, [](double) { return 0.0; }, 1e-12},
        {"a bulge across x", [&](double x) { return 0.8 * x * (L - x) / L; },
         [&](double x) { return 0.8 * (L - 2 * x) / L; }, 5e-4},
        {"a rising slope", [](double x) { return 0.5 * x; }, [](double) { return 0.5; }, 1e-12},
        {"a sine arch", [&](double x) { return 0.6 * std::sin(kPi * x / L); },
         [&](double x) { return 0.6 * kPi / L * std::cos(kPi * x / L); }, 5e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Corners raised onto the surface; midpoint heights along the normal
        // of the raised triangle.
        const Triangle t{Kit_pnt(0, 0, c.g(0)), Kit_pnt(L, 0, c.g(L)), Kit_pnt(0, L, c.g(0))};
        const Kit_pnt n = (t[1] - t[0]).Cross(t[2] - t[0]) / (t[1] - t[0]).Cross(t[2] - t[0]).Norm();
        std::array<double, 3> h{};
        for (int s = 0; s < 3; ++s) {
            const Kit_pnt m = (t[static_cast<std::size_t>(s)] + t[static_cast<std::size_t>((s + 1) % 3)]) * 0.5;
            // The foot of m on the surface, found along the normal.
            double along = 0;
            for (int k = 0; k < 60; ++k) {
                const Kit_pnt p = m + n * along;
                along += (c.g(p.x) - p.z) * n.z;
            }
            h[static_cast<std::size_t>(s)] = along;
        }
        double exact = 0;
        const int steps = 20000;
        for (int k = 0; k < steps; ++k) {
            const double x = (k + 0.5) * L / steps;
            exact += (L - x) * std::sqrt(1 + c.slope(x) * c.slope(x)) * L / steps;
        }
        EXPECT_NEAR(rivu_test::LaidTriangleArea(t, h) / exact, 1, c.tolerance);
    }
}

struct ShapeCase {
    const char* name;
    std::vector<TessellatedFace> faces;
    std::vector<const rivu_test::ExactSurface*> surfaces;
    std::vector<double> exact;  // each face's own area
    double tolerance;           // relative, of each face
    int edges;                  // borders between two faces
};

TEST(TessellationLaidArea, RoundFacesAndRoundEdgesAreLaidOut)
{
    const ExactCylinder cylinder(10);
    const ExactPlane bottom(0), top(20);
    const double r = 10, h = 20;
    std::vector<ShapeCase> cases;
    for (const int n : {8, 16, 48}) {
        // Convex edges: the caps end on chords of their discs.
        cases.push_back({"cylinder", rivu_test::Prism(r, h, n), {&cylinder, &bottom, &top},
                         {2 * kPi * r * h, kPi * r * r, kPi * r * r}, n == 8 ? 2e-3 : 3e-4,
                         2 * n});
        // A concave edge: the plate's triangles reach into the hole.
        const double R = 30;
        const double outer = n / 2.0 * R * R * std::sin(2 * kPi / n);
        cases.push_back({"plate round a hole", rivu_test::PlateRoundAHole(R, r, 5, n),
                         {&bottom, &cylinder}, {outer - kPi * r * r, 2 * kPi * r * 5},
                         n == 8 ? 2e-3 : 3e-4, n});
    }
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.faces[0].triangles.size()) +
                     " side triangles");
        const rivu_test::LaidAreas laid = rivu_test::LayFaces(c.faces, c.surfaces, 0.01);
        EXPECT_EQ(laid.laid, static_cast<int>(c.faces.size()));
        EXPECT_EQ(laid.edges, c.edges);
        for (std::size_t f = 0; f < c.faces.size(); ++f) {
            EXPECT_NEAR(laid.face[f] / c.exact[f], 1, c.tolerance) << "face " << f;
        }
    }
    // What laying adds on an octagon: 2.6 % of the side, 10 % of a cap.
    const rivu_test::LaidAreas octagon =
        rivu_test::LayFaces(rivu_test::Prism(r, h, 8), {&cylinder, &bottom, &top}, 0.01);
    EXPECT_GT(octagon.face[0] / FlatArea(rivu_test::Prism(r, h, 8)[0]), 1.025);
    EXPECT_GT(octagon.face[1] / FlatArea(rivu_test::Prism(r, h, 8)[1]), 1.09);
}

// A face whose vertices are not on the surface it was matched to, or that
// has none, keeps its triangles' area, and the border it shares is left.
TEST(TessellationLaidArea, FacesOffTheirSurfaceKeepTheirTriangles)
{
    const ExactCylinder moved(10, 1, 0);
    const ExactCylinder cylinder(10);
    const ExactPlane bottom(0), top(20);
    const std::vector<TessellatedFace> prism = rivu_test::Prism(10, 20, 8);
    const struct {
        const char* name;
        std::vector<const rivu_test::ExactSurface*> surfaces;
        int laid, edges;
    } cases[] = {
        {"side off its surface", {&moved, &bottom, &top}, 2, 0},
        {"side without surface", {nullptr, &bottom, &top}, 2, 0},
        {"top without surface", {&cylinder, &bottom, nullptr}, 2, 8},
        {"no surface named", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const rivu_test::LaidAreas laid = rivu_test::LayFaces(prism, c.surfaces, 0.01);
        EXPECT_EQ(laid.laid, c.laid);
        EXPECT_EQ(laid.edges, c.edges);
        for (std::size_t f = 0; f < prism.size(); ++f) {
            if (f < c.surfaces.size() && c.surfaces[f] != nullptr && c.surfaces[f] != &moved)
                continue;
            EXPECT_NEAR(laid.face[f], FlatArea(prism[f]), 1e-9) << "face " << f;
        }
    }
}

}  // namespace
