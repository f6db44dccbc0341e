// Geometric sets, replicas' operators, shell topology and the dispatcher.
#include <cmath>

#include "kit/model/kit_read_options.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_polynomial_patch.h"
#include "kit/records/st_transform.h"
#include "kit/records/st_transform_internal.h"
#include "kit/records/st_vector.h"

// Moves sets, faces, shells and many other kinds of record by a placement, changing them in place.
// A caller holding a kind number and an untyped record enters through st_transform_entity, which
// passes both to the switch in st_transform_by_reference. Kinds 261 and 262 call each other until
// single members are reached, and each member is moved with a unit-axis copy of the placement. An
// operator stored in a kind-261 record is applied before the outer placement and then reset to
// identity. Under a shell, one visited collection travels down to the vertices, so a face, edge or
// vertex with several owners moves once.
St_select_operator::St_select_operator(const St_transformation_select* select)
{
    if (!select || !select->item) return;
    // Kind 22 is already a full transformation, so the record's own object is used directly and no
    // temporary is made.
    if (select->kind == 22) {
        m_operator = static_cast<const St_transformation*>(select->item);
    } else if (select->kind == 21) {
        const auto* flat = static_cast<const St_transformation_2d*>(select->item);
        // A kind-21 operator is widened to a full one. Starting from identity supplies the z axis,
        // and also stands in for an axis or origin that the record leaves out.
        m_temporary = st_new_identity_transformation();
        if (!m_temporary) return;
        if (flat->x_axis) *m_temporary->x_axis = *flat->x_axis;
        if (flat->y_axis) *m_temporary->y_axis = *flat->y_axis;
        // The assignments above copied the whole axis record, header included. Clearing these
        // fields leaves the temporary without the source's header pointers or its reference count,
        // so the two axes can be freed independently of the record they came from.
        m_temporary->x_axis->header.attribute = nullptr;
        m_temporary->x_axis->header.values = nullptr;
        m_temporary->y_axis->header.attribute = nullptr;
        m_temporary->y_axis->header.values = nullptr;
        m_temporary->x_axis->header.ref_count = 0;
        m_temporary->y_axis->header.ref_count = 0;
        if (flat->origin) {
            m_temporary->origin->x = flat->origin->x;
            m_temporary->origin->y = flat->origin->y;
            m_temporary->origin->z = flat->origin->z;
        }
        m_temporary->scale = flat->scale;
        m_operator = m_temporary;
    }
}

// Only the temporary is released here. For kind 22 m_operator points into the record, which keeps
// its transformation.
St_select_operator::~St_select_operator() { st_free_transformation(m_temporary); }

namespace {

// The pointer is taken by reference so that a missing point can be created and stored in the
// record. An existing one is overwritten in place and keeps its address and header.
void set_xyz(St_cartesian_point*& p, double x, double y, double z)
{
    if (!p) {
        p = st_new_cartesian_point_xyz(x, y, z);
        return;
    }
    p->x = x;
    p->y = y;
    p->z = z;
}

void set_origin(St_coords*& c)
{
    if (!c) {
        c = st_new_coords();
        return;
    }
    c->x = c->y = c->z = 0.0;
}

}  // namespace

// Missing axes and a missing origin are created, so the operator ends up complete as well as
// neutral. Other kinds and an empty select are left alone.
void st_reset_select_operator(St_transformation_select* select)
{
    if (!select || !select->item) return;
    if (select->kind == 22) {
        auto* t = static_cast<St_transformation*>(select->item);
        set_xyz(t->x_axis, 1, 0, 0);
        set_xyz(t->y_axis, 0, 1, 0);
        set_xyz(t->z_axis, 0, 0, 1);
        set_origin(t->origin);
        t->scale = 1.0;
    } else if (select->kind == 21) {
        auto* t = static_cast<St_transformation_2d*>(select->item);
        set_xyz(t->x_axis, 1, 0, 0);
        set_xyz(t->y_axis, 0, 1, 0);
        set_origin(t->origin);
        t->scale = 1.0;
    }
}

