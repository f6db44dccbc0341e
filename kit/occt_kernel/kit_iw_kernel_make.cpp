// Kernel B-splines made from plain data and read back into it. The data is
// checked before the kernel sees it, and a kernel exception is caught here:
// a curve or surface the kernel refuses is not made, and the kernel's reason
// goes to the kit.

#include <GeomConvert.hxx>
#include <Geom_Circle.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>
#include <string>
#include <utility>

#include "kit/occt_kernel/kit_iw_kernel.h"

namespace iw_kernel {

namespace {

// The one state of the module that all refusals pass through: where to send the words, and the
// last words kept.
struct ReportState {
    // Null until SetReport is called; until then refusals are still kept but sent nowhere.
    Kit_IwReport report = nullptr;
    // Nothing here clears it after a success, so it is meaningful only right after a failure the
    // caller knows of.
    std::string lastFailure;
};

// Built on the first call, which makes it ready even when a static initialiser of another file
// gets here first; the order of such initialisers across files is not fixed.
ReportState& reports()
{
    static ReportState state;
    return state;
}

// A weight this small is taken as 1 when coming back from the kernel.
constexpr double kTinyWeight = 1e-7;

bool Finite(const Kit_pnt& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool Finite(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// A refusal of the module's own, before the kernel is called: said as a
// kernel refusal is, since the curve or surface is lost the same way.
void Refuse(const std::string& what, const std::string& why)
{
    // Uses the default way of reporting, so the words also replace the last failure.
    Report(what + " not handed to the kernel: " + why);
}

// Zero, negative, infinite and NaN weights are all refused on the way in.
bool UsableWeight(double w) { return std::isfinite(w) && w > 0.0; }

// Why a pole or its weight cannot go to the kernel (one of them cannot).
std::string PoleRefusal(const Kit_pnt& p, double w, const std::string& which)
{
    // The point is tested first, so the second message is right only if the caller found one of
    // the two unusable; with a good pole and weight it would blame the weight.
    if (!Finite(p)) return "pole " + which + " is not finite";
    return "weight " + kit_iw_number(w) + " of pole " + which + " is not positive";
}

// The kernel's weight of a pole as the kit keeps it.
double WeightBack(double w) { return std::fabs(w) < kTinyWeight ? 1.0 : w; }

void Arrays(const std::vector<double>& k, const std::vector<int>& m, TColStd_Array1OfReal& knots,
            TColStd_Array1OfInteger& mults)
{
    // Shifts the kit's indices from 0 to the kernel's 1. Only the length of k is looked at, so m
    // must be as long and both targets must be sized to the knots, as the callers do.
    for (std::size_t i = 0; i < k.size(); ++i) {
        knots.SetValue(static_cast<int>(i) + 1, k[i]);
        mults.SetValue(static_cast<int>(i) + 1, m[i]);
    }
}

std::string WeightCountRefusal(std::size_t weights, std::size_t poles)
{
    return std::to_string(weights) + " weights for " + std::to_string(poles) + " poles";
}

// A copy of the curve clamped at the ends of its range: a periodic curve
// unrolled counts its knots past its ends, which the kit's curves never do.
Handle(Geom_BSplineCurve) Clamped(const Handle(Geom_BSplineCurve) & curve)
{
    // At a clamped end the knot is repeated degree + 1 times, 4 for a cubic, and the curve starts
    // or ends on its pole.
    const int end = curve->Degree() + 1;
    if (!curve->IsPeriodic() && curve->Multiplicity(1) == end &&
        curve->Multiplicity(curve->NbKnots()) == end) {
        // The same object comes back, not a copy, so a caller may read the result but must not
        // change it unless it owns the curve.
        return curve;
    }
    // Taken from the untouched curve, since the steps below change its knots.
    const double first = curve->FirstParameter(), last = curve->LastParameter();
    // The cut would alter the curve for everyone who holds it, so a mere reading has to work on a
    // copy.
    Handle(Geom_BSplineCurve) copy = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
    // Unrolling alone does not clamp the ends. The cut that follows inserts the end knots up to
    // full multiplicity and drops what lies outside the saved range. Exceptions from either step
    // are left to the callers, which all call this inside a try block.
    copy->SetNotPeriodic();
    copy->Segment(first, last);
    return copy;
}

Handle(Geom_BSplineSurface) Clamped(const Handle(Geom_BSplineSurface) & s)
{
    const int uEnd = s->UDegree() + 1, vEnd = s->VDegree() + 1;
    // All four ends must be clamped and neither direction periodic; if a single condition fails,
    // the copy is cut in both directions over its full bounds, which leaves the shape as it was.
    if (!s->IsUPeriodic() && !s->IsVPeriodic() && s->UMultiplicity(1) == uEnd &&
        s->UMultiplicity(s->NbUKnots()) == uEnd && s->VMultiplicity(1) == vEnd &&
        s->VMultiplicity(s->NbVKnots()) == vEnd) {
        return s;
    }
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    Handle(Geom_BSplineSurface) copy = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
    copy->SetUNotPeriodic();
    copy->SetVNotPeriodic();
    copy->Segment(u0, u1, v0, v1);
    return copy;
}

double Norm(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

// Replaces the previous receiver; null switches the sending off.
void SetReport(Kit_IwReport report) { reports().report = report; }

void Report(const std::string& text, Say how)
{
    ReportState& s = reports();
    // This guard is what makes Report(LastFailure(), Say::sayOnly) a plain repetition that leaves
    // the stored words alone.
    if (how != Say::sayOnly) s.lastFailure = text;
    // Words that are only to be kept are sent too; the number tells the receiver what to do with
    // them, so the values of Say are part of the agreement with it. The pointer belongs to the
    // caller's string, and a receiver that stores the words must copy them.
    if (s.report != nullptr) s.report(text.c_str(), static_cast<int>(how));
}

const std::string& LastFailure() { return reports().lastFailure; }

void KernelFailure(const std::string& what, const Standard_Failure& failure, bool quiet)
{
    std::string text = what + " refused by the kernel: ";
    // The type name comes first because the kernel's message is often empty; the text then ends
    // after the name, without a dangling colon.
    text += failure.DynamicType().IsNull() ? "Standard_Failure" : failure.DynamicType()->Name();
    const char* message = failure.GetMessageString();
    if (message != nullptr && *message != '\0') text += std::string(": ") + message;
    // Quiet is for tries that others follow: the caller repeats the kept words later if all of
    // them fail.
    Report(text, quiet ? Say::keep : Say::sayAndKeep);
}

Kit_IwObject* Out(const Handle(Standard_Transient) & object)
{
    if (object.IsNull()) return nullptr;
    // The reference for the receiver must be added while the handle still holds the object. For a
    // freshly made object that handle is a temporary with the only reference, and without this
    // line the returned pointer would dangle.
    object->IncrementRefCounter();
    return reinterpret_cast<Kit_IwObject*>(object.get());
}

Handle(Standard_Transient) In(Kit_IwObject* object)
{
    // The handle adds a reference and drops it again at its end, so the caller's own reference is
    // neither used up nor changed. The pointer must be one that Out produced, as the cast checks
    // nothing; null gives a null handle.
    return Handle(Standard_Transient)(reinterpret_cast<Standard_Transient*>(object));
}

Handle(Geom_BSplineCurve) CurveIn(Kit_IwObject* object)
{
    // An object of another kind gives null, the same as no object, so the entry functions need one
    // test for both.
    return Handle(Geom_BSplineCurve)::DownCast(In(object));
}

Handle(Geom_Surface) SurfaceIn(Kit_IwObject* object)
{
    // Casts to the common base, so B-spline, extrusion and offset surfaces all pass.
    return Handle(Geom_Surface)::DownCast(In(object));
}

Handle(Geom_BSplineCurve) MakeCurve(const Kit_IwCurveData& data)
{
    const int count = static_cast<int>(data.poles.size());
    // Named only when something is refused: conversions are frequent.
    const auto what = [&] {
        return "B-spline curve of degree " + std::to_string(data.degree) + " with " +
               std::to_string(count) + " poles";
    };
    // Done before the arrays are made, because these are sized from the same counts and stand
    // outside the try block below.
    if (const std::string why = kit_iw_knot_refusal(data.degree, data.knots, data.multiplicities, count);
        !why.empty()) {
        Refuse(what(), why);
        return nullptr;
    }
    // An empty list means that every weight is 1; otherwise there must be exactly one for each
    // pole.
    if (!data.weights.empty() && data.weights.size() != data.poles.size()) {
        Refuse(what(), WeightCountRefusal(data.weights.size(), data.poles.size()));
        return nullptr;
    }
    TColgp_Array1OfPnt poles(1, count);
    TColStd_Array1OfReal weights(1, count);
    bool rational = false;
    for (int i = 0; i < count; ++i) {
        const Kit_pnt& p = data.poles[static_cast<std::size_t>(i)];
        const double w = data.weights.empty() ? 1.0 : data.weights[static_cast<std::size_t>(i)];
        if (!Finite(p) || !UsableWeight(w)) {
            Refuse(what(), PoleRefusal(p, w, std::to_string(i)));
            return nullptr;
        }
        poles.SetValue(i + 1, gp_Pnt(p.x, p.y, p.z));
        weights.SetValue(i + 1, w);
        // Exactly 1 is the test, with no tolerance: weights 1, 0.7, 1 make a rational curve, and
        // 1, 1, 1 a polynomial one.
        rational = rational || w != 1.0;
    }
    TColStd_Array1OfReal knots(1, static_cast<int>(data.knots.size()));
    TColStd_Array1OfInteger mults(1, static_cast<int>(data.knots.size()));
    Arrays(data.knots, data.multiplicities, knots, mults);
    try {
        // Leaving the weights out when all are 1 gives a plain polynomial curve, which is what a
        // curve read by ReadCurve becomes again if its weights came back as ones.
        if (rational) return new Geom_BSplineCurve(poles, weights, knots, mults, data.degree);
        return new Geom_BSplineCurve(poles, knots, mults, data.degree);
    } catch (const Standard_Failure& failure) {
        KernelFailure(what(), failure);
        return nullptr;
    }
}

Handle(Geom_BSplineSurface) MakeSurface(const Kit_IwSurfaceData& data)
{
    const int nu = data.uCount, nv = data.vCount;
    const auto what = [&] {
        return "B-spline surface of " + std::to_string(nu) + " x " + std::to_string(nv) + " poles";
    };
    // A reversed knot box is refused by the knot test.
    for (const bool u : {true, false}) {
        const std::string why =
            u ? kit_iw_knot_refusal(data.uDegree, data.uKnots, data.uMultiplicities, nu)
              : kit_iw_knot_refusal(data.vDegree, data.vKnots, data.vMultiplicities, nv);
        if (!why.empty()) {
            Refuse(what(), (u ? "u: " : "v: ") + why);
            return nullptr;
        }
    }
    // Multiplied as size_t, since the product of two large int counts could overflow int.
    const std::size_t total = static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv);
    if (data.poles.size() != total) {
        Refuse(what(), std::to_string(data.poles.size()) + " poles given");
        return nullptr;
    }
    if (!data.weights.empty() && data.weights.size() != total) {
        Refuse(what(), WeightCountRefusal(data.weights.size(), total));
        return nullptr;
    }
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    bool rational = false;
    std::size_t at = 0;
    // The v index runs fastest: pole (i, j) stands at i * nv + j, so with 4 poles in v pole (2, 1)
    // is number 9. ReadSurface writes the same order, and both must change together.
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j, ++at) {
            const Kit_pnt& p = data.poles[at];
            const double w = data.weights.empty() ? 1.0 : data.weights[at];
            if (!Finite(p) || !UsableWeight(w)) {
                Refuse(what(), PoleRefusal(p, w,
                                           "(" + std::to_string(i) + ", " + std::to_string(j) + ")"));
                return nullptr;
            }
            poles.SetValue(i + 1, j + 1, gp_Pnt(p.x, p.y, p.z));
            weights.SetValue(i + 1, j + 1, w);
            rational = rational || w != 1.0;
        }
    }
    // Counts of distinct knots; repetitions are held by the multiplicities.
    const int nuk = static_cast<int>(data.uKnots.size()), nvk = static_cast<int>(data.vKnots.size());
    TColStd_Array1OfReal uKnots(1, nuk), vKnots(1, nvk);
    TColStd_Array1OfInteger uMults(1, nuk), vMults(1, nvk);
    Arrays(data.uKnots, data.uMultiplicities, uKnots, uMults);
    Arrays(data.vKnots, data.vMultiplicities, vKnots, vMults);
    try {
        if (rational) {
            return new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults,
                                           data.uDegree, data.vDegree);
        }
        return new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, data.uDegree,
                                       data.vDegree);
    } catch (const Standard_Failure& failure) {
        KernelFailure(what(), failure);
        return nullptr;
    }
}

