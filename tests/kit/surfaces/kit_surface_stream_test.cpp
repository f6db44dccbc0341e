/*
 * Writes each sample surface to a temporary file and reads it back, then repeats the read on a
 * shortened record, which must fail and hand out no surface. SerializeAny works in both
 * directions: the mode of the stream decides whether its pointer is the source or the target.
 */
#include <gtest/gtest.h>

#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

TEST(SurfaceStream, EveryClassComesBackTheSame)
{
    for (const NamedSurface& c : AllSurfaces()) {
        Kit_SmartPtr<Kit_Surface> back;
        ASSERT_EQ(AnyRoundTrip(c.surface, back), kitNoError) << c.name;
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->GetType(), c.surface->GetType()) << c.name;
        EXPECT_EQ(back->IsTrimmed(), c.surface->IsTrimmed()) << c.name;
        double a[4], b[4];
        c.surface->GetTrimUVBox(a);
        back->GetTrimUVBox(b);
        // The box must come back exactly, while points may differ by rounding.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k], b[k]) << c.name;
        EXPECT_TRUE(SameOnGrid(*c.surface, *back, 1e-12)) << c.name;
    }
}

TEST(SurfaceStream, TruncatedRecordsOfEveryClassFail)
{
    for (const NamedSurface& c : AllSurfaces()) {
        FILE* file = std::tmpfile();
        Kit_Stream writer(file, Kit_Stream::kWrite);
        // SerializeAny may replace the pointer it gets, so it is given a copy and not the const
        // entry.
        Kit_SmartPtr<Kit_Surface> source = c.surface;
        ASSERT_EQ(Kit_Surface::SerializeAny(writer, source), kitNoError);
        const long size = std::ftell(file);
        std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
        std::rewind(file);
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        // Cut in the middle of the class's own data.
        FILE* cut = std::tmpfile();
        // Six bytes are less than one double.
        std::fwrite(bytes.data(), 1, bytes.size() - 6, cut);
        std::rewind(cut);
        Kit_Stream reader(cut, Kit_Stream::kRead);
        Kit_SmartPtr<Kit_Surface> out;
        EXPECT_NE(Kit_Surface::SerializeAny(reader, out), kitNoError) << c.name;
        EXPECT_FALSE(out) << c.name;
        std::fclose(cut);
    }
}

}  // namespace
