// Seeds of the surface stream: surfaces of each streamed class written by
// the kit, plain and trimmed, in both byte orders.
#include <vector>

#include "fuzz/fuzz_kit_stream.h"
#include "fuzz/fuzz_seeds.h"
#include "kit/base/kit_base_state.h"
#include "kit/base/kit_stream.h"
#include "kit/base/kit_tab.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_plane_surface.h"

namespace {

Kit_SmartPtr<Kit_Surface> Patch(bool rational)
{
    Kit_tab<double> u, v;
    for (double k : {0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0}) u.push_back(k);
    for (double k : {0.0, 0.0, 2.0, 2.0}) v.push_back(k);
    Kit_tab<Kit_pnt> points;
    Kit_tab<double> weights;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 2; ++j) {
            points.push_back(Kit_pnt(i, j, (i * j) % 3));
            if (rational) weights.push_back(1.0 + 0.5 * ((i + j) % 2));
        }
    }
    return Kit_NurbsSurface::CreateFromStream(2, 1, u, v, points, weights, kitClassNurbsSurface);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<std::uint8_t>> seeds;
    Kit_SmartPtr<Kit_Surface> trimmedPlane =
        Kit_PlaneSurface::Create(Kit_pnt(0, 0, 1), Kit_vec(0, 0, 1), Kit_vec(2, 0, 0), Kit_vec());
    const double box[4] = {0.0, 1.0, -1.0, 1.0};
    trimmedPlane->SetTrimUVBox(box);
    Kit_SmartPtr<Kit_Surface> trimmedPatch = Patch(true);
    const double inner[4] = {0.1, 0.9, 0.0, 2.0};
    trimmedPatch->SetTrimUVBox(inner);
    const std::vector<Kit_SmartPtr<Kit_Surface>> surfaces = {Patch(false), Patch(true),
                                                             trimmedPatch, trimmedPlane};
    for (const std::uint8_t order : {std::uint8_t{0}, std::uint8_t{1}}) {
        for (Kit_SmartPtr<Kit_Surface> surface : surfaces) {
            seeds.push_back(FuzzKitStreamSeed(
                order, [&surface](Kit_Stream& s) { Kit_Surface::SerializeAny(s, surface); }));
        }
        seeds.push_back(FuzzKitStreamSeed(order, [&surfaces](Kit_Stream& s) {
            for (Kit_SmartPtr<Kit_Surface> surface : surfaces)
                Kit_Surface::SerializeAny(s, surface);
        }));
    }
    Kit_GetBaseState().reset();
    return WriteSeeds(argc, argv, seeds);
}
