// What the direct road carries from a CGM object onto the kit entity made
// from it besides its geometry: colour, layer, point style and line values
// of the feature that made it, and the naming number that lets a host
// find the entity again after a re-read.
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_read_options.h"
#include "kit/spec/g5r_corresp_reader.h"

void g5r_CgmGeomDecoder::SetGraphicAttributes(std::int32_t key, Kit_Info& info) const
{
    // The colour lookup answers for the current stream's objects: another
    // stream's object under the same key would lend its colour.
    if (g5r_cgm_get_current_reader() == &reader) {
        Kit_RGB colour;
        std::int32_t layer = -1;
        if (g5r_cgm_read_object_color(key, colour, layer) == 0) {
            const int id = kit_color_table_get_id(colour);
            if (id >= 0) info.SetColorId(id);
        }
        if (layer != -1) info.SetLayer(layer);
    }
    std::int32_t style = -1;
    g5r_cgm_get_object_style_value(reader, key, style);
    if (style != -1) {
        info.SetValue(Kit_string("PointType"), Kit_Val(static_cast<int>(style)));
        info.SetPointSymbolType(style);
    }
    std::int32_t line = -1, thickness = -1;
    g5r_cgm_get_object_line_values(reader, key, line, thickness);
    if (line != -1) info.SetCurveLineType(line);
    if (thickness != -1) info.SetCurveThickNess(thickness);
    info.SetId(key);
}

void g5r_CgmGeomDecoder::SetNamingId(std::int32_t key, Kit_Info& info)
{
    std::uint32_t number = 0;
    const int found = key >= 0 ? g5r_corresp_query(static_cast<std::uint32_t>(key), number) : -1;
    // Numbers beyond the int range are no numbers a host can hold.
    const int id = found == 0 && number <= 0x7fffffffu ? static_cast<int>(number) : -1;
    info.SetValue(Kit_string("IdNaming"), Kit_Val(id));
}

void g5r_CgmGeomDecoder::NamePointByCorresp(std::int32_t key, Kit_Info& info)
{
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    if (options == nullptr || options->correspIdentifier == 0 || key < 0) return;
    std::uint32_t number = 0;
    if (g5r_corresp_query(static_cast<std::uint32_t>(key), number) == 0 && number <= 0x7fffffffu) {
        info.SetId(static_cast<int>(number));
    }
}
