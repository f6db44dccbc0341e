/*
 * Reads the vertex and index blocks of CGR geometry into a mesh and its faces. Coordinates come
 * raw or with two-bit codes that reuse the previous vertex's values; indices come as triangles,
 * strips and fans. The readers accept a null mesh or face and still consume the same bytes, so
 * that the next block starts at the right place. Vertices have to reach the mesh before its
 * indices, because the index check compares with the mesh's vertex count.
 */
#include "kit/cgr/g5r_cgr_arrays.h"

#include <cmath>
#include <cstdlib>

#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_mesh_face.h"

using Pcatiav5r::Binary::g5r_throw_read_error;

namespace {

std::int32_t ReadIndex(g5r_CgrReader& reader, std::int64_t n) { return g5r_cgr_read_value(reader, n); }

}  // namespace

// Asks for the least room that count values can take: one bit each in bit fields, one byte each
// otherwise, so 20 values need 3 or 20 bytes.
void g5r_cgr_require_values(g5r_CgrReader& reader, std::int64_t count, const char* field)
{
    if (count <= 0) return;
    const auto values = static_cast<std::uint64_t>(count);
    reader.in.RequireCount(reader.BitFields() ? (values + 7) / 8 : values, 1, field);
}

// Counts out-of-range indices in badIndices but rejects none, so callers still hand the run to the
// face. Without a face or mesh there is no range to test and nothing is counted.
void g5r_cgr_check_indices(g5r_CgrReader& reader, const Kit_mesh_face* face,
                           const Kit_MeshIndices& indices)
{
    if (!face || !face->GetMesh()) return;
    const auto vertices = static_cast<std::int64_t>(face->GetMesh()->GetNumVertices());
    for (const int index : indices) {
        if (index < 0 || index >= vertices) ++reader.badIndices;
    }
}

// The stream holds strip lengths, fan lengths, triangle indices, then the indices of the strips
// and of the fans. The result is the number of indices read, with or without a face: two triangles
// and strips of 4 and 0 give 6 + 4 = 10. Negative counts are taken as zero.
std::int64_t g5r_cgr_decode_index_arrays(g5r_CgrReader& reader, Kit_mesh_face* face,
                                         std::int64_t n, std::int32_t t, std::int32_t s,
                                         std::int32_t f, const Kit_pnt* normal)
{
    g5r_cgr_set_bit_range(reader, n);
    t = std::max(t, 0);
    s = std::max(s, 0);
    f = std::max(f, 0);
    const bool escapedLengths = reader.release >= 19 && !reader.BitFields();
    g5r_cgr_require_values(reader, static_cast<std::int64_t>(s) + f, "strip and fan lengths");
    std::vector<std::int32_t> stripLengths(static_cast<std::size_t>(s));
    std::vector<std::int32_t> fanLengths(static_cast<std::size_t>(f));
    for (auto* table : {&stripLengths, &fanLengths}) {
        for (std::int32_t& length : *table) {
            length = escapedLengths ? g5r_cgr_read_escaped(reader) : g5r_cgr_read_value(reader, n);
        }
    }
    std::int64_t indices = 0;
    g5r_cgr_require_values(reader, 3 * static_cast<std::int64_t>(t), "triangle indices");
    // One buffer for every triangle and run: the face copies what it keeps.
    Kit_MeshIndices triangle;
    triangle.reserve(3);
    for (std::int32_t i = 0; i < t; ++i) {
        triangle.clear(true);
        for (int k = 0; k < 3; ++k) triangle.push_back(ReadIndex(reader, n));
        g5r_cgr_check_indices(reader, face, triangle);
        if (face) face->AddTriangles(triangle);
    }
    indices += 3 * static_cast<std::int64_t>(t);
    for (const auto* table : {&stripLengths, &fanLengths}) {
        const bool strips = table == &stripLengths;
        for (const std::int32_t length : *table) {
            if (length <= 0) continue;
            g5r_cgr_require_values(reader, length, strips ? "strip indices" : "fan indices");
            Kit_MeshIndices& run = triangle;
            run.clear(true);
            run.reserve(static_cast<std::uint32_t>(length));
            for (std::int32_t i = 0; i < length; ++i) run.push_back(ReadIndex(reader, n));
            indices += length;
            g5r_cgr_check_indices(reader, face, run);
            if (!face) continue;
            if (strips) {
                face->AddTriangleStrip(run);
            } else {
                face->AddTriangleFan(run);
            }
        }
    }
    if (normal && face) face->SetNormal(*normal);
    return indices;
}

