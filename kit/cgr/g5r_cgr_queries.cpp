/*
 * Answers questions about the colours, edge points and meshes of loaded CGR data by decoding one
 * node again when it is asked for. A query finds its node through geometryIndex,
 * g5r_cgr_read_node_for_query decodes it into a temporary node, and the answer comes from the
 * reader's maps or from the mesh that was built. The reader keeps the maps of the last node with
 * its key, so repeated queries on one node need no second decode. The reader's options choose
 * colour or build mode and have to be set before decoding; the item and edge queries leave their
 * mode set, while g5r_cgr_build_node_mesh puts the earlier one back.
 */
#include "kit/cgr/g5r_cgr_queries.h"

#include <exception>
#include <set>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_point_list.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgr/g5r_cgr_dispatch.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/cgr/g5r_cgr_post_read.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_header.h"
#include "kit/v5/g5r_container.h"

namespace {

int IntValue(const Kit_Info& info, const char* key)
{
    Kit_Val value;
    // An absent key or a value that is no integer gives 0.
    if (info.GetValue(key, value) != 0 || value.GetType() != Kit_Val::kInt) return 0;
    Kit_StatusValue status;
    return value.GetInt(status);
}

// The mesh walk of a kind-3 query: polylines by id, their curve types and
// colours.
void WalkMesh(const Kit_mesh& mesh, std::map<std::uint32_t, std::vector<Kit_pnt>>& tables,
              std::map<std::uint32_t, std::int32_t>& curveTypes,
              std::map<std::uint32_t, Kit_RGB>& colours)
{
    const auto meshId = static_cast<std::uint32_t>(g5r_cgr_mesh_id(mesh));
    for (unsigned f = 0; f < mesh.GetNumFaces(); ++f) {
        const Kit_mesh_face* face = mesh.GetFace(f);
        if (!face) continue;
        const int colourId = face->GetInfo() ? face->GetInfo()->GetColorId() : -1;
        // Colour id 0 adds no entry. Faces that share an id share one entry, and the last face
        // walked decides its colour.
        if (colourId != 0) colours[static_cast<std::uint32_t>(colourId)] = face->GetColor();
        for (int j = 0; j < face->GetNumPolylines(); ++j) {
            const Kit_MeshIndices* polyline = face->GetPolyline(j);
            if (!polyline) continue;
            std::vector<Kit_pnt> points;
            for (std::uint32_t k = 0; k < polyline->size(); ++k) {
                Kit_pnt p;
                // A vertex that cannot be looked up is left out, so the polyline gets shorter
                // instead of being dropped.
                if (mesh.GetVertexPosition(static_cast<unsigned>((*polyline)[k]), p) == 0) points.push_back(p);
            }
            // Polyline j belongs to sub-entity j, whose info carries the id. Without that partner
            // there is no id to file the points under.
            if (j >= face->GetNumSubEntities()) continue;
            const Kit_SmartPtr<Kit_Object>* entity = face->GetSubEntity(j);
            const Kit_Info* info = entity && *entity ? Kit_Info::CheckedCast(entity->get()) : nullptr;
            if (!info) continue;
            const auto id = static_cast<std::uint32_t>(info->GetId());
            tables[id] = std::move(points);
            curveTypes[id] = IntValue(*info, "CurveType");
            // The test is on the signed value: an id of 0 or below keeps its points and curve type
            // but adds no colour.
            if (static_cast<std::int32_t>(id) > 0) colours[id] = info->GetColor();
        }
        // A face that holds points also gives its colour to the mesh's own id, where a lookup by
        // node key can find it.
        if (face->GetNumPoints() > 0 && meshId != 0) colours[meshId] = face->GetColor();
    }
}

// The decoders that read a node again, by type.
int RunDecoder(g5r_CgrReader& reader, std::int32_t type, Pcgrr::Cgr_node* node)
{
    // Types 97, 104 and 116 get no node to fill, so the temporary node takes nothing from them. A
    // type without a case reads nothing and still counts as success.
    switch (type) {
        case 97: return g5r_cgr_read_skipped_97(reader, nullptr);
        case 104: return g5r_cgr_read_skipped_104(reader, nullptr);
        case 116: return g5r_cgr_read_skipped_116(reader, nullptr);
        case 99: return g5r_cgr_read_node_99(reader, node);
        case 100: return g5r_cgr_read_node_100(reader, node);
        case 101: return g5r_cgr_read_node_101(reader, node);
        case 103: return g5r_cgr_read_node_103(reader, node);
        case 115: return g5r_cgr_read_point_set(reader, node);
        case 120: return g5r_cgr_read_node_120(reader, node);
        case 149: return g5r_cgr_read_node_149(reader, node);
        case 161: return g5r_cgr_read_node_161(reader, node);
        default: return 0;
    }
}

}  // namespace

