// Surfaces read back from the kit's entity stream by class id, then
// evaluated, differentiated, converted, cut and handed to the kernel, so
// that bad values reaching the geometry through the stream show up here.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_kit_stream.h"
#include "kit/base/kit_base_state.h"
#include "kit/base/kit_exception.h"
#include "kit/base/kit_stream.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_clone.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

void Evaluate(Kit_Surface& surface)
{
    double box[4];
    surface.GetTrimUVBox(box);
    for (double fu : {-0.5, 0.0, 0.3, 1.0, 1.5}) {
        for (double fv : {0.0, 0.6, 1.0}) {
            const double u = box[0] + (box[1] - box[0]) * fu;
            const double v = box[2] + (box[3] - box[2]) * fv;
            Kit_pnt point;
            Kit_vec table[9];
            surface.EvaluatePoint(u, v, point);
            surface.EvaluateDerivatives(u, v, 2, 2, 2, table, 2);
            surface.EvaluateDerivatives(u, v, 1, 1, 1, table, 1);
            Kit_vec normal;
            surface.EvaluateNormal(u, v, normal);
        }
    }
}

void Exercise(Kit_Surface& surface)
{
    Evaluate(surface);
    Kit_SmartPtr<Kit_Surface> copy = Kit_CloneSurface(Kit_SmartPtr<Kit_Surface>(&surface));
    if (copy) kit_iw_surface_to_kernel(copy);
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = surface.ToNurbs(nullptr);
    if (!nurbs) return;
    Kit_SmartPtr<Kit_NurbsSurface> cut = Kit_NurbsSurface::CreateCopy(*nurbs);
    double box[4];
    cut->GetDomain(box);
    double inner[4] = {box[0] + (box[1] - box[0]) / 4, box[1] - (box[1] - box[0]) / 4,
                       box[2] + (box[3] - box[2]) / 3, box[3]};
    cut->InsertKnot((box[0] + box[1]) / 2, 1, 1);
    cut->ExtendDomain(inner);
    Evaluate(*cut);
    kit_iw_kernel_surface_to_nurbs_surface(kit_iw_nurbs_surface_to_kernel(cut));
}

void ReadSurfaces(Kit_Stream& stream)
{
    // Each record takes at least one byte, so the input bounds the run.
    while (!stream.Failed()) {
        Kit_SmartPtr<Kit_Surface> surface;
        try {
            if (Kit_Surface::SerializeAny(stream, surface) != kitNoError) break;
        } catch (const Kit_Exception&) {
            break;  // an unknown class id
        }
        if (surface) Exercise(*surface);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzReadKitStream(data, size, [](Kit_Stream& stream, std::uint8_t) { ReadSurfaces(stream); });
    Kit_GetBaseState().reset();
    return 0;
}
