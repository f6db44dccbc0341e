#pragma once
// Kit_Properties: a typed property triple (type text such as "BOOLEAN",
// "STRING" or "GEOMETRY", name, value) for document, product and metadata
// properties.

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"

struct Kit_PropertiesRecord {
    Kit_string type;
    Kit_string name;
    Kit_string value;
};

class Kit_Properties : public Kit_Object {
public:
    // No class id of its own: the type test answers only 1000.
    static constexpr int kClassId = 1000;

    ~Kit_Properties() override;

    // A property with three null texts; readers fill them through GetRecord.
    static Kit_SmartPtr<Kit_Properties> create();
    static Kit_Properties* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    // The object itself, not a copy.
    virtual Kit_Properties* Self() { return this; }

    Kit_PropertiesRecord* GetRecord() { return &m_record; }
    const Kit_PropertiesRecord* GetRecord() const { return &m_record; }
    // The type text is "BOOLEAN".
    bool IsBooleanType() const;

private:
    Kit_Properties() = default;

    Kit_PropertiesRecord m_record;
};
