// The wire part of type-103 nodes: point groups, polyline groups with line
// and circle attributes, own colours, the continuation after each group,
// group colours, and cut or damaged wire parts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_node_103.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/v5/g5r_base_reader.h"
#include "tests/support/cgr_record_writer.h"

namespace {

using Pcatiav5r::Binary::g5r_ReadError;
using rivu_test::CgrWriter;
using rivu_test::InfoDouble;
using rivu_test::InfoInt;

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kKey = 777;
constexpr std::uint8_t kEnd = 0x99;  // no group, no flag byte: the wire part ends
const Kit_RGB kBlack(0, 0, 0, 255);
const Kit_RGB kRed(200, 10, 10, 255);
const Kit_RGB kGreen(10, 200, 10, 255);

void WritePoint(CgrWriter& w, std::uint8_t presence, const Kit_pnt& p, const Kit_RGB* colour = nullptr)
{
    w.U8(0).I32(7).Filler(1).U8(presence).Filler(1).Point(p.x, p.y, p.z);
    if (colour) w.Colour(colour->red(), colour->green(), colour->blue(), colour->alpha());
}

void WritePolyline(CgrWriter& w, std::int32_t id, const Bytes& attributes, int points)
{
    w.U8('R').I32(id).I16(static_cast<std::int16_t>(attributes.size())).Append(attributes);
    w.Escaped(points).Filler(1);
    for (int i = 0; i < points; ++i) w.Point(i, 2.0 * i, 3.0 * i);
}

void WriteColour(CgrWriter& w, const Kit_RGB& c) { w.Colour(c.red(), c.green(), c.blue(), c.alpha()); }

Bytes Line() { return {'3', '6'}; }

Bytes Circle()
{
    CgrWriter w;
    w.Text("37").FloatBig(1.5).FloatBig(-2.5).FloatBig(3.5).FloatBig(7.25);
    return w.Data();
}

struct WireSetup {
    int options = g5r_kCgrBuild;
    bool little = true;
    std::int32_t release = 11;
    std::int32_t servicePack = 0;
    std::int32_t key = kKey;
};

struct WireRead {
    g5r_CgrReader reader;
    Pcgrr::Cgr_node node;
    std::uint8_t mode = 0;

