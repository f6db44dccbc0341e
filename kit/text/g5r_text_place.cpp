/*
 * Reads where an annotation text stands from a spec object's attributes, turns texts that would
 * read backwards, and re-measures or rotates finished texts. Two readers fill two kinds of
 * placement: one keeps the anchor in the spec's column-by-column code, the other converts it to
 * the row-by-row kit code. Each kind has its own auto-flip step, meant to run after reading,
 * because it consumes the orientation mode the reader stored and then clears it. The list
 * functions work later, on texts that already have boxes. The last function turns coordinate lists
 * into an annotation record.
 */
#include "kit/text/g5r_text_place.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/base/kit_transfo.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_text_literal.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/text/g5r_text_measure.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = 1e-8;

// Null means either that the attribute is absent or that its first value does not read as the
// wanted kind. `present` tells the two apart, which matters where an unreadable attribute must
// still stop the search for other names.
const g5r_SpecValue* First(const g5r_SpecObject* object, const char* name, int kind,
                           bool* present = nullptr)
{
    g5r_SpecAttribute* attribute = nullptr;
    const bool found = g5r_spec_find_attribute(object, name, attribute) != 0;
    if (present)
        *present = found;
    if (!found || !g5r_spec_attribute_get_value(attribute, 0, kind))
        return nullptr;
    return g5r_spec_attribute_get_entry(attribute, 0);
}

// Integers from files: wrap rather than overflow.
int Wrap(std::int64_t v)
{
    // Callers compute in 64 bits and only the low 32 are kept, so the smallest int minus 1 becomes
    // the largest int.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

// The point opposite through the box centre: 0 and 8 swap, 1 and 7 swap, 4 stays. This holds for
// column-wise and row-wise numbering alike, so both kinds of placement can use it. A code outside
// 0 to 8 becomes 0.
int MirrorAnchor(int code)
{
    return code >= 0 && code <= 8 ? 8 - code : 0;
}

// The spec anchor code; with `point`, "AnchorPoint" is read after
// "AnchorPosition".
int ReadSpecAnchor(const g5r_SpecObject* object, bool point)
{
    bool present = false;
    const g5r_SpecValue* v = First(object, "AnchorPosition", g5r_kValueInteger, &present);
    // The first name present decides, even when its value is unreadable (code 0). Stored codes
    // count from 1, hence the minus 1; the result is not limited to 0 to 8 here.
    if (present)
        return v ? Wrap(std::int64_t{v->integer} - 1) : 0;
    if (point) {
        v = First(object, "AnchorPoint", g5r_kValueInteger, &present);
        if (present)
            return v ? Wrap(std::int64_t{v->integer} - 1) : 0;
    }
    v = First(object, "AnchorPos", g5r_kValueInteger, &present);
    // The remainder keeps the sign: 9 gives 8, 11 gives 0, but 0 gives -1.
    if (present)
        return v ? static_cast<int>((std::int64_t{v->integer} - 1) % 10) : 0;
    // Without a single code, the column (three codes each) and the row, counted from the bottom,
    // are combined. Horizontal 1 with vertical 2 gives 3 + 2 - 2 = 3, top centre; vertical 0 gives
    // 5, bottom centre. A missing vertical value leaves the top row.
    int code = 0;
    if (const g5r_SpecValue* h = First(object, "HorzAnchor", g5r_kValueInteger))
        code = Wrap(3 * std::int64_t{h->integer});
    if (const g5r_SpecValue* vert = First(object, "VertAnchor", g5r_kValueInteger))
        code = Wrap(std::int64_t{code} + 2 - vert->integer);
    return code;
}

// The frame type of a frame descriptor number, and whether it was given
// with its flag (numbers from 50 on).
int FrameTypeOf(int descriptor, std::uint8_t& flag)
{
    flag = 0;
    if (descriptor >= 50) {
        flag = 1;
        descriptor -= 50;
    }
    if ((descriptor >= 0 && descriptor <= 10) || (descriptor >= 14 && descriptor <= 21))
        return descriptor;
    // Only 11 to 13 are renumbered. With the flag offset, 62 becomes 12 and then type 11, flag 1.
    // Negative and other unlisted numbers give 0.
    switch (descriptor) {
    case 11: return 13;
    case 12: return 11;
    case 13: return 12;
    default: return 0;
    }
}

const g5r_SpecValue* FrameDescriptor(const g5r_SpecObject* object)
{
    const g5r_SpecValue* frame = First(object, "GlobalTextFrame", g5r_kValueObjectLink);
    return frame ? First(frame->object, "DescriptNo", g5r_kValueInteger) : nullptr;
}

// Whether a text of that direction and angle is turned (mode 3 always,
// mode 4 when it reads leftwards or straight down); the new angle.
bool Flip(const Kit_pnt& direction, double angle, int mode, double& turned)
{
    const Kit_vec d = direction;
    const Kit_vec z(0.0, 0.0, 1.0);
    // The direction turned about z by the angle, which is the way the text really reads.
    const Kit_vec r = d * std::cos(angle) + z.Cross(d) * std::sin(angle);
    bool turn = mode == 3;
    if (mode == 4) {
        // The tolerance changes sign so that vertical texts fall on a definite side: at 270
        // degrees x is about 0 and the text is turned, at 90 degrees it stays, whatever the
        // rounding.
        const double t = r.y < -kTiny ? kTiny : -kTiny;
        turn = r.x < t;
    }
    if (turn) {
        const Kit_vec back = r * -1.0;
        const double norm = back.Norm();
        double c = norm > 0.0 ? back.x / norm : 1.0;
        // Rounding can push the cosine just past 1, where acos gives no number.
        c = std::fmax(-1.0, std::fmin(1.0, c));
        turned = std::acos(c);
        // acos covers only 0 to pi, so the sign comes from y. A text at 135 degrees points back
        // along (0.7, -0.7) and gets -45 degrees. The angle is counted from the x axis.
        if (back.y < 0.0)  // z of (1, 0, 0) x back
            turned = -turned;
    }
    return turn;
}

} // namespace

