// Welding symbols: five texts from the encoded strings, six codes from the
// symbol table, five flags from two packed integers, the leaders, and the
// sign placed at its position.
#include <string>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/fdt_builders/g5r_annotation_symbols.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_spec_values.h"
#include "kit/text/g5r_text_layout.h"
#include "kit/text/g5r_text_place.h"
#include "kit/text/g5r_text_placement.h"

namespace {

// Symbol table bytes 1 to 23 and the codes they stand for.
constexpr int kSymbolCodes[24] = {0,  1, 2,  3,  4,  5,  6,  7,  8,  20, 18, 12,
                                  11, 9, 10, 11, 12, 13, 15, 14, 16, 17, 18, 19};

// A byte outside 1 to highest becomes 0 rather than being clamped: with highest 5, byte 5 stays 5
// and byte 6 gives 0.
int Kept(int byte, int highest) { return byte >= 1 && byte <= highest ? byte : 0; }

Kit_SmartPtr<Kit_Info>& InfoOf(Kit_Entity& entity)
{
    Kit_SmartPtr<Kit_Info>& info = entity.GetRecord()->info;
    // Creates the info on first use and keeps it in the entity's record, so what a caller sets
    // through the returned reference stays with the entity.
    if (!info) info = Kit_Info::create();
    return info;
}

// The tail list's string loses its carriage returns and its last character.
Kit_string TailListString(const std::u16string& text)
{
    std::u16string kept;
    for (const char16_t c : text)
        if (c != u'\r') kept.push_back(c);
    // The last character is dropped after the carriage returns are gone, so "A\r\n" first becomes
    // "A\n" and then "A". The check keeps pop_back off an empty string, where it is undefined.
    if (!kept.empty()) kept.pop_back();
    return Kit_string(kept.c_str());
}

}  // namespace

// Bytes can share a code, so the mapping cannot be reversed: 12 and 15 both give 11. Byte 9 gives
// 20, and a byte outside the table gives 0.
int g5r_welding_symbol_code(int byte) { return byte >= 0 && byte < 24 ? kSymbolCodes[byte] : 0; }

Kit_StatusValue g5r_fdt_build_welding(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Welding>& out)
{
    out.Clear();
    const char* late = nullptr;
    if (g5r_spec_object_get_late_type_name(object, late) != 1 || late == nullptr ||
        std::string(late) != "DrwWelding")
        return Kit_StatusValue(-1);
    return g5r_fdt_build_welding_symbol(object, out);
}

