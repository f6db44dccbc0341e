/*
 * Implements three entities that describe how annotations are shown: a view with a placement and
 * group numbers, a camera, and a capture that joins a camera and a plane to lists of what it
 * shows. Each keeps its data in a private record, and copying duplicates that record while the
 * objects behind its smart pointers stay shared. References between them are plain integers that
 * are stored as given, without being checked or resolved here. None of the three can be
 * transformed.
 */
#include "kit/annotations/kit_fdt_view.h"

#include <algorithm>

namespace {

// A linear search with the element's own ==, used to keep a table free of repeats without
// disturbing its order. Each insertion costs a pass over the table.
template <class T>
bool contains(const Kit_tab<T>& table, const T& value)
{
    return std::find(table.begin(), table.end(), value) != table.end();
}

}  // namespace

struct Kit_FdtView::Record {
    Kit_transfo placement;
    Kit_tab<std::int32_t> annotationRefs;
};

Kit_FdtView::Kit_FdtView() : m_record(std::make_unique<Record>()) {}

Kit_FdtView::Kit_FdtView(const Kit_FdtView& other)
    : Kit_Entity(), m_record(std::make_unique<Record>(*other.m_record))
{
}

// Defaulted where Record is complete, which unique_ptr needs in order to delete it; the camera and
// the capture do the same below.
Kit_FdtView::~Kit_FdtView() = default;

Kit_SmartPtr<Kit_FdtView> Kit_FdtView::Create(const Kit_transfo& placement)
{
    Kit_SmartPtr<Kit_FdtView> view(new Kit_FdtView);
    view->m_record->placement = placement;
    return view;
}

Kit_FdtView* Kit_FdtView::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_FdtView>(object);
}

bool Kit_FdtView::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

// Refused without touching the placement; a caller that wants the view moved has to write through
// GetPlacement.
Kit_ErrorStatus Kit_FdtView::Transform(const Kit_transfo&) { return kitErrorNotYetImplemented; }

Kit_FdtView* Kit_FdtView::Clone() const { return new Kit_FdtView(*this); }

// Returns the stored placement itself, so an assignment through it changes this view but not its
// clones.
Kit_transfo& Kit_FdtView::GetPlacement() { return m_record->placement; }

// Neither the range nor repeats are checked, so the same number added twice appears twice in
// GetAnnotationRefs.
void Kit_FdtView::AddAnnotationRef(std::int32_t groupNumber)
{
    m_record->annotationRefs.push_back(groupNumber);
}

const Kit_tab<std::int32_t>& Kit_FdtView::GetAnnotationRefs() const
{
    return m_record->annotationRefs;
}

// These defaults are what a camera built by the plain constructor reports. Zoom starts at 1 and
// not 0, so it is neutral as a factor.
struct Kit_Camera::Record {
    Kit_pnt origin;
    Kit_pnt target;
    Kit_vec up;
    double viewAngle = 0.0;
    double focus = 0.0;
    double zoom = 1.0;
    int projectionType = 0;
};

Kit_Camera::Kit_Camera() : m_record(std::make_unique<Record>()) {}

Kit_Camera::Kit_Camera(const Kit_Camera& other)
    : Kit_Entity(), m_record(std::make_unique<Record>(*other.m_record))
{
}

Kit_Camera::~Kit_Camera() = default;

// Takes all values unchecked: the up vector is not normalised, nor tested against the direction
// from origin to target.
Kit_SmartPtr<Kit_Camera> Kit_Camera::Create(const Kit_pnt& origin, const Kit_pnt& target,
                                            const Kit_vec& up, double viewAngle, double focus,
                                            double zoom, int projectionType)
{
    Kit_SmartPtr<Kit_Camera> camera(new Kit_Camera);
    Record& r = *camera->m_record;
    r.origin = origin;
    r.target = target;
    r.up = up;
    r.viewAngle = viewAngle;
    r.focus = focus;
    r.zoom = zoom;
    r.projectionType = projectionType;
    return camera;
}

Kit_Camera* Kit_Camera::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Camera>(object);
}

bool Kit_Camera::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

Kit_ErrorStatus Kit_Camera::Transform(const Kit_transfo&) { return kitErrorNotYetImplemented; }

Kit_Camera* Kit_Camera::Clone() const { return new Kit_Camera(*this); }

