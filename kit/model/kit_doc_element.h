#pragma once
// Kit_DocElement: what components and nodes of the document tree share: an
// id, a parent id, a name, attributes, a preview, child elements, metadata
// and an integer that the reader keeps for its own use.

#include <cstdint>
#include <memory>

#include "kit/base/kit_info.h"
#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"

class Kit_MetaData;
class Kit_Preview;

class Kit_DocElement : public Kit_Object {
public:
    static constexpr int kClassId = 4016;

    Kit_DocElement(int32_t id, const Kit_string& name);
    ~Kit_DocElement() override;
    Kit_DocElement(const Kit_DocElement&) = delete;
    Kit_DocElement& operator=(const Kit_DocElement&) = delete;

    static Kit_DocElement* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    int32_t GetId() const;
    int32_t GetParentId() const;
    Kit_string GetName() const;
    // A reader renames an element it folds another into.
    void SetName(const Kit_string& name);
    void SetIntValue(int32_t value);
    int32_t GetIntValue() const;

    int GetNumChildren() const;
    // Null for an index outside the children.
    Kit_SmartPtr<Kit_DocElement> GetChild(int index) const;
    // Sets the child's parent id to this element's id and appends it; null is
    // ignored.
    void AddChild(const Kit_SmartPtr<Kit_DocElement>& child);

    Kit_SmartPtr<Kit_Info> GetInfo() const;
    // Attaches the object to the attribute record, creating the record first
    // when there is none.
    void SetInfoAttachment(const Kit_SmartPtr<Kit_Object>& object);

    void SetPreview(const Kit_SmartPtr<Kit_Preview>& preview);
    Kit_SmartPtr<Kit_Preview> GetPreview() const;
    void ClearPreview();

    int GetNumMetaData() const;
    Kit_SmartPtr<Kit_MetaData> GetMetaData(int index) const;
    // Null is ignored.
    void AddMetaData(const Kit_SmartPtr<Kit_MetaData>& metaData);

protected:
    // Appends without touching the child's parent id (an instance's prototype).
    void AppendChild(const Kit_SmartPtr<Kit_DocElement>& child);

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};
