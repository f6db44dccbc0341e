#include "plugin/import_v5/cat5_import_state.h"

#include <gtest/gtest.h>

#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_transform.h"
#include "tests/plugin/import_v5/import_test_fixture.h"

namespace {

using ImportState = ImportTest;

// A quarter turn about z, moved to (10, 20, 30), scaled by 2.
Kit_transfo Placement(double scale)
{
    Kit_transfo t(Kit_vec(0, 1, 0), Kit_vec(-1, 0, 0), Kit_vec(0, 0, 1), Kit_pnt(10, 20, 30),
                  scale);
    return t;
}

TEST_F(ImportState, PartPlacementMakesTheTransformationRecordAndMatrix)
{
    cat5_import_state().unit_scale = kInchPerMillimetre;
    cat5_SetPartPlacement(Placement(2.0));
    const St_transformation* record = cat5_import_state().transformation.get();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->scale, 2.0);
    EXPECT_EQ(record->x_axis->y, 1.0);
    EXPECT_EQ(record->origin->z, 30.0);
    const double* m = cat5_import_state().placement_matrix;
    EXPECT_EQ(m[1], 2.0);                  // x axis times the scale
    EXPECT_EQ(m[3], -2.0);                 // y axis
    EXPECT_NEAR(m[11], 30 / 25.4, 1e-12);  // origin in host units

    // A point record is placed as the kit's placement places a point.
    St_coords* p = st_new_coords_xyz(1, 0, 0);
    ASSERT_EQ(st_transform_entity(record, 30, p, kStTransformForward), 0);
    EXPECT_NEAR(p->x, 10.0, 1e-12);
    EXPECT_NEAR(p->y, 22.0, 1e-12);
    EXPECT_NEAR(p->z, 30.0, 1e-12);
    st_free_entity(30, p);

    // A vanishing scale counts as 1 in the record and so in the matrix.
    cat5_SetPartPlacement(Placement(0.0));
    EXPECT_EQ(cat5_import_state().placement_matrix[1], 1.0);

    cat5_EndPartPlacement();
    EXPECT_EQ(cat5_import_state().transformation, nullptr);
}

}  // namespace