int g5r_cgr_read_node_for_query(g5r_CgrReader& reader, const Pcgrr::Cgr_node& node,
                                std::unique_ptr<g5r_CgrTree>& out)
{
    out.reset();
    if (!node.geometry) return g5r_kCgrNotFound;
    const std::int32_t type = node.type;
    // These types give status 0 with no tree, so a caller has to test the pointer as well as the
    // status.
    if (g5r_cgr_is_group_type(type) || type == 113) return 0;
    auto temporary = std::make_shared<Pcgrr::Cgr_node>();
    g5r_CgrGeometry& geometry = temporary->Geometry();
    const g5r_CgrGeometry& source = *node.geometry;
    // Colour mode starts the temporary node with the lists found at the document read; in build
    // mode they start empty.
    if (reader.ColourMode()) {
        geometry.keys = source.keys;
        geometry.segmentElements = source.segmentElements;
        geometry.pointCounts = source.pointCounts;
        geometry.elementKinds = source.elementKinds;
        geometry.pointTypes = source.pointTypes;
    }
    geometry.stream50Offset = source.stream50Offset;
    geometry.stream46Offset = source.stream46Offset;
    temporary->attached = node.attached;
    reader.edgeCount = 0;
    g5r_ContainerStream* stream = nullptr;
    // The offsets in the node count from the start of the scene-graph stream, so the same stream
    // has to be chosen as at the document read.
    if (g5r_cgr_find_release_stream(reader.release, stream) != 0 || !stream) return g5r_kCgrNotFound;
    try {
        // Entering the stream puts the cursor back on the scene graph, wherever an earlier query
        // left it.
        if (!reader.Enter(*stream)) return g5r_kCgrNotFound;
        reader.sceneStream = stream;
        reader.ResetBits();
        // The first key, when there is one, is the offset to start from; otherwise the record's
        // own offset is used.
        reader.in.Seek(source.keys.empty() ? node.recordOffset : source.keys[0]);
        temporary->type = type;
        // Cleared just before decoding, so the count tested at the end belongs to this node alone.
        reader.zeroColourWords = 0;
        RunDecoder(reader, type, temporary.get());
        // A type-149 node is decoded in two parts: first its scene-graph record, then its face and
        // edge records from another stream. That second stream replaces the first under the
        // cursor, so the order cannot be swapped.
        if (type == 149) {
            g5r_ContainerStream* records = reader.Stream(52);
            if (!records) records = reader.Stream(53);
            // keys[4] is read below, hence at least five keys. They come from the source node, not
            // from the temporary one.
            if (records && source.keys.size() >= 5) {
                if (!reader.Enter(*records)) return g5r_kCgrNotFound;
                // The offset kept is the one after the data's header.
                reader.in.Seek(source.keys[4]);
                // The edge pass goes on from where the face pass leaves the cursor.
                g5r_cgr_read_face_records(reader, *temporary);
                g5r_cgr_read_edge_curves(reader, *temporary);
            }
        }
    } catch (const std::exception& failure) {
        kit_reading_diagnostics().Report(Kit_Severity::Error, "CGR node",
                                         static_cast<std::uint64_t>(node.recordOffset), type,
                                         std::string("the node does not read again: ") +
                                             failure.what());
        // out was emptied at the start, so a failed decode hands no half-filled tree to the
        // caller.
        return g5r_kCgrNotFound;
    }
    if (reader.ColourMode() && reader.zeroColourWords > 0) {
        // The node's colours were read from damaged bytes: none is taken,
        // and the objects keep the colours their features give them.
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "CGR node", static_cast<std::uint64_t>(node.recordOffset), type,
            std::to_string(reader.zeroColourWords) +
                (reader.zeroColourWords == 1 ? " colour reads" : " colours read") +
                " as black of no opacity, which CATIA does not write: the node's bytes are "
                "damaged, and its colours are not taken");
        // Remembering the key lets later colour queries on this node stop before decoding, so the
        // damage is not reported again for each of them. Clearing the map keeps the colours
        // already read from being used.
        reader.refusedColourKeys.insert(node.geometry->Key());
        reader.colourMap.clear();
        return g5r_kCgrNotFound;
    }
    out = std::make_unique<g5r_CgrTree>(temporary);
    return 0;
}