// Collects the arrays without a face; g5r_cgr_add_index_arrays checks and adds them later. The low
// three flag bits say which counts are stored: flags 5 means a triangle count and a fan count,
// with no strip count between them.
void g5r_cgr_read_escaped_index_arrays(g5r_CgrReader& reader, g5r_CgrIndexArrays* out)
{
    const std::int32_t flags = g5r_cgr_read_escaped(reader) & 0xFF;
    const std::int32_t t = (flags & 1) ? g5r_cgr_read_count(reader, 3, "triangles") : 0;
    const std::int32_t s = (flags & 2) ? g5r_cgr_read_count(reader, 1, "strips") : 0;
    const std::int32_t f = (flags & 4) ? g5r_cgr_read_count(reader, 1, "fans") : 0;
    g5r_cgr_read_escaped(reader);
    std::vector<std::int32_t> stripLengths(static_cast<std::size_t>(s));
    std::vector<std::int32_t> fanLengths(static_cast<std::size_t>(f));
    for (std::int32_t& length : stripLengths) length = g5r_cgr_read_escaped(reader);
    for (std::int32_t& length : fanLengths) length = g5r_cgr_read_escaped(reader);
    reader.in.RequireCount(3 * static_cast<std::uint64_t>(t), 1, "triangle indices");
    for (std::int32_t i = 0; i < 3 * t; ++i) {
        const std::int32_t index = g5r_cgr_read_escaped(reader);
        if (out) out->triangles.push_back(index);
    }
    for (const auto* table : {&stripLengths, &fanLengths}) {
        for (const std::int32_t length : *table) {
            Kit_MeshIndices run;
            if (length > 0) {
                reader.in.RequireCount(static_cast<std::uint64_t>(length), 1, "index run");
                for (std::int32_t i = 0; i < length; ++i) run.push_back(g5r_cgr_read_escaped(reader));
            }
            // Empty runs are kept here, so entry k stays with length k, while
            // g5r_cgr_decode_index_arrays drops them.
            if (out) (table == &stripLengths ? out->strips : out->fans).push_back(run);
        }
    }
}

void g5r_cgr_add_index_arrays(g5r_CgrReader& reader, Kit_mesh_face& face,
                              const g5r_CgrIndexArrays& arrays)
{
    g5r_cgr_check_indices(reader, &face, arrays.triangles);
    face.AddTriangles(arrays.triangles);
    for (const Kit_MeshIndices& strip : arrays.strips) {
        g5r_cgr_check_indices(reader, &face, strip);
        face.AddTriangleStrip(strip);
    }
    for (const Kit_MeshIndices& fan : arrays.fans) {
        g5r_cgr_check_indices(reader, &face, fan);
        face.AddTriangleFan(fan);
    }
}

// Each byte holds four codes, lowest pair first, and within a pair the lower bit is the one that
// weighs 2: 0x1E gives 1, 3, 2, 0. Codes come in fours, so for 5 vertices the last three of 8 are
// filling.
std::vector<std::uint8_t> g5r_cgr_read_component_codes(g5r_CgrReader& reader, std::int64_t bytes)
{
    if (bytes <= 0) return {};
    reader.in.RequireCount(static_cast<std::uint64_t>(bytes), 1, "vertex component codes");
    std::vector<std::uint8_t> codes;
    codes.reserve(static_cast<std::size_t>(bytes) * 4);
    for (std::int64_t i = 0; i < bytes; ++i) {
        const std::uint8_t byte = reader.in.ReadByte();
        for (int k = 0; k < 4; ++k) {
            const int high = (byte >> (2 * k)) & 1;
            const int low = (byte >> (2 * k + 1)) & 1;
            codes.push_back(static_cast<std::uint8_t>(2 * high + low));
        }
    }
    return codes;
}