Kit_StatusValue g5r_fdt_build_welding_symbol(const g5r_SpecObject* object,
                                             Kit_SmartPtr<Kit_Welding>& out)
{
    g5r_text_register_hooks();
    Kit_SmartPtr<Kit_Welding> welding = Kit_Welding::Create();
    // The caller gets the welding before the first step that can fail, so after a -1 out may hold
    // a symbol that is only partly filled.
    out = welding;
    g5r_TextBlockPlacement placement;
    if (!g5r_ann_build_text_block(object, &placement, 1).isValid()) return Kit_StatusValue(-1);
    Kit_pnt position = placement.position;

    g5r_SpecAttribute* leaders = nullptr;
    if (g5r_spec_find_attribute(object, "LeaderList", leaders) && leaders->ValueCount() > 0) {
        Kit_SmartPtr<Kit_Annotation> annotation(welding);
        const Kit_string key("_V5AnnotPnt");
        for (int i = 0; i < leaders->ValueCount(); ++i) {
            if (!g5r_spec_attribute_get_value(leaders, i, g5r_kValueObjectLink)) continue;
            // The position sits in the info under this key only while the leader reader runs;
            // removing it afterwards keeps the key out of the finished symbol's info.
            InfoOf(*welding)->SetValue(key, Kit_Val(position));
            g5r_ann_read_leaders(g5r_spec_attribute_get_entry(leaders, i)->object,
                                 kAnnotationKindWelding, nullptr, annotation);
            InfoOf(*welding)->RemoveValue(key);
        }
    }

    g5r_SpecAttribute* strings = nullptr;
    // The first string must be readable or the build fails. The other four may be missing, and
    // their texts then stay as constructed.
    if (!g5r_spec_find_attribute(object, "EncodedStrings", strings) ||
        !g5r_spec_attribute_get_value(strings, 0, g5r_kValueString))
        return Kit_StatusValue(-1);
    Kit_AnnotationText texts[5];
    Kit_AnnotationTextList tailList;
    for (int position5 = 0; position5 < 5; ++position5) {
        if (!g5r_spec_attribute_get_value(strings, position5, g5r_kValueString)) continue;
        const std::u16string& wide = g5r_spec_attribute_get_entry(strings, position5)->string->wide;
        const Kit_string text = position5 == 2 ? TailListString(wide) : Kit_string(wide.c_str());
        Kit_AnnotationTextList list;
        // Each string starts from its own copy of the block placement, as the call below receives
        // a pointer to it and could change it for the next string.
        g5r_TextBlockPlacement at = placement;
        if (g5r_ann_build_text_from_rtf(text, list, &at, nullptr).code() == -1) continue;
        if (position5 == 2) {
            tailList = list;
        } else if (list.GetNumTexts() > 0) {
            texts[position5] = list.GetText(0);
            texts[position5].GetString() = list.GetString();
        }
    }
    // The slots do not follow the string order: strings 0, 1, 3 and 4 go to texts 1, 3, 2 and 4,
    // and string 2 goes to the text list.
    welding->SetText1(texts[0]);
    welding->SetText3(texts[1]);
    welding->SetTextList(tailList);
    welding->SetText2(texts[3]);
    welding->SetText4(texts[4]);

    g5r_SpecAttribute* symbols = nullptr;
    if (!g5r_spec_find_attribute(object, "WeldingSymbols", symbols)) return Kit_StatusValue(-1);
    // Values that are missing or not integers count as their own index.
    int w[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        if (g5r_spec_attribute_get_value(symbols, i, g5r_kValueInteger))
            w[i] = g5r_spec_attribute_get_entry(symbols, i)->integer;
    const auto low = [](int value) { return value & 0xFF; };
    const auto second = [](int value) { return (value >> 8) & 0xFF; };
    // w[0] and w[1] give one table byte each; w[2] and w[3] give two bytes, limited to 5 and 7.
    // With w[2] = 0x0705 code 2 is 5 and code 3 is 7; with 0x0806 both are 0.
    welding->SetCode1(g5r_welding_symbol_code(low(w[0])));
    welding->SetCode2(Kept(low(w[2]), 5));
    welding->SetCode3(Kept(second(w[2]), 7));
    welding->SetCode4(g5r_welding_symbol_code(low(w[1])));
    welding->SetCode5(Kept(low(w[3]), 5));
    welding->SetCode6(Kept(second(w[3]), 7));

    welding->BuildGeometry(position);
    const int anchor = welding->GetFlag7() == 1 ? 5 : 3;

    if (const g5r_SpecValue* a =
            g5r_text_spec_first(object, "AnchorLeaderSymbol", g5r_kValueInteger)) {
        // Values 1 to 4 become two bits: 1 sets neither flag, 2 only flag 1, 3 only flag 2, and 4
        // both.
        const auto bits = static_cast<unsigned>(a->integer) - 1u;
        welding->SetFlag1(static_cast<unsigned char>(bits & 1u));
        welding->SetFlag2(static_cast<unsigned char>((bits >> 1) & 1u));
    }
    g5r_SpecAttribute* identification = nullptr;
    if (!g5r_spec_find_attribute(object, "IdentificationLine", identification))
        return Kit_StatusValue(-1);
    if (g5r_spec_attribute_get_value(identification, 0, g5r_kValueInteger)) {
        const auto i =
            static_cast<unsigned>(g5r_spec_attribute_get_entry(identification, 0)->integer);
        // Flag 3 follows the low byte, flag 4 is the inverse of the second byte, and flag 5 tells
        // whether anything lies above 16 bits. So 0x00010001 sets all three and 0x0100 none.
        welding->SetFlag3((i & 0xFFu) != 0 ? 1 : 0);
        welding->SetFlag4(((i >> 8) & 0xFFu) == 0 ? 1 : 0);
        welding->SetFlag5(i >= 0x10000u ? 1 : 0);
    }
    welding->SetPosition(position, anchor);
    g5r_spec_read_status_attr(object, InfoOf(*welding));
    return Kit_StatusValue(0);
}
