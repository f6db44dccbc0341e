/*
 * Checks the value behaviour of the annotation records: what a fresh record holds, that a copy
 * stands apart from its source, and how a placement turns an anchor number into an anchor code.
 */
#include <gtest/gtest.h>

#include "kit/fdt/g5r_annotation_records.h"

TEST(AnnotationRecords, ConstructionAndCopies)
{
    Kit_OrientedBox box;
    box.SetWidth(4.0);
    const int frame = 3;
    const std::uint8_t flag = 1;
    const g5r_TextBlock block(frame, box, flag, Kit_string("ASME"));
    g5r_TextBlock copy = block;
    EXPECT_EQ(copy.frameType, 3);
    EXPECT_EQ(copy.box.GetWidth(), 4.0);
    EXPECT_EQ(copy.flag, 1);
    EXPECT_EQ(copy.standard, Kit_string("ASME"));

    const g5r_TextPlacement placement;
    EXPECT_EQ(placement.orientationReference, 1);
    EXPECT_EQ(placement.anchor, 0);

    const g5r_AnnotTextRecord record{};
    for (const Kit_RGB* c : {&record.color3, &record.color1, &record.color2, &record.extLineColor})
        EXPECT_TRUE(c->IsUnset());
    EXPECT_EQ(record.point4.Norm(), 0.0);
    // Changing the copy must leave the source's color unset, which would fail if the two shared
    // their colors.
    g5r_AnnotTextRecord other = record;
    other.color2 = Kit_RGB(1, 2, 3, 4);
    EXPECT_TRUE(record.color2.IsUnset());
    other.Clear();
    EXPECT_EQ(other.color2, Kit_RGB(0, 0, 0, 0));
}

TEST(AnnotationRecords, AnchorNumbersMapToTheTransposedAnchorCode)
{
    // Numbers run down the columns, codes along the rows; anything off the
    // grid anchors at the bottom left.
    const struct {
        int number;
        // For 0 to 8 the code is (number % 3) * 3 + number / 3, so 5 gives 2 * 3 + 1 = 7. For 9
        // that formula would give 3, yet 6 is expected, so the range has to be tested first.
        int code;
    } cases[] = {{0, 0}, {1, 3}, {2, 6}, {3, 1},  {4, 4},  {5, 7},
                 {6, 2}, {7, 5}, {8, 8}, {9, 6}, {-1, 6}, {1000, 6}};
    for (const auto& c : cases) {
        g5r_TextPlacement placement;
        placement.anchor = c.number;
        EXPECT_EQ(placement.GetAnchorCode(), c.code) << "anchor number " << c.number;
    }
}
