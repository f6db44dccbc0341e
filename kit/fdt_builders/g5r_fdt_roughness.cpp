// Roughness symbols of both presentation forms: rich-text strings with the
// options packed in one integer ("DftRough"), or linked text objects with
// three option attributes ("DrwRough"). Both fill nine text slots and
// leave the rest to the layout.
#include <cmath>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/base/kit_rgb.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/fdt_builders/g5r_fdt_builder_support.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/text/g5r_char_style.h"
#include "kit/text/g5r_rich_text.h"
#include "kit/text/g5r_text_layout.h"
#include "kit/text/g5r_text_place.h"
#include "kit/text/g5r_text_placement.h"
#include "kit/text/g5r_text_readers.h"

using namespace g5r_fdt_support;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr char16_t kPerpendicular = 0x22A5;

// "Texts" index -> slot.
constexpr int kDftSlots[g5r_kRoughSlotCount] = {
    g5r_kRoughModeSlot,  g5r_kRoughText5Slot, g5r_kRoughText6Slot,
    g5r_kRoughContactSlot, g5r_kRoughText4Slot, g5r_kRoughText3Slot,
    g5r_kRoughTypeSlot,  g5r_kRoughText1Slot, g5r_kRoughText2Slot};

// Accepts the same seven characters that g5r_fdt_read_rough_mode can produce, so both presentation
// forms share one set of lay symbols.
bool IsLaySymbol(char16_t c)
{
    return c == u'=' || c == u'C' || c == u'M' || c == u'P' || c == u'R' || c == u'X' ||
           c == kPerpendicular;
}

// The integer of the attribute's first value; -1001 when there is none.
int FirstInteger(const g5r_SpecObject* object, const char* name, int& value)
{
    // On failure `value` is left as it was, so a default set by the caller beforehand survives.
    const g5r_SpecValue* first = First(object, name, g5r_kValueInteger);
    if (first == nullptr) return -1001;
    value = first->integer;
    return 0;
}

// Gives an empty slot a default box that still has the placement's direction. This matters because
// the layout takes its axes from the Text3 slot, whether or not that slot has any text.
void TurnedDefaultBoxes(g5r_StyledTextEntry& entry, double angle)
{
    entry.first = Kit_OrientedBox();
    entry.first.Rotate(angle);
    entry.second = entry.first;
}

}  // namespace

// A missing attribute leaves `position` at 1, not at the caller's earlier value. A caller that
// wants another default has to set it again after a failure.
int g5r_ann_read_anchor_position(const g5r_SpecObject* object, int& position)
{
    position = 1;
    return FirstInteger(object, "AnchorPosition", position);
}

// Splits a position into a group of ten, returned in `bucket`, and an anchor from 0 to 8. The
// units digit counts down the columns from 1 to 9, while anchors count along the rows, so the
// switch swaps the two orders. Position 36 gives bucket 30 and anchor 7, the bottom middle.
// Positions below 2 or above 39 give anchor 0.
int g5r_anchor_from_position(int position, int& bucket)
{
    // The comparisons are strict, so 30 still belongs to bucket 20 and 31 is the first in bucket
    // 30.
    bucket = position > 30 ? 30 : position > 20 ? 20 : position > 10 ? 10 : 0;
    if (position < 2 || position > 39) return 0;
    switch (position % 10) {
        case 2:
            return 3;
        case 3:
            return 6;
        case 4:
            return 1;
        case 5:
            return 4;
        case 6:
            return 7;
        case 7:
            return 2;
        case 8:
            return 5;
        case 9:
            return 8;
        default:
            return 0;
    }
}

// The result is what the layout takes as `type`. Values 2, 3 and 4 map to 3, 2 and 1, and other
// values to 0.
int g5r_fdt_read_rough_contact_area(const g5r_SpecObject* object, int& type)
{
    type = 0;
    int value = 0;
    if (FirstInteger(object, "RoughContactArea", value) != 0) return -1001;
    type = value == 2 ? 3 : value == 3 ? 2 : value == 4 ? 1 : 0;
    return 0;
}

