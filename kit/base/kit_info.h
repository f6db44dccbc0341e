#pragma once
// Kit_Info: the attribute map of an entity, with the identifier of the
// document object the entity was read from.

#include <memory>

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"

class Kit_Info : public Kit_Object {
public:
    static constexpr int kClassId = 1003;

    Kit_Info();
    // Copies the entries and the source identifier, not the attached object.
    Kit_Info(const Kit_Info& other);
    Kit_Info& operator=(const Kit_Info&) = delete;
    ~Kit_Info() override;

    static Kit_SmartPtr<Kit_Info> create();
    static Kit_SmartPtr<Kit_Info> create(const Kit_Info& source);
    static Kit_Info* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    // 48 + 50 per entry.
    int GetSize() const override;
    virtual Kit_Info* Clone() const;

    int SetId(int id);
    int GetId() const;
    int GetCount() const;

    void SetAttachedObject(const Kit_SmartPtr<Kit_Object>& object);
    Kit_SmartPtr<Kit_Object> GetAttachedObject() const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
    Kit_SmartPtr<Kit_Object> m_attached;
};
