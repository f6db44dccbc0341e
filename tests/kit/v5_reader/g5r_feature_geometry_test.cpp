// Points and directions feature readers take from translated geometry
// records (lines, planes), and placements from "_Coord" parameters.
#include "kit/v5_reader/g5r_feature_geometry.h"

#include <gtest/gtest.h>

#include "kit/base/kit_transfo.h"
#include "kit/model/kit_feat_records.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_records.h"
#include "tests/support/spec_objects_builder.h"

namespace {

// A curve entity over a line from p to q, released by st_free_entity.
void* LineEntity(const double p[3], const double q[3])
{
    St_curve_entity* curve = st_new_curve_entity();
    curve->kind = 100;
    // The line's direction comes from q minus p, so equal points give a line with no direction,
    // which the degenerate row below depends on.
    curve->item = st_new_line_from_points(p, q);
    return curve;
}

// A surface entity over a plane at (1, 2, 3), first axis y, normal z.
void* PlaneEntity()
{
    St_plane* plane = st_new_plane();
    plane->position = st_new_axis2_placement_3d();
    plane->position->location = st_new_coords_xyz(1, 2, 3);
    plane->position->ref_direction = st_new_cartesian_point_xyz(0, 1, 0);
    plane->position->axis = st_new_cartesian_point_xyz(0, 0, 1);
    St_surface_entity* surface = st_new_surface_entity();
    surface->kind = 201;
    surface->item = plane;
    return surface;
}

}  // namespace

// Each row turns a record into g5r_ElementGeometry by its record kind, then asks for an origin and
// a unit direction. The line from (4, 5, 6) to (4, 5, 10) runs along (0, 0, 4), so sign -1 gives
// (0, 0, -1) while the origin stays at the first point.
TEST(FeatureGeometryTest, PatternDirectionsFromLinesAndPlanes)
{
    const double origin[3] = {4, 5, 6};
    const double along[3] = {4, 5, 10};
    // The plane rows differ in the pattern kind alone: 21 takes the first axis y, reversed by the
    // sign to (0, -1, 0), while 22 takes the normal, keeps it at (0, 0, 1) despite sign -1 and
    // sets a zero origin.
    const struct {
        const char* name;
        void* record;
        std::int32_t recordKind;
        double sign;
        int patternKind;
        int result;
        double origin[3];
        double direction[3];
    } cases[] = {
        {"line reversed", LineEntity(origin, along), 120, -1, 21, 1, {4, 5, 6}, {0, 0, -1}},
        {"plane rectangular", PlaneEntity(), 237, -1, 21, 1, {1, 2, 3}, {0, -1, 0}},
        {"plane circular", PlaneEntity(), 237, -1, 22, 1, {0, 0, 0}, {0, 0, 1}},
        {"degenerate line", LineEntity(origin, origin), 120, 1, 21, 0, {9, 9, 9}, {9, 9, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_feat_axis axis;
        // Filling with 9 shows that the degenerate line leaves the axis untouched, and that the
        // zero origin of the circular row is really written.
        for (int i = 0; i < 3; ++i) axis.origin[i] = axis.direction[i] = 9;
        const g5r_ElementGeometry geometry = g5r_feature_geometry_of_record(c.recordKind, c.record);
        EXPECT_EQ(g5r_feature_direction_from_geometry(geometry, axis, c.sign, c.patternKind),
                  c.result);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(axis.origin[i], c.origin[i]);
            EXPECT_DOUBLE_EQ(axis.direction[i], c.direction[i]);
        }
        // Each row owns its entity, so it is released once, with the same kind it was read by. The
        // checks above are EXPECT, so a failed one still reaches this call.
        st_free_entity(c.recordKind, c.record);
    }
}

TEST(FeatureGeometryTest, PlacementFromCoordParameters)
{
    rivu_test::SpecObjectStore store{64};
    // The first three values are the origin (1, 2, 3) and the other nine an identity rotation,
    // whose Z is (0, 0, 1).
    const double values[12] = {1, 2, 3, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const struct {
        const char* name;
        int count;   // parameters in "_Coord"
        int textAt;  // a parameter holding text; -1 none
        int result;
    } cases[] = {{"full", 12, -1, 1}, {"eleven", 11, -1, 0}, {"a text", 12, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& object = store.Add();
        std::vector<g5r_SpecValue> links;
        for (int i = 0; i < c.count; ++i) {
            g5r_SpecObject& parameter = store.Add();
            rivu_test::SetLiteralValues(parameter, 0, {});
            // The parameter is new, so back() is the literal attribute added just above.
            parameter.attributes.back()->values.push_back(
                i == c.textAt ? rivu_test::SpecText("x")
                              : rivu_test::SpecMagnitude("LENGTH", values[i]));
            links.push_back(rivu_test::SpecLink(parameter));
        }
        rivu_test::AddAttributeValues(object, "_Coord", std::move(links));
        Kit_feat_axis axis;
        axis.direction[0] = 7;
        EXPECT_EQ(g5r_feature_read_placement_transfo(&object, axis, -1), c.result);
        if (c.result == 1) {
            EXPECT_EQ(axis.origin[2], 3);
            EXPECT_EQ(axis.direction[2], -1);  // the sign reverses Z, not the origin
        } else {
            // Eleven parameters, or a text at index 10, fail the read, and the 7 set before must
            // survive.
            EXPECT_EQ(axis.direction[0], 7);
        }
    }
}