    const Kit_mesh& Mesh() const { return *node.geometry->mesh; }
    const Kit_mesh_face& Face(unsigned i) const { return *Mesh().GetFace(i); }
    const Kit_Info& Element(unsigned face, int i) const
    {
        return *Kit_Info::CheckedCast(Face(face).GetSubEntity(i)->get());
    }
};

std::unique_ptr<WireRead> ReadWires(const Bytes& bytes, const WireSetup& setup = {})
{
    auto read = std::make_unique<WireRead>();
    g5r_CgrReader& reader = read->reader;
    reader.options = setup.options;
    reader.release = setup.release;
    reader.servicePack = setup.servicePack;
    rivu_test::AimCgrReader(reader, bytes, setup.little);
    g5r_CgrGeometry& geometry = read->node.Geometry();
    if (reader.MeshQuery()) geometry.mesh = g5r_cgr_new_mesh(1, setup.key);
    read->mode = g5r_cgr_read_103_wires(reader, read->node, setup.key);
    return read;
}

std::int64_t Size(const Bytes& bytes) { return static_cast<std::int64_t>(bytes.size()); }

TEST(Node103Wires, ModeZeroIsOneByte)
{
    const Bytes bytes = {0, 0, 'R', 1};
    const auto read = ReadWires(bytes);
    EXPECT_EQ(read->mode, 0);
    EXPECT_EQ(read->reader.in.Offset(), 1);
    EXPECT_EQ(read->Mesh().GetNumFaces(), 0u);
}

// A point element is 20 bytes, 28 with the colour record that every
// presence value but 5 and 8 announces.
TEST(Node103Wires, PointElementsAndTheirColourRecords)
{
    struct Case {
        std::uint8_t presence;
        bool coloured;
    };
    for (const Case c : {Case{5, false}, Case{8, false}, Case{3, true}, Case{0, true}}) {
        SCOPED_TRACE(static_cast<int>(c.presence));
        CgrWriter w;
        w.U8(3).Escaped(1);
        WritePoint(w, c.presence, {1, 2, 3}, c.coloured ? &kRed : nullptr);
        const auto elementEnd = static_cast<std::int64_t>(w.Size());
        EXPECT_EQ(elementEnd - 2, c.coloured ? 28 : 20);
        w.U8(kEnd);
        const auto read = ReadWires(w.Data());
        EXPECT_EQ(read->reader.in.Offset(), elementEnd);
        ASSERT_EQ(read->Mesh().GetNumFaces(), 1u);
        EXPECT_EQ(read->Face(0).GetNumPoints(), 1);
        EXPECT_EQ(InfoInt(read->Element(0, 0), "Type"), 6);
        EXPECT_EQ(read->Element(0, 0).GetColor(), c.coloured ? kRed : Kit_RGB());
    }
}

// The face takes the last point's colour (none when that point had none);
// colour mode keeps the last colour read under the node's key.
TEST(Node103Wires, PointGroupColours)
{
    const auto write = [](bool lastColoured) {
        CgrWriter w;
        w.U8(3).Escaped(3);
        WritePoint(w, 3, {0, 0, 0}, &kRed);
        WritePoint(w, 3, {1, 0, 0}, &kGreen);
        WritePoint(w, lastColoured ? 3 : 8, {2, 0, 0}, lastColoured ? &kRed : nullptr);
        w.U8(kEnd);
        return w.Data();
    };
    const Bytes lastRed = write(true);
    const Bytes lastBare = write(false);
    const auto built = ReadWires(lastRed);
    EXPECT_EQ(built->Face(0).GetColor(), kRed);
    EXPECT_EQ(built->Mesh().GetNumVertices(), 3u);
    EXPECT_EQ(ReadWires(lastBare)->Element(0, 0).GetColorId(), -1);

    WireSetup colours;
    colours.options = g5r_kCgrColour;
    EXPECT_EQ(ReadWires(lastRed, colours)->reader.colourMap.at(kKey), kRed);
    EXPECT_EQ(ReadWires(lastBare, colours)->reader.colourMap.at(kKey), kGreen);
    colours.key = 0;
    EXPECT_TRUE(ReadWires(lastRed, colours)->reader.colourMap.empty());
}

Bytes LineAndCircle(bool little)
{
    CgrWriter w(little);
    w.U8(3).Zeros(2).Escaped(2);
    WritePolyline(w, 61, Line(), 2);
    WritePolyline(w, 62, Circle(), 3);
    w.U8(kEnd);
    return w.Data();
}

class Node103WiresOrder : public testing::TestWithParam<bool> {};

// The circle's floats are big-endian in either stream order.
TEST_P(Node103WiresOrder, PolylineGroupWithLineAndCircle)
{
    WireSetup setup;
    setup.little = GetParam();
    const Bytes bytes = LineAndCircle(setup.little);
    const auto read = ReadWires(bytes, setup);
    EXPECT_EQ(read->mode, 3);
    EXPECT_EQ(read->reader.in.Offset(), Size(bytes) - 1);
    EXPECT_EQ(read->reader.edgeCount, 2);
    ASSERT_EQ(read->Mesh().GetNumFaces(), 1u);
    const Kit_mesh_face& face = read->Face(0);
    ASSERT_EQ(face.GetNumPolylines(), 2);
    EXPECT_EQ(rivu_test::IndexList(*face.GetPolyline(1)), (std::vector<int>{2, 3, 4}));
    const Kit_pnt last = read->Mesh().GetVertexPosition(4);
    EXPECT_DOUBLE_EQ(last.y, 4.0);
    const Kit_Info& line = read->Element(0, 0);
    EXPECT_EQ(line.GetId(), 61);
    EXPECT_EQ(InfoInt(line, "CurveType"), 1);
    EXPECT_EQ(InfoInt(line, "Type"), 3);
    EXPECT_EQ(InfoInt(line, "COLOR"), 0);
    EXPECT_EQ(line.GetColor(), kBlack);
    const Kit_Info& circle = read->Element(0, 1);
    EXPECT_EQ(circle.GetId(), 62);
    EXPECT_EQ(InfoInt(circle, "CurveType"), 0);
    EXPECT_DOUBLE_EQ(InfoDouble(circle, "CenterX"), 1.5);
    EXPECT_DOUBLE_EQ(InfoDouble(circle, "CenterY"), -2.5);
    EXPECT_DOUBLE_EQ(InfoDouble(circle, "CenterZ"), 3.5);
    EXPECT_DOUBLE_EQ(InfoDouble(circle, "Radius"), 7.25);
}

INSTANTIATE_TEST_SUITE_P(StreamOrders, Node103WiresOrder, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param_info) {
                             return param_info.param ? "Little" : "Big";
                         });

