// The geometry kernel module's entry table: the kit's plain data made into
// kernel objects, and the operations the kit asks of them (curves of
// parameter-space curves on surfaces, normals, offsets, cuts, joins and
// projections).

#include <Adaptor2d_Curve2d.hxx>
#include <Approx_CurveOnSurface.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dConvert.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomLib.hxx>
#include <GeomProjLib.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <string>

#include "kit/occt_kernel/kit_iw_kernel.h"

using namespace iw_kernel;

namespace {

// MapPCurve compares this with the error the kernel measured, not with the tolerance it was asked
// for: a curve that came out worse than 0.001 is computed again with a stricter request.
constexpr double kTargetTolerance = 0.001;
// Each further try divides the tolerance by ten, so a start of 0.002 ends at 2e-9 after six of
// them at the latest.
constexpr int kMaxTighterTries = 6;

// One approximation of the pcurve on the surface; null when none comes out
// (refused set when the kernel threw: other tries may follow, so the
// refusal is only kept).
Handle(Geom_BSplineCurve)
    MapOnce(const Handle(Geom_Surface) & surface, const Handle(Geom2d_BSplineCurve) & pcurve,
            double tolerance, double& achieved, bool& refused)
{
    // The kernel reports trouble in two ways, by an exception or by an approximation without a
    // result. Both end as a null handle here, and only the first sets refused, which lets the
    // caller choose between repeating the kernel's words and writing its own.
    try {
        Handle(Adaptor2d_Curve2d) c2d = new Geom2dAdaptor_Curve(pcurve);
        Handle(Adaptor3d_Surface) s3d = new GeomAdaptor_Surface(surface);
        Approx_CurveOnSurface approx(c2d, s3d, pcurve->FirstParameter(), pcurve->LastParameter(),
                                     tolerance);
        // At most 64 spans of degree up to 14, joined with C1 continuity. The two flags ask for
        // the 3D curve alone, without a new 2D one.
        approx.Perform(64, 14, GeomAbs_C1, Standard_True, Standard_False);
        if (!approx.IsDone() || !approx.HasResult()) return nullptr;
        // Written only on success, so after a null return the caller's variable still holds the
        // value it had before the call.
        achieved = approx.MaxError3d();
        return approx.Curve3d();
    } catch (const Standard_Failure& failure) {
        KernelFailure("image of a parameter-space curve on a surface", failure, true);
        refused = true;
        return nullptr;
    }
}

void Attach(Kit_IwReport report) { SetReport(report); }

void Retain(Kit_IwObject* object)
{
    // Takes one more reference on an object that Out handed over; each such reference needs its
    // own Release.
    if (object != nullptr) reinterpret_cast<Standard_Transient*>(object)->IncrementRefCounter();
}

void Release(Kit_IwObject* object)
{
    if (object == nullptr) return;
    auto* transient = reinterpret_cast<Standard_Transient*>(object);
    // The count is kept by hand as a kernel handle would keep it: whoever drops the last reference
    // also deletes the object. An object still held by a kernel handle or by another owner lives
    // on.
    if (transient->DecrementRefCounter() == 0) transient->Delete();
}

Kit_IwObject* MakeCurveEntry(const Kit_IwCurveData* data)
{
    // Null stands for missing data as well as for data that was refused; in the second case
    // MakeCurve has already reported why. A returned object carries one reference, which the
    // receiver ends with Release.
    return data != nullptr ? Out(MakeCurve(*data)) : nullptr;
}

Kit_IwObject* MakeSurfaceEntry(const Kit_IwSurfaceData* data)
{
    return data != nullptr ? Out(MakeSurface(*data)) : nullptr;
}

int ReadCurveEntry(Kit_IwObject* curve, Kit_IwCurveData* out)
{
    // Here 1 means success and 0 failure, the reverse of NormalAt, SegmentCurve, SegmentSurface
    // and ProjectCurve, which return 0 when they succeed.
    return out != nullptr && ReadCurve(CurveIn(curve), *out) ? 1 : 0;
}

int ReadSurfaceEntry(Kit_IwObject* surface, Kit_IwSurfaceData* out)
{
    // The cast gives null for a surface that is not a B-spline, so the offset and extrusion
    // surfaces made below cannot be read back this way and yield 0.
    return out != nullptr &&
                   ReadSurface(Handle(Geom_BSplineSurface)::DownCast(In(surface)), *out)
               ? 1
               : 0;
}

Kit_IwObject* MakeCircleEntry(const double origin[3], const double xAxis[3], const double yAxis[3],
                              double radius)
{
    return Out(MakeCircle(origin, xAxis, yAxis, radius));
}

Kit_IwObject* MakeOffsetSurface(Kit_IwObject* basis, double distance, const char* what)
{
    // SurfaceIn accepts any kernel surface, so the basis may itself be an extrusion or another
    // offset.
    const Handle(Geom_Surface) b = SurfaceIn(basis);
    if (b.IsNull()) return nullptr;
    try {
        // The last argument tells the kernel not to turn down a basis surface that is only C0.
        return Out(new Geom_OffsetSurface(b, distance, Standard_True));
    } catch (const Standard_Failure& failure) {
        KernelFailure(what != nullptr ? what : "offset surface", failure);
        return nullptr;
    }
}

Kit_IwObject* MakeExtrusion(Kit_IwObject* curve, const double d[3])
{
    const Handle(Geom_BSplineCurve) c = CurveIn(curve);
    if (c.IsNull()) return nullptr;
    try {
        // The direction is built inside the try block, so that a vector the kernel cannot
        // normalise is reported like any other refusal instead of leaving the table function as an
        // exception.
        return Out(new Geom_SurfaceOfLinearExtrusion(c, gp_Dir(d[0], d[1], d[2])));
    } catch (const Standard_Failure& failure) {
        KernelFailure("surface of linear extrusion", failure);
        return nullptr;
    }
}

// A null or foreign object passes through as null: CurveIn gives a null handle, CurveToPCurve
// returns null for it, and so does Out.
Kit_IwObject* CurveToPCurveEntry(Kit_IwObject* curve) { return Out(CurveToPCurve(CurveIn(curve))); }

// The 3D B-spline of a parameter-space curve on a surface, with the retry
// rule: tighter tolerances while the achieved one exceeds 0.001, fallbacks
// when nothing comes out.
Kit_IwObject* MapPCurve(Kit_IwObject* surfaceObject, Kit_IwObject* pcurveObject, double tolerance,
                        double* achievedOut)
{
    const Handle(Geom_Surface) surface = SurfaceIn(surfaceObject);
    const Handle(Geom_BSplineCurve) pcurve = CurveIn(pcurveObject);
    if (surface.IsNull() || pcurve.IsNull()) return nullptr;
    // The pcurve arrives as a 3D curve whose x and y are u and v; the approximation needs a true
    // 2D curve, so the conversion is made once and shared by all tries.
    const Handle(Geom2d_BSplineCurve) c2d = CurveToPCurve(pcurve);
    if (c2d.IsNull()) return nullptr;
    double achieved = 0.01;
    bool refused = false;
    Handle(Geom_BSplineCurve) result = MapOnce(surface, c2d, tolerance, achieved, refused);
    // Runs only when the first try gave a curve. For example, a start at 0.002 that achieves 0.004
    // is repeated at 0.0002; if that achieves 0.0003 the loop ends and the second curve is
    // returned.
    for (int tries = 0; tries < kMaxTighterTries && !result.IsNull() && achieved > kTargetTolerance;
         ++tries) {
        tolerance /= 10.0;
        // A separate variable keeps achieved paired with result until the tighter curve is known
        // to exist.
        double next = achieved;
        Handle(Geom_BSplineCurve) tighter = MapOnce(surface, c2d, tolerance, next, refused);
        // A tighter try that fails does not lose the curve already found: the loop stops and the
        // looser result is returned with its own error.
        if (tighter.IsNull()) break;
        result = tighter;
        achieved = next;
    }
    // Reached without a result only if the very first try failed, since the loop above never
    // clears one. The first fallback that gives a curve is taken as it is, with no further
    // tightening.
    for (double fallback : {1e-6, 1e-7, 1e-10}) {
        if (!result.IsNull()) break;
        result = MapOnce(surface, c2d, fallback, achieved, refused);
    }
    if (result.IsNull()) {
        // The kernel's last refusal, or else that every try came back empty.
        if (refused) {
            // MapOnce already stored these words as the last failure, so they are only said here.
            // A refusal during a try is never said when some curve came out in the end.
            Report(LastFailure(), Say::sayOnly);
        } else {
            Report("image of a parameter-space curve on a surface: the kernel's approximation "
                   "gave no curve at any tolerance");
        }
        return nullptr;
    }
    // The caller may pass null when the error does not matter; on failure the target is left
    // unwritten.
    if (achievedOut != nullptr) *achievedOut = achieved;
    return Out(result);
}

Kit_IwObject* MapPCurveOnOffset(Kit_IwObject* basis, double distance, Kit_IwObject* pcurve)
{
    const Handle(Geom_BSplineCurve) curve = CurveIn(pcurve);
    const Handle(Geom_Surface) surface = SurfaceIn(basis);
    // A distance that is NaN or infinite is turned away silently, before any kernel object is
    // made.
    if (surface.IsNull() || curve.IsNull() || !std::isfinite(distance)) return nullptr;
    try {
        Handle(Geom_Surface) offset = new Geom_OffsetSurface(surface, distance, Standard_True);
        const Handle(Geom2d_BSplineCurve) c2d = CurveToPCurve(curve);
        // No report is needed here, because CurveToPCurve has already said why the kernel refused
        // the curve.
        if (c2d.IsNull()) return nullptr;
        double achieved = 0.01;
        // One mapping, no retries.
        bool refused = false;
        // The offset surface lives only as long as this call; the mapped curve is what leaves it.
        // The achieved error is not passed on, as this entry has no output for it.
        const Handle(Geom_BSplineCurve) mapped = MapOnce(offset, c2d, 0.002, achieved, refused);
        if (mapped.IsNull()) {
            if (refused) {
                Report(LastFailure(), Say::sayOnly);
            } else {
                Report("image of a parameter-space curve on an offset surface: the kernel's "
                       "approximation gave no curve");
            }
            return nullptr;
        }
        return Out(mapped);
    } catch (const Standard_Failure& failure) {
        KernelFailure("offset surface at " + std::to_string(distance), failure);
        return nullptr;
    }
}

int NormalAt(Kit_IwObject* surface, double u, double v, double normal[3])
{
    const Handle(Geom_Surface) kernel = SurfaceIn(surface);
    // Returns 1 for failure and 0 for success, and the normal array is written only in the second
    // case.
    if (kernel.IsNull() || !std::isfinite(u) || !std::isfinite(v)) return 1;
    try {
        // First derivatives are enough for a normal; 1e-9 is the size below which the kernel
        // treats them as vanishing.
        GeomLProp_SLProps props(kernel, u, v, 1, 1e-9);
        gp_Dir n;
        // Where the derivatives give no normal, as at the apex of a cone, the kernel is asked to
        // estimate one from the surroundings. Its status codes 0 and 1 both come with a usable
        // direction; only higher ones are failures.
        if (props.IsNormalDefined()) {
            n = props.Normal();
        } else if (GeomLib::NormEstim(kernel, gp_Pnt2d(u, v), 1e-9, n) > 1) {
            // Degenerate there and no neighbouring normal either.
            return 1;
        }
        normal[0] = n.X();
        normal[1] = n.Y();
        normal[2] = n.Z();
        return 0;
    } catch (const Standard_Failure& failure) {
        KernelFailure("normal of a surface at (" + std::to_string(u) + ", " + std::to_string(v) + ")",
                      failure);
        return 1;
    }
}

Kit_IwObject* OffsetCurve(Kit_IwObject* curve, double distance, const double d[3])
{
    const Handle(Geom_BSplineCurve) basis = CurveIn(curve);
    if (basis.IsNull()) return nullptr;
    const std::string what = "offset of a curve by " + std::to_string(distance);
    try {
        Handle(Geom_OffsetCurve) offset =
            new Geom_OffsetCurve(basis, distance, gp_Dir(d[0], d[1], d[2]));
        // No smoother than the offset itself (one order below its basis):
        // asking more only adds spans where the basis's knots are. Quintic
        // spans keep the curve as light to evaluate as the profiles it sits
        // among.
        GeomAbs_Shape smooth = GeomAbs_C0;
        // The offset's own continuity sets the request, capped at C2: a CN offset is approximated
        // as C2, a C1 one as C1, and everything else, G1 included, falls to C0.
        switch (offset->Continuity()) {
            case GeomAbs_C1:
                smooth = GeomAbs_C1;
                break;
            case GeomAbs_C2:
            case GeomAbs_C3:
            case GeomAbs_CN:
                smooth = GeomAbs_C2;
                break;
            default:
                break;
        }
        // Tolerance 1e-6, at most 256 spans, degree at most 5.
        GeomConvert_ApproxCurve approx(offset, 1e-6, smooth, 256, 5);
        if (approx.HasResult()) return Out(approx.Curve());
        Report(what + ": the kernel's approximation gave no curve", Say::sayOnly);
    } catch (const Standard_Failure& failure) {
        KernelFailure(what, failure);
    }
    // Both the empty approximation and the caught exception arrive here after their report.
    return nullptr;
}

int SegmentCurve(Kit_IwObject* curve, double a, double b)
{
    const Handle(Geom_BSplineCurve) kernel = CurveIn(curve);
    if (kernel.IsNull()) return 1;
    try {
        // The cut changes the kernel object itself, so every holder of a reference to this curve
        // sees the shortened one. A caller who needs the full curve later must have its own copy
        // first.
        kernel->Segment(a, b);
        return 0;
    } catch (const Standard_Failure& failure) {
        KernelFailure("cut of a curve to [" + std::to_string(a) + ", " + std::to_string(b) + "]",
                      failure);
        return 1;
    }
}

int SegmentSurface(Kit_IwObject* surface, double u0, double u1, double v0, double v1)
{
    // Only B-spline surfaces have this cut, so any other kind returns 1 without a report.
    const Handle(Geom_BSplineSurface) kernel = Handle(Geom_BSplineSurface)::DownCast(In(surface));
    if (kernel.IsNull()) return 1;
    try {
        // In place, like the cut of a curve: all holders of the object share the result.
        kernel->Segment(u0, u1, v0, v1);
        return 0;
    } catch (const Standard_Failure& failure) {
        KernelFailure("cut of a surface to its box", failure);
        return 1;
    }
}

// The pieces are asked for one at a time: a piece that does not convert
// (said already) or does not meet the chain ends the join there.
Kit_IwObject* JoinCurves(int count, Kit_IwPieceSource piece, void* context)
{
    if (count < 1 || piece == nullptr) return nullptr;
    // Each piece comes with a reference that this function must end. The handle takes its own
    // reference first, and only then is the source's released; the other way round the curve could
    // be deleted before it is used. Release also runs when the object is not a B-spline curve, so
    // nothing leaks on that path.
    const auto take = [&](int i) {
        Kit_IwObject* object = piece(context, i);
        Handle(Geom_BSplineCurve) curve = CurveIn(object);
        Release(object);
        return curve;
    };
    const Handle(Geom_BSplineCurve) first = take(0);
    if (first.IsNull()) return nullptr;
    try {
        GeomConvert_CompCurveToBSplineCurve joined(first);
        // With a count of 3 the source is asked for pieces 0, 1 and 2 in order. If piece 1 is
        // null, piece 2 is never requested and the partial chain is dropped.
        for (int i = 1; i < count; ++i) {
            const Handle(Geom_BSplineCurve) next = take(i);
            if (next.IsNull()) return nullptr;
            // The ends must meet within 1e-6; the flag prefers the far end of the chain where the
            // new piece could go on either side, as on a closed chain.
            if (!joined.Add(next, 1e-6, Standard_True)) {
                Report("join of " + std::to_string(count) + " curves: piece " + std::to_string(i) +
                       " does not meet the chain within 1e-6");
                return nullptr;
            }
        }
        return Out(joined.BSplineCurve());
    } catch (const Standard_Failure& failure) {
        KernelFailure("join of " + std::to_string(count) + " curves", failure);
        return nullptr;
    }
}

// A (u, v) kernel curve as its 3D twin in the plane z = 0.
Handle(Geom_BSplineCurve) Twin(const Handle(Geom2d_BSplineCurve) & curve)
{
    // Reverses CurveToPCurve: the table passes curves only as 3D B-splines, which is what CurveIn
    // recognises. Knots, multiplicities, weights and periodicity are carried over, so the
    // parameters stay the same.
    TColgp_Array1OfPnt poles(1, curve->NbPoles());
    TColStd_Array1OfReal weights(1, curve->NbPoles());
    for (int i = 1; i <= curve->NbPoles(); ++i) {
        poles.SetValue(i, gp_Pnt(curve->Pole(i).X(), curve->Pole(i).Y(), 0));
        weights.SetValue(i, curve->Weight(i));
    }
    TColStd_Array1OfReal knots(1, curve->NbKnots());
    TColStd_Array1OfInteger mults(1, curve->NbKnots());
    curve->Knots(knots);
    curve->Multiplicities(mults);
    return new Geom_BSplineCurve(poles, weights, knots, mults, curve->Degree(), curve->IsPeriodic());
}

int ProjectCurve(Kit_IwObject* curveObject, Kit_IwObject* surfaceObject, Kit_IwTake take,
                 void* context)
{
    const Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(In(surfaceObject));
    const Handle(Geom_BSplineCurve) c = CurveIn(curveObject);
    if (s.IsNull() || c.IsNull() || take == nullptr) return 1;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    // Fine first, looser only while nothing comes out: 1e-7 up to 1e-2.
    double tolerance = 1e-7;
    bool refused = false;
    // A continue still multiplies the tolerance by ten, so the six attempts run at 1e-7, 1e-6,
    // 1e-5, 1e-4, 1e-3 and 1e-2 whichever way one fails.
    for (int attempt = 0; attempt < 6; ++attempt, tolerance *= 10) {
        try {
            // The kernel writes the error it reached into this argument; a copy keeps the steps of
            // the loop unaffected.
            double achieved = tolerance;
            Handle(Geom2d_Curve) uv = GeomProjLib::Curve2d(c, c->FirstParameter(),
                                                           c->LastParameter(), s, u0, u1, v0, v1,
                                                           achieved);
            if (uv.IsNull()) continue;
            Handle(Geom2d_BSplineCurve) spline = Geom2dConvert::CurveToBSplineCurve(uv);
            if (spline.IsNull()) continue;
            Kit_IwObject* twin = Out(Twin(spline));
            // The receiver judges the curve: nonzero accepts it and ends the search, zero asks for
            // the next looser attempt. It only borrows the twin, and must take its own reference
            // to keep it.
            const int taken = take(context, twin);
            // Comes before the test of the answer, so the reference made by Out ends for accepted
            // and rejected curves alike.
            Release(twin);
            if (taken != 0) return 0;
        } catch (const Standard_Failure& failure) {
            // A looser tolerance may still give one; the last refusal is
            // said below.
            KernelFailure("projection of a curve on a surface", failure, true);
            refused = true;
        }
    }
    if (refused) {
        Report(LastFailure(), Say::sayOnly);
    } else {
        Report("projection of a curve on a surface: the kernel gave no curve at any tolerance");
    }
    return 1;
}

// Filled by position, so the order must follow the members of Kit_IwKernelTable. Retain and
// Release have the same type, and so have other pairs of pointers here; swapping such a pair would
// still compile.
const Kit_IwKernelTable kTable = {
    kKitIwKernelVersion, &Attach, &Retain, &Release, &MakeCurveEntry, &MakeSurfaceEntry,
    &ReadCurveEntry, &ReadSurfaceEntry, &MakeCircleEntry, &MakeOffsetSurface, &MakeExtrusion,
    &CurveToPCurveEntry, &MapPCurve, &MapPCurveOnOffset, &NormalAt, &OffsetCurve, &SegmentCurve,
    &SegmentSurface, &JoinCurves, &ProjectCurve,
};

}  // namespace

// The table is a constant with static lifetime, so the receiver neither frees nor copies it. A
// null return means that this kernel cannot be used with the kit's checks.
extern "C" const Kit_IwKernelTable* rivu_kit_kernel_table(void)
{
    // The shared check of the data assumes the kernel's degree limit.
    if (Geom_BSplineCurve::MaxDegree() != kKitIwMaxDegree) return nullptr;
    return &kTable;
}
