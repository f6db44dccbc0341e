#include "kit/spec/g5r_spec_cst_load.h"

#include <string>
#include <vector>

#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_trace.h"
#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_cst_infos.h"
#include "kit/spec/g5r_feature_lists.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"

// The part did not arrive whole: an error, though reading goes on.
void g5r_report_tree_not_read(const std::string& why)
{
    g5r_spec_link_state().treeRefused = true;
    kit_reading_diagnostics().Report(Kit_Severity::Error, "feature tree", 0, -1,
                                     why + "; the bodies are read without the feature tree");
}

namespace {

// Why a Corresp stream that was read cannot be used; empty when it can.
std::string CorrespUnusable(const g5r_CorrespReader& reader)
{
    const std::vector<std::string>& problems = reader.stats.problems;
    if (!problems.empty()) {
        std::string why = "does not read cleanly: " + problems.front();
        if (problems.size() > 1) {
            why += " (and " + std::to_string(problems.size() - 1) + " more)";
        }
        return why;
    }
    if (reader.stats.part1Count == 0) {
        return "lists no feature records (" + std::to_string(reader.part2Blocks.size()) +
               " naming records)";
    }
    // Every real stream reads to its end or to a trailer of the known form.
    // Zeroed bytes read as empty records: the read then stops far short, and
    // the records after the damage are lost without a fault of their own.
    if (!reader.stats.trailerWellFormed) {
        return "does not read to its end: its records stop " +
               std::to_string(reader.stats.trailerLength) +
               " bytes before it, and those bytes are not its trailer";
    }
    // Zeroed bytes at the end of the records read as empty records and a
    // trailer: the features those records tie to their cells would be lost.
    if (reader.stats.zeroedPart1 > 0) {
        return "reads " + std::to_string(reader.stats.zeroedPart1) + " of its " +
               std::to_string(reader.stats.part1Count) +
               " feature records as zeros";
    }
    return {};
}

}  // namespace

int g5r_spec_cst_load(unsigned char withVisibility)
{
    g5r_SpecLinkState& state = g5r_spec_link_state();
    int status = 0;
    int error = 0;
    g5r_spec_select_document_reader(status, 0, error);
    if (status != 0) {
        kit_trace_print(error == -1 ? "No SPEC_CST file found..."
                                    : "Warning during SPEC_CST file...");
        // -1: no spec stream, a part written without a feature tree. Any
        // other error is a spec stream that is there and does not read: said,
        // as every body then comes. A spec container with no spec header in
        // it is one of them: every real part's begins with its magic, and a
        // block zeroed over it leaves such a stream.
        if (error != -1) {
            g5r_report_tree_not_read("the spec stream does not read (" + std::to_string(error) +
                                     "): " + g5r_spec_state().lastError);
        }
        return 0;
    }
    g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), BLOCK_CORRESP_CONT);
    if (stream == nullptr || g5r_corresp_load(stream) != 0) {
        if (stream != nullptr) {
            g5r_report_tree_not_read("the Corresp stream does not read: " +
                                     g5r_corresp_last_error());
        }
        return 0;
    }
    if (const std::string why = CorrespUnusable(g5r_corresp_get_reader()); !why.empty()) {
        // A half-read stream would tie features to the wrong cells, and one
        // without feature records to none: the bodies are better read alone.
        g5r_corresp_free();
        g5r_report_tree_not_read("the Corresp stream " + why);
        return 0;
    }
    if (g5r_spec_link_feature_lists() != 1) {
        g5r_report_tree_not_read("the feature lists do not link");
        return 0;
    }
    // Asked for, result cells are first named after their place in the
    // feature tree; the naming pass then names only what is left.
    Kit_ReadOptions* const* options = Kit_ReadOptions::Current();
    if (options != nullptr && *options != nullptr && (*options)->cstPreRead == 1) {
        g5r_cst_name_tree();
    }
    if (g5r_read_cst_infos() != 1) {
        g5r_report_tree_not_read("the features' results do not read");
        return 0;
    }
    state.specLoaded = true;
    g5r_spec_open_document_reader(0);
    if (state.readDraftingStandards) {
        state.readDraftingStandards();
    }
    if (withVisibility != 1) {
        return 1;
    }
    const int visibility = state.readVisibility ? state.readVisibility() : -1;
    state.visibilityRead = true;
    g5r_cst_read_infos_pass3();
    if (visibility != -1 && state.applyTreeProperties) {
        state.applyTreeProperties();
    }
    return 1;
}

int g5r_cst_read_infos_pass3()
{
    if (g5r_spec_select_main_reader(0) != 0) {
        kit_trace_print("Unable to read CST Infos because there is no valid CST File...");
        return -1001;
    }
    const g5r_SpecLinkState& state = g5r_spec_link_state();
    g5r_CgmObjectTable* table = g5r_cgm_table();
    std::int32_t id = 0;
    while (g5r_spec_first_object_id(id, id) == 1) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, id) != 1 || object->geometryId == -1) {
            continue;
        }
        // A default colour goes into the object's own record when it has
        // one, else into a record used for this object only.
        g5r_GraphicProps scratch;
        g5r_GraphicProps* props = object->graphicProps.get();
        std::int32_t rgb[3] = {-1, -1, -1};
        if ((props == nullptr || props->red == -1) && state.defaultColour &&
            state.defaultColour(id, rgb)) {
            if (props == nullptr) {
                props = &scratch;
            }
            props->red = rgb[0];
            props->green = rgb[1];
            props->blue = rgb[2];
        }
        if (props != nullptr && table != nullptr) {
            // The geometry takes the feature's values but not its layer.
            const std::int32_t layer = props->layer;
            props->layer = -1;
            table->ApplyGraphicProps(object->geometryId, *props);
            props->layer = layer;
        }
    }
    if (table != nullptr) table->ResolveGraphicProps();
    return 0;
}

int g5r_spec_is_loaded() { return g5r_spec_link_state().specLoaded ? 1 : 0; }
