/*
 * Turns annotation texts into what the model-based-definition import needs: symbol codes, tokens,
 * and a dimension's value with its tolerances. Symbols are found by table lookup, which both
 * mbd_Tokenize and the prefix of a dimension go through. A dimension passes from
 * mbd_ParseDimension to mbd_ParseDimensionTexts, which picks out multiplier and prefix symbol,
 * then tries the form of two limits with a dash, then the piece-by-piece reading in
 * ParseTolerances. When both fail, the raw strings become the value, so the dimension still shows
 * its text. The functions keep no state between calls.
 */
#include "plugin/import_v5/cat5_mbd_text.h"

#include <array>
#include <climits>
#include <cstring>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_text_type.h"
#include "kit/base/kit_string.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_mbd_addin.h"
#include "plugin/import_v5/cat5_number_text.h"

namespace {

// Indexed by symbol code, so the order must stay that of MbdSymbol. A name left out would shift
// those after it and leave a null pointer at the end, since the array's size is fixed by
// kMbdSymbolCount.
constexpr std::array<const char*, kMbdSymbolCount> kSymbolNames = {
    "eNoSymbol",       "eStraightness",     "eFlatness",    "eCircularity",   "eCylindricity",
    "eParallelism",    "ePerpendicularity", "eAngularity",  "eProfileOfLine", "eProfileOfSurf",
    "eCircularRunout", "eTotalRunout",      "ePosition",    "eConcentricity", "eSymmetry",
    "ePipe",           "eDiameter",         "eModMMC",      "eModLMC",        "eModRFS",
    "eDatumTarget",    "eModProject",       "eModProfile",  "eModFreeState",  "eModTangentPlane",
    "eModStatTol",     "eModBetween",       "eModArcLen",   "ePlusMinus",     "eDegrees",
    "eDepth",          "eCounterSink",      "eCounterBore", "eSurfaceFinish", "eMbdAddin",
};

// One row of the character lookup. Several characters may share a code, as 0x2312 and 0x25E0 both
// give eProfileOfLine, but a character should have one row, because the search stops at the first
// match. Codes without a row, such as eModStatTol, never come out of mbd_Tokenize.
struct CharSymbol {
    std::uint16_t character;
    int code;
};

// The GD&T characters of the annotation fonts and the codes they stand for.
constexpr CharSymbol kCharSymbols[] = {
    {0x007C, ePipe},          {0x00B0, eDegrees},       {0x00B1, ePlusMinus},
    {0x2040, eModArcLen},     {0x2322, eModArcLen},     {0x2194, eModBetween},
    {0x21FF, eModBetween},    {0x27F7, eModBetween},    {0x2197, eCircularRunout},
    {0x21A7, eDepth},         {0x2220, eAngularity},    {0x22A5, ePerpendicularity},
    {0x2300, eDiameter},      {0x2312, eProfileOfLine}, {0x25E0, eProfileOfLine},
    {0x2313, eProfileOfSurf}, {0x25B1, eFlatness},      {0x25CB, eCircularity},
    {0x25EF, eCircularity},   {0x25CE, eConcentricity}, {0x2316, ePosition},
    {0x232D, eCylindricity},  {0x232F, eSymmetry},      {0x2330, eTotalRunout},
    {0x2334, eCounterBore},   {0x2335, eCounterSink},   {0x23E4, eStraightness},
    {0x24BB, eModFreeState},  {0x24C1, eModLMC},        {0x24C2, eModMMC},
    {0x24C5, eModProject},    {0x24C8, eModRFS},        {0x24C9, eModTangentPlane},
    {0x24CA, eModProfile},    {0x2AFD, eParallelism},
};

// Tolerance types 1-14 of a feature control frame.
constexpr int kFrameSymbols[15] = {
    eNoSymbol,      eStraightness,  eFlatness,   eCircularity,      eCylindricity,
    eProfileOfLine, eProfileOfSurf, eAngularity, ePerpendicularity, eParallelism,
    ePosition,      eConcentricity, eSymmetry,   eCircularRunout,   eTotalRunout};

std::string Narrow(const Kit_AnnotationText& text) { return text.GetString().Utf8(); }

// Pieces of a dimension's tolerance text as they are put together.
struct TextPart {
    // The kind doubles as the state of ParseTolerances: kNone means that no part is open.
    enum Kind { kNone = 0, kValue = 1, kTolerance = 2 };
    enum Tol { kUpper = 1, kLower = 2, kSymmetrical = 3 };
    int kind = kNone;
    int tolerance = 0;
    std::string text;
    std::string sign;
};

std::string TrimBlanks(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// Two limits as a value midway with its distances to them.
bool MakeLimits(const std::string& a, const std::string& b, MbdDimensionText& out)
{
    // The one format object goes through both number checks and then into the writing of all three
    // results. Until both texts have passed, out is not touched, so a caller can go on to another
    // reading.
    cat_NumberFormat format;
    if (!cat_IsNumberText(format, a) || !cat_IsNumberText(format, b)) return false;
    const double x = cat_ParseMbdNumber(a);
    const double y = cat_ParseMbdNumber(b);
    // The first limit becomes the upper distance and the second the lower one: 10.2 and 10.0 have
    // the middle 10.1, with 0.1 above and -0.1 below.
    const double mid = (x + y) / 2;
    out.value = cat_FormatMbdNumber(format, mid);
    out.upper = cat_FormatMbdNumber(format, x - mid);
    out.lower = cat_FormatMbdNumber(format, y - mid);
    return true;
}

// The finished parts of one dimension. The flags say which slots are taken; errors counts parts
// that found no free slot or had a sign but no text, and a single one rejects the whole reading.
struct Placed {
    bool value = false;
    std::string valueText;
    bool upper = false;
    bool lower = false;
    TextPart upperPart;
    TextPart lowerPart;
    int errors = 0;
};

// Files a finished part in its slot. A later value replaces an earlier one, but a second upper or
// lower tolerance counts as an error. A symmetrical tolerance needs both slots free and fills them
// with its text under fixed signs, so 0.1 becomes +0.1 and -0.1.
void Place(TextPart part, Placed& placed)
{
    part.sign = TrimBlanks(part.sign);
    if (part.kind == TextPart::kValue) {
        placed.value = true;
        placed.valueText = part.text;
        return;
    }
    if (part.tolerance == TextPart::kUpper && !placed.upper) {
        placed.upper = true;
        placed.upperPart = part;
    } else if (part.tolerance == TextPart::kLower && !placed.lower) {
        placed.lower = true;
        placed.lowerPart = part;
    } else if (part.tolerance == TextPart::kSymmetrical && !placed.upper && !placed.lower) {
        placed.upper = placed.lower = true;
        placed.upperPart = placed.lowerPart = part;
        placed.upperPart.sign = "+";
        placed.lowerPart.sign = "-";
    } else {
        ++placed.errors;
    }
}

// Reads the pieces with one open part at a time. A piece that cannot continue the open part closes
// it without advancing i, so the next round reads the same piece again with no part open. That
// branch does advance, which is what guarantees that the loop ends.
bool ParseTolerances(const Kit_AnnotationTextList& texts, MbdDimensionText& out)
{
    Placed placed;
    TextPart part;
    const int n = texts.GetNumTexts();
    int i = 0;
    while (i < n) {
        const Kit_AnnotationText& piece = texts.GetText(i);
        const std::string s = Narrow(piece);
        // A lone inch mark is passed over in whatever state the reading is, so it neither joins a
        // part nor closes one.
        if (s == "\"") {
            ++i;
            continue;
        }
        Kit_TextSubType sub(const_cast<Kit_AnnotationText&>(piece).GetSubType().GetWord());
        if (part.kind == TextPart::kNone) {
            if (sub.IsMainValPart()) {
                part = {TextPart::kValue, 0, s, {}};
            } else if (sub.IsTolBloc()) {
                const int tolerance = sub.IsTolUpperTol()        ? TextPart::kUpper
                                      : sub.IsTolLowerTol()      ? TextPart::kLower
                                      : sub.IsTolSymetricalTol() ? TextPart::kSymmetrical
                                                                 : 0;
                // A tolerance block that is neither upper, lower nor symmetrical opens no part, so
                // Place never sees a tolerance of 0.
                if (tolerance != 0) part = {TextPart::kTolerance, tolerance, s, {}};
            }
            ++i;
            continue;
        }
        // An open value grows by further main value pieces, joined directly, and by text added on
        // the right, joined with a blank: "12", ".5" and "H7" give "12.5 H7".
        if (part.kind == TextPart::kValue) {
            if (sub.IsMainValPart()) {
                part.text += s;
                ++i;
            } else if (piece.GetTextType() == kit_text_type_text_add_right) {
                part.text += " " + s;
                ++i;
            } else {
                Place(part, placed);
                part = TextPart();
            }
            continue;
        }
        // A tolerance part is finished only by its sign.
        if (piece.GetTextType() != kit_text_type_tolerance) {
            // The unfinished tolerance is dropped without counting an error, and the piece is
            // looked at afresh.
            part = TextPart();
            continue;
        }
        ++i;
        // The sign comes after the digits in the list: "0", ".1", "+" collect "0.1" first, and the
        // sign then closes the part as +0.1.
        if (sub.IsTolSign()) {
            if (part.text.empty()) {
                ++placed.errors;
            } else {
                part.sign = s;
                Place(part, placed);
            }
            part = TextPart();
        } else {
            part.text += s;
        }
    }
    // A value has no closing piece of its own, so one still open at the end of the list is filed
    // here. A tolerance still waiting for its sign is not.
    if (part.kind == TextPart::kValue) Place(part, placed);

    if (placed.errors > 0) return false;
    const std::string upper = placed.upperPart.sign + placed.upperPart.text;
    const std::string lower = placed.lowerPart.sign + placed.lowerPart.text;
    if (placed.value) {
        out.value = placed.valueText;
        out.upper = placed.upper ? upper : std::string();
        out.lower = placed.lower ? lower : std::string();
        return true;
    }
    // Without a main value, a pair of tolerances is taken as two limits, and the value is worked
    // out as their middle. One tolerance alone is not enough.
    if (placed.upper && placed.lower) return MakeLimits(upper, lower, out);
    return false;
}

}  // namespace

const char* mbd_SymbolName(int code)
{
    if (code < 0 || code >= kMbdSymbolCount) return "???";
    return kSymbolNames[static_cast<std::size_t>(code)];
}

int mbd_SymbolFromChar(std::uint16_t character)
{
    for (const CharSymbol& s : kCharSymbols) {
        if (s.character == character) return s.code;
    }
    return eNoSymbol;
}

int mbd_FrameSymbolFromToleranceType(int type)
{
    if (type < 1 || type > 14) return eNoSymbol;
    // The types are numbered differently from the codes: type 5 is eProfileOfLine, whose code is
    // 8. A type must therefore go through this table and cannot be used as a code.
    return kFrameSymbols[type];
}

bool MbdToken::IsModifier() const
{
    // Both ranges rest on the numbering of MbdSymbol. eDatumTarget, 20, lies between them and is
    // no modifier.
    return kind == kSymbol && ((symbol >= eModMMC && symbol <= eModRFS) ||
                               (symbol >= eModProject && symbol <= eModArcLen));
}

std::string MbdToken::GetText() const
{
    if (kind == kText) return text;
    return std::string(1, mbd_GetSymbolChar(symbol));
}

// Walks the text once, with start marking where the pending plain run begins. A diameter sign,
// "0.1" and a circled M give three tokens: symbol 16, the text "0.1" and symbol 17.
std::vector<MbdToken> mbd_Tokenize(const Kit_string& text)
{
    std::vector<MbdToken> tokens;
    const int n = text.len();
    int start = 0;
    auto flush = [&](int end) {
        // Nothing pends between two neighbouring symbols or in an empty text, so no empty token
        // arises and w_str is not read for a text of length 0.
        if (end <= start) return;
        // The run is copied to get a terminated string of its own, as the Kit_string is built from
        // a bare pointer.
        std::u16string run(text.w_str() + start, text.w_str() + end);
        MbdToken token;
        token.kind = MbdToken::kText;
        token.text = Kit_string(run.c_str()).Utf8();
        tokens.push_back(std::move(token));
    };
    for (int i = 0; i < n; ++i) {
        const int code = mbd_SymbolFromChar(static_cast<std::uint16_t>(text.at(i)));
        if (code == eNoSymbol) continue;
        flush(i);
        MbdToken token;
        token.kind = MbdToken::kSymbol;
        token.symbol = code;
        tokens.push_back(std::move(token));
        start = i + 1;
    }
    flush(n);
    return tokens;
}

const char* mbd_TextTypeName(int type) { return kit_text_type_name(type); }

std::string mbd_TextSubTypeNames(const Kit_AnnotationText& text)
{
    const Kit_TextSubType sub(const_cast<Kit_AnnotationText&>(text).GetSubType().GetWord());
    std::string names;
    if (sub.IsNotDefined()) names += "|NotDefined";
    for (int bit = 0; bit < Kit_TextSubType::kBitCount; ++bit) {
        if (sub.Has(static_cast<Kit_TextSubType::Bit>(bit))) {
            names += "|";
            names += Kit_TextSubType::BitName(bit);
        }
    }
    return names;
}

std::string mbd_DescribeTexts(const Kit_AnnotationTextList& texts)
{
    std::string line;
    for (int i = 0; i < texts.GetNumTexts(); ++i) {
        const Kit_AnnotationText& text = texts.GetText(i);
        line += "'" + Narrow(text) + "' (" + mbd_TextTypeName(text.GetTextType()) + ", " +
                mbd_TextSubTypeNames(text) + "), ";
    }
    return line;
}

std::string mbd_JoinTexts(const Kit_AnnotationTextList& texts)
{
    std::string joined;
    for (int i = 0; i < texts.GetNumTexts(); ++i) {
        if (i > 0) joined += " ";
        joined += Narrow(texts.GetText(i));
    }
    return joined;
}

int mbd_ParseMultiplier(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] < '0' || text[i] > '9')) ++i;
    // The search settles on the first digits and does not try later ones: "R2 4x" stops at the 2,
    // finds no x after it and gives 0.
    if (i == text.size()) return 0;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value stays far below the range of long long however many
        // digits follow.
        if (value > INT_MAX) return 0;
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i == text.size() || (text[i] != 'x' && text[i] != 'X')) return 0;
    return static_cast<int>(value);
}

