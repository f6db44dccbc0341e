/*
 * Packs text literals and symbol-with-leader annotations into nested tagged records, and unpacks
 * the text literals again. Numbers such as font, colour and line type are stored as decimal text.
 * The kind beside each untyped item pointer is the only sign of its real type, so builders and
 * readers must agree on it. A kind-816 annotation has two halves, the symbol in its item and the
 * leader in its record; building and copying replace both through the same two helpers. The
 * leader's style is derived from the annotation's header, which therefore has to be filled in
 * first.
 */
#include "kit/records/st_text_literal.h"

#include "kit/records/st_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Smallest buffer sizes in bytes, terminator included. They are not limits: a longer number gets a
// larger buffer.
constexpr std::size_t kNumberText = 5;
constexpr std::size_t kFontText = 15;

// The direction may be null, for a placement that is only a position; ref_direction is then not
// set.
St_kind_select* placement_2d(double x, double y, double z, const double* direction)
{
    auto* placement = st_make<St_axis2_placement_2d>();
    placement->location = st_new_coords_xyz(x, y, z);
    if (direction)
        placement->ref_direction =
            st_new_cartesian_point_xyz(direction[0], direction[1], direction[2]);
    auto* select = st_make<St_kind_select>();
    select->kind = 12;
    select->item = placement;
    return select;
}

// Nothing checks that kind fits the item, yet readers cast the pointer on the strength of kind
// alone. The select takes over the pointer as given, without copying.
St_select* select_of(int32_t kind, void* item)
{
    auto* select = st_make<St_select>();
    select->kind = kind;
    select->item = item;
    return select;
}

St_kind_select* kind_select_of(int32_t kind, void* item)
{
    auto* select = st_make<St_kind_select>();
    select->kind = kind;
    select->item = item;
    return select;
}

// Gives null for a missing select or another kind, so callers need a single null test before using
// the placement.
const St_axis2_placement_2d* placement_of(const St_kind_select* select)
{
    return select && select->kind == 12 ? static_cast<const St_axis2_placement_2d*>(select->item)
                                        : nullptr;
}

// Reverses st_sized_number_text. Missing text and text that does not start with a number both give
// 0, which cannot be told from a stored 0.
int32_t number_of(const char* text) { return text ? std::atoi(text) : 0; }

// The leader of a kind-816 record: a styled curve whose style comes from the
// record's own header.
void set_leader(St_kind816* record, St_kind_select* curve)
{
    // Line type, thickness and colour are read from the header at this moment; a later change to
    // the header does not reach the leader.
    auto* style = st_make<St_kind834>();
    style->font = st_make<St_curve_font_holder>();
    style->font->name = st_sized_number_text(record->header.line_type, kNumberText);
    style->width = static_cast<double>(record->header.thickness);
    style->colour = st_make<St_colour_record>();
    style->colour->name = st_sized_number_text(record->header.color_id, kNumberText);

    auto* assignment = st_make<St_style_assignment>();
    assignment->count = 1;
    assignment->styles = st_new_ptr_array<St_select>(1);
    assignment->styles[0] = select_of(834, style);

    auto* styled = st_make<St_styled_item>();
    styled->style_count = 1;
    styled->assignments = st_new_ptr_array<St_style_assignment>(1);
    styled->assignments[0] = assignment;
    // The curve is linked in, not copied, so the record owns it from here on and the caller must
    // not free it.
    styled->item = curve;

    // The old leader is released only now. A curve passed in must therefore be a new one and not
    // the one still held by this record.
    record->record = st_free_kind848(record->record);
    record->record = st_make<St_kind848>();
    record->record->kind = 811;
    record->record->element = styled;
}

// Replaces the annotation's symbol. The number is always stored; the text beside it is symbolText
// when given, otherwise the number in decimal.
void set_symbol(St_kind816* record, int32_t symbol, const char* symbolText, double x, double y,
                double z, double xScale, double yScale)
{
    auto* defined = st_make<St_rec_int_text>();
    defined->number = symbol;
    if (symbolText) {
        // Room for the whole text but at least five bytes: "12" gets 5, "1234567" gets 8.
        const std::size_t size = std::max(kNumberText, std::strlen(symbolText) + 1);
        defined->text = static_cast<char*>(st_alloc(size));
        st_set_bounded_text(defined->text, size, symbolText);
    } else {
        defined->text = st_sized_number_text(symbol, kNumberText);
    }
    auto* target = st_make<St_symbol_target>();
    target->placement = placement_2d(x, y, z, nullptr);
    target->x_scale = xScale;
    target->y_scale = yScale;
    auto* placed = st_make<St_kind821>();
    placed->symbol = select_of(801, defined);
    placed->target = target;
    // The old item goes only after the new one is complete, because symbolText may point into it.
    record->item = st_free_representation_item(record->item);
    record->item = kind_select_of(821, placed);
}

