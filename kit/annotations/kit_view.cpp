/*
 * Holds the content of a drawing sheet: a drawing collects views, their positions and loose
 * entities, and a view collects entities, annotation records and frame planes. Entities and views
 * are held by smart pointer and may be shared, while annotation records and planes are raw
 * pointers that the view frees itself. A transform on the drawing runs down through its entities
 * and views, and each view passes it on to its own entities and records. Content is filled in by
 * the Add methods and SetFramePoints after creation.
 */
#include "kit/annotations/kit_view.h"

#include <cstdint>

#include "kit/records/st_constructors.h"
#include "kit/records/st_surface_records.h"
#include "kit/records/st_transform.h"

namespace {

// The records of a frame entry, made where missing.
void CompletePlane(St_plane*& plane)
{
    // The plane is taken by reference so that a new one lands in the caller's slot. Parts already
    // present are kept, which lets a frame be filled again without allocating.
    if (!plane)
        plane = st_new_plane();
    if (!plane->position)
        plane->position = st_new_axis2_placement_3d();
    St_axis2_placement_3d* axes = plane->position;
    if (!axes->location)
        axes->location = st_new_coords();
    if (!axes->ref_direction)
        axes->ref_direction = st_new_cartesian_point();
    if (!axes->axis)
        axes->axis = st_new_cartesian_point();
}

template <class P, class V>
void SetXyz(P* record, const V& value)
{
    record->x = value.x;
    record->y = value.y;
    record->z = value.z;
}

}  // namespace

Kit_View::Kit_View()
{
    GetRecord()->info = Kit_Info::create();
}

// Frames and annotations are left out because they are raw owned pointers: copying them would make
// two views free the same record. The entities are shared, so transforming the copy also moves
// what the original shows.
Kit_View::Kit_View(const Kit_View& other)
    : Kit_Entity(),
      m_angle(other.m_angle),
      m_scale(other.m_scale),
      m_transfo(other.m_transfo),
      m_entities(other.m_entities)
{
    GetRecord()->info = Kit_Info::create();
}

Kit_View::~Kit_View()
{
    ReleaseRecords();
}

// Run by the destructor. Each slot takes back what the free function returns, and frame slots that
// were never filled are passed on as null.
void Kit_View::ReleaseRecords()
{
    m_entities = Kit_tab<Kit_SmartPtr<Kit_Entity>>();
    for (St_kind_select*& record : m_annotations)
        record = st_free_geometric_set_select(record);
    m_annotations = Kit_tab<St_kind_select*>();
    for (St_plane*& plane : m_frames)
        plane = st_free_plane(plane);
}

Kit_SmartPtr<Kit_View> Kit_View::Create()
{
    return Kit_SmartPtr<Kit_View>(new Kit_View);
}

Kit_View* Kit_View::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_View>(object);
}

bool Kit_View::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

Kit_ErrorStatus Kit_View::Transform(const Kit_transfo& transfo)
{
    for (Kit_SmartPtr<Kit_Entity>& entity : m_entities) {
        if (entity)
            entity->Transform(transfo);
    }
    // Without annotations the conversion below has no use, so it is skipped.
    if (m_annotations.size() == 0)
        return kitNoError;
    // The records take unit axes and the X axis's length in their scale.
    const double n = transfo.GetX().Norm();
    Kit_transfo unit = transfo;
    // An X axis of (2,0,0) with scale 1 becomes (1,0,0) with scale 2. Y and Z are divided by the
    // same length, so they become unit only if all three axes are equally long. A zero X axis
    // skips the division and passes the transform on unchanged.
    if (n > 0.0) {
        unit.SetX(transfo.GetX() / n);
        unit.SetY(transfo.GetY() / n);
        unit.SetZ(transfo.GetZ() / n);
        unit.SetScale(transfo.GetScale() * n);
    }
    // One record serves all the annotations and is freed only after the loop.
    St_transformation* record = nullptr;
    st_transformation_from_transfo(unit, &record);
    for (St_kind_select* annotation : m_annotations)
        st_transform_geometric_set_select(record, annotation, 0);
    st_free_transformation(record);
    return kitNoError;
}

Kit_View* Kit_View::Clone() const
{
    return new Kit_View(*this);
}

double& Kit_View::GetScale()
{
    return m_scale;
}

double& Kit_View::GetAngle()
{
    return m_angle;
}

Kit_transfo& Kit_View::GetTransfo()
{
    return m_transfo;
}

