// Placing records: point mapping, lengths under scale, shared topology moved
// once per call, replicas folding their placement, and the record algebra.
#include "kit/records/st_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curve_builders.h"
#include "kit/records/st_bicubic.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_surface_bspline.h"
#include "records_fixture.h"

namespace {

using TransformTest = RecordsTest;

// Rotation by 90 degrees about Z, then scale s, then translation by o.
St_transformation* MakeTransform(double s, double ox, double oy, double oz, bool rotate = true)
{
    // The identity supplies the components that the rotation does not write: the z axis and the
    // zeros of x and y. With rotate set, x turns into y and y into -x, so (1, 0, 0) at scale 2
    // becomes (0, 2, 0) before the origin is added. The caller owns the record and frees it with
    // st_free_transformation.
    St_transformation* t = st_new_identity_transformation();
    if (rotate) {
        t->x_axis->x = 0;
        t->x_axis->y = 1;
        t->y_axis->x = -1;
        t->y_axis->y = 0;
    }
    t->origin->x = ox;
    t->origin->y = oy;
    t->origin->z = oz;
    t->scale = s;
    return t;
}

// Uses an absolute tolerance, which suits the small coordinates here. The checks are EXPECT, so a
// mismatch does not stop the test before its records are freed. A failure is reported at these
// lines, not at the caller's, which is why looping tests add a SCOPED_TRACE.
void ExpectXyz(double x, double y, double z, double ex, double ey, double ez)
{
    EXPECT_NEAR(x, ex, 1e-12);
    EXPECT_NEAR(y, ey, 1e-12);
    EXPECT_NEAR(z, ez, 1e-12);
}

// Two refusals are told apart: -1003 for a null transformation or record, -1000 for a kind the
// dispatcher has no transform for.
TEST_F(TransformTest, DispatcherRefusesNullsAndKindsWithoutTransform)
{
    St_transformation* t = st_new_identity_transformation();
    St_coords* c = st_new_coords();
    EXPECT_EQ(st_transform_entity(nullptr, 30, c, 0), -1003);
    EXPECT_EQ(st_transform_entity(t, 30, nullptr, 0), -1003);
    // Reached only through references and set members, or not known at all.
    for (int32_t kind : {113, 240, 245, 9999}) EXPECT_EQ(st_transform_entity(t, kind, c, 0), -1000);
    // The same coords record was handed in under every refused kind, so it must still be at zero:
    // a refusal comes before anything is written.
    ExpectXyz(c->x, c->y, c->z, 0, 0, 0);
    // The same two records under kind 30 succeed, so the codes above come from the nulls and the
    // kinds and not from the arguments themselves.
    EXPECT_EQ(st_transform_entity(t, 30, c, 0), 0);
    st_release_coords(c);
    st_free_transformation(t);
}

// The kind passed to the dispatcher decides the rule, not the look of the record: kind 1 is turned
// to a unit vector, while kind 37, although held in an St_direction, is mapped like a point.
TEST_F(TransformTest, PointsMoveDirectionsOnlyTurn)
{
    St_transformation* t = MakeTransform(2.0, 10, 20, 30);
    St_coords* c = st_new_coords_xyz(1, 0, 0);
    St_cartesian_point* axis = st_new_cartesian_point_xyz(1, 0, 0);
    St_direction* d = st_new_direction_xyz(1, 0, 0);
    double bare[3] = {0, 1, 0};
    ASSERT_EQ(st_transform_entity(t, 30, c, 0), 0);
    ASSERT_EQ(st_transform_entity(t, 1, axis, 0), 0);
    ASSERT_EQ(st_transform_entity(t, 37, d, 0), 0);
    // Kind 36 takes a plain array of three doubles instead of a record. (0, 1, 0) turns to (-1, 0,
    // 0), scales to (-2, 0, 0) and lands on (8, 20, 30) after the origin is added. The array lives
    // on the stack, so it has no release below.
    ASSERT_EQ(st_transform_entity(t, 36, bare, 0), 0);
    ExpectXyz(c->x, c->y, c->z, 10, 22, 30);        // s R p + O
    ExpectXyz(axis->x, axis->y, axis->z, 0, 1, 0);  // neither scaled nor moved
    ExpectXyz(d->x, d->y, d->z, 10, 22, 30);        // the readers' points: s R p + O
    ExpectXyz(bare[0], bare[1], bare[2], 8, 20, 30);
    st_release_coords(c);
    st_release_record(axis);
    st_release_record(d);
    st_free_transformation(t);
}

// Taken literally, a zero scale would collapse the point onto the origin (1, 0, 0). Read as one it
// gives (1, 1, 1) + (1, 0, 0) = (2, 1, 1). The substitute must stay local to the call, so the
// stored scale is still compared with 0.0 afterwards.
TEST_F(TransformTest, ZeroScaleActsAsOneAndLeavesTheRecord)
{
    St_transformation* t = MakeTransform(0.0, 1, 0, 0, false);
    St_coords* c = st_new_coords_xyz(1, 1, 1);
    st_transform_coords(t, c, 0);
    ExpectXyz(c->x, c->y, c->z, 2, 1, 1);
    EXPECT_EQ(t->scale, 0.0);
    st_release_coords(c);
    st_free_transformation(t);
}

TEST_F(TransformTest, HeaderAttributeMovesOnlyWhenSet)
{
    St_transformation* t = MakeTransform(1.0, 5, 0, 0, false);
    St_line* set = MakeLine({0, 0, 0}, {1, 0, 0});
    St_line* unset = MakeLine({0, 0, 0}, {1, 0, 0});
    set->header.attribute = st_new_header_attribute();
    // Left as the constructor makes it, with 1e50 in each coordinate, which stands for a point
    // that has not been set.
    unset->header.attribute = st_new_header_attribute();
    // All three coordinates are given, so the attribute counts as set and moves with its line: (1,
    // 1, 1) becomes (6, 1, 1) under the shift of 5 along x.
    set->header.attribute->point[0] = set->header.attribute->point[1] =
        set->header.attribute->point[2] = 1.0;
    st_transform_line(t, set, 0);
    st_transform_line(t, unset, 0);
    ExpectXyz(set->header.attribute->point[0], set->header.attribute->point[1],
              set->header.attribute->point[2], 6, 1, 1);
    for (double v : unset->header.attribute->point) EXPECT_EQ(v, 1e50);
    st_free_line(set);
    st_free_line(unset);
    st_free_transformation(t);
}

// Lengths follow |scale|: a mirroring placement keeps radii positive.
struct LengthCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters and
    // digits, as GoogleTest demands of parameter names.
    const char* name;
    double scale;
};

