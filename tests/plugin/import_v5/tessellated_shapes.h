// Round shapes cut into triangles as CATIA cuts them (corners on the exact
// faces, triangles turned outwards) and the exact surfaces they were cut
// from, for the tests of what a coarse tessellation leaves out.
#pragma once

#include <vector>

#include "tests/plugin/import_v5/tessellation_yardstick.h"
#include "tests/support/cgr_corpus.h"

namespace rivu_test {

// A cylinder of radius r about the z axis moved `shift` along x, from z = 0
// to h, as a prism on an n-gon whose corners lie on the circle: face 1 its
// side, 2 its bottom, 3 its top.
std::vector<TessellatedFace> Prism(double r, double h, int n, double shift = 0);

// A plate in z = 0 round a hole of radius r about the z axis: face 1 the
// plate, between an n-gon of radius `outer` and an n-gon on the hole's
// circle, facing +z; face 2 the hole's wall from z = -depth to 0, facing
// the axis.
std::vector<TessellatedFace> PlateRoundAHole(double outer, double r, double depth, int n);

// The cylinder of radius r about the line through (x, y) along z.
class ExactCylinder : public ExactSurface {
public:
    ExactCylinder(double r, double x = 0, double y = 0) : r_(r), x_(x), y_(y) {}
    bool Foot(const Kit_pnt& p, Kit_pnt* foot, Kit_pnt* normal) const override;

private:
    double r_, x_, y_;
};

// The plane z = height.
class ExactPlane : public ExactSurface {
public:
    explicit ExactPlane(double height) : z_(height) {}
    bool Foot(const Kit_pnt& p, Kit_pnt* foot, Kit_pnt* normal) const override;

private:
    double z_;
};

}  // namespace rivu_test