bool ReadCurve(const Handle(Geom_BSplineCurve) & kernel, Kit_IwCurveData& out)
{
    // A null curve is a failure said where it was made.
    if (kernel.IsNull()) return false;
    try {
        // Done before out is reset, so a failure while clamping leaves the caller's data as it
        // was. A later failure may leave it partly filled, and it is not to be used after a false
        // return.
        const Handle(Geom_BSplineCurve) curve = Clamped(kernel);
        out = Kit_IwCurveData{};
        out.degree = curve->Degree();
        for (int i = 1; i <= curve->NbKnots(); ++i) {
            out.knots.push_back(curve->Knot(i));
            out.multiplicities.push_back(curve->Multiplicity(i));
        }
        for (int i = 1; i <= curve->NbPoles(); ++i) {
            const gp_Pnt& p = curve->Pole(i);
            out.poles.emplace_back(p.X(), p.Y(), p.Z());
            // Weights are written for polynomial curves as well, as ones, so the list always
            // matches the poles in length.
            out.weights.push_back(WeightBack(curve->Weight(i)));
        }
        return true;
    } catch (const Standard_Failure& failure) {
        KernelFailure("reading of a B-spline curve of degree " + std::to_string(kernel->Degree()),
                      failure);
        return false;
    }
}

bool ReadSurface(const Handle(Geom_BSplineSurface) & kernel, Kit_IwSurfaceData& out)
{
    if (kernel.IsNull()) return false;
    try {
        // The counts and knots below must come from the clamped surface, since clamping can change
        // them; only the failure message uses the original.
        const Handle(Geom_BSplineSurface) s = Clamped(kernel);
        out = Kit_IwSurfaceData{};
        out.uDegree = s->UDegree();
        out.vDegree = s->VDegree();
        out.uCount = s->NbUPoles();
        out.vCount = s->NbVPoles();
        for (int i = 1; i <= s->NbUKnots(); ++i) {
            out.uKnots.push_back(s->UKnot(i));
            out.uMultiplicities.push_back(s->UMultiplicity(i));
        }
        for (int i = 1; i <= s->NbVKnots(); ++i) {
            out.vKnots.push_back(s->VKnot(i));
            out.vMultiplicities.push_back(s->VMultiplicity(i));
        }
        for (int i = 1; i <= s->NbUPoles(); ++i) {
            for (int j = 1; j <= s->NbVPoles(); ++j) {
                const gp_Pnt& p = s->Pole(i, j);
                out.poles.emplace_back(p.X(), p.Y(), p.Z());
                out.weights.push_back(WeightBack(s->Weight(i, j)));
            }
        }
        return true;
    } catch (const Standard_Failure& failure) {
        KernelFailure("reading of a B-spline surface of " + std::to_string(kernel->NbUPoles()) +
                          " x " + std::to_string(kernel->NbVPoles()) + " poles",
                      failure);
        return false;
    }
}