int g5r_anchor_to_kit(int specCode)
{
    // Swaps row and column: spec 3, top centre, is kit 1. The table is its own inverse.
    constexpr int kKit[9] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
    return specCode >= 0 && specCode <= 8 ? kKit[specCode] : 0;
}

// Gives the spec code as read, without conversion or range check, and does not consult
// "AnchorPoint".
int g5r_ann_read_anchor_code(const g5r_SpecObject* object, int* code)
{
    if (code)
        *code = ReadSpecAnchor(object, false);
    return 1;
}

// Unlike g5r_ann_read_anchor_code, this gives the kit code, so a spec code out of range ends as 0.
Kit_StatusValue g5r_ann_read_anchor(const g5r_SpecObject* object, int* code)
{
    if (code)
        *code = g5r_anchor_to_kit(ReadSpecAnchor(object, true));
    return Kit_StatusValue(0);
}

int g5r_ann_read_position(const g5r_SpecObject* object, g5r_TextPlacement* placement)
{
    if (!placement)
        return 0;
    g5r_TextPlacement& p = *placement;
    // Starting from defaults means that nothing from an earlier read survives where an attribute
    // is missing.
    p = g5r_TextPlacement{};
    if (const g5r_SpecValue* v = First(object, "AnnPositionX", g5r_kValueReal))
        p.position.x = v->real;
    if (const g5r_SpecValue* v = First(object, "AnnPositionY", g5r_kValueReal))
        p.position.y = v->real;
    if (const g5r_SpecValue* v = First(object, "AnnAngle", g5r_kValueReal))
        p.angle = v->real * kPi / 180.0;
    // An AutoFlip of 1 outranks the global parameter, whose bits 8 and 9 hold the mode otherwise:
    // 0x300 gives 3.
    const g5r_SpecValue* flip = First(object, "AutoFlip", g5r_kValueInteger);
    if (flip && flip->integer == 1)
        p.orientationMode = 4;
    else if (const g5r_SpecValue* v = First(object, "TextGlobalParameter", g5r_kValueInteger))
        p.orientationMode = static_cast<int>((static_cast<std::uint32_t>(v->integer) >> 8) & 3u);
    else
        p.orientationMode = 0;
    p.anchor = ReadSpecAnchor(object, false);
    if (const g5r_SpecValue* d = FrameDescriptor(object))
        p.frameDescriptor = d->integer;
    p.direction = Kit_vec(1.0, 0.0, 0.0);
    p.referenceDirection = Kit_vec(1.0, 0.0, 0.0);
    const g5r_SpecValue* ref = First(object, "OrientationReference", g5r_kValueInteger);
    p.orientationReference = ref ? ref->integer : 1;
    return 1;
}

