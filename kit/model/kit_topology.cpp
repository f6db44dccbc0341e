/*
 * Ties topological entities to their body and reads and writes the id lists, bits and curves they
 * are made of. An entity refers to others by id and resolves them through its body, so without a
 * body nothing is found. The stream helpers work in both directions: when writing they pass the
 * values on, and when reading they check counts and values, mark the stream corrupt on a bad one,
 * and replace the caller's list or curve only after the whole of it has been read.
 */
#include "kit/model/kit_topology.h"

#include <string>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_stream.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"

Kit_TopologicalEntity::Kit_TopologicalEntity(const Kit_TopologicalEntity& other) : Kit_Entity(other)
{
}

Kit_TopologicalEntity::~Kit_TopologicalEntity() = default;

Kit_TopologicalEntity* Kit_TopologicalEntity::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_TopologicalEntity>(object);
}

bool Kit_TopologicalEntity::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

Kit_ErrorStatus Kit_TopologicalEntity::Transform(const Kit_transfo&) { return kitTypeNotSupported; }

Kit_ErrorStatus Kit_TopologicalEntity::SetBody(Kit_Body* body)
{
    m_body = body;
    return kitNoError;
}

Kit_ErrorStatus Kit_TopologicalEntity::SetBody(const Kit_SmartPtr<Kit_Body>& body)
{
    return SetBody(body.get());
}

Kit_SmartPtr<Kit_TopologicalEntity> Kit_TopologicalEntity::Find(int id) const
{
    if (m_body == nullptr) return Kit_SmartPtr<Kit_TopologicalEntity>();
    return m_body->FindEntity(id);
}

// Ids can repeat between bodies, so the id alone proves nothing. An entity with id 7 from another
// body finds this body's own 7, and the differing serials then give false.
bool Kit_TopologicalEntity::IsMember(const Kit_TopologicalEntity* entity) const
{
    if (entity == nullptr) return false;
    const Kit_SmartPtr<Kit_TopologicalEntity> found = Find(entity->GetId());
    return found && found->GetSerial() == entity->GetSerial();
}

// The clone keeps its id, so the id lists copied from other entities stay valid in the target
// body.
void Kit_TopologicalEntity::InitClone(Kit_TopologicalEntity& copy, Kit_Body* target) const
{
    copy.m_body = target;
    copy.m_id = m_id;
    copy.SetInfo(*this);
}

int Kit_TopologicalEntity::ShrinkAndMeasure(Kit_tab<std::int32_t>& ids)
{
    // An empty list is expected to have capacity 1, hence the special case. A list of 3 ids with
    // room for 10 is copied down to 3 and measures 12 bytes.
    if (ids.capacity() != (ids.size() == 0 ? 1u : ids.size())) {
        Kit_tab<std::int32_t> exact(ids);  // a copy gets room for its length only
        ids = std::move(exact);
    }
    return static_cast<int>(4 * ids.capacity());
}

// Zero passes; only a negative id read from the stream is refused. Writing does not check.
void Kit_SerializeId(Kit_Stream& stream, std::int32_t& id, const char* field)
{
    stream.Serialize4(id);
    if (!stream.IsWriting() && !stream.Failed() && id < 0) {
        stream.FailCorrupt(field, std::to_string(id), "is negative");
    }
}

void Kit_SerializeIdList(Kit_Stream& stream, Kit_tab<std::int32_t>& ids, const char* field)
{
    std::uint32_t count = ids.size();
    stream.Serialize4(count);
    if (stream.Failed()) return;
    if (stream.IsWriting()) {
        for (std::int32_t& id : ids) stream.Serialize4(id);
        return;
    }
    // The count comes from the stream, so it is tested against 4 bytes per id, and then against
    // the list limit, before the loop trusts it.
    if (!stream.CheckCount(count, 4, field)) return;
    if (count > kKitMaxStreamCount) {
        stream.FailCorrupt(field, std::to_string(count), "exceeds the most a list may hold");
        return;
    }
    // Grown as read, so a count the stream cannot back allocates nothing.
    Kit_tab<std::int32_t> read;
    for (std::uint32_t i = 0; i < count && !stream.Failed(); ++i) {
        std::int32_t id = 0;
        Kit_SerializeId(stream, id, field);
        read.push_back(id);
    }
    if (!stream.Failed()) ids = std::move(read);
}