class TransformLengthTest : public RecordsTest, public ::testing::WithParamInterface<LengthCase> {};

// Each record type is built with known lengths, moved by its own function and compared with the
// old length times m. For mirrorHalf the scale is -0.5 and m is 0.5, so the circle of radius 2
// must end at 1 and not at -1.
TEST_P(TransformLengthTest, LengthsFollowTheScaleMagnitude)
{
    const double s = GetParam().scale;
    const double m = std::fabs(s);
    St_transformation* t = MakeTransform(s, 1, 2, 3);

    St_conic* circle = MakeConic(TestFrame{}, 2.0);
    st_transform_circle(t, circle, 0);
    EXPECT_NEAR(circle->first, 2.0 * m, 1e-12);

    St_conic* ellipse = MakeConic(TestFrame{}, 3.0, 1.0);
    st_transform_ellipse(t, ellipse, 0);
    EXPECT_NEAR(ellipse->first, 3.0 * m, 1e-12);
    EXPECT_NEAR(ellipse->second, 1.0 * m, 1e-12);

    St_line* line = MakeLine({0, 0, 0}, {1, 0, 0});
    // Both values are copied before the call because the transform overwrites them in the record.
    const double magnitude = line->direction->magnitude;
    const double last = line->last;
    st_transform_line(t, line, 0);
    EXPECT_NEAR(line->direction->magnitude, magnitude * m, 1e-12);
    EXPECT_NEAR(line->last, last * m, 1e-12);
    // The line's scale goes into the magnitude alone. The orientation has to stay a unit vector,
    // otherwise the length of the direction would be scaled twice.
    const St_cartesian_point* dir = line->direction->orientation;
    EXPECT_NEAR(std::hypot(dir->x, dir->y, dir->z), 1.0, 1e-12);

    auto* offset = st_make<St_offset_curve>();
    // The offset curve owns its wrapped basis line, so st_free_offset_curve below is the one
    // release for both.
    offset->basis_curve = Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0}));
    offset->distance = 0.5;
    st_transform_offset_curve(t, offset, 0);
    EXPECT_NEAR(offset->distance, 0.5 * m, 1e-12);

    // The torus placement has a location but no axis or reference direction, so the call also has
    // to cope with a placement that is only partly filled.
    auto* torus = st_make<St_elementary_surface>();
    torus->position = st_make<St_axis2_placement_3d>();
    torus->position->location = st_new_coords();
    torus->radius = 4.0;
    torus->second = 1.0;
    st_transform_torus(t, torus, 0);
    EXPECT_NEAR(torus->radius, 4.0 * m, 1e-12);
    EXPECT_NEAR(torus->second, 1.0 * m, 1e-12);

    auto* cone = st_make<St_elementary_surface>();
    cone->radius = 1.0;
    cone->second = 0.3;  // semi-angle
    st_transform_cone(t, cone, 0);
    EXPECT_NEAR(cone->radius, m, 1e-12);
    // An angle does not change under a uniform scale, so the value is compared exactly: it must be
    // left alone, not multiplied by something close to one.
    EXPECT_EQ(cone->second, 0.3);

    st_free_conic(circle);
    st_free_conic(ellipse);
    st_free_line(line);
    st_free_offset_curve(offset);
    st_free_elementary_surface(torus);
    st_free_elementary_surface(cone);
    st_free_transformation(t);
}

