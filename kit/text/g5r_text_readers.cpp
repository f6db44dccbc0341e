/*
 * Turns the text attributes of spec objects into annotation texts, text records and view entities.
 * One path measures the "TextString" entries into a Kit_AnnotationTextList; the other reads one
 * position and style for a drawing text, turns the placement if needed, and hands both to its
 * subtexts, which append literals to one shared composite. Both paths let an object's own style
 * replace the one handed down. A separate routine walks the "DrwTextList" of a view. List entries
 * that cannot be used are skipped, so one bad entry does not end the read.
 */
#include "kit/text/g5r_text_readers.h"

#include <cstdint>
#include <limits>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_view.h"
#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_header.h"
#include "kit/records/st_record_tables.h"
#include "kit/records/st_text_literal.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/text/g5r_char_style.h"
#include "kit/text/g5r_text_measure.h"
#include "kit/text/g5r_text_place.h"
#include "kit/text/g5r_text_placement.h"
#include "kit/v5/g5r_doc_context.h"

namespace {

// Half pi, in radians like the placement angle it is passed beside.
constexpr double kUpright = 1.5707963267948966;

// The string value of "TextString" entry i; an entry that does not lead to
// a string is skipped by the callers.
const g5r_SpecValue* TextEntry(const g5r_SpecObject* object, int index)
{
    const g5r_SpecValue* value = nullptr;
    if (g5r_spec_read_list_item_link(object, "TextString", index, value) != 1 || !value)
        return nullptr;
    if (value->kind != g5r_kValueString || !value->string)
        return nullptr;
    return value;
}

// The object's own style, read over the constructor defaults, when its
// "TextStyle" holds an object first; else the given one.
g5r_TextStyleRecord OwnStyle(const g5r_SpecObject* object, const g5r_TextStyleRecord& given)
{
    g5r_SpecAttribute* attribute = nullptr;
    g5r_spec_find_attribute(object, "TextStyle", attribute);
    if (!g5r_spec_attribute_get_value(attribute, 0, g5r_kValueObjectLink))
        return given;
    // Nothing of the given style is merged in: what the object's style leaves unset keeps the
    // constructor default, not the inherited value.
    g5r_TextStyleRecord fresh;
    g5r_ann_read_text_style(g5r_spec_attribute_get_entry(attribute, 0)->object, fresh);
    return fresh;
}

}  // namespace

int g5r_spec_attribute_value_count(const g5r_SpecAttribute* attribute, int& count)
{
    // Zeroed before the test, so the count is defined on failure too.
    count = 0;
    if (!attribute || attribute->ValueCount() <= 0)
        return 0;
    count = attribute->ValueCount();
    return 1;
}

int g5r_text_font_id(const g5r_TextStyleRecord& style)
{
    int32_t id = 0;
    // Interning makes the id depend on the name alone: styles that differ in height or colour
    // share it.
    const std::string name = style.fontName.Utf8();
    st_intern_string(name.c_str(), &id);
    return id;
}

int g5r_ann_read_text_string(const g5r_SpecObject* object, Kit_AnnotationTextList& list,
                             const g5r_TextBlockPlacement* placement,
                             const g5r_TextStyleRecord* defaultStyle)
{
    list.Clear();
    g5r_SpecAttribute* strings = nullptr;
    if (!g5r_spec_find_attribute(object, "TextString", strings))
        return -1001;
    const g5r_TextStyleRecord style =
        OwnStyle(object, defaultStyle ? *defaultStyle : g5r_TextStyleRecord{});
    // Of the placement just the angle is used; its position and anchor are not applied to these
    // texts.
    const double angle = placement ? placement->angle : 0.0;
    const Kit_pnt origin(0.0, 0.0, 0.0);
    const int count = strings->ValueCount();
    for (int i = 0; i < count; ++i) {
        const g5r_SpecValue* entry = TextEntry(object, i);
        if (!entry)
            continue;
        const Kit_string text(entry->string->wide.c_str());
        Kit_OrientedBox characterBox;
        Kit_OrientedBox textBox;
        // Anchor 4 is the middle of the row by row codes, which centres the boxes on the origin;
        // the text itself is then stored with anchor 6, bottom left.
        g5r_ann_text_extent(text, style, angle, characterBox, textBox, origin, 4, false);
        const int font = g5r_text_font_id(style);
        // Enters the colour into the kit's table; the id is not kept.
        g5r_color_id_from_rgba(style.colour.red(), style.colour.green(), style.colour.blue(), 255);
        Kit_AnnotationText annotationText;
        annotationText.Init(text, characterBox, textBox, 6, kit_text_type_value, 0,
                            Kit_SmartPtr<Kit_Info>(), style.ToKitTextStyle(), font);
        // Follows Init, which is what gives the text its info and style.
        annotationText.GetInfo()->SetFontId(font);
        annotationText.GetStyle().GetFont().Name() = style.fontName;
        list.AddText(annotationText);
    }
    return list.GetNumTexts() > 0 ? 0 : -1001;
}