Handle(Geom_BSplineCurve) MakeCircle(const double origin[3], const double xAxis[3],
                                     const double yAxis[3], double radius)
{
    const std::string what = "circle of radius " + kit_iw_number(radius);
    // The cross product of the axes, computed before the checks; if an input is not finite the
    // next test returns before it is used.
    const double normal[3] = {xAxis[1] * yAxis[2] - xAxis[2] * yAxis[1],
                              xAxis[2] * yAxis[0] - xAxis[0] * yAxis[2],
                              xAxis[0] * yAxis[1] - xAxis[1] * yAxis[0]};
    if (!Finite(origin) || !Finite(xAxis) || !Finite(yAxis) || !std::isfinite(radius)) {
        Refuse(what, "its placement or radius is not finite");
        return nullptr;
    }
    // Also catches zero and negative radii.
    if (radius < 1e-12) {
        Refuse(what, "the radius is below 1e-12");
        return nullptr;
    }
    // Written as a negated comparison so that a NaN, which finite but huge axes can produce by
    // overflow, is refused too. Axes (1, 0, 0) and (2, 0, 0) give a zero normal and end here.
    if (!(Norm(normal) > 1e-12) || !(Norm(xAxis) > 1e-12)) {
        Refuse(what, "its axes span no plane");
        return nullptr;
    }
    try {
        // The axes need be neither unit nor perpendicular: their lengths are dropped and the
        // second only fixes the plane and the sense of turning. With (1, 0, 0) and (1, 1, 0) the
        // normal points along +z and the circle starts at the origin plus radius along x.
        const gp_Ax2 frame(gp_Pnt(origin[0], origin[1], origin[2]),
                           gp_Dir(normal[0], normal[1], normal[2]),
                           gp_Dir(xAxis[0], xAxis[1], xAxis[2]));
        Handle(Geom_BSplineCurve) curve =
            GeomConvert::CurveToBSplineCurve(new Geom_Circle(frame, radius));
        if (curve.IsNull()) {
            Refuse(what, "the kernel gave no B-spline of it");
            return nullptr;
        }
        // Clamped at the start of the first axis, as the kit's curves are.
        return Clamped(curve);
    } catch (const Standard_Failure& failure) {
        KernelFailure(what, failure);
        return nullptr;
    }
}

