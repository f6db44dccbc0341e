// The bodies that end a group record: the placement body with its matrix
// and child count, and the appearance body with its rendering numbers and
// texture picture, read into a Kit_material.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/cgr/g5r_cgr_bmp.h"
#include "kit/cgr/g5r_cgr_group_bodies.h"
#include "kit/model/kit_material.h"
#include "tests/support/cgr_test_reader.h"
#include "tests/support/v5_byte_writer.h"

namespace {

using rivu_test::ByteWriter;
using rivu_test::CgrEscaped;
using rivu_test::CgrFloat;
using rivu_test::CgrTestCursor;

// Sixteen floats by rows: axes with an unused fourth float, origin and scale.
void Matrix(ByteWriter& w)
{
    // The axes are a quarter turn about z, so rows and columns cannot be confused unnoticed: read
    // transposed, the y of the first axis would be -1 instead of 1. The 99s would turn up in an
    // axis or the origin if the fourth float of a row were not stepped over.
    const float m[16] = {0, 1, 0, 99, -1, 0, 0, 99, 0, 0, 1, 99, 10, 20, 30, 2};
    for (const float v : m) CgrFloat(w, v);
}

void ExpectMatrix(const Kit_transfo& t)
{
    EXPECT_EQ(t.GetX().y, 1.0);
    EXPECT_EQ(t.GetY().x, -1.0);
    EXPECT_EQ(t.GetZ().z, 1.0);
    EXPECT_EQ(t.GetOrigin().x, 10.0);
    EXPECT_EQ(t.GetOrigin().z, 30.0);
    EXPECT_EQ(t.GetScale(), 2.0);
}

// The end of a body of type 98: a record prefix with key 9, then the next
// record's type byte.
void BodyEnd(ByteWriter& w) { w.U8(1).U8(9).U8(97); }

TEST(CgrGroupBodiesTest, PlacementBody)
{
    const struct {
        const char* what;
        // Selects what follows: 1 a matrix and then the child count, 255 the child count at once
        // as an int, 0 no matrix.
        std::uint8_t lead;
        std::int32_t type;
        // Here -1 means that no count is read and the caller's value stays as it was.
        std::int32_t children;
    } cases[] = {
        {"matrix and child count", 1, 98, 3},
        {"child count in the lead", 255, 98, 4},
        {"neither", 0, 98, -1},
        {"type 102 ends after the count", 1, 102, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteWriter w(true);
        w.U8(c.lead);
        if (c.lead == 1) Matrix(w);
        if (c.lead == 255) {
            w.U32(4);
        } else if (c.children >= 0) {
            // A byte of 255 announces a four-byte count. In the 255 case above the lead itself
            // plays that part, so only the int is written.
            w.U8(0xFF).U32(static_cast<std::uint32_t>(c.children));
        } else {
            // This zero stands where the 255 would be and means no count, not a count of zero: the
            // result stays -1.
            w.U8(0);
        }
        if (c.type == 102) {
            w.U8(1).U8(9);  // no prefix is read: these bytes stay
        } else {
            BodyEnd(w);
        }
        CgrTestCursor cursor(w.Take());
        Pcgrr::Cgr_node node;
        // Starts at -1 so that a count left alone can be told from one that was read.
        std::int32_t children = -1;
        std::vector<std::int32_t> keys;
        EXPECT_EQ(g5r_cgr_read_group_placement_body(cursor.reader, &node, 0, 0, children, c.type, keys), 0);
        EXPECT_EQ(children, c.children);
        if (c.children >= 0) {
            EXPECT_EQ(node.childCount, c.children);
        }
        if (c.lead == 1) ExpectMatrix(node.placement);
        if (c.type == 102) {
            EXPECT_TRUE(keys.empty());
            EXPECT_EQ(cursor.reader.in.PeekByte(), 1);
        } else {
            // The key comes from the record prefix, and the cursor must stop on the next record's
            // type byte without consuming it. One byte too many or too few in the body would show
            // here.
            EXPECT_EQ(keys, std::vector<std::int32_t>{9});
            EXPECT_EQ(cursor.reader.in.PeekByte(), 97);
        }
    }
}

// The defaults describe a complete body: texture, picture and matrix. Tests change single fields,
// and AppearanceBody writes the matching bytes.
struct Appearance {
    std::int32_t release = 19;
    std::uint8_t lead = 0;       // 2: no appearance
    std::uint8_t texture = 1;    // t
    bool image = true;
    // Three bytes a pixel: 2 x 2 x 3 = 12.
    std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::int32_t width = 2, height = 2;
    bool matrix = true;
};

// Writes the body in the order the reader takes it. Each optional part must match the flag byte
// before it, since a part too many would shift all that follows, down to the child count and the
// end.
std::vector<std::uint8_t> AppearanceBody(const Appearance& a)
{
    ByteWriter w(true);
    w.U8(1);
    // 300 does not fit in one byte, so the count takes its long form.
    CgrEscaped(w, 300);             // a count after the leading 1
    if (a.lead == 2) {
        w.U8(2).U8(0);
    } else {
        w.Filler(41, 0x11);
        // In order: luminosity, contrast, shininess, transparency, reflectivity. All five are
        // exact in binary, so the tests can compare them with EXPECT_EQ after the change to
        // double.
        for (const float v : {0.5f, 0.25f, 0.75f, 0.125f, 0.875f}) CgrFloat(w, v);
        w.U8(a.texture);
        if (a.texture == 0) {
            w.Filler(85).U8(a.matrix ? 1 : 0);
            if (a.matrix) Matrix(w);
        } else {
            w.U8(1);
            CgrEscaped(w, 4);       // a count after the byte 1
            if (a.image) {
                CgrEscaped(w, 3);   // one count below release 14, two from it
                // The release given here must also be given to the cursor; otherwise the reader
                // would take the width for the second count, or the reverse.
                if (a.release >= 14) CgrEscaped(w, 5);
                CgrEscaped(w, a.width);
                CgrEscaped(w, a.height);
                // The pixel count is stored on its own and is not derived from width and height,
                // so a picture of width 0 can still carry 12 bytes.
                CgrEscaped(w, static_cast<std::int32_t>(a.pixels.size()));
                w.Filler(10).Bytes(a.pixels);
                // The name is preceded by its length, 7 for "tex.bmp".
                w.U8(7).Text("tex.bmp");
                w.Filler(5, 0);
            } else {
                w.U8(0).Filler(4);  // the zero is the first of five bytes
            }
            w.U8(1).U8(0);          // repeat u, repeat v
            w.Filler(78).U8(a.matrix ? 1 : 0);
            if (a.matrix) Matrix(w);
        }
    }
    w.U8(0xFF).U32(2);              // child count
    BodyEnd(w);
    return w.Take();
}

// Falls back to an empty material when the node has none, so the test reports a failure and goes
// on instead of dereferencing null. The fallback is static because a reference to it is returned.
const Kit_material& MaterialOf(const Pcgrr::Cgr_node& node)
{
    const Kit_material* material = Kit_material::CheckedCast(node.attached.get());
    EXPECT_NE(material, nullptr);
    static const Kit_material none;
    return material ? *material : none;
}

TEST(CgrGroupBodiesTest, AppearanceWithATexturePicture)
{
    // One release on each side of 14, where the second count before the width appears.
    for (const std::int32_t release : {13, 19}) {
        SCOPED_TRACE(release);
        Appearance a;
        a.release = release;
        CgrTestCursor cursor(AppearanceBody(a), release);
        Pcgrr::Cgr_node node;
        std::int32_t children = -1;
        std::vector<std::int32_t> keys;
        g5r_cgr_read_group_appearance_body(cursor.reader, &node, 0, 0, children, 98, keys);
        EXPECT_EQ(children, 2);
        EXPECT_EQ(keys, std::vector<std::int32_t>{9});
        EXPECT_EQ(cursor.reader.in.PeekByte(), 97);
        const Kit_material& m = MaterialOf(node);
        EXPECT_EQ(m.luminosity, 0.5);
        EXPECT_EQ(m.contrast, 0.25);
        EXPECT_EQ(m.shininess, 0.75);
        EXPECT_EQ(m.transparency, 0.125);
        EXPECT_EQ(m.reflectivity, 0.875);
        EXPECT_TRUE(m.repeat_u);
        EXPECT_FALSE(m.repeat_v);
        EXPECT_EQ(m.texture_file.Utf8(), "tex.bmp");
        ASSERT_NE(m.image, nullptr);
        EXPECT_EQ(m.image->width, 2);
        EXPECT_EQ(m.image->height, 2);
        EXPECT_EQ(m.image->kind, 2);
        std::vector<std::uint8_t> bmp;
        // The expected bytes come from the same builder the header names, so this checks that the
        // pixels reach it and the result is stored whole, not the BMP format itself.
        ASSERT_EQ(g5r_make_bmp_image(2, 2, a.pixels, bmp), 1);
        ASSERT_EQ(m.image->bytes.size(), bmp.size());
        for (std::size_t i = 0; i < bmp.size(); ++i) {
            EXPECT_EQ(static_cast<std::uint8_t>(m.image->bytes[static_cast<unsigned>(i)]), bmp[i]);
        }
        ExpectMatrix(node.placement);
    }
}

TEST(CgrGroupBodiesTest, AppearanceForms)
{
    const struct {
        const char* what;
        Appearance a;
        bool material;    // rendering numbers read
        bool placement;   // matrix assigned
        bool image;
    } cases[] = {
        {"no appearance after the byte 2", [] { Appearance a; a.lead = 2; return a; }(), false, false, false},
        {"no texture: the matrix is skipped", [] { Appearance a; a.texture = 0; return a; }(), true, false, false},
        {"texture without image", [] { Appearance a; a.image = false; return a; }(), true, true, false},
        {"picture of width 0", [] { Appearance a; a.width = 0; return a; }(), true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CgrTestCursor cursor(AppearanceBody(c.a));
        Pcgrr::Cgr_node node;
        std::int32_t children = -1;
        std::vector<std::int32_t> keys;
        g5r_cgr_read_group_appearance_body(cursor.reader, &node, 0, 0, children, 98, keys);
        EXPECT_EQ(children, 2);
        // Holds for every form: bytes that are not kept, such as the matrix of a body without
        // texture, must still be consumed.
        EXPECT_EQ(cursor.reader.in.PeekByte(), 97);
        const Kit_material& m = MaterialOf(node);
        // A material is attached even when no appearance follows; its numbers then stay at 0.
        // Likewise a scale of 1 shows a placement that was never assigned, against 2 from Matrix.
        EXPECT_EQ(m.luminosity, c.material ? 0.5 : 0.0);
        EXPECT_EQ(node.placement.GetScale(), c.placement ? 2.0 : 1.0);
        EXPECT_EQ(m.image != nullptr, c.image);
        if (m.image) {
            // A failed build leaves the sizes and the kind, and no bytes.
            EXPECT_EQ(m.image->width, 0);
            EXPECT_EQ(m.image->kind, 2);
            EXPECT_EQ(m.image->bytes.size(), 0u);
        }
        if (!c.image) {
            EXPECT_EQ(m.texture_file.Utf8(), "");
        }
    }
    // With the skip flag the block stops after the rendering numbers and t.
    ByteWriter w(true);
    // The leading 0 has no count after it, unlike the leading 1 in AppearanceBody, so the 41 bytes
    // start at once.
    w.U8(0).Filler(41, 0x11);
    for (int i = 0; i < 5; ++i) CgrFloat(w, 1.0f);
    // Although t is 1, the child count follows directly: with the flag set no texture block is
    // expected.
    w.U8(1).U8(0xFF).U32(6);
    BodyEnd(w);
    CgrTestCursor skipped(w.Take());
    Pcgrr::Cgr_node node;
    std::int32_t children = -1;
    std::vector<std::int32_t> keys;
    g5r_cgr_read_group_appearance_body(skipped.reader, &node, 1, 0, children, 98, keys);
    EXPECT_EQ(children, 6);
    EXPECT_EQ(skipped.reader.in.PeekByte(), 97);
}

TEST(CgrGroupBodiesTest, NullNodeReadsTheSameBytes)
{
    // Without a node there is nowhere to store a material or matrix, yet the child count and the
    // stopping place must equal those of a normal read.
    CgrTestCursor cursor(AppearanceBody(Appearance()));
    std::int32_t children = -1;
    std::vector<std::int32_t> keys;
    g5r_cgr_read_group_appearance_body(cursor.reader, nullptr, 0, 0, children, 98, keys);
    EXPECT_EQ(children, 2);
    EXPECT_EQ(cursor.reader.in.PeekByte(), 97);
}

TEST(CgrGroupBodiesTest, HostilePictureSizesAreRefused)
{
    // A pixel count past the data, or negative, is refused before any copy.
    for (const std::int32_t count : {-1, 1 << 30}) {
        // The body is valid up to the pixel count, with a plausible 2 x 2 picture, so the count
        // alone causes the refusal. Only 22 bytes follow it, far fewer than 1 << 30.
        ByteWriter w(true);
        w.U8(0).Filler(41, 0x11);
        for (int i = 0; i < 5; ++i) CgrFloat(w, 1.0f);
        w.U8(1).U8(0);
        CgrEscaped(w, 3);
        CgrEscaped(w, 5);
        CgrEscaped(w, 2);
        CgrEscaped(w, 2);
        CgrEscaped(w, count, true);
        w.Filler(10).Filler(12);
        CgrTestCursor cursor(w.Take());
        Pcgrr::Cgr_node node;
        std::int32_t children = -1;
        std::vector<std::int32_t> keys;
        EXPECT_THROW(g5r_cgr_read_group_appearance_body(cursor.reader, &node, 0, 0, children, 98, keys),
                     Pcatiav5r::Binary::g5r_ReadError)
            << count;
    }
}

}  // namespace
