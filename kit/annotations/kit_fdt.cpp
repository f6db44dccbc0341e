/*
 * Ties one annotation to a placement and a list of geometry ids, all kept in a private record. The
 * accessors for the annotation, the placement and a single id return references into that record,
 * so callers can change it directly and must not use them after the wrapper is gone.
 */
#include "kit/annotations/kit_fdt.h"

struct Kit_Fdt::Record {
    Kit_transfo placement;
    Kit_SmartPtr<Kit_2dEntity> annotation;
    Kit_tab<int> geometryIds;
};

Kit_Fdt::Kit_Fdt() : m_record(std::make_unique<Record>()) {}

Kit_Fdt::Kit_Fdt(const Kit_Fdt& other)
    : Kit_Entity(), m_record(std::make_unique<Record>(*other.m_record))
{
}

// Defaulted here, where Record is complete, because unique_ptr needs the full type to delete it.
Kit_Fdt::~Kit_Fdt() = default;

Kit_SmartPtr<Kit_Fdt> Kit_Fdt::Create() { return Kit_SmartPtr<Kit_Fdt>(new Kit_Fdt); }

Kit_SmartPtr<Kit_Fdt> Kit_Fdt::CreateWithTransfo(const Kit_transfo& placement,
                                                 const Kit_SmartPtr<Kit_2dEntity>& annotation)
{
    Kit_SmartPtr<Kit_Fdt> fdt = Create();
    fdt->m_record->placement = placement;
    fdt->m_record->annotation = annotation;
    return fdt;
}

Kit_Fdt* Kit_Fdt::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Kit_Fdt>(object); }

bool Kit_Fdt::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

Kit_ErrorStatus Kit_Fdt::Transform(const Kit_transfo& transfo)
{
    // The new transfo goes on the left, on top of the placement already held: Transform with A and
    // then B leaves B * A * placement.
    m_record->placement = transfo * m_record->placement;
    return kitNoError;
}

Kit_Fdt* Kit_Fdt::Clone() const { return new Kit_Fdt(*this); }

Kit_SmartPtr<Kit_2dEntity>& Kit_Fdt::GetAnnotation() { return m_record->annotation; }

int Kit_Fdt::AddGeometryIds(const Kit_tab<int>& ids)
{
    // Counted first: the ids may be this wrapper's own table.
    const std::uint32_t count = ids.size();
    for (std::uint32_t i = 0; i < count; ++i) m_record->geometryIds.push_back(ids[i]);
    return 0;
}

int Kit_Fdt::GetNumGeometryIds() const { return static_cast<int>(m_record->geometryIds.size()); }

int& Kit_Fdt::GetGeometryId(int i) { return m_record->geometryIds[i]; }

const Kit_tab<int>& Kit_Fdt::GetGeometryIds() const { return m_record->geometryIds; }

Kit_transfo& Kit_Fdt::GetPlacement() { return m_record->placement; }
