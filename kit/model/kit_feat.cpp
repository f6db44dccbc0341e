/*
 * Implements a feature as a light handle over shared parts: three result lists and one typed data
 * record. Copying shares these parts and duplicates only the plain fields, while SetData and
 * ClearData give this feature new ones and leave other holders as they were.
 */
#include "kit/model/kit_feat.h"

#include "kit/model/kit_feat_records.h"

Kit_feat::Kit_feat()
    : m_inputs(std::make_shared<Kit_feat_list>()),
      m_outputs(std::make_shared<Kit_feat_list>()),
      m_own(std::make_shared<Kit_feat_list>())
{
}

Kit_feat::Kit_feat(const Kit_feat& other) : Kit_Entity(other) { CopyFrom(other); }

Kit_feat::~Kit_feat() = default;

Kit_SmartPtr<Kit_feat> Kit_feat::Create() { return Kit_SmartPtr<Kit_feat>(new Kit_feat()); }

Kit_feat* Kit_feat::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Kit_feat>(object); }

bool Kit_feat::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

Kit_ErrorStatus Kit_feat::Transform(const Kit_transfo&) { return kitNoError; }

Kit_feat* Kit_feat::Clone() const { return new Kit_feat(*this); }

// Leaves the Kit_Entity part alone; the copy constructor copies that itself before calling this.
void Kit_feat::CopyFrom(const Kit_feat& other)
{
    m_typeCode = other.m_typeCode;
    featureId = other.featureId;
    referenceId = other.referenceId;
    name = other.name;
    active = other.active;
    // Sharing the pointers means that an item added to a list through the copy also shows up in
    // the source.
    m_inputs = other.m_inputs;
    m_outputs = other.m_outputs;
    m_own = other.m_own;
    m_data = other.m_data;
}

int Kit_feat::GetFeatureType(int* out) const
{
    if (out == nullptr) return 0;
    *out = m_typeCode;
    return 1;
}

int Kit_feat::GetTypedData(void** out) const
{
    // The result 1 says only that out was written. The address is that of the Kit_feat_data base,
    // so cast it back to that type first.
    if (out == nullptr) return 0;
    *out = m_data.get();
    return 1;
}

int Kit_feat::GetHoleData(Kit_feat_hole** out) const
{
    // The record's real type decides, not the type code; another kind gives null, still with 1.
    if (out == nullptr) return 0;
    *out = dynamic_cast<Kit_feat_hole*>(m_data.get());
    return 1;
}

void Kit_feat::SetData(std::unique_ptr<Kit_feat_data> data) { m_data = std::move(data); }

void Kit_feat::ClearData()
{
    // Fresh lists rather than emptied ones: a clone may share the old ones.
    m_data.reset();
    // The lists may not stay null, as the accessors dereference them unchecked. Type code, ids and
    // name are kept.
    m_inputs = std::make_shared<Kit_feat_list>();
    m_outputs = std::make_shared<Kit_feat_list>();
    m_own = std::make_shared<Kit_feat_list>();
}
