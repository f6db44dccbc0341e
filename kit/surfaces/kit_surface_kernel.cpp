/*
 * Holds the process-wide set of kernel functions and routes surface requests through it.
 * Kit_RegisterSurfaceKernel fills the one static state, and the two query functions look it up on
 * each call, so a later registration replaces an earlier one. Normals fall back to the surface's
 * own derivatives, while offset curves come back empty.
 */
#include "kit/surfaces/kit_surface_kernel.h"

#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/surfaces/kit_nurbssurface.h"

Kit_SurfaceKernelState& Kit_SurfaceKernel()
{
    static Kit_SurfaceKernelState state;
    return state;
}

void Kit_RegisterSurfaceKernel(const Kit_SurfaceKernelServices& services)
{
    Kit_SurfaceKernel().services = services;
    Kit_SurfaceKernel().registered = true;
}

bool Kit_SurfaceKernelNormal(Kit_NurbsSurface& surface, double u, double v, Kit_vec& normal)
{
    const Kit_SurfaceKernelState& kernel = Kit_SurfaceKernel();
    if (kernel.registered && kernel.services.surfaceNormalAt != nullptr) {
        return kernel.services.surfaceNormalAt(surface, u, v, normal);
    }
    Kit_vec first[4];
    if (surface.EvaluateDerivatives(u, v, 1, 1, 1, first, 1) != kitNoError) return false;
    // The operand order fixes the side the normal points to. A zero-length product, as where one
    // derivative vanishes, gives no normal and leaves the caller's value untouched.
    Kit_vec n = first[2].Cross(first[1]);
    if (n.Normalize() == 0) return false;
    normal = n;
    return true;
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_SurfaceKernelOffsetCurve(const Kit_SmartPtr<Kit_Curve>& curve,
                                                          double distance, const Kit_pnt& direction)
{
    const Kit_SurfaceKernelState& kernel = Kit_SurfaceKernel();
    if (!curve || !kernel.registered || kernel.services.offsetCurvePlanar == nullptr) {
        return Kit_SmartPtr<Kit_NurbsCurve>();
    }
    return kernel.services.offsetCurvePlanar(curve, distance, direction);
}