// The contents move first by the record's own operator and then by t, and the operator is made
// neutral afterwards. With an operator that adds 5 and a placement that adds 10, a point at x = 1
// goes to 6 and then to 16. If the operator still added 5, applying it again would give 21.
void st_transform_kind261(const St_transformation* t, St_kind261* record, int32_t mode)
{
    if (!t || !record) return;
    st_transform_header_attribute(t, &record->header, mode);
    {
        // The block ends the life of the operator, and of its temporary for kind 21, as soon as it
        // has been used. A select without a usable operator yields null and this first pass is
        // skipped.
        St_select_operator own(record->transformation);
        if (own.get()) st_transform_kind262(own.get(), record->set, mode);
    }
    st_transform_kind262(t, record->set, mode);
    // This must stay last: for kind 22 the operator used above is this very object, so resetting
    // it earlier would turn the first pass into an identity move.
    st_reset_select_operator(record->transformation);
}

// A record of kind 261 is only a wrapper: the work goes back to st_transform_kind261, which
// applies that level's own operator and returns here with the inner set. This is how nested
// replicas unwind, innermost operator first.
void st_transform_kind262(const St_transformation* t, St_kind262* record, int32_t mode)
{
    if (!t || !record) return;
    st_transform_header_attribute(t, &record->header, mode);
    if (record->kind == 261) {
        st_transform_kind261(t, static_cast<St_kind261*>(record->item), mode);
        return;
    }
    // The members of a wrapped geometric set are moved first. Control then falls through to the
    // record's own member list, since both may be filled.
    if (record->kind == 260 && record->item) {
        auto* set = static_cast<St_geometric_set*>(record->item);
        if (set->members)
            for (int32_t i = 0; i < set->count; ++i)
                st_transform_geometric_set_select(t, set->members[i], mode);
    }
    if (!record->members) return;
    for (int32_t i = 0; i < record->count; ++i)
        st_transform_geometric_set_select(t, record->members[i], mode);
}

namespace {

// A copy of t with unit axes; t itself, which other members share, is left
// as it is.
St_transformation* normalised_copy(const St_transformation* t)
{
    // The caller owns the copy and has to free it. Null means that it could not be made.
    St_transformation* copy = st_new_identity_transformation();
    if (!copy) return nullptr;
    // The axes are read through st_transform_axes and not from t's pointers, so the copy is built
    // from one complete set of columns.
    const St_axes a = st_transform_axes(t);
    St_cartesian_point* axes[3] = {copy->x_axis, copy->y_axis, copy->z_axis};
    for (int i = 0; i < 3; ++i) {
        axes[i]->x = a.column[i][0];
        axes[i]->y = a.column[i][1];
        axes[i]->z = a.column[i][2];
        st_normalize_in_place(axes[i], 3);
    }
    copy->origin->x = a.origin[0];
    copy->origin->y = a.origin[1];
    copy->origin->z = a.origin[2];
    // The scale is carried over unchanged while a stretch held in the axes is dropped. An x axis
    // of (2, 0, 0) with scale 3 becomes (1, 0, 0) with scale 3, so lengths follow the scale alone.
    copy->scale = t->scale;
    return copy;
}

}  // namespace

// The select is passed by pointer because a member may change its kind here: a kind-245 item can
// be replaced by a kind-231 one. Code that remembers select->kind or select->item across this call
// would hold stale values.
void st_transform_geometric_set_select(const St_transformation* t, St_kind_select* select,
                                       int32_t mode)
{
    if (!t || !select) return;
    st_transform_header_attribute(t, &select->header, mode);
    St_transformation* unit = normalised_copy(t);
    // Without the copy the member stays where it is, although its header has been handled by then.
    if (!unit) return;
    void* item = select->item;
    if (item) {
        switch (select->kind) {
            case 30:
            case 37:
                // A point of the set (both of the kind-37 layout): moved as a point.
                st_transform_direction(unit, static_cast<St_direction*>(item), mode);
                break;
            case 245: {
                // A member grid becomes the B-spline surface of its patches,
                // which moves exactly; a grid that does not convert is moved
                // in place rather than lost.
                St_bspline_surface* b = st_new_bspline_surface_knots();
                if (!st_kind245_to_bspline_knots(static_cast<St_kind245*>(item), b)) {
                    st_free_bspline_surface(b);
                    st_transform_patch_surface(unit, static_cast<St_kind245*>(item), mode);
                    break;
                }
                // The old grid is freed only after the conversion has succeeded, and kind and item
                // are then replaced together, so the select does not describe one record while
                // pointing to another. The new surface is still unmoved at this point, and the
                // call below moves it.
                st_free_kind245(static_cast<St_kind245*>(item));
                select->kind = 231;
                select->item = b;
                st_transform_bspline_surface(unit, b, mode);
                break;
            }
            default:
                // Passing true admits the kinds that the dispatcher refuses at top level, such as
                // 113 or 240. The result is ignored, so a member of a kind the switch does not
                // know stays as it is.
                st_transform_by_reference(unit, select->kind, item, mode, true);
                break;
        }
    }
    st_free_transformation(unit);
}

