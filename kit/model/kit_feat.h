#pragma once
// Kit_feat: one design feature of a part (a pad, a hole, a pattern, a
// Boolean operation, a body ...) with its type code, the spec object it was
// built from, its result lists and the typed data record of its type
// (kit_feat_records.h). The feature builder of the V5 reader makes them.

#include <cstdint>
#include <memory>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"

struct Kit_feat_data;
struct Kit_feat_hole;
struct Kit_feat_list;

class Kit_feat : public Kit_Entity {
public:
    static constexpr int kClassId = 10001;

    Kit_feat();
    // A copy shares the source's result lists and data record (they are
    // counted, so each is released once, by the last holder).
    Kit_feat(const Kit_feat& other);
    ~Kit_feat() override;

    static Kit_SmartPtr<Kit_feat> Create();
    static Kit_feat* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    // A feature holds no geometry of its own: nothing to move.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_feat* Clone() const override;
    void CopyFrom(const Kit_feat& other);

    // 0 when out is null, else 1 with the type code.
    int GetFeatureType(int* out) const;
    void SetFeatureType(std::int32_t type) { m_typeCode = type; }
    std::int32_t TypeCode() const { return m_typeCode; }

    // 1 with the data record (null when none), 0 for a null out.
    int GetTypedData(void** out) const;
    int GetHoleData(Kit_feat_hole** out) const;
    Kit_feat_data* GetData() const { return m_data.get(); }
    // The record as T, null when there is none or it is of another kind.
    template <class T>
    T* DataAs() const
    {
        return dynamic_cast<T*>(m_data.get());
    }
    // Takes the record; the previous one is released.
    void SetData(std::unique_ptr<Kit_feat_data> data);
    // Releases the data record and the result lists' items.
    void ClearData();

    std::int32_t featureId = -1;
    std::int32_t referenceId = -1;
    Kit_string name;
    std::int32_t active = 1;

    Kit_feat_list& InputResults() { return *m_inputs; }
    Kit_feat_list& OutputResults() { return *m_outputs; }
    Kit_feat_list& OwnResults() { return *m_own; }
    const Kit_feat_list& InputResults() const { return *m_inputs; }
    const Kit_feat_list& OutputResults() const { return *m_outputs; }
    const Kit_feat_list& OwnResults() const { return *m_own; }

private:
    std::int32_t m_typeCode = 0;
    std::shared_ptr<Kit_feat_list> m_inputs;
    std::shared_ptr<Kit_feat_list> m_outputs;
    std::shared_ptr<Kit_feat_list> m_own;
    std::shared_ptr<Kit_feat_data> m_data;
};