// The result is what the layout takes as `mode`, although the attribute is called "RoughType".
// Values 2 and 3 map to 1 and 2, and other values to 0.
int g5r_fdt_read_rough_type(const g5r_SpecObject* object, int& mode)
{
    mode = 0;
    int value = 0;
    if (FirstInteger(object, "RoughType", value) != 0) return -1001;
    mode = value == 2 ? 1 : value == 3 ? 2 : 0;
    return 0;
}

int g5r_fdt_read_rough_mode(const g5r_SpecObject* object, char16_t& symbol)
{
    symbol = 0;
    int value = 0;
    if (FirstInteger(object, "RoughMode", value) != 0) return -1001;
    constexpr char16_t kLay[] = {u'M', u'C', u'R', u'P', u'X', u'=', kPerpendicular};
    // Value 2 picks M and value 8 the perpendicular sign. A value outside the range leaves 0,
    // which the builder turns into an empty text, and still counts as a successful read.
    if (value >= 2 && value <= 8) symbol = kLay[value - 2];
    return 0;
}

// Chooses the reader by the object's class. A null object or any other class returns -1 with `out`
// cleared.
Kit_StatusValue g5r_fdt_build_roughness(const g5r_SpecObject* object,
                                        Kit_SmartPtr<Kit_Roughness>& out)
{
    out.Clear();
    if (object == nullptr) return -1;
    if (ClassIs(object, "DftRough")) return g5r_fdt_build_dft_rough(object, out);
    if (ClassIs(object, "DrwRough")) return g5r_fdt_build_drw_rough(object, out);
    return -1;
}

// Lays out the nine rich-text strings separately, sorts them into slots through kDftSlots, decodes
// the packed options and leaves the arrangement to g5r_fdt_layout_roughness. A string that is
// missing or fails to lay out empties its slot without failing the symbol.
Kit_StatusValue g5r_fdt_build_dft_rough(const g5r_SpecObject* object,
                                        Kit_SmartPtr<Kit_Roughness>& out)
{
    out.Clear();
    g5r_TextBlockPlacement placement;
    g5r_StyledTextTable entries;
    entries.resize(g5r_kRoughSlotCount);
    int position = 36;
    // The default is set again because the reader overwrites `position` with 1 before it fails.
    if (g5r_ann_read_anchor_position(object, position) != 0) position = 36;
    if (!g5r_ann_build_text_block(object, &placement, 1).isValid()) return -1;

    int global = 0;
    if (FirstInteger(object, "GlobalParameter", global) != 0) global = 0;
    // Bit 4 turns the symbol by half a turn. It has to be applied before the strings are laid out,
    // since they and the empty boxes take this angle.
    if ((global & 0x10) != 0) placement.angle += kPi;

    const g5r_SpecAttribute* texts = Find(object, "Texts");
    if (texts == nullptr) return -1;
    for (int index = 0; index < g5r_kRoughSlotCount; ++index) {
        g5r_StyledTextEntry& entry = entries[static_cast<std::size_t>(kDftSlots[index])];
        const g5r_SpecValue* value = Value(texts, index, g5r_kValueString);
        Kit_AnnotationTextList work;
        bool laidOut = false;
        if (value != nullptr) {
            const Kit_string rich(value->string->wide.c_str());
            Kit_RGB colour;
            int justification = 0;
            g5r_rtf_build_text_default(rich, entry.style, colour, justification);
            // Each string starts from a fresh copy, as the layout moves the placement it is given.
            g5r_TextBlockPlacement at = placement;
            laidOut = g5r_ann_build_text_from_rtf(rich, work, &at, nullptr).code() == 0;
        }
        if (!laidOut) {
            if (index != 0) TurnedDefaultBoxes(entry, placement.angle);
            continue;
        }
        const Kit_string joined = work.GetString();
        if (index == 0) {
            if (joined.len() == 0) continue;
            // The mode slot keeps a single character. A string that starts with anything but a lay
            // symbol becomes empty, though its boxes are still recorded.
            entry.text = IsLaySymbol(joined.at(0)) ? OneChar(joined.at(0)) : Kit_string("");
        } else {
            entry.text = joined;
        }
        g5r_ann_update_text_boxes(work);
        entry.first = work.GetOuterBox();
        entry.second = entry.first;
    }

    // Bits 0 and 1 select the mode, bits 2 and 3 the type. For 0x16 the low bits are 2, giving
    // mode 2, and the next two are 1, giving type 3; bit 4 is also set, so the symbol is turned.
    constexpr int kModes[4] = {0, 1, 2, 0};
    constexpr int kTypes[4] = {0, 3, 2, 1};
    const int mode = kModes[global & 0x3];
    const int type = kTypes[(global >> 2) & 0x3];
    int bucket = 0;
    placement.anchor = g5r_anchor_from_position(position, bucket);
    // Positions above 30, including the default 36, anchor on the axis through the tip of the V;
    // the others use the box around the whole sign.
    const int axisAnchored = bucket == 30 ? 0 : 1;
    g5r_fdt_layout_roughness(object, entries, mode, type, placement, axisAnchored, out);
    return 0;
}

