// The bridge's process-wide state: the kernel context, the curve-on-surface
// tolerance and the held surface and curve.

#include <string>
#include <utility>

#include "kit/base/kit_failure_report.h"
#include "kit/base/st_memory.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

constexpr double kDefaultCurveOnSurfaceTolerance = 0.01;

}  // namespace

Kit_IwState& kit_iw_state()
{
    static Kit_IwState state;
    return state;
}

void Kit_IwState::reset()
{
    kit_iw_release_globals();
    // kit_iw_release_globals leaves this text alone, so a restart keeps the last failure while a
    // reset drops it.
    lastFailure.clear();
}

void kit_iw_report_failure(std::string text)
{
    // Copied here, not moved, because the report below still needs the text.
    kit_iw_state().lastFailure = text;
    kit_report_failure("kernel", std::move(text));
}

void kit_iw_init_context()
{
    Kit_IwState& s = kit_iw_state();
    // With a context already there nothing is allocated and both held slots stay; the tolerance
    // alone goes back to 0.01.
    if (s.context == nullptr) {
        s.context = new Kit_IwContext();
        s.curveOnSurfaceTolerance = static_cast<double*>(st_alloc(sizeof(double)));
    }
    *s.curveOnSurfaceTolerance = kDefaultCurveOnSurfaceTolerance;
}

void kit_iw_release_globals()
{
    Kit_IwState& s = kit_iw_state();
    // Nothing the kernel made outlives its context: a surface still held
    // would be mapped on by whatever comes after the end.
    s.heldSurface.Nullify();
    s.heldCurve.Nullify();
    delete s.context;
    s.context = nullptr;
    st_free(s.curveOnSurfaceTolerance);
    s.curveOnSurfaceTolerance = nullptr;
}

void kit_iw_restart_context()
{
    // Read before the release, which nulls the context and would make every restart look
    // unstarted.
    const bool started = kit_iw_state().context != nullptr;
    kit_iw_release_globals();
    if (started) kit_iw_init_context();
}

Kit_IwContext* kit_iw_get_context() { return kit_iw_state().context; }

void kit_iw_release_held_surface() { kit_iw_state().heldSurface.Nullify(); }

void kit_iw_release_held_curve() { kit_iw_state().heldCurve.Nullify(); }

double kit_iw_curve_on_surface_tolerance()
{
    const Kit_IwState& s = kit_iw_state();
    // The block and the context are made and freed together, so null here means not started.
    return s.curveOnSurfaceTolerance != nullptr ? *s.curveOnSurfaceTolerance
                                                : kDefaultCurveOnSurfaceTolerance;
}

namespace {

// 1/100 of the diagonal of the control-net box becomes the tolerance.
void ScaleToleranceTo(Kit_Surface& surface)
{
    Kit_pnt lo, hi;
    Kit_IwState& s = kit_iw_state();
    if (s.curveOnSurfaceTolerance == nullptr) return;
    // A box of 3 by 4 by 0 has diagonal 5 and gives 0.05; when the box cannot be had, the previous
    // tolerance stays.
    if (surface.ControlNetBox(lo, hi) == kitNoError) {
        *s.curveOnSurfaceTolerance = (hi - lo).Norm() / 100.0;
    }
}

}  // namespace

void kit_iw_hold_surface(const Kit_SmartPtr<Kit_Surface>& surface)
{
    if (!surface) {
        kit_iw_state().heldSurface.Nullify();
        return;
    }
    // Done before the conversion, so the tolerance follows this surface even if the kernel refuses
    // it and the slot ends up null. Releasing the held surface does not undo it; the next
    // kit_iw_init_context does.
    ScaleToleranceTo(*surface);
    if (surface->GetType() == kitClassNurbsSurface) {
        kit_iw_state().heldSurface =
            kit_iw_nurbs_surface_to_kernel(Kit_SmartPtr<Kit_NurbsSurface>::CheckedCast(surface));
    } else {
        kit_iw_state().heldSurface = kit_iw_surface_to_kernel(surface);
    }
}

void kit_iw_hold_curve(const Kit_SmartPtr<Kit_Curve>& curve)
{
    Kit_IwState& s = kit_iw_state();
    // Emptied first, so that a null curve or one without a NURBS form cannot leave the previous
    // curve to be mapped by mistake.
    s.heldCurve.Nullify();
    if (!curve) return;
    Kit_SmartPtr<Kit_NurbsCurve> nurbs = curve->ToNurbs();
    if (!nurbs) {
        // Nothing for the kernel: the operation that wanted it gives nothing.
        kit_iw_report_failure("curve of class " + std::to_string(curve->GetType()) +
                              " not handed to the kernel: it has no NURBS form");
        return;
    }
    s.heldCurve = kit_iw_nurbs_curve_to_kernel(nurbs);
}
