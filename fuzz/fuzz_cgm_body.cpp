// Both roads on a CGM stream: the object table, then the first bodies,
// faces, edges, surfaces and points converted into Kit bodies (the direct
// road), and the first objects of the topology read into records (the
// record road: bodies, lumps, volumes, shells, faces, loops through them,
// edges, wires, vertices and points). The first input byte is kept for
// options; the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "fuzz/fuzz_cgm_stream.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_face.h"
#include "kit/cgm/g5r_cgm_record_topology.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/model/kit_body.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"

namespace {

// Record kinds of what the record road fills.
constexpr std::int32_t kCurveEntity = 120;
constexpr std::int32_t kCompositeCurve = 160;
constexpr std::int32_t kBoundedSurface = 222;
constexpr std::int32_t kGeometricSet = 262;
constexpr std::int32_t kPoint = 37;

bool RecordRoadType(std::int32_t type)
{
    return type == g5r_CgmType::Body || type == g5r_CgmType::Lump || type == g5r_CgmType::Volume ||
           type == g5r_CgmType::Shell || type == g5r_CgmType::Face || type == g5r_CgmType::Edge ||
           type == g5r_CgmType::Wire || type == g5r_CgmType::VertexInVolume ||
           type == g5r_CgmType::MacroPoint;
}

// The record of one topology object, released whatever the reader said.
void ReadRecord(g5r_CgmReader& reader, std::int32_t key)
{
    std::int32_t kind = 0;
    void* record = nullptr;
    try {
        switch (g5r_CgmType{reader.GetObjectType(key)}) {
            case g5r_CgmType::Body:
            case g5r_CgmType::Lump:
            case g5r_CgmType::Volume:
            case g5r_CgmType::Shell: {
                St_kind262* set = st_new_kind262();
                kind = kGeometricSet;
                record = set;
                const std::int32_t type = reader.GetObjectType(key);
                if (type == g5r_CgmType::Body) g5r_cgm_read_body(reader, key, set);
                if (type == g5r_CgmType::Lump) g5r_cgm_read_lump(reader, key, set);
                if (type == g5r_CgmType::Volume) g5r_cgm_read_volume(reader, key, set);
                if (type == g5r_CgmType::Shell) g5r_cgm_read_shell(reader, key, set);
                break;
            }
            case g5r_CgmType::Face: {
                St_curve_bounded_surface* face = st_new_curve_bounded_surface();
                kind = kBoundedSurface;
                record = face;
                g5r_cgm_read_face(reader, key, -1, 0, face);
                break;
            }
            case g5r_CgmType::Edge: {
                St_curve_entity* curve = st_new_curve_entity();
                kind = kCurveEntity;
                record = curve;
                g5r_cgm_read_edge(reader, key, curve);
                break;
            }
            case g5r_CgmType::Wire: {
                St_composite_curve* curve = st_new_composite_curve();
                kind = kCompositeCurve;
                record = curve;
                g5r_cgm_read_wire(reader, key, curve);
                break;
            }
            case g5r_CgmType::VertexInVolume:
            case g5r_CgmType::MacroPoint: {
                St_direction* point = st_new_direction();
                kind = kPoint;
                record = point;
                reader.GetObjectType(key) == g5r_CgmType::MacroPoint
                    ? g5r_cgm_read_point_object(reader, key, point)
                    : g5r_cgm_read_vertex(reader, key, point);
                break;
            }
            default:
                break;
        }
    } catch (const std::exception&) {
    }
    if (record != nullptr) st_free_entity(kind, record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    g5r_cgm_state().reset();
    std::unique_ptr<g5r_CgmReader> reader =
        FuzzCgmStream(std::span<const std::uint8_t>(data + 1, size - 1));
    if (!reader) return 0;
    std::vector<std::int32_t> keys;
    for (const auto& object : reader->objects) {
        const std::int32_t type = object->type;
        if (type == g5r_CgmType::Body || type == g5r_CgmType::Face || type == g5r_CgmType::Edge ||
            type == g5r_CgmType::MacroPoint || g5r_cgm_is_surface(type)) {
            keys.push_back(object->key);
        }
        if (keys.size() >= 16) break;
    }
    for (const std::int32_t key : keys) {
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_convert_cgm_body(*reader, key, *body, report);
    }
    // Up to four objects of each type the record road reads whole (a body
    // reads its shells, faces, loops and edges in turn).
    keys.clear();
    std::map<std::int32_t, int> taken;
    for (const auto& object : reader->objects) {
        const std::int32_t type = object->type;
        if (!RecordRoadType(type) || ++taken[type] > 4) continue;
        keys.push_back(object->key);
    }
    for (const std::int32_t key : keys) ReadRecord(*reader, key);
    g5r_cgm_state().reset();
    return 0;
}