// Code 0 reads x, y and z, code 3 y and z, code 1 only z and code 2 nothing; what is not read
// stays as in the previous vertex. Codes 0, 1, 2, 0 with the floats 1, 2, 3, 9 give (1, 2, 3), (1,
// 2, 9) and (1, 2, 9) again, and the last code is left over.
void g5r_cgr_read_coded_positions(g5r_CgrReader& reader, const std::vector<std::uint8_t>& codes,
                                  std::int64_t floats, Kit_mesh* mesh)
{
    double x = 0, y = 0, z = 0;
    std::int64_t read = 0;
    std::size_t slot = 0;
    // The float count ends the loop, as the code count is rounded up to four: five raw vertices
    // have eight zero codes but 15 floats.
    for (; slot < codes.size() && read < floats; ++slot) {
        const std::uint8_t code = codes[slot];
        if (code == 0) {
            x = g5r_cgr_read_float(reader);
            ++read;
        }
        if (code == 0 || code == 3) {
            y = g5r_cgr_read_float(reader);
            ++read;
        }
        if (code != 2) {
            z = g5r_cgr_read_float(reader);
            ++read;
        }
        if (mesh) {
            const Kit_pnt position(x, y, z);
            mesh->AddVertex(&position, nullptr, nullptr, 0.0f, 0.0f);
        }
    }
    // With the floats used up, code 2 can still add vertices, as it needs none.
    for (; slot < codes.size(); ++slot) {
        if (codes[slot] != 2 || !mesh) continue;
        const Kit_pnt position(x, y, z);
        mesh->AddVertex(&position, nullptr, nullptr, 0.0f, 0.0f);
    }
}

namespace {

std::uint32_t ReadSelector(g5r_CgrReader& reader, bool bit)
{
    if (!bit) return reader.in.ReadByte();
    g5r_cgr_set_bit_width(reader, 1);
    return g5r_cgr_read_bits(reader);
}

}  // namespace

// Selectors between the parts tell what comes next: optional per-vertex values, optional texture
// pairs, then raw or coded coordinates. Normals and trailing values follow, their size set by the
// node's geometry, the release and factor. With no vertices and no normals nothing is read.
void g5r_cgr_read_vertex_block(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, Kit_mesh* mesh,
                               std::int32_t& n, std::int32_t factor)
{
    auto& in = reader.in;
    const g5r_CgrGeometry& geometry = node.Geometry();
    const std::int32_t a = geometry.extraA;
    const std::int32_t b = geometry.extraB;
    const std::int32_t normalLength = geometry.normalLength;
    if (n <= 0 && normalLength == 0) return;
    const std::int64_t count = std::max(n, 0);
    const std::int64_t codeBytes = (count + 3) / 4;
    in.RequireCount(static_cast<std::uint64_t>(codeBytes), 1, "vertex block");
    const bool bits = reader.BitFields();
    std::uint32_t selector = ReadSelector(reader, bits && a == 0);
    // With a set, 1 means four bytes per vertex to pass over before another selector; with a at 0
    // the same 1 goes on to mean raw coordinates.
    if (selector == 1 && a != 0) {
        in.Skip(4 * count);
        selector = ReadSelector(reader, bits);
    }
    std::int64_t textureOffset = -1;
    if (selector == 2) {
        if (mesh) {
            mesh->SetVertexFormat(15);
            if (node.attached) mesh->SetAttachedObject(node.attached);
        }
        // Texture pairs come before the coordinates, when their vertices do not exist yet, so
        // their place is kept and they are read after the positions.
        textureOffset = in.Offset();
        in.Skip(8 * count);
        selector = ReadSelector(reader, bits);
    }
    std::vector<std::uint8_t> codes;
    std::int64_t floats = 0;
    // Raw coordinates are treated as coded ones whose codes are all 0, so one routine serves both
    // forms.
    if (selector == 1 || selector == 2) {
        in.RequireCount(static_cast<std::uint64_t>(count), 12, "vertex coordinates");
        codes.assign(static_cast<std::size_t>(4 * codeBytes), 0);
        floats = 3 * count;
    } else {
        codes = g5r_cgr_read_component_codes(reader, codeBytes);
        floats = g5r_cgr_read_escaped(reader);
    }
    g5r_cgr_read_coded_positions(reader, codes, floats, mesh);
    if (textureOffset >= 0) {
        const std::int64_t back = in.Offset();
        in.Seek(textureOffset);
        for (std::int64_t i = 0; i < count; ++i) {
            const auto u = static_cast<float>(g5r_cgr_read_float(reader));
            const auto v = static_cast<float>(g5r_cgr_read_float(reader));
            if (mesh) mesh->SetVertexUV(static_cast<unsigned>(i), u, v);
        }
        in.Seek(back);
    }
    if (normalLength != 0) g5r_cgr_read_compressed_normals(reader, normalLength, reader.release, mesh);
    if (selector == 0 && a != 0 && reader.release >= 201 && !bits) in.Skip(4 * count);
    // From release 201 on, outside bit fields, the size depends on factor. With 10 vertices, b 2
    // and factor 3 skip 4 * 2 * 10 * 3 = 240 bytes here and 240 more on the last line; b 3, a 1
    // and factor 0 skip 4 * 2 * 10 = 80.
    if (b != 0) {
        if (reader.release <= 200 || bits) {
            in.Skip(8 * count);
        } else if (factor != 0) {
            in.Skip(4 * static_cast<std::int64_t>(b) * count * factor);
        } else {
            in.Skip(4 * static_cast<std::int64_t>(std::abs(b - a)) * count);
            return;
        }
    }
    if (factor != 0) in.Skip(24 * count);
}

