// The nine texts of a roughness symbol laid out around its V sign, in a
// frame whose origin is the tip of the V.
#include <cmath>

#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_text_block.h"
#include "kit/fdt_builders/g5r_fdt_builder_support.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_text_placement.h"

using namespace g5r_fdt_support;

namespace {

// Moves the box so that its origin (bottom left) lies on the point.
void BottomLeftAt(Kit_OrientedBox& box, const Kit_pnt& point)
{
    box.Translate(point - box.GetOrigin());
}

// Anchor 8 is the bottom right corner, so the text ends at the point and grows leftwards, away
// from the sign.
void BottomRightAt(Kit_OrientedBox& box, const Kit_pnt& point)
{
    box.SetAnchorPoint(point, 8);
}

void GrowDown(Kit_OrientedBox& box, double by) { box.AddMargins(0.0, by, 0.0, 0.0); }

}  // namespace

// Places the texts around a V with its tip at the origin, in multiples of the character height
// `h`, then moves everything so that the anchor meets the placement's position. The table is used
// up: its boxes are moved during the work and it is cleared at the end.
int g5r_fdt_layout_roughness(const g5r_SpecObject* object, g5r_StyledTextTable& entries, int mode,
                             int type, const g5r_TextBlockPlacement& placement, int axisAnchored,
                             Kit_SmartPtr<Kit_Roughness>& out)
{
    // Done before any slot is referenced. The references taken below stay valid only while the
    // table is not resized.
    if (entries.size() < static_cast<std::size_t>(g5r_kRoughSlotCount))
        entries.resize(g5r_kRoughSlotCount);
    const auto slot = [&](int i) -> g5r_StyledTextEntry& {
        return entries[static_cast<std::size_t>(i)];
    };
    // The Text3 slot sets the directions and the unit of length for the whole symbol, even when
    // its text is empty. Its boxes and style must therefore be filled in by the caller.
    const Kit_vec x = slot(g5r_kRoughText3Slot).second.GetXAxis();
    const Kit_vec y = slot(g5r_kRoughText3Slot).second.GetYAxis();
    const double h = slot(g5r_kRoughText3Slot).style.GetCharHeight();
    const Kit_pnt tip(0.0, 0.0, 0.0);
    const bool contact = slot(g5r_kRoughContactSlot).text.len() > 0;
    const bool typed = slot(g5r_kRoughTypeSlot).text.len() > 0;
    // The long leg rises 3h, or 4.5h when a contact text needs another line of room. `u` is where
    // the texts right of the leg start: the leg ends at about 1.73h or 2.60h sideways, and 2.2h or
    // 3.1h leaves roughly half a height of clearance.
    const double s = (contact ? 4.5 : 3.0) * h;
    const double u = (contact ? 3.1 : 2.2) * h;
    // The type text stands between the leg and the texts on its right, so those are pushed out by
    // its width.
    const double w = typed ? slot(g5r_kRoughTypeSlot).first.GetWidth() : 0.0;
    // Dividing the rise by the square root of 3 puts both legs at 60 degrees to the x axis. The
    // short leg ends at about -0.81h, 1.4h.
    const Kit_pnt shortTop = tip + y * (1.4 * h) - x * (1.4 * h / std::sqrt(3.0));
    const Kit_pnt longTop = tip + y * s + x * (s / std::sqrt(3.0));
    // End of the horizontal line that runs one character height on from the top of the long leg.
    const Kit_pnt lineEnd = longTop + x * h;
    // Starts 0.3h above the top of the long leg in both cases, and at the same sideways distance
    // as `u`.
    const Kit_pnt above = contact ? tip + y * (4.8 * h) + x * (3.1 * h)
                                  : tip + y * (3.3 * h) + x * (2.2 * h);
    // One unit in the last place above 1.7, as the sign has always been drawn.
    const double second = std::nextafter(1.7, 2.0);
    const Kit_pnt at = tip;

    g5r_StyledTextEntry& lay = slot(g5r_kRoughModeSlot);
    BottomLeftAt(lay.first, at + x * h + y * (0.4 * h));
    lay.second = lay.first;

    g5r_StyledTextEntry& text3 = slot(g5r_kRoughText3Slot);
    BottomRightAt(text3.first, at - x * (1.1 * h) + y * (0.4 * h));
    text3.second = text3.first;
    // The inner box is stretched to take in the short leg, then down by the 0.4h at which the text
    // sits, so that it reaches the level of the tip.
    text3.second.ExtendToPoint(shortTop);
    GrowDown(text3.second, 0.4 * h);

    g5r_StyledTextEntry& text2 = slot(g5r_kRoughText2Slot);
    BottomRightAt(text2.first, at + x * (0.6 * h) + y * (1.7 * h));
    text2.second = text2.first;

    g5r_StyledTextEntry& text1 = slot(g5r_kRoughText1Slot);
    BottomRightAt(text1.first, at + x * (0.6 * h) + y * (3.0 * h));
    text1.second = text1.first;

    g5r_StyledTextEntry& typeText = slot(g5r_kRoughTypeSlot);
    // An empty type text shares the spot of Text1 and stays off the right side of the sign.
    if (typed)
        BottomLeftAt(typeText.first, at + x * (1.8 * h) + y * (1.7 * h));
    else
        BottomRightAt(typeText.first, at + x * (0.6 * h) + y * (3.0 * h));
    typeText.second = typeText.first;

    g5r_StyledTextEntry& text6 = slot(g5r_kRoughText6Slot);
    BottomLeftAt(text6.first, at + x * (u + w) + y * (0.4 * h));
    text6.second = text6.first;
    GrowDown(text6.second, 0.4 * h);

    g5r_StyledTextEntry& text5 = slot(g5r_kRoughText5Slot);
    BottomLeftAt(text5.first, at + x * (u + w) + y * (second * h));
    text5.second = text5.first;
    GrowDown(text5.second, 0.15 * h);

    // With a contact text, that text takes the upper line at 3h and its inner box reaches the top
    // of the long leg. Without one, the empty box ends where Text5 starts and Text5 reaches up
    // instead, so one of the two inner boxes covers the top of the leg.
    g5r_StyledTextEntry& contactText = slot(g5r_kRoughContactSlot);
    if (contact)
        BottomLeftAt(contactText.first, at + x * (u + w) + y * (3.0 * h));
    else
        BottomRightAt(contactText.first, at + x * (u + w) + y * (second * h));
    contactText.second = contactText.first;
    if (contact)
        contactText.second.ExtendToPoint(longTop);
    else
        text5.second.ExtendToPoint(longTop);

    g5r_StyledTextEntry& text4 = slot(g5r_kRoughText4Slot);
    BottomLeftAt(text4.first, above);
    text4.second = text4.first;
    // Takes in both ends of the horizontal line, over which this text stands.
    text4.second.ExtendToPoint(longTop);
    text4.second.ExtendToPoint(lineEnd);

    // Starts as a box of no size at the tip and grows to hold the strokes and then the texts. Its
    // extent decides where anchors fall.
    Kit_OrientedBox sign;
    sign.Set(tip, 0.0, 0.0, x, Kit_vec(0.0, 0.0, 1.0));
    sign.ExtendToPoint(shortTop);
    sign.ExtendToPoint(longTop);
    // These types reach higher than the leg by a third of the short leg's height. The sum is the
    // dot product with the y axis, which gives that height in any rotation: 1.4h, so the box rises
    // by about 0.47h.
    if (type == 1 || type == 3) {
        const Kit_vec shortLeg = shortTop - tip;
        const double shortHeight = shortLeg.x * y.x + shortLeg.y * y.y + shortLeg.z * y.z;
        sign.ExtendToPoint(longTop + y * (shortHeight / 3.0));
    }
    // Types 1 and 2 leave the horizontal line out of the extent.
    if (type == 0 || type == 3) sign.ExtendToPoint(lineEnd);

    Kit_AnnotationText texts[g5r_kRoughSlotCount];
    for (int i = 0; i < g5r_kRoughSlotCount; ++i) {
        const g5r_StyledTextEntry& entry = slot(i);
        texts[i].Init(entry.text, entry.first, entry.second, 4, kit_text_type_value, 0,
                      Kit_SmartPtr<Kit_Info>(), entry.style, 0);
        // Empty texts are left out, since their placeholder boxes would enlarge the sign without
        // showing anything.
        if (entry.text.len() > 0) sign.ExtendToBox(entry.second);
    }

    Kit_SmartPtr<Kit_Roughness> roughness = Kit_Roughness::Create();
    roughness->SetPositionAndAnchor(placement.position, placement.anchor);
    roughness->SetAngle(placement.angle);
    roughness->SetModeText(texts[g5r_kRoughModeSlot]);
    roughness->SetText6(texts[g5r_kRoughText6Slot]);
    roughness->SetText5(texts[g5r_kRoughText5Slot]);
    roughness->SetText4(texts[g5r_kRoughText4Slot]);
    roughness->SetText3(texts[g5r_kRoughText3Slot]);
    roughness->SetText2(texts[g5r_kRoughText2Slot]);
    roughness->SetText1(texts[g5r_kRoughText1Slot]);
    roughness->SetTypeText(texts[g5r_kRoughTypeSlot]);
    roughness->SetContactAreaText(texts[g5r_kRoughContactSlot]);
    roughness->SetMode(mode);
    roughness->SetType(type);

    // The sign is not symmetric about its tip. For type 0 without texts or contact it runs from
    // about -0.81h to 2.73h, so its middle lies some 0.96h beside the tip. For axis anchoring the
    // three middle anchors are therefore taken on the line through the tip: at the top, halfway up
    // and at the tip itself.
    Kit_pnt reference = sign.GetAnchorPoint(placement.anchor);
    if (axisAnchored == 0) {
        const Kit_vec up = sign.GetYAxis() * sign.GetHeight();
        if (placement.anchor == 1) reference = tip + up;
        if (placement.anchor == 4) reference = tip + up * 0.5;
        if (placement.anchor == 7) reference = tip;
    }
    const Kit_vec move = placement.position - reference;
    // The texts were stored in tip coordinates above, so this shift has to come after all of them
    // have been set.
    roughness->TranslateTexts(Kit_pnt(move.x, move.y, move.z));

    Kit_SmartPtr<Kit_Annotation> annotation(roughness);
    ForEachLeader(object, [&](const g5r_SpecObject* leader) {
        g5r_ann_read_leaders(leader, kAnnotationKindRoughness, nullptr, annotation);
    });
    // An associated origin is optional. If its points can be read, they are added as one more
    // leader.
    if (const g5r_SpecValue* origin = First(object, "AssocOri", g5r_kValueObjectLink)) {
        Kit_SmartPtr<Kit_Leader> leader;
        if (g5r_ann_read_frame_points(origin->object, leader) == 0 && leader)
            roughness->AddLeader(leader);
    }
    g5r_spec_read_status_attr(object, InfoOf(*roughness));
    InfoOf(*roughness)->SetValue(Kit_string("RoughnessCharHeight"), Kit_Val(h));
    // Clears the caller's table, whose boxes no longer match what was read into them.
    entries.clear();
    out = roughness;
    return 0;
}
