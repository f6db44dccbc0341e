/*
 * Builds the records of a part's annotation set and keeps them in the set's tables. The set's
 * create methods each construct a record, append it and return a typed pointer to it. Information
 * records are numbered by their table position, while views and captures go into tables of plain
 * Kit_Object pointers, so reading one back as its own type takes CheckedCast. The add methods drop
 * null, and those for views, captures and a view's annotations also drop repeats.
 */
#include "kit/model/kit_fdt_set_package.h"

#include <algorithm>

namespace Kit_FdtSetPackage {

namespace {

template <class T>
bool holds(const Kit_tab<T>& table, const T& value)
{
    // A linear scan, so filling a table through the add methods costs more per entry as it grows.
    return std::find(table.begin(), table.end(), value) != table.end();
}

}  // namespace

FdtInfos::FdtInfos(std::int32_t number, const Kit_SmartPtr<Kit_Entity>& annotation)
    : m_number(number), m_annotation(annotation)
{
}

FdtInfos::~FdtInfos() = default;

FdtInfos* FdtInfos::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<FdtInfos>(object); }

bool FdtInfos::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

void FdtInfos::AddEntity(const Kit_SmartPtr<Kit_Entity>& entity)
{
    if (entity) m_entities.push_back(entity);
}

View::View(const Kit_string& name, const Kit_transfo& placement, Kit_FdtSet* owner)
    : m_attributes(Kit_Info::create()), m_placement(placement), m_owner(owner)
{
    // The name is kept only in the attributes. GetName reads it back under the same key, so the
    // two strings must change together.
    m_attributes->SetValue(Kit_string("Name"), Kit_Val(name));
}

View::~View() = default;

View* View::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<View>(object); }

bool View::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_string View::GetName() const
{
    Kit_Val value;
    // Missing attributes or a nonzero result from GetValue both give an empty name.
    if (!m_attributes || m_attributes->GetValue(Kit_string("Name"), value) != 0) return Kit_string();
    Kit_StatusValue status;
    return value.GetString(status);
}

void View::AddAnnotation(Kit_Object* annotation)
{
    // Compares addresses, so two distinct records of one annotation both stay. The view takes no
    // ownership.
    if (annotation && !holds(m_annotations, annotation)) m_annotations.push_back(annotation);
}

void ViewTables::AddView(const Kit_SmartPtr<Kit_Object>& object)
{
    if (object && !holds(m_views, object)) m_views.push_back(object);
}

void ViewTables::AddCapture(const Kit_SmartPtr<Kit_Object>& object)
{
    if (object && !holds(m_captures, object)) m_captures.push_back(object);
}

// Camera comes first here, and both arguments have the same type, so the compiler won't catch a
// swap.
Capture::Capture(const Kit_SmartPtr<Kit_Entity>& camera, const Kit_SmartPtr<Kit_Entity>& plane)
    : m_attributes(Kit_Info::create()), m_plane(plane), m_camera(camera)
{
}

Capture::~Capture() = default;

Capture* Capture::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Capture>(object); }

bool Capture::IsKindOf(const int& classId) const
{
    // ViewTables has no class id of its own, so a capture answers only to its own id and the
    // root's.
    return classId == kClassId || classId == Kit_Object::kClassId;
}

// The null entry makes the table's size equal to the next free number, starting at 1.
Kit_FdtSet::Kit_FdtSet() { m_infos.push_back(Kit_SmartPtr<FdtInfos>()); }

Kit_FdtSet::~Kit_FdtSet() = default;

Kit_SmartPtr<Kit_FdtSet> Kit_FdtSet::Create(int, int)
{
    return Kit_SmartPtr<Kit_FdtSet>(new Kit_FdtSet);
}

Kit_FdtSet* Kit_FdtSet::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_FdtSet>(object);
}

bool Kit_FdtSet::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_SmartPtr<FdtInfos> Kit_FdtSet::CreateFdtInfos(const Kit_SmartPtr<Kit_Entity>& annotation)
{
    // The size must be read before the append: with the null entry and two records it is 3, and
    // the new record then lands at index 3.
    Kit_SmartPtr<FdtInfos> infos(new FdtInfos(static_cast<std::int32_t>(m_infos.size()), annotation));
    m_infos.push_back(infos);
    return infos;
}

Kit_SmartPtr<View> Kit_FdtSet::CreateView(const Kit_string& name, const Kit_transfo& placement)
{
    Kit_SmartPtr<View> view(new View(name, placement, this));
    m_views.push_back(view);
    return view;
}

Kit_SmartPtr<Capture> Kit_FdtSet::CreateCapture(const Kit_SmartPtr<Kit_Entity>& camera,
                                                const Kit_SmartPtr<Kit_Entity>& plane)
{
    Kit_SmartPtr<Capture> capture(new Capture(camera, plane));
    m_captures.push_back(capture);
    return capture;
}

}  // namespace Kit_FdtSetPackage
