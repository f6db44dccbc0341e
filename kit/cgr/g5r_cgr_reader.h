// The CGR tessellation reader: CATIA's own display tessellation of a part (the
// nested container of its CGR stream) or of a stand-alone .cgr document, read
// as a scene tree of node records. The document read keeps, per geometric
// node, where its record lies and under which geometry key it is known (index
// mode); queries re-read one node in colour mode or build mode to give
// colours, edge points or a Kit_mesh.
//
// One reader is current at a time (g5r_cgr_state()); it owns its tree and
// its cursor. Every byte goes through that cursor, which throws on any read
// outside the current stream; loops driven by counts from the stream are
// bounded by the bytes left, and the tree by a node budget.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_tree.h"
#include "kit/model/kit_mesh.h"
#include "kit/v5/g5r_base_reader.h"

class g5r_Container;
class g5r_ContainerStream;
struct St_polyline;

// Reader options: what the node decoders keep.
enum g5r_CgrMode : int {
    g5r_kCgrBuildDrawing = 0,  // build mode of drawing views
    g5r_kCgrBuild = 1,         // build mode of the mesh query
    g5r_kCgrColour = 2,        // colour map entries by key
    g5r_kCgrIndex = 4,         // record offsets, keys and element kinds
};

// Results.
inline constexpr int g5r_kCgrReleaseRefused = -27;  // kitErrorVersionNotSupported
inline constexpr int g5r_kCgrNoData = 2301;
inline constexpr int g5r_kCgrNotFound = 2302;
inline constexpr int g5r_kCgrNoMainStream = 2303;

// The geometry record of a geometric node.
struct g5r_CgrGeometry {
    std::uint8_t kind = 0;
    std::int8_t extraA = 0;  // first extra-block count
    std::int8_t extraB = 0;  // second extra-block count
    std::int32_t vertexCount = 0;
    std::int32_t normalLength = 0;
    std::int32_t dataWord = 0;
    std::int32_t dataOffset = 0;
    // Index mode: record offset, geometry key, record offset again; a
    // type-149 node adds its face count and the offset of its stream-53 data.
    std::vector<std::int32_t> keys;
    std::int32_t stream50Offset = 0;
    std::int32_t stream46Offset = 0;
    std::vector<std::int32_t> segmentElements;  // first face table
    std::vector<std::int32_t> pointCounts;      // second face table
    std::vector<std::int32_t> elementKinds;     // third face table
    std::vector<std::int32_t> pointTypes;       // fourth face table
    std::vector<Kit_RGB> faceColours;           // colour mode
    std::map<std::int32_t, std::vector<Kit_RGB>> segmentColours;
    Kit_SmartPtr<Kit_mesh> mesh;  // build mode

    // The geometry key (second key entry), 0 when not known.
    std::uint32_t Key() const;
};

namespace Pcgrr {

// One record of a scene graph.
struct Cgr_node {
    std::uint8_t colourKeyFlag = 0;
    std::int16_t attributeShort = -1;
    std::int32_t attributeWord = 0;
    Kit_transfo placement;
    Kit_RGB colour;
    std::int32_t category = 0;
    std::int32_t type = 0;
    std::int32_t childCount = 0;
    std::int32_t serial = -1;
    std::int32_t shareCount = 0;
    std::int32_t recordOffset = 0;
    std::int32_t headerEndOffset = 0;
    std::unique_ptr<g5r_CgrGeometry> geometry;
    Kit_SmartPtr<Kit_Object> attached;  // the group's material
    // Drawing-view records: the polylines of an embedded buffer.
    std::vector<St_polyline*> polylines;

    Cgr_node();
    ~Cgr_node();
    Cgr_node(const Cgr_node&) = delete;
    Cgr_node& operator=(const Cgr_node&) = delete;
    g5r_CgrGeometry& Geometry();
};

}  // namespace Pcgrr

using g5r_CgrNodePtr = std::shared_ptr<Pcgrr::Cgr_node>;
using g5r_CgrTree = Kit_tree<g5r_CgrNodePtr>;

class g5r_CgrReader {
public:
    g5r_CgrReader();
    ~g5r_CgrReader();
    g5r_CgrReader(const g5r_CgrReader&) = delete;
    g5r_CgrReader& operator=(const g5r_CgrReader&) = delete;

    // Every integer back to 0, maps and lists emptied.
    void Reset();

    // Reads one scene-graph stream of the container into a new tree: 1 when
    // the container has no stream of that type, else 0.
    int read_stream(std::int32_t type);

    // The stream of that type in the reader's container, null when none.
    g5r_ContainerStream* Stream(std::int32_t type) const;
    // Aims the cursor at a stream (loaded on first use); false when it
    // cannot be read.
    bool Enter(g5r_ContainerStream& stream);
    // Whether the container holds stream 55 (index arrays as bit fields).
    bool BitFields() const { return hasStream55; }
    bool LittleEndian() const { return in.IsLittleEndian(); }
    bool IndexMode() const { return (options & g5r_kCgrIndex) != 0; }
    bool ColourMode() const { return (options & g5r_kCgrColour) != 0; }
    bool MeshQuery() const { return (options & g5r_kCgrBuild) != 0; }
    // Build mode: neither index nor colour mode.
    bool BuildMode() const { return !IndexMode() && !ColourMode(); }
    // The split layout of recent releases: vertices in stream 50, curve
    // blocks in stream 46.
    bool SplitLayout() const { return release >= 201 && !hasStream55; }