// Topology --------------------------------------------------------------

namespace {

// Testing and marking are a single step: insert reports true only when the address was not there
// yet. A vertex at x = 1 shared by three edges therefore moves by 10 to 11, and not to 31. Records
// are told apart by address, not by value.
bool first_visit(St_transform_visited& visited, const void* record)
{
    return visited.insert(record).second;
}

// The point has its own entry besides that of its vertex, because two different vertices may refer
// to the same point.
void transform_vertex_point(const St_transformation* t, St_coords* point, int32_t mode,
                            St_transform_visited& visited)
{
    if (point && first_visit(visited, point)) st_transform_coords(t, point, mode);
}

// The mark on the edge protects its curve too: two oriented edges that use this edge in opposite
// directions reach it twice, but the curve moves on the first arrival only.
void transform_edge_curve(const St_transformation* t, St_edge_curve* edge, int32_t mode,
                          St_transform_visited& visited)
{
    if (!edge || !first_visit(visited, edge)) return;
    st_transform_header_attribute(t, &edge->header, mode);
    st_transform_curve_entity(t, edge->geometry, mode);
    st_transform_vertex(t, edge->start, mode, visited);
    st_transform_vertex(t, edge->end, mode, visited);
}

void transform_oriented_edge(const St_transformation* t, St_oriented_edge* edge, int32_t mode,
                             St_transform_visited& visited, int32_t depth);

// The edge is a select, marked separately from the item behind it. The two null tests come before
// first_visit, so null addresses are not entered in the collection. Kinds other than 310 and 311
// are marked but not moved.
void transform_edge(const St_transformation* t, St_edge* edge, int32_t mode,
                    St_transform_visited& visited, int32_t depth)
{
    if (!edge || !edge->item || !first_visit(visited, edge)) return;
    if (edge->kind == 310)
        transform_edge_curve(t, static_cast<St_edge_curve*>(edge->item), mode, visited);
    else if (edge->kind == 311)
        transform_oriented_edge(t, static_cast<St_oriented_edge*>(edge->item), mode, visited,
                                depth + 1);
}

// An oriented edge may lead to an edge that is itself oriented, so this method and transform_edge
// call each other. The visited marks already end a cycle. The depth limit bounds the recursion for
// a long chain of distinct records: depths 0 to 64 are handled and deeper ones are dropped.
void transform_oriented_edge(const St_transformation* t, St_oriented_edge* edge, int32_t mode,
                             St_transform_visited& visited, int32_t depth)
{
    if (!edge || depth > 64 || !first_visit(visited, edge)) return;
    st_transform_header_attribute(t, &edge->header, mode);
    transform_edge(t, edge->edge, mode, visited, depth);
    // These are often the same vertices that the underlying edge has just moved. The visited marks
    // make the second arrival harmless, so both paths can be walked without comparing them.
    st_transform_vertex(t, edge->start, mode, visited);
    st_transform_vertex(t, edge->end, mode, visited);
}

// The loop select and the records of kinds 320 and 321 are not marked. The marks lie one step
// below, on the vertex, the oriented edges and the poly loop, so a loop reached through two bounds
// still moves its geometry once.
void transform_loop(const St_transformation* t, St_loop_select* loop, int32_t mode,
                    St_transform_visited& visited)
{
    if (!loop || !loop->item) return;
    switch (loop->kind) {
        case 320:
            st_transform_vertex(t, static_cast<St_vertex_loop*>(loop->item)->vertex, mode, visited);
            break;
        case 321: {
            auto* edges = static_cast<St_edge_loop*>(loop->item);
            if (!edges->edges) break;
            for (int32_t i = 0; i < edges->count; ++i)
                transform_oriented_edge(t, edges->edges[i], mode, visited, 0);
            break;
        }
        case 322:
            // A poly loop's corners are its geometry: they move with the face.
            if (first_visit(visited, loop->item))
                st_transform_polyline(t, static_cast<St_polyline*>(loop->item), mode);
            break;
        default:
            break;
    }
}

void transform_bounds(const St_transformation* t, St_face_bound* const* bounds, int32_t count,
                      int32_t mode, St_transform_visited& visited)
{
    if (!bounds) return;
    for (int32_t i = 0; i < count; ++i) {
        if (!bounds[i]) continue;
        st_transform_header_attribute(t, &bounds[i]->header, mode);
        transform_loop(t, bounds[i]->bound, mode, visited);
    }
}

// The visit mark is set before the surface is moved, so a face surface reached both directly and
// through an oriented face carries its surface along only once.
void transform_face_surface(const St_transformation* t, St_face_surface* face, int32_t mode,
                            St_transform_visited& visited)
{
    if (!face || !first_visit(visited, face)) return;
    st_transform_header_attribute(t, &face->header, mode);
    st_transform_surface_entity(t, face->surface, mode);
    transform_bounds(t, face->bounds, face->count, mode, visited);
}

void transform_faces(const St_transformation* t, St_face* const* faces, int32_t count, int32_t mode,
                     St_transform_visited& visited)
{
    if (!faces) return;
    for (int32_t i = 0; i < count; ++i) st_transform_face(t, faces[i], mode, visited);
}

}  // namespace

