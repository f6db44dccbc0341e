// The pictures and OLE sites of a drawing view: image files found by their
// signature, raw bitmaps turned into BMP files, OLE previews taken as they
// are, sizes and scales, and the blocks that would lead outside themselves.
#include "kit/drawing_reader/g5r_drw_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/drawings/g5r_drawing_state.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_base_reader.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::SpecLink;
using rivu_test::SpecReal;

using Bytes = std::vector<std::uint8_t>;

// A literal passed here ends at its first zero byte, so the blocks below add their zeros as Bytes.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Puts the parts end to end, so offsets in a block are sums of the part lengths. Bytes(10, 0) is
// ten zero bytes, while {0, 2, 2, 12} lists its bytes one by one.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The 8-byte signature of a PNG file.
const Bytes kPngStart = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The two overloads bring a kept picture and an expected block to one type. The strings carry
// their length, so zero bytes are compared too.
std::string AsText(const Kit_tab<char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Each test starts with one empty view. Picture hangs picture objects on it and Read turns them
// into image records.
class DrawingPictures : public testing::Test {
protected:
    void SetUp() override
    {
        // The drawing state, the reader and the diagnostics are shared by the whole process, so
        // they are cleared around each test.
        g5r_drawing_state().reset();
        kit_reading_diagnostics().Clear();
        // Kept as a pointer while Picture adds more objects, so it relies on the store leaving its
        // objects where they are.
        view = &store.Add();
    }
    void TearDown() override
    {
        g5r_drawing_state().reset();
        // ReadingLeavesTheSharedReaderAlone points the reader at a local vector that is gone by
        // now; the next test must not inherit it.
        g5r_reader().Reset();
        kit_reading_diagnostics().Clear();
    }

    // A picture of the view's list with its data block (none when null).
    g5r_SpecObject& Picture(const char* list, const Bytes* data)
    {
        g5r_SpecObject& picture = store.Add();
        // Null leaves the attribute out altogether, which differs from an empty block: that one
        // adds an attribute without values.
        if (data != nullptr) {
            std::vector<g5r_SpecValue> values;
            for (std::uint8_t b : *data) values.push_back(rivu_test::SpecChar(b));
            // The data attribute depends on the list: "Bitmap" for "PictureList", "BitmapData" for
            // any other, here "OLESiteList".
            AddAttributeValues(picture,
                               std::string(list) == "PictureList" ? "Bitmap" : "BitmapData",
                               std::move(values));
        }
        g5r_SpecAttribute* attribute = nullptr;
        // The first picture creates the list attribute and later ones append to it, so the links
        // keep the order of the calls.
        if (g5r_spec_find_attribute(view, list, attribute) == 1)
            attribute->values.push_back(SpecLink(picture));
        else
            AddAttribute(*view, list, SpecLink(picture));
        return picture;
    }

    Kit_StatusValue Read() { return g5r_drw_read_pictures(view, pictures); }

    rivu_test::SpecObjectStore store;
    g5r_SpecObject* view = nullptr;
    Kit_tab<Kit_ImageRecord> pictures;
};

TEST_F(DrawingPictures, ImageFilesFoundByTheirSignature)
{
    struct Case {
        const char* what;
        Bytes block;
        int format;
        std::size_t from;  // where the kept file starts in the block
    };
    const Bytes pngFile = Join({kPngStart, Text("IHDR....IEND")});
    const Bytes jpegFile = Join({{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}, Text("JFIF"), {0, 1, 2}});
    // The kept file starts a little before the matched text, where the format's first bytes are.
    // With ten filler bytes "PNG" stands at 11 and the file starts at 10. With two signatures the
    // second starts at 8 + 3 = 11. JFIF at 6 goes back to 0.
    const Case cases[] = {
        {"PNG signature at 10", Join({Bytes(10, 0xAA), pngFile}), g5r_kPicturePng, 10},
        {"JFIF text at 6: the whole block", jpegFile, g5r_kPictureJpeg, 0},
        {"CGM driver text", Join({Bytes(5, 1), Text("xx 3D PLM CGM Driver v1")}), g5r_kPictureCgm,
         5},
        {"older CGM driver text", Join({Text("abcCATIA V5 CGM Driver"), Bytes(4, 0)}),
         g5r_kPictureCgm, 0},
        {"the last PNG match wins", Join({kPngStart, Bytes(3, 0), kPngStart, Bytes(2, 0)}),
         g5r_kPicturePng, 11},
        {"PNG ahead of JFIF", Join({jpegFile, Bytes(4, 0), pngFile}), g5r_kPicturePng,
         jpegFile.size() + 4},
        // Closer to the start than the bytes before it: taken from the start.
        {"PNG text at 0", Join({Text("PNG"), Bytes(4, 7)}), g5r_kPicturePng, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pictures = Kit_tab<Kit_ImageRecord>();
        // Picture appends to the current view's list, so on the same view the blocks of earlier
        // cases would be read again.
        view = &store.Add();
        Picture("PictureList", &c.block);
        ASSERT_EQ(Read().code(), 0);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].kind, c.format);
        EXPECT_EQ(AsText(pictures[0].bytes),
                  AsText(Bytes(c.block.begin() + c.from, c.block.end())));
    }
}