// In index mode the block starts at the running savedOffsetA, and that start is stored in the
// node's geometry; otherwise the stored start is used, so it must have been set before. Without a
// stream 50 that can be entered, nothing changes in the mesh.
void g5r_cgr_read_stream50_vertices(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, Kit_mesh* mesh,
                                    std::int32_t& n, std::int32_t factor)
{
    g5r_ContainerStream* stream = reader.Stream(50);
    if (!stream || !reader.Enter(*stream)) return;
    g5r_CgrGeometry& geometry = node.Geometry();
    if (reader.IndexMode()) {
        geometry.stream50Offset = reader.savedOffsetA;
        reader.in.Seek(reader.savedOffsetA);
    } else {
        reader.in.Seek(geometry.stream50Offset);
    }
    g5r_cgr_read_escaped(reader);
    const std::int32_t v = g5r_cgr_read_escaped(reader);
    // Zero means that no vertex block is read; savedOffsetA moves past the two values, so that a
    // following read in index mode starts behind them.
    if (v == 0) {
        reader.savedOffsetA = static_cast<std::int32_t>(reader.in.Offset());
        return;
    }
    g5r_cgr_read_escaped(reader);
    g5r_cgr_read_vertex_block(reader, node, mesh, n, factor);
}

// The two-byte components are stored before the four-bit codes that explain them, so the codes are
// fetched first and the reader then goes back. Before release 12 the block is only skipped, sized
// by whole divisions: length 24 takes 24 + 8 + 1 = 33 bytes.
void g5r_cgr_read_compressed_normals(g5r_CgrReader& reader, std::int32_t length,
                                     std::int32_t release, Kit_mesh* mesh)
{
    auto& in = reader.in;
    if (length < 0) {
        g5r_throw_read_error("CGR normal block at 0x%llx: negative length %d",
                             static_cast<unsigned long long>(in.Offset()), length);
    }
    if (release < 12) {
        const std::int64_t l = length;
        in.Skip(l + l / 3);
        in.Skip(l / 24 + (l % 2 != 0 ? 1 : 0));
        return;
    }
    const std::int32_t stored = g5r_cgr_read_count(reader, 2, "stored normal components");
    const std::int64_t components = in.Offset();
    in.Skip(2 * static_cast<std::int64_t>(stored));
    // Before release 14 length counts three per normal, so 30 gives 5 bytes and 10 codes; from 14
    // on it counts normals, so 5 gives 3 bytes and the sixth code is cut off below.
    const std::int64_t codeBytes = release < 14 ? length / 6 : (static_cast<std::int64_t>(length) + 1) / 2;
    const std::span<const std::uint8_t> codeBytesRead = in.ReadBytes(static_cast<std::uint32_t>(codeBytes));
    const std::vector<std::uint8_t> codeCopy(codeBytesRead.begin(), codeBytesRead.end());
    in.Seek(components);
    if (mesh) mesh->SetVertexFormat(3);
    std::int64_t codes = 2 * codeBytes;
    if (release >= 14) codes = std::min<std::int64_t>(codes, length);
    float p = 0, q = 0, r = 0;
    Kit_pnt current(0, 0, 0);
    for (std::int64_t v = 0; v < codes; ++v) {
        const std::uint8_t byte = codeCopy[static_cast<std::size_t>(v / 2)];
        const int code = (v % 2 == 0) ? (byte & 0x0F) : (byte >> 4);
        // Codes 0 to 5 store two components and rebuild the third from unit length; max keeps
        // rounding from putting a negative value under the root. Shorts 19660 and 0 give about
        // 0.6, 0 and 0.8, which code 3 turns into (0.6, -0.8, 0). Codes 6 to 11 read nothing.
        if (code <= 5) {
            p = static_cast<float>(g5r_cgr_read_short(reader)) / 32767.0f;
            q = static_cast<float>(g5r_cgr_read_short(reader)) / 32767.0f;
            r = std::sqrt(std::max(0.0f, 1.0f - p * p - q * q));
        }
        switch (code) {
            case 0: current = Kit_pnt(r, p, q); break;
            case 1: current = Kit_pnt(-r, p, q); break;
            case 2: current = Kit_pnt(p, r, q); break;
            case 3: current = Kit_pnt(p, -r, q); break;
            case 4: current = Kit_pnt(p, q, r); break;
            case 5: current = Kit_pnt(p, q, -r); break;
            case 6: current = Kit_pnt(1, 0, 0); break;
            case 7: current = Kit_pnt(-1, 0, 0); break;
            case 8: current = Kit_pnt(0, 1, 0); break;
            case 9: current = Kit_pnt(0, -1, 0); break;
            case 10: current = Kit_pnt(0, 0, 1); break;
            case 11: current = Kit_pnt(0, 0, -1); break;
            // Codes 12 to 15 repeat the previous normal, or (0, 0, 0) at the start.
            default: break;
        }
        if (mesh && v < mesh->GetNumVertices()) mesh->SetVertexNormal(static_cast<unsigned>(v), &current);
    }
    // The codes lie right after the components, so this ends the block once the loop has read as
    // many shorts as were stored.
    in.Skip(codeBytes);
}

