/*
 * Writes a body with its whole entity table and rebuilds it from the same sequence of fields, so
 * Write and Read must change together. Read creates each entity from its class id in table order,
 * which gives it back its old id. Entities link to each other by id and may name later entries, so
 * links are checked by CheckReferences only once the table is complete. A failure at any stage
 * drops the partly built body.
 */
#include "kit/model/kit_body_stream.h"

#include <string>

#include "kit/base/kit_stream.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/model/kit_volume.h"

namespace {

// A new entity of the class, registered in the body at the next id; null
// for a class id that names no topological class.
Kit_SmartPtr<Kit_TopologicalEntity> CreateOfClass(std::int32_t classId, Kit_Body* body)
{
    // A new topological class needs a case here, or Read fails every stream that contains it.
    switch (classId) {
        case kitClassVertex:
            return Kit_Vertex::Create(body);
        case kitClassEdge:
            return Kit_Edge::Create(body);
        case kitClassCoedge:
            return Kit_Coedge::Create(body);
        case kitClassLoop:
            return Kit_Loop::Create(body);
        case kitClassFace:
            return Kit_Face::Create(body);
        case kitClassShell:
            return Kit_Shell::Create(body);
        case kitClassVolume:
            return Kit_Volume::Create(body);
        case kitClassLump:
            return Kit_Lump::Create(body);
        default:
            return Kit_SmartPtr<Kit_TopologicalEntity>();
    }
}

std::string Named(const char* what, int id) { return std::string(what) + " " + std::to_string(id); }

}  // namespace

Kit_ErrorStatus Kit_BodyStream::Write(Kit_Stream& stream, Kit_Body& body)
{
    body.Serialize(stream);
    std::int32_t kind = body.m_kind;
    std::int32_t status = body.m_status;
    // Widened to double for the stream's 8-byte field; Read narrows it back to float.
    double tolerance = body.m_tolerance;
    stream.Serialize4(kind);
    stream.Serialize4(status);
    stream.Serialize8(tolerance);
    Kit_SerializeIdList(stream, body.m_lumpIds, "body lump count");
    // Counts the null entry 0, so a body with three entities writes 4 and the loop then writes
    // entries 1 to 3.
    std::uint32_t length = body.m_entities.size();
    stream.Serialize4(length);
    for (std::uint32_t i = 1; i < length && !stream.Failed(); ++i) {
        Kit_TopologicalEntity* entity = body.m_entities[i].get();
        // An empty slot still writes a 0, which holds its place so that later entities keep their
        // ids.
        std::int32_t classId = entity != nullptr ? entity->GetType() : 0;
        stream.Serialize4(classId);
        if (entity != nullptr) entity->Serialize(stream);
    }
    return stream.Status();
}