TEST_F(DrawingPictures, SignatureEndingTheBlockIsNotSearched)
{
    // The search stops before the last position a signature fits in.
    const Bytes block = Join({Bytes(20, 0), Text("JFIF")});
    Picture("PictureList", &block);
    ASSERT_EQ(Read().code(), 0);
    // No signature: read as a raw bitmap, whose size 0 x 0 makes no image.
    EXPECT_EQ(pictures.size(), 0u);
}

TEST_F(DrawingPictures, OleSiteTakenAsItIs)
{
    // The PNG signature at 4 must not cut anything off: all 4 + 8 + 6 = 18 bytes are kept, and the
    // kind stays OLE.
    const Bytes block = Join({Bytes(4, 9), kPngStart, Bytes(6, 1)});
    Picture("OLESiteList", &block);
    ASSERT_EQ(Read().code(), 0);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].kind, g5r_kPictureOle);
    EXPECT_EQ(AsText(pictures[0].bytes), AsText(block));
}

TEST_F(DrawingPictures, PositionSizeAndScale)
{
    const Bytes block = Join({kPngStart, Bytes(4, 0)});
    g5r_SpecObject& picture = Picture("PictureList", &block);
    AddAttribute(picture, "XPos", SpecReal(12.5));
    AddAttribute(picture, "YPos", SpecReal(-3));
    AddAttribute(picture, "Width", SpecReal(100));
    AddAttribute(picture, "Height", SpecReal(30));
    AddAttribute(picture, "OriginalWidth", SpecReal(50));
    AddAttribute(picture, "OriginalHeight", SpecReal(0));  // no scale from 0
    g5r_SpecObject& bare = Picture("PictureList", &block);
    AddAttribute(bare, "OriginalWidth", SpecReal(20));  // without a width: scale 0
    ASSERT_EQ(Read().code(), 0);
    ASSERT_EQ(pictures.size(), 2u);
    const Kit_ImageRecord& p = pictures[0];
    EXPECT_EQ(p.position.x, 12.5);
    EXPECT_EQ(p.position.y, -3.0);
    EXPECT_EQ(p.position.z, 0.0);
    EXPECT_EQ(p.pixmapX, 100.0);
    EXPECT_EQ(p.pixmapY, 30.0);
    // Width over original width, 100 / 50. The original height of 0 is not divided by and leaves
    // the scale at 1.
    EXPECT_EQ(p.scaleX, 2.0);
    EXPECT_EQ(p.scaleY, 1.0);
    // The missing width counts as 0, so 0 / 20 gives 0 and not the 1 of a missing original size.
    EXPECT_EQ(pictures[1].scaleX, 0.0);
    EXPECT_EQ(pictures[1].pixmapX, 0.0);
}

TEST_F(DrawingPictures, RawBitmapBecomesABmpFile)
{
    const Bytes pixels = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    // After a leading byte come width 2, height 2 and the pixel byte count 12 = 2 x 2 x 3, then
    // ten more bytes and the pixels.
    const Bytes block = Join({{0, 2, 2, 12}, Bytes(10, 0), pixels});
    Picture("PictureList", &block);
    ASSERT_EQ(Read().code(), 0);
    ASSERT_EQ(pictures.size(), 1u);
    // The 54 bytes ahead of the pixels are the BMP file header (14) and info header (40). Width
    // and height are little-endian at 18 and 22, so the low byte alone shows a 2.
    const Kit_tab<char>& bmp = pictures[0].bytes;
    EXPECT_EQ(pictures[0].kind, g5r_kPictureBmp);
    ASSERT_EQ(bmp.size(), 54u + 2 * 8);  // two rows of 6 bytes padded to 8
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(static_cast<std::uint8_t>(bmp[18]), 2);  // width
    EXPECT_EQ(static_cast<std::uint8_t>(bmp[22]), 2);  // height
    EXPECT_EQ(g5r_drw_view_tally(-1), nullptr) << "nothing counted between views";
}

