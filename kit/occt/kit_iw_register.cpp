// Registers the kernel's normal and curve offset with kit/surfaces when the
// bridge is linked.

#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_surface_kernel.h"

extern "C" {
// Named by the link of rivu_kit so that this object, and the registration
// below, are always in.
int rivu_kit_occt_anchor = 0;
}

namespace {

bool KernelNormal(Kit_NurbsSurface& surface, double u, double v, Kit_vec& normal)
{
    Kit_SmartPtr<Kit_Surface> held(&surface);
    Kit_pnt n;
    if (kit_iwapi_surface_normal_at(held, u, v, n) != 0) return false;
    normal = n;
    return true;
}

Kit_SmartPtr<Kit_NurbsCurve> KernelOffsetCurve(const Kit_SmartPtr<Kit_Curve>& curve,
                                               double distance, const Kit_pnt& direction)
{
    return kit_iwapi_offset_nurbs_curve_planar(curve, distance, direction);
}

const bool registered = [] {
    Kit_SurfaceKernelServices services;
    services.surfaceNormalAt = &KernelNormal;
    services.offsetCurvePlanar = &KernelOffsetCurve;
    Kit_RegisterSurfaceKernel(services);
    return true;
}();

}  // namespace
