#pragma once
// Inside the geometry kernel module: kernel objects made from the kit's
// plain data, read back into it, and the operations the kit asks for. Only
// this folder and the tests of its insides include this header.

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>

#include <string>

#include "kit/occt/kit_iw_kernel_table.h"

namespace iw_kernel {

// How a refusal reaches the kit: said and kept as the last failure, only
// kept (a try that others follow), or only said.
enum class Say : int { sayAndKeep = 0, keep = 1, sayOnly = 2 };

// Sends the words to the kit's report (set by the table's attach).
void SetReport(Kit_IwReport report);
void Report(const std::string& text, Say how = Say::sayAndKeep);
// "<what> refused by the kernel: <exception type>: <its message>".
void KernelFailure(const std::string& what, const Standard_Failure& failure, bool quiet = false);
// The words of the last refusal, as the kit keeps them.
const std::string& LastFailure();

// Objects cross as their kernel handles' targets, one reference each.
Kit_IwObject* Out(const Handle(Standard_Transient) & object);
Handle(Standard_Transient) In(Kit_IwObject* object);
Handle(Geom_BSplineCurve) CurveIn(Kit_IwObject* object);
Handle(Geom_Surface) SurfaceIn(Kit_IwObject* object);

Handle(Geom_BSplineCurve) MakeCurve(const Kit_IwCurveData& data);
Handle(Geom_BSplineSurface) MakeSurface(const Kit_IwSurfaceData& data);
bool ReadCurve(const Handle(Geom_BSplineCurve) & curve, Kit_IwCurveData& out);
bool ReadSurface(const Handle(Geom_BSplineSurface) & surface, Kit_IwSurfaceData& out);
Handle(Geom_BSplineCurve) MakeCircle(const double origin[3], const double xAxis[3],
                                     const double yAxis[3], double radius);
Handle(Geom2d_BSplineCurve) CurveToPCurve(const Handle(Geom_BSplineCurve) & curve);

}  // namespace iw_kernel