// A null result means the record holds no symbol. The symbol and target inside may still be null
// and are checked by the caller.
const St_kind821* symbol_of(const St_kind816* record)
{
    if (!record->item || record->item->kind != 821) return nullptr;
    return static_cast<const St_kind821*>(record->item->item);
}

// Counterpart of set_leader: accepts only the kind 811 that it writes.
const St_styled_item* leader_of(const St_kind816* record)
{
    if (!record->record || record->record->kind != 811) return nullptr;
    return static_cast<const St_styled_item*>(record->record->element);
}

}  // namespace

// Decimal text in a new buffer of at least minSize bytes, or null when the allocation fails. With
// minSize 5, the value 7 gets 5 bytes and -123456 gets 8.
char* st_sized_number_text(int32_t value, std::size_t minSize)
{
    // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 bytes
    // always suffice.
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
    const std::size_t size = std::max(minSize, static_cast<std::size_t>(length) + 1);
    auto* text = static_cast<char*>(st_alloc(size));
    if (text) std::memcpy(text, digits, static_cast<std::size_t>(length) + 1);
    return text;
}

// Builds a complete literal, then frees the old *result and puts the new one in its place. *result
// must therefore be null or a valid select on entry, never uninitialised.
void st_build_text_literal(St_select** result, const char* text, double height, double width,
                           int32_t font, double angle1, double angle2, int32_t secondStyleMode,
                           int32_t vertical, double x, double y, double z, int32_t colour)
{
    if (!result) return;
    // The second style exists only for a nonzero mode; its mere presence is what the reader tests
    // first.
    const int32_t styles = secondStyleMode != 0 ? 2 : 1;
    auto* assignment = st_make<St_style_assignment>();
    assignment->count = styles;
    assignment->styles = st_new_ptr_array<St_select>(styles);

    auto* colourText = st_make<St_named_element>();
    colourText->text = st_sized_number_text(colour, kNumberText);
    auto* colourRecord = st_make<St_colour_record>();
    colourRecord->kind = 809;
    colourRecord->element = colourText;
    auto* holder = st_make<St_colour_holder>();
    holder->colour = colourRecord;

    St_kind868* style = st_new_kind868();
    // The order in this array is a contract with st_get_text_literal, which reads width from 0,
    // height from 1 and the angles from 3 and 4. Width comes before height here, the reverse of
    // the parameter order.
    const double values[8] = {width, height, 0.0, angle1, angle2, angle2, x, y};
    std::memcpy(style->values, values, sizeof values);
    style->character_style = select_of(827, holder);
    assignment->styles[0] = select_of(868, style);

    if (styles == 2) {
        static constexpr double kAlongX[3] = {1.0, 0.0, 0.0};
        static constexpr double kAlongY[3] = {0.0, 1.0, 0.0};
        auto* second = st_make<St_kind867>();
        // Mode 1 is stored as the X direction and any other nonzero mode as Y. Reading gives 1 for
        // X and -1 for Y, so a mode of 2 comes back as -1.
        second->placement = placement_2d(x, y, z, secondStyleMode == 1 ? kAlongX : kAlongY);
        assignment->styles[1] = select_of(867, second);
    }

    auto* textRecord = st_make<St_kind864>();
    // Copied before the old literal is freed below, so text may point into that literal. Null is
    // stored as empty text.
    textRecord->text = st_copy_text(text ? text : "");
    static constexpr double kHorizontal[3] = {1.0, 0.0, 0.0};
    static constexpr double kVertical[3] = {0.0, 1.0, 0.0};
    // The orientation has no flag of its own: it is kept as the direction of the text's placement,
    // Y for vertical and X for horizontal, and is recovered from there.
    textRecord->position = placement_2d(x, y, z, vertical != 0 ? kVertical : kHorizontal);
    auto* fontElement = st_make<St_kind862>();
    fontElement->text = st_sized_number_text(font, kFontText);
    textRecord->style = st_make<St_font_holder>();
    textRecord->style->kind = 862;
    textRecord->style->element = fontElement;

    auto* literal = st_make<St_styled_item>();
    literal->style_count = 1;
    literal->assignments = st_new_ptr_array<St_style_assignment>(1);
    literal->assignments[0] = assignment;
    literal->item = kind_select_of(864, textRecord);

    *result = st_free_text_or_character(*result);
    *result = select_of(844, literal);
}

