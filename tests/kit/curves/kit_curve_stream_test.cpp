/*
 * Writes curves to a temporary file through SerializeAny, which also records the class, and reads
 * them back into an empty pointer. The restored curve must agree in type, serial number, domain
 * state and sampled points. The remaining tests feed an absent curve, an unknown class id and
 * damaged record bytes, and check what happens to the target or which error comes back.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_stream.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_hyperbola.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_parabola.h"
#include "kit/curves/kit_polyline.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;

// Writes a curve through SerializeAny and reads it back the same way.
Kit_ErrorStatus AnyRoundTrip(Kit_SmartPtr<Kit_Curve>& source, Kit_SmartPtr<Kit_Curve>& target)
{
    FILE* file = std::tmpfile();
    Kit_Stream writer(file, Kit_Stream::kWrite);
    Kit_ErrorStatus status = Kit_Curve::SerializeAny(writer, source);
    if (status == kitNoError) {
        // Writer and reader share one FILE. The C library requires a repositioning between output
        // and input, and the reader must start at the first byte.
        std::rewind(file);
        Kit_Stream reader(file, Kit_Stream::kRead);
        status = Kit_Curve::SerializeAny(reader, target);
    }
    // Closing a tmpfile also deletes it, so it is closed whether or not the write succeeded.
    std::fclose(file);
    return status;
}

TEST(CurveStream, EveryClassComesBackEqual)
{
    std::vector<Kit_SmartPtr<Kit_Curve>> curves = {
        Kit_Line::create(Kit_pnt(1, 2, 3), Kit_pnt(4, 5, 7)),
        Kit_Polyline::create(curve_test::Tab<Kit_pnt>({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}})),
        Kit_Ellipse::create({1, 1, 1}, {0, 1, 0}, {1, 0, 0}, 3, 2),
        Kit_Hyperbola::create({0, 0, 1}, {0, 0, 1}, {0, 1, 0}, 2, 5),
        Kit_Parabola::create({0, 0, 2}, {1, 0, 0}, {0, 0, 1}, 0.75),
        curve_test::QuarterCircle(),
    };
    // The indices depend on the order of the list above: 2 is the ellipse, 3 the hyperbola and 0
    // the line. Without a trim the hyperbola would be sampled out to 1e50.
    curves[2]->SetTrimParameters(0.5, 2.5);
    curves[3]->SetTrimParameters(-1, 2);
    curves[0]->GetRecord()->info = Kit_Info::create();
    curves[0]->info()->SetLayer(12);
    for (auto& source : curves) {
        Kit_SmartPtr<Kit_Curve> target;
        ASSERT_EQ(AnyRoundTrip(source, target), kitNoError) << source->GetType();
        ASSERT_TRUE(target);
        EXPECT_EQ(target->GetType(), source->GetType());
        // The serial number travels with the stream, unlike Clone, which gives the copy a
        // different one.
        EXPECT_EQ(target->GetSerial(), source->GetSerial());
        EXPECT_EQ(target->GetDomainState(), source->GetDomainState());
        const double t0 = source->GetStartParameter(), t1 = source->GetEndParameter();
        for (int i = 0; i <= 4; ++i) {
            // Five evenly spaced parameters including both ends; for the ellipse trimmed to 0.5
            // and 2.5 they are 0.5, 1.0, 1.5, 2.0 and 2.5.
            const double t = t0 + (t1 - t0) * i / 4;
            Kit_pnt a, b;
            source->EvaluatePoint(t, a);
            target->EvaluatePoint(t, b);
            EXPECT_TRUE(Near(a, b, 0.0)) << source->GetType() << " at " << t;
        }
    }
}

TEST(CurveStream, AbsentCurveAndUnknownClass)
{
    Kit_SmartPtr<Kit_Curve> none;
    Kit_SmartPtr<Kit_Curve> target = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0));
    Kit_Curve* before = target.get();
    ASSERT_EQ(AnyRoundTrip(none, target), kitNoError);
    // An absent curve is written and read without error, and the target keeps the object it
    // already held.
    EXPECT_EQ(target.get(), before);

    // Presence byte 1 and class id 115 (a helix, not streamed here).
    FILE* file = std::tmpfile();
    // The id fills four bytes, low byte first.
    const unsigned char bytes[] = {1, 115, 0, 0, 0};
    std::fwrite(bytes, 1, sizeof bytes, file);
    std::rewind(file);
    Kit_Stream reader(file, Kit_Stream::kRead);
    EXPECT_THROW(Kit_Curve::SerializeAny(reader, target), Kit_Exception);
    std::fclose(file);
}

TEST(CurveStream, CorruptCurveRecordIsRefused)
{
    auto line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0));
    std::vector<unsigned char> bytes = curve_test::Bytes(*line);
    // Entity record (9 bytes), then dimension and domain state.
    bytes[10] = 7;
    // The target lies elsewhere than the source line, so a start point taken from the refused
    // record would show.
    auto target = Kit_Line::create(Kit_pnt(5, 0, 0), Kit_pnt(6, 0, 0));
    EXPECT_EQ(curve_test::ReadBytes(bytes, *target), kitErrorInputFile);
    EXPECT_TRUE(Near(target->GetStartPoint(), {5, 0, 0}, 0.0));
    // With the 7 replaced by 1, the dimension byte at index 9 is the one under test.
    bytes[10] = 1;
    bytes[9] = 4;
    EXPECT_EQ(curve_test::ReadBytes(bytes, *target), kitErrorInputFile);
}

}  // namespace
