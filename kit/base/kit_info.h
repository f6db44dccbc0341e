#pragma once
// Kit_Info: the attribute map of an entity (Kit_string keys in the order of
// Kit_string::compare, Kit_Val values), with the identifier of the document
// object the entity was read from.
//
// Reserved keys, the kind their setter stores and what the getter answers
// when the key is absent:
//   "Kit_Uuid" 8 null UUID          "Kit_ColorId" 1 -1 (GetColor: unset)
//   "Kit_Name" 4 null string        "Kit_Layer" 1 -1
//   "Kit_BlankedStatus" 1 0         "Kit_CurveThickNess" 1 0
//   "Kit_CurveLineType" 1 1         "Kit_FontId", "Kit_PointSymbolType",
//                                   "Kit_InfiniteGeometryFlag" 1 (setters only)

#include <memory>

#include "kit/base/kit_object.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_uuid.h"
#include "kit/base/kit_val.h"

class Kit_Stream;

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
    // Writes or reads the attribute-map record (see kit_stream.h).
    virtual Kit_ErrorStatus Serialize(Kit_Stream& stream);

    int SetId(int id);
    int GetId() const;
    int GetCount() const;

    void SetAttachedObject(const Kit_SmartPtr<Kit_Object>& object);
    Kit_SmartPtr<Kit_Object> GetAttachedObject() const;

    // Stores a copy under the key, replacing an existing value; returns 0.
    int SetValue(const Kit_string& key, const Kit_Val& value);
    // 0 and a copy of the value; kitErrorNotFound (output untouched) when
    // the key is absent.
    Kit_ErrorStatus GetValue(const Kit_string& key, Kit_Val& value) const;
    int RemoveValue(const Kit_string& key);
    // Replaces the table's contents by the keys in ascending order; returns 0.
    int GetKeys(Kit_tab<Kit_string>& keys) const;

    int SetUuid(const Kit_UUID& uuid);
    int SetColorId(int colorId);
    int SetName(const Kit_string& name);
    int SetLayer(int layer);
    int SetBlankedStatus(int blanked);
    int SetCurveThickNess(int thickness);
    int SetCurveLineType(int lineType);
    int SetFontId(int fontId);
    int SetPointSymbolType(int symbolType);
    int SetInfiniteGeometryFlag(int flag);

    Kit_UUID GetUuid() const;
    int GetColorId() const;
    Kit_string GetName() const;
    int GetLayer() const;
    int GetBlankedStatus() const;
    int GetCurveThickNess() const;
    int GetCurveLineType() const;
    // The colour of "Kit_ColorId" in the current colour table, or the unset
    // colour when the key is absent or the id is not in the table.
    Kit_RGB GetColor() const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
    Kit_SmartPtr<Kit_Object> m_attached;
};
