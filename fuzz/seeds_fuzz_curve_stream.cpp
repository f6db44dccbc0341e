// Seeds of the curve stream: curves of every class written by the kit, plain
// and trimmed (conics among them large enough for the longest conversion),
// in both byte orders, and pairs for reading again in place.
#include <vector>

#include "fuzz/fuzz_curve_stream.h"
#include "fuzz/fuzz_kit_stream.h"
#include "fuzz/fuzz_seeds.h"
#include "kit/base/kit_base_state.h"
#include "kit/base/kit_stream.h"
#include "kit/base/kit_tab.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_hyperbola.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_parabola.h"
#include "kit/curves/kit_polyline.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Kit_SmartPtr<Kit_Curve> Trimmed(Kit_SmartPtr<Kit_Curve> curve, double t0, double t1)
{
    curve->SetTrimParameters(t0, t1);
    return curve;
}

// One curve of each class, some trimmed.
std::vector<Kit_SmartPtr<Kit_Curve>> Curves()
{
    const Kit_pnt origin(0.0, 0.0, 0.0);
    const Kit_vec x(1.0, 0.0, 0.0), y(0.0, 1.0, 0.0), z(0.0, 0.0, 1.0);
    Kit_tab<Kit_pnt> corners;
    for (const Kit_pnt& p :
         {Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0), Kit_pnt(1, 1, 0), Kit_pnt(0, 1, 2)})
        corners.push_back(p);
    Kit_tab<double> knots;
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) knots.push_back(k);
    Kit_tab<double> weights;
    for (double w : {1.0, 0.5, 2.0, 1.0}) weights.push_back(w);
    return {
        Kit_Line::create(origin, Kit_pnt(3.0, 4.0, 0.0)),
        Trimmed(Kit_Line::create(origin, x), -2.0, 5.0),
        Kit_Polyline::create(corners),
        Kit_Ellipse::createCircle(origin, z, x, 2.0),
        Trimmed(Kit_Ellipse::create(Kit_pnt(1.0, 2.0, 3.0), z, x, 3.0, 1.0), 0.5, 2.5),
        Trimmed(Kit_Hyperbola::create(origin, z, x, 2.0, 1.0), -1.0, 1.0),
        Trimmed(Kit_Parabola::create(origin, y, x, 0.5), -2.0, 3.0),
        // Conics large enough for the most segments a conversion takes.
        Trimmed(Kit_Parabola::create(origin, y, x, 1e9), -10.0, 10.0),
        Trimmed(Kit_Hyperbola::create(origin, z, x, 1e9, 5e8), -3.0, 3.0),
        Kit_NurbsCurve::createFromData(3, knots, corners, Kit_tab<double>()),
        Kit_NurbsCurve::createFromData(3, knots, corners, weights),
    };
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<Bytes> seeds;
    const std::vector<Kit_SmartPtr<Kit_Curve>> curves = Curves();
    for (const std::uint8_t order : {std::uint8_t{0}, kFuzzCurveReversed}) {
        for (Kit_SmartPtr<Kit_Curve> curve : curves) {
            seeds.push_back(FuzzKitStreamSeed(
                order, [&curve](Kit_Stream& s) { Kit_Curve::SerializeAny(s, curve); }));
            // The same class again, to be read by the curve already read.
            seeds.push_back(
                FuzzKitStreamSeed(order | kFuzzCurveRereadInPlace, [&curve](Kit_Stream& s) {
                    Kit_Curve::SerializeAny(s, curve);
                    curve->Serialize(s);
                }));
        }
        seeds.push_back(FuzzKitStreamSeed(order, [&curves](Kit_Stream& s) {
            for (Kit_SmartPtr<Kit_Curve> curve : curves) Kit_Curve::SerializeAny(s, curve);
        }));
    }
    Kit_GetBaseState().reset();
    return WriteSeeds(argc, argv, seeds);
}