// The placement is not reset first: apart from z, which becomes 0, a missing position or angle
// keeps the caller's value. The anchor is stored as a kit code and the frame number as a
// translated type, unlike in g5r_ann_read_position.
Kit_StatusValue g5r_ann_build_text_block(const g5r_SpecObject* object,
                                         g5r_TextBlockPlacement* placement, int kind)
{
    if (!placement)
        return Kit_StatusValue(0);
    g5r_TextBlockPlacement& p = *placement;
    auto readPosition = [&p](const g5r_SpecObject* from) {
        if (const g5r_SpecValue* v = First(from, "AnnPositionX", g5r_kValueReal))
            p.position.x = v->real;
        if (const g5r_SpecValue* v = First(from, "AnnPositionY", g5r_kValueReal))
            p.position.y = v->real;
        p.position.z = 0.0;
        if (const g5r_SpecValue* v = First(from, "AnnAngle", g5r_kValueReal))
            p.angle = v->real * kPi / 180.0;
    };
    readPosition(object);
    // A text at the origin with one link may stand where the drawing text it
    // links to stands.
    const g5r_SpecObject* anchorSource = object;
    // The test is for exact zeros, after the object's own position was read. Position, angle and
    // anchor then come from the linked text; flip, frame and orientation still come from the
    // object itself.
    if (object && p.position.x == 0.0 && p.position.y == 0.0 && object->references.size() == 1) {
        int status = 0;
        const g5r_SpecObject* text =
            g5r_spec_resolve_external_link(object, "DrwText", true, status);
        if (text && status == 0) {
            readPosition(text);
            anchorSource = text;
        }
    }
    bool hasFlip = false;
    const g5r_SpecValue* flip = First(object, "AutoFlip", g5r_kValueInteger, &hasFlip);
    // A missing or unreadable AutoFlip counts as on here, whereas g5r_ann_read_position falls back
    // to the global parameter.
    if (kind == 3 || !hasFlip || !flip || flip->integer == 1)
        p.orientationMode = 4;
    if (const g5r_SpecValue* v = First(object, "TextGlobalParameter", g5r_kValueInteger)) {
        const auto bits = static_cast<std::uint32_t>(v->integer);
        if (bits & 0x2000000u)
            p.unscaledHeight = 1;
        // Mode 4, whether set above or already there from the caller, is not overridden. Kind 5
        // takes bits 25 to 27, so the bit tested above is also its lowest mode bit: 0x6000000
        // gives mode 3 and unscaledHeight 1.
        if (p.orientationMode != 4)
            p.orientationMode = static_cast<int>(kind == 5 ? (bits >> 25) & 7u : (bits >> 8) & 3u);
    }
    g5r_ann_read_anchor(anchorSource, &p.anchor);
    if (const g5r_SpecValue* d = FrameDescriptor(object))
        p.frameType = FrameTypeOf(d->integer, p.frameFlag);
    p.direction.x = 1.0;
    p.referenceDirection.x = 1.0;
    const g5r_SpecValue* ref = First(object, "OrientationReference", g5r_kValueInteger);
    p.orientationReference = ref ? ref->integer : 0;
    return Kit_StatusValue(0);
}

