// What the direct road carries from a CGM object onto the kit entity made
// from it besides its geometry: colour, layer, point style and line values
// of the feature that made it, and the naming number that lets a host
// find the entity again after a re-read.
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_read_options.h"
#include "kit/spec/g5r_corresp_reader.h"

void g5r_CgmGeomDecoder::SetGraphicAttributes(std::int32_t key, Kit_Info& info) const
{
    const g5r_CgmObjectLook values = g5r_cgm_object_look(reader, key);
    if (values.colorId >= 0) info.SetColorId(values.colorId);
    if (values.layer != -1) info.SetLayer(values.layer);
    std::int32_t style = -1;
    g5r_cgm_get_object_style_value(reader, key, style);
    if (style != -1) {
        info.SetValue(Kit_string("PointType"), Kit_Val(static_cast<int>(style)));
        info.SetPointSymbolType(style);
    }
    if (values.lineType != -1) info.SetCurveLineType(values.lineType);
    if (values.thickness != -1) info.SetCurveThickNess(values.thickness);
    info.SetId(key);
}

void g5r_CgmGeomDecoder::SetNamingId(std::int32_t key, Kit_Info& info)
{
    std::int32_t id = -1;
    if (!g5r_corresp_query_id(key, id)) id = -1;
    info.SetValue(Kit_string("IdNaming"), Kit_Val(static_cast<int>(id)));
}

void g5r_CgmGeomDecoder::NamePointByCorresp(std::int32_t key, Kit_Info& info)
{
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    if (options == nullptr || options->correspIdentifier == 0 || key < 0) return;
    std::int32_t id = 0;
    if (g5r_corresp_query_id(key, id)) info.SetId(static_cast<int>(id));
}
