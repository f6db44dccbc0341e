// A spec stream read as the document's current spec data, then its first
// usable annotation set read by the annotation engine and built into an
// annotation set: entries, views, each annotation by its kind, captures,
// and the links of its annotations and captures to their geometry.
// Any outcome but a crash, a hang or unbounded memory is fine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_links.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5_reader/g5r_annotation_builders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    g5r_register_annotation_builders();
    const std::span<const std::uint8_t> bytes(data, size);
    std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(bytes);
    std::string message;
    if (reader != nullptr && g5r_spec_read_body(*reader, message) == 0) {
        g5r_SpecState& state = g5r_spec_state();
        reader->SetDocument(1);
        state.current = reader.get();
        state.registry[1] = std::move(reader);
        g5r_FdtEngine engine;
        engine.kind = 2;
        bool read = engine.read_current_document() == 0;
        if (!read) {
            // A set that fails the validity test is still walked, so that
            // the readers behind it see what the mutations make.
            std::int32_t index = -1;
            g5r_SpecObject* set = nullptr;
            if (g5r_spec_find_object_by_type_name(set, "CATTPSSet", index) == 1 && set != nullptr) {
                engine.set = set;
                read = engine.read_sets() == 0;
            }
        }
        if (read) {
            engine.create_link_tables();
            const std::unique_ptr<g5r_FdtEngine::FdtNodeConnectorsInfos, g5r_FdtLinkTablesDeleter>
                links(engine.fill_link_tables());
            g5r_fdt_resolve_links(links.get(), [](std::int16_t, std::int32_t) {});
            Kit_SmartPtr<Kit_FdtAnnotationSet> set;
            engine.build_all(set);
        }
    }
    g5r_spec_state().reset();
    g5r_fdt_free_globals();
    return 0;
}