void st_transform_vertex(const St_transformation* t, St_vertex* vertex, int32_t mode,
                         St_transform_visited& visited)
{
    if (!t || !vertex || !first_visit(visited, vertex)) return;
    st_transform_header_attribute(t, &vertex->header, mode);
    transform_vertex_point(t, vertex->point, mode, visited);
}

// The collection belongs to the caller and must be the same for all faces that may share edges. A
// fresh one for each face would move a common edge once per face.
void st_transform_face(const St_transformation* t, St_face* face, int32_t mode,
                       St_transform_visited& visited)
{
    if (!t || !face || !first_visit(visited, face)) return;
    st_transform_header_attribute(t, &face->header, mode);
    // Oriented faces lead to the face they turn; the walk is bounded.
    int32_t kind = face->kind;
    void* item = face->item;
    // Each pass handles one level. Kinds 332 and 334 end the walk at a surface, kinds 333 and 335
    // lead one face further, and other kinds stop it. For 333 to 332 the first pass handles the
    // oriented record and the second moves the surface.
    for (int32_t depth = 0; item && depth < 64; ++depth) {
        if (kind == 332 || kind == 334) {
            transform_face_surface(t, static_cast<St_face_surface*>(item), mode, visited);
            break;
        }
        if (kind != 333 && kind != 335) break;
        auto* oriented = static_cast<St_oriented_face*>(item);
        if (!first_visit(visited, oriented)) break;
        st_transform_header_attribute(t, &oriented->header, mode);
        transform_bounds(t, oriented->bounds, oriented->count, mode, visited);
        St_face* inner = oriented->face;
        // The inner face is marked here because the walk enters its item directly, without calling
        // st_transform_face. If the shell also lists that face, the later call finds the mark and
        // returns.
        if (!inner || !first_visit(visited, inner)) break;
        st_transform_header_attribute(t, &inner->header, mode);
        kind = inner->kind;
        item = inner->item;
    }
    // The bounds of the outer face are moved whichever way the walk above ended. Edges already met
    // through an oriented face are skipped by their marks.
    transform_bounds(t, face->bounds, face->count, mode, visited);
    if (face->boundary_surface && first_visit(visited, face->boundary_surface))
        st_transform_curve_bounded_surface(t, face->boundary_surface, mode);
}

