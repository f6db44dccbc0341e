#pragma once
// The vocabulary by which builders and the host import tell the texts of an
// annotation apart: the text type of a text and its sub-type flags.

#include <cstdint>
#include <string>

enum Kit_TextType : int {
    kit_text_type_prefix = 0,
    kit_text_type_symbol = 1,
    kit_text_type_value = 2,
    kit_text_type_valueaff = 3,
    kit_text_type_fakevalue = 4,
    kit_text_type_unit = 5,
    kit_text_type_tolerance = 6,
    kit_text_type_suffix = 7,
    kit_text_type_text_add = 8,
    kit_text_type_reference = 9,
    kit_text_type_upper_text = 10,
    kit_text_type_lower_text = 11,
    kit_text_type_undefined = 12,
    kit_text_type_roughness_text1 = 13,
    kit_text_type_roughness_text2 = 14,
    kit_text_type_roughness_text3 = 15,
    kit_text_type_roughness_text4 = 16,
    kit_text_type_roughness_text5 = 17,
    kit_text_type_roughness_text6 = 18,
    kit_text_type_roughness_mode = 19,
    kit_text_type_roughness_type = 20,
    kit_text_type_roughness_contact_area = 21,
    kit_text_type_text_add_left = 22,
    kit_text_type_text_add_right = 23,
    kit_text_type_text_add_top = 24,
    kit_text_type_text_add_bottom = 25,
};

// The printed name of a text type; "???" for any other value.
const char* kit_text_type_name(int textType);

// A 32-bit word of sub-type flags; 0 means not defined.
class Kit_TextSubType {
public:
    enum Bit : int {
        Dual,
        LeftText,
        RightText,
        UpText,
        DownText,
        Prefix,
        Suffix,
        Chamfersign,
        Chamferright,
        Mainvalpart,
        Basisval,
        Pow,
        UpperFrac,
        LowerFrac,
        ValSplitPart1,
        ValSplitPart2,
        ValSplitPart3,
        TolBloc,
        TolValPart,
        TolUpperTol,
        TolLowerTol,
        TolSymetricalTol,
        TolSign,
        TolPrefix,
        TolLeftParenthesis,
        TolRightParenthesis,
        kBitCount
    };

    Kit_TextSubType() = default;
    explicit Kit_TextSubType(std::uint32_t word) : m_word(word) {}

    std::uint32_t& Word() { return m_word; }
    std::uint32_t GetWord() const { return m_word; }
    bool Has(Bit bit) const { return (m_word >> bit) & 1u; }
    void Set(Bit bit) { m_word |= 1u << bit; }
    void Clear(Bit bit) { m_word &= ~(1u << bit); }

    bool IsNotDefined() const { return m_word == 0; }
    bool IsDual() const { return Has(Dual); }
    bool IsLeftText() const { return Has(LeftText); }
    bool IsRightText() const { return Has(RightText); }
    bool IsUpText() const { return Has(UpText); }
    bool IsDownText() const { return Has(DownText); }
    bool IsPrefix() const { return Has(Prefix); }
    bool IsSuffix() const { return Has(Suffix); }
    bool IsChamferSign() const { return Has(Chamfersign); }
    bool IsChamferRight() const { return Has(Chamferright); }
    bool IsMainValPart() const { return Has(Mainvalpart); }
    bool IsBasisVal() const { return Has(Basisval); }
    bool IsPow() const { return Has(Pow); }
    bool IsUpperFrac() const { return Has(UpperFrac); }
    bool IsLowerFrac() const { return Has(LowerFrac); }
    bool IsValSplitPart1() const { return Has(ValSplitPart1); }
    bool IsValSplitPart2() const { return Has(ValSplitPart2); }
    bool IsValSplitPart3() const { return Has(ValSplitPart3); }
    bool IsTolBloc() const { return Has(TolBloc); }
    bool IsTolValPart() const { return Has(TolValPart); }
    bool IsTolUpperTol() const { return Has(TolUpperTol); }
    bool IsTolLowerTol() const { return Has(TolLowerTol); }
    bool IsTolSymetricalTol() const { return Has(TolSymetricalTol); }
    bool IsTolSign() const { return Has(TolSign); }
    bool IsTolPrefix() const { return Has(TolPrefix); }
    bool IsTolLeftParenthesis() const { return Has(TolLeftParenthesis); }
    bool IsTolRightParenthesis() const { return Has(TolRightParenthesis); }

    // The printed name of one bit ("Dual" ...); null for a bit past the last.
    static const char* BitName(int bit);
    // The names of the set bits joined with "|", "NotDefined" for 0. Bits
    // past the last named one are left out.
    std::string Names() const;

private:
    std::uint32_t m_word = 0;
};
