/*
 * Takes the normal at the centre of a NURBS surface's domain, so [0, 4] x [0, 2] is read at (2,
 * 1). The result is zeroed first because a failed kernel call may leave it untouched.
 */
#include "kit/surfaces/kit_surface_utils.h"

#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_surface_kernel.h"

void Kit_SurfaceMidNormal(Kit_vec& normal, const Kit_SmartPtr<Kit_Surface>& surface)
{
    normal = Kit_vec(0, 0, 0);
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = Kit_SmartPtr<Kit_NurbsSurface>::CheckedCast(surface);
    if (!nurbs) return;
    double box[4];
    if (nurbs->GetDomain(box) != kitNoError) return;
    Kit_SurfaceKernelNormal(*nurbs, (box[0] + box[1]) / 2, (box[2] + box[3]) / 2, normal);
}
