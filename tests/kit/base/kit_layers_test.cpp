/*
 * Checks a fixed-size set of layers, with optional names, a default layer and filters that select
 * some of the layers. Valid indexes run from 0 to the count less one, and other indexes are
 * refused with an error. Filters are created through the set, which takes its layer count as their
 * limit, and they are shared between a set and its clones.
 */
#include "kit/base/kit_layers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Selected(const Kit_LayerFilterInfos& filter)
{
    Kit_tab<int> layers;
    // The leftover value shows that GetSelectedLayers clears its output first.
    layers.push_back(99);
    filter.GetSelectedLayers(layers);
    return std::vector<int>(layers.begin(), layers.end());
}

TEST(KitLayersTest, NamesAndTheirIndexes)
{
    Kit_SmartPtr<Kit_LayerInfosSet> set = Kit_LayerInfosSet::create(4);
    EXPECT_EQ(set->GetLayerCount(), 4);
    EXPECT_EQ(set->SetLayerName(4, Kit_string("x")), kitErrorOutOfRange);
    EXPECT_EQ(set->SetLayerName(-1, Kit_string("x")), kitErrorOutOfRange);
    EXPECT_EQ(set->SetLayerName(1, Kit_string("Walls")), kitNoError);

    Kit_string name("stale");
    // An unnamed layer is reported as an error of its own, distinct from a bad index, and the
    // output is set to null so that the old text does not survive.
    EXPECT_EQ(set->GetLayerName(0, name), kitErrorNullPointer);
    EXPECT_TRUE(name.IsNull());
    EXPECT_EQ(set->GetLayerName(7, name), kitErrorOutOfRange);
    EXPECT_EQ(set->GetLayerName(1, name), kitNoError);
    EXPECT_EQ(name, Kit_string("Walls"));

    // An empty name leaves the layer unnamed.
    EXPECT_EQ(set->SetLayerName(1, Kit_string("")), kitNoError);
    EXPECT_EQ(set->GetLayerName(1, name), kitErrorNullPointer);
}

TEST(KitLayersTest, DefaultLayerIsClearedByABadIndex)
{
    Kit_SmartPtr<Kit_LayerInfosSet> set = Kit_LayerInfosSet::create(3);
    EXPECT_EQ(set->GetDefaultLayer(), -1);
    EXPECT_EQ(set->SetDefaultLayer(2), kitNoError);
    EXPECT_EQ(set->GetDefaultLayer(), 2);
    // A refused index does not keep the previous default: the 2 set before is lost and the default
    // becomes -1.
    EXPECT_EQ(set->SetDefaultLayer(3), kitErrorOutOfRange);
    EXPECT_EQ(set->GetDefaultLayer(), -1);
}

TEST(KitLayersTest, FiltersSelectLayersAndRefuseBadIndexes)
{
    Kit_SmartPtr<Kit_LayerInfosSet> set = Kit_LayerInfosSet::create(6);
    // With 0 as the third argument the filter starts empty and gains layers through SelectLayer.
    // The 1 used further down selects all layers at once.
    Kit_SmartPtr<Kit_LayerFilterInfos> none =
        set->AddLayerFilter(Kit_string("None"), Kit_string(""), 0, false);
    EXPECT_EQ(none->SelectLayer(2), kitNoError);
    EXPECT_EQ(none->SelectLayer(5), kitNoError);
    EXPECT_EQ(none->SelectLayer(6), kitErrorOutOfRange);
    EXPECT_EQ(none->SelectLayer(-1), kitErrorOutOfRange);
    EXPECT_EQ(Selected(*none), (std::vector<int>{2, 5}));

    Kit_SmartPtr<Kit_LayerFilterInfos> all =
        set->AddLayerFilter(Kit_string("All"), Kit_string(""), 1, true);
    EXPECT_EQ(Selected(*all), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The last argument made the second filter the default, which is reported by its index.
    EXPECT_EQ(set->GetDefaultFilter(), 1);
    EXPECT_EQ(set->GetLayerFilters().size(), 2u);
    EXPECT_EQ(all->GetName(), Kit_string("All"));
}

// Names are copied, so renaming a layer in the source does not affect the clone. The default layer
// and default filter are not carried over and read as -1.
TEST(KitLayersTest, ClonesCopyNamesShareFiltersAndDropDefaults)
{
    Kit_SmartPtr<Kit_LayerInfosSet> set = Kit_LayerInfosSet::create(3);
    set->SetLayerName(0, Kit_string("A"));
    set->SetDefaultLayer(0);
    Kit_SmartPtr<Kit_LayerFilterInfos> filter =
        set->AddLayerFilter(Kit_string("F"), Kit_string(""), 0, true);

    Kit_SmartPtr<Kit_LayerInfosSet> clone;
    set.CloneFrom(clone);
    ASSERT_FALSE(clone.IsNull());
    EXPECT_EQ(clone->GetDefaultLayer(), -1);
    EXPECT_EQ(clone->GetDefaultFilter(), -1);
    Kit_string name;
    EXPECT_EQ(clone->GetLayerName(0, name), kitNoError);
    EXPECT_EQ(name, Kit_string("A"));
    set->SetLayerName(0, Kit_string("changed"));
    clone->GetLayerName(0, name);
    EXPECT_EQ(name, Kit_string("A"));

    ASSERT_EQ(clone->GetLayerFilters().size(), 1u);
    // Both sets hold the same filter object, so a selection made through either one shows in the
    // other.
    EXPECT_EQ(clone->GetLayerFilters()[0].get(), filter.get());
    filter->SelectLayer(1);
    EXPECT_EQ(Selected(*clone->GetLayerFilters()[0]), (std::vector<int>{1}));
}

TEST(KitLayersTest, NegativeCountGivesNoLayers)
{
    Kit_SmartPtr<Kit_LayerInfosSet> set = Kit_LayerInfosSet::create(-5);
    // A negative count is treated as 0. Index 0 is then already out of range, and even a filter
    // that selects all layers yields nothing.
    EXPECT_EQ(set->GetLayerCount(), 0);
    EXPECT_EQ(set->SetLayerName(0, Kit_string("x")), kitErrorOutOfRange);
    EXPECT_EQ(Selected(*set->AddLayerFilter(Kit_string("f"), Kit_string(""), 1, false)).size(), 0u);
}

}  // namespace