// Without a drawing the placement is left untouched and the status is 0; a direction of no length
// gives -1.
Kit_StatusValue g5r_ann_apply_auto_flip(g5r_TextBlockPlacement* placement)
{
    if (!placement || !g5r_drw_present())
        return Kit_StatusValue(0);
    g5r_TextBlockPlacement& p = *placement;
    if (p.direction.Norm() < kTiny)
        return Kit_StatusValue(-1);
    p.referenceDirection = p.direction;
    if (p.orientationMode != 3 && p.orientationMode != 4)
        return Kit_StatusValue(0);
    double turned = 0.0;
    if (Flip(p.direction, p.angle, p.orientationMode, turned)) {
        // Turning by half a turn about the anchor point would move the text to the other side of
        // it. With the opposite anchor it covers the same place: top left at 180 degrees fills the
        // same area as bottom right at 0.
        p.anchor = MirrorAnchor(p.anchor);
        p.angle = turned;
    }
    // Clearing the mode keeps a second call from turning again; mode 3 would otherwise turn the
    // text back each time.
    p.orientationMode = 0;
    return Kit_StatusValue(0);
}

// Same steps as g5r_ann_apply_auto_flip, but without needing a drawing; 0 means a null placement
// or a direction of no length.
int g5r_placement_auto_flip(g5r_TextPlacement* placement)
{
    if (!placement || placement->direction.Norm() < kTiny)
        return 0;
    g5r_TextPlacement& p = *placement;
    p.referenceDirection = p.direction;
    if (p.orientationMode != 3 && p.orientationMode != 4)
        return 1;
    double turned = 0.0;
    if (Flip(p.direction, p.angle, p.orientationMode, turned)) {
        p.anchor = MirrorAnchor(p.anchor);
        p.angle = turned;
    }
    p.orientationMode = 0;
    return 1;
}

Kit_StatusValue g5r_drw_view_rotation_transform(Kit_AnnotationTextList& texts, bool keepPositions)
{
    if (!g5r_drw_present())
        return Kit_StatusValue(-1);
    Kit_transfo turn;
    turn.rotateZ(-g5r_drw_view_angle());
    for (int i = 0; i < texts.GetNumTexts(); ++i) {
        Kit_AnnotationText& text = texts.GetText(i);
        // Copies, not references, because the transform below changes the boxes these origins come
        // from.
        const Kit_pnt outer = text.GetOuterBox().GetOrigin();
        const Kit_pnt inner = text.GetInnerBox().GetOrigin();
        text.ApplyScale(turn);
        if (keepPositions) {
            text.GetOuterBox().Origin() = outer;
            text.GetInnerBox().Origin() = inner;
        }
    }
    return Kit_StatusValue(0);
}

