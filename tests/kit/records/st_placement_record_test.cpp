/*
 * Checks that converting a Kit placement into a transformation record writes axes, origin and
 * scale, both into a record that already has its parts and into one that has none.
 */
#include "kit/records/st_placement_record.h"

#include "records_fixture.h"

namespace {

using PlacementRecordTest = RecordsTest;

TEST_F(PlacementRecordTest, PlacementFillsEveryPartOfTheRecord)
{
    // A quarter turn about z, so swapped x and y axes would show up.
    const Kit_transfo placement(Kit_vec(0, 1, 0), Kit_vec(-1, 0, 0), Kit_vec(0, 0, 1),
                                Kit_pnt(5, 6, 7), 2.5);
    // An existing record keeps its parts; an empty one gets them.
    St_transformation* full = st_new_identity_transformation();
    // Held to prove at the end that the part was filled in place, not replaced.
    St_cartesian_point* keptAxis = full->x_axis;
    auto* empty = st_make<St_transformation>();
    for (St_transformation* record : {full, empty}) {
        Kit_transfo_to_placement_record(placement, record);
        ASSERT_NE(record->x_axis, nullptr);
        EXPECT_EQ(record->x_axis->y, 1.0);
        EXPECT_EQ(record->y_axis->x, -1.0);
        EXPECT_EQ(record->z_axis->z, 1.0);
        EXPECT_EQ(record->origin->x, 5.0);
        EXPECT_EQ(record->origin->z, 7.0);
        EXPECT_EQ(record->scale, 2.5);
    }
    EXPECT_EQ(full->x_axis, keptAxis);
    Kit_transfo_to_placement_record(placement, nullptr);
    st_free_transformation(full);
    st_free_transformation(empty);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