INSTANTIATE_TEST_SUITE_P(Scales, TransformLengthTest,
                         ::testing::Values(LengthCase{"one", 1.0}, LengthCase{"double", 2.0},
                                           LengthCase{"mirror", -1.0},
                                           LengthCase{"mirrorHalf", -0.5}),
                         [](const auto& param) { return std::string(param.param.name); });

// A closed shell of two triangles sharing their three vertices and edge
// curves, as a solid's faces share them.
struct SharedShell {
    // Once the constructor is done, the shell is the one owner. The two arrays serve only while
    // the faces are being built.
    St_shell* shell = nullptr;
    St_vertex* vertices[3] = {};
    St_edge_curve* edges[3] = {};

    SharedShell()
    {
        const double corners[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        for (int i = 0; i < 3; ++i) {
            vertices[i] = st_make<St_vertex>();
            vertices[i]->point = st_new_coords_from_array(corners[i]);
        }
        for (int i = 0; i < 3; ++i) {
            edges[i] = st_make<St_edge_curve>();
            // Retained, not copied: each vertex is the start of one edge and the end of another.
            // Vertex 0 starts edge 0 and ends edge 2, since (2 + 1) % 3 is 0.
            edges[i]->start = st_retain(vertices[i]);
            edges[i]->end = st_retain(vertices[(i + 1) % 3]);
            // The line is made from the corner values and has its own points, apart from the
            // vertex points. Both sets have to be moved, and the test below checks both.
            edges[i]->geometry =
                Wrap(100, st_new_line_from_points(corners[i], corners[(i + 1) % 3]));
        }
        auto* closed = st_make<St_closed_shell>();
        closed->count = 2;
        closed->faces = st_new_ptr_array<St_face>(2);
        // MakeFace takes its references from the vertices and edges arrays, so it has to run
        // before the loops at the end of the constructor give them up.
        for (int f = 0; f < 2; ++f) closed->faces[f] = MakeFace(f == 1);
        shell = st_make<St_shell>();
        shell->kind = 344;
        shell->item = closed;
        // Drops the references the builder got from st_make. The edges and oriented edges hold
        // their own by now, so the records live on until the shell is freed.
        for (auto*& v : vertices) v = st_free_vertex(v);
        for (auto*& e : edges) e = st_free_edge_curve(e);
    }
    ~SharedShell() { st_free_shell(shell); }

    // Builds the nesting face, face surface, bound, loop select, edge loop, oriented edge, edge.
    // These wrappers are new for each face, while the edge curves and vertices under them are
    // retained and so common to both faces. Reversing changes the orientation flag only; the order
    // of the edges and their start and end vertices stay the same.
    St_face* MakeFace(bool reversed)
    {
        auto* loop = st_make<St_edge_loop>();
        loop->count = 3;
        loop->edges = st_new_ptr_array<St_oriented_edge>(3);
        for (int i = 0; i < 3; ++i) {
            auto* oriented = st_make<St_oriented_edge>();
            auto* edge = st_make<St_edge>();
            edge->kind = 310;
            edge->item = st_retain(edges[i]);
            oriented->edge = edge;
            oriented->start = st_retain(vertices[i]);
            oriented->end = st_retain(vertices[(i + 1) % 3]);
            oriented->orientation = reversed ? 0 : 1;
            loop->edges[i] = oriented;
        }
        auto* select = st_make<St_loop_select>();
        select->kind = 321;
        select->item = loop;
        auto* bound = st_make<St_face_bound>();
        bound->bound = select;
        auto* surface = st_make<St_face_surface>();
        surface->count = 1;
        surface->bounds = st_new_ptr_array<St_face_bound>(1);
        surface->bounds[0] = bound;
        auto* face = st_make<St_face>();
        face->kind = 332;
        face->item = surface;
        return face;
    }
};

// Each vertex can be reached along eight paths: per face as start and end of two oriented edges
// and again through the two edge curves. Moving it on every path would shift x by 8 instead of 1.
TEST_F(TransformTest, SharedShellMovesEachVertexOncePerTransform)
{
    St_transformation* t = MakeTransform(1.0, 1, 0, 0, false);
    SharedShell shell;
    const double expected[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The second pass checks that whatever marks a record as moved does not outlive the call.
    // Vertex 1 goes from x = 1 to 2 and then to 3; a leftover mark would hold it at 2.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(st_transform_entity(t, 351, shell.shell, 0), 0);
        auto* closed = static_cast<St_closed_shell*>(shell.shell->item);
        // Looking at one face is enough to catch a double move, because the other face refers to
        // the same vertices and edge curves.
        auto* face = static_cast<St_face_surface*>(closed->faces[0]->item);
        auto* loop = static_cast<St_edge_loop*>(face->bounds[0]->bound->item);
        for (int i = 0; i < 3; ++i) {
            const St_coords* p = loop->edges[i]->start->point;
            ExpectXyz(p->x, p->y, p->z, expected[i][0] + pass, expected[i][1], expected[i][2]);
            auto* edge = static_cast<St_edge_curve*>(loop->edges[i]->edge->item);
            const St_line* line = static_cast<St_line*>(edge->geometry->item);
            ExpectXyz(line->start->x, line->start->y, line->start->z, expected[i][0] + pass,
                      expected[i][1], expected[i][2]);
        }
    }
    st_free_transformation(t);
}

// Members of a set share one placement: a placement with long axes is used
// with unit axes for every member and stays as it was.
TEST_F(TransformTest, SetMembersShareAnUnchangedPlacement)
{
    St_transformation* t = MakeTransform(1.0, 0, 0, 1);
    // Lengthens the x axis to 2 without turning it. Used as it stands it would send (1, 0, 0) to
    // (0, 2, 1); with a unit axis the start lands on (0, 1, 1) and the end (2, 0, 0) on (0, 2, 1).
    t->x_axis->y = 2.0;  // (0, 2, 0)
    auto* set = st_make<St_kind262>();
    set->count = 2;
    set->members = st_new_ptr_array<St_kind_select>(2);
    for (int i = 0; i < 2; ++i) {
        set->members[i] = st_make<St_kind_select>();
        set->members[i]->kind = 100;
        set->members[i]->item = MakeLine({1, 0, 0}, {2, 0, 0});
    }
    ASSERT_EQ(st_transform_entity(t, 262, set, 0), 0);
    // Any normalising has to happen on a copy, since the caller's placement must still hold the
    // long axis after the call.
    EXPECT_EQ(t->x_axis->y, 2.0);
    for (int i = 0; i < 2; ++i) {
        const auto* line = static_cast<St_line*>(set->members[i]->item);
        ExpectXyz(line->start->x, line->start->y, line->start->z, 0, 1, 1);
        ExpectXyz(line->end->x, line->end->y, line->end->z, 0, 2, 1);
    }
    st_free_kind262(set);
    st_free_transformation(t);
}

TEST_F(TransformTest, ReplicaFoldsItsPlacementIntoTheParent)
{
    St_transformation* t = MakeTransform(1.0, 0, 0, 0);
    auto* replica = st_make<St_curve_replica>();
    replica->parent = Wrap(100, MakeLine({1, 0, 0}, {2, 0, 0}));
    replica->transformation = st_new_transformation_select();
    replica->transformation->kind = 22;
    St_transformation* own = MakeTransform(1.0, 0, 0, 5, false);
    // The replica owns this placement from here on. The pointer is kept only to look at the record
    // later, and it is not freed separately.
    replica->transformation->item = own;
    ASSERT_EQ(st_transform_entity(t, 150, replica, 0), 0);
    const auto* line = static_cast<St_line*>(replica->parent->item);
    // The parent's start (1, 0, 0) is lifted by the replica's own placement to z = 5 and turned by
    // t to (0, 1, 5), written straight into the parent line.
    ExpectXyz(line->start->x, line->start->y, line->start->z, 0, 1, 5);
    // With the placement folded into the parent, the replica's own one must be left as the
    // identity, or its shift would count again the next time it is applied.
    ExpectXyz(own->origin->x, own->origin->y, own->origin->z, 0, 0, 0);
    ExpectXyz(own->x_axis->x, own->x_axis->y, own->x_axis->z, 1, 0, 0);
    EXPECT_EQ(own->scale, 1.0);
    // A second transform moves by the new placement alone.
    St_transformation* lift = MakeTransform(1.0, 0, 0, 1, false);
    // Lifting by 1 takes z from 5 to 6. Had the replica kept its old shift of 5, the result would
    // be 11.
    st_transform_entity(lift, 150, replica, 0);
    ExpectXyz(line->start->x, line->start->y, line->start->z, 0, 1, 6);
    st_free_curve_replica(replica);
    st_free_transformation(lift);
    st_free_transformation(t);
}

TEST_F(TransformTest, ComposeAppliesFirstAfterSecond)
{
    St_transformation* a = MakeTransform(3.0, 0, 0, 0);
    St_transformation* b = MakeTransform(2.0, 1, 0, 0, false);
    // The result is written into the second argument, which is also what the call returns; the
    // first is an input. Here b's axes are turned by a and the scales multiply, 3 * 2 = 6.
    EXPECT_EQ(st_transformation_compose(a, b), b);
    // The expected origin is b's (1, 0, 0) turned by a's axes. The scale of a does not enter it.
    ExpectXyz(b->origin->x, b->origin->y, b->origin->z, 0, 1, 0);
    ExpectXyz(b->x_axis->x, b->x_axis->y, b->x_axis->z, 0, 1, 0);
    ExpectXyz(b->y_axis->x, b->y_axis->y, b->y_axis->z, -1, 0, 0);
    EXPECT_EQ(b->scale, 6.0);
    // A null first argument is accepted and gives back b.
    EXPECT_EQ(st_transformation_compose(nullptr, b), b);
    st_free_transformation(a);
    st_free_transformation(b);
}

TEST_F(TransformTest, KitTransfoRoundTripAndTransformByTransfo)
{
    St_transformation* t = MakeTransform(2.0, 1, 2, 3);
    Kit_transfo transfo;
    ASSERT_EQ(st_transformation_record_to_transfo(t, transfo), 0);
    // Filled in by the call, which makes a new record that the test has to free.
    St_transformation* back = nullptr;
    ASSERT_EQ(st_transformation_from_transfo(transfo, &back), 0);
    ExpectXyz(back->x_axis->x, back->x_axis->y, back->x_axis->z, 0, 1, 0);
    ExpectXyz(back->origin->x, back->origin->y, back->origin->z, 1, 2, 3);
    EXPECT_EQ(back->scale, 2.0);
    St_coords* c = st_new_coords_xyz(1, 0, 0);
    EXPECT_EQ(st_transform_entity_by_transfo(transfo, 30, c, 0), 0);
    // (1, 0, 0) turns to (0, 1, 0), scales to (0, 2, 0) and moves by (1, 2, 3) to (1, 4, 3), the
    // same rule as with a transformation record.
    ExpectXyz(c->x, c->y, c->z, 1, 4, 3);
    EXPECT_EQ(st_transform_entity_by_transfo(transfo, 9999, c, 0), -1000);
    st_release_coords(c);
    st_free_transformation(back);
    st_free_transformation(t);
}

TEST_F(TransformTest, PlacementFlipTurnsTheAxisWithoutChangingThePlacement)
{
    auto* placement = st_make<St_axis2_placement_3d>();
    placement->location = st_new_coords_xyz(1, 2, 3);
    placement->axis = st_new_cartesian_point_xyz(0, 0, 1);
    placement->ref_direction = st_new_cartesian_point_xyz(1, 0, 0);
    placement->header.flip = 1;
    St_transformation* t = st_new_identity_transformation();
    // Fills a transformation that the caller already has. It returns true on success, unlike the
    // transform calls, where success is 0.
    ASSERT_TRUE(st_transformation_from_axis2_placement(placement, t));
    EXPECT_NEAR(t->z_axis->z, -1.0, 1e-12);
    // The flip goes into the result alone. Turning the placement's own axis as well would make a
    // second reading of the same placement flip it back.
    EXPECT_EQ(placement->axis->z, 1.0);
    ExpectXyz(t->origin->x, t->origin->y, t->origin->z, 1, 2, 3);
    st_free_axis2_placement_3d(placement);
    st_free_transformation(t);
}

TEST_F(TransformTest, SurfacesMoveTheirGridsAndChains)
{
    St_transformation* t = MakeTransform(1.0, 0, 0, 7, false);
    St_bspline_surface* surface = st_new_nurbs_surface();
    surface->u_count = 4;
    surface->v_count = 5;
    surface->grid = st_new_ptr_array<St_coords*>(4);
    // One weight row per grid row, in the same 4 x 5 layout. Weights are not coordinates, so they
    // are expected back as exactly 0.5.
    surface->weights = st_new_ptr_array<double>(4);
    for (int i = 0; i < 4; ++i) {
        surface->grid[i] = st_new_ptr_array<St_coords>(5);
        surface->weights[i] = st_new_value_array<double>(5);
        for (int j = 0; j < 5; ++j) {
            surface->grid[i][j] = st_new_coords_xyz(i, j, 0);
            surface->weights[i][j] = 0.5;
        }
    }
    // A chain of two kind-251 pairs ending on the B-spline surface.
    St_surface_entity* leaf = st_new_surface_entity();
    leaf->kind = 236;
    leaf->item = surface;
    St_surface_entity* chain = leaf;
    // Each round wraps the previous entity, so the grid sits two pairs deep behind surface2 and is
    // moved only if the walk follows the chain to its end. The outermost entity owns everything
    // below it, and freeing it is the only release of the surface.
    for (int i = 0; i < 2; ++i) {
        auto* pair = st_make<St_kind251>();
        pair->surface2 = chain;
        chain = st_new_surface_entity();
        chain->kind = 251;
        chain->item = pair;
    }
    ASSERT_EQ(st_transform_entity(t, 237, chain, 0), 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j) {
            ExpectXyz(surface->grid[i][j]->x, surface->grid[i][j]->y, surface->grid[i][j]->z, i, j,
                      7);
            EXPECT_EQ(surface->weights[i][j], 0.5);
        }
    st_free_surface_entity(chain);
    st_free_transformation(t);
}

}  // namespace

