/*
 * Stores style, line and line-byte values on objects of a CGM table and hands them back one object
 * at a time. A write starts at one key and goes down through the children until it meets objects
 * that hold values themselves. A read leaves the caller's variable alone when nothing is stored or
 * g5r_spec_is_loaded() is not 1, so callers preset their defaults, as g5r_cgm_object_look does
 * with its -1 fields. Writing does not depend on that flag.
 */
#include "kit/cgm/g5r_cgm_graphics.h"

#include <unordered_map>

#include "kit/base/kit_color_services.h"
#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/spec/g5r_spec_cst_load.h"

namespace {

constexpr int kNotInTable = 2002;
// A damaged table cannot make the walk down the children endless.
constexpr int kMaxDepth = 16;

// walked: the least depth each object was reached at. The values are the
// same all through one walk, so an object shared by several parents (edges
// by faces, vertices by edges) is done once per depth, not once per path.
int Apply(g5r_CgmReader& reader, std::int32_t key, std::int32_t style, std::int32_t line,
          std::int8_t lineByte, int depth, std::unordered_map<std::int32_t, int>& walked)
{
    g5r_CgmObject* object = reader.FindObject(key);
    if (!object) {
        return 0;
    }
    // A second visit at the same or a greater depth ends here, which also stops cycles. A visit at
    // a smaller depth must go on: an object first met at depth 16 had its children left out, and
    // meeting it again at depth 3 reaches them.
    const auto [at, first] = walked.try_emplace(key, depth);
    if (!first) {
        if (at->second <= depth) return 1;
        at->second = depth;
    }
    bool cell = false;
    switch (g5r_CgmType{object->type}) {
        case g5r_CgmType::MacroPoint:
        case g5r_CgmType::CloudBody:
        case g5r_CgmType::Vertex:
        case g5r_CgmType::Edge:
        case g5r_CgmType::Face:
            cell = true;
            break;
        default:
            break;
    }
    if (cell) {
        if (!object->graphics) {
            object->graphics = std::make_unique<g5r_CgmGraphicValues>();
        }
        if (style != 0) object->graphics->style = style;
        if (line != 0) object->graphics->line = line;
        // The -1 test also keeps 255 out of the store, the value the getter takes as unset.
        if (lineByte != -1) object->graphics->lineByte = static_cast<std::uint8_t>(lineByte);
        if (object->type != g5r_CgmType::Vertex) {
            return 1;
        }
    }
    // Vertices and every other object pass the values on to their children.
    if (depth < kMaxDepth) {
        // The recursion adds to walked and may rehash it, so the iterator taken above must not be
        // used from here on. Child keys without an object are passed over.
        for (const std::int32_t child : object->children) {
            Apply(reader, child, style, line, lineByte, depth + 1, walked);
        }
    }
    return 1;
}

}  // namespace

int g5r_cgm_get_object_style_value(const g5r_CgmReader& reader, std::int32_t key,
                                   std::int32_t& style)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    if (!object) {
        return kNotInTable;
    }
    if (g5r_spec_is_loaded() == 1 && object->graphics && object->graphics->style != -1) {
        style = object->graphics->style;
    }
    return 0;
}

int g5r_cgm_get_object_line_values(const g5r_CgmReader& reader, std::int32_t key,
                                   std::int32_t& line, std::int32_t& lineByte)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    if (!object) {
        return kNotInTable;
    }
    if (g5r_spec_is_loaded() == 1 && object->graphics) {
        if (object->graphics->line != -1) line = object->graphics->line;
        if (object->graphics->lineByte != 255) {
            // The stored byte is unsigned, so 200 comes back as -56.
            lineByte = static_cast<std::int8_t>(object->graphics->lineByte);
        }
    }
    return 0;
}

int g5r_cgm_apply_graphic_values(g5r_CgmReader& reader, std::int32_t key, std::int32_t,
                                 std::int32_t style, std::int32_t line, std::int8_t lineByte)
{
    std::unordered_map<std::int32_t, int> walked;
    return Apply(reader, key, style, line, lineByte, 0, walked);
}

g5r_CgmObjectLook g5r_cgm_object_look(const g5r_CgmReader& reader, std::int32_t key)
{
    g5r_CgmObjectLook values;
    if (g5r_current_cgm_reader() == &reader) {
        Kit_RGB colour;
        if (g5r_cgm_read_object_color(key, colour, values.layer) == 0) {
            values.colorId = kit_color_table_get_id(colour);
        }
    }
    // The status is not needed: for an unknown key both fields keep their -1.
    g5r_cgm_get_object_line_values(reader, key, values.lineType, values.thickness);
    return values;
}

int g5r_color_id_from_rgba(int red, int green, int blue, int alpha)
{
    return kit_color_table_get_id_rgba(red, green, blue, alpha);
}

int g5r_color_id_from_rgb(const Kit_RGB& colour) { return kit_color_table_get_id(colour); }
