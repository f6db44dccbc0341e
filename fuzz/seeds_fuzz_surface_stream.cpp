// Seeds of the surface stream: surfaces of every streamed class written by
// the kit, plain and trimmed, in both byte orders.
#include <vector>

#include "fuzz/fuzz_kit_stream.h"
#include "fuzz/fuzz_seeds.h"
#include "kit/base/kit_base_state.h"
#include "kit/base/kit_stream.h"
#include "kit/base/kit_tab.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_fillet_surface.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_standard_revolution_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"
#include "kit/surfaces/kit_transformed_surface.h"

namespace {

// Builds a patch of degree 2 by 1 with 4 by 2 poles. The table sizes depend on each other: knots =
// poles + degree + 1, so u needs 4 + 2 + 1 = 7 and v needs 2 + 1 + 1 = 4. Changing a loop bound
// means changing the matching knot list.
Kit_SmartPtr<Kit_Surface> Patch(bool rational)
{
    Kit_tab<double> u, v;
    for (double k : {0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0}) u.push_back(k);
    for (double k : {0.0, 0.0, 2.0, 2.0}) v.push_back(k);
    Kit_tab<Kit_pnt> points;
    Kit_tab<double> weights;
    // Poles go in with the v index running fastest, and the weights must follow the same order. In
    // the rational case they alternate between 1.0 and 1.5; otherwise the table stays empty.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 2; ++j) {
            points.push_back(Kit_pnt(i, j, (i * j) % 3));
            if (rational) weights.push_back(1.0 + 0.5 * ((i + j) % 2));
        }
    }
    return Kit_NurbsSurface::CreateFromStream(2, 1, u, v, points, weights, kitClassNurbsSurface);
}

// Sets the trim box on the surface passed in and hands the same object back, so every other holder
// of that surface sees the trim as well. The box is ordered u low, u high, v low, v high.
Kit_SmartPtr<Kit_Surface> Trimmed(Kit_SmartPtr<Kit_Surface> s, double u0, double u1, double v0,
                                  double v1)
{
    const double box[4] = {u0, u1, v0, v1};
    s->SetTrimUVBox(box);
    return s;
}

// One surface of each class built on curves or frames.
std::vector<Kit_SmartPtr<Kit_Surface>> SweptAndElementary()
{
    const Kit_pnt o(1, 2, 3);
    const Kit_vec z(0, 0, 1), x(1, 0, 0), zero(0, 0, 0);
    Kit_tab<double> knots;
    // Six knots fit three poles of degree 2 (3 + 2 + 1), giving a single span over 0 to 1.
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.push_back(k);
    Kit_tab<Kit_pnt> points;
    for (const Kit_pnt& p : {Kit_pnt(1, 0, 0), Kit_pnt(2, 0, 1), Kit_pnt(1, 0, 2)}) {
        points.push_back(p);
    }
    // This profile lies in the plane y = 0 and is used by four of the surfaces below: both
    // revolutions, the extrusion and the ruled surface.
    Kit_SmartPtr<Kit_Curve> profile(Kit_NurbsCurve::createFromData(2, knots, points, {}));
    Kit_SmartPtr<Kit_Curve> line(Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(2, 0, 0)));
    return {
        Trimmed(Kit_CylindricalSurface::Create(o, z, x, 2, zero), 0, 3, -1, 1),
        Trimmed(Kit_ConicalSurface::Create(o, z, x, 2, 0.3, zero), 0, 3, 0, 1),
        Kit_SphericalSurface::Create(o, z, x, 3, zero),
        Kit_ToroidalSurface::Create(o, z, x, 5, 1, zero),
        Kit_RevolutionSurface::Create(profile, o, z, x, zero),
        Kit_StandardRevolutionSurface::Create(profile, o, z, x, zero),
        Trimmed(Kit_LinearExtrusionSurface::Create(profile, Kit_vec(0, 1, 1)), 0, 1, 0, 2),
        Kit_RuledSurface::Create(line, profile),
    };
}