bool g5r_ann_read_subtext_list(const g5r_SpecObject* object, St_kind866** composite)
{
    g5r_TextStyleRecord style;
    g5r_TextPlacement placement;
    if (g5r_ann_read_position(object, &placement) != 1)
        return false;
    // Turned once, before the loop, so that all subtexts share the same final angle and anchor.
    if (g5r_placement_auto_flip(&placement) == 0)
        return false;
    g5r_SpecAttribute* styleAttribute = nullptr;
    g5r_spec_find_attribute(object, "TextStyle", styleAttribute);
    if (!g5r_spec_attribute_get_value(styleAttribute, 0, g5r_kValueObjectLink))
        return false;
    g5r_ann_read_text_style(g5r_spec_attribute_get_entry(styleAttribute, 0)->object, style);
    g5r_SpecAttribute* subtexts = nullptr;
    g5r_spec_find_attribute(object, "SubtextList", subtexts);
    int count = 0;
    if (!g5r_spec_attribute_value_count(subtexts, count))
        return false;
    for (int i = 0; i < count; ++i) {
        // The placement goes by value and the style as a fallback, so one subtext cannot alter
        // what the next receives. The result is ignored: a subtext without usable strings does not
        // stop the others.
        if (g5r_spec_attribute_get_value(subtexts, i, g5r_kValueObjectLink))
            g5r_ann_read_subtext(g5r_spec_attribute_get_entry(subtexts, i)->object, composite,
                                 placement, &style);
    }
    // Means that the object could be read, not that a text was made: *composite may still be null
    // here.
    return true;
}

int g5r_ann_read_subtext(const g5r_SpecObject* object, St_kind866** composite,
                         g5r_TextPlacement placement, const g5r_TextStyleRecord* inherited)
{
    const g5r_TextStyleRecord style =
        OwnStyle(object, inherited ? *inherited : g5r_TextStyleRecord{});
    g5r_SpecAttribute* strings = nullptr;
    if (!g5r_spec_find_attribute(object, "TextString", strings) || !composite)
        return 0;
    const int n = strings->ValueCount();
    // Made even when no entry turns out usable; the end of the function releases it again if it
    // stayed empty.
    if (!*composite)
        *composite = st_new_rec_int_ptr_int_int_ptr();
    St_kind866* record = *composite;
    const int32_t old = record->count;
    bool grown = false;
    // Room is made for all n entries at once: with 3 items and 2 entries, 5 slots are allocated
    // and the 3 pointers copied. The bound is written as max - n because old + n could itself
    // overflow. If the test fails, the loop below does not run and the old array stays in place.
    if (n > 0 && old >= 0 && old <= std::numeric_limits<int32_t>::max() - n) {
        St_select** slots = st_new_ptr_array<St_select>(old + n);
        for (int32_t j = 0; j < old; ++j)
            slots[j] = record->items[j];
        // Frees the pointer array alone; the literals now belong to the new one.
        st_free(record->items);
        record->items = slots;
        record->count = old;
        grown = true;
    }
    int32_t next = old;
    int made = 0;
    const int font = g5r_text_font_id(style);
    const int colour =
        g5r_color_id_from_rgba(style.colour.red(), style.colour.green(), style.colour.blue(), 255);
    for (int i = 0; grown && i < n; ++i) {
        const g5r_SpecValue* entry = TextEntry(object, i);
        if (!entry)
            continue;
        const std::string& narrow = entry->string->text;
        const Kit_string text(narrow.c_str());
        double lineHeight = 0.0;
        double width = 0.0;
        Kit_pnt bottomLeft;
        Kit_pnt bottomRight;
        // Whatever the anchor, the literal is placed by the bottom left corner computed here; the
        // bottom right one is not used.
        g5r_ann_text_line_box(text, style, placement.anchor, placement.position, placement.angle,
                              lineHeight, width, bottomLeft, bottomRight);
        St_select* literal = nullptr;
        st_build_text_literal(&literal, narrow.c_str(), lineHeight, width, font, kUpright,
                              placement.angle, 0, 0, bottomLeft.x, bottomLeft.y, bottomLeft.z,
                              colour);
        if (!literal)
            continue;
        // The literal was built with the height of the line box, so the character height has to
        // travel as an attachment.
        g5r_ann_set_record_font_height(&style, literal);
        // The font id is also stored in the header's line_type field.
        literal->header.line_type = font;
        record->items[next++] = literal;
        // Raised per stored literal, so the count never takes in a slot left over from a skipped
        // entry. With 3 old items and one of 2 entries skipped it ends at 4, while the array has 5
        // slots.
        record->count = next;
        ++made;
    }
    if (made > 0)
        return 1;
    // Tests the whole record, not this call's share: a composite that already held texts from
    // earlier subtexts survives a call that adds none.
    if (record->count == 0) {
        st_free_kind866(record);
        *composite = nullptr;
    }
    return 0;
}