void st_transform_shell(const St_transformation* t, St_shell* shell, int32_t mode)
{
    if (!t || !shell) return;
    st_transform_header_attribute(t, &shell->header, mode);
    if (!shell->item) return;
    // The collection lives for one call and covers the whole shell, which is what lets
    // neighbouring faces share edges and vertices. It must not be kept for a later placement,
    // since marked records would then stay behind.
    St_transform_visited visited;
    if (shell->kind == 342) {
        auto* open = static_cast<St_open_shell*>(shell->item);
        st_transform_header_attribute(t, &open->header, mode);
        transform_faces(t, open->faces, open->count, mode, visited);
    } else if (shell->kind == 344) {
        auto* closed = static_cast<St_closed_shell*>(shell->item);
        st_transform_header_attribute(t, &closed->header, mode);
        transform_faces(t, closed->faces, closed->count, mode, visited);
    }
}

// The curve and the set are moved independently, each by the full placement. There is no visited
// collection on this path.
void st_transform_kind395(const St_transformation* t, St_kind395* record, int32_t mode)
{
    if (!t || !record) return;
    st_transform_curve_entity(t, record->curve, mode);
    st_transform_kind262(t, record->set, mode);
}

// Dispatcher ------------------------------------------------------------

int st_transform_entity(const St_transformation* t, int32_t kind, void* record, int32_t mode)
{
    // Passing false marks this as a top-level request, for which kinds such as 180 and 245 are
    // refused.
    return st_transform_by_reference(t, kind, record, mode, false);
}

