// Graphic values the feature tree puts on CGM objects (a style value, a
// line value and a line byte), and the getters that hand them out once the
// document's feature-tree data is read.
#pragma once

#include <cstdint>

class g5r_CgmReader;

// 2002 for a key not in the table; else 0, writing style only when the feature-tree
// data is read and the object has a style value.
int g5r_cgm_get_object_style_value(const g5r_CgmReader& reader, std::int32_t key,
                                   std::int32_t& style);
// As above for the line value and the (sign-extended) line byte.
int g5r_cgm_get_object_line_values(const g5r_CgmReader& reader, std::int32_t key,
                                   std::int32_t& line, std::int32_t& lineByte);
// Puts the values on points, tessellation roots, vertices, edges and faces;
// vertices and objects of other types (bodies, shells...) pass them on to
// their children. A style or line of 0 and a line
// byte of -1 leave the stored value. 0 for a key not in the table, else 1.
int g5r_cgm_apply_graphic_values(g5r_CgmReader& reader, std::int32_t key, std::int32_t unused,
                                 std::int32_t style, std::int32_t line, std::int8_t lineByte);

// What an object shows: its colour-table id and layer (read only for the
// current stream's objects: another stream's object under the same key would
// lend its colour), its line type and thickness; -1 where it has none.
struct g5r_CgmObjectLook {
    int colorId = -1;
    std::int32_t layer = -1;
    std::int32_t lineType = -1;
    std::int32_t thickness = -1;
};
g5r_CgmObjectLook g5r_cgm_object_look(const g5r_CgmReader& reader, std::int32_t key);

class Kit_RGB;

// The colour-table id of a colour given as four integers or as a colour.
int g5r_color_id_from_rgba(int red, int green, int blue, int alpha);
int g5r_color_id_from_rgb(const Kit_RGB& colour);
