// Placing annotation records: styled items, callouts and their element
// lists, annotation texts, drawing replicas, their groups, and meshes.
#include "kit/base/kit_transfo.h"
#include "kit/model/kit_mesh.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_records_state.h"
#include "kit/records/st_transform.h"
#include "kit/records/st_transform_internal.h"

namespace {

// Moves annotation records in place by walking from a container down to the geometry it presents.
// The entry points check for null, move the record's header attribute, then hand the children to
// file-local helpers that switch on the kind code; a kind missing from a switch gets no geometric
// change there. Groups and replicas dispatch to further records, so both count their depth in one
// counter held by st_records_state(). The items of a kind-900 record are handled differently: sets
// and replicas take the movement into their own transformation instead of having their content
// moved. Meshes go through a Kit_transfo.
constexpr int32_t kMaxNesting = 64;

// Counts one level of nesting for the life of the object.
class Nesting {
public:
    // The count goes up before the comparison, so 64 live objects are accepted and the 65th gets
    // ok() == false. The destructor lowers the count in either case, because the constructor
    // raised it in either case; this is also why copying is deleted.
    Nesting() : m_ok(++st_records_state().transform_depth <= kMaxNesting) {}
    ~Nesting() { --st_records_state().transform_depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok;
};

// A symbol at its target: the target's location moves as a point and its
// two scales are lengths.
void transform_symbol(const St_transformation* t, St_kind821* symbol, int32_t mode)
{
    st_transform_header_attribute(t, &symbol->header, mode);
    St_symbol_target* target = symbol->target;
    if (!target) return;
    st_transform_header_attribute(t, &target->header, mode);
    // The length scale is |s|, so a mirroring scale of -2 turns an x_scale of 3 into 6, not -6,
    // and a stored scale of 1e-9 leaves it at 3.
    const double s = st_transform_length_scale(t);
    target->x_scale *= s;
    target->y_scale *= s;
    const St_kind_select* placement = target->placement;
    // The scales are already multiplied by now, so a target without a placement item still changes
    // size.
    if (!placement || !placement->item) return;
    if (placement->kind == 12)
        st_transform_coords(t, static_cast<St_axis2_placement_2d*>(placement->item)->location,
                            mode);
    else if (placement->kind == 13)
        st_transform_coords(t, static_cast<St_axis2_placement_3d*>(placement->item)->location,
                            mode);
}

// The geometry a styled item presents: a curve of the plain curve kinds, a
// curve reference, a curve list, a symbol or an annotation text.
void transform_item(const St_transformation* t, St_kind_select* item, int32_t mode)
{
    // Callers pass their item pointer without testing it, so null has to be accepted here.
    if (!item || !item->item) return;
    st_transform_header_attribute(t, &item->header, mode);
    switch (item->kind) {
        case 821:
            transform_symbol(t, static_cast<St_kind821*>(item->item), mode);
            break;
        case 847: {
            auto* list = static_cast<St_kind847*>(item->item);
            st_transform_header_attribute(t, &list->header, mode);
            // The count is used only when the array exists; a list without an array has just its
            // header moved.
            if (list->curves)
                for (int32_t i = 0; i < list->count; ++i)
                    st_transform_curve_entity(t, list->curves[i], mode);
            break;
        }
        case 100:
        case 101:
        case 111:
        case 112:
        case 113:
        case 114:
        case 120:
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case 126:
        case 127:
        case 130:
        case 151:
        case 160:
        case 866:
            // The last argument must be true: kinds 113 and 114 are taken by the dispatcher only
            // when reached by reference.
            st_transform_by_reference(t, item->kind, item->item, mode, true);
            break;
        default:
            break;
    }
}

void transform_kind848(const St_transformation* t, St_kind848* record, int32_t mode)
{
    // A kind-816 record passes its kind-848 record on untested, so a null one ends here.
    if (!record) return;
    st_transform_header_attribute(t, &record->header, mode);
    if (!record->element) return;
    // The kind code alone decides the cast of the element, so it must agree with the record really
    // stored. Only 811 to 813 are followed here, fewer than the styled kinds a callout element
    // accepts.
    switch (record->kind) {
        case 811:
        case 812:
        case 813:
            st_transform_kind813(t, static_cast<St_styled_item*>(record->element), mode);
            break;
        default:
            break;
    }
}

// A draughting callout element by its kind.
void transform_callout_element(const St_transformation* t, St_select* element, int32_t mode)
{
    if (!element || !element->item) return;
    st_transform_header_attribute(t, &element->header, mode);
    // Several codes share one record layout: 817 is read as a St_kind816 and 849 as a St_kind848.
    // A new kind may join a group only if its record has that same layout, since the casts are
    // unchecked.
    switch (element->kind) {
        case 811:
        case 812:
        case 813:
        case 844:
        case 845:
            st_transform_kind813(t, static_cast<St_styled_item*>(element->item), mode);
            break;
        case 816:
        case 817:
            st_transform_kind816(t, static_cast<St_kind816*>(element->item), mode);
            break;
        case 848:
        case 849:
            transform_kind848(t, static_cast<St_kind848*>(element->item), mode);
            break;
        case 866:
            st_transform_kind866(t, static_cast<St_kind866*>(element->item), mode);
            break;
        default:
            break;
    }
}

}  // namespace

void st_transform_kind813(const St_transformation* t, St_styled_item* record, int32_t mode)
{
    // The local helpers use t without testing it, so each entry point must reject a null
    // transformation before calling them.
    if (!t || !record) return;
    st_transform_header_attribute(t, &record->header, mode);
    transform_item(t, record->item, mode);
}

void st_transform_kind816(const St_transformation* t, St_kind816* record, int32_t mode)
{
    if (!t || !record) return;
    st_transform_header_attribute(t, &record->header, mode);
    transform_kind848(t, record->record, mode);
    transform_item(t, record->item, mode);
}

void st_transform_kind846(const St_transformation* t, St_kind846* record, int32_t mode)
{
    if (!t || !record) return;
    st_transform_header_attribute(t, &record->header, mode);
    st_transform_coords(t, record->location, mode);
    transform_item(t, record->item, mode);
}

void st_transform_element_list(const St_transformation* t, St_element_list* list, int32_t mode,
                               int32_t first)
{
    if (!t || !list) return;
    st_transform_header_attribute(t, &list->header, mode);
    // A negative first starts at 0. With first = 1 and count = 4, elements 1, 2 and 3 move and
    // element 0 stays; a first at or beyond count moves none. The header and the location move
    // whatever first is.
    if (list->elements)
        for (int32_t i = first < 0 ? 0 : first; i < list->count; ++i)
            transform_callout_element(t, list->elements[i], mode);
    st_transform_coords(t, list->location, mode);
}

void st_transform_kind870(const St_transformation* t, St_kind870* record, int32_t mode)
{
    if (!t || !record) return;
    // The level is taken before anything is written, so a group nested too deep is left wholly as
    // it was, its header included.
    const Nesting nesting;
    if (!nesting.ok()) return;
    st_transform_header_attribute(t, &record->header, mode);
    st_transform_kind866(t, record->text, mode);
    if (record->members)
        for (int32_t i = 0; i < record->member_count; ++i)
            st_transform_geometric_set_select(t, record->members[i], mode);
    if (record->records)
        for (int32_t i = 0; i < record->record_count; ++i)
            st_transform_kind816(t, record->records[i], mode);
}

void st_transform_drawing_replica(const St_transformation* t, St_drawing_replica* replica,
                                  int32_t mode)
{
    if (!t || !replica) return;
    const Nesting nesting;
    // Returning here also keeps the replica's own transformation, which still places content that
    // has not been moved.
    if (!nesting.ok()) return;
    st_transform_header_attribute(t, &replica->header, mode);
    switch (replica->kind) {
        case 813:
        case 816:
        case 846:
        case 852:
        case 853:
        case 854:
        case 855:
        case 856:
        case 857:
        case 866:
        case 870:
            if (replica->item) {
                // The own transformation must come first. With an own translation of (1,0,0) and a
                // t that scales by 2, the point (1,0,0) goes to (2,0,0) and then (4,0,0); the
                // other order would give (3,0,0).
                if (replica->transformation)
                    st_transform_by_reference(replica->transformation, replica->kind, replica->item,
                                              mode, true);
                st_transform_by_reference(t, replica->kind, replica->item, mode, true);
            }
            break;
        default:
            break;
    }
    // The content now holds the placement: the replica's own one goes.
    replica->transformation = st_free_transformation(replica->transformation);
}

namespace {

// Moves a transformation an item holds: its origin as a point, its axes
// rotated.
void MoveOwnTransformation(const St_transformation* t, St_transformation* own)
{
    // Mode 0 is kStTransformForward. The axes are kind-1 records, which count as directions, so
    // the three calls below turn them without adding t's origin.
    st_transform_coords(t, own->origin, 0);
    st_transform_cartesian_point(t, own->x_axis, 0);
    st_transform_cartesian_point(t, own->y_axis, 0);
    st_transform_cartesian_point(t, own->z_axis, 0);
}

St_transformation* CopyOf(const St_transformation* t)
{
    // Each item needs a record of its own: a replica later frees the transformation it holds,
    // which must not be the caller's t.
    St_transformation* copy = st_new_identity_transformation();
    st_copy_transformation(copy, t);
    return copy;
}

}  // namespace

void st_transform_kind900(const St_transformation* t, St_kind900* record)
{
    if (!t || !record || !record->items) return;
    for (int32_t i = 0; i < record->count; ++i) {
        St_kind_select* item = record->items[i];
        if (!item || !item->item) continue;
        if (item->kind == 261) {
            auto* set = static_cast<St_kind261*>(item->item);
            St_transformation_select* select = set->transformation;
            // Once the select holds an item the set is finished, whatever its kind, so an existing
            // placement is never replaced by the copy made below.
            if (select && select->item) {
                // A 2D placement is not one a 3D transformation can move.
                if (select->kind == 22)
                    MoveOwnTransformation(t, static_cast<St_transformation*>(select->item));
                continue;
            }
            // Reached when the set has no select or an empty one. Having no placement amounts to
            // the identity, so a plain copy of t is the whole result.
            St_transformation_select* placed = st_new_transformation_select();
            placed->kind = 22;
            placed->item = CopyOf(t);
            // The empty select is released before its pointer is overwritten, since nothing else
            // here keeps hold of it.
            st_free_transformation_select(set->transformation);
            set->transformation = placed;
        } else if (item->kind == 869) {
            auto* replica = static_cast<St_drawing_replica*>(item->item);
            if (replica->transformation)
                MoveOwnTransformation(t, replica->transformation);
            else
                replica->transformation = CopyOf(t);
        } else {
            // These items have no transformation to take the movement, so their geometry itself is
            // moved, in forward mode.
            st_transform_geometric_set_select(t, item, 0);
        }
    }
}

void st_transform_mesh_object(const St_transformation* t, Kit_Object* mesh, int32_t /*mode*/)
{
    if (!t || !mesh) return;
    // The cast yields null for an object that is not a mesh; then, as when the conversion fails,
    // no vertex is touched.
    Kit_mesh* m = Kit_mesh::CheckedCast(mesh);
    Kit_transfo placement;
    if (!m || st_transformation_record_to_transfo(t, placement) != 0) return;
    m->TransformVertices(placement);
}