namespace {

// One patch of coefficients of every power up to (count - 1, n - 1).
St_kind245* PatchGrid(int32_t count, int32_t n)
{
    // The coefficient at row k and column l belongs to u^k v^l. The fill 0.1 (c + 1)(k + 1) - 0.05
    // l differs between the coordinates, so mixing up x, y and z under the rotation would show.
    St_kind245* grid = st_new_kind245();
    grid->u_count = grid->v_count = 1;
    grid->patches = st_new_ptr_array<St_kind245_patch*>(1);
    grid->patches[0] = st_new_ptr_array<St_kind245_patch>(1);
    // Taken from the kit's allocator and constructed in place, because the patch is later freed
    // along with the grid by the kit and not by delete.
    auto* patch = static_cast<St_kind245_patch*>(st_alloc(sizeof(St_kind245_patch)));
    new (patch) St_kind245_patch();
    patch->count = count;
    patch->n = n;
    double** rows[3] = {nullptr, nullptr, nullptr};
    for (int c = 0; c < 3; ++c) {
        rows[c] = st_new_ptr_array<double>(count);
        for (int32_t k = 0; k < count; ++k) {
            rows[c][k] = st_new_value_array<double>(n);
            for (int32_t l = 0; l < n; ++l) rows[c][k][l] = 0.1 * (c + 1) * (k + 1) - 0.05 * l;
        }
    }
    patch->x = rows[0];
    patch->y = rows[1];
    patch->z = rows[2];
    // The upper ends of the u and v ranges, as EvalGrid reads them; slots 0 and 2 hold the lower
    // ends.
    patch->values[1] = patch->values[3] = 1.0;
    grid->patches[0][0] = patch;
    return grid;
}

// Sums the power basis directly, with u and v measured from the patch's own lower corner. At u = 0
// or v = 0 the constant term survives because std::pow(0, 0) is 1.
void EvalPatch(const St_kind245_patch* p, double u, double v, double out[3])
{
    double* const* rows[3] = {p->x, p->y, p->z};
    for (int c = 0; c < 3; ++c) {
        out[c] = 0.0;
        for (int32_t k = 0; k < p->count; ++k)
            for (int32_t l = 0; l < p->n; ++l)
                out[c] += rows[c][k][l] * std::pow(u, k) * std::pow(v, l);
    }
}

// A scaled placement moves every point of the patch, derivatives included,
// for bicubic patches and for patches of other degrees alike.
TEST_F(TransformTest, PatchGridsMoveWithTheirDerivativesScaled)
{
    // Four rows make a bicubic patch, three a patch of degree 2 in u, so both kinds of degree go
    // through the same checks.
    for (int32_t count : {4, 3}) {
        SCOPED_TRACE(count);
        St_transformation* t = MakeTransform(2.0, 1, 2, 3);
        St_kind245* before = PatchGrid(count, 4);
        St_kind245* after = PatchGrid(count, 4);
        St_surface_entity* e = st_new_surface_entity();
        e->kind = 245;
        e->item = after;
        ASSERT_EQ(st_transform_entity(t, 237, e, 0), 0);
        EXPECT_EQ(e->kind, 245);
        for (double u : {0.0, 0.4, 1.0})
            for (double v : {0.0, 0.7, 1.0}) {
                double p[3], q[3];
                EvalPatch(before->patches[0][0], u, v, p);
                // Moving the evaluated point must match evaluating the moved patch. That holds if
                // every coefficient is turned and scaled but the origin goes into the constant one
                // alone: x[0][0] = 0.1 and y[0][0] = 0.2 become -2 * 0.2 + 1 = 0.6 and 2 * 0.1 + 2
                // = 2.2.
                st_transform_point(t, &p[0], &p[1], &p[2], 0);
                EvalPatch(after->patches[0][0], u, v, q);
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], p[k], 1e-12);
            }
        st_free_surface_entity(e);
        st_free_kind245(before);
        st_free_transformation(t);
    }
}

