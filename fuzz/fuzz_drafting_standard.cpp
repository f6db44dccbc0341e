// The drafting-standard stream: its records into the parameter tree, then
// every reader of the tree (layers and filter expressions, numerical and
// tolerance displays, dress-up symbols, symbol sizes).
#include <cstddef>
#include <cstdint>

#include "kit/properties/g5r_drafting_settings.h"
#include "kit/properties/g5r_drafting_standards.h"
#include "kit/properties/g5r_layers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    g5r_StdReadResult result;
    const std::unique_ptr<g5r_StdNode> root = g5r_std_read_stream({data, size}, result);
    const std::unique_ptr<g5r_LayersAndFilters> tables = g5r_layers_build(root.get());
    g5r_layer_infos_set_of(tables.get(), g5r_layers_current_layer_of(root.get()),
                           g5r_layers_current_filter_of(root.get(), tables.get()));
    g5r_numerical_display_build(root.get());
    g5r_tolerance_display_build(root.get());
    g5r_dress_up_symbols_build(root.get());
    g5r_dim_symbol_sizes_build(root.get());
    return 0;
}
