/*
 * Loads the CGR tessellation of a document into a single reader shared by the whole program, and
 * frees it again. g5r_cgr_read finds the container and the release, read_stream builds the node
 * tree from the scene-graph stream of that release, and from release 14 on a second pass handles
 * the face and edge records. On success the reader stays in g5r_cgr_state for later queries until
 * g5r_cgr_release. The container, release and byte order have to be set before a stream is
 * entered, and a stream has to be entered before anything is read from it.
 */
#include "kit/cgr/g5r_cgr_reader.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <span>
#include <string>

#include "kit/base/kit_info.h"
#include "kit/base/kit_status_names.h"
#include "kit/cgr/g5r_cgr_dispatch.h"
#include "kit/cgr/g5r_cgr_post_read.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_trace.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_probes.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;
using Pcatiav5r::Binary::g5r_throw_read_error;

namespace {

// A tree of more nodes than this is refused: instancing copies subtrees, so
// a hostile stream could otherwise grow the tree without bound.
constexpr std::size_t kMaxTreeNodes = std::size_t{1} << 21;
// The budget also grows with the stream: 1000 bytes allow 16064 nodes, and from 131068 bytes on
// the fixed limit above applies.
constexpr std::size_t kTreeNodesPerByte = 16;
// R11 saves its scene-graph stream in whole blocks of this many bytes, the
// last one filled with zeros after the graph's last record.
constexpr std::uint64_t kPaddingBlock = 4096;

}  // namespace

// Tells harmless trailing zeros from a graph that closed too early. With 8192 bytes and a graph
// closed at 8000, the 192 bytes left pass if they are all zero; closed at 4000, the 4192 left are
// more than a block and fail. A graph that ends exactly at the stream's end gives false, as there
// is no padding.
bool g5r_cgr_is_block_padding(std::span<const std::uint8_t> stream, std::int64_t closedAt)
{
    if (closedAt <= 0 || static_cast<std::uint64_t>(closedAt) >= stream.size()) return false;
    const std::uint64_t pad = stream.size() - static_cast<std::uint64_t>(closedAt);
    if (stream.size() % kPaddingBlock != 0 || pad >= kPaddingBlock) return false;
    const auto tail = stream.subspan(static_cast<std::size_t>(closedAt));
    return std::all_of(tail.begin(), tail.end(), [](std::uint8_t b) { return b == 0; });
}

std::uint32_t g5r_CgrGeometry::Key() const
{
    // The second key identifies the geometry. 0 stands for a node with fewer than two keys.
    return keys.size() >= 2 ? static_cast<std::uint32_t>(keys[1]) : 0u;
}

namespace Pcgrr {

Cgr_node::Cgr_node() = default;

Cgr_node::~Cgr_node()
{
    // The node owns its polyline records and frees them here as entities of type 101, so pointers
    // taken from this list must not outlive the node.
    for (St_polyline* polyline : polylines) st_free_entity(101, polyline);
}

g5r_CgrGeometry& Cgr_node::Geometry()
{
    // Made on first use, so a null geometry means that nothing was ever stored for the node. The
    // queries rely on that test.
    if (!geometry) geometry = std::make_unique<g5r_CgrGeometry>();
    return *geometry;
}

}  // namespace Pcgrr

g5r_CgrReader::g5r_CgrReader() { Reset(); }

g5r_CgrReader::~g5r_CgrReader() = default;

void g5r_CgrReader::Reset()
{
    options = 0;
    edgeCount = 0;
    release = 0;
    servicePack = 0;
    byteOrder = 0;
    savedOffsetA = 0;
    savedOffsetB = 0;
    annotationFlag = false;
    // Only the pointer is dropped. An owned container has to be freed before this, as
    // g5r_cgr_release does.
    container = nullptr;
    ownsContainer = false;
    colourMapKey = 0;
    zeroColourWords = 0;
    refusedColourKeys.clear();
    pointTableKey = 0;
    offsetIndex.clear();
    geometryIndex.clear();
    colourMap.clear();
    pointTables.clear();
    referenceMap.clear();
    pending.clear();
    pendingRead = 0;
    triangleCount = 0;
    stripCount = 0;
    fanCount = 0;
}