// Returns 0 when a case took the record, -1003 for a null argument and -1000 for a kind that is
// unknown or not allowed here. The methods called below report nothing back through this value, so
// 0 means dispatched. The kind must match the real type of the record, because the casts are
// unchecked.
int st_transform_by_reference(const St_transformation* t, int32_t kind, void* record, int32_t mode,
                              bool by_reference)
{
    if (!t || !record) return -1003;
    switch (kind) {
        // These kinds also have cases in the second switch, and this one merely closes the way to
        // them. Kind 113 gives -1000 through st_transform_entity but reaches
        // st_transform_hyperbola when by_reference is true.
        case 113:
        case 114:
        case 180:
        case 181:
        case 190:
        case 240:
        case 245:
            // Only reached through curve references and set members.
            if (!by_reference) return -1000;
            break;
        default:
            break;
    }
    switch (kind) {
        case 1:
            st_transform_cartesian_point(t, static_cast<St_cartesian_point*>(record), mode);
            return 0;
        case 12:
            st_transform_axis2_placement_2d(t, static_cast<St_axis2_placement_2d*>(record), mode);
            return 0;
        case 13:
            st_transform_axis2_placement_3d(t, static_cast<St_axis2_placement_3d*>(record), mode);
            return 0;
        case 14:
            st_transform_axis2_placement_select(t, static_cast<St_kind_select*>(record), mode);
            return 0;
        case 22:
            st_transform_transformation(t, static_cast<St_transformation*>(record), mode);
            return 0;
        // Here kind 30 is moved as coordinates, whereas a set member of kind 30 is handled in
        // st_transform_geometric_set_select and does not arrive at this case.
        case 30:
            st_transform_coords(t, static_cast<St_coords*>(record), mode);
            return 0;
        // The record is a bare array of doubles here, so there is no header to handle.
        case 36:
            st_transform_kind36(t, static_cast<double*>(record), mode);
            return 0;
        case 37:
            st_transform_direction(t, static_cast<St_direction*>(record), mode);
            return 0;
        case 100:
            st_transform_line(t, static_cast<St_line*>(record), mode);
            return 0;
        case 101:
            st_transform_polyline(t, static_cast<St_polyline*>(record), mode);
            return 0;
        case 111:
            st_transform_circle(t, static_cast<St_conic*>(record), mode);
            return 0;
        case 112:
            st_transform_ellipse(t, static_cast<St_conic*>(record), mode);
            return 0;
        case 113:
            st_transform_hyperbola(t, static_cast<St_conic*>(record), mode);
            return 0;
        case 114:
            st_transform_parabola(t, static_cast<St_parabola*>(record), mode);
            return 0;
        case 120:
            st_transform_curve_entity(t, static_cast<St_curve_entity*>(record), mode);
            return 0;
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case 126:
            st_transform_bspline_curve(t, static_cast<St_bspline_curve*>(record), mode);
            return 0;
        case 127:
            st_transform_bspline_curve_select(t, static_cast<St_bspline_curve_select*>(record),
                                              mode);
            return 0;
        case 130:
            st_transform_trimmed_curve(t, static_cast<St_trimmed_curve*>(record), mode);
            return 0;
        case 150:
            st_transform_curve_replica(t, static_cast<St_curve_replica*>(record), mode);
            return 0;
        case 151:
            st_transform_polynomial_curve(t, static_cast<St_polynomial_curve*>(record), mode);
            return 0;
        case 160:
            st_transform_composite_curve(t, static_cast<St_composite_curve*>(record), mode);
            return 0;
        case 180:
        case 181:
            st_transform_offset_curve(t, static_cast<St_offset_curve*>(record), mode);
            return 0;
        case 190:
            st_transform_surface_curve(t, static_cast<St_surface_curve*>(record), mode);
            return 0;
        case 201:
            st_transform_plane(t, static_cast<St_plane*>(record), mode);
            return 0;
        case 222:
            st_transform_curve_bounded_surface(t, static_cast<St_curve_bounded_surface*>(record),
                                               mode);
            return 0;
        case 230:
            st_transform_bspline_surface_select(t, static_cast<St_bspline_surface_select*>(record),
                                                mode);
            return 0;
        case 231:
        case 232:
        case 233:
        case 234:
        case 235:
        case 236:
            st_transform_bspline_surface(t, static_cast<St_bspline_surface*>(record), mode);
            return 0;
        case 237:
            st_transform_surface_entity(t, static_cast<St_surface_entity*>(record), mode);
            return 0;
        case 240:
            st_transform_offset_surface(t, static_cast<St_offset_surface*>(record), mode);
            return 0;
        case 245:
            st_transform_patch_surface(t, static_cast<St_kind245*>(record), mode);
            return 0;
        case 261:
            st_transform_kind261(t, static_cast<St_kind261*>(record), mode);
            return 0;
        case 262:
            st_transform_kind262(t, static_cast<St_kind262*>(record), mode);
            return 0;
        case 264:
            st_transform_geometric_set_select(t, static_cast<St_kind_select*>(record), mode);
            return 0;
        case 351:
            st_transform_shell(t, static_cast<St_shell*>(record), mode);
            return 0;
        case 395:
            st_transform_kind395(t, static_cast<St_kind395*>(record), mode);
            return 0;
        case 811:
        case 812:
        case 813:
        case 844:
        case 845:
            st_transform_kind813(t, static_cast<St_styled_item*>(record), mode);
            return 0;
        case 816:
        case 817:
            st_transform_kind816(t, static_cast<St_kind816*>(record), mode);
            return 0;
        case 846:
            st_transform_kind846(t, static_cast<St_kind846*>(record), mode);
            return 0;
        // Kind 855 stands apart from its neighbours because it passes one more argument, 1 when
        // the transformSkipChildren option is non-zero and 0 otherwise. The option is read on each
        // call and counts as 0 by default.
        case 855:
            st_transform_element_list(
                t, static_cast<St_element_list*>(record), mode,
                Kit_ReadOptions::Get(&Kit_ReadOptions::transformSkipChildren, uint8_t{0}) != 0 ? 1
                                                                                               : 0);
            return 0;
        case 852:
        case 853:
        case 854:
        case 856:
        case 857:
            st_transform_element_list(t, static_cast<St_element_list*>(record), mode);
            return 0;
        case 866:
            st_transform_kind866(t, static_cast<St_kind866*>(record), mode);
            return 0;
        case 869:
            st_transform_drawing_replica(t, static_cast<St_drawing_replica*>(record), mode);
            return 0;
        case 870:
            st_transform_kind870(t, static_cast<St_kind870*>(record), mode);
            return 0;
        case 900:
            st_transform_kind900(t, static_cast<St_kind900*>(record));
            return 0;
        case 1013:
            st_transform_mesh_object(t, static_cast<Kit_Object*>(record), mode);
            return 0;
        // A new kind needs a case above. If it may only be reached through other records, it also
        // belongs in the first switch.
        default:
            return -1000;
    }
}
