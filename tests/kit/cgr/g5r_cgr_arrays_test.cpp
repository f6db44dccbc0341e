// The packed arrays of CGR nodes: index arrays in bytes and in bit fields,
// escaped index arrays, vertex blocks with their component codes, texture
// coordinates and compressed normals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/cgr/g5r_cgr_arrays.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_mesh_face.h"
#include "tests/support/cgr_test_reader.h"
#include "tests/support/v5_byte_writer.h"

namespace {

using rivu_test::ByteWriter;
using rivu_test::CgrEscaped;
using rivu_test::CgrFloat;
using rivu_test::CgrTestCursor;

// Values of `width` bits packed least significant bit first into 32-bit
// words of the stream's order.
std::vector<std::uint8_t> BitFields(const std::vector<std::uint32_t>& values, unsigned width,
                                    bool little)
{
    std::vector<std::uint32_t> words(1, 0);
    unsigned used = 0;
    for (const std::uint32_t value : values) {
        for (unsigned b = 0; b < width; ++b) {
            if (used == 32) {
                words.push_back(0);
                used = 0;
            }
            words.back() |= ((value >> b) & 1u) << used;
            ++used;
        }
    }
    ByteWriter w(little);
    for (const std::uint32_t word : words) w.U32(word);
    return w.Take();
}

Kit_SmartPtr<Kit_mesh> MeshOf(unsigned vertices)
{
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(3, 1);
    for (unsigned i = 0; i < vertices; ++i) {
        const Kit_pnt p(i, 0, 0);
        mesh->AddVertex(&p, nullptr, nullptr, 0, 0);
    }
    return mesh;
}

std::vector<int> Vec(const Kit_MeshIndices& indices) { return {indices.begin(), indices.end()}; }

// Triangles of a face with its strips and fans turned into triangles.
Kit_MeshIndices Corners(const Kit_mesh_face& face)
{
    Kit_MeshIndices corners = face.GetTriangles();
    face.ExplodeStrips(&corners);
    face.ExplodeFans(&corners);
    return corners;
}

TEST(CgrArraysTest, IndexArraysInBytes)
{
    // One triangle (0 1 2), a strip (0 1 2 3) and a fan (3 0 1). Lengths are
    // escaped counts from release 19 and ranged values below; indices are
    // ranged values.
    const struct {
        const char* what;
        std::int32_t release;
        std::int64_t range;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"release 19, 1-byte indices", 19, 4, {4, 3, 0, 1, 2, 0, 1, 2, 3, 3, 0, 1}},
        {"release 18, 1-byte lengths", 18, 4, {4, 3, 0, 1, 2, 0, 1, 2, 3, 3, 0, 1}},
        {"release 18, 2-byte lengths", 18, 300,
         {0, 4, 0, 3, 0, 0, 0, 1, 0, 2, 0, 0, 0, 1, 0, 2, 0, 3, 0, 3, 0, 0, 0, 1}},
        {"release 19, escaped lengths, 2-byte indices", 19, 300,
         {4, 3, 0, 0, 0, 1, 0, 2, 0, 0, 0, 1, 0, 2, 0, 3, 0, 3, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = c.bytes;
        bytes.push_back(0xEE);
        CgrTestCursor cursor(bytes, c.release, false);
        Kit_SmartPtr<Kit_mesh> mesh = MeshOf(4);
        Kit_mesh_face face(mesh.get());
        const Kit_pnt normal(0, 0, 1);
        EXPECT_EQ(g5r_cgr_decode_index_arrays(cursor.reader, &face, c.range, 1, 1, 1, &normal), 10);
        EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
        EXPECT_EQ(Vec(Corners(face)), (std::vector<int>{0, 1, 2, 0, 1, 2, 1, 3, 2, 3, 0, 1}));
        EXPECT_EQ(face.GetNormal().z, 1.0);
        // A null face reads the same bytes.
        CgrTestCursor again(bytes, c.release, false);
        EXPECT_EQ(g5r_cgr_decode_index_arrays(again.reader, nullptr, c.range, 1, 1, 1, nullptr), 10);
        EXPECT_EQ(again.reader.in.PeekByte(), 0xEE);
    }
}

TEST(CgrArraysTest, IndexArraysInBitFields)
{
    // With stream 55 lengths and indices are bit fields of the range's width
    // (3 bits for 5), whatever the release; the words run on across faces.
    for (const bool little : {true, false}) {
        const std::vector<std::uint32_t> values = {4, 0, 1, 2, 1, 2, 3, 4, /* next face */ 3, 2, 1};
        CgrTestCursor cursor(BitFields(values, 3, little), 19, little, g5r_kCgrIndex, {{55, {}}});
        Kit_SmartPtr<Kit_mesh> mesh = MeshOf(5);
        Kit_mesh_face face(mesh.get());
        EXPECT_EQ(g5r_cgr_decode_index_arrays(cursor.reader, &face, 5, 1, 1, 0, nullptr), 7);
        EXPECT_EQ(Vec(Corners(face)), (std::vector<int>{0, 1, 2, 1, 2, 3, 2, 4, 3}));
        Kit_mesh_face next(mesh.get());
        EXPECT_EQ(g5r_cgr_decode_index_arrays(cursor.reader, &next, 5, 1, 0, 0, nullptr), 3);
        EXPECT_EQ(Vec(next.GetTriangles()), (std::vector<int>{3, 2, 1}));
        // Eleven 3-bit values: two words.
        EXPECT_EQ(cursor.reader.in.Offset(), 8);
    }
}

TEST(CgrArraysTest, IndexCountsBeyondTheDataAreRefused)
{
    // Two billion triangles in four bytes, as bytes and as bit fields.
    for (const bool bits : {false, true}) {
        std::map<std::int32_t, std::vector<std::uint8_t>> streams;
        if (bits) streams[55] = {};
        CgrTestCursor cursor({0, 1, 2, 3}, 19, true, g5r_kCgrIndex, streams);
        EXPECT_THROW(g5r_cgr_decode_index_arrays(cursor.reader, nullptr, 8, 0x7FFFFFFF, 0, 0, nullptr),
                     Pcatiav5r::Binary::g5r_ReadError);
        CgrTestCursor strips({0, 1, 2, 3}, 19, true, g5r_kCgrIndex, streams);
        EXPECT_THROW(g5r_cgr_decode_index_arrays(strips.reader, nullptr, 8, 0, 0x7FFFFFFF, 0, nullptr),
                     Pcatiav5r::Binary::g5r_ReadError);
    }
    // Negative counts read nothing.
    CgrTestCursor none({0xEE});
    EXPECT_EQ(g5r_cgr_decode_index_arrays(none.reader, nullptr, 8, -1, -1, -1, nullptr), 0);
    EXPECT_EQ(none.reader.in.Offset(), 0);
}

TEST(CgrArraysTest, EscapedIndexArrays)
{
    ByteWriter w(true);
    CgrEscaped(w, 0x107);        // flags: only the low byte counts
    CgrEscaped(w, 1);            // T
    CgrEscaped(w, 1);            // S
    CgrEscaped(w, 1);            // F
    CgrEscaped(w, 99);           // ignored
    CgrEscaped(w, 4);            // strip length
    CgrEscaped(w, 3);            // fan length
    for (const int i : {0, 1, 300}) CgrEscaped(w, i);
    for (const int i : {0, 1, 2, 3}) CgrEscaped(w, i);
    for (const int i : {3, 0, 1}) CgrEscaped(w, i);
    w.U8(0xEE);
    CgrTestCursor cursor(w.Take());
    g5r_CgrIndexArrays arrays;
    g5r_cgr_read_escaped_index_arrays(cursor.reader, &arrays);
    EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
    EXPECT_EQ(Vec(arrays.triangles), (std::vector<int>{0, 1, 300}));
    ASSERT_EQ(arrays.strips.size(), 1u);
    EXPECT_EQ(Vec(arrays.strips[0]), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(arrays.fans.size(), 1u);
    EXPECT_EQ(Vec(arrays.fans[0]), (std::vector<int>{3, 0, 1}));
    // Vertex 300 does not exist: the triangle is counted as bad.
    Kit_SmartPtr<Kit_mesh> mesh = MeshOf(4);
    Kit_mesh_face face(mesh.get());
    g5r_cgr_add_index_arrays(cursor.reader, face, arrays);
    EXPECT_EQ(cursor.reader.badIndices, 1);
}

// A code byte of four 2-bit codes: vertex k's code is bit 2k (high) and
// bit 2k + 1 (low).
std::uint8_t CodeByte(std::array<int, 4> codes)
{
    std::uint8_t byte = 0;
    for (int k = 0; k < 4; ++k) {
        const int c = codes[static_cast<std::size_t>(k)];
        byte = static_cast<std::uint8_t>(byte | ((c >> 1) & 1) << (2 * k) | (c & 1) << (2 * k + 1));
    }
    return byte;
}

std::vector<Kit_pnt> Positions(const Kit_mesh& mesh)
{
    std::vector<Kit_pnt> points;
    for (unsigned i = 0; i < mesh.GetNumVertices(); ++i) points.push_back(mesh.GetVertexPosition(i));
    return points;
}

void ExpectPoints(const std::vector<Kit_pnt>& got, const std::vector<Kit_pnt>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << i;
        EXPECT_EQ(got[i].y, want[i].y) << i;
        EXPECT_EQ(got[i].z, want[i].z) << i;
    }
}

TEST(CgrArraysTest, VertexComponentCodes)
{
    // Codes 0 (x y z), 1 (z), 3 (y z), 2 (none) and two codes 2 in the
    // padding of the last byte, which add copies beyond n.
    ByteWriter w(true);
    w.U8(0);  // selector: codes follow
    w.U8(CodeByte({0, 1, 3, 2})).U8(CodeByte({2, 0, 2, 2}));
    CgrEscaped(w, 9);
    for (const float v : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f}) CgrFloat(w, v);
    w.U8(0xEE);
    CgrTestCursor cursor(w.Take());
    Pcgrr::Cgr_node node;
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(3, 1);
    std::int32_t n = 6;
    g5r_cgr_read_vertex_block(cursor.reader, node, mesh.get(), n, 0);
    EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
    ExpectPoints(Positions(*mesh), {{1, 2, 3}, {1, 2, 4}, {1, 5, 6}, {1, 5, 6}, {1, 5, 6},
                                    {7, 8, 9}, {7, 8, 9}, {7, 8, 9}});
    // A first code 2 starts from the origin.
    CgrTestCursor origin({0, CodeByte({2, 0, 0, 0}), 0, 0xEE});
    Kit_SmartPtr<Kit_mesh> one = Kit_mesh::Create(3, 1);
    n = 1;
    g5r_cgr_read_vertex_block(origin.reader, node, one.get(), n, 0);
    ExpectPoints(Positions(*one), {{0, 0, 0}});
    // No vertex and no normals: no byte read.
    CgrTestCursor empty({0xEE});
    n = 0;
    g5r_cgr_read_vertex_block(empty.reader, node, one.get(), n, 0);
    EXPECT_EQ(empty.reader.in.Offset(), 0);
}

TEST(CgrArraysTest, TextureCoordinatesThenNormalsLeaveFormat3)
{
    // Selector 2: n (u, v) pairs, then selector 1: every vertex x y z, then a
    // compressed normal block of L = 2: the format change for the normals
    // keeps positions and normals only.
    ByteWriter w(true);
    w.U8(2);
    for (const float v : {0.25f, 0.5f, 0.75f, 1.0f}) CgrFloat(w, v);
    w.U8(1);
    for (const float v : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f}) CgrFloat(w, v);
    CgrEscaped(w, 2);                    // two stored components
    w.U16(0).U16(0);                     // p = q = 0
    w.U8(0xA0);                          // codes 0 then 10
    w.U8(0xEE);
    const std::vector<std::uint8_t> bytes = w.Take();
    for (const bool withMesh : {true, false}) {
        CgrTestCursor cursor(bytes);
        Pcgrr::Cgr_node node;
        node.Geometry().normalLength = 2;
        Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(3, 1);
        std::int32_t n = 2;
        g5r_cgr_read_vertex_block(cursor.reader, node, withMesh ? mesh.get() : nullptr, n, 0);
        EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
        if (!withMesh) continue;
        EXPECT_EQ(mesh->GetVertexFormat(), 3);
        ExpectPoints(Positions(*mesh), {{1, 2, 3}, {4, 5, 6}});
        Kit_pnt normal;
        ASSERT_EQ(mesh->GetVertexNormal(0, normal, nullptr), 0);
        EXPECT_EQ(normal.x, 1.0);
        ASSERT_EQ(mesh->GetVertexNormal(1, normal, nullptr), 0);
        EXPECT_EQ(normal.z, 1.0);
    }
    // Texture coordinates alone keep format 15.
    ByteWriter t(true);
    t.U8(2);
    for (const float v : {0.25f, 0.5f}) CgrFloat(t, v);
    t.U8(1);
    for (const float v : {1.f, 2.f, 3.f}) CgrFloat(t, v);
    CgrTestCursor textured(t.Take());
    Pcgrr::Cgr_node node;
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(3, 1);
    std::int32_t n = 1;
    g5r_cgr_read_vertex_block(textured.reader, node, mesh.get(), n, 0);
    EXPECT_EQ(mesh->GetVertexFormat(), 15);
    float u = 0, v = 0;
    ASSERT_EQ(mesh->GetVertexUV(0, u, v), 0);
    EXPECT_EQ(u, 0.25f);
    EXPECT_EQ(v, 0.5f);
}

