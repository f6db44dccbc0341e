/*
 * Turns a scene of bodies into CGR bytes and wraps them as a nested container or a raw file. One
 * pass over the bodies fills two streams side by side: a node with vertices and face indices goes
 * to the scene graph, and a block of surface and curve records goes to the face records. Both list
 * a body's faces and polylines in the order of its vectors, and that order must stay the same in
 * both. The small primitives at the top write into a ByteWriter, which carries the stream's byte
 * order.
 */
#include "tests/support/cgr_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "tests/support/v5_container_writer.h"

namespace rivu_test {

void CgrEscaped(ByteWriter& out, std::int32_t value, bool wide)
{
    // 255 cannot use the short form because 0xFF is the escape itself: 254 becomes the byte FE,
    // while 255 becomes FF and a 32-bit word. A negative value takes the long form too, as its
    // two's complement.
    if (!wide && value >= 0 && value < 255) {
        out.U8(static_cast<std::uint8_t>(value));
        return;
    }
    out.U8(0xFF).U32(static_cast<std::uint32_t>(value));
}

void CgrFloat(ByteWriter& out, float value) { out.U32(std::bit_cast<std::uint32_t>(value)); }

void CgrColour(ByteWriter& out, std::uint32_t rgba, std::uint8_t tag)
{
    out.U32(static_cast<std::uint32_t>(tag) << 24).U32(rgba);
}

void CgrMarker(ByteWriter& out) { CgrFloat(out, 1.0f); }

namespace {

// An index of a body of n vertices: 1, 2 or 3 bytes most significant first.
void WriteIndex(ByteWriter& out, std::int32_t index, std::size_t n)
{
    const auto value = static_cast<std::uint32_t>(index);
    // The width follows the vertex count, not the index: 255 vertices give one byte, 256 give two.
    // In a body of 1000 vertices, index 300 is written 01 2C in either stream order. An index must
    // be below n, as the casts keep only the low bytes.
    if (n < 256) {
        out.U8(static_cast<std::uint8_t>(value));
    } else if (n < 65536) {
        out.U8(static_cast<std::uint8_t>(value >> 8)).U8(static_cast<std::uint8_t>(value));
    } else {
        out.U8(static_cast<std::uint8_t>(value >> 16)).U8(static_cast<std::uint8_t>(value >> 8));
        out.U8(static_cast<std::uint8_t>(value));
    }
}

void WriteLength(ByteWriter& out, std::size_t length, std::size_t n, int release)
{
    // From release 19 a run length is escaped; before that it has the width of an index. With 1000
    // vertices, a length of 300 is FF and a word at release 19, but 01 2C at release 18, where the
    // length must fit the index width.
    if (release >= 19) {
        CgrEscaped(out, static_cast<std::int32_t>(length));
    } else {
        WriteIndex(out, static_cast<std::int32_t>(length), n);
    }
}

void WriteFaceRecord(ByteWriter& out, const CgrTestFace& face, std::size_t n, int release)
{
    // Two bits are set for every face, and the low three say which counts follow. A face of
    // triangles alone gives 0x49, and the strip and fan counts are then left out altogether rather
    // than written as zero.
    std::uint8_t content = 0x40 | 0x08;
    if (!face.triangles.empty()) content |= 1;
    if (!face.strips.empty()) content |= 2;
    if (!face.fans.empty()) content |= 4;
    out.U8(1).U8(content);
    // Counts triangles, not indices, so the vector's size must be a multiple of three: six indices
    // are written as 2.
    if (content & 1) CgrEscaped(out, static_cast<std::int32_t>(face.triangles.size() / 3));
    if (content & 2) CgrEscaped(out, static_cast<std::int32_t>(face.strips.size()));
    if (content & 4) CgrEscaped(out, static_cast<std::int32_t>(face.fans.size()));
    std::size_t indices = face.triangles.size();
    for (const auto& run : face.strips) indices += run.size();
    for (const auto& run : face.fans) indices += run.size();
    // The total over triangles, strips and fans takes the five-byte form even when small; a face
    // that is one strip of four corners writes FF and the word 4.
    CgrEscaped(out, static_cast<std::int32_t>(indices), true);
    for (const float value : face.normal) CgrFloat(out, value);
    // All run lengths precede the first index, strips before fans, and the indices below keep that
    // order after the triangles. Runs have no separators, so the lengths alone tell where one
    // ends.
    for (const auto& run : face.strips) WriteLength(out, run.size(), n, release);
    for (const auto& run : face.fans) WriteLength(out, run.size(), n, release);
    for (const std::int32_t index : face.triangles) WriteIndex(out, index, n);
    for (const auto& run : face.strips) {
        for (const std::int32_t index : run) WriteIndex(out, index, n);
    }
    for (const auto& run : face.fans) {
        for (const std::int32_t index : run) WriteIndex(out, index, n);
    }
}

void WriteBodyNode(ByteWriter& out, const CgrTestBody& body, int release)
{
    const std::size_t n = body.vertices.size();
    out.U8(149).U8(0).U32(0).U8(0);     // type, a byte, data word, a count
    out.Filler(4, 0).U32(0xFFB4B4B4);   // a word, a colour
    out.Filler(2, 0);
    for (int i = 0; i < 5; ++i) CgrFloat(out, 0.0f);  // a bounding sphere
    out.U32(static_cast<std::uint32_t>(body.key)).Filler(4, 0).U8(1);  // key, a word, kind 1
    CgrEscaped(out, static_cast<std::int32_t>(n));
    CgrEscaped(out, 0);               // no compressed normals
    out.U8(0).U8(0).U8(0);            // extra blocks and factor
    // An empty body has neither codes nor coordinates; its record goes straight on to the sag.
    if (n > 0) {
        out.U8(0);                    // component codes follow
        // One byte serves four vertices, rounded up: 8 vertices take 2 bytes and 9 take 3.
        out.Filler((n + 3) / 4, 0);   // every vertex carries x, y, z
        CgrEscaped(out, static_cast<std::int32_t>(3 * n));
        for (const auto& v : body.vertices) {
            for (const float c : v) CgrFloat(out, c);
        }
    }
    CgrFloat(out, 0.01f);             // the sag
    CgrEscaped(out, 0);               // one pass of faces
    out.U8(3).U8(2).U8(10);
    CgrEscaped(out, static_cast<std::int32_t>(body.faces.size()));
    for (const CgrTestFace& face : body.faces) WriteFaceRecord(out, face, n, release);
    // Colours come in a second pass, after the last face record, and match their faces by position
    // only.
    for (const CgrTestFace& face : body.faces) CgrColour(out, face.rgba);
    if (body.polylines.empty()) {
        out.U8(0);
    } else {
        out.U8(1).U8(0);              // one block; point type 0
        CgrEscaped(out, static_cast<std::int32_t>(body.polylines.size()));
        for (const CgrTestPolyline& polyline : body.polylines) {
            out.U8(2);
            CgrEscaped(out, static_cast<std::int32_t>(polyline.indices.size()));
            for (const std::int32_t index : polyline.indices) WriteIndex(out, index, n);
        }
        // One colour serves all the polylines of the block.
        CgrColour(out, 0x000000FF);
        out.U8(0);                    // end of the block
    }
    // The record tail: a byte above 1 (skipped), before the next record's
    // type byte or the marker that ends the stream.
    out.U8(2);
}

// The face and edge records of one body, in the stream's order.
void WriteBodyRecords(ByteWriter& w, const CgrTestBody& body)
{
    // The bodies share one writer, so a block seldom starts at offset 0 and its start has to be
    // kept for the patch.
    const std::size_t start = w.Size();
    w.U8(0xFF).U32(0);  // the block's length, patched below
    CgrFloat(w, 0.19634954f);
    CgrFloat(w, 1e12f);
    CgrEscaped(w, 0);   // no edge groups
    for (const CgrTestFace& face : body.faces) {
        w.U32(static_cast<std::uint32_t>(face.id));
        if (face.shape == '3') {
            // The size counts the two code characters and the six floats: 2 + 6 * 4 = 26. It must
            // change with the number of floats.
            w.U16(26).U8('3').U8('3');
            // Big-endian whatever the stream's order.
            for (const float value : face.cylinder) {
                const auto word = std::bit_cast<std::uint32_t>(value);
                for (int k = 3; k >= 0; --k) w.U8(static_cast<std::uint8_t>(word >> (8 * k)));
            }
        } else if (face.shape == '2') {
            w.U16(2).U8('3').U8('2');
        } else {
            w.U16(0);
        }
        w.Filler(40, 0).U8(1);
    }
    for (const CgrTestPolyline& polyline : body.polylines) {
        w.U8(0x60).U32(static_cast<std::uint32_t>(polyline.id));
        if (polyline.curve == '7') {
            // Sized the same way with four floats: 2 + 4 * 4 = 18.
            w.U16(18).U8('3').U8('7');
            for (const float value : polyline.circle) {
                const auto word = std::bit_cast<std::uint32_t>(value);
                // Writing single bytes from the top bypasses the stream order: 1.0f, 0x3F800000,
                // comes out as 3F 80 00 00 in both.
                for (int k = 3; k >= 0; --k) w.U8(static_cast<std::uint8_t>(word >> (8 * k)));
            }
        } else if (polyline.curve == '6') {
            w.U16(2).U8('3').U8('6');
        } else {
            w.U16(0);
        }
        CgrEscaped(w, 0);
        w.U8(0);
    }
    // The length is known only now. It runs from the 0xFF byte to the end of the last polyline
    // record, and start + 1 steps over that byte to the placeholder word.
    w.PatchU32(start + 1, static_cast<std::uint32_t>(w.Size() - start));
}

}  // namespace

CgrTestStreams WriteCgrStreams(const CgrTestScene& scene)
{
    CgrTestStreams streams;
    ByteWriter graph(scene.littleEndian);
    // The root group: type 163, an escaped word, a colour, its attributes and
    // a placement body that declares its children.
    graph.U8(163).U8(0xFF).U32(0).U8(0);
    CgrColour(graph, 0xFFFFFFFF);
    graph.Filler(2, 0).Filler(20, 0).U32(0).U16(0).U8(0).U8(0);
    graph.U8(0xFF).U32(static_cast<std::uint32_t>(scene.bodies.size()));
    ByteWriter records(scene.littleEndian);
    for (const CgrTestBody& body : scene.bodies) {
        // Taken before the node is written, so the offset points at its type byte, where a test
        // can find the record to damage.
        streams.nodeOffsets.push_back(graph.Size());
        WriteBodyNode(graph, body, scene.release);
        WriteBodyRecords(records, body);
    }
    CgrMarker(graph);
    streams.sceneGraph = graph.Take();
    streams.faceRecords = records.Take();
    return streams;
}

std::vector<std::uint8_t> CgrStampStream(const CgrTestScene& scene)
{
    ByteWriter out(scene.littleEndian);
    out.U8(scene.littleEndian ? 1 : 0);
    // Release 19 gives 1100000 + 1900 + 10 = 1101910.
    out.U32(static_cast<std::uint32_t>(1100000 + scene.release * 100 + 10));
    out.Filler(4, 0);
    return out.Take();
}

std::vector<std::uint8_t> CgrBoxStream(const CgrTestScene& scene)
{
    std::array<float, 6> box{};
    bool first = true;
    for (const CgrTestBody& body : scene.bodies) {
        for (const auto& v : body.vertices) {
            for (int k = 0; k < 3; ++k) {
                const auto i = static_cast<std::size_t>(k);
                // The first vertex seeds all six values, so the box does not take in the origin by
                // accident. A scene without vertices keeps a box of zeros.
                box[i] = first ? v[i] : std::min(box[i], v[i]);
                box[i + 3] = first ? v[i] : std::max(box[i + 3], v[i]);
            }
            first = false;
        }
    }
    ByteWriter out(scene.littleEndian);
    // 62 is the length word itself and what follows it: 4 + 22 + 24 for the box + 12.
    out.U8(0xFF).U32(62).Filler(22, 0);
    for (const float value : box) CgrFloat(out, value);
    out.Filler(12, 0);
    return out.Take();
}

std::vector<std::uint8_t> WriteCgrContainer(const CgrTestScene& scene)
{
    return WriteCgrContainer(scene, WriteCgrStreams(scene));
}

std::vector<std::uint8_t> WriteCgrContainer(const CgrTestScene& scene,
                                            const CgrTestStreams& streams)
{
    const std::vector<std::uint8_t> stamp = CgrStampStream(scene);
    std::vector<V5TestEntry> entries(1);
    // In each entry the second field is its number and the third its parent's: 3, 4 and 7 hang
    // under 2, 5 and 6 under 4, 8 to 10 under 7. The child lists repeat these numbers and names,
    // so renumbering an entry means changing all three places.
    entries.push_back({".0123456789abcdef0123456789abcdef", 2, 0, true,
                       NodeChildList({{3, "MAIN"}, {4, "Header"}, {7, "SceneGraph"}}), {}});
    entries.push_back({"MAIN", 3, 2, false, stamp, {}});
    entries.push_back(
        {"Header", 4, 2, true, NodeChildList({{5, "Header"}, {6, "MainDataStream"}}), {}});
    entries.push_back({"Header", 5, 4, false, stamp, {}});
    entries.push_back({"MainDataStream", 6, 4, false, CgrBoxStream(scene), {}});
    entries.push_back({"SceneGraph", 7, 2, true,
                       NodeChildList({{8, "SceneGraph"}, {9, "MainDataStream"}, {10, "SurfacicReps"}}),
                       {}});
    entries.push_back({"SceneGraph", 8, 7, false, stamp, {}});
    entries.push_back({"MainDataStream", 9, 7, false, streams.sceneGraph, {}});
    entries.push_back({"SurfacicReps", 10, 7, false, streams.faceRecords, {}});
    return WriteV5Container(2, entries).bytes;
}

std::vector<std::uint8_t> WriteRawCgrFile(const CgrTestScene& scene, std::int32_t number)
{
    ByteWriter out(scene.littleEndian);
    out.U8(scene.littleEndian ? 1 : 0).Filler(100, 0).U32(static_cast<std::uint32_t>(number));
    // The head so far is 1 + 100 + 4 = 105 bytes, so 65 zeros bring the graph to offset 170. The
    // number is not checked against scene.release; the caller keeps them in step.
    out.Filler(170 - out.Size(), 0);
    std::vector<std::uint8_t> bytes = out.Take();
    const std::vector<std::uint8_t> graph = WriteCgrStreams(scene).sceneGraph;
    bytes.insert(bytes.end(), graph.begin(), graph.end());
    return bytes;
}

CgrTestBody CgrBoxBody(std::int32_t key, std::array<float, 3> low, std::array<float, 3> high)
{
    CgrTestBody body;
    body.key = key;
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101: high x, low y, high z. The faces point outward only if low is
        // below high on each axis.
        body.vertices.push_back({(i & 1) ? high[0] : low[0], (i & 2) ? high[1] : low[1],
                                 (i & 4) ? high[2] : low[2]});
    }
    // Each face's corners counter-clockwise seen from outside.
    const std::int32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                      {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const std::array<float, 3> normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0},
                                             {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};
    for (int f = 0; f < 6; ++f) {
        CgrTestFace face;
        // Faces take key + 1 to key + 6 and edges key + 100 to key + 111, so boxes whose keys are
        // at least 112 apart share no id.
        face.id = key + 1 + f;
        face.normal = normals[f];
        const auto* q = quads[f];
        if (f == 2) {
            // A strip zigzags, so the last two corners swap: quad 0, 1, 5, 4 becomes 0, 1, 4, 5,
            // which yields triangles 0, 1, 4 and 1, 5, 4 with the winding kept. The fan below can
            // use the quad's own order.
            face.strips.push_back({q[0], q[1], q[3], q[2]});
        } else if (f == 3) {
            face.fans.push_back({q[0], q[1], q[2], q[3]});
        } else {
            face.triangles = {q[0], q[1], q[2], q[0], q[2], q[3]};
        }
        body.faces.push_back(face);
    }
    // Four edges along x, four along y, four along z: the ends differ by 1, 2 or 4, the bit of
    // that axis.
    const std::int32_t edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                       {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int e = 0; e < 12; ++e) {
        body.polylines.push_back({key + 100 + e, {edges[e][0], edges[e][1]}, '6', {}});
    }
    return body;
}

}  // namespace rivu_test
