/*
 * Holds a kind and three texts that are fixed at creation: there are creators and getters but no
 * setters. A Create function returns a smart pointer, through which the texts are read directly or
 * as Kit_Properties. The data sits behind m_record, so its layout can change without touching
 * users of this header.
 */
#pragma once
// Kit_MetaData: one named, typed text value attached to a component or node:
// a user property, a parameter, a mass property or an electrical property.

#include <cstdint>
#include <memory>

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"

class Kit_Properties;

// GetKind returns one of these as a plain int32_t. Zero is not a kind: it is what a Record holds
// before the constructor sets it.
enum Kit_MetaDataKind : int32_t {
    kitMetaDataProperty = 1,
    kitMetaDataParameter = 2,
    kitMetaDataMassProperty = 3,
    kitMetaDataElectricalProperty = 4,
};

class Kit_MetaData : public Kit_Object {
public:
    // The id by which IsKindOf recognises this class; it must differ from the ids of other
    // classes, such as 4017 for Kit_Node.
    static constexpr int kClassId = 4022;

    // Leaves the value type, title and value empty, with no public way to fill them later; the
    // Create functions give complete objects.
    explicit Kit_MetaData(int32_t kind);
    ~Kit_MetaData() override;
    // m_record has a single owner, so copying is ruled out and objects are shared through
    // Kit_SmartPtr.
    Kit_MetaData(const Kit_MetaData&) = delete;
    Kit_MetaData& operator=(const Kit_MetaData&) = delete;

    static Kit_SmartPtr<Kit_MetaData> CreateProperty(const Kit_string& valueType,
                                                     const Kit_string& title,
                                                     const Kit_string& value);
    static Kit_SmartPtr<Kit_MetaData> CreateParameter(const Kit_string& valueType,
                                                      const Kit_string& title,
                                                      const Kit_string& value);
    static Kit_SmartPtr<Kit_MetaData> CreateMassProperty(const Kit_string& valueType,
                                                         const Kit_string& title,
                                                         const Kit_string& value);
    static Kit_SmartPtr<Kit_MetaData> CreateElectricalProperty(const Kit_string& valueType,
                                                               const Kit_string& title,
                                                               const Kit_string& value);
    // "TypeProperty", "TypeParameter", "TypeMassProperty",
    // "TypeElectricalProperty", else "Unknown".
    static Kit_string TypeName(int32_t kind);

    static Kit_MetaData* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    int32_t GetKind() const;
    Kit_string GetValueType() const;
    Kit_string GetTitle() const;
    Kit_string GetValue() const;
    // A new record (value type, title, value) for a property; null otherwise.
    Kit_SmartPtr<Kit_Properties> GetProperties() const;
    // The same for a parameter.
    Kit_SmartPtr<Kit_Properties> GetParameterProperties() const;

private:
    static Kit_SmartPtr<Kit_MetaData> Make(int32_t kind, const Kit_string& valueType,
                                           const Kit_string& title, const Kit_string& value);
    Kit_SmartPtr<Kit_Properties> MakeProperties() const;

    struct Record;
    std::unique_ptr<Record> m_record;
};
