/*
 * Checks how a NURBS curve is written to and read back from a byte stream. One test sends a
 * trimmed rational curve through a round trip and expects identical values. The other overwrites
 * single 32-bit fields of a good stream, or cuts it short, and expects the read to fail with the
 * target curve still as it was.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kit/curves/kit_nurbscurve.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;

// Offsets in the stream of an untrimmed curve without attributes: entity
// record (9 bytes), dimension and domain state (2), then the NURBS record.
constexpr size_t kDegree = 11;
constexpr size_t kPointCount = 18;
constexpr size_t kWeightCount = 22;
constexpr size_t kKnotCount = 26;

// Copies the value in the machine's own byte order without a bounds check, so at + 4 must not
// exceed the buffer size.
void Put32(std::vector<unsigned char>& bytes, size_t at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST(NurbsCurveStream, RoundTripKeepsEverything)
{
    auto source = curve_test::QuarterCircle();
    source->SetPeriodicFlag(0);
    source->SetClosedFlag(0);
    source->SetTrimParameters(0.25, 0.75);
    // The target starts as a different curve, so the degree, counts and weights checked below can
    // only come from the stream.
    auto target = curve_test::Cubic();
    ASSERT_EQ(curve_test::RoundTrip(*source, *target), kitNoError);
    EXPECT_EQ(target->GetDegree(), 2);
    EXPECT_EQ(target->GetNumPoints(), 3);
    EXPECT_EQ(target->GetNumKnots(), 2);
    EXPECT_TRUE(target->IsRational());
    EXPECT_EQ(target->GetWeight(1), source->GetWeight(1));
    // The tolerance of 100 is far larger than the arc, so the answer must come from the restored
    // flag and not from the distance.
    EXPECT_FALSE(target->IsClosed(100.0));
    EXPECT_TRUE(target->IsTrimmed());
    EXPECT_EQ(target->GetStartParameter(), 0.25);
    EXPECT_TRUE(Near(target->GetStartPoint(), source->GetStartPoint(), 0.0));
    for (double t : {0.0, 0.3, 1.0}) {
        Kit_pnt a, b;
        source->EvaluatePoint(t, a);
        target->EvaluatePoint(t, b);
        EXPECT_TRUE(Near(a, b, 0.0));
    }
}

TEST(NurbsCurveStream, CorruptFieldsAreRefused)
{
    auto source = curve_test::Cubic();
    const std::vector<unsigned char> good = curve_test::Bytes(*source);
    ASSERT_GT(good.size(), kKnotCount + 4);
    // Confirms that the offset really lands on the degree. If the layout changed, the test would
    // stop here and not patch unrelated bytes.
    std::uint32_t degree = 0;
    std::memcpy(&degree, good.data() + kDegree, 4);
    ASSERT_EQ(degree, 3u);

    struct Corruption {
        const char* what;
        size_t at;
        std::uint32_t value;
    };
    // The last four bytes hold the final multiplicity, 4 in the cubic. Writing 3 makes the sum 9
    // where 10 is needed, and 0xffffffff is -1 as a signed number.
    const Corruption table[] = {
        {"degree 0", kDegree, 0},
        {"degree 300", kDegree, 300},
        {"one point", kPointCount, 1},
        {"huge point count", kPointCount, 0x7fffffff},
        {"weights not one per point", kWeightCount, 2},
        {"huge knot count", kKnotCount, 0xffffffff},
        {"knot count beyond the data", kKnotCount, 5},
        {"multiplicities not summing", good.size() - 4, 3},
        {"multiplicity negative", good.size() - 4, 0xffffffff},
    };
    for (const Corruption& c : table) {
        std::vector<unsigned char> bytes = good;
        Put32(bytes, c.at, c.value);
        auto target = curve_test::QuarterCircle();
        EXPECT_NE(curve_test::ReadBytes(bytes, *target), kitNoError) << c.what;
        // Degree 2 and three points belong to the quarter circle, so a refused read has not
        // replaced part of the target.
        EXPECT_EQ(target->GetDegree(), 2) << c.what;
        EXPECT_EQ(target->GetNumPoints(), 3) << c.what;
    }
    // A stream cut short.
    std::vector<unsigned char> cut(good.begin(), good.begin() + good.size() / 2);
    auto target = curve_test::QuarterCircle();
    EXPECT_EQ(curve_test::ReadBytes(cut, *target), kitErrorInputFile);
    EXPECT_EQ(target->GetNumPoints(), 3);
}

}  // namespace