TEST(Node103Wires, IndexAndColourModesReadTheSameBytes)
{
    const Bytes bytes = LineAndCircle(true);
    WireSetup index;
    index.options = g5r_kCgrIndex;
    const auto indexed = ReadWires(bytes, index);
    EXPECT_EQ(indexed->reader.in.Offset(), Size(bytes) - 1);
    EXPECT_EQ(indexed->node.geometry->elementKinds, (std::vector<std::int32_t>{3, 3}));
    EXPECT_EQ(indexed->node.geometry->pointTypes, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(indexed->reader.edgeCount, 2);

    WireSetup colour;
    colour.options = g5r_kCgrColour;
    const auto coloured = ReadWires(bytes, colour);
    EXPECT_EQ(coloured->reader.in.Offset(), Size(bytes) - 1);
    // No own colour: the ids are known, without a colour.
    const std::map<std::uint32_t, Kit_RGB> unset = {{61, Kit_RGB()}, {62, Kit_RGB()}};
    EXPECT_EQ(coloured->reader.colourMap, unset);
}

struct OwnColourCase {
    const char* name;
    std::uint8_t mode;
    bool little;
    std::int32_t release;
    std::uint8_t third;  // the third byte of the mark
    bool own;
};

// Mode 2 gives every polyline its own colour record; so does the mark F8 04
// 14 after the lone polyline of a group in big-endian streams of release 12
// service pack 40, and nowhere else.
TEST(Node103Wires, OwnColours)
{
    const std::vector<OwnColourCase> cases = {
        {"mode 2", 2, true, 11, 0x14, true},
        {"release 12 SP 40 big-endian", 3, false, 12, 0x14, true},
        {"another third byte", 3, false, 12, 0x15, false},
        {"little-endian", 3, true, 12, 0x14, false},
        {"release 13", 3, false, 13, 0x14, false},
    };
    for (const OwnColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        CgrWriter w(c.little);
        w.U8(c.mode).Escaped(1);
        WritePolyline(w, 70, Line(), 2);
        const auto elementEnd = static_cast<std::int64_t>(w.Size());
        if (c.mode == 2) {
            WriteColour(w, kRed);
        } else {
            w.U8(0xF8).U8(0x04).U8(c.third).U8(0x00).Filler(4);
        }
        w.U8(kEnd);
        WireSetup setup;
        setup.little = c.little;
        setup.release = c.release;
        setup.servicePack = 40;
        const auto read = ReadWires(w.Data(), setup);
        EXPECT_EQ(read->reader.in.Offset(), elementEnd + (c.own ? 8 : 0));
        const Kit_Info& element = read->Element(0, 0);
        EXPECT_EQ(InfoInt(element, "Type"), c.own ? 5 : 3);
        EXPECT_EQ(InfoInt(element, "COLOR"), c.own ? 1 : 0);
        if (c.mode == 2) {
            EXPECT_EQ(element.GetColor(), kRed);
        }
        if (c.mode != 2 && c.own) {
            EXPECT_EQ(element.GetColor(), Kit_RGB(255, 255, 255, -1));
        }
    }
}

struct ContinuationCase {
    const char* name;
    std::uint8_t mode;
    std::function<void(CgrWriter&)> after;  // what follows the first group
    unsigned faces;
    std::int64_t unread;  // bytes left after the wire part
};

// After each group: the next group follows at once when the byte after the
// next is 'R' or the next is 255 (not in mode 2, unless 255); a byte up to
// 80 is a flag byte with one colour record per set bit, and then 1 (with its
// byte, and four more after 255) or 0 ends the part while any other byte
// starts a group; any byte above 80 ends it.
TEST(Node103Wires, ContinuationAfterAGroup)
{
    const auto group = [](CgrWriter& w) {
        w.Escaped(1);
        WritePolyline(w, 81, Line(), 2);
    };
    const std::vector<ContinuationCase> cases = {
        {"count then R", 3, group, 2, 1},
        {"long count", 3, [](CgrWriter& w) { w.EscapedLong(1); WritePolyline(w, 82, Line(), 2); }, 2, 1},
        {"mode 2 ends at R", 2, group, 1, 1 + 1 + 4 + 2 + 2 + 1 + 1 + 24 + 1},
        {"above 80", 3, [](CgrWriter&) {}, 1, 1},
        {"flag, 1 and 255",
         3,
         [](CgrWriter& w) {
             w.U8(0x05);
             WriteColour(w, kRed);
             WriteColour(w, kGreen);
             w.U8(1).U8(255).I32(9);
         },
         1, 1},
        {"flag, 1 and a byte", 3, [](CgrWriter& w) { w.U8(0x10); WriteColour(w, kRed); w.U8(1).U8(7); }, 1, 1},
        {"flag then 0", 3, [](CgrWriter& w) { w.U8(0x10); WriteColour(w, kRed); w.U8(0); }, 1, 1},
        {"flag then a group",
         3,
         [](CgrWriter& w) {
             w.U8(0x10);
             WriteColour(w, kRed);
             w.Escaped(2);  // a count of 1 would end the part
             WritePolyline(w, 83, Line(), 2);
             WritePolyline(w, 84, Line(), 2);
         },
         2, 1},
        {"each flag byte counts its own bits",
         3,
         [](CgrWriter& w) {
             w.U8(0x10);
             WriteColour(w, kRed);
             w.Escaped(2);
             WritePolyline(w, 85, Line(), 2);
             WritePolyline(w, 86, Line(), 2);
             w.U8(0x01);
             WriteColour(w, kGreen);
             w.U8(1).U8(0);
         },
         2, 1},
    };
    for (const ContinuationCase& c : cases) {
        SCOPED_TRACE(c.name);
        CgrWriter w;
        w.U8(c.mode).Escaped(1);
        WritePolyline(w, 80, Line(), 2);
        if (c.mode == 2) WriteColour(w, kGreen);
        c.after(w);
        if (c.mode == 2 && c.faces == 2) WriteColour(w, kGreen);
        w.U8(kEnd);
        const Bytes bytes = w.Data();
        const auto read = ReadWires(bytes);
        EXPECT_EQ(read->Mesh().GetNumFaces(), c.faces);
        EXPECT_EQ(Size(bytes) - read->reader.in.Offset(), c.unread);
    }
}

// A flag byte's colour records give the group its colour: the last one read
// goes to every polyline without a colour of its own, in the mesh and in the
// colour map alike; a point group keeps its own.
TEST(Node103Wires, GroupColourAfterAFlagByte)
{
    CgrWriter w;
    w.U8(3).Escaped(2);
    WritePolyline(w, 91, Line(), 2);
    WritePolyline(w, 92, Circle(), 2);
    w.U8(0x05);
    WriteColour(w, kRed);
    WriteColour(w, kGreen);
    w.Escaped(2);  // a point group follows
    WritePoint(w, 3, {0, 0, 0}, &kGreen);
    WritePoint(w, 3, {0, 0, 0}, &kRed);
    w.U8(0x01);
    WriteColour(w, kGreen);
    w.U8(0);
    const Bytes bytes = w.Data();

    const auto built = ReadWires(bytes);
    EXPECT_EQ(built->reader.in.Offset(), Size(bytes));
    ASSERT_EQ(built->Mesh().GetNumFaces(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(built->Element(0, i).GetColor(), kGreen);
        EXPECT_EQ(InfoInt(built->Element(0, i), "COLOR"), 1);
    }
    EXPECT_EQ(built->Element(1, 0).GetColor(), kRed);

    WireSetup colour;
    colour.options = g5r_kCgrColour;
    const auto coloured = ReadWires(bytes, colour);
    const std::map<std::uint32_t, Kit_RGB> expected = {{91, kGreen}, {92, kGreen}, {kKey, kRed}};
    EXPECT_EQ(coloured->reader.colourMap, expected);
}

// A polyline's own colour wins over the group colour.
TEST(Node103Wires, OwnColourIsKeptAfterAFlagByte)
{
    CgrWriter w(false);
    w.U8(3).Escaped(1);
    WritePolyline(w, 93, Line(), 2);
    w.U8(0xF8).U8(0x04).U8(0x14).U8(0x00).Filler(4);
    w.U8(0x01);
    WriteColour(w, kGreen);
    w.U8(0);
    WireSetup setup;
    setup.little = false;
    setup.release = 12;
    setup.servicePack = 40;
    const auto read = ReadWires(w.Data(), setup);
    EXPECT_EQ(read->Element(0, 0).GetColor(), Kit_RGB(255, 255, 255, -1));
}

// Data that ends after a whole polyline ends the wire part with what was
// read, in every mode; data that ends inside one is a read error.
TEST(Node103Wires, DataEndInsideAGroup)
{
    CgrWriter w;
    w.U8(3).Escaped(3);
    WritePolyline(w, 95, Line(), 2);
    WritePolyline(w, 96, Circle(), 2);
    const Bytes whole = w.Data();
    const Bytes padded = w.Zeros(4).Data();  // zeros up to the end, as streams are padded
    for (const int options : {g5r_kCgrBuild, g5r_kCgrColour, g5r_kCgrIndex}) {
        SCOPED_TRACE(options);
        WireSetup setup;
        setup.options = options;
        for (const Bytes& bytes : {whole, padded}) {
            const auto read = ReadWires(bytes, setup);
            EXPECT_EQ(read->reader.in.Offset(), Size(bytes));
            EXPECT_EQ(read->reader.edgeCount, 2);
            if (read->reader.MeshQuery()) {
                EXPECT_EQ(read->Face(0).GetNumPolylines(), 2);
            }
        }
        const Bytes cut(whole.begin(), whole.end() - 5);
        EXPECT_THROW(ReadWires(cut, setup), g5r_ReadError);
    }
}

// An own colour read just before the data end is kept.
TEST(Node103Wires, OwnColourAtTheDataEnd)
{
    CgrWriter w;
    w.U8(2).Escaped(1);
    WritePolyline(w, 94, Line(), 2);
    WriteColour(w, kRed);
    w.Zeros(2);
    const Bytes bytes = w.Data();
    const auto built = ReadWires(bytes);
    EXPECT_EQ(built->reader.in.Offset(), Size(bytes));
    EXPECT_EQ(built->Element(0, 0).GetColor(), kRed);
    WireSetup colour;
    colour.options = g5r_kCgrColour;
    EXPECT_EQ(ReadWires(bytes, colour)->reader.colourMap.at(94), kRed);
}

// Each byte of a wire part of every kind replaced by values that break
// counts, kinds and flags: the read ends or raises a read error.
TEST(Node103Wires, DamagedBytesOnlyEverRaiseReadErrors)
{
    CgrWriter w;
    w.U8(3).Zeros(1).Escaped(2);
    WritePolyline(w, 97, Line(), 2);
    WritePolyline(w, 98, Circle(), 1);
    w.Escaped(2);
    WritePoint(w, 3, {1, 1, 1}, &kRed);
    WritePoint(w, 5, {2, 2, 2});
    w.EscapedLong(0).U8(0x46);
    for (int i = 0; i < 3; ++i) WriteColour(w, kGreen);
    w.U8(1).U8(0);
    const Bytes intact = w.Data();
    for (std::size_t i = 0; i < intact.size(); ++i) {
        for (const std::uint8_t value : {0x00, 0x01, 0x02, 0x52, 0x7F, 0xFF}) {
            Bytes damaged = intact;
            damaged[i] = value;
            for (const int options : {g5r_kCgrBuild, g5r_kCgrColour, g5r_kCgrIndex}) {
                WireSetup setup;
                setup.options = options;
                try {
                    ReadWires(damaged, setup);
                } catch (const g5r_ReadError&) {
                }
            }
        }
    }
}

}  // namespace