// The header declares floats, so 13 gives 4 vertices and a negative value gives 0. The three
// output values are set before the early return, so an empty block delivers them too. Unlike in
// g5r_cgr_read_vertex_block, texture pairs follow the coordinates and need no seek, and normals
// are passed over without being decoded.
void g5r_cgr_read_indexed_vertex_block(g5r_CgrReader& reader, Pcgrr::Cgr_node* node,
                                       Kit_mesh* mesh, std::int32_t& first, std::int32_t& count,
                                       std::int32_t& second)
{
    auto& in = reader.in;
    const std::int32_t floatsDeclared = g5r_cgr_read_escaped(reader);
    const std::int32_t n = std::max(floatsDeclared, 0) / 3;
    count = n;
    first = g5r_cgr_read_escaped(reader);
    second = g5r_cgr_read_escaped(reader);
    in.Skip(12);
    if (n == 0) return;
    const std::int64_t codeBytes = (static_cast<std::int64_t>(n) + 3) / 4;
    std::vector<std::uint8_t> codes;
    std::int64_t floats = 0;
    if (in.ReadByte() == 1) {
        in.RequireCount(static_cast<std::uint64_t>(n), 12, "vertex coordinates");
        codes.assign(static_cast<std::size_t>(4 * codeBytes), 0);
        floats = 3 * static_cast<std::int64_t>(n);
    } else {
        codes = g5r_cgr_read_component_codes(reader, codeBytes);
        floats = g5r_cgr_read_int(reader);
    }
    g5r_cgr_read_coded_positions(reader, codes, floats, mesh);
    const std::uint8_t textures = in.ReadByte();
    if (textures == 1) {
        in.Skip(4 * static_cast<std::int64_t>(n));
    } else if (textures == 2) {
        if (mesh) mesh->SetVertexFormat(15);
        in.RequireCount(static_cast<std::uint64_t>(n), 8, "texture coordinates");
        for (std::int32_t i = 0; i < n; ++i) {
            const auto u = static_cast<float>(g5r_cgr_read_float(reader));
            const auto v = static_cast<float>(g5r_cgr_read_float(reader));
            if (mesh) mesh->SetVertexUV(static_cast<unsigned>(i), u, v);
        }
    }
    if (mesh && node && node->attached) mesh->SetAttachedObject(node->attached);
    const std::int32_t l = g5r_cgr_read_escaped(reader);
    if (l == 0) return;
    if (l < 0) {
        g5r_throw_read_error("CGR normal block at 0x%llx: negative length %d",
                             static_cast<unsigned long long>(in.Offset()), l);
    }
    if (reader.release < 12) {
        const std::int64_t wide = l;
        in.Skip(wide + wide / 3);
        in.Skip(wide / 24 + (wide % 2 != 0 ? 1 : 0));
    } else {
        // Components take two bytes each and codes l / 6 bytes: o 20 and l 30 skip 40 + 5 bytes.
        const std::int32_t o = g5r_cgr_read_escaped(reader);
        in.Skip(2 * static_cast<std::int64_t>(std::max(o, 0)));
        in.Skip(l / 6);
    }
}