// A quarter-round blend with its rails, one support and its fit tables.
Kit_SmartPtr<Kit_Surface> Fillet()
{
    // A straight degree 1 curve with two poles and 4 = 2 + 1 + 1 knots. The range 0 to 10 equals
    // the length of the segments made below, so the parameter of each is its x coordinate.
    auto segment = [](const Kit_pnt& a, const Kit_pnt& b) {
        Kit_tab<double> knots;
        for (double k : {0.0, 0.0, 10.0, 10.0}) knots.push_back(k);
        Kit_tab<Kit_pnt> points;
        points.push_back(a);
        points.push_back(b);
        return Kit_SmartPtr<Kit_Curve>(Kit_NurbsCurve::createFromData(1, knots, points, {}));
    };
    Kit_tab<Kit_SmartPtr<Kit_Curve>> rails;
    // Both rails run parallel to the x axis at distance 2, the radius passed below. Seen along
    // that axis they sit at (y, z) = (2, 0) and (0, 2), a quarter turn apart.
    rails.push_back(segment(Kit_pnt(0, 2, 0), Kit_pnt(10, 2, 0)));
    rails.push_back(segment(Kit_pnt(0, 0, 2), Kit_pnt(10, 0, 2)));
    Kit_tab<Kit_SmartPtr<Kit_Surface>> supports;
    supports.push_back(Patch(false));
    Kit_tab<double> parameters, knots;
    // Six parameters, symmetric about 5, go with twelve knots, six at each end: a clamped vector
    // for one span of degree 5 with six coefficients (6 + 5 + 1 = 12).
    for (double t : {0.0, 0.5, 10.0 / 3, 20.0 / 3, 9.5, 10.0}) parameters.push_back(t);
    for (int i = 0; i < 12; ++i) knots.push_back(i < 6 ? 0.0 : 10.0);
    return Kit_FilletSurface::create(segment(Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0)), 2.0, 2.0, rails,
                                     supports, parameters, knots, 1e50, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<std::uint8_t>> seeds;
    Kit_SmartPtr<Kit_Surface> trimmedPlane =
        Kit_PlaneSurface::Create(Kit_pnt(0, 0, 1), Kit_vec(0, 0, 1), Kit_vec(2, 0, 0), Kit_vec());
    const double box[4] = {0.0, 1.0, -1.0, 1.0};
    trimmedPlane->SetTrimUVBox(box);
    // A second rational patch is built because the trim is set on the object itself; trimming the
    // one in the list would leave no untrimmed rational seed.
    Kit_SmartPtr<Kit_Surface> trimmedPatch = Patch(true);
    const double inner[4] = {0.1, 0.9, 0.0, 2.0};
    trimmedPatch->SetTrimUVBox(inner);
    std::vector<Kit_SmartPtr<Kit_Surface>> surfaces = {Patch(false), Patch(true), trimmedPatch,
                                                       trimmedPlane};
    for (const Kit_SmartPtr<Kit_Surface>& s : SweptAndElementary()) surfaces.push_back(s);
    // Surfaces built on surfaces, nested once and twice.
    Kit_SmartPtr<Kit_Surface> offset(Kit_OffsetSurface::create(Patch(false), 0.25));
    surfaces.push_back(offset);
    surfaces.push_back(Kit_OffsetSurface::create(offset, -0.5));
    // The three vectors form a right-handed frame, the world axes after a quarter turn about Z.
    const Kit_transfo placement(Kit_vec(0, 1, 0), Kit_vec(-1, 0, 0), Kit_vec(0, 0, 1),
                                Kit_pnt(1, 2, 3), 2.0);
    surfaces.push_back(Kit_TransformedSurface::create(trimmedPlane, placement));
    surfaces.push_back(Kit_TransformedSurface::create(offset, placement));
    surfaces.push_back(Fillet());
    // Seventeen surfaces are in the list by now, so each byte order yields eighteen seeds: one for
    // each surface and one with all of them in a single stream.
    for (const std::uint8_t order : {std::uint8_t{0}, std::uint8_t{1}}) {
        // The loop variable is a copy of the handle, so whatever serialising does to the handle
        // itself leaves the list unchanged for the combined stream and for the second byte order.
        for (Kit_SmartPtr<Kit_Surface> surface : surfaces) {
            seeds.push_back(FuzzKitStreamSeed(
                order, [&surface](Kit_Stream& s) { Kit_Surface::SerializeAny(s, surface); }));
        }
        seeds.push_back(FuzzKitStreamSeed(order, [&surfaces](Kit_Stream& s) {
            for (Kit_SmartPtr<Kit_Surface> surface : surfaces)
                Kit_Surface::SerializeAny(s, surface);
        }));
    }
    // This comes after the last serialisation, while the surfaces are still alive.
    Kit_GetBaseState().reset();
    return WriteSeeds(argc, argv, seeds);
}
