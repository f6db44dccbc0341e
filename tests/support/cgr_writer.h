// Builds CGR tessellations for tests, the fuzz seeds and the sample .cgr:
// the scene-graph stream of a root group holding one tessellated node per
// body, the stream of face and edge records beside it, and the nested V5
// container that a part's CGR container (or a stand-alone .cgr document)
// holds with its release stamp and stored box.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/v5_byte_writer.h"

namespace rivu_test {

// The primitives of CGR streams.
void CgrEscaped(ByteWriter& out, std::int32_t value, bool wide = false);
void CgrFloat(ByteWriter& out, float value);
// A colour record: the tag word (tag 0 in its most significant byte, or a
// palette tag), then the RGBA word.
void CgrColour(ByteWriter& out, std::uint32_t rgba, std::uint8_t tag = 0);
// The float 1.0 that ends a record from release 18.
void CgrMarker(ByteWriter& out);

struct CgrTestFace {
    std::int32_t id = 0;
    std::vector<std::int32_t> triangles;  // three indices each
    std::vector<std::vector<std::int32_t>> strips;
    std::vector<std::vector<std::int32_t>> fans;
    std::array<float, 3> normal{0, 0, 1};
    std::uint32_t rgba = 0xB4B4B4FF;
    // The surface the face lies on: '2' plane, '3' cylinder, 0 none.
    char shape = '2';
    std::array<float, 6> cylinder{};  // centre x, y, z, axis x, axis y, radius
};

struct CgrTestPolyline {
    std::int32_t id = 0;
    std::vector<std::int32_t> indices;  // vertices of the body
    // '6' line, '7' circle, 0 none.
    char curve = '6';
    std::array<float, 4> circle{};  // centre x, y, z, radius
};

struct CgrTestBody {
    std::int32_t key = 0;  // the geometry key: the body's key in the geometry stream
    std::vector<std::array<float, 3>> vertices;
    std::vector<CgrTestFace> faces;
    std::vector<CgrTestPolyline> polylines;
};

struct CgrTestScene {
    std::int32_t release = 19;  // of the CGR data: 18 or 19
    bool littleEndian = true;
    std::vector<CgrTestBody> bodies;
};

// The scene graph (stream 51) and the face and edge records (stream 53).
struct CgrTestStreams {
    std::vector<std::uint8_t> sceneGraph;
    std::vector<std::uint8_t> faceRecords;
    std::vector<std::size_t> nodeOffsets;  // of each body's record in the scene graph
};
CgrTestStreams WriteCgrStreams(const CgrTestScene& scene);

// The stamp stream: the byte order and version 11, the release, service
// pack 10.
std::vector<std::uint8_t> CgrStampStream(const CgrTestScene& scene);
// The header stream that holds the box of every point.
std::vector<std::uint8_t> CgrBoxStream(const CgrTestScene& scene);

// The nested V5 container of a part's CGR stream; a stand-alone .cgr
// document is this container as a file.
std::vector<std::uint8_t> WriteCgrContainer(const CgrTestScene& scene);
// The same holding the given streams (written for the scene, then damaged).
std::vector<std::uint8_t> WriteCgrContainer(const CgrTestScene& scene,
                                            const CgrTestStreams& streams);
// A raw CGR file, the other form of a stand-alone document: the byte order,
// 100 bytes, the release number (release * 100 + service pack), a head up to
// offset 170, then the scene graph.
std::vector<std::uint8_t> WriteRawCgrFile(const CgrTestScene& scene, std::int32_t number);

// A closed, outward-facing box of two corners as one body: six planar
// faces (two of them as strips, one as a fan), twelve edges.
CgrTestBody CgrBoxBody(std::int32_t key, std::array<float, 3> low, std::array<float, 3> high);

}  // namespace rivu_test