Handle(Geom2d_BSplineCurve) CurveToPCurve(const Handle(Geom_BSplineCurve) & curve)
{
    // Null in, null out, without a word: the failure that led to it has its own report.
    if (curve.IsNull()) return nullptr;
    TColgp_Array1OfPnt2d poles(1, curve->NbPoles());
    TColStd_Array1OfReal weights(1, curve->NbPoles());
    for (int i = 1; i <= curve->NbPoles(); ++i) {
        // The third coordinate is dropped, so a pole (0.5, 2, 7) becomes (0.5, 2); knots and
        // weights are kept, and with them the parameters.
        poles.SetValue(i, gp_Pnt2d(curve->Pole(i).X(), curve->Pole(i).Y()));
        weights.SetValue(i, curve->Weight(i));
    }
    TColStd_Array1OfReal knots(1, curve->NbKnots());
    TColStd_Array1OfInteger mults(1, curve->NbKnots());
    curve->Knots(knots);
    curve->Multiplicities(mults);
    try {
        // Rational and periodic curves stay so; unlike ReadCurve, nothing is clamped here.
        if (curve->IsRational()) {
            return new Geom2d_BSplineCurve(poles, weights, knots, mults, curve->Degree(),
                                           curve->IsPeriodic());
        }
        return new Geom2d_BSplineCurve(poles, knots, mults, curve->Degree(), curve->IsPeriodic());
    } catch (const Standard_Failure& failure) {
        KernelFailure("parameter-space curve of degree " + std::to_string(curve->Degree()), failure);
        return nullptr;
    }
}

}  // namespace iw_kernel