g5r_ContainerStream* g5r_CgrReader::Stream(std::int32_t type) const
{
    return g5r_container_find_stream(container, type);
}

// Puts a stream's bytes under the cursor, starting at its beginning. There is one cursor, so
// entering a second stream gives up the position in the first. False means that the bytes could
// not be loaded.
bool g5r_CgrReader::Enter(g5r_ContainerStream& stream)
{
    const std::vector<std::uint8_t>* payload = stream.load();
    if (!payload) return false;
    in.Init(*payload);
    in.SetByteOrder(byteOrder);
    return true;
}

void g5r_CgrReader::CountNode()
{
    // Tested before the decrement, because the budget is unsigned and would wrap round below 0.
    if (nodeBudget == 0) {
        g5r_throw_read_error("CGR scene graph: more tree nodes than its %u bytes can describe",
                             sceneStream ? static_cast<unsigned>(sceneStream->length) : 0u);
    }
    --nodeBudget;
}

int g5r_CgrReader::read_stream(std::int32_t type)
{
    g5r_ContainerStream* stream = Stream(type);
    // An absent stream gives 1 so that the caller can try another one. A stream that is there but
    // cannot be loaded throws instead, and no other is tried.
    if (!stream) return 1;
    if (!Enter(*stream)) {
        g5r_throw_read_error("CGR stream %d: its bytes cannot be loaded", type);
    }
    sceneStream = stream;
    // The 64 extra nodes leave room for very short streams.
    nodeBudget = std::min(kMaxTreeNodes,
                          static_cast<std::size_t>(in.Length()) * kTreeNodesPerByte + 64);
    g5r_cgr_skip_stream_header(*this);
    // The root carries no node of its own.
    tree = std::make_unique<g5r_CgrTree>(g5r_CgrNodePtr());
    // These start values belong to one read. The checks after g5r_cgr_read_node take endRecordAt =
    // -1 to mean that no end record was met.
    nodeSerial = -1;
    std::int32_t records = -1;
    depth = 0;
    endRecordAt = -1;
    endRecordCut = false;
    strayRecord = false;
    g5r_cgr_read_node(*this, nullptr, -1, records);
    // No real graph has an end record among its groups' children (186 parts
    // and products, R11 to R34, close on their last declared child): one
    // there is zeroed bytes, and the nodes after it are lost.
    if (endRecordCut) {
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "CGR scene graph", static_cast<std::uint64_t>(endRecordAt), -1,
            g5r_format("an end record at 0x%llx stands where its groups declare more children: "
                       "the nodes after it are not read (%lld bytes of the stream)",
                       static_cast<unsigned long long>(endRecordAt),
                       static_cast<long long>(in.Length() - endRecordAt - 1)));
    } else if (endRecordAt < 0 && !strayRecord && in.Offset() < in.Length() &&
               !g5r_cgr_is_block_padding(in.Window(), in.Offset())) {
        // Every real graph without an end record closes on the stream's last
        // byte (the 197 parts and products of both corpus folders), or, in
        // R11, where zeros fill the stream's last 4096-byte block. One that
        // closes before it read zeroed bytes as empty counts: the nodes and
        // faces held in the bytes left are lost, and the faces they colour
        // take their features' colours.
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "CGR scene graph", static_cast<std::uint64_t>(in.Offset()), -1,
            g5r_format("stream %d: the scene graph closes %lld of its %lld bytes before the "
                       "stream ends: the tessellation held there is not read%s",
                       type, static_cast<long long>(in.Length() - in.Offset()),
                       static_cast<long long>(in.Length()),
                       standalone ? "" : ", and the faces it colours keep their features' colours"));
    }
    return 0;
}

