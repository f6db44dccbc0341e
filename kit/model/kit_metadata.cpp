/*
 * Builds small text records and hands them out again as Kit_Properties. The creation functions
 * differ only in the kind they pass to Make, which fills the private Record once; after that the
 * methods only read it. The kind then steers the way out: both properties getters test it and
 * share MakeProperties for the copying, so a mass or electrical record gets null from either.
 */
#include "kit/model/kit_metadata.h"

#include "kit/base/kit_properties.h"

struct Kit_MetaData::Record {
    int32_t kind = 0;
    Kit_string valueType;
    Kit_string title;
    Kit_string value;
};

// The kind is stored unchecked, so a number outside the enum is kept and TypeName gives Unknown
// for it. The texts start empty and only Make fills them.
Kit_MetaData::Kit_MetaData(int32_t kind) : m_record(new Record) { m_record->kind = kind; }

// Defined here because unique_ptr can delete a Record only where the struct is complete.
Kit_MetaData::~Kit_MetaData() = default;

Kit_SmartPtr<Kit_MetaData> Kit_MetaData::Make(int32_t kind, const Kit_string& valueType,
                                              const Kit_string& title, const Kit_string& value)
{
    Kit_SmartPtr<Kit_MetaData> metaData(new Kit_MetaData(kind));
    metaData->m_record->valueType = valueType;
    metaData->m_record->title = title;
    metaData->m_record->value = value;
    return metaData;
}

Kit_SmartPtr<Kit_MetaData> Kit_MetaData::CreateProperty(const Kit_string& valueType,
                                                        const Kit_string& title,
                                                        const Kit_string& value)
{
    return Make(kitMetaDataProperty, valueType, title, value);
}

Kit_SmartPtr<Kit_MetaData> Kit_MetaData::CreateParameter(const Kit_string& valueType,
                                                         const Kit_string& title,
                                                         const Kit_string& value)
{
    return Make(kitMetaDataParameter, valueType, title, value);
}

Kit_SmartPtr<Kit_MetaData> Kit_MetaData::CreateMassProperty(const Kit_string& valueType,
                                                            const Kit_string& title,
                                                            const Kit_string& value)
{
    return Make(kitMetaDataMassProperty, valueType, title, value);
}

Kit_SmartPtr<Kit_MetaData> Kit_MetaData::CreateElectricalProperty(const Kit_string& valueType,
                                                                  const Kit_string& title,
                                                                  const Kit_string& value)
{
    return Make(kitMetaDataElectricalProperty, valueType, title, value);
}

Kit_string Kit_MetaData::TypeName(int32_t kind)
{
    switch (kind) {
        case kitMetaDataProperty:
            return Kit_string("TypeProperty");
        case kitMetaDataParameter:
            return Kit_string("TypeParameter");
        case kitMetaDataMassProperty:
            return Kit_string("TypeMassProperty");
        case kitMetaDataElectricalProperty:
            return Kit_string("TypeElectricalProperty");
        default:
            return Kit_string("Unknown");
    }
}

Kit_MetaData* Kit_MetaData::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_MetaData>(object);
}

bool Kit_MetaData::IsKindOf(const int& classId) const
{
    // Both accepted ids are listed here, with no call up to the base class; a class put between
    // this one and Kit_Object would need its id added.
    return classId == kClassId || classId == Kit_Object::kClassId;
}

int32_t Kit_MetaData::GetKind() const { return m_record->kind; }

Kit_string Kit_MetaData::GetValueType() const { return m_record->valueType; }

Kit_string Kit_MetaData::GetTitle() const { return m_record->title; }

Kit_string Kit_MetaData::GetValue() const { return m_record->value; }

// Does not look at the kind, so callers must test it first. The title goes into the field called
// name.
Kit_SmartPtr<Kit_Properties> Kit_MetaData::MakeProperties() const
{
    Kit_SmartPtr<Kit_Properties> properties = Kit_Properties::create();
    Kit_PropertiesRecord* record = properties->GetRecord();
    record->type = m_record->valueType;
    record->name = m_record->title;
    record->value = m_record->value;
    return properties;
}

// A record made by CreateProperty has kind 1 and passes the test; one made by CreateParameter has
// kind 2 and is answered by GetParameterProperties instead.
Kit_SmartPtr<Kit_Properties> Kit_MetaData::GetProperties() const
{
    if (m_record->kind != kitMetaDataProperty) return {};
    return MakeProperties();
}

Kit_SmartPtr<Kit_Properties> Kit_MetaData::GetParameterProperties() const
{
    if (m_record->kind != kitMetaDataParameter) return {};
    return MakeProperties();
}
