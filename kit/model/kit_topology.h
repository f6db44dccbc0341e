#pragma once
// Kit_TopologicalEntity: the base of the entities of a body (vertex, edge,
// coedge, loop, face, shell, volume, lump). An entity lives in the entity
// table of the body that created it, at the index that is its id; entities
// refer to their body and to each other only by plain pointer and by id, so
// the body alone owns them and there is no ownership cycle.

#include <cstdint>

#include "kit/base/kit_bit_array.h"
#include "kit/base/kit_class_id.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_tab.h"

class Kit_Body;
class Kit_Curve;
class Kit_Stream;

// Topology statuses without a name of their own.
inline constexpr Kit_ErrorStatus kitTopoVertexLoopEnd = static_cast<Kit_ErrorStatus>(204);
inline constexpr Kit_ErrorStatus kitBodyKindSheet = static_cast<Kit_ErrorStatus>(205);
inline constexpr Kit_ErrorStatus kitBodyKindSolid = static_cast<Kit_ErrorStatus>(206);
inline constexpr Kit_ErrorStatus kitTopoSecondOuterLoop = static_cast<Kit_ErrorStatus>(208);
inline constexpr Kit_ErrorStatus kitTopoNotMember = static_cast<Kit_ErrorStatus>(209);
// A face whose outer loop was made from its parameter box.
inline constexpr Kit_ErrorStatus kitTopoFaceFromDomain = static_cast<Kit_ErrorStatus>(212);

// An unset 8-bit flag or orientation.
inline constexpr std::uint8_t kKitTopoUnset = 0xff;

class Kit_TopologicalEntity : public Kit_Entity {
public:
    static constexpr int kClassId = kitClassTopologicalEntity;

    ~Kit_TopologicalEntity() override;

    static Kit_TopologicalEntity* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    // A single entity is never moved on its own: its body moves it.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    // A copy belonging to this entity's own body.
    Kit_TopologicalEntity* Clone() const override { return CloneInto(m_body); }

    // A copy belonging to the target body, not yet registered in its table:
    // same id, copied lists and flags, cloned geometry, attributes copied.
    Kit_SmartPtr<Kit_TopologicalEntity> Clone(Kit_Body* target) const
    {
        return Kit_SmartPtr<Kit_TopologicalEntity>(CloneInto(target));
    }

    int GetId() const { return m_id; }
    // The creating body records the id given by its table.
    void SetId(int id) { m_id = id; }
    Kit_Body* GetBody() const { return m_body; }
    // Stores the body pointer (not a holding reference); 0.
    Kit_ErrorStatus SetBody(Kit_Body* body);
    Kit_ErrorStatus SetBody(const Kit_SmartPtr<Kit_Body>& body);
    // The tolerance of vertices, edges and faces; 0 for the other classes.
    virtual float GetTolerance() const { return 0.0f; }
    // Length of the entity's first list (edge, loop: coedges; face: loops;
    // shell: bounded faces; volume: shells; lump: volumes; vertex: edges).
    virtual int GetNumChildren() const = 0;

    // Every id this entity refers to, each with the class id it must name,
    // for the check of a body read back from a stream.
    struct Reference {
        int id;
        int classId;
    };
    virtual void GetReferences(Kit_tab<Reference>& out) const = 0;

protected:
    virtual Kit_TopologicalEntity* CloneInto(Kit_Body* target) const = 0;

    Kit_TopologicalEntity() = default;
    // Copies nothing but the entity base (new serial, attributes cloned).
    Kit_TopologicalEntity(const Kit_TopologicalEntity& other);

    // The entity registered under id in this entity's body; null without a
    // body or when the id names nothing.
    Kit_SmartPtr<Kit_TopologicalEntity> Find(int id) const;
    template <class T>
    Kit_SmartPtr<T> FindAs(int id) const
    {
        return Kit_SmartPtr<T>::CheckedCast(Find(id));
    }
    // True when the entity given is the one registered under its id in this
    // entity's body (compared by serial number).
    bool IsMember(const Kit_TopologicalEntity* entity) const;
    // Gives a clone its target body, its id and a copy of the attributes.
    void InitClone(Kit_TopologicalEntity& copy, Kit_Body* target) const;

    // Shrinks a list's room to its length (at least one element) and gives
    // four bytes per element.
    static int ShrinkAndMeasure(Kit_tab<std::int32_t>& ids);

    Kit_Body* m_body = nullptr;
    int m_id = 0;
};

// Stream helpers shared by the topological classes. Reading checks the count
// against the bytes left and refuses negative ids; nothing is stored unless
// the whole list was read.
void Kit_SerializeIdList(Kit_Stream& stream, Kit_tab<std::int32_t>& ids, const char* field);
void Kit_SerializeId(Kit_Stream& stream, std::int32_t& id, const char* field);
// Two counts, then the ids of the first list and those of the second.
void Kit_SerializeIdListPair(Kit_Stream& stream, Kit_tab<std::int32_t>& first,
                             Kit_tab<std::int32_t>& second, const char* countField,
                             const char* firstField, const char* secondField);

// Any curve behind its presence byte and class id; an unknown class id
// read fails the stream. Reading replaces the curve (null when absent).
void Kit_SerializeCurveAny(Kit_Stream& stream, Kit_SmartPtr<Kit_Curve>& curve, const char* field);

// A bit count, then one byte (0 or 1) per bit. Reading replaces the bits.
void Kit_SerializeBits(Kit_Stream& stream, Kit_BitArray& bits, const char* field);

// Gives the new entity its body and registers it there (its id is its
// index in the body's table); without a body the entity keeps id 0.
void Kit_RegisterEntity(Kit_Body* body, const Kit_SmartPtr<Kit_TopologicalEntity>& entity);

template <class T>
Kit_SmartPtr<T> Kit_CreateInBody(T* fresh, Kit_Body* body)
{
    Kit_SmartPtr<T> held(fresh);
    Kit_RegisterEntity(body, held);
    return held;
}

// What every concrete topological class answers the same way, given its
// class id: the factories that create and register it in a body, the cast
// and the type test. A class derives from Kit_TopologyClass<itself, id> and
// befriends it (its constructor stays private).
template <class Derived, int Id>
class Kit_TopologyClass : public Kit_TopologicalEntity {
public:
    static constexpr int kClassId = Id;

    // A new entity registered in the body.
    static Kit_SmartPtr<Derived> Create(Kit_Body* body)
    {
        return Kit_CreateInBody(new Derived(), body);
    }
    static Kit_SmartPtr<Derived> Create(const Kit_SmartPtr<Kit_Body>& body)
    {
        return Create(body.get());
    }
    static Derived* CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Derived>(object); }

    bool IsKindOf(const int& classId) const override
    {
        return classId == Id || Kit_TopologicalEntity::IsKindOf(classId);
    }
    int GetType() const override { return Id; }

protected:
    Kit_TopologyClass() = default;
};