// Moves the cursor from the start of the stream to the first record. The layout depends on the
// release, and from release 14 on nothing is skipped.
void g5r_cgr_skip_stream_header(g5r_CgrReader& reader)
{
    auto& in = reader.in;
    if (reader.release == 10 || reader.release == 11) {
        in.Skip(105);
        g5r_cgr_read_int(reader);
        std::int32_t length = g5r_cgr_read_int(reader);
        // 255 announces that the real length follows in the next integer.
        if (length == 255) length = g5r_cgr_read_int(reader);
        if (length > 0) in.Skip(length);
        if (in.Remaining() <= 0) return;
        const std::uint8_t next = in.PeekByte();
        // A byte from 98 to 254 is left in place for the node reader; only other values lead to
        // the further block below.
        if (next >= 98 && next != 0xFF) return;
        if (next == 0xFF) in.Skip(1);
        const std::int32_t m = g5r_cgr_read_int(reader);
        // m counts its own four bytes, so m = 20 skips 16 more.
        if (m - 4 > 0) in.Skip(m - 4);
    } else if (reader.release == 12) {
        in.Skip(5);
    } else if (reader.release == 13) {
        if (reader.servicePack < 40) in.Skip(9);
    }
}

// Chooses the scene-graph stream by release, with the same first choice and fallback as
// g5r_cgr_read. The two have to agree, because record offsets noted at the document read are used
// again in the stream found here. The stream can still be null on return 0, so callers test both.
int g5r_cgr_find_release_stream(std::int32_t release, g5r_ContainerStream*& stream)
{
    stream = nullptr;
    const g5r_CgrReader* reader = g5r_cgr_current();
    // Without a loaded reader the search falls back to the current container.
    const g5r_Container* container = reader ? reader->container : g5r_container_get_current();
    const auto find = [container](std::int32_t type) {
        return g5r_container_find_stream(container, type);
    };
    if (release == 10 || release == 11) {
        stream = find(8);
    } else if (release == 12) {
        stream = find(43);
    } else if (release == 13) {
        stream = find(51);
        if (!stream) stream = find(43);
    } else if ((release >= 14 && release <= 19) || release == 201) {
        stream = find(51);
        if (!stream) stream = find(55);
    } else {
        return g5r_kCgrReleaseRefused;
    }
    return 0;
}

namespace {

bool ReleaseRead(std::int32_t release)
{
    // These are the releases for which g5r_cgr_find_release_stream knows a stream; a release added
    // to one has to be added to the other.
    return (release >= 10 && release <= 19) || release == 201;
}

// The first stream of the part's CGR container, read from its second byte:
// 2303 without one, 2 when its first 99 bytes after the first are zero (a
// stamp, no nested container), else 0.
int ProbeMainStream()
{
    g5r_ContainerStream* main = nullptr;
    if (g5r_doc_get_main_stream(main) != 0 || !main) return g5r_kCgrNoMainStream;
    const std::vector<std::uint8_t>* bytes = main->load();
    if (!bytes || bytes->empty()) return g5r_kCgrNoMainStream;
    const std::size_t end = std::min<std::size_t>(bytes->size(), 100);
    // Byte 0 is left out of the test, so a stream of a single byte counts as zeros and gives 2.
    for (std::size_t i = 1; i < end; ++i) {
        if ((*bytes)[i] != 0) return 0;
    }
    return 2;
}

// Runs one read step and turns any failure into one read error naming the
// step.
template <class Step>
void Guarded(const char* what, Step step)
{
    try {
        step();
    } catch (const std::exception& failure) {
        // The decoders' own messages name their record already.
        const std::string message = failure.what();
        // A message that already starts with "CGR " passes unchanged. Another, such as "bad count"
        // in the step "scene graph", becomes "CGR scene graph: bad count".
        if (message.rfind("CGR ", 0) == 0) throw g5r_ReadError(message);
        throw g5r_ReadError(std::string("CGR ") + what + ": " + message);
    }
}

}  // namespace

