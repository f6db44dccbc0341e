#pragma once
// The layers and layer filters a drafting standard declares: the layer
// table (a number and a name each), the filter table (a name and the
// visibility of layers 0 to 999, from the filter's expression), the current
// layer and the current filter.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/base/kit_layers.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/v5/g5r_doc_context.h"

struct g5r_StdNode;

inline constexpr int g5r_kLayerCount = 1000;

struct g5r_LayerEntry {
    Kit_string name;
    std::int32_t number = 0;
};

struct g5r_LayerFilter {
    Kit_string name;
    std::array<std::uint8_t, g5r_kLayerCount> visible{};  // 1 visible, 0 hidden

    // 1 for a layer outside 0..999, else its byte.
    std::uint8_t IsVisible(int layer) const;
    void CopyVisibleLayers(std::uint8_t* buffer) const;

    // Each first resets the bytes (to all 1 for SetNotEqual, else all 0).
    void SetEqual(std::int32_t n);
    void SetNotEqual(std::int32_t n);
    void SetGreater(std::int32_t n);
    void SetGreaterOrEqual(std::int32_t n);
    void SetLess(std::int32_t n);
    void SetLessOrEqual(std::int32_t n);
};

g5r_LayerFilter g5r_layer_filter_union(const g5r_LayerFilter& a, const g5r_LayerFilter& b);
g5r_LayerFilter g5r_layer_filter_intersection(const g5r_LayerFilter& a, const g5r_LayerFilter& b);

class g5r_LayersAndFilters : public g5r_LayerVisibility {
public:
    g5r_LayersAndFilters(int layerCount, int filterCount);

    // True while no filter is active, and nothing sets one: every layer of
    // a document read counts as visible.
    bool IsLayerVisible(std::int32_t layer) const override;

    std::vector<g5r_LayerEntry> layers;
    std::vector<g5r_LayerFilter> filters;
    std::unique_ptr<g5r_LayerFilter> activeFilter;
};

// Filter expressions: conditions such as "Layer>=5", "*" (every layer) or
// "$" (the current layer), joined by "+" (union) and "&" (intersection)
// with parentheses. `currentLayer` is what "$" selects (-1: none).
g5r_LayerFilter g5r_filter_eval_condition(const Kit_string& text, std::int32_t currentLayer);
g5r_LayerFilter g5r_filter_evaluate_text(const Kit_string& text, std::int32_t currentLayer);
Kit_string g5r_filter_remove_spaces(const Kit_string& text);

// The tables of the standard under `root`: the object, or null when the
// root or one of the layer nodes is missing.
std::unique_ptr<g5r_LayersAndFilters> g5r_layers_build(const g5r_StdNode* root);
// The current layer and current filter the standard declares (-1 when not).
std::int32_t g5r_layers_current_layer_of(const g5r_StdNode* root);
std::int32_t g5r_layers_current_filter_of(const g5r_StdNode* root,
                                          const g5r_LayersAndFilters* tables);

// The same on the document being read: its parameter tree, its object in
// the document context. g5r_layers_read builds and stores the object: 1,
// or 0 when there is none to build.
int g5r_layers_read();
std::int32_t g5r_layers_get_current_layer();
std::int32_t g5r_layers_get_current_filter();
// The document's object, null when none was read.
const g5r_LayersAndFilters* g5r_layers_get();

// The document tree's view of the tables: 1000 layers named by number, the
// current layer as default, one filter per table row with an empty second
// text, the current filter as default. Null without tables.
Kit_SmartPtr<Kit_LayerInfosSet> g5r_layer_infos_set_of(const g5r_LayersAndFilters* tables,
                                                       std::int32_t currentLayer,
                                                       std::int32_t currentFilter);