// Kinds 0 to 2 give a colour and kind 3 the points of a polyline. Each side has its own kept table
// and key, so a colour query does not discard the points, nor a point query the key of the
// colours. A lookup that misses gives 2302 with points empty and the colour at its default.
int g5r_cgr_query_node(g5r_CgrReader& reader, Pcgrr::Cgr_node* node, std::uint32_t currentKey,
                       std::uint32_t id, int kind, Kit_RGB& colour, std::vector<Kit_pnt>& points,
                       std::int32_t& curveType)
{
    colour = Kit_RGB();
    points.clear();
    if (!node || !node->geometry) return g5r_kCgrNotFound;
    const std::uint32_t key = node->geometry->Key();
    bool keyFlag = false;
    // This comes before the kept map is consulted, so a refused node never answers from it.
    if (kind <= 2 && reader.refusedColourKeys.count(key) != 0) return g5r_kCgrNotFound;
    if (kind <= 2) {
        // The kept map serves while the key stays the same; an empty map leads to a new decode.
        if ((key != reader.colourMapKey && key != 0) || reader.colourMap.empty()) {
            reader.colourMapKey = key;
            reader.colourMap.clear();
            std::unique_ptr<g5r_CgrTree> tree;
            if (g5r_cgr_read_node_for_query(reader, *node, tree) != 0) return g5r_kCgrNotFound;
            keyFlag = tree && tree->value && tree->value->colourKeyFlag != 0;
        }
        // Kind 2 asks for the node itself and ignores id.
        if (kind == 2) {
            const auto found = reader.colourMap.find(key);
            if (found == reader.colourMap.end()) return g5r_kCgrNotFound;
            colour = found->second;
            return 0;
        }
        const auto found = reader.colourMap.find(keyFlag ? currentKey : id);
        if (found == reader.colourMap.end()) return g5r_kCgrNotFound;
        colour = found->second;
        return 0;
    }
    std::map<std::uint32_t, std::int32_t> curveTypes;
    if ((key != reader.pointTableKey && key != 0) || reader.pointTables.empty()) {
        reader.pointTableKey = key;
        reader.pointTables.clear();
        std::unique_ptr<g5r_CgrTree> tree;
        if (g5r_cgr_read_node_for_query(reader, *node, tree) != 0) return g5r_kCgrNotFound;
        if (tree && tree->value && tree->value->geometry && tree->value->geometry->mesh) {
            // Points and colours go into the reader's maps, but curveTypes lasts for this call
            // only. When the points come from the kept table, curveType keeps the value the caller
            // gave it.
            WalkMesh(*tree->value->geometry->mesh, reader.pointTables, curveTypes, reader.colourMap);
        }
    }
    const auto found = reader.pointTables.find(id);
    if (found == reader.pointTables.end()) return g5r_kCgrNotFound;
    points = found->second;
    const auto type = curveTypes.find(id);
    if (type != curveTypes.end()) curveType = type->second;
    return 0;
}