// The patch holding (u, v) evaluated there; outside the breaks the border
// patches continue.
void EvalGrid(const St_kind245* g, double u, double v, double out[3])
{
    // A value on a break stays with the lower patch, since the loops step on only when it is
    // greater. With u breaks 0, 0.8 and 2, u = 0.8 uses row 0, while 1.7 uses row 1 at a local
    // value of 0.9.
    int32_t r = 0, c = 0;
    while (r + 1 < g->u_count && u > g->patches[r][0]->values[1]) ++r;
    while (c + 1 < g->v_count && v > g->patches[0][c]->values[3]) ++c;
    const St_kind245_patch* p = g->patches[r][c];
    EvalPatch(p, u - p->values[0], v - p->values[2], out);
}

// A 2 x 3 bicubic grid through (u, v, sin u cos v) with its exact
// derivatives at every node.
St_kind245* SmoothGrid()
{
    // Three u breaks and four v breaks give 12 nodes and 2 x 3 patches. The nodes are listed with
    // v running fastest, and three coordinates each make the 36 doubles passed for every
    // derivative array.
    const double u[3] = {0.0, 0.8, 2.0}, v[4] = {0.0, 0.5, 1.5, 2.0};
    std::vector<double> p, pu, pv, puv;
    for (double x : u)
        for (double y : v) {
            p.insert(p.end(), {x, y, std::sin(x) * std::cos(y)});
            pu.insert(pu.end(), {1.0, 0.0, std::cos(x) * std::cos(y)});
            pv.insert(pv.end(), {0.0, 1.0, -std::sin(x) * std::sin(y)});
            puv.insert(puv.end(), {0.0, 0.0, -std::cos(x) * std::sin(y)});
        }
    St_kind245* grid = st_new_kind245();
    st_patch_surface_from_grid(p.data(), 3, 4, u, v, pu.data(), 36, pv.data(), 36, puv.data(), 36,
                               nullptr, 0, 0, grid);
    return grid;
}