    // Counts one more tree node against the budget; throws past it.
    void CountNode();

    Pcatiav5r::Binary::BaseReader in;
    int options = 0;
    std::int32_t edgeCount = 0;
    std::int32_t release = 0;
    std::int32_t servicePack = 0;
    std::int32_t byteOrder = 1;
    std::int32_t savedOffsetA = 0;
    std::int32_t savedOffsetB = 0;
    bool annotationFlag = false;
    bool hasStream55 = false;
    // The data of a stand-alone tessellated document, not of a part: its
    // nodes are the document's meshes.
    bool standalone = false;
    std::unique_ptr<g5r_CgrTree> tree;
    // The container that holds the CGR streams (owned by the V5 layer's
    // directory list; freed at the release when the reader opened it).
    g5r_Container* container = nullptr;
    bool ownsContainer = false;
    std::uint32_t colourMapKey = 0;
    // Colour words read as zero since the count was last cleared: black of
    // no opacity, which no tessellation of either corpus folder holds (every
    // one of some 10,000 face colours is opaque or partly so). Zeroed bytes
    // read as colours give it.
    std::int32_t zeroColourWords = 0;
    // Nodes whose colours were refused for that reason: not asked again.
    std::set<std::uint32_t> refusedColourKeys;
    std::uint32_t pointTableKey = 0;
    std::map<std::uint32_t, g5r_CgrTree*> offsetIndex;
    std::map<std::uint32_t, g5r_CgrTree*> geometryIndex;
    std::map<std::uint32_t, Kit_RGB> colourMap;
    std::map<std::uint32_t, std::vector<Kit_pnt>> pointTables;
    std::map<std::uint32_t, std::int32_t> referenceMap;
    std::vector<std::uint32_t> pending;
    std::size_t pendingRead = 0;
    std::int64_t triangleCount = 0;
    std::int64_t stripCount = 0;
    std::int64_t fanCount = 0;
    // Indices of built faces and polylines that name no vertex of their mesh
    // (the element is refused by the mesh).
    std::int64_t badIndices = 0;
    // Geometric nodes of the document read in stream order (the tree nodes
    // that carry them), for the meshes of a whole document.
    std::vector<g5r_CgrTree*> geometricNodes;

    // Position of the scene-graph stream being read and its record counter.
    g5r_ContainerStream* sceneStream = nullptr;
    std::int32_t nodeSerial = -1;
    std::size_t nodeBudget = 0;
    int depth = 0;
    // Where the graph's end record was met (-1: not met), and whether its
    // groups still declared children there.
    std::int64_t endRecordAt = -1;
    bool endRecordCut = false;
    // Whether a child slot held a byte of no node type (reported there).
    bool strayRecord = false;
    // Face records whose face id reads 0, which no real record holds.
    std::int32_t zeroFaceIds = 0;

    // The bit reader of index arrays in containers with stream 55.
    struct Bits {
        std::uint32_t consumed = 32;
        std::uint32_t width = 0;
        std::uint32_t mask = 0;
        std::uint32_t buffer = 0;
    } bits;
    void ResetBits() { bits = Bits(); }

    // The signature table of drawing records and type-137 groups.
    std::int32_t signature[12] = {};
};

// The process-wide state: the current reader.
struct g5r_CgrState {
    std::unique_ptr<g5r_CgrReader> reader;
    void reset();
};
g5r_CgrState& g5r_cgr_state();
g5r_CgrReader* g5r_cgr_current();
// True when the bytes a scene graph left unread, from closedAt to the end of
// its stream, are the zeros that fill the stream's last 4096-byte block
// (R11 saves the stream in whole blocks).
bool g5r_cgr_is_block_padding(std::span<const std::uint8_t> stream, std::int64_t closedAt);

// Reads the CGR data of the current document: source -1 for a stand-alone
// tessellated document (its release is in the document context), any other
// value for the CGR container of a V5 part. 0 (read, or nothing to read),
// -27 for a release outside those read. Damage raises g5r_ReadError.
int g5r_cgr_read(int source, char options);
// Frees the current reader and all it holds; nothing without one.
void g5r_cgr_release(char keepContainer);
// The reading-status report in the kit's trace.
void g5r_cgr_status_report(int status);
// The stream a release reads its scene graph from: 0, or -27.
int g5r_cgr_find_release_stream(std::int32_t release, g5r_ContainerStream*& stream);
// Skips the header of a scene-graph stream of that release at the cursor.
void g5r_cgr_skip_stream_header(g5r_CgrReader& reader);

// A new mesh for a node: the vertex format, the option byte 1 and the node's
// geometry key as its id (its attribute record's integer id).
Kit_SmartPtr<Kit_mesh> g5r_cgr_new_mesh(int format, std::int32_t id);
void g5r_cgr_set_mesh_id(Kit_mesh& mesh, std::int32_t id);
// The mesh's id, 0 without one.
std::int32_t g5r_cgr_mesh_id(const Kit_mesh& mesh);
