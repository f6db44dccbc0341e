// A CGM geometry stream: header, reader choice, object table, and every
// object read with its type's layout. The first input byte sets the
// unknown-version option and the ".NCGM" identifier list; the rest is the
// stream.
#include <cstddef>
#include <cstdint>
#include <span>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_show.h"
#include "kit/cgm/g5r_cgm_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    g5r_cgm_state().reset();
    g5r_cgm_state().newestLayoutOption = data[0] & 1;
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
    // The show stream reader over the same bytes, and the cell lists.
    g5r_cgm_read_show_stream(*reader, stream);
    g5r_CellList cells;
    for (std::size_t i = 0; i < reader->objects.size() && i < 64; ++i) {
        g5r_cgm_copy_children(*reader, cells, i);
    }
    g5r_cgm_state().reset();
    return 0;
}