// Moved through its surface reference: the grid keeps its patches, every
// point is the moved point of the old grid, and the rebuild widens the grid
// to the record's own box. A grid whose patches disagree where they meet
// cannot be rebuilt from its nodes: it is moved coefficient by coefficient,
// its shape kept the same way.
TEST_F(TransformTest, BicubicPatchGridsAreRebuiltFromTheirMovedNodes)
{
    for (bool kinked : {false, true}) {
        SCOPED_TRACE(kinked);
        St_transformation* t = MakeTransform(2.0, 1, 2, 3);
        St_kind245* before = SmoothGrid();
        St_kind245* after = SmoothGrid();
        ASSERT_NE(after->patches, nullptr);
        for (St_kind245* g : {before, after}) {
            // Adds 0.5 to the z slope in u of one corner patch. It then departs from its v
            // neighbour by 0.5 times the local u, which is 0.6 at u = 2, so the patches no longer
            // agree along that border. Both grids get the same kink, so the shapes stay
            // comparable.
            if (kinked) g->patches[1][2]->z[1][0] += 0.5;
            // Puts the record's own lower u limit below the first break at 0, which makes the two
            // ways of moving visible: a rebuild starts the grid at -0.5, a move by coefficients
            // leaves it at 0.
            g->values[0] = -0.5;
        }
        St_surface_entity* e = st_new_surface_entity();
        e->kind = 245;
        e->item = after;
        ASSERT_EQ(st_transform_entity(t, 237, e, 0), 0);
        ASSERT_EQ(e->kind, 245);
        ASSERT_EQ(after->u_count, 2);
        ASSERT_EQ(after->v_count, 3);
        EXPECT_EQ(after->u_doubles[0], kinked ? 0.0 : -0.5);
        EXPECT_EQ(after->patches[0][1]->values[0], kinked ? 0.0 : -0.5);
        EXPECT_EQ(after->u_doubles[1], 0.8);
        EXPECT_EQ(after->v_doubles[2], 1.5);
        // u = -0.3 lies in the widened strip. The old grid reaches it by continuing its border
        // patch at local -0.3, the rebuilt one has it inside at local 0.2, and both must give the
        // same point. Pairs with u above 0.8 and v = 2.0 fall in the kinked patch.
        for (double u : {-0.3, 0.0, 0.5, 0.8, 1.7, 2.0})
            for (double v : {0.0, 0.3, 1.0, 1.5, 2.0}) {
                double p[3], q[3];
                EvalGrid(before, u, v, p);
                st_transform_point(t, &p[0], &p[1], &p[2], 0);
                EvalGrid(after, u, v, q);
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], p[k], 1e-9) << u << " " << v;
            }
        st_free_surface_entity(e);
        st_free_kind245(before);
        st_free_transformation(t);
    }
    EXPECT_EQ(Outstanding(), 0);
}