// With source -1 the current container is itself the CGR document; any other value means a part
// whose tessellation sits in a nested container or beside its own streams. Gives 0 on success and
// also for a part without a CGR stream, a refusal code for a release that is not read, and throws
// on damaged data.
int g5r_cgr_read(int source, char options)
{
    auto& state = g5r_cgr_state();
    state.reader = std::make_unique<g5r_CgrReader>();
    g5r_CgrReader& reader = *state.reader;
    reader.options = static_cast<signed char>(options);
    g5r_doc_set_show_state(true);
    // Kept because opening a nested container changes the current one.
    g5r_Container* previous = g5r_container_get_current();

    if (source == -1) {
        reader.standalone = true;
        reader.release = g5r_doc_get_release();
        reader.byteOrder = g5r_doc_get_byte_order();
        reader.servicePack = g5r_doc_get_service_pack();
        reader.container = previous;
    } else {
        const int probe = ProbeMainStream();
        // A part without this stream simply has no tessellation: the result is 0 and no reader
        // stays behind, so later queries find no data.
        if (probe == g5r_kCgrNoMainStream) {
            g5r_doc_set_show_state(false);
            state.reader.reset();
            return 0;
        }
        std::int32_t release = 0, byteOrder = 0, servicePack = 0;
        if (probe == 0) {
            if (g5r_container_open(nullptr, 8) != 0) {
                state.reader.reset();
                g5r_container_set_current(previous);
                throw g5r_ReadError("CGR container: the part's CGR stream is no container: " +
                                    g5r_container_last_error());
            }
            reader.container = g5r_container_get_current();
            // Marks the nested container as the reader's own, so that g5r_cgr_release frees it. In
            // the other branches the container belongs to the document and must stay.
            reader.ownsContainer = true;
            g5r_probe_document_release(0, release, byteOrder, servicePack);
        } else {
            g5r_probe_document_release(2, release, byteOrder, servicePack);
            reader.container = previous;
            // Parts of the releases whose CGR is not read keep their
            // tessellation in a container of its own (every such part of both
            // corpus folders): zeros in its place are damage, not a release.
            if (!ReleaseRead(release)) {
                state.reader.reset();
                throw g5r_ReadError(
                    "CGR container: the part's CGR stream begins with zeros where its container "
                    "starts (a part of release " +
                    std::to_string(release) + " keeps its tessellation in one): it is damaged");
            }
        }
        g5r_doc_set_file_release(release, byteOrder, servicePack);
        reader.release = release;
        reader.byteOrder = byteOrder;
        reader.servicePack = servicePack;
        g5r_container_set_current(reader.container);
    }
    // Both lookups search reader.container, so they have to come after it is set.
    reader.hasStream55 = reader.Stream(55) != nullptr;
    reader.annotationFlag = reader.Stream(38) != nullptr && reader.Stream(42) != nullptr;

    // Makes the document's container current again, and is called on each way out from here on. It
    // captures by reference but uses only locals, so it still works once the reader is gone.
    const auto restore = [&]() {
        if (source != -1 && previous) g5r_container_set_current(previous);
    };
    if (!ReleaseRead(reader.release)) {
        g5r_doc_set_show_state(true);
        g5r_doc_set_saved_show_state();
        // This destroys the object behind reader, so nothing below may use it. An owned container
        // is freed here while it is still the current one, which is why restore comes after.
        g5r_cgr_release(0);
        restore();
        return g5r_kCgrReleaseRefused;
    }
    try {
        reader.ResetBits();
        const std::int32_t r = reader.release;
        if (r == 10 || r == 11) {
            Guarded("scene graph", [&] { reader.read_stream(8); });
        } else if (r == 12) {
            Guarded("scene graph", [&] { reader.read_stream(43); });
        } else if (r == 13) {
            Guarded("scene graph", [&] {
                // The older stream is tried only when stream 51 is absent; a damaged stream 51
                // throws.
                if (reader.read_stream(51) == 1) reader.read_stream(43);
            });
        } else {
            Guarded("scene graph", [&] {
                if (reader.read_stream(51) == 1) reader.read_stream(55);
            });
            // Runs after the tree is read, since it goes over the type-149 nodes noted during that
            // read.
            Guarded("face and edge records", [&] { g5r_cgr_post_read(reader); });
        }
    } catch (...) {
        // The error goes on to the caller, but with the document's container current again.
        restore();
        throw;
    }
    reader.savedOffsetA = 0;
    reader.savedOffsetB = 0;
    // These tables serve only the read itself. The tree, geometricNodes and geometryIndex stay,
    // because the queries look nodes up through them.
    reader.offsetIndex.clear();
    reader.referenceMap.clear();
    reader.pending.clear();
    reader.pendingRead = 0;
    reader.ResetBits();
    g5r_doc_set_show_state(g5r_doc_is_after_r6());
    g5r_doc_set_saved_show_state();
    restore();
    return 0;
}

