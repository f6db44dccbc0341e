// A record-road face's identity and graphic values, and the data a face
// read takes from outside its loops: the box a fin on a cone stores.
#include <cstdio>

#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_cursor.h"
#include "kit/cgm/g5r_cgm_record_face_parts.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/spec/g5r_corresp_reader.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;

void g5r_cgm_read_graphic_props(g5r_CgmReader& reader, std::int32_t key, St_header& header)
{
    const g5r_CgmObjectLook values = g5r_cgm_object_look(reader, key);
    if (values.colorId >= 0) header.color_id = values.colorId;
    if (values.layer != -1) header.layer = values.layer;
    if (values.lineType != -1) header.line_type = values.lineType;
    if (values.thickness != -1) header.thickness = values.thickness;
}

void g5r_cgm_set_face_header(g5r_CgmReader& reader, std::int32_t key, std::int32_t index,
                             St_header& header)
{
    const g5r_CgmState& state = g5r_cgm_state();
    header.source_id = key;
    std::int32_t id = 0;
    if (state.correspNames != 0 && g5r_corresp_query_id(key, id)) header.source_id = id;
    if (state.faceNaming != 0 && index >= 0)
        std::snprintf(header.name, sizeof header.name, "F_%d", index);
    g5r_cgm_read_graphic_props(reader, key, header);
}

bool g5r_cgm_read_param_box(g5r_CgmReader& reader, std::int32_t key, double box[4])
{
    g5r_CgmObject* object = reader.LoadObject(key);
    if (!object) return false;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        double read[4];
        for (double& value : read) value = in.ReadPackedDouble();
        for (int i = 0; i < 4; ++i) box[i] = read[i];
        return true;
    } catch (const g5r_ReadError& error) {
        // Each reading of a face asks its fins' boxes several times: one
        // line per fin.
        if (reader.failedBoxes.insert(key).second)
            reader.Problem(g5r_format("box of fin %d: ", key) + error.what());
        return false;
    }
}