// Grids with damaged breaks or patches are still moved where they can be,
// and nothing reads past them.
TEST_F(TransformTest, DamagedPatchGridsAreMovedWithoutARebuild)
{
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    struct Case {
        const char* what;
        void (*damage)(St_kind245*);
    };
    // Each entry spoils one thing a rebuild depends on, starting from a sound grid with u breaks
    // 0, 0.8, 2 and v breaks 0, 0.5, 1.5, 2. The NaN needs its own case because every ordered
    // comparison with it is false, so a test for decreasing breaks alone would let it through.
    const Case cases[] = {
        {"breaks not increasing", [](St_kind245* g) { g->u_doubles[1] = 5.0; }},
        {"a break not a number", [](St_kind245* g) { g->v_doubles[2] = std::nan(""); }},
        {"a patch off its breaks", [](St_kind245* g) { g->patches[0][0]->values[1] = 0.7; }},
        {"a patch of another degree", [](St_kind245* g) { g->patches[1][1]->n = 3; }},
        {"a missing coefficient row",
         [](St_kind245* g) {
             // Released before the pointer is cleared, otherwise nothing could free the row and
             // the count at the end of the test would not reach zero.
             st_free(g->patches[0][2]->y[3]);
             g->patches[0][2]->y[3] = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        St_transformation* t = MakeTransform(2.0, 1, 2, 3);
        St_kind245* grid = SmoothGrid();
        c.damage(grid);
        // The same telltale as in the rebuild test: -0.5 would turn up in u_doubles[0] if the
        // damaged grid had been rebuilt after all.
        grid->values[0] = -0.5;
        EXPECT_EQ(st_transform_patch_surface(t, grid, 0), 0);
        EXPECT_EQ(grid->u_count, 2);
        EXPECT_NE(grid->u_doubles[0], -0.5);
        st_free_kind245(grid);
        st_free_transformation(t);
    }
    {
        // A hole in the grid: the other patches move.
        St_transformation* t = MakeTransform(2.0, 1, 2, 3);
        St_kind245* grid = SmoothGrid();
        // Kept aside and put back before the grid is freed, so that the patch is released along
        // with the others.
        St_kind245_patch* aside = grid->patches[1][0];
        grid->patches[1][0] = nullptr;
        const double x = grid->patches[0][0]->x[0][0];
        EXPECT_EQ(st_transform_patch_surface(t, grid, 0), 0);
        // The first node is the point (0, 0, 0), so its constant x coefficient goes from 0 to 1,
        // the x of the origin.
        EXPECT_NE(grid->patches[0][0]->x[0][0], x);
        grid->patches[1][0] = aside;
        st_free_kind245(grid);
        st_free_transformation(t);
    }
    EXPECT_EQ(Outstanding(), 0);
}

// A patch grid that is a member of a geometric set becomes the B-spline
// surface of its patches, moved with the set; the old grid is let go.
TEST_F(TransformTest, SetMemberGridsBecomeBsplineSurfaces)
{
    for (int32_t count : {4, 3}) {
        SCOPED_TRACE(count);
        St_transformation* t = MakeTransform(2.0, 1, 2, 3);
        St_kind245* before = PatchGrid(count, 4);
        St_kind_select* member = st_new_surface_entity();
        // Passed as kind 264, the member is free to change what it holds: both its kind and its
        // item are replaced, whereas the same grid behind a surface reference stays kind 245.
        member->kind = 245;
        member->item = PatchGrid(count, 4);
        ASSERT_EQ(st_transform_entity(t, 264, member, 0), 0);
        ASSERT_EQ(member->kind, 231);
        // A view on the stack that borrows the member's item for the conversion call. The member
        // remains the owner.
        St_surface_entity reference;
        reference.kind = 231;
        reference.item = member->item;
        // Reports who owns the returned surface. On 0 it is a new record that the test frees;
        // otherwise it is left to the member, and freeing it here as well would release it twice.
        int32_t status = -1;
        St_bspline_surface* nurbs = st_surface_to_bspline(&reference, &status);
        ASSERT_NE(nurbs, nullptr);
        for (double u : {0.0, 0.4, 1.0})
            for (double v : {0.0, 0.7, 1.0}) {
                double p[3], q[3];
                EvalPatch(before->patches[0][0], u, v, p);
                st_transform_point(t, &p[0], &p[1], &p[2], 0);
                // The B-spline is evaluated at the same u and v as the patch, so the conversion
                // has to keep the parameters as well as the shape.
                ASSERT_TRUE(st_nurbs_surface_eval_point(nurbs, u, v, q));
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], p[k], 1e-9);
            }
        if (status == 0) st_free_bspline_surface(nurbs);
        st_free_geometric_set_select(member);
        st_free_kind245(before);
        st_free_transformation(t);
    }
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
