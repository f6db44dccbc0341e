#include "kit/surfaces/kit_surface_utils.h"

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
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

bool Kit_IsNonLinearlyPlaced(const Kit_Entity& entity)
{
    Kit_SmartPtr<Kit_Info> info = entity.info();
    if (!info) return false;
    Kit_Val value;
    if (info->GetValue(Kit_string("IsNonLinearTransfoSurface"), value) != kitNoError) return false;
    Kit_StatusValue status;
    return value.GetInt(status) == 1 && status.code() == 0;
}

void Kit_GiveAttributes(const Kit_Entity& source, Kit_Entity& target)
{
    if (source.info()) target.GetRecord()->info = Kit_SmartPtr<Kit_Info>(source.info()->Clone());
}
