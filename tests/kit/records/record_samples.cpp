/*
 * Builds populated heap records, chosen by kind number. SampleRecord constructs the bare record
 * for a kind and a switch then hangs sub-records on it, taking them from the small helpers in the
 * unnamed namespace, from the Sample functions, or from SampleRecord itself for a nested kind.
 * Sub-records are built anew for each parent instead of being shared, so one sample can be
 * released without touching another. Counts and arrays are set separately, so a count written in a
 * case has to agree with the size passed to the helper.
 */
#include "record_samples.h"

#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "kit/records/st_text_literal.h"

namespace {

St_cartesian_point* Dir(double x, double y, double z)
{
    return st_new_cartesian_point_xyz(x, y, z);
}

// Point i is (i, i + 1, i + 2), so the third one is (2, 3, 4) and no two points of an array are
// equal. The array carries no length; the caller must store the same n in the record that takes
// it.
St_coords** Points(int32_t n)
{
    St_coords** points = st_new_ptr_array<St_coords>(n);
    for (int32_t i = 0; i < n; ++i) points[i] = st_new_coords_xyz(i, i + 1, i + 2);
    return points;
}

// An outer array of u rows, each with its own v points. Grid(2, 3) gives two rows that both read
// (0,1,2), (1,2,3), (2,3,4), equal in value but separate in storage.
St_coords*** Grid(int32_t u, int32_t v)
{
    St_coords*** grid = st_new_ptr_array<St_coords*>(u);
    for (int32_t i = 0; i < u; ++i) grid[i] = Points(v);
    return grid;
}

// Only the shape is made here, u separate rows of v doubles; the entries stay as
// st_new_value_array leaves them.
double** Rows(int32_t u, int32_t v)
{
    double** rows = st_new_ptr_array<double>(u);
    for (int32_t i = 0; i < u; ++i) rows[i] = st_new_value_array<double>(v);
    return rows;
}

// The item travels as an untyped pointer, so nothing checks it against the kind. The caller has to
// pair them, as PlacementSelect does with 13 and a placement.
St_kind_select* Select(int32_t kind, void* item)
{
    auto* select = st_make<St_kind_select>();
    select->kind = kind;
    select->item = item;
    return select;
}

St_kind_select* PlacementSelect() { return Select(13, SamplePlacement()); }

// Fills just the arrays that belong to the kind: 124 and 126 get knots, 125 and 126 get weights,
// so 126 has both and 121 to 123 have points alone. Degree 2 with three control points is a single
// span, which is why two distinct knots are enough. Knots, multiplicities and weights are sized
// but given no values here.
void FillBspline(St_bspline_curve* c, int32_t kind)
{
    c->degree = 2;
    c->count = 3;
    c->points = Points(3);
    if (kind == 124 || kind == 126) {
        c->knot_count = 2;
        c->multiplicities = st_new_value_array<int32_t>(2);
        c->knots = st_new_value_array<double>(2);
    }
    if (kind == 125 || kind == 126) c->weights = st_new_value_array<double>(3);
}

// Works like FillBspline, with knots for 231 and 236 and weights for 235 and 236. The two
// directions have different sizes, 2 in u and 3 in v, so code that swaps them meets arrays of the
// wrong length.
void FillBsplineSurface(St_bspline_surface* s, int32_t kind)
{
    s->u_count = 2;
    s->v_count = 3;
    s->grid = Grid(2, 3);
    if (kind == 231 || kind == 236) {
        s->u_knot_count = 2;
        s->v_knot_count = 3;
        s->u_multiplicities = st_new_value_array<int32_t>(2);
        s->v_multiplicities = st_new_value_array<int32_t>(3);
        s->u_knots = st_new_value_array<double>(2);
        s->v_knots = st_new_value_array<double>(3);
    }
    if (kind == 235 || kind == 236) s->weights = Rows(2, 3);
}

// Each segment gets its own curve reference as parent, so segments can be released one by one.
St_composite_curve_segment** Segments(int32_t n)
{
    auto** segments = st_new_ptr_array<St_composite_curve_segment>(n);
    for (int32_t i = 0; i < n; ++i) {
        segments[i] = st_make<St_composite_curve_segment>();
        segments[i]->parent = SampleCurveRef();
    }
    return segments;
}

// The list has exactly one entry, so records that take it must set their count to 1.
St_kind_select** Geometry()
{
    auto** geometry = st_new_ptr_array<St_kind_select>(1);
    geometry[0] = Select(237, SampleSurfaceRef());
    return geometry;
}

// Three members of different record types, to be matched by a count of 3. The item of kind 100
// comes from st_new_entity and is not the line that SampleRecord(100) returns.
St_kind_select** Members()
{
    auto** members = st_new_ptr_array<St_kind_select>(3);
    members[0] = Select(30, st_new_direction_xyz(1, 0, 0));
    members[1] = Select(100, st_new_entity(100));
    members[2] = Select(201, SampleRecord(201));
    return members;
}

}  // namespace