bool mbd_ParseDimension(const Kit_Dimension& dimension, MbdDimensionText& out)
{
    return mbd_ParseDimensionTexts(dimension.GetTexts(), out);
}

bool mbd_ParseDimensionTexts(const Kit_AnnotationTextList& texts, MbdDimensionText& out)
{
    out = MbdDimensionText();
    const int n = texts.GetNumTexts();
    if (n == 0) return false;

    for (int i = 0; i < n; ++i) {
        const Kit_AnnotationText& piece = texts.GetText(i);
        const std::string s = Narrow(piece);
        if (s.empty()) continue;
        // The search goes on until a text gives a multiplier other than 0: after "2", which gives
        // none, a later "4x" still counts. The prefix symbol is sought in the same way.
        if (piece.GetTextType() == kit_text_type_text_add_left && out.multiplier == 0) {
            out.multiplier = mbd_ParseMultiplier(s);
        } else if (piece.GetTextType() == kit_text_type_prefix && out.symbol == 0) {
            // The first byte of the narrow form, sign-extended: only an ASCII
            // character can name a symbol.
            const auto byte = static_cast<signed char>(s[0]);
            // Of the characters in kCharSymbols, '|' (0x7C) alone is ASCII, and it gives ePipe. A
            // first byte of 0xE2 widens to 0xFFE2, which has no row, so the symbol stays 0.
            out.symbol = mbd_SymbolFromChar(static_cast<std::uint16_t>(byte));
        }
    }

    bool parsed = false;
    if (n >= 3) {
        const Kit_AnnotationText& a = texts.GetText(0);
        const Kit_AnnotationText& dash = texts.GetText(1);
        const Kit_AnnotationText& b = texts.GetText(2);
        // The form "10.2", "-", "10.0" as three separate pieces. It is tried first; if one side is
        // not a number, out is unchanged and ParseTolerances gets its turn.
        if ((a.GetTextType() == kit_text_type_value ||
             a.GetTextType() == kit_text_type_fakevalue) &&
            dash.GetTextType() == kit_text_type_text_add &&
            b.GetTextType() == kit_text_type_text_add && Narrow(dash) == "-") {
            parsed = MakeLimits(Narrow(a), Narrow(b), out);
        }
    }
    if (!parsed && !ParseTolerances(texts, out)) {
        const std::string description = mbd_DescribeTexts(texts);
        cat5_LogError("Error parsing dimension: %s", description.c_str());
        // Multiplier and symbol found above are kept; the tolerances are emptied because the raw
        // text already holds them.
        out.value = "### " + mbd_JoinTexts(texts) + "###";
        out.upper.clear();
        out.lower.clear();
    }
    if (mbd_DebugOn()) {
        const std::string description = mbd_DescribeTexts(texts);
        cat5_LogPrintf("MBD Dim: %s", description.c_str());
    }
    return true;
}
