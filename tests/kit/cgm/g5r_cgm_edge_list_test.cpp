// The decoder's edge list: items found by their p-curve from a hint, the
// range an item holds, and a p-curve record bounded by it.
#include "kit/cgm/g5r_cgm_edge_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

// Items of p-curves 10, 20, 10, 30 (edges 110, 120, 130, 140); 20's range is
// set, 30's start is not.
std::vector<g5r_CgmCoedgeItem> Items()
{
    std::vector<g5r_CgmCoedgeItem> items(4);
    const std::int32_t pcurves[4] = {10, 20, 10, 30};
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].pcurve = pcurves[i];
        items[i].edge = 110 + 10 * static_cast<std::int32_t>(i);
    }
    items[1].start = 0.5;
    items[1].end = 2.0;
    items[1].startSpan = 7;
    items[1].endFound = 1;
    items[3].start = g5r_kNoParameter;
    items[3].end = 1.0;
    return items;
}

TEST(CgmEdgeListTest, ItemsAreFoundFromTheirHint)
{
    const std::vector<g5r_CgmCoedgeItem> items = Items();
    struct Case {
        std::int32_t pcurve;
        int hint;
        int index;
    };
    const Case cases[] = {
        {10, 2, 2},   // the hint holds the key
        {10, -1, 0},  // no hint
        {10, 1, 0},   // the hint holds another key: from the start
        {10, 9, 0},   // beyond the list
        {20, 3, 1},   // before the hint
        {99, 0, -1},  // not in the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pcurve);
        EXPECT_EQ(g5r_find_item_index(c.pcurve, c.hint, items), c.index) << c.hint;
    }
    EXPECT_EQ(g5r_find_item_index(10, 0, {}), -1);
}

TEST(CgmEdgeListTest, AnItemGivesItsRangeWhenBothEndsAreSet)
{
    const std::vector<g5r_CgmCoedgeItem> items = Items();
    g5r_CgmEdgeRange range;
    bool found = false;
    EXPECT_TRUE(g5r_cgm_find_edge_param_range(20, -1, items, range, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(range.edge, 120);
    EXPECT_EQ(range.start, 0.5);
    EXPECT_EQ(range.end, 2.0);
    EXPECT_EQ(range.startSpan, 7);
    EXPECT_EQ(range.endFound, 1);

    found = false;
    EXPECT_FALSE(g5r_cgm_find_edge_param_range(30, -1, items, range, found));
    EXPECT_TRUE(found) << "found, but its start is unset";
    EXPECT_EQ(range.edge, 140);

    found = false;
    EXPECT_FALSE(g5r_cgm_find_edge_param_range(99, -1, items, range, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(range.start, g5r_kNoParameter);
    EXPECT_EQ(range.end, g5r_kNoParameter);
}

TEST(CgmEdgeListTest, APCurveIsBoundedByItsItem)
{
    g5r_cgm_state().reset();
    // A line from the origin along (0, 2, 0), parameter scale 0.5.
    rivu_test::CgmValues data;
    data.Doubles({0, 0, 0, 0, 2, 0, 0.5, 0, 1});
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({{100, 4, {}, data.Take()}});
    std::vector<g5r_CgmCoedgeItem> items = Items();
    items[1].startSpan = 1;
    for (const std::int32_t pcurve : {20, 30, 99}) {
        SCOPED_TRACE(pcurve);
        rivu_test::RecordCurve curve;
        double range[2] = {};
        ASSERT_EQ(g5r_cgm_read_space_curve(*stream.reader, 4, curve.reference, range), 0);
        bool found = false;
        std::int32_t edge = -1;
        const bool bounded =
            g5r_cgm_build_edge_curve_from_list(pcurve, curve.reference, 1, found, edge, items);
        const auto* line = static_cast<const St_line*>(curve.reference->item);
        EXPECT_EQ(bounded, pcurve == 20);
        EXPECT_EQ(found, pcurve != 99);
        EXPECT_EQ(edge, pcurve == 20 ? 120 : pcurve == 30 ? 140 : -1);
        // Bounded: from 0.5 to 2 along the line; else as read.
        EXPECT_DOUBLE_EQ(line->start->y, pcurve == 20 ? 0.5 : 0);
        EXPECT_DOUBLE_EQ(line->end->y, pcurve == 20 ? 2 : 1);
    }
    g5r_cgm_state().reset();
}

}  // namespace