Kit_StatusValue g5r_ann_set_record_font_height(const g5r_TextStyleRecord* style,
                                               St_select* record)
{
    if (!record || !style)
        return Kit_StatusValue(0);
    // The previous attachment is released before the new one takes its place, so a repeated call
    // does not leak it.
    record->header.attribute = st_free_header_attribute(record->header.attribute);
    St_header_attribute* attribute = st_new_header_attribute();
    attribute->text = st_copy_text("FontHeight");
    attribute->values[0] = style->charHeight;
    record->header.attribute = attribute;
    return Kit_StatusValue(0);
}

Kit_AnnotationText g5r_ann_make_text(const Kit_string& text)
{
    Kit_AnnotationText made;
    // The boxes are empty and the font id is 0, so the text has no measured size until a builder
    // fills it.
    made.Init(text, Kit_OrientedBox(), Kit_OrientedBox(), 6, kit_text_type_undefined, 1,
              Kit_SmartPtr<Kit_Info>(), Kit_TextStyle(), 0);
    return made;
}

Kit_StatusValue g5r_drw_read_text_list(const g5r_SpecObject* dressUp,
                                       const Kit_SmartPtr<Kit_View>& view)
{
    g5r_SpecAttribute* list = nullptr;
    if (g5r_spec_find_attribute(dressUp, "DrwTextList", list) != 1 || !list)
        return -1;
    // An empty list is a normal result, 0, unlike the missing list above.
    int count = 0;
    if (g5r_spec_attribute_value_count(list, count) == 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        if (!g5r_spec_attribute_get_value(list, i, g5r_kValueObjectLink))
            continue;
        const g5r_SpecObject* element = g5r_spec_attribute_get_entry(list, i)->object;
        if (!element)
            continue;
        const g5r_GraphicProps* graphics = element->graphicProps.get();
        if (graphics && graphics->blanked == 1)
            continue;
        // An element without graphic properties counts as shown and is judged by layer 0.
        if (!g5r_doc_is_entity_visible(graphics ? graphics->layer : 0))
            continue;
        Kit_SmartPtr<Kit_2dEntity> built;
        // An element the builder rejects, or builds nothing for, is passed over and the rest are
        // still read.
        if (!g5r_drw_build_annotation_guarded(element, built, nullptr).isValid() || !built)
            continue;
        // Without a view the elements are still built, then dropped.
        if (view)
            view->AddEntity(Kit_SmartPtr<Kit_Entity>(built));
    }
    return 0;
}