namespace {

// Shared body of the three item queries. It works on the object being translated, whose key
// selects the node, and a null id is looked up as 0.
int ItemQuery(const std::uint32_t* id, Kit_RGB& colour, int kind)
{
    colour = Kit_RGB();
    g5r_CgrReader* reader = g5r_cgr_current();
    if (!reader) return g5r_kCgrNoData;
    // Set before the query because the decode reads the mode from the reader.
    reader->options = g5r_kCgrColour;
    const auto current = static_cast<std::uint32_t>(g5r_cgm_get_current_object());
    const auto found = reader->geometryIndex.find(current);
    if (found == reader->geometryIndex.end() || !found->second->value) return g5r_kCgrNotFound;
    std::vector<Kit_pnt> points;
    std::int32_t curveType = 0;
    return g5r_cgr_query_node(*reader, found->second->value.get(), current, id ? *id : 0, kind,
                              colour, points, curveType);
}

}  // namespace

// The kind does not follow the number in the name: items1 passes kind 1, items2 kind 0 and items3
// kind 2.
int g5r_cgr_get_node_items1(const std::uint32_t* id, Kit_RGB& colour) { return ItemQuery(id, colour, 1); }
int g5r_cgr_get_node_items2(const std::uint32_t* id, Kit_RGB& colour) { return ItemQuery(id, colour, 0); }
int g5r_cgr_get_node_items3(const std::uint32_t* id, Kit_RGB& colour) { return ItemQuery(id, colour, 2); }

std::vector<St_coords*> g5r_cgr_get_edge_points(std::uint32_t edge, std::int32_t& curveType)
{
    std::vector<St_coords*> out;
    g5r_CgrReader* reader = g5r_cgr_current();
    if (!reader) return out;
    // Points exist only once a mesh is built, hence build mode here.
    reader->options = g5r_kCgrBuild;
    const auto current = static_cast<std::uint32_t>(g5r_cgm_get_current_object());
    const auto found = reader->geometryIndex.find(current);
    if (found == reader->geometryIndex.end() || !found->second->value) return out;
    Kit_RGB colour;
    std::vector<Kit_pnt> points;
    // Kind 3 fills points; the colour argument is only there to complete the call.
    if (g5r_cgr_query_node(*reader, found->second->value.get(), current, edge, 3, colour, points,
                           curveType) != 0) {
        return out;
    }
    out.reserve(points.size());
    for (const Kit_pnt& p : points) out.push_back(st_new_coords_xyz(p.x, p.y, p.z));
    return out;
}

Kit_SmartPtr<Kit_mesh> g5r_cgr_build_node_mesh(g5r_CgrReader& reader, const Pcgrr::Cgr_node& node)
{
    // Saved because a mesh may be asked for between colour queries. Read errors come back as a
    // status, not as an exception, so the restoring line below is reached.
    const int saved = reader.options;
    reader.options = g5r_kCgrBuild;
    std::unique_ptr<g5r_CgrTree> tree;
    const int status = g5r_cgr_read_node_for_query(reader, node, tree);
    reader.options = saved;
    // Status 0 alone is not enough, since group nodes succeed without a tree.
    if (status != 0 || !tree || !tree->value || !tree->value->geometry) return {};
    return tree->value->geometry->mesh;
}