// Every output is optional. A value whose record is absent or of another kind is left as it was,
// so callers should preset their defaults; a select that is no text literal changes nothing at
// all. Only secondStyleDirection and vertical are reset to 0 once the select is accepted.
void st_get_text_literal(const St_select* select, char* text, std::size_t textSize, double* height,
                         double* width, int32_t* font, double* angle1, double* angle2,
                         int32_t* secondStyleDirection, int32_t* vertical, double* x, double* y,
                         double* z, int32_t* colour)
{
    if (!select || select->kind != 844 || !select->item) return;
    const auto* literal = static_cast<const St_styled_item*>(select->item);
    const St_kind864* textRecord = literal->item && literal->item->kind == 864
                                       ? static_cast<const St_kind864*>(literal->item->item)
                                       : nullptr;
    const St_style_assignment* assignment =
        literal->assignments && literal->style_count > 0 ? literal->assignments[0] : nullptr;
    const St_select* first =
        assignment && assignment->styles && assignment->count > 0 ? assignment->styles[0] : nullptr;
    const St_kind868* style =
        first && first->kind == 868 ? static_cast<const St_kind868*>(first->item) : nullptr;

    if (text && textSize > 0 && textRecord) st_set_bounded_text(text, textSize, textRecord->text);
    if (style) {
        if (height) *height = style->values[1];
        if (width) *width = style->values[0];
        if (angle1) *angle1 = style->values[3];
        if (angle2) *angle2 = style->values[4];
    }
    if (font && textRecord && textRecord->style && textRecord->style->kind == 862) {
        const auto* element = static_cast<const St_kind862*>(textRecord->style->element);
        if (element) *font = number_of(element->text);
    }
    if (secondStyleDirection) {
        *secondStyleDirection = 0;
        // Three results: 0 without a second style, 1 when its direction is exactly X, -1 for
        // anything else, including a second style of another kind or without a direction. The
        // exact comparison works for built literals because they store exactly 1.0 and 0.0.
        if (assignment && assignment->count > 1 && assignment->styles) {
            *secondStyleDirection = -1;
            const St_select* second = assignment->styles[1];
            const auto* kind867 = second && second->kind == 867
                                      ? static_cast<const St_kind867*>(second->item)
                                      : nullptr;
            const St_axis2_placement_2d* placement =
                kind867 ? placement_of(kind867->placement) : nullptr;
            if (placement && placement->ref_direction && placement->ref_direction->x == 1.0 &&
                placement->ref_direction->y == 0.0)
                *secondStyleDirection = 1;
        }
    }
    const St_axis2_placement_2d* position =
        textRecord ? placement_of(textRecord->position) : nullptr;
    if (vertical) {
        *vertical = 0;
        // A tolerance of 1e-10 is allowed here, so a Y direction with slight rounding still reads
        // as vertical.
        if (position && position->ref_direction &&
            std::fabs(position->ref_direction->y - 1.0) < 1e-10 &&
            std::fabs(position->ref_direction->x) < 1e-10)
            *vertical = 1;
    }
    // The position comes from the text's placement, not from the copies of x and y in the style
    // values, which have no z.
    if (position && position->location) {
        if (x) *x = position->location->x;
        if (y) *y = position->location->y;
        if (z) *z = position->location->z;
    }
    // The colour number sits at the end of a chain from style to holder to colour record to named
    // element, and each link is checked before the next is followed.
    if (colour && style && style->character_style && style->character_style->kind == 827) {
        const auto* holder = static_cast<const St_colour_holder*>(style->character_style->item);
        const St_colour_record* record = holder ? holder->colour : nullptr;
        const auto* element = record && record->kind == 809
                                  ? static_cast<const St_named_element*>(record->element)
                                  : nullptr;
        if (element) *colour = number_of(element->text);
    }
}