// Builds the same slot table from linked text objects that share one text style. The subtext list
// and the three option attributes are required, while single subtexts may be missing.
Kit_StatusValue g5r_fdt_build_drw_rough(const g5r_SpecObject* object,
                                        Kit_SmartPtr<Kit_Roughness>& out)
{
    out.Clear();
    g5r_TextBlockPlacement placement;
    g5r_StyledTextTable entries;
    entries.resize(g5r_kRoughSlotCount);
    if (!g5r_ann_build_text_block(object, &placement, 1).isValid()) return -1;

    g5r_TextStyleRecord style;
    if (const g5r_SpecAttribute* styleAttribute = Find(object, "TextStyle")) {
        const g5r_SpecObject* linked = Link(styleAttribute, 0);
        // The "TextStyle" attribute itself may be absent, which leaves the default record in use.
        // Once present, it must link to a style that can be read.
        if (linked == nullptr) return -1;
        if (!g5r_ann_read_text_style(linked, style).isValid()) return -1;
        ApplyStyleColour(object, style, true);
    }
    // These changes come before the conversion to `frame` and before the subtexts are read, so
    // both work from the same adjusted style.
    style.charSpacing = 0.2;
    style.slant += kPi / 2.0;
    const Kit_TextStyle frame = style.ToKitTextStyle();

    const g5r_SpecAttribute* subtexts = Find(object, "SubtextList");
    if (subtexts == nullptr) return -1;
    int type = 0;
    int mode = 0;
    char16_t lay = 0;
    if (g5r_fdt_read_rough_contact_area(object, type) != 0 ||
        g5r_fdt_read_rough_type(object, mode) != 0 || g5r_fdt_read_rough_mode(object, lay) != 0)
        return -1;

    g5r_StyledTextEntry& modeEntry = entries[g5r_kRoughModeSlot];
    modeEntry.text = lay != 0 ? OneChar(lay) : Kit_string("");
    modeEntry.style = frame;
    const double height = frame.GetCharHeight();
    // The lay symbol is not laid out as text here, so there is nothing to measure; it gets a
    // square of one character height.
    modeEntry.first.Set(Kit_pnt(0.0, 0.0, 0.0), height, height, Kit_vec(1.0, 0.0, 0.0),
                        Kit_vec(0.0, 0.0, 1.0));
    modeEntry.second = modeEntry.first;

    // Entry k of the list fills slot 6 - k: entry 5 goes to slot 1 and entry 0 to slot 6.
    for (int k = 5; k >= 0; --k) {
        g5r_StyledTextEntry& entry = entries[static_cast<std::size_t>(6 - k)];
        entry.style = frame;
        const g5r_SpecObject* piece = Link(subtexts, k);
        Kit_AnnotationTextList work;
        if (piece != nullptr && g5r_ann_read_text_string(piece, work, &placement, &style) == 0) {
            entry.text = work.GetString();
            entry.first = work.GetOuterBox();
            entry.second = work.GetInnerBox();
        } else {
            entry.text = Kit_string("");
            // The turned box keeps the placement's direction available to the layout when a
            // subtext is absent or unreadable.
            TurnedDefaultBoxes(entry, placement.angle);
        }
    }
    g5r_fdt_layout_roughness(object, entries, mode, type, placement, 1, out);
    return 0;
}
