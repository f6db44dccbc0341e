#pragma once
// Kit_Entity: the root of geometry, topology, annotation, feature and
// kinematics entities. It adds a private record holding the attribute map and
// a serial number taken from a process-wide counter.

#include <cstdint>
#include <memory>

#include "kit/base/kit_info.h"
#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_Stream;
class Kit_transfo;

// An owned extension of an entity's record; no operation sets one yet.
class Kit_EntityExtension {
public:
    virtual ~Kit_EntityExtension();
};

struct Kit_EntityRecord {
    // The attribute map; null until attributes are set. Readers give an entity
    // its first attributes by assigning Kit_Info::create() here.
    Kit_SmartPtr<Kit_Info> info;
    std::int32_t serial = 0;
    // Copied by Kit_Entity::SetInfo from the source entity, set by nothing else.
    std::int32_t carriedValue = 0;
    std::unique_ptr<Kit_EntityExtension> extension;
};

class Kit_Entity : public Kit_Object {
public:
    static constexpr int kClassId = 1002;

    // Takes the next serial number.
    Kit_Entity();
    // A copy takes a serial of its own and a clone of the source's attributes.
    Kit_Entity(const Kit_Entity& other);
    Kit_Entity& operator=(const Kit_Entity&) = delete;
    ~Kit_Entity() override;

    static Kit_Entity* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    // 32, plus the attribute map's estimate when there is one.
    int GetSize() const override;
    // The class id of the concrete class.
    virtual int GetType() const = 0;
    virtual Kit_ErrorStatus Transform(const Kit_transfo& placement) = 0;
    // Writes or reads the entity record (see kit_stream.h); concrete classes
    // stream their own fields after it.
    virtual Kit_ErrorStatus Serialize(Kit_Stream& stream);
    // A new copy with a count of 0.
    virtual Kit_Entity* Clone() const = 0;

    // This entity's attributes become a clone of the source's when the source
    // has any (left as they are otherwise); the carried value is copied.
    void SetInfo(const Kit_Entity& source);
    // Shares the attribute map (null when there is none).
    Kit_SmartPtr<Kit_Info> info() const;

    Kit_EntityRecord* GetRecord() const { return m_record.get(); }
    std::int32_t* GetSerialAddress() { return &m_record->serial; }
    std::int32_t GetSerial() const { return m_record->serial; }

private:
    std::unique_ptr<Kit_EntityRecord> m_record;
};