int Kit_View::SetFramePoints(int index, const Kit_pnt& point, const Kit_vec& first,
                             const Kit_vec& second)
{
    // The cast folds both range checks into one: -1 becomes a huge unsigned value and is rejected
    // like 6.
    if (static_cast<unsigned>(index) >= kFrameCount)
        return kitErrorUnspecified;
    St_plane*& plane = m_frames[static_cast<std::size_t>(index)];
    CompletePlane(plane);
    plane->word = -3;
    SetXyz(plane->position->location, point);
    // The two directions are stored as given, without normalizing them or making them
    // perpendicular.
    SetXyz(plane->position->ref_direction, first);
    SetXyz(plane->position->axis, second);
    return 0;
}

const St_plane* Kit_View::GetFrame(int index) const
{
    if (static_cast<unsigned>(index) >= kFrameCount)
        return nullptr;
    return m_frames[static_cast<std::size_t>(index)];
}

int Kit_View::AddEntity(const Kit_SmartPtr<Kit_Entity>& entity)
{
    m_entities.push_back(entity);
    return 0;
}

int Kit_View::GetNumEntities() const
{
    return static_cast<int>(m_entities.size());
}

Kit_SmartPtr<Kit_Entity> Kit_View::GetEntity(int index) const
{
    return m_entities[static_cast<std::uint32_t>(index)];
}

// The record is freed when the view is destroyed, so the caller must not free it or add it a
// second time, here or to another view.
int Kit_View::AddAnnotation(St_kind_select* record)
{
    m_annotations.push_back(record);
    return 0;
}

int Kit_View::GetNumAnnotations() const
{
    return static_cast<int>(m_annotations.size());
}

St_kind_select* Kit_View::GetAnnotation(int index) const
{
    if (index < 0 || index >= GetNumAnnotations())
        return nullptr;
    return m_annotations[static_cast<std::uint32_t>(index)];
}

Kit_Drawing::Kit_Drawing()
{
    GetRecord()->info = Kit_Info::create();
}

// The copy has its own positions but the same view objects, so transforming it also changes the
// views seen through the original.
Kit_Drawing::Kit_Drawing(const Kit_Drawing& other)
    : Kit_Entity(),
      m_views(other.m_views),
      m_positions(other.m_positions),
      m_entities(other.m_entities),
      m_formatHeight(other.m_formatHeight),
      m_formatWidth(other.m_formatWidth)
{
    GetRecord()->info = Kit_Info::create();
}

Kit_Drawing::~Kit_Drawing() = default;

Kit_SmartPtr<Kit_Drawing> Kit_Drawing::Create()
{
    return Kit_SmartPtr<Kit_Drawing>(new Kit_Drawing);
}

Kit_Drawing* Kit_Drawing::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Drawing>(object);
}

bool Kit_Drawing::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

// An entity reachable twice, for instance from the sheet and from a view, is transformed twice.
// Null entries are skipped, and the statuses of the nested calls are not passed on.
Kit_ErrorStatus Kit_Drawing::Transform(const Kit_transfo& transfo)
{
    for (Kit_SmartPtr<Kit_Entity>& entity : m_entities) {
        if (entity)
            entity->Transform(transfo);
    }
    for (Kit_SmartPtr<Kit_View>& view : m_views) {
        if (view)
            view->Transform(transfo);
    }
    for (Kit_pnt& position : m_positions)
        position = Kit_transfo::applyToPoint(transfo, position);
    return kitNoError;
}

Kit_Drawing* Kit_Drawing::Clone() const
{
    return new Kit_Drawing(*this);
}

int Kit_Drawing::AddView(const Kit_SmartPtr<Kit_View>& view)
{
    m_views.push_back(view);
    return 0;
}

// Position i belongs to view i. Nothing here compares the two counts, so a missed or repeated call
// shifts every later pairing.
int Kit_Drawing::AddViewPosition(const Kit_pnt& position)
{
    m_positions.push_back(position);
    return 0;
}

int Kit_Drawing::AddEntity(const Kit_SmartPtr<Kit_Entity>& entity)
{
    m_entities.push_back(entity);
    return 0;
}

const Kit_tab<Kit_SmartPtr<Kit_View>>& Kit_Drawing::GetViews() const
{
    return m_views;
}

const Kit_tab<Kit_pnt>& Kit_Drawing::GetViewPositions() const
{
    return m_positions;
}

const Kit_tab<Kit_SmartPtr<Kit_Entity>>& Kit_Drawing::GetEntities() const
{
    return m_entities;
}

double& Kit_Drawing::GetFormatHeight()
{
    return m_formatHeight;
}

double& Kit_Drawing::GetFormatWidth()
{
    return m_formatWidth;
}