// Each bit takes a whole byte in the stream, after a 4-byte count, so a byte other than 0 or 1
// marks the data as corrupt.
void Kit_SerializeBits(Kit_Stream& stream, Kit_BitArray& bits, const char* field)
{
    std::uint32_t count = bits.count();
    stream.Serialize4(count);
    if (stream.Failed()) return;
    if (stream.IsWriting()) {
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint8_t bit = static_cast<std::uint8_t>(bits.test(i));
            stream.Serialize1(bit);
        }
        return;
    }
    if (!stream.CheckCount(count, 1, field)) return;
    if (count > kKitMaxStreamCount) {
        stream.FailCorrupt(field, std::to_string(count), "exceeds the most a list may hold");
        return;
    }
    Kit_BitArray read;
    for (std::uint32_t i = 0; i < count && !stream.Failed(); ++i) {
        std::uint8_t bit = 0;
        stream.Serialize1(bit);
        // Tested before the value, so that a failed read is not also reported as a bad bit.
        if (stream.Failed()) break;
        if (bit > 1) {
            stream.FailCorrupt(field, std::to_string(bit), "is not 0 or 1");
            break;
        }
        read.push_back(bit);
    }
    if (!stream.Failed()) bits = std::move(read);
}

// The entity learns its body before the body receives it. With a null body it is only detached and
// registered nowhere.
void Kit_RegisterEntity(Kit_Body* body, const Kit_SmartPtr<Kit_TopologicalEntity>& entity)
{
    entity->SetBody(body);
    if (body != nullptr) body->AddEntity(entity);
}

void Kit_SerializeCurveAny(Kit_Stream& stream, Kit_SmartPtr<Kit_Curve>& curve, const char* field)
{
    if (stream.IsWriting()) {
        Kit_Curve::SerializeAny(stream, curve);
        return;
    }
    Kit_SmartPtr<Kit_Curve> read;
    // Taken before the read, so the message gives where the curve starts and not where reading
    // stopped.
    const std::int64_t offset = stream.Offset();
    // An exception from the curve reader becomes a stream failure here, so callers have only the
    // stream's status to check.
    try {
        Kit_Curve::SerializeAny(stream, read);
    } catch (const Kit_Exception&) {
        stream.FailCorrupt(field, "at " + std::to_string(offset), "has an unknown class id");
        return;
    }
    if (!stream.Failed()) curve = read;
}

// Layout: first count, second count, first ids, second ids. Counts 3 and 2 are followed by 5 ids,
// of which the first 3 go to the first list.
void Kit_SerializeIdListPair(Kit_Stream& stream, Kit_tab<std::int32_t>& first,
                             Kit_tab<std::int32_t>& second, const char* countField,
                             const char* firstField, const char* secondField)
{
    std::uint32_t firstCount = first.size();
    std::uint32_t secondCount = second.size();
    stream.Serialize4(firstCount);
    stream.Serialize4(secondCount);
    if (stream.Failed()) return;
    if (stream.IsWriting()) {
        for (std::int32_t& id : first) stream.Serialize4(id);
        for (std::int32_t& id : second) stream.Serialize4(id);
        return;
    }
    // Added in 64 bits, since two large 32-bit counts could wrap round to a small total and pass
    // the checks.
    const std::uint64_t total = std::uint64_t{firstCount} + secondCount;
    if (!stream.CheckCount(total, 4, countField)) return;
    if (total > kKitMaxStreamCount) {
        stream.FailCorrupt(countField, std::to_string(total), "exceeds the most a list may hold");
        return;
    }
    Kit_tab<std::int32_t> readFirst, readSecond;
    for (std::uint32_t i = 0; i < firstCount && !stream.Failed(); ++i) {
        std::int32_t id = 0;
        Kit_SerializeId(stream, id, firstField);
        readFirst.push_back(id);
    }
    for (std::uint32_t i = 0; i < secondCount && !stream.Failed(); ++i) {
        std::int32_t id = 0;
        Kit_SerializeId(stream, id, secondField);
        readSecond.push_back(id);
    }
    // Neither list is replaced unless both were read, so they cannot end up from different reads.
    if (stream.Failed()) return;
    first = std::move(readFirst);
    second = std::move(readSecond);
}
