#pragma once
// The kernel's objects behind the bridge's holds, for tests that look at
// them: the tests link the kernel module's objects rather than loading it.

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>

#include "kit/occt/kit_iw_module.h"
#include "kit/occt_kernel/kit_iw_kernel.h"

namespace iw_test {

inline Handle(Geom_BSplineCurve) KernelCurve(const Kit_IwRef& ref)
{
    return iw_kernel::CurveIn(ref.get());
}

inline Handle(Geom_BSplineSurface) KernelBSplineSurface(const Kit_IwRef& ref)
{
    return Handle(Geom_BSplineSurface)::DownCast(iw_kernel::In(ref.get()));
}

inline Handle(Geom_Surface) KernelSurface(const Kit_IwRef& ref)
{
    return iw_kernel::SurfaceIn(ref.get());
}

// A kernel object made by a test, held as the bridge holds its own.
inline Kit_IwRef Held(const Handle(Standard_Transient) & object)
{
    return Kit_IwRef::Adopt(kit_iw_kernel(), iw_kernel::Out(object));
}

}  // namespace iw_test