std::map<std::int32_t, std::vector<g5r_CgrTriangle>> g5r_cgr_body_face_triangles(
    std::uint32_t bodyKey)
{
    std::map<std::int32_t, std::vector<g5r_CgrTriangle>> faces;
    g5r_CgrReader* reader = g5r_cgr_current();
    if (!reader) return faces;
    const auto found = reader->geometryIndex.find(bodyKey);
    if (found == reader->geometryIndex.end() || !found->second->value) return faces;
    const Kit_SmartPtr<Kit_mesh> mesh = g5r_cgr_build_node_mesh(*reader, *found->second->value);
    if (!mesh) return faces;
    for (unsigned f = 0; f < mesh->GetNumFaces(); ++f) {
        const Kit_mesh_face* face = mesh->GetFace(f);
        if (!face) continue;
        Kit_MeshIndices indices = face->GetTriangles();
        // Strips and fans are taken apart into the same list, so the loop below has to deal with
        // plain triples only.
        face->ExplodeStrips(&indices);
        face->ExplodeFans(&indices);
        // Tested before the map is touched, so a face without a triangle gets no entry.
        if (indices.size() < 3) continue;
        // Faces with the same info id add to one list.
        std::vector<g5r_CgrTriangle>& out = faces[face->GetInfoId()];
        // Incomplete triples at the end are ignored: 7 indices give triangles at 0 and 3.
        for (std::uint32_t t = 0; t + 2 < indices.size(); t += 3) {
            g5r_CgrTriangle corners;
            bool known = true;
            for (std::uint32_t k = 0; k < 3; ++k) {
                // One unknown corner drops the whole triangle, and after it the remaining corners
                // are not looked up.
                known = known && mesh->GetVertexPosition(static_cast<unsigned>(indices[t + k]),
                                                         corners[k]) == 0;
            }
            if (known) out.push_back(corners);
        }
    }
    return faces;
}

std::vector<const Pcgrr::Cgr_node*> g5r_cgr_geometric_nodes()
{
    std::vector<const Pcgrr::Cgr_node*> nodes;
    const g5r_CgrReader* reader = g5r_cgr_current();
    if (!reader) return nodes;
    std::set<const Pcgrr::Cgr_node*> seen;
    for (const g5r_CgrTree* treeNode : reader->geometricNodes) {
        const Pcgrr::Cgr_node* node = treeNode ? treeNode->value.get() : nullptr;
        // Several tree nodes can share one value. The set lets only the first through, and the
        // vector keeps the order of the list.
        if (node && seen.insert(node).second) nodes.push_back(node);
    }
    return nodes;
}

const Pcgrr::Cgr_node* g5r_cgr_find_geometric_node(std::int32_t recordOffset)
{
    const g5r_CgrReader* reader = g5r_cgr_current();
    if (!reader) return nullptr;
    for (const g5r_CgrTree* treeNode : reader->geometricNodes) {
        const Pcgrr::Cgr_node* node = treeNode ? treeNode->value.get() : nullptr;
        // A shared record can be met more than once, and the first match is enough because the
        // value is the same node.
        if (node && node->recordOffset == recordOffset) return node;
    }
    return nullptr;
}

g5r_CgrDocumentMeshes g5r_cgr_document_meshes()
{
    g5r_CgrDocumentMeshes result;
    g5r_CgrReader* reader = g5r_cgr_current();
    if (!reader) return result;
    for (const Pcgrr::Cgr_node* node : g5r_cgr_geometric_nodes()) {
        // Each mesh is decoded afresh and is not kept by the reader, so a second call repeats the
        // work.
        Kit_SmartPtr<Kit_mesh> mesh = g5r_cgr_build_node_mesh(*reader, *node);
        if (!mesh) {
            ++result.refused;
            continue;
        }
        // Both lists grow together, so types[i] is the type of meshes[i]; a refused node adds to
        // neither.
        result.meshes.push_back(mesh);
        result.types.push_back(node->type);
    }
    return result;
}

void g5r_cgr_register_hooks()
{
    // The hook's kinds 0 and 1 reach ItemQuery unchanged, and any other value is asked as kind 2.
    g5r_cgm_spec_table().tessellationColour = [](int kind, std::int32_t id, Kit_RGB& colour) {
        const auto key = static_cast<std::uint32_t>(id);
        switch (kind) {
            case 0: return g5r_cgr_get_node_items2(&key, colour);
            case 1: return g5r_cgr_get_node_items1(&key, colour);
            default: return g5r_cgr_get_node_items3(&key, colour);
        }
    };
    // Objects without an exact geometry keep their points here from
    // modeller version 10 on.
    g5r_cgm_point_list_services().tessellationPoints = [](std::int32_t key) {
        std::int32_t curveType = 0;
        // The curve type is dropped here, since the hook returns points only.
        return g5r_cgr_get_edge_points(static_cast<std::uint32_t>(key), curveType);
    };
}
