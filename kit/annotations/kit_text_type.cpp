/*
 * Turns text types and sub-type flags into printable names by indexing two constant tables. The
 * enumerator values in the header are the table indices, so an enumerator and its name must be
 * added at the same position.
 */
#include "kit/annotations/kit_text_type.h"

namespace {

// Indexed by Kit_TextType, from 0 to 25.
constexpr const char* kTextTypeNames[] = {
    "kit_text_type_prefix",
    "kit_text_type_symbol",
    "kit_text_type_value",
    "kit_text_type_valueaff",
    "kit_text_type_fakevalue",
    "kit_text_type_unit",
    "kit_text_type_tolerance",
    "kit_text_type_suffix",
    "kit_text_type_text_add",
    "kit_text_type_reference",
    "kit_text_type_upper_text",
    "kit_text_type_lower_text",
    "kit_text_type_undefined",
    "kit_text_type_roughness_text1",
    "kit_text_type_roughness_text2",
    "kit_text_type_roughness_text3",
    "kit_text_type_roughness_text4",
    "kit_text_type_roughness_text5",
    "kit_text_type_roughness_text6",
    "kit_text_type_roughness_mode",
    "kit_text_type_roughness_type",
    "kit_text_type_roughness_contact_area",
    "kit_text_type_text_add_left",
    "kit_text_type_text_add_right",
    "kit_text_type_text_add_top",
    "kit_text_type_text_add_bottom",
};

// Indexed by bit number, not by mask: bit 5 is "Prefix".
constexpr const char* kSubTypeNames[] = {
    "Dual",          "LeftText",       "RightText",     "UpText",
    "DownText",      "Prefix",         "Suffix",        "Chamfersign",
    "Chamferright",  "Mainvalpart",    "Basisval",      "Pow",
    "UpperFrac",     "LowerFrac",      "ValSplitPart1", "ValSplitPart2",
    "ValSplitPart3", "TolBloc",        "TolValPart",    "TolUpperTol",
    "TolLowerTol",   "TolSymetricalTol", "TolSign",     "TolPrefix",
    "TolLeftParenthesis", "TolRightParenthesis",
};

// These checks catch a missing or surplus name, but not two names in the wrong order.
static_assert(sizeof kSubTypeNames / sizeof *kSubTypeNames == Kit_TextSubType::kBitCount);
static_assert(sizeof kTextTypeNames / sizeof *kTextTypeNames ==
              kit_text_type_text_add_bottom + 1);

}  // namespace

const char* kit_text_type_name(int textType)
{
    if (textType < 0 || textType > kit_text_type_text_add_bottom) return "???";
    return kTextTypeNames[textType];
}

const char* Kit_TextSubType::BitName(int bit)
{
    if (bit < 0 || bit >= kBitCount) return nullptr;
    return kSubTypeNames[bit];
}

// Walks the bits from lowest to highest, so the order of names is fixed. The word 0x21 has bits 0
// and 5 set and gives "Dual|Prefix". A word with bits only from 26 up is not zero, so it gives an
// empty string rather than "NotDefined".
std::string Kit_TextSubType::Names() const
{
    if (IsNotDefined()) return "NotDefined";
    std::string names;
    for (int bit = 0; bit < kBitCount; ++bit) {
        if (!Has(static_cast<Bit>(bit))) continue;
        if (!names.empty()) names += '|';
        names += kSubTypeNames[bit];
    }
    return names;
}