Kit_SmartPtr<Kit_Body> Kit_BodyStream::Read(Kit_Stream& stream)
{
    // The constructor has already put in the null entry 0, so table index and loop counter agree
    // from 1 on.
    Kit_SmartPtr<Kit_Body> body(new Kit_Body());
    body->Serialize(stream);
    std::int32_t kind = 0;
    std::int32_t status = 0;
    double tolerance = 0.0;
    stream.Serialize4(kind);
    stream.Serialize4(status);
    stream.Serialize8(tolerance);
    Kit_tab<std::int32_t> lumpIds;
    Kit_SerializeIdList(stream, lumpIds, "body lump count");
    std::uint32_t length = 0;
    stream.Serialize4(length);
    if (stream.Failed()) return nullptr;
    // Every entry after the null one takes at least its class id.
    if (length == 0) {
        stream.FailCorrupt("body table length", "0", "lacks the empty entry 0");
        return nullptr;
    }
    // The zero test has to come first, because 0 - 1 would wrap to 4294967295 in unsigned
    // arithmetic. A length of 5 means four more entries, which need at least 16 bytes.
    if (!stream.CheckCount(length - 1, 4, "body table length")) return nullptr;
    if (length > kKitMaxStreamCount) {
        stream.FailCorrupt("body table length", std::to_string(length),
                           "exceeds the most a list may hold");
        return nullptr;
    }
    for (std::uint32_t i = 1; i < length && !stream.Failed(); ++i) {
        std::int32_t classId = 0;
        stream.Serialize4(classId);
        if (stream.Failed()) break;
        if (classId == 0) {
            body->m_entities.push_back(Kit_SmartPtr<Kit_TopologicalEntity>());
            // AddEntity does not run for an empty entry, so the last id is advanced by hand. With
            // an edge, an empty entry and a vertex, the vertex still gets id 3.
            body->m_lastId = static_cast<int>(i);
            continue;
        }
        // Creation registers the entity in the body at index i, before its own record is read.
        Kit_SmartPtr<Kit_TopologicalEntity> entity = CreateOfClass(classId, body.get());
        if (!entity) {
            stream.FailCorrupt("body entity class id", std::to_string(classId),
                               "of entry " + std::to_string(i) + " is not a topological class");
            break;
        }
        // The returned status is not needed, as a failure stays in the stream and ends the loop
        // through its condition.
        entity->Serialize(stream);
    }
    if (stream.Failed()) return nullptr;
    // The header values are held in locals until the table has been read without failure, then
    // moved into the body.
    body->m_kind = kind;
    body->m_status = status;
    body->m_tolerance = static_cast<float>(tolerance);
    body->m_lumpIds = std::move(lumpIds);
    if (!CheckReferences(stream, *body)) return nullptr;
    return body;
}

bool Kit_BodyStream::CheckReferences(Kit_Stream& stream, const Kit_Body& body)
{
    // Id 0 means no link and is accepted. Any other id must find an entity whose type is exactly
    // the expected class; one out of range finds null and is refused.
    auto refersWell = [&body](int id, int classId) {
        if (id == 0) return true;
        Kit_SmartPtr<Kit_TopologicalEntity> found = body.FindEntity(id);
        return found && found->GetType() == classId;
    };
    for (std::int32_t id : body.m_lumpIds) {
        // Unlike a link between entities, an entry of the lump list may not be 0.
        if (!refersWell(id, kitClassLump) || id == 0) {
            stream.FailCorrupt("body lump id", std::to_string(id), "names no lump of the body");
            return false;
        }
    }
    Kit_tab<Kit_TopologicalEntity::Reference> references;
    for (std::uint32_t i = 1; i < body.m_entities.size(); ++i) {
        Kit_TopologicalEntity* entity = body.m_entities[i].get();
        if (entity == nullptr) continue;
        // Emptied for each entity because GetReferences appends; leftovers would be blamed on the
        // wrong entry.
        references.clear(true);
        entity->GetReferences(references);
        for (const Kit_TopologicalEntity::Reference& reference : references) {
            if (refersWell(reference.id, reference.classId)) continue;
            stream.FailCorrupt(
                Named("entity", static_cast<int>(i)).append(" refers to id").c_str(),
                std::to_string(reference.id),
                "which names no entity of class " + std::to_string(reference.classId));
            return false;
        }
        // Only loops and shells set these; for the other classes both stay 0 and the comparison
        // passes. A loop with four coedge ids but three orientation bits fails, since a walk pairs
        // them by index.
        std::uint32_t ids = 0, bits = 0;
        if (const auto* loop = Kit_CheckedCastTo<Kit_Loop>(entity)) {
            ids = loop->GetCoedgeIds().size();
            bits = loop->GetCoedgeOrientations().count();
        } else if (const auto* shell = Kit_CheckedCastTo<Kit_Shell>(entity)) {
            ids = shell->GetFaceIds().size();
            bits = shell->GetFaceOrientations().count();
        }
        if (ids != bits) {
            stream.FailCorrupt("orientation bit count", std::to_string(bits),
                               "in " + Named("entity", static_cast<int>(i)) + " is not the " +
                                   std::to_string(ids) + " of its id list");
            return false;
        }
    }
    return true;
}