TEST_F(DrawingPictures, BlocksLeadingOutsideThemselvesAreSkipped)
{
    struct Case {
        const char* what;
        Bytes block;
    };
    // A byte of 255 announces a four-byte value, so {0, 255, 1} ends inside it. A size of 200 x
    // 200 needs 120000 bytes against the 12 given. The huge size is 0x7FFFFFFF both ways, and with
    // three bytes a pixel the product exceeds a signed 64-bit integer.
    const Case cases[] = {
        {"pixel count beyond the block", Join({{0, 2, 2, 200}, Bytes(10, 0), Bytes(12, 1)})},
        {"header cut short", Bytes{0, 2, 2}},
        {"long count cut short", Bytes{0, 255, 1}},
        {"pixels too few for the size", Join({{0, 200, 200, 12}, Bytes(10, 0), Bytes(12, 1)})},
        {"huge size", Join({{0, 255, 0xFF, 0xFF, 0xFF, 0x7F, 255, 0xFF, 0xFF, 0xFF, 0x7F, 12},
                            Bytes(10, 0),
                            Bytes(12, 1)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pictures = Kit_tab<Kit_ImageRecord>();
        view = &store.Add();
        Picture("PictureList", &c.block);
        // A skipped block is no failure: the status stays 0 and the list stays empty.
        EXPECT_EQ(Read().code(), 0);
        EXPECT_EQ(pictures.size(), 0u);
    }
    // Checked once after the loop, so it proves that at least one case left a message, not which.
    EXPECT_FALSE(kit_reading_diagnostics().Kept().empty());
}

TEST_F(DrawingPictures, NegativeSizeStopsTheReading)
{
    const Bytes png = Join({kPngStart, Bytes(2, 0)});
    // Width -1: the long form of the compact integer.
    const Bytes negative =
        Join({{0, 255, 0xFF, 0xFF, 0xFF, 0xFF, 2, 12}, Bytes(10, 0), Bytes(12, 1)});
    // The order matters: the two pictures ahead of the negative one are passed, and the PNG and
    // the OLE site after it are never reached.
    Picture("PictureList", &png);
    Picture("PictureList", nullptr);  // no data: skipped
    Picture("PictureList", &negative);
    Picture("PictureList", &png);
    Picture("OLESiteList", &png);
    // Pictures are counted under the current view's id, so it must be set before reading for the
    // tally below to exist.
    g5r_drw_set_current_view(view->objectId);
    EXPECT_EQ(Read().code(), -1);
    g5r_drw_set_current_view(-1);
    EXPECT_EQ(pictures.size(), 1u) << "what came before stays";
    const g5r_DrwViewTally* tally = g5r_drw_view_tally(view->objectId);
    ASSERT_NE(tally, nullptr);
    // Of the five pictures only the first PNG counts; neither the one without data nor the
    // negative one does.
    EXPECT_EQ(tally->Count(g5r_DrwElement::Picture), 1);
}

TEST_F(DrawingPictures, ReadingLeavesTheSharedReaderAlone)
{
    // Must outlive the checks below, since the reader works on these bytes in place: Begin() is
    // compared with outer.data().
    const Bytes outer = {1, 2, 3, 4};
    g5r_reader().Init(outer);
    g5r_reader().SetByteOrder(1);
    g5r_reader().Seek(2);
    // A 1 x 1 raw bitmap with 3 pixel bytes, whose header has to be decoded, unlike a file found
    // by its signature.
    const Bytes block = Join({{0, 1, 1, 3}, Bytes(10, 0), Bytes{1, 2, 3}});
    Picture("PictureList", &block);
    ASSERT_EQ(Read().code(), 0);
    EXPECT_EQ(pictures.size(), 1u);
    // Start, offset and byte order are checked apart, as restoring one does not restore the
    // others.
    EXPECT_EQ(g5r_reader().Begin(), outer.data());
    EXPECT_EQ(g5r_reader().Offset(), 2);
    EXPECT_EQ(g5r_reader().ByteOrder(), 1);
}

}  // namespace