void g5r_cgr_release(char keepContainer)
{
    auto& state = g5r_cgr_state();
    if (!state.reader) return;
    g5r_CgrReader& reader = *state.reader;
    reader.tree.reset();
    // The list points into the tree that was just freed, so it is emptied with it.
    reader.geometricNodes.clear();
    if (keepContainer != 1 && reader.ownsContainer && reader.container) {
        g5r_Container* previous = g5r_container_get_current();
        // g5r_container_free_all works on the current container, hence the switch. The earlier one
        // is put back only if it is not the one just freed.
        g5r_container_set_current(reader.container);
        g5r_container_free_all();
        if (previous && previous != reader.container) g5r_container_set_current(previous);
    }
    state.reader.reset();
}

void g5r_cgr_status_report(int status)
{
    const std::string stars = "\t" + std::string(88, '*');
    kit_trace_print(stars.c_str());
    kit_trace_print((std::string(18, '\t') + "LIST OF CGR ENTITIES :").c_str());
    char line[256];
    // Without a reader the counts are left out, but the status line is still printed.
    if (const g5r_CgrReader* reader = g5r_cgr_current()) {
        std::snprintf(line, sizeof line, "%10lld entitie(s) %71s",
                      static_cast<long long>(reader->triangleCount), "TRIANGLE(S)");
        kit_trace_print(line);
        std::snprintf(line, sizeof line, "%10lld entitie(s) %68s",
                      static_cast<long long>(reader->stripCount), "STRIP(S)");
        kit_trace_print(line);
        std::snprintf(line, sizeof line, "%10lld entitie(s) %66s",
                      static_cast<long long>(reader->fanCount), "FAN(S)");
        kit_trace_print(line);
        std::snprintf(line, sizeof line, "%10d entitie(s) %67s", reader->edgeCount, "EDGE(S)");
        kit_trace_print(line);
        if (reader->annotationFlag) {
            std::snprintf(line, sizeof line,
                          "\t\t\tWarning your file contains FD&T: FD&T are not supported %19s",
                          "FD&T");
            kit_trace_print(line);
        }
    }
    kit_trace_print((stars + "\n").c_str());
    // Copied into a string of its own so that the text is still valid when the line is formatted.
    const std::string name = Kit_ErrorStatusToString(status).c_str();
    std::snprintf(line, sizeof line, "\t\t\t%s : %s", "READING STATUS", name.c_str());
    kit_trace_print(line);
}

void g5r_CgrState::reset()
{
    // Goes through g5r_cgr_release so that an owned container is freed too, which dropping the
    // reader alone would not do.
    if (reader) g5r_cgr_release(0);
    reader.reset();
}

g5r_CgrState& g5r_cgr_state()
{
    // Built on the first call and shared by all callers, so one document's tessellation is loaded
    // at a time.
    static g5r_CgrState state;
    return state;
}

// Null until a document is read and again after release. The pointer is borrowed and ends with the
// next read or release.
g5r_CgrReader* g5r_cgr_current() { return g5r_cgr_state().reader.get(); }

Kit_SmartPtr<Kit_mesh> g5r_cgr_new_mesh(int format, std::int32_t id)
{
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(format, 1);
    g5r_cgr_set_mesh_id(*mesh, id);
    return mesh;
}

void g5r_cgr_set_mesh_id(Kit_mesh& mesh, std::int32_t id)
{
    // The info record is made when first needed, so an id can be set on a mesh that has none.
    if (!mesh.GetRecord()->info) mesh.GetRecord()->info = Kit_Info::create();
    mesh.GetRecord()->info->SetId(id);
}

std::int32_t g5r_cgr_mesh_id(const Kit_mesh& mesh)
{
    const Kit_SmartPtr<Kit_Info> info = mesh.info();
    // 0 stands for a mesh without info, and WalkMesh files no colour under it.
    return info ? info->GetId() : 0;
}
