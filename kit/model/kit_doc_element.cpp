/*
 * Stores a tree element's data in a private record and hands out its children and metadata by
 * index. A parent holds its children by smart pointer while a child knows its parent only by id,
 * so the link back owns nothing. The id is fixed at construction; AddChild copies it into the
 * child, and AppendChild lists a child without that step.
 */
#include "kit/model/kit_doc_element.h"

#include "kit/base/kit_preview.h"
#include "kit/base/kit_tab.h"
#include "kit/model/kit_metadata.h"

struct Kit_DocElement::Record {
    int32_t id = 0;
    // Stays 0 until AddChild of a parent sets it.
    int32_t parentId = 0;
    int32_t readerValue = 0;
    Kit_tab<Kit_SmartPtr<Kit_DocElement>> children;
    Kit_string name;
    Kit_SmartPtr<Kit_Info> attributes = Kit_Info::create();
    Kit_SmartPtr<Kit_Preview> preview;
    Kit_tab<Kit_SmartPtr<Kit_MetaData>> metaData;
};

Kit_DocElement::Kit_DocElement(int32_t id, const Kit_string& name) : m_record(new Record)
{
    m_record->id = id;
    m_record->name = name;
}

Kit_DocElement::~Kit_DocElement() = default;

Kit_DocElement* Kit_DocElement::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_DocElement>(object);
}

bool Kit_DocElement::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

int32_t Kit_DocElement::GetId() const { return m_record->id; }

int32_t Kit_DocElement::GetParentId() const { return m_record->parentId; }

Kit_string Kit_DocElement::GetName() const { return m_record->name; }

void Kit_DocElement::SetName(const Kit_string& name) { m_record->name = name; }

void Kit_DocElement::SetIntValue(int32_t value) { m_record->readerValue = value; }

int32_t Kit_DocElement::GetIntValue() const { return m_record->readerValue; }

int Kit_DocElement::GetNumChildren() const { return static_cast<int>(m_record->children.size()); }

Kit_SmartPtr<Kit_DocElement> Kit_DocElement::GetChild(int index) const
{
    // Both bounds are compared as int; without children the count is 0, so every index gives null.
    if (index < 0 || index >= GetNumChildren()) return {};
    return m_record->children[index];
}

void Kit_DocElement::AddChild(const Kit_SmartPtr<Kit_DocElement>& child)
{
    if (!child) return;
    // Replaces an earlier parent id: a child added to element 5 and then to element 9 reports 9,
    // though both list it.
    child->m_record->parentId = m_record->id;
    m_record->children.push_back(child);
}

void Kit_DocElement::AppendChild(const Kit_SmartPtr<Kit_DocElement>& child)
{
    if (child) m_record->children.push_back(child);
}

Kit_SmartPtr<Kit_Info> Kit_DocElement::GetInfo() const { return m_record->attributes; }

void Kit_DocElement::SetInfoAttachment(const Kit_SmartPtr<Kit_Object>& object)
{
    if (!m_record->attributes) m_record->attributes = Kit_Info::create();
    // The object lands on the same record that GetInfo hands out, so whoever already holds that
    // record sees it too.
    m_record->attributes->SetAttachedObject(object);
}

void Kit_DocElement::SetPreview(const Kit_SmartPtr<Kit_Preview>& preview)
{
    m_record->preview = preview;
}

Kit_SmartPtr<Kit_Preview> Kit_DocElement::GetPreview() const { return m_record->preview; }

// Lets go of this element's pointer only; a holder that took the preview from GetPreview keeps it.
void Kit_DocElement::ClearPreview() { m_record->preview.Clear(); }

int Kit_DocElement::GetNumMetaData() const { return static_cast<int>(m_record->metaData.size()); }

Kit_SmartPtr<Kit_MetaData> Kit_DocElement::GetMetaData(int index) const
{
    if (index < 0 || index >= GetNumMetaData()) return {};
    return m_record->metaData[index];
}

void Kit_DocElement::AddMetaData(const Kit_SmartPtr<Kit_MetaData>& metaData)
{
    if (metaData) m_record->metaData.push_back(metaData);
}