TEST(CgrArraysTest, ExtraBlocksAroundTheVertices)
{
    // A = 1: a selector 1 first steps over 4n bytes; B = 1 (release 19): 8n
    // bytes after; a factor: 24n more.
    const std::int32_t n = 2;
    ByteWriter w(true);
    w.U8(1).Filler(4 * n).U8(1);
    for (int i = 0; i < 3 * n; ++i) CgrFloat(w, 1.0f);
    w.Filler(8 * n).Filler(24 * n).U8(0xEE);
    CgrTestCursor cursor(w.Take());
    Pcgrr::Cgr_node node;
    node.Geometry().extraA = 1;
    node.Geometry().extraB = 1;
    std::int32_t count = n;
    g5r_cgr_read_vertex_block(cursor.reader, node, nullptr, count, 1);
    EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
}

TEST(CgrArraysTest, CompressedNormalCodes)
{
    // Codes 12, 0 to 11, 13, 14, 15, one a vertex; codes 0 to 5 take a
    // stored pair each.
    const std::vector<int> codes = {12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15};
    ByteWriter w(true);
    CgrEscaped(w, 12);
    for (int i = 0; i < 6; ++i) w.U16(16383).U16(static_cast<std::uint16_t>(-16383));
    for (std::size_t i = 0; i < codes.size(); i += 2) {
        w.U8(static_cast<std::uint8_t>(codes[i] | codes[i + 1] << 4));
    }
    w.U8(0xEE);
    CgrTestCursor cursor(w.Take());
    Kit_SmartPtr<Kit_mesh> mesh = MeshOf(16);
    g5r_cgr_read_compressed_normals(cursor.reader, 16, 19, mesh.get());
    EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
    const float p = 16383 / 32767.0f;
    const float q = -16383 / 32767.0f;
    const float r = std::sqrt(1.0f - p * p - q * q);
    const std::vector<Kit_pnt> want = {
        {0, 0, 0},  {r, p, q},  {-r, p, q}, {p, r, q}, {p, -r, q}, {p, q, r},
        {p, q, -r}, {1, 0, 0},  {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1},
        {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    for (unsigned v = 0; v < 16; ++v) {
        Kit_pnt normal;
        ASSERT_EQ(mesh->GetVertexNormal(v, normal, nullptr), 0);
        EXPECT_NEAR(normal.x, want[v].x, 1e-6) << v;
        EXPECT_NEAR(normal.y, want[v].y, 1e-6) << v;
        EXPECT_NEAR(normal.z, want[v].z, 1e-6) << v;
    }
}

TEST(CgrArraysTest, NormalBlockSizeByRelease)
{
    // Below release 12: L + L/3, then L/24 bytes, one more for odd L; from
    // 12: a count, the stored pairs, then L/6 code bytes (L/2 rounded up
    // from 14).
    const struct {
        std::int32_t release, length;
        std::vector<std::uint8_t> head;  // the count and the stored components
        std::int64_t size;
    } cases[] = {
        {11, 48, {}, 66},
        {11, 49, {}, 68},
        {12, 12, {0}, 1 + 2},
        {13, 18, {0}, 1 + 3},
        {14, 3, {0}, 1 + 2},
        {19, 12, {0}, 1 + 6},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = c.head;
        bytes.resize(static_cast<std::size_t>(c.size), 0xCC);  // codes 12: no component
        bytes.push_back(0xEE);
        CgrTestCursor cursor(bytes, c.release);
        g5r_cgr_read_compressed_normals(cursor.reader, c.length, c.release, nullptr);
        EXPECT_EQ(cursor.reader.in.Offset(), c.size) << c.release << " " << c.length;
    }
    // Lengths past the data are refused, not wrapped.
    for (const std::int32_t release : {11, 19}) {
        CgrTestCursor huge({0, 1, 2, 3}, release);
        EXPECT_THROW(g5r_cgr_read_compressed_normals(huge.reader, 0x7FFFFFFF, release, nullptr),
                     Pcatiav5r::Binary::g5r_ReadError);
    }
}

TEST(CgrArraysTest, IndexedVertexBlock)
{
    // 6 floats (2 vertices), two counts, 12 bytes, selector 1, texture
    // coordinates (2), then a normal block of l = 6 from release 12.
    ByteWriter w(true);
    CgrEscaped(w, 6);
    CgrEscaped(w, 3);
    CgrEscaped(w, 4);
    w.Filler(12).U8(1);
    for (const float v : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f}) CgrFloat(w, v);
    w.U8(2);
    for (const float v : {0.1f, 0.2f, 0.3f, 0.4f}) CgrFloat(w, v);
    CgrEscaped(w, 6);
    CgrEscaped(w, 2);
    w.Filler(4).Filler(1).U8(0xEE);
    CgrTestCursor cursor(w.Take());
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(3, 1);
    std::int32_t first = 0, count = 0, second = 0;
    g5r_cgr_read_indexed_vertex_block(cursor.reader, nullptr, mesh.get(), first, count, second);
    EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 4);
    EXPECT_EQ(mesh->GetVertexFormat(), 15);
    ExpectPoints(Positions(*mesh), {{1, 2, 3}, {4, 5, 6}});
    // Below release 12 a huge normal length is refused, not wrapped.
    ByteWriter old(true);
    CgrEscaped(old, 3);
    CgrEscaped(old, 0);
    CgrEscaped(old, 0);
    old.Filler(12).U8(1);
    for (int i = 0; i < 3; ++i) CgrFloat(old, 1.0f);
    old.U8(0);
    CgrEscaped(old, 0x7FFFFFFF);
    CgrTestCursor huge(old.Take(), 11);
    EXPECT_THROW(g5r_cgr_read_indexed_vertex_block(huge.reader, nullptr, nullptr, first, count, second),
                 Pcatiav5r::Binary::g5r_ReadError);
}

}  // namespace
