#include "kit/properties/g5r_drafting_standards.h"

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/properties/g5r_drafting_settings.h"
#include "kit/properties/g5r_layers.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/v5/g5r_container.h"

namespace {

constexpr std::int32_t kStandardStream = 18;

}  // namespace

std::unique_ptr<g5r_StdNode> g5r_std_read_stream(std::span<const std::uint8_t> stream,
                                                 g5r_StdReadResult& result)
{
    auto root = std::make_unique<g5r_StdNode>();
    result = g5r_StdReadResult();
    if (stream.empty()) return root;
    result = g5r_std_read_records(stream, g5r_std_seek_values(stream), *root);
    return root;
}

int g5r_read_drafting_standards()
{
    g5r_PropertiesState& state = g5r_properties_state();
    if (state.standardRoot) return 1;
    g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kStandardStream);
    if (stream == nullptr) return 0;
    // The root is made before the read, so that a failed read is not tried
    // again for the same document.
    state.standardRoot = std::make_unique<g5r_StdNode>();
    // Every real document that lists a standard holds one of 1071 bytes or
    // more, with records (200 parts, products and drawings of both corpus
    // folders): an empty or zeroed one was damaged, and the level names,
    // filters, units and dimension styles it held are lost.
    static const std::string kLost =
        ": the level names, filters and styles it holds are left out";
    const std::vector<std::uint8_t>* bytes = stream->load();
    if (bytes == nullptr || stream->length <= 0) {
        kit_reading_diagnostics().Report(Kit_Severity::Error, "drafting standard", 0, -1,
                                         "the document lists a standard stream of no bytes" +
                                             kLost);
        return 0;
    }
    state.standardRoot = g5r_std_read_stream(*bytes, state.standardRead);
    if (state.standardRead.failure.empty() && state.standardRead.declared <= 0) {
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "drafting standard", 0, -1,
            "the standard stream of " + std::to_string(bytes->size()) + " bytes declares " +
                std::to_string(state.standardRead.declared) + " records" + kLost);
    } else if (!state.standardRead.failure.empty()) {
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "drafting standard", 0, state.standardRead.read,
            "the standard is read as far as " + std::to_string(state.standardRead.read) + " of " +
                std::to_string(state.standardRead.declared) +
                " records: " + state.standardRead.failure);
    } else if (!state.standardRead.misplacedEnd.empty()) {
        // What the standard holds after a damaged record (the level names
        // and filters, the units, the dimension styles) may be other bytes
        // read as values, or not there.
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "drafting standard", 0, -1,
            "the " + std::to_string(state.standardRead.declared) +
                " records do not read as the standard wrote them: " +
                state.standardRead.misplacedEnd +
                "; a record is damaged, and the level names, filters and styles after it are "
                "left out or read wrong");
    }
    g5r_layers_read();
    g5r_read_numerical_display();
    g5r_read_tolerance_display();
    g5r_read_dress_up_symbols();
    g5r_read_dim_symbol_sizes();
    return 1;
}

int g5r_drafting_standards_free()
{
    g5r_properties_state().standardRoot.reset();
    return 1;
}

const g5r_StdNode* g5r_drafting_standards_root()
{
    return g5r_properties_state().standardRoot.get();
}

const g5r_StdReadResult& g5r_drafting_standards_last_read()
{
    return g5r_properties_state().standardRead;
}