// Sets the symbol at (x, y, z) and a leader that starts there: a polyline for radius 0, otherwise
// an arc of that radius. The record's header must already hold the line type, thickness and
// colour.
void st_build_annotation_text(St_kind816* record, double xScale, double yScale, double x, double y,
                              double z, double radius, int32_t pointCount, int32_t symbol,
                              const double* xs, const double* ys, double z2)
{
    if (!record) return;
    set_symbol(record, symbol, nullptr, x, y, z, xScale, yScale);
    const bool hasPoints = pointCount > 0 && xs && ys;
    St_kind_select* curve = nullptr;
    if (radius == 0.0) {
        auto* polyline = st_make<St_polyline>();
        // The start point comes on top of the given ones: three points make a polyline of four,
        // and none makes a polyline of the start point alone. The given points lie at height z2,
        // the start at z.
        const int32_t count = (hasPoints ? pointCount : 0) + 1;
        polyline->count = count;
        polyline->points = st_new_ptr_array<St_coords>(count);
        polyline->points[0] = st_new_coords_xyz(x, y, z);
        for (int32_t i = 1; i < count; ++i)
            polyline->points[i] = st_new_coords_xyz(xs[i - 1], ys[i - 1], z2);
        curve = kind_select_of(101, polyline);
    } else {
        auto* circle = st_new_circle();
        circle->first = radius;
        static constexpr double kAlongX[3] = {1.0, 0.0, 0.0};
        circle->position = placement_2d(0.0, 0.0, 0.0, kAlongX);
        // placement_2d builds its location from three coordinates, so the circle's centre is
        // marked as two-dimensional afterwards. The cast holds because placement_2d always wraps
        // this placement type.
        static_cast<St_axis2_placement_2d*>(circle->position->item)->location->dimension = 2;
        auto* trimmed = st_make<St_trimmed_curve>();
        trimmed->basis_curve = st_new_curve_entity();
        trimmed->basis_curve->kind = 111;
        trimmed->basis_curve->item = circle;
        // The arc is limited by points only, with no angles set. Just the first of the given
        // points is used, as the arc's end, and it takes the height z instead of z2.
        trimmed->trim1[0].set_point(st_new_coords_xyz(x, y, z));
        // Without an end point the arc ends where it starts.
        trimmed->trim2[0].set_point(hasPoints ? st_new_coords_xyz(xs[0], ys[0], z)
                                              : st_new_coords_xyz(x, y, z));
        curve = kind_select_of(130, trimmed);
    }
    set_leader(record, curve);
}

// Copies by rebuilding: the values are read out of src and passed through the same helpers that
// build a new annotation, so dst gets records of its own.
void st_copy_kind816(St_kind816* dst, const St_kind816* src)
{
    if (!dst || !src) return;
    const St_kind821* symbol = symbol_of(src);
    const St_styled_item* leader = leader_of(src);
    const auto* defined = symbol && symbol->symbol && symbol->symbol->kind == 801
                              ? static_cast<const St_rec_int_text*>(symbol->symbol->item)
                              : nullptr;
    const St_axis2_placement_2d* target =
        symbol && symbol->target ? placement_of(symbol->target->placement) : nullptr;
    // A rebuild needs both halves, the symbol with its placed target and the leader with its
    // curve. If any piece is absent, the whole copy is handed to st_copy_kind816_style and nothing
    // is rebuilt here.
    if (!defined || !target || !target->location || !leader || !leader->item) {
        st_copy_kind816_style(dst, src);
        return;
    }
    // The header has to be copied before set_leader runs, since the new leader's style is made
    // from dst's header and not from the style stored in src's leader.
    st_copy_header(&dst->header, &src->header);
    set_symbol(dst, defined->number, defined->text, target->location->x, target->location->y,
               target->location->z, symbol->target->x_scale, symbol->target->y_scale);
    St_kind_select* curve = nullptr;
    // Trimmed curves and polylines are copied into new records of their own type, any other kind
    // through the general item copy. In each case set_leader receives a separate curve that dst
    // can own.
    if (leader->item->kind == 130) {
        auto* trimmed = st_make<St_trimmed_curve>();
        st_copy_trimmed_curve(trimmed, static_cast<const St_trimmed_curve*>(leader->item->item));
        curve = kind_select_of(130, trimmed);
    } else if (leader->item->kind == 101) {
        auto* polyline = st_make<St_polyline>();
        st_copy_polyline(polyline, static_cast<const St_polyline*>(leader->item->item));
        curve = kind_select_of(101, polyline);
    } else {
        curve = st_dup_with(leader->item, st_make<St_kind_select>, st_copy_representation_item);
    }
    set_leader(dst, curve);
}
