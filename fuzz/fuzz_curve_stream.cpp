// Curves read back from the kit's entity stream: records of any class by
// class id, each then evaluated and converted so that bad values reaching
// the geometry through the stream show up here too.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_curve_stream.h"
#include "fuzz/fuzz_kit_stream.h"
#include "kit/base/kit_base_state.h"
#include "kit/base/kit_exception.h"
#include "kit/base/kit_stream.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbscurve.h"

namespace {

// Parameters across the domain; a few fixed ones when an end is unbounded.
std::vector<double> Parameters(Kit_Curve& curve)
{
    double t0 = 0.0, t1 = 0.0;
    if (curve.GetDomain(t0, t1) != kitNoError || !std::isfinite(t0) || !std::isfinite(t1) ||
        std::fabs(t0) >= kKitUnbounded || std::fabs(t1) >= kKitUnbounded) {
        return {-1.0, 0.0, 0.5, 1.0};
    }
    return {t0, t0 + (t1 - t0) / 3, (t0 + t1) / 2, t1};
}

void Evaluate(Kit_Curve& curve)
{
    for (double t : Parameters(curve)) {
        Kit_pnt point;
        Kit_vec derivative;
        curve.EvaluatePoint(t, point);
        curve.EvaluatePointAndDerivative(t, point, derivative);
    }
    curve.GetStartPoint();
    curve.GetEndPoint();
}

void Exercise(Kit_Curve& curve)
{
    Evaluate(curve);
    if (Kit_SmartPtr<Kit_NurbsCurve> nurbs = curve.ToNurbs()) Evaluate(*nurbs);
}

void ReadCurves(Kit_Stream& stream, bool rereadInPlace)
{
    // Each record takes at least one byte, so the input bounds the run.
    while (!stream.Failed()) {
        Kit_SmartPtr<Kit_Curve> curve;
        try {
            if (Kit_Curve::SerializeAny(stream, curve) != kitNoError) break;
        } catch (const Kit_Exception&) {
            break;  // an unknown class id
        }
        if (!curve) continue;
        Exercise(*curve);
        if (rereadInPlace) {
            if (curve->Serialize(stream) != kitNoError) break;
            Exercise(*curve);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzReadKitStream(data, size, [](Kit_Stream& stream, std::uint8_t mode) {
        ReadCurves(stream, (mode & kFuzzCurveRereadInPlace) != 0);
    });
    Kit_GetBaseState().reset();
    return 0;
}