const Kit_pnt& Kit_Camera::GetOrigin() const { return m_record->origin; }
const Kit_pnt& Kit_Camera::GetTarget() const { return m_record->target; }
const Kit_vec& Kit_Camera::GetUp() const { return m_record->up; }
double Kit_Camera::GetViewAngle() const { return m_record->viewAngle; }
double Kit_Camera::GetFocus() const { return m_record->focus; }
double Kit_Camera::GetZoom() const { return m_record->zoom; }
int Kit_Camera::GetProjectionType() const { return m_record->projectionType; }

// Two kinds of table live here. Views, ids and connectors keep every value they are given, while
// objects and entry indexes accept a value once.
struct Kit_FdtCapture::Record {
    Kit_tab<std::int32_t> viewRefs;
    Kit_SmartPtr<Kit_Entity> plane;
    Kit_SmartPtr<Kit_Camera> camera;
    Kit_tab<int> ids;
    Kit_tab<Kit_SmartPtr<Kit_Connector>> connectors;
    Kit_tab<Kit_SmartPtr<Kit_Object>> objects;
    Kit_tab<int> entryIndexes;
};

Kit_FdtCapture::Kit_FdtCapture() : m_record(std::make_unique<Record>()) {}

// The tables are duplicated, so adding to a clone leaves the source alone, but both captures point
// to the same camera, plane, connectors and objects.
Kit_FdtCapture::Kit_FdtCapture(const Kit_FdtCapture& other)
    : Kit_Entity(), m_record(std::make_unique<Record>(*other.m_record))
{
}

Kit_FdtCapture::~Kit_FdtCapture() = default;

Kit_SmartPtr<Kit_FdtCapture> Kit_FdtCapture::Create(const Kit_SmartPtr<Kit_Camera>& camera,
                                                    const Kit_SmartPtr<Kit_Object>& plane)
{
    Kit_SmartPtr<Kit_FdtCapture> capture(new Kit_FdtCapture);
    capture->m_record->camera = camera;
    // The caller passes a general object while the record holds an entity, hence the checked cast.
    // Callers should read GetPlane back before relying on the plane having been accepted.
    capture->m_record->plane = Kit_SmartPtr<Kit_Entity>::CheckedCast(plane);
    return capture;
}

Kit_FdtCapture* Kit_FdtCapture::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_FdtCapture>(object);
}

bool Kit_FdtCapture::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

Kit_ErrorStatus Kit_FdtCapture::Transform(const Kit_transfo&)
{
    return kitErrorNotYetImplemented;
}

Kit_FdtCapture* Kit_FdtCapture::Clone() const { return new Kit_FdtCapture(*this); }

Kit_SmartPtr<Kit_Camera> Kit_FdtCapture::GetCamera() const { return m_record->camera; }
Kit_SmartPtr<Kit_Entity> Kit_FdtCapture::GetPlane() const { return m_record->plane; }
void Kit_FdtCapture::AddView(std::int32_t groupNumber) { m_record->viewRefs.push_back(groupNumber); }
const Kit_tab<std::int32_t>& Kit_FdtCapture::GetViewRefs() const { return m_record->viewRefs; }
// Fills the ids table that GetEntries returns. AddEntryIndex writes to a different table, read
// through GetEntryIndexes, so the two must not be mixed up.
void Kit_FdtCapture::AddEntry(int id) { m_record->ids.push_back(id); }
const Kit_tab<int>& Kit_FdtCapture::GetEntries() const { return m_record->ids; }

void Kit_FdtCapture::AddConnector(const Kit_SmartPtr<Kit_Connector>& connector)
{
    // Stored without a null test or a comparison of ids, unlike AddConnector of the annotation
    // set, so readers of this table have to allow for both.
    m_record->connectors.push_back(connector);
}

const Kit_tab<Kit_SmartPtr<Kit_Connector>>& Kit_FdtCapture::GetConnectors() const
{
    return m_record->connectors;
}

void Kit_FdtCapture::AddUniqueObject(const Kit_SmartPtr<Kit_Object>& object)
{
    // The first occurrence keeps its place and a repeat is ignored silently.
    if (!contains(m_record->objects, object)) m_record->objects.push_back(object);
}

const Kit_tab<Kit_SmartPtr<Kit_Object>>& Kit_FdtCapture::GetObjects() const
{
    return m_record->objects;
}

void Kit_FdtCapture::AddEntryIndex(int index)
{
    // Adding 4, 7 and 4 leaves 4, 7, so the table's size can be smaller than the number of calls.
    if (!contains(m_record->entryIndexes, index)) m_record->entryIndexes.push_back(index);
}

const Kit_tab<int>& Kit_FdtCapture::GetEntryIndexes() const { return m_record->entryIndexes; }
