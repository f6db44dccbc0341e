/*
 * Writes NURBS surfaces to a temporary stream and reads them back through the base class. One test
 * compares the result with its source value by value. The other serializes a bilinear patch once,
 * keeps the bytes, and damages a new copy of them for each case before reading. A damaged record
 * must give an error code, a null surface and the expected text in the reader's message.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

TEST(NurbsSurfaceStream, RoundTripKeepsEverything)
{
    for (auto source : {Wavy(false), Wavy(true), SphereOctant()}) {
        const double trim[4] = {0.1, 0.9, 0.2, 0.8};
        source->SetTrimUVBox(trim);
        // Set to a known value first, so that reading back "unknown" shows the flag was not
        // carried over.
        source->SetFlagU(1);
        Kit_SmartPtr<Kit_Surface> read;
        ASSERT_EQ(AnyRoundTrip(source, read), kitNoError);
        auto back = Kit_SmartPtr<Kit_NurbsSurface>::CheckedCast(read);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetUDegree(), source->GetUDegree());
        EXPECT_EQ(back->GetVDegree(), source->GetVDegree());
        EXPECT_EQ(back->IsRational(), source->IsRational());
        // Fatal on a mismatch, because the loop below indexes both surfaces by the source's count.
        ASSERT_EQ(back->GetNumUKnots(), source->GetNumUKnots());
        for (int i = 0; i < source->GetNumUKnots(); ++i) {
            EXPECT_EQ(back->GetUKnotValue(i), source->GetUKnotValue(i));
            EXPECT_EQ(back->GetUMultiplicity(i), source->GetUMultiplicity(i));
        }
        for (int i = 0; i < source->GetNumUPoints(); ++i) {
            for (int j = 0; j < source->GetNumVPoints(); ++j) {
                EXPECT_EQ(back->PointAt(i, j), source->PointAt(i, j));
                EXPECT_EQ(back->GetWeight(i, j), source->GetWeight(i, j));
            }
        }
        EXPECT_TRUE(back->IsTrimmed());
        double box[4];
        back->GetTrimUVBox(box);
        EXPECT_EQ(box[1], 0.9);
        // Closedness is not streamed: it is unknown again.
        EXPECT_EQ(back->GetFlagU(), Kit_NurbsSurface::kFlagUnknown);
        EXPECT_TRUE(SameOnGrid(*source, *back, 0.0));
    }
}

// Writes the bilinear patch, lets the case damage the bytes, reads back.
struct Damage {
    const char* name;
    // Edits the bytes in place; record is the offset of the U degree, the first field of the NURBS
    // record.
    std::function<void(std::vector<unsigned char>&, std::size_t record)> apply;
    const char* message;
};

TEST(NurbsSurfaceStream, DamagedRecordsAreRefused)
{
    auto source = Bilinear({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0});
    FILE* file = std::tmpfile();
    Kit_Stream writer(file, Kit_Stream::kWrite);
    Kit_SmartPtr<Kit_Surface> any(source);
    ASSERT_EQ(Kit_Surface::SerializeAny(writer, any), kitNoError);
    // The write position is the stream's length, so it has to be taken before rewind moves it.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::ftell(file)));
    std::rewind(file);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    // The NURBS record follows the presence byte, the class id, the entity
    // record (marker, serial, attribute flag) and the trimmed flag.
    const std::size_t record = 1 + 4 + 4 + 4 + 1 + 1;
    // Uses memcpy because the fields are not aligned: the record starts at offset 15.
    auto put32 = [](std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
        std::memcpy(b.data() + at, &v, 4);
    };
    // From the record start, the point counts are at 9 and 13, the weight rows at 17, the U knot
    // count at 25 and four 24-byte points at 33. Then come an 8-byte knot and its 4-byte
    // multiplicity, so 33 + 96 + 8 is the first multiplicity. Setting it to 1 gives 1 + 2 = 3,
    // where two points of degree 1 need 4.
    const Damage cases[] = {
        {"U degree 0", [&](auto& b, std::size_t r) { put32(b, r, 0); }, "degree"},
        {"V point count 0", [&](auto& b, std::size_t r) { put32(b, r + 9 + 4, 0); },
         "point counts"},
        {"huge net",
         [&](auto& b, std::size_t r) {
             // Each count alone fits its field, but 0x10000 * 0x10000 is 2^32, which a 32-bit
             // product would wrap to 0.
             put32(b, r + 9, 0x10000);
             put32(b, r + 13, 0x10000);
         },
         "point counts"},
        {"weight rows without columns", [&](auto& b, std::size_t r) { put32(b, r + 17, 2); },
         "weight table"},
        {"U knot count past the bytes", [&](auto& b, std::size_t r) { put32(b, r + 25, 5); },
         "U knot count"},
        {"multiplicity sum", [&](auto& b, std::size_t r) { put32(b, r + 33 + 4 * 24 + 8, 1); },
         "multiplicity sum"},
        {"decreasing U knots",
         [&](auto& b, std::size_t r) {
             // Goes into the second U knot, 12 bytes after the first, and lies below it.
             const double down = -1.0;
             std::memcpy(b.data() + r + 33 + 4 * 24 + 12, &down, 8);
         },
         "knot"},
        {"truncated", [&](auto& b, std::size_t) { b.resize(b.size() - 5); }, ""},
    };
    for (const Damage& c : cases) {
        std::vector<unsigned char> damaged = bytes;
        c.apply(damaged, record);
        FILE* in = std::tmpfile();
        std::fwrite(damaged.data(), 1, damaged.size(), in);
        std::rewind(in);
        Kit_Stream reader(in, Kit_Stream::kRead);
        Kit_SmartPtr<Kit_Surface> out;
        EXPECT_NE(Kit_Surface::SerializeAny(reader, out), kitNoError) << c.name;
        // A failed read must not hand out a half-built surface.
        EXPECT_FALSE(out) << c.name;
        EXPECT_NE(reader.GetError().find(c.message), std::string::npos)
            << c.name << ": " << reader.GetError();
        std::fclose(in);
    }
}

}  // namespace
