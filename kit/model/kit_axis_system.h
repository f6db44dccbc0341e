#pragma once
// Kit_AxisSystem: a named placement that a reader found in a part, the data
// of an axis-system node. It has no class id of its own.

#include <cstdint>
#include <memory>

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_transfo.h"

class Kit_AxisSystem : public Kit_Object {
public:
    static constexpr int kClassId = Kit_Object::kClassId;

    Kit_AxisSystem();
    ~Kit_AxisSystem() override;
    Kit_AxisSystem(const Kit_AxisSystem&) = delete;
    Kit_AxisSystem& operator=(const Kit_AxisSystem&) = delete;

    static Kit_SmartPtr<Kit_AxisSystem> Create();
    static Kit_AxisSystem* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    // A non-owning handle to the object itself.
    Kit_AxisSystem* Self();

    void SetMatrix(const Kit_transfo& placement);
    void SetName(const Kit_string& name);
    void SetFlag(uint8_t flag);
    Kit_transfo GetMatrix() const;
    Kit_string GetName() const;
    uint8_t GetFlag() const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};
