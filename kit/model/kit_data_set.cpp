/*
 * Keeps tables of objects addressed by index and groups three such tables behind one global
 * object. The table code sits in the base class, where FindOrAddElement is the only method that
 * grows the table, at its end, so an index handed out keeps naming the same object. The global
 * object just holds pointers to the three sets, and a set that was not assigned reads back as
 * null.
 */
#include "kit/model/kit_data_set.h"

Kit_DataSet::Kit_DataSet() = default;

Kit_DataSet::Kit_DataSet(const Kit_DataSet& other) : Kit_Object(other), m_elements(other.m_elements)
{
}

Kit_DataSet::~Kit_DataSet() = default;

int Kit_DataSet::GetNumElements() const { return static_cast<int>(m_elements.size()); }

Kit_SmartPtr<Kit_Object> Kit_DataSet::GetElement(unsigned i) const
{
    // The parameter is unsigned, so a negative int passed in becomes a huge index and gets null as
    // well.
    if (i >= m_elements.size()) return {};
    return m_elements[i];
}

Kit_SmartPtr<Kit_Object> Kit_DataSet::GetElementUnchecked(int i) const
{
    return m_elements[static_cast<std::size_t>(i)];
}

int Kit_DataSet::FindOrAddElement(const Kit_SmartPtr<Kit_Object>& element)
{
    if (!element) return 0;
    // Compares pointers, not contents. With A and B held, B gives 1 and a new C gives 2; null
    // gives 0, which is also A's index, so a caller that must tell them apart tests the pointer
    // first.
    for (uint32_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i].get() == element.get()) return static_cast<int>(i);
    m_elements.push_back(element);
    return GetNumElements() - 1;
}

struct Kit_GlobalDataSet::Record {
    Kit_SmartPtr<Kit_SelectionDataSet> selection;
    Kit_SmartPtr<Kit_FdtDataSet> fdt;
    Kit_SmartPtr<Kit_PublicationDataSet> publication;
};

Kit_GlobalDataSet::Kit_GlobalDataSet() : m_record(new Record) {}

// Defaulted here because unique_ptr needs the complete Record to delete it.
Kit_GlobalDataSet::~Kit_GlobalDataSet() = default;

Kit_SmartPtr<Kit_GlobalDataSet> Kit_GlobalDataSet::Create()
{
    return Kit_SmartPtr<Kit_GlobalDataSet>(new Kit_GlobalDataSet);
}

Kit_GlobalDataSet* Kit_GlobalDataSet::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_GlobalDataSet>(object);
}

bool Kit_GlobalDataSet::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_GlobalDataSet* Kit_GlobalDataSet::Clone() const { return new Kit_GlobalDataSet; }

Kit_SmartPtr<Kit_SelectionDataSet> Kit_GlobalDataSet::GetSelectionDataSet() const
{
    return m_record->selection;
}

Kit_SmartPtr<Kit_FdtDataSet> Kit_GlobalDataSet::GetFdtDataSet() const { return m_record->fdt; }

Kit_SmartPtr<Kit_PublicationDataSet> Kit_GlobalDataSet::GetPublicationDataSet() const
{
    return m_record->publication;
}

void Kit_GlobalDataSet::SetSelectionDataSet(const Kit_SmartPtr<Kit_SelectionDataSet>& dataSet)
{
    m_record->selection = dataSet;
}

void Kit_GlobalDataSet::SetFdtDataSet(const Kit_SmartPtr<Kit_FdtDataSet>& dataSet)
{
    m_record->fdt = dataSet;
}

void Kit_GlobalDataSet::SetPublicationDataSet(const Kit_SmartPtr<Kit_PublicationDataSet>& dataSet)
{
    m_record->publication = dataSet;
}