// Measures each text afresh and sets them end to end, starting at the origin of the list's outer
// box. The outer box of a text gets the character size, the inner box the line height plus any gap
// to the previous text.
void g5r_ann_update_text_boxes(Kit_AnnotationTextList& texts)
{
    const int n = texts.GetNumTexts();
    Kit_OrientedBox line = texts.GetOuterBox();
    Kit_pnt next = line.GetOrigin();
    if (n == 0)
        return;
    const Kit_vec z(0.0, 0.0, 1.0);
    for (int i = 0; i < n; ++i) {
        Kit_AnnotationText& text = texts.GetText(i);
        const double angle = text.AngleTo(z);
        const std::uint8_t fixed = 0;
        const g5r_TextStyleRecord record(text.GetStyle(), 1, 1.0, 1.0, &fixed);
        Kit_OrientedBox chars;
        const Kit_pnt origin(0.0, 0.0, 0.0);
        const int centre = 4;
        // Measured centred on the origin; the real place is only known once the gap is added, and
        // the translation below supplies it.
        g5r_ann_text_extent(text.GetString(), record, angle, chars, line, origin, centre, false);
        const Kit_pnt middle = line.GetAnchorPoint(4);
        line.SetWidth(chars.GetWidth());
        line.SetCenter(middle);
        if (i > 0) {
            const Kit_TextStyle& style = text.GetStyle();
            // From the second text on, the inner box grows by one character spacing: spacing 0.2,
            // ratio 1 and height 3.5 give 0.7.
            const double gap = style.GetCharSpacing() * style.GetRatio() * chars.GetHeight();
            line.AddMargins(0.0, 0.0, gap, 0.0);
        }
        text.SetOuterBoxWidth(chars.GetWidth());
        text.SetOuterBoxHeight(chars.GetHeight());
        text.PlaceOuterBox(chars.GetAnchorPoint(4), 4);
        text.SetInnerBoxWidth(line.GetWidth());
        text.SetInnerBoxHeight(line.GetHeight());
        text.PlaceInnerBox(line.GetAnchorPoint(4), 4);
        text.Translate(next - line.GetOrigin());
        const Kit_OrientedBox& placed = text.GetInnerBox();
        // The end of this inner box along its own x axis is where the next text starts.
        next = placed.GetOrigin() + placed.GetXAxis() * placed.GetWidth();
        line = placed;
    }
}

// Fills the record with a text at the first list point and a line through the others to the
// nearest candidate. The entity is created before the lists are checked, so a result of 0 can
// still leave a new, unfilled one in *record.
int g5r_ann_read_xy_lists(const g5r_SpecObject* object, St_kind816** record,
                          const Kit_pnt* candidates, int count)
{
    if (!record)
        return 0;
    *record = static_cast<St_kind816*>(st_new_entity(816));
    g5r_SpecAttribute* xs = nullptr;
    g5r_SpecAttribute* ys = nullptr;
    if (!g5r_spec_find_attribute(object, "XList", xs) ||
        !g5r_spec_find_attribute(object, "YList", ys))
        return 0;
    // The last slot holds the attach point: it needs a list value and a
    // candidate to come from.
    const int n = xs->ValueCount();
    if (n < 1 || !candidates || count < 1)
        return 0;
    std::vector<double> x(static_cast<size_t>(n));
    std::vector<double> y(static_cast<size_t>(n));
    // The points are stored in reverse and without entry 0: for three entries the slots hold entry
    // 2, entry 1 and then the candidate.
    for (int k = n - 1; k >= 0; --k) {
        if (!g5r_spec_attribute_get_value(xs, k, g5r_kValueReal) ||
            !g5r_spec_attribute_get_value(ys, k, g5r_kValueReal))
            return 0;
        if (k > 0) {
            x[static_cast<size_t>(n - 1 - k)] = g5r_spec_attribute_get_entry(xs, k)->real;
            y[static_cast<size_t>(n - 1 - k)] = g5r_spec_attribute_get_entry(ys, k)->real;
        }
    }
    const Kit_pnt start(g5r_spec_attribute_get_entry(xs, 0)->real,
                        g5r_spec_attribute_get_entry(ys, 0)->real, 0.0);
    // Candidates at 1e6 or farther never win, so if all are that far the first one is used. On a
    // tie the earlier one stays.
    double best = 1e6;
    int nearest = 0;
    for (int i = 0; i < count; ++i) {
        const double d = (candidates[i] - start).Norm();
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    x[static_cast<size_t>(n - 1)] = candidates[nearest].x;
    y[static_cast<size_t>(n - 1)] = candidates[nearest].y;
    const int arrowTerminator = 1;
    st_build_annotation_text(*record, 1.0, 1.0, start.x, start.y, 0.0, 0.0, n, arrowTerminator,
                             x.data(), y.data(), 0.0);
    return 1;
}