// The item is a line made from the points (0, 0, 0) and (1, 2, 3). SampleRecord uses this function
// both for kind 120 and, after detaching the line, for kind 100.
St_curve_entity* SampleCurveRef()
{
    const double a[3] = {0, 0, 0};
    const double b[3] = {1, 2, 3};
    St_curve_entity* ref = st_new_curve_entity();
    ref->kind = 100;
    ref->item = st_new_line_from_points(a, b);
    return ref;
}

// Calls SampleRecord, which in turn calls this function for several kinds. The recursion ends
// because kind 201 needs only a placement.
St_surface_entity* SampleSurfaceRef()
{
    St_surface_entity* ref = st_new_surface_entity();
    ref->kind = 201;
    ref->item = SampleRecord(201);
    return ref;
}

// The reference direction x and the axis z are perpendicular unit vectors, so they span a proper
// frame away from the origin.
St_axis2_placement_3d* SamplePlacement()
{
    auto* p = st_make<St_axis2_placement_3d>();
    p->location = st_new_coords_xyz(1, 2, 3);
    p->ref_direction = Dir(1, 0, 0);
    p->axis = Dir(0, 0, 1);
    return p;
}

// The cast in each case must name the type that st_construct_kind makes for that number. Nested
// calls ask for a different kind than their own, for example 190 for 191 and 261 for 262 for 201,
// so the recursion is finite. The returned record belongs to the caller.
void* SampleRecord(int32_t kind)
{
    void* record = st_construct_kind(kind);
    if (!record) return nullptr;
    switch (kind) {
        case 2:
            static_cast<St_vector*>(record)->orientation = Dir(0, 1, 0);
            break;
        case 11: {
            auto* r = static_cast<St_axis1_placement*>(record);
            r->location = st_new_coords();
            r->axis = Dir(0, 0, 1);
            break;
        }
        case 12: {
            auto* r = static_cast<St_axis2_placement_2d*>(record);
            r->location = st_new_coords();
            r->ref_direction = Dir(1, 0, 0);
            break;
        }
        case 13:
            // SamplePlacement allocates its own record, so the one constructed above is released
            // first; otherwise it would leak. Kinds 22, 100, 120 and 237 follow the same pattern.
            st_free_axis2_placement_3d(static_cast<St_axis2_placement_3d*>(record));
            return SamplePlacement();
        case 14: {
            auto* r = static_cast<St_kind_select*>(record);
            r->kind = 13;
            r->item = SamplePlacement();
            break;
        }
        case 22:
            st_free_transformation(static_cast<St_transformation*>(record));
            return st_new_identity_transformation();
        case 100: {
            st_free_line(static_cast<St_line*>(record));
            St_curve_entity* ref = SampleCurveRef();
            void* line = ref->item;
            // The reference owns its item. Clearing the pointer before the release keeps the line
            // alive, so that it can be returned on its own.
            ref->item = nullptr;
            st_free_curve_entity(ref);
            return line;
        }
        case 101: {
            auto* r = static_cast<St_polyline*>(record);
            r->count = 4;
            r->points = Points(4);
            break;
        }
        case 111:
        case 112:
        case 113:
            // Only the position is attached; the sizes of the conic stay as constructed.
            static_cast<St_conic*>(record)->position = PlacementSelect();
            break;
        case 114:
            static_cast<St_parabola*>(record)->position = PlacementSelect();
            break;
        case 120:
            st_free_curve_entity(static_cast<St_curve_entity*>(record));
            return SampleCurveRef();
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case 126:
            FillBspline(static_cast<St_bspline_curve*>(record), kind);
            break;
        case 127: {
            auto* r = static_cast<St_bspline_curve_select*>(record);
            r->count = 2;
            r->points = Points(2);
            break;
        }
        case 130: {
            auto* r = static_cast<St_trimmed_curve*>(record);
            r->basis_curve = SampleCurveRef();
            // The first trim carries both forms, a point and the parameter 0.25, while the second
            // has a parameter alone and leaves its other slot as constructed.
            r->trim1[0].set_point(st_new_coords_xyz(1, 1, 1));
            r->trim1[1].set_parameter(0.25);
            r->trim2[0].set_parameter(0.75);
            break;
        }
        case 140: {
            auto* r = static_cast<St_pcurve*>(record);
            r->basis_surface = SampleSurfaceRef();
            r->reference = st_make<St_definitional_representation>();
            r->reference->count = 1;
            r->reference->items = st_new_ptr_array<St_kind_select>(1);
            // The curve sits three levels down: the representation's item list, a select of kind
            // 120, then the curve reference.
            r->reference->items[0] = Select(120, SampleCurveRef());
            r->reference->context = st_make<St_representation_context>();
            // The text is copied to the heap because a string literal could not be released
            // together with the context.
            r->reference->context->identifier = st_copy_text("2D");
            break;
        }
        case 150: {
            auto* r = static_cast<St_curve_replica*>(record);
            r->parent = SampleCurveRef();
            r->transformation = st_new_transformation_select();
            r->transformation->kind = 22;
            r->transformation->item = st_new_identity_transformation();
            r->transformation->local_origin = st_new_coords();
            break;
        }
        case 151: {
            auto* r = static_cast<St_polynomial_curve*>(record);
            r->count = 1;
            r->segments = st_new_ptr_array<St_polynomial_segment>(1);
            r->segments[0] = st_make<St_polynomial_segment>();
            // One n describes the three coefficient arrays, so x, y and z must have equal length.
            r->segments[0]->n = 2;
            r->segments[0]->x = st_new_value_array<double>(2);
            r->segments[0]->y = st_new_value_array<double>(2);
            r->segments[0]->z = st_new_value_array<double>(2);
            break;
        }
        case 160: {
            auto* r = static_cast<St_composite_curve*>(record);
            r->count = 2;
            r->segments = st_new_ptr_array<void>(2);
            // Kind 160 keeps its segments as untyped pointers, so the typed array serves only as a
            // carrier. The two pointers move into the record, and then just the outer array is
            // freed, since the segments now belong to the record.
            St_composite_curve_segment** s = Segments(2);
            r->segments[0] = s[0];
            r->segments[1] = s[1];
            st_free(s);
            break;
        }
        case 162: {
            auto* r = static_cast<St_composite_curve_162*>(record);
            r->count = 2;
            r->segments = Segments(2);
            break;
        }
        case 163: {
            auto* r = static_cast<St_composite_curve_163*>(record);
            r->count = 2;
            r->segments = Segments(2);
            break;
        }
        case 170:
            static_cast<St_composite_curve_segment*>(record)->parent = SampleCurveRef();
            break;
        case 190: {
            auto* r = static_cast<St_surface_curve*>(record);
            r->kind = 191;
            // The nested intersection curve brings its own 3D curve and geometry list, and the
            // outer record gets a second set below, so no pointer is held twice.
            r->item = static_cast<St_intersection_curve*>(SampleRecord(191));
            r->curve_3d = SampleCurveRef();
            r->count = 1;
            r->geometry = Geometry();
            break;
        }
        case 191:
        case 192: {
            auto* r = static_cast<St_intersection_curve*>(record);
            r->curve_3d = SampleCurveRef();
            r->count = 1;
            r->geometry = Geometry();
            break;
        }
        case 201:
            static_cast<St_plane*>(record)->position = SamplePlacement();
            break;
        case 202:
        case 203:
        case 204:
        case 205:
            static_cast<St_elementary_surface*>(record)->position = SamplePlacement();
            break;
        case 211: {
            auto* r = static_cast<St_linear_extrusion_surface*>(record);
            r->swept_curve = SampleCurveRef();
            r->extrusion_axis = static_cast<St_vector*>(SampleRecord(2));
            break;
        }
        case 212: {
            auto* r = static_cast<St_revolution_surface*>(record);
            r->swept_curve = SampleCurveRef();
            r->axis = static_cast<St_axis1_placement*>(SampleRecord(11));
            break;
        }
        case 213: {
            auto* r = static_cast<St_ruled_surface*>(record);
            r->curve1 = SampleCurveRef();
            r->curve2 = SampleCurveRef();
            break;
        }
        case 221:
            static_cast<St_rectangular_trimmed_surface*>(record)->basis_surface =
                SampleSurfaceRef();
            break;
        case 222: {
            auto* r = static_cast<St_curve_bounded_surface*>(record);
            r->basis_surface = SampleSurfaceRef();
            r->count = 2;
            r->boundaries = st_new_ptr_array<St_composite_curve_162>(2);
            r->boundaries[0] = static_cast<St_composite_curve_162*>(SampleRecord(162));
            // The two boundaries take different routes: the first holds segments directly, the
            // second is marked as outer and points to a kind 163 record that holds them.
            r->boundaries[1] = st_make<St_composite_curve_162>();
            r->boundaries[1]->form = kStBoundaryOuter;
            r->boundaries[1]->boundary = static_cast<St_composite_curve_163*>(SampleRecord(163));
            break;
        }
        case 230: {
            auto* r = static_cast<St_bspline_surface_select*>(record);
            r->kind = 232;
            r->item = SampleRecord(232);
            // The weights come from a second complete surface of kind 235, which has its own point
            // grid next to its weights.
            r->weights = static_cast<St_bspline_surface*>(SampleRecord(235));
            break;
        }
        case 231:
        case 232:
        case 233:
        case 234:
        case 235:
        case 236:
            FillBsplineSurface(static_cast<St_bspline_surface*>(record), kind);
            break;
        case 237:
            st_free_surface_entity(static_cast<St_surface_entity*>(record));
            return SampleSurfaceRef();
        case 240: {
            auto* r = static_cast<St_offset_surface*>(record);
            r->basis_surface = SampleSurfaceRef();
            r->point = Dir(0, 0, 1);
            break;
        }
        case 245: {
            auto* r = static_cast<St_kind245*>(record);
            r->u_count = 1;
            r->v_count = 2;
            r->patches = st_new_ptr_array<St_kind245_patch*>(1);
            // Patches are indexed by u first and then v, here one row of two. The break arrays
            // below are one longer than the patch counts, 2 for u and 3 for v.
            r->patches[0] = st_new_ptr_array<St_kind245_patch>(2);
            for (int i = 0; i < 2; ++i) {
                St_kind245_patch* p = st_make<St_kind245_patch>();
                p->count = 2;
                p->n = 3;
                p->x = Rows(2, 3);
                p->y = Rows(2, 3);
                p->z = Rows(2, 3);
                r->patches[0][i] = p;
            }
            r->u_ints = st_new_value_array<int32_t>(2);
            r->u_doubles = st_new_value_array<double>(2);
            r->v_ints = st_new_value_array<int32_t>(3);
            r->v_doubles = st_new_value_array<double>(3);
            break;
        }
        case 250: {
            auto* r = static_cast<St_kind250*>(record);
            r->surface = SampleSurfaceRef();
            r->transformation = st_new_identity_transformation();
            break;
        }
        case 261: {
            auto* r = static_cast<St_kind261*>(record);
            r->set = static_cast<St_kind262*>(SampleRecord(262));
            // The select stays empty here, unlike the one for kind 150, which holds an identity
            // transformation.
            r->transformation = st_new_transformation_select();
            break;
        }
        case 262: {
            auto* r = static_cast<St_kind262*>(record);
            r->count = 3;
            r->members = Members();
            break;
        }
        case 264: {
            // Kind 264 uses the same struct as kind 14, but with a direction of kind 37 in place
            // of a placement.
            auto* r = static_cast<St_kind_select*>(record);
            r->kind = 37;
            r->item = st_new_direction_xyz(0, 0, 1);
            break;
        }
        // A kind that can be constructed but has no case above is returned just as
        // st_construct_kind made it.
        default:
            break;
    }
    return record;
}
