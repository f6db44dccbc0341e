// CGR records that come without a container: the buffer of a drawing view,
// and the tube nodes (types 99 and 101) in every reader mode. The first byte
// chooses the reader and, for the nodes, the release.
#include <cstddef>
#include <cstdint>
#include <span>

#include "kit/base/kit_tab.h"
#include "kit/cgr/g5r_cgr_drawing.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

void ReadTubeNode(std::span<const std::uint8_t> bytes, std::uint8_t choice)
{
    const int releases[] = {13, 14, 17, 19};
    for (const int options : {g5r_kCgrBuildDrawing, g5r_kCgrBuild, g5r_kCgrColour, g5r_kCgrIndex}) {
        g5r_CgrReader reader;
        reader.release = releases[(choice >> 1) % 4];
        reader.options = options;
        reader.byteOrder = 1;
        reader.in.Init(bytes);
        reader.in.SetByteOrder(1);
        Pcgrr::Cgr_node node;
        node.Geometry();
        try {
            if (choice % 2 == 0) {
                g5r_cgr_read_node_99(reader, &node);
            } else {
                g5r_cgr_read_node_101(reader, &node);
            }
        } catch (const Pcatiav5r::Binary::g5r_ReadError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    if (choice < 128) {
        ReadTubeNode(bytes, choice);
    } else {
        g5r_reader().Init(bytes);
        Kit_tab<St_polyline*> polylines;
        g5r_cgr_read_embedded(polylines);
        for (St_polyline* polyline : polylines) st_free_entity(101, polyline);
        g5r_v5_state().reset();
    }
    kit_reading_diagnostics().Clear();
    return 0;
}
