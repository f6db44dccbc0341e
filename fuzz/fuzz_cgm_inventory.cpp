// A CGM geometry stream: header, reader choice, object table, every object
// read with its type's layout and through the record road. The first input byte sets the
// unknown-version option and the ".NCGM" identifier list; the rest is the
// stream.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_show.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_read_options.h"
#include "kit/records/st_constructors.h"

namespace {

// Read options of one input, current outside a session while it is read.
struct InputOptions {
    Kit_ReadOptions options{};
    explicit InputOptions(std::uint8_t unknownVersions)
    {
        Kit_ReadOptions::SetDefaults(&options);
        options.cgmOptionalRecords = unknownVersions;
        *Kit_ReadOptions::Current() = &options;
    }
    ~InputOptions() { Kit_ReadOptions::ResetCurrent(); }
    InputOptions(const InputOptions&) = delete;
    InputOptions& operator=(const InputOptions&) = delete;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    g5r_cgm_state().reset();
    const InputOptions options(data[0] & 1);
    g5r_cgm_state().fileType = (data[0] & 2) ? 11 : 2;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    std::unique_ptr<g5r_CgmReader> reader = g5r_cgm_create_reader(stream);
    if (!reader) {
        return 0;
    }
    const int header = g5r_cgm_check_header(*reader, data[0] & 4 ? 1 : 0);
    if (header != 0 && header != 2051) {
        return 0;
    }
    reader->ReadInventory();
    for (const auto& object : reader->objects) {
        g5r_CgmRecordCursor cursor(*reader, *object);
        try {
            g5r_cgm_layout_read_any(cursor, object->type, object->ChildCount());
        } catch (const Pcatiav5r::Binary::g5r_ReadError&) {
        }
    }
    // The record road on every object.
    std::vector<std::int32_t> keys;
    for (const auto& object : reader->objects) keys.push_back(object->key);
    for (const std::int32_t key : keys) {
        double range[2] = {};
        std::int32_t trailer[2] = {};
        St_curve_entity* curve = st_make<St_curve_entity>();
        if (g5r_cgm_read_space_curve(*reader, key, curve, range) == 1) {
            g5r_cgm_read_curve(*reader, key, curve, range, trailer);
        }
        st_free_curve_entity(curve);
        St_surface_entity* surface = st_make<St_surface_entity>();
        double box[4] = {-1e50, 1e50, -1e50, 1e50};
        std::int32_t type = 0;
        std::int32_t bases[2] = {};
        g5r_cgm_read_surface(*reader, key, surface, box, type, bases, data[0] >> 4);
        st_free_surface_entity(surface);
    }
    // The show stream reader over the same bytes, and the cell lists.
    g5r_cgm_read_show_stream(*reader, stream);
    g5r_CellList cells;
    for (std::size_t i = 0; i < reader->objects.size() && i < 64; ++i) {
        g5r_cgm_copy_children(*reader, cells, i);
    }
    g5r_cgm_state().reset();
    return 0;
}
