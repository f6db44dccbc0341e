#pragma once
// What the surfaces ask of the geometry kernel. The kernel bridge sits above
// this folder, so it registers its functions here when it is loaded; without
// them the surfaces compute what they need from their own NURBS forms.

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"

class Kit_Curve;
class Kit_NurbsCurve;
class Kit_NurbsSurface;

struct Kit_SurfaceKernelServices {
    // Unit normal at (u, v) of the kernel's B-spline form of the surface;
    // false, with the normal untouched, when the kernel refuses the surface.
    bool (*surfaceNormalAt)(Kit_NurbsSurface& surface, double u, double v,
                            Kit_vec& normal) = nullptr;
    // The curve offset by distance in its plane, to the side of tangent x
    // direction; empty when the kernel refuses it.
    Kit_SmartPtr<Kit_NurbsCurve> (*offsetCurvePlanar)(const Kit_SmartPtr<Kit_Curve>& curve,
                                                      double distance,
                                                      const Kit_pnt& direction) = nullptr;
};

// Process-wide: the registered kernel services.
struct Kit_SurfaceKernelState {
    Kit_SurfaceKernelServices services;
    bool registered = false;
    void reset() { *this = Kit_SurfaceKernelState(); }
};

Kit_SurfaceKernelState& Kit_SurfaceKernel();
void Kit_RegisterSurfaceKernel(const Kit_SurfaceKernelServices& services);

// The normal through the registered kernel, or from the surface's own first
// derivatives when no kernel is registered. False when neither gives one.
bool Kit_SurfaceKernelNormal(Kit_NurbsSurface& surface, double u, double v, Kit_vec& normal);

// The kernel's planar offset of the curve; empty without a registered kernel.
Kit_SmartPtr<Kit_NurbsCurve> Kit_SurfaceKernelOffsetCurve(const Kit_SmartPtr<Kit_Curve>& curve,
                                                          double distance,
                                                          const Kit_pnt& direction);
