// The value formatter's composition of a dimension's texts from its value
// data: the main and dual value with their unit levels, the tolerances, the
// texts typed around the value, the chamfer's second value and the frames.
// The data comes from the file: every index into the records, styles,
// formats and tolerance displays is checked, and a missing record gives an
// empty text rather than a guess.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_formatter_texts.h"
#include "kit/dim_builder/g5r_dim_v4_fields.h"
#include "kit/drawings/g5r_codepage.h"
#include "kit/text/g5r_dim_value_formatter.h"

namespace {

using Tree = Kit_GrDimTextTree;

// Returns a reference either into the settings or to one shared default style, so the caller needs
// no null test. A reference into the settings holds only as long as the style list is left
// unchanged.
const g5r_DimTextStyle& StyleAt(const g5r_DimV4Fields* f, std::int32_t index)
{
    static const g5r_DimTextStyle none;
    if (f == nullptr || !f->settings || index < 0) return none;
    const auto& styles = f->settings->styles;
    return static_cast<std::size_t>(index) < styles.size() ? styles[index] : none;
}

// Works like StyleAt: an index below zero or past the end yields the shared default format, and
// FormatValue then replaces any zero factor it reads from it by 1.0.
const g5r_DimNumberFormat& FormatAt(const g5r_DimV4Fields* f, std::int32_t index)
{
    static const g5r_DimNumberFormat none;
    if (f == nullptr || !f->settings || index < 0) return none;
    const auto& formats = f->settings->formats;
    return static_cast<std::size_t>(index) < formats.size() ? formats[index] : none;
}

// Gives null instead of a default, because AddTolerance must tell a missing display from a present
// one: without a display it draws no tolerance at all.
const g5r_DimToleranceDisplay* ToleranceDisplayAt(const g5r_DimV4Fields* f, std::int32_t index)
{
    if (f == nullptr || !f->settings || index < 0) return nullptr;
    const auto& displays = f->settings->tolerances;
    return static_cast<std::size_t>(index) < displays.size() ? &displays[index] : nullptr;
}

// Some indexes reach this unchecked. FindFakeValue, for example, computes -1 or -2 for an empty
// value list, and the test for negatives here turns that into null.
const g5r_DimValueRecord* ValueAt(const g5r_DimV4Fields* f, int index)
{
    if (f == nullptr || index < 0 || static_cast<std::size_t>(index) >= f->values.size())
        return nullptr;
    return &f->values[index];
}

double WidthRatio(const g5r_DimTextStyle& style)
{
    // A size2 of zero makes the quotient infinite or NaN; both fail the finite test and give the
    // neutral ratio 1.0.
    const double r = style.size1 / style.size2;
    return std::isfinite(r) ? r : 1.0;
}

// Millimetres or radians per unit of the unit code; 0 for none and for a
// code outside the table.
double UnitCodeFactor(std::int32_t code)
{
    switch (code) {
        case 1:
            return 1.0;
        case 2:
            return 25.4;
        case 3:
            return 1.0;
        case 4:
            // One degree in radians, pi / 180; the next case is pi / 200, one grade. Both must
            // agree with the rows of UnitName, which looks up the product of this factor and a
            // level factor.
            return 0.017453292519943295;
        case 5:
            return 0.015707963267948967;
        default:
            return 0.0;
    }
}

bool HasText(const Kit_string& s) { return !s.IsNull() && s.len() > 0; }

// Creates the attribute set of a piece that has none before writing, so the key ends up on each
// piece the visit reaches, symbols and fraction parts included.
void SetOnEveryPiece(Tree* tree, const Kit_string& key, const Kit_Val& value)
{
    if (tree == nullptr) return;
    tree->visit([&](Kit_GrDimText* piece) {
        if (piece->info.IsNull()) piece->info = Kit_Info::create();
        piece->info->SetValue(key, value);
    });
}

std::string PrintFixed(double value, int decimals)
{
    // The first call only measures. The length excludes the terminating zero, hence the extra byte
    // in the buffer; a failed or empty print gives an empty string.
    const int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (n <= 0) return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    return std::string(buffer.data());
}

// A whole number that fits the integer type, or nothing.
bool AsWhole(double value, long long& out)
{
    // The limit of 1e15 lies below 2^53, so the whole part is still exact in a double and the cast
    // cannot overflow. The fraction is dropped toward zero: 3.75 gives 3.
    if (!std::isfinite(value) || std::fabs(value) > 1e15) return false;
    out = static_cast<long long>(std::trunc(value));
    return true;
}

// An empty value piece standing for a record the data lacks.
Tree* EmptyValue(const g5r_DimValueFormatter& f)
{
    // defaultHeight is negative until TakeDefaults has run, so a first value without a record gets
    // height 0 instead of that marker.
    return f.NewPiece(kGrDimValue, Kit_string(""), f.defaultHeight > 0.0 ? f.defaultHeight : 0.0);
}

}  // namespace

// Works on text printed with '.', and the steps depend on their order: zeros go first, then a
// point left bare, then the leading zero, and the separator is swapped in last because the earlier
// steps search for '.'. Without final zeros "3.000" becomes "3." and then "3".
void g5r_DimValueFormatter::TrimNumber(std::string& s, char separator, bool leadingZeros,
                                       bool finalZeros, bool wholeNumber)
{
    // The test for a point protects whole numbers: without it "100" would shrink to "1".
    if (!finalZeros && s.find('.') != std::string::npos) {
        while (s.size() > 1 && s.back() == '0') s.pop_back();
    }
    // With final zeros kept, this drops the decimals when all of them are zero: "3.000" becomes
    // "3", while "3.250" stays as it is.
    if (wholeNumber && finalZeros) {
        const std::size_t point = s.find('.');
        if (point != std::string::npos && s.find_first_not_of('0', point + 1) == std::string::npos)
            s.resize(point);
    }
    if (!s.empty() && s.back() == '.') s.pop_back();
    // Turns "0.5" into ".5". A plain "0" has no point after it and stays, so the text does not
    // become empty.
    if (!leadingZeros && s.size() >= 2 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
    if (separator != '.') {
        for (char& c : s) {
            if (c == '.') c = separator;
        }
    }
}

int g5r_DimValueFormatter::DecimalsOf(double precision)
{
    std::string s = PrintFixed(precision, 6);
    TrimNumber(s, '.', true, false, false);
    const std::size_t point = s.rfind('.');
    return point == std::string::npos ? 0 : static_cast<int>(s.size() - point - 1);
}

// Euclid's algorithm by repeated remainders: for 6 and 16 the pairs run (16, 6), (6, 4), (4, 2),
// (2, 0), and the result is 2. A zero second argument returns the first unchanged.
long long g5r_DimValueFormatter::Gcd(long long a, long long b)
{
    while (b != 0) {
        const long long r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Deletes the pieces of the levels to be hidden and moves the remaining ones to the front, so
// slots[0] is set on return for a count of 2 or 3. The slots run from the largest level to the
// smallest, and flags holds 0 where the printed number is zero. Other counts leave the arrays
// alone.
int g5r_DimValueFormatter::HideZeroLevels(bool showLeading, Tree* slots[3], int flags[3], int count)
{
    if (count < 2 || count > 3) return 0;
    // The first non-zero level decides: levels before it stay only with
    // showLeading, later levels stay while a non-zero level follows, and an
    // all-zero value keeps its largest level.
    int first = -1;
    for (int k = 0; k < count; ++k) {
        if (flags[k] != 0) {
            first = k;
            break;
        }
    }
    bool keep[3] = {false, false, false};
    if (first < 0) {
        keep[0] = true;
    } else {
        for (int k = 0; k < count; ++k) {
            if (k < first) {
                keep[k] = showLeading;
            } else if (k == first) {
                keep[k] = true;
            } else {
                // A zero between two non-zero levels must stay, or the reading would change: flags
                // 1, 0, 1 keep all three levels, while 1, 0, 0 keep only the first.
                for (int j = k; j < count; ++j) keep[k] = keep[k] || flags[j] != 0;
            }
        }
    }
    for (int k = 0; k < count; ++k) {
        if (!keep[k]) {
            delete slots[k];
            slots[k] = nullptr;
        }
    }
    // Rotates slots and flags together until the first slot is filled: (null, A, null) becomes (A,
    // null, null). FormatValue relies on this, since it builds its group around slots[0]. The turn
    // limit ends the loop even if no slot is filled.
    for (int turn = 0; turn < 3 && slots[0] == nullptr; ++turn) {
        Tree* s0 = slots[0];
        const int f0 = flags[0];
        slots[0] = slots[1];
        slots[1] = slots[2];
        slots[2] = s0;
        flags[0] = flags[1];
        flags[1] = flags[2];
        flags[2] = f0;
    }
    return 0;
}

// Looks up the key name by unit kind and total factor. Kind 1 rows are in millimetres, kind 2 rows
// in radians. A level factor of 12 on a 25.4 unit gives 304.8 and so the name for feet. The kind
// is compared too, because 1.0 occurs in both groups.
const char* g5r_DimValueFormatter::UnitName(double factor, int unitKind)
{
    struct Row {
        int kind;
        double factor;
        const char* name;
    };
    static const Row rows[] = {
        {1, 1.0, "KIT_UNIT_MM"},
        {1, 0.001, "KIT_UNIT_MICRON"},
        {1, 10.0, "KIT_UNIT_CM"},
        {1, 1000.0, "KIT_UNIT_M"},
        {1, 1000000.0, "KIT_UNIT_KM"},
        {1, 25.4, "KIT_UNIT_INCH"},
        {1, 304.8, "KIT_UNIT_FEET"},
        {2, 1.0, "KIT_UNIT_RADIAN"},
        {2, 0.017453292519943295, "KIT_UNIT_DMS"},
        {2, 0.015707963267948967, "KIT_UNIT_GRADE"},
        {2, 0.0002908882086657216, "KIT_UNIT_DMS_MIN"},
        {2, 4.84813681109536e-06, "KIT_UNIT_DMS_SEC"},
    };
    for (const Row& row : rows) {
        // The tolerance absorbs the rounding of the product formed by the caller; an exact
        // comparison could miss a row over the last digits.
        if (row.kind == unitKind && std::fabs(row.factor - factor) < 1e-5) return row.name;
    }
    return "KIT_UNIT_UNKNOWN";
}

// Maps the value index, 0 for main and otherwise dual, to a record index. The dual value sits in
// record 1 if the first record's flag is set, else in record 3. The result may lie past the end,
// so it has to go through ValueAt.
int g5r_DimValueFormatter::DualValueRecord(int valueIndex) const
{
    if (valueIndex == 0) return 0;
    const g5r_DimValueRecord* first = ValueAt(fields, 0);
    return first != nullptr && first->dualRecordFlag != 0 ? 1 : 3;
}

// The return value tells what index refers to: 2 means an entry of fields->texts, a typed
// replacement, and 1 means an entry of fields->values. A typed text takes precedence over a
// number.
int g5r_DimValueFormatter::FindFakeValue(int valueIndex, int& index) const
{
    const int code = valueIndex == 0 ? 12 : 13;
    if (fields != nullptr) {
        for (std::size_t k = 0; k < fields->texts.size(); ++k) {
            if (fields->texts[k].placementCode == code) {
                index = static_cast<int>(k);
                return 2;
            }
        }
    }
    const int count = fields != nullptr ? static_cast<int>(fields->values.size()) : 0;
    const bool dual = fields != nullptr && fields->dualShown != 0;
    // The replacement numbers stand at the end of the value list. With six records and a dual
    // value, main is record 4 and dual record 5; without a dual value the last record is used. An
    // empty list gives a negative index, which ValueAt rejects.
    index = dual ? count + valueIndex - 2 : count - 1;
    return 1;
}

int g5r_DimValueFormatter::DecodeUtf8(const Kit_string& text, Kit_string& out)
{
    // Stored texts hold one byte per unit, sign-extended.
    std::vector<unsigned> bytes;
    bytes.reserve(static_cast<std::size_t>(text.len()));
    for (int i = 0; i < text.len(); ++i) {
        const unsigned u = text.at(i);
        // Undoes the sign extension: a stored 0xFFC3 becomes the byte 0xC3 again, which the lead
        // byte tests below depend on.
        bytes.push_back(u >= 0xFF80u ? (u & 0xFFu) : u);
    }
    std::u16string decoded;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned b0 = bytes[i];
        // ASCII and units above 0xFF, which cannot be single bytes, are copied as they are.
        if (b0 < 0x80u || b0 > 0xFFu) {
            decoded.push_back(static_cast<char16_t>(b0));
            i += 1;
        } else if ((b0 & 0xE0u) == 0xC0u) {
            // A sequence cut off at the end fails the whole decoding before out is written, so the
            // caller can fall back to the stored text.
            if (i + 1 >= bytes.size()) return -1;
            // The mask removes the marker bits of the lead byte: 0xC3 0xA9 gives 0x0C0 | 0x29 =
            // 0xE9.
            decoded.push_back(static_cast<char16_t>(((b0 << 6) & 0x7FFu) | (bytes[i + 1] & 0x3Fu)));
            i += 2;
        } else {
            if (i + 2 >= bytes.size()) return -1;
            // Joins three bytes, with the marker bits of the lead byte cut off by the 0xFFFF mask
            // on the next line: 0xE2 0x82 0xAC gives 0xE20AC, then 0x20AC.
            const unsigned c = (b0 << 12) | ((bytes[i + 1] << 6) & 0xFFFu) | (bytes[i + 2] & 0x3Fu);
            decoded.push_back(static_cast<char16_t>(c & 0xFFFFu));
            i += 3;
        }
    }
    out = Kit_string(decoded.c_str());
    return 0;
}

// Tries the code page that goes with the font first, then UTF-8, and returns the stored text if
// both report failure. The order matters because the same bytes may be readable both ways, and the
// font is the more specific hint.
Kit_string g5r_DimValueFormatter::DecodeText(const Kit_string& text, const Kit_string& font)
{
    Kit_string result("");
    if (g5r_codepage_decode(text, font, result) == 0) return result;
    if (DecodeUtf8(text, result) == 0) return result;
    return text;
}

// Takes over the tree and returns the one to use from then on: the same tree without a symbol, or
// a new group of value and symbol. In both cases the top node has kind kGrDimValue, so a caller
// wanting another kind must set it afterwards.
Tree* g5r_DimValueFormatter::AttachSymbol(Tree* tree, const Kit_string& symbol, double placement)
{
    if (tree == nullptr) return nullptr;
    if (!HasText(symbol)) {
        tree->value.kind = kGrDimValue;
        return tree;
    }
    const Tree* leaf = FirstLeaf(tree);
    const double h = leaf != nullptr ? leaf->value.height : 0.0;
    // The symbol is drawn at three quarters of the height of the value's first leaf: 3.0 beside a
    // text of 4.0.
    Tree* piece = NewPiece(kGrDimUnitSymbol, symbol, 0.75 * h);
    return Arrange(tree, piece, placement > 0.0 ? kDimArrangeRightAtMiddle : kDimArrangeRightRaised,
                   kGrDimValue, 0.0, false);
}

// Rounds to a multiple of precision, prints with just the decimals that step needs, trims, and
// adds the unit symbol. For 12.3456 and a step of 0.01 the quotient is 1234.56, it rounds to 1235,
// and the text is "12.35".
Tree* g5r_DimValueFormatter::DecimalText(double value, double precision, double height,
                                         double widthRatio, const Kit_string& font, char separator,
                                         bool leadingZeros, bool finalZeros, bool wholeNumber,
                                         const Kit_string& symbol, double symbolPlacement,
                                         int* nonZero)
{
    // A step that is not a positive number is taken as the finest one
    // printed.
    if (!(precision > 0.0) || !std::isfinite(precision)) precision = 0.000001;
    const double q = value / precision;
    double m = std::trunc(q);
    // The limit lies slightly under one half, so that a positive quotient meant to be x.5 but
    // stored a hair lower is still rounded up.
    if (q - m >= 0.4999999999976) m += 1.0;
    const double rounded = m * precision;
    std::string text = PrintFixed(rounded, DecimalsOf(precision));
    // Judges the rounded text, not the input: 0.004 with a step of 0.01 prints "0.00" and counts
    // as zero for HideZeroLevels. This has to precede TrimNumber, since with ',' as separator atof
    // would stop early and read "0,5" as 0.
    if (nonZero != nullptr) *nonZero = std::fabs(std::atof(text.c_str())) < 1e-5 ? 0 : 1;
    TrimNumber(text, separator, leadingZeros, finalZeros, wholeNumber);
    Tree* leaf = NewStyledPiece(kGrDimValue, Kit_string(text.c_str()), height, widthRatio, font);
    return AttachSymbol(leaf, symbol, symbolPlacement);
}

// Splits the value into a whole part and a reduced fraction over the denominator: 2.375 in
// sixteenths gives whole 2 and 6/16, reduced to 3/8. The returned group has kind kGrDimValue, like
// the result of DecimalText, so callers can treat both alike.
Tree* g5r_DimValueFormatter::FractionText(double value, double denominator, double height,
                                          double widthRatio, const Kit_string& font,
                                          const Kit_string& symbol, double symbolPlacement,
                                          bool slanted, int* nonZero)
{
    long long whole = 0;
    long long den = 0;
    if (!AsWhole(value, whole) || !AsWhole(denominator, den) || den < 1 || den > 1000000000LL) {
        // No usable denominator: the value in decimals.
        return DecimalText(value, 0.000001, height, widthRatio, font, '.', true, false, false,
                           symbol, symbolPlacement, nonZero);
    }
    const double integral = static_cast<double>(whole);
    const double f = (value - integral) * static_cast<double>(den);
    long long num = static_cast<long long>(std::trunc(f));
    if (f - std::trunc(f) >= 0.5) num += 1;
    // The fraction rounds away, as for 2.01 in sixteenths, where 0.16 becomes 0. The whole number
    // is then printed alone, and DecimalText sets nonZero from it.
    if (num == 0) {
        return DecimalText(integral, 1.0, height, widthRatio, font, '.', true, false, false, symbol,
                           symbolPlacement, nonZero);
    }
    // Gcd gets the magnitude, because % keeps the sign of its operand and a negative divisor would
    // move the minus sign into the denominator.
    long long g = Gcd(num < 0 ? -num : num, den);
    if (g == 0) g = 1;
    num /= g;
    den /= g;
    if (nonZero != nullptr) *nonZero = 1;
    Tree* wholePiece = NewStyledPiece(
        kGrDimFractionWhole, Kit_string(std::to_string(whole).c_str()), height, widthRatio, font);
    Tree* top = NewStyledPiece(kGrDimNumerator, Kit_string(std::to_string(num).c_str()), height,
                               widthRatio, font);
    Tree* bottom = NewStyledPiece(kGrDimDenominator, Kit_string(std::to_string(den).c_str()),
                                  height, widthRatio, font);
    Tree* fraction = nullptr;
    if (!slanted) {
        // The stacked form puts the denominator below with a horizontal bar and a gap of half the
        // default height; the slanted form puts both side by side with a slash.
        fraction =
            Arrange(top, bottom, kDimArrangeBelow, kGrDimFraction, defaultHeight * 0.5, false);
        fraction->value.hBar = 1;
    } else {
        fraction = Arrange(top, bottom, kDimArrangeRight, kGrDimFraction, 5.0, false);
        fraction->value.slashBar = 1;
    }
    fraction = AttachSymbol(fraction, symbol, symbolPlacement);
    // AttachSymbol has just marked its result as kGrDimValue. The kind is set again so that the
    // fraction stays distinct from the whole value that contains it.
    fraction->value.kind = HasText(symbol) ? kGrDimFractionSymbol : kGrDimFraction;
    return Arrange(wholePiece, fraction, kDimArrangeRight, kGrDimValue, 2.5, false);
}

namespace {

// The formatter's defaults from the first value formatted.
void TakeDefaults(g5r_DimValueFormatter& f, const g5r_DimValueRecord& record,
                  const g5r_DimTextStyle& style)
{
    // A negative defaultHeight means "not set yet", so the first record with a usable height fixes
    // the defaults. Later calls, such as those for tolerances with their scaled heights, leave
    // them alone.
    if (f.defaultHeight >= 0.0) return;
    f.defaultHeight = record.height;
    f.defaultWidthRatio = WidthRatio(style);
    if (style.keepScale != 1) f.defaultScaleRatio = style.scale;
    if (!HasText(f.defaultFont)) f.defaultFont = Kit_string("Monospac821 BT");
}

}  // namespace

// Converts the stored value to the display unit, splits it over up to three levels from the
// largest down, formats each level and joins them. toleranceDisplay is -1 for a plain value;
// otherwise that display may override the final zeros. The caller owns the returned tree.
Tree* g5r_DimValueFormatter::FormatValue(const g5r_DimValueRecord& record, int toleranceDisplay)
{
    const g5r_DimNumberFormat& fmt = FormatAt(fields, record.formatIndex);
    const g5r_DimTextStyle& style = StyleAt(fields, record.styleIndex);
    const double ratio = WidthRatio(style);
    // A unit without a factor leaves the value as stored.
    double w = UnitCodeFactor(fmt.unitCode) * fmt.displayFactor;
    if (w == 0.0 || !std::isfinite(w)) w = 1.0;
    double v = record.value / w;
    TakeDefaults(*this, record, style);

    char separator = '.';
    g5r_dim_separator_of_format(fmt.name, separator);
    const bool lead = fmt.leadingZeroMode == 2;
    bool final = fmt.finalZeroMode == 2;
    if (toleranceDisplay != -1) {
        const g5r_DimToleranceDisplay* t = ToleranceDisplayAt(fields, toleranceDisplay);
        if (t != nullptr && t->finalZeroMode == 0) final = true;
        if (t != nullptr && t->finalZeroMode == 1) final = false;
    }

    // The level count comes from the data and is limited to 1 to 3, the size of slots and flags
    // below.
    const int h = fmt.levelCount < 1 ? 1 : (fmt.levelCount > 3 ? 3 : fmt.levelCount);
    // The number of levels shown: with three levels, lowestLevel 1 shows all three and lowestLevel
    // 3 only the largest. The two limits after it keep n within 1 to h for other numbers.
    int n = h - record.lowestLevel + 1;
    if (n < 1) n = 1;
    if (n > h) n = h;
    Tree* slots[3] = {nullptr, nullptr, nullptr};
    int flags[3] = {0, 0, 1};
    for (int k = 0; k < n; ++k) {
        // The format stores its levels from small to large, while the loop runs from large to
        // small, hence the reversed index.
        const g5r_DimNumberLevel& level = fmt.levels[h - 1 - k];
        double F = level.factor;
        if (F == 0.0 || !std::isfinite(F)) F = 1.0;
        double Q = v / F;
        // Each level but the last keeps its whole part and passes the rest on. With factors 1 and
        // 1/60, 30.5 gives 30 and a rest of 0.5, which the next level shows as 30.
        if (k != n - 1) {
            const double R = std::trunc(Q);
            v = (Q - R) * F;
            // Carries a rest that is nearly a full unit: 29.9999999 becomes 30 and 0, where it
            // would otherwise be shown as 29 and 60 of the next level.
            if (v > F * 0.999999) {
                v = 0.0;
                Q = R + 1.0;
            } else {
                Q = R;
            }
        }
        const Kit_string symbol =
            HasText(level.symbol)
                ? DecodeText(level.symbol, StyleAt(fields, level.symbolStyle).font)
                : Kit_string("");
        // record.precision has two meanings: the rounding step for decimal display and the
        // denominator for fractions. Final zeros are passed on for the last level alone, since the
        // levels before it hold whole numbers.
        if (record.displayType == 1) {
            slots[k] =
                DecimalText(Q, record.precision, record.height, ratio, defaultFont, separator, lead,
                            k == n - 1 ? final : false, fmt.wholeNumberMode == 1, symbol,
                            level.symbolPlacement, &flags[k]);
        } else {
            slots[k] = FractionText(Q, record.precision, record.height, ratio, defaultFont, symbol,
                                    level.symbolPlacement, fmt.slantedFractionMode == 1, &flags[k]);
        }
        // F * w is the size of one unit of this level in the stored unit. Each level therefore
        // carries its own unit name and factor, unlike the keys set for the whole value further
        // down.
        SetOnEveryPiece(slots[k], Kit_string("KitUnit"),
                        Kit_Val(Kit_string(UnitName(F * w, fmt.unitKind))));
        SetOnEveryPiece(slots[k], Kit_string("KitFactorUnit"), Kit_Val(F * w));
    }
    if (n > 1) HideZeroLevels(fmt.zeroLevelMode == 2, slots, flags, n);

    Tree* result = slots[0];
    if (n > 1 && slots[0] != nullptr) {
        // Wraps the first level in a group of its own, so that the other levels can be placed
        // beside it and the result is one node of kind kGrDimValue.
        result = Arrange(slots[0], nullptr, 0, kGrDimValue, 0.0, false);
        AppendBeside(slots[0], slots[1], kDimArrangeRightOfValue, 1.0);
        if (slots[1] != nullptr) {
            AppendBeside(slots[1], slots[2], kDimArrangeRightOfValue, 1.0);
            for (Tree* slot : slots) {
                if (slot != nullptr) slot->value.kind = kGrDimValueLevel;
            }
        } else {
            AppendBeside(slots[0], slots[2], kDimArrangeRightOfValue, 1.0);
        }
    }

    // KitOriginalValue comes from the first record even while a dual value or a tolerance is being
    // formatted; KitLocalOriginalValue holds the number actually shown. ToleranceText reads the
    // latter back from the result.
    const g5r_DimValueRecord* first = ValueAt(fields, 0);
    Kit_SmartPtr<Kit_Info> keys = Kit_Info::create();
    keys->SetValue(Kit_string("KitCatiaV5DimensionValueType"),
                   Kit_Val(Kit_string(record.displayType == 1 ? "DimensionValueTypeDecimal"
                                                              : "DimensionValueTypeFractional")));
    keys->SetValue(Kit_string("KitDisplayFinalZeros"), Kit_Val(final ? 1 : 0));
    keys->SetValue(Kit_string("KitDisplayLeadingZeros"), Kit_Val(lead ? 1 : 0));
    keys->SetValue(Kit_string("KitLocalOriginalValue"), Kit_Val(record.value));
    keys->SetValue(Kit_string("KitOriginalValue"),
                   Kit_Val(first != nullptr ? first->value : record.value));
    keys->SetValue(Kit_string("KitPrecision"), Kit_Val(record.precision));
    keys->SetValue(Kit_string("KitSeparator"), Kit_Val(separator));
    keys->SetValue(Kit_string("Kit_Color"), Kit_Val(Kit_RGB()));
    SpreadAttributes(result, keys);
    return result;
}

// Chooses between the measured value, a replacement number and a replacement text. Each path
// returns a tree, an empty one if the record is missing, so BuildTexts can pass it on without a
// null test.
Tree* g5r_DimValueFormatter::ValueText(int valueIndex)
{
    const bool fake = fields != nullptr && fields->fakeDimension != 0;
    if (!fake) {
        const g5r_DimValueRecord* record = ValueAt(fields, DualValueRecord(valueIndex));
        return record != nullptr ? FormatValue(*record, -1) : EmptyValue(*this);
    }
    int index = -1;
    if (FindFakeValue(valueIndex, index) == 1) {
        const g5r_DimValueRecord* record = ValueAt(fields, index);
        Tree* tree = record != nullptr ? FormatValue(*record, -1) : EmptyValue(*this);
        // The replacement number is recorded under a separate key for main and dual. EmptyValue
        // sets no attributes, so the write is limited to the case where a record was formatted.
        if (record != nullptr) {
            tree->value.info->SetValue(
                Kit_string(valueIndex == 0 ? "KitOriginalFakeValue" : "KitOriginalFakeValueDual"),
                Kit_Val(record->value));
        }
        tree->value.fake = 1;
        return tree;
    }
    // For a typed replacement the record supplies height, style and attributes, while the text
    // shown comes from fields->texts. A default record stands in if there is none.
    static const g5r_DimValueRecord none;
    const g5r_DimValueRecord* found = ValueAt(fields, valueIndex);
    const g5r_DimValueRecord& record = found != nullptr ? *found : none;
    const g5r_DimTextStyle& style = StyleAt(fields, record.styleIndex);
    TakeDefaults(*this, record, style);
    const Kit_string text =
        DecodeText(fields->texts[static_cast<std::size_t>(index)].text, style.font);
    Tree* leaf = NewPiece(kGrDimValue, text, record.height);
    leaf->value.fake = 1;
    // The number is formatted just for its attributes. The leaf takes a smart pointer to them, so
    // they survive the deletion of the temporary tree.
    Tree* formatted = FormatValue(record, -1);
    leaf->value.info = formatted->value.info;
    delete formatted;
    return leaf;
}

// ---- Tolerances.

int g5r_DimValueFormatter::FindTolerance(int valueIndex) const
{
    // Entries refer to values counted from 1, so main matches 1 and dual 2. The first match is
    // returned, and 999999 means none; it must be tested before it is used as an index.
    if (fields != nullptr) {
        for (std::size_t k = 0; k < fields->tolerances.size(); ++k) {
            if (fields->tolerances[k].valuePlusOne == valueIndex + 1) return static_cast<int>(k);
        }
    }
    return 999999;
}

// Builds one tolerance text without its sign. sign receives -1, 0 or 1 for a number and 2 for a
// text entry. The value record is copied, so scaling the height and replacing the value leave the
// dimension's own data untouched.
int g5r_DimValueFormatter::ToleranceText(Tree*& tree, int& sign, int entry, int valueIndex,
                                         double heightRatio, Kit_Val& value)
{
    static const g5r_DimValueRecord none;
    const g5r_DimValueRecord* found = ValueAt(fields, valueIndex);
    g5r_DimValueRecord w = found != nullptr ? *found : none;
    w.height *= heightRatio;
    if (fields == nullptr || entry < 0 ||
        static_cast<std::size_t>(entry) >= fields->tolerances.size()) {
        // A pair cut short by the data: an empty tolerance.
        sign = 0;
        tree = NewPiece(kGrDimValue, Kit_string(""), w.height);
        value = Kit_Val();
        return 0;
    }
    const g5r_DimToleranceEntry& e = fields->tolerances[static_cast<std::size_t>(entry)];
    if (e.entryType == 2) {
        sign = 2;
        // A text entry is taken as stored, apart from its trailing spaces, which would otherwise
        // widen the piece.
        std::u16string s;
        for (int i = 0; i < e.text.len(); ++i) s.push_back(e.text.at(i));
        while (!s.empty() && s.back() == u' ') s.pop_back();
        const Kit_string text(s.c_str());
        tree = NewPiece(kGrDimValue, text, w.height);
        value = Kit_Val(text);
        return 0;
    }
    // The sign is kept apart and the magnitude formatted: -0.05 gives sign -1 and the text of
    // 0.05. A deviation under 1e-6 counts as zero, which ToleranceSigns and HideZeroTolerances act
    // on.
    sign = e.deviation < 0.0 ? -1 : 1;
    if (std::fabs(e.deviation) < 1e-6) sign = 0;
    w.value = std::fabs(e.deviation);
    tree = FormatValue(w, e.displayIndex);
    value = Kit_Val();
    if (!tree->value.info.IsNull())
        tree->value.info->GetValue(Kit_string("KitLocalOriginalValue"), value);
    return 0;
}

// Puts the sign pieces in front of both tolerances, or merges them into one with a plus-minus
// sign. Returns how many remain; after a merge lower is deleted and null. signs may be changed
// here, and the caller stores the changed numbers.
int g5r_DimValueFormatter::ToleranceSigns(Tree*& upper, Tree*& lower, bool symmetric,
                                          bool zeroSigns, int signs[2])
{
    if (signs[0] == 2) {
        upper =
            Arrange(upper, nullptr, kDimArrangeLeftOfFraction, kGrDimUpperTolerance, 0.0, false);
        lower =
            Arrange(lower, nullptr, kDimArrangeLeftOfFraction, kGrDimLowerTolerance, 0.0, false);
        return 2;
    }
    const Tree* leaf = FirstLeaf(upper);
    const double h = leaf != nullptr ? leaf->value.height : 0.0;
    // A merge needs equal texts with opposite signs, such as +0.1 and -0.1, or two zeros.
    // Comparing texts means that equality is judged as displayed, after rounding.
    if (symmetric && ((SameTexts(upper, lower) && signs[0] * signs[1] == -1) ||
                      (signs[0] == 0 && signs[1] == 0))) {
        delete lower;
        lower = nullptr;
        Tree* pm = NewPiece(kGrDimToleranceSign, Kit_string(u"\u00B1"), h);
        upper = Arrange(upper, pm, kDimArrangeLeftOfFraction, kGrDimSymmetricTolerance, 0.5, false);
        return 1;
    }
    for (int k = 0; k < 2; ++k) {
        // With zeroSigns a zero tolerance is given a sign by its position: for +0.2 and 0 the
        // lower one is shown with "-".
        if (zeroSigns && signs[k] == 0) {
            signs[0] = 1;
            signs[1] = -1;
        }
        // An unsigned zero still gets a blank piece, so both tolerances have the same structure of
        // sign and number.
        const char* text = signs[k] < 0 ? "-" : (signs[k] == 0 ? " " : "+");
        Tree* sign = NewPiece(kGrDimToleranceSign, Kit_string(text), h);
        Tree*& tree = k == 0 ? upper : lower;
        tree = Arrange(tree, sign, kDimArrangeLeftOfFraction,
                       k == 0 ? kGrDimUpperTolerance : kGrDimLowerTolerance, 0.5, false);
    }
    return 2;
}

// Removes tolerances whose sign is 0, so that +0.1 over 0 shows just +0.1, and then recomputes the
// boxes, because the tree has become smaller. A tolerance without a pair, as in layout 5, returns
// -1 unchanged.
int g5r_DimValueFormatter::HideZeroTolerances(Tree* tree, const int signs[2])
{
    Tree* pair = FindKind(kGrDimTolerancePair, tree);
    if (pair == nullptr) return -1;
    bool removed = false;
    for (int k = 0; k < 2; ++k) {
        Tree* child = pair->GetChild(k);
        if (child != nullptr && signs[k] == 0) {
            delete child;
            pair->set_child(static_cast<std::uint32_t>(k), nullptr);
            removed = true;
        }
    }
    if (removed) RecomputeBoxes(tree, -1);
    return 0;
}

int g5r_DimValueFormatter::AddParentheses(Tree* tree, double extraHeight)
{
    Tree* pair = FindKind(kGrDimTolerancePair, tree);
    // The parentheses go beside the pair and need a parent to hold them; AddTolerance provides it
    // by wrapping the pair in a group first.
    if (pair == nullptr || pair->GetParent() == nullptr) return 0;
    const Tree* value = FindKind(kGrDimValue, pair);
    // Tall enough for two stacked rows: a value height of 3.5 and an extra height of 2.0 give 9.0.
    const double h = 2.0 * (value != nullptr ? value->value.height : 0.0) + extraHeight;
    AppendBeside(pair, NewPiece(kGrDimParenthesis, Kit_string("("), h), kDimArrangeLeft, 0.0);
    AppendBeside(pair, NewPiece(kGrDimParenthesis, Kit_string(")"), h), kDimArrangeRight, 0.0);
    return 0;
}

// Replaces the value by its two limits, made by adding the signed deviations of two successive
// entries: 10 with +0.2 and -0.1 gives 10.2 and 9.9. Mode 2 stacks them, otherwise a dash stands
// between. Takes over value, and returns it wrapped if the limits cannot be built.
Tree* g5r_DimValueFormatter::LimitsText(Tree* value, int entry, int valueIndex, int mode,
                                        double gap)
{
    static const g5r_DimValueRecord none;
    Tree* limits[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; ++k) {
        const int e = entry + k;
        int recordIndex = valueIndex;
        bool usable =
            fields != nullptr && e >= 0 && static_cast<std::size_t>(e) < fields->tolerances.size();
        // In a dimension with a replaced value the limits start from the replacement number. A
        // typed replacement has no number to add to, so the value is then shown without limits.
        if (usable && fields->fakeDimension != 0)
            usable = FindFakeValue(valueIndex, recordIndex) == 1;
        if (!usable) {
            // On the second pass the first limit already exists and must be freed; on the first
            // pass this deletes null, which does nothing.
            delete limits[0];
            return Arrange(value, nullptr, 0, kGrDimValueWithTolerance, 0.0, false);
        }
        const g5r_DimToleranceEntry& t = fields->tolerances[static_cast<std::size_t>(e)];
        const g5r_DimValueRecord* found = ValueAt(fields, recordIndex);
        g5r_DimValueRecord copy = found != nullptr ? *found : none;
        copy.value += t.deviation;
        limits[k] = FormatValue(copy, t.displayIndex);
        limits[k]->value.kind = kGrDimLimit;
    }
    // Freed only now, because the early exit above still returns the value.
    delete value;
    if (mode == 2) return Arrange(limits[0], limits[1], kDimArrangeBelow, kGrDimValue, gap, false);
    Tree* dash = NewPiece(kGrDimLimit, Kit_string("-"), limits[0]->value.height);
    Tree* group = Arrange(limits[0], dash, kDimArrangeRight, kGrDimValue, 1.0, false);
    AppendBeside(dash, limits[1], kDimArrangeRight, 1.0);
    if (group->GetNumChildren() > 2) {
        // Swaps the last two children, so that the two limits are children 0 and 1 and the dash
        // comes last.
        group->set_child(1, limits[1]);
        group->set_child(2, dash);
    }
    return group;
}

void g5r_DimValueFormatter::CopyAttribute(const Kit_SmartPtr<Kit_Info>& source, Kit_Info& target,
                                          const Kit_string& key)
{
    Kit_Val value;
    // A key the source lacks is still written, with an empty value, so the tolerance block carries
    // the same set of keys in each case.
    if (source.IsNull() || source->GetValue(key, value) != 0) value = Kit_Val();
    target.SetValue(key, value);
}

// Finds the tolerance entries of the value, builds them by the display's layout type and places
// them to its right. Takes over value. Without a tolerance the value is still wrapped in
// kGrDimValueWithTolerance, so later steps meet the same nesting.
Tree* g5r_DimValueFormatter::AddTolerance(Tree* value, int valueIndex)
{
    int e = FindTolerance(valueIndex);
    const g5r_DimToleranceDisplay* display =
        e != 999999 ? ToleranceDisplayAt(
                          fields, fields->tolerances[static_cast<std::size_t>(e)].displayIndex)
                    : nullptr;
    if (display == nullptr) return Arrange(value, nullptr, 0, kGrDimValueWithTolerance, 0.0, false);
    // A working copy: the reset of layout 0 must not reach the other
    // dimensions that share the display.
    g5r_DimToleranceDisplay r = *display;
    const int type = r.layoutType;
    if (type == 3 || type == 4)
        return LimitsText(value, e, valueIndex, type == 3 ? 1 : 2,
                          r.stackedGapRatio * defaultHeight);
    if (type == 0) g5r_dim_reset_tolerance_scales(r.heightRatio, r.stackedGapRatio, r.offsetRatio);

    Tree* prefixGroup = nullptr;
    // Layouts 0 and 5 begin with a prefix entry, and the pair, if there is one, follows it. For
    // layout 0 starting at entry 2, the prefix is 2, the upper tolerance 3 and the lower 4.
    if (type == 0 || type == 5) {
        Tree* prefix = nullptr;
        int sign = 0;
        Kit_Val ignored;
        ToleranceText(prefix, sign, e, valueIndex, r.heightRatio, ignored);
        prefixGroup = Arrange(prefix, nullptr, 0, kGrDimTolerancePrefix, 0.0, false);
        ++e;
    }
    Tree* outer = nullptr;
    int signs[2] = {0, 0};
    Kit_Val upperValue;
    Kit_Val lowerValue;
    if (type != 5) {
        Tree* upper = nullptr;
        Tree* lower = nullptr;
        ToleranceText(upper, signs[0], e, valueIndex, r.heightRatio, upperValue);
        // e + 1 may lie past the end of the list; ToleranceText then returns an empty piece with
        // sign 0.
        ToleranceText(lower, signs[1], e + 1, valueIndex, r.heightRatio, lowerValue);
        ToleranceSigns(upper, lower, r.symmetricMode == 1, r.zeroMode == 3, signs);
        Tree* pair = nullptr;
        if (type == 1 || type == 6) {
            // Layouts 1 and 6 set the pair side by side with a slash. The gap grows with the text:
            // height 3.5 and a ratio of 0.5 give 3.5 * 2 = 7. lower may be null here after a merge
            // into plus-minus.
            pair = Arrange(upper, lower, kDimArrangeRight, kGrDimTolerancePair,
                           defaultHeight * (1.0 + 2.0 * r.sideGapRatio), true);
            pair->value.slashBar = 1;
        } else {
            pair = Arrange(upper, lower, kDimArrangeBelowLeftAligned, kGrDimTolerancePair,
                           r.stackedGapRatio * defaultHeight, true);
        }
        outer = Arrange(pair, nullptr, 0, kGrDimTolerancePairGroup, 0.0, false);
        if (g5r_dim_is_parenthesized_tolerance(r.name)) AddParentheses(outer, 2.0);
    }
    const int code = r.alignment == 3 ? kDimArrangeRightBottoms : kDimArrangeRight;
    Tree* block = Arrange(prefixGroup, outer, code, kGrDimToleranceBlock, 2.0, true);

    const Kit_SmartPtr<Kit_Info>& source = value->value.info;
    Kit_SmartPtr<Kit_Info> keys = Kit_Info::create();
    keys->SetValue(Kit_string("KitCatiaV5Tolerance"), Kit_Val(r.name));
    keys->SetValue(Kit_string("KitCatiaV5ToleranceDisplay"),
                   Kit_Val(Kit_string("ToleranceDisplayTypeUnknown")));
    CopyAttribute(source, *keys, Kit_string("KitDisplayFinalZeros"));
    CopyAttribute(source, *keys, Kit_string("KitDisplayLeadingZeros"));
    // Layout 5 has no pair, so its signs are stored as empty values; a stored 0 would read as a
    // zero tolerance.
    const bool hasPair = type != 5;
    keys->SetValue(Kit_string("KitOriginalTolMax"), upperValue);
    keys->SetValue(Kit_string("KitOriginalTolMin"), lowerValue);
    keys->SetValue(Kit_string("KitOriginalTolMaxSign"), hasPair ? Kit_Val(signs[0]) : Kit_Val());
    keys->SetValue(Kit_string("KitOriginalTolMinSign"), hasPair ? Kit_Val(signs[1]) : Kit_Val());
    CopyAttribute(source, *keys, Kit_string("KitPrecision"));
    CopyAttribute(source, *keys, Kit_string("KitSeparator"));
    CopyAttribute(source, *keys, Kit_string("KitUnit"));
    CopyAttribute(source, *keys, Kit_string("Kit_Color"));
    SpreadAttributes(block, keys);

    Tree* result = Arrange(value, block, code, kGrDimValueWithTolerance,
                           r.offsetRatio * defaultHeight * scale, false);
    // Must follow the final arrangement, so that the boxes are recomputed for the whole result and
    // not just for the tolerance block.
    if (r.zeroMode == 1) HideZeroTolerances(result, signs);
    return result;
}

// ---- Added texts, chamfer value, frames.

namespace {

struct FrameRow {
    int type;
    int code;
    double marginX;
    double marginY;
};

// Maps the stored frame type to the frame code and the horizontal and vertical margins; type 21,
// for instance, gives code 7 with margins 3.0 and 2.0. No row has code 0, which SetFrame uses for
// "no frame".
constexpr FrameRow kFrameRows[] = {
    {1, 1, 3.0, 2.0}, {4, 2, 1.0, 1.0}, {2, 3, 3.0, 2.0},  {3, 4, 0.0, 2.0},
    {7, 5, 3.0, 2.0}, {9, 6, 3.0, 2.0}, {21, 7, 3.0, 2.0}, {19, 8, 3.0, 2.0},
};

// The leaf of a typed text, or null.
Tree* TextPiece(g5r_DimValueFormatter& f, const g5r_DimTextRecord* text, int kind)
{
    // A missing text passes through as null, which lets callers chain this directly after
    // TextWithCode.
    if (text == nullptr) return nullptr;
    const Kit_string decoded =
        g5r_DimValueFormatter::DecodeText(text->text, StyleAt(f.fields, text->styleIndex).font);
    return f.NewPiece(kind, decoded, text->height);
}

// Returns the last match if last is set, otherwise the first. AddSideTexts asks for the last and
// AddAroundTexts for the first, so repeated codes resolve differently in the two.
const g5r_DimTextRecord* TextWithCode(const g5r_DimV4Fields* fields, int code, bool last)
{
    if (fields == nullptr) return nullptr;
    const g5r_DimTextRecord* found = nullptr;
    for (const g5r_DimTextRecord& t : fields->texts) {
        if (t.placementCode != code) continue;
        found = &t;
        if (!last) break;
    }
    return found;
}

}  // namespace

Tree* g5r_DimValueFormatter::AddSideTexts(Tree* tree, int valueIndex)
{
    // The group is made for the dual value as well, although prefix and suffix go to the main
    // value alone, because ApplyFrameTo searches for this kind in either block.
    Tree* group = Arrange(tree, nullptr, 0, kGrDimPrefixSuffixBlock, 0.0, false);
    if (valueIndex != 0) return group;
    struct Side {
        int code;
        int kind;
        int arrangement;
    };
    const Side sides[] = {{0, kGrDimPrefix, kDimArrangeLeftOfValue},
                          {1, kGrDimSuffix, kDimArrangeRightOfValue}};
    for (const Side& side : sides) {
        Tree* leaf = TextPiece(*this, TextWithCode(fields, side.code, true), side.kind);
        // The gap scales with the text height, 2.0 at height 3.5 and 4.0 at height 7.0.
        AppendBeside(tree, leaf, side.arrangement, defaultHeight / 3.5 * 2.0);
    }
    // Shifts the group by the negative of its own position, which brings it back to the origin
    // after a prefix has extended it to the left.
    Translate(Kit_vec(-group->value.x, -group->value.y, 0.0), group);
    return group;
}

// Places the typed texts above, below, left and right of the value, using separate placement codes
// for main and dual. Upper and lower texts use the vertical gap of their record, the other two the
// horizontal one.
Tree* g5r_DimValueFormatter::AddAroundTexts(Tree* tree, int valueIndex)
{
    Tree* group = Arrange(tree, nullptr, 0, kGrDimSurroundedBlock, 0.0, false);
    struct Around {
        int mainCode;
        int dualCode;
        int kind;
        int arrangement;
        bool vertical;
    };
    const Around around[] = {{5, 10, kGrDimUpperText, kDimArrangeAbove, true},
                             {6, 11, kGrDimLowerText, kDimArrangeBelow, true},
                             {2, 7, kGrDimLeftText, kDimArrangeLeft, false},
                             {3, 8, kGrDimRightText, kDimArrangeRight, false}};
    for (const Around& a : around) {
        const g5r_DimTextRecord* text =
            TextWithCode(fields, valueIndex == 0 ? a.mainCode : a.dualCode, false);
        const double gap =
            text == nullptr ? 0.0 : (a.vertical ? text->verticalGap : text->horizontalGap);
        AppendBeside(tree, TextPiece(*this, text, a.kind), a.arrangement, gap);
    }
    // Has to come after the loop, since the chamfer's second value goes to the right of the texts
    // already attached.
    AddChamferValue(group, valueIndex);
    return group;
}

int g5r_DimValueFormatter::AddChamferValue(Tree* block, int valueIndex)
{
    if (fields == nullptr || fields->dimKind != 6 || block == nullptr) return 0;
    // With a dual value the second values are records 2 and 3, for main and dual; without one the
    // second value is record 1.
    const int index = fields->dualShown != 0 ? valueIndex + 2 : 1;
    const g5r_DimValueRecord* record = ValueAt(fields, index);
    if (record == nullptr) return 0;
    Tree* second = FormatValue(*record, -1);
    second->value.kind = kGrDimChamferSecond;
    Tree* cross = NewPiece(kGrDimChamferSeparator, Kit_string("X"), 3.5);
    // The right text is appended last by AddAroundTexts, so with all four texts present it is
    // child 4 and the cross goes after it. Otherwise the cross goes beside child 0, the value
    // itself.
    Tree* next = block->GetChild(4) != nullptr ? block->GetChild(4) : block->GetChild(0);
    if (next == nullptr) {
        // Neither piece belongs to a tree yet, so both are freed here.
        delete second;
        delete cross;
        return 0;
    }
    AppendBeside(next, cross, kDimArrangeRight, 2.5);
    AppendBeside(cross, second, kDimArrangeRight, 2.5);
    return 1;
}

int g5r_DimValueFormatter::SetFrame(const g5r_DimFrameSettings& frame, Tree* piece)
{
    if (piece == nullptr) return 0;
    // Cleared first, so a frame type not in the table leaves the piece unframed and gives the
    // return value 0. A null piece is accepted, which ApplyFrameTo needs when FindKind finds
    // nothing.
    piece->value.frameCode = 0;
    for (const FrameRow& row : kFrameRows) {
        if (row.type != frame.frameType) continue;
        piece->value.frameCode = row.code;
        piece->value.marginX = row.marginX;
        piece->value.marginY = row.marginY;
    }
    return piece->value.frameCode != 0 ? 1 : 0;
}

// Selectors 1 and 2 frame the value with its prefix and suffix, 3 the block including the texts
// around it. The return value 1 means the selector was known, not that a frame was set.
int g5r_DimValueFormatter::ApplyFrameTo(const g5r_DimFrameSettings& frame, Tree* block)
{
    int kind = 0;
    if (frame.partSelector == 1 || frame.partSelector == 2) {
        kind = kGrDimPrefixSuffixBlock;
    } else if (frame.partSelector == 3) {
        kind = kGrDimSurroundedBlock;
    } else {
        return 0;
    }
    SetFrame(frame, FindKind(kind, block));
    return 1;
}

int g5r_DimValueFormatter::ApplyFrames(const g5r_DimFrameSettings& frame, Tree* tree)
{
    if (frame.enabled == 0 || tree == nullptr) return 0;
    // Relies on the arrangement made by BuildTexts: child 0 is the main block, child 1 the dual
    // one, or null without a dual value.
    Tree* main = tree->GetChild(0);
    Tree* dual = tree->GetChild(1);
    switch (frame.scope) {
        case 1:
            // Scope 1 frames the whole tree and also the inner blocks, except for selector 3.
            if (frame.partSelector != 3) {
                if (main != nullptr) ApplyFrameTo(frame, main);
                if (dual != nullptr) ApplyFrameTo(frame, dual);
            }
            SetFrame(frame, tree);
            break;
        case 2:
            if (main != nullptr) ApplyFrameTo(frame, main);
            if (dual != nullptr) ApplyFrameTo(frame, dual);
            break;
        case 3:
            if (main != nullptr) ApplyFrameTo(frame, main);
            break;
        case 4:
            if (dual != nullptr) ApplyFrameTo(frame, dual);
            break;
        default:
            return 0;
    }
    // SetFrame changes the margins, so the boxes have to be computed again from the framed pieces
    // upward.
    RecomputeBoxes(tree, -1);
    return 1;
}

int g5r_DimValueFormatter::BuildTexts(const g5r_DimV4Fields& data)
{
    // Stored as a pointer that the other methods read, so it must be set before any of them runs,
    // and data must stay alive as long as they may be called.
    fields = &data;
    element = data.source;
    // The order is fixed: ValueText sets the default height that the later gaps use, and each
    // further step wraps the tree of the one before, from the value outward to the surrounding
    // texts.
    auto block = [&](int valueIndex) {
        Tree* tree = ValueText(valueIndex);
        tree = AddTolerance(tree, valueIndex);
        tree = AddSideTexts(tree, valueIndex);
        return AddAroundTexts(tree, valueIndex);
    };
    Tree* main = block(0);
    Tree* built = nullptr;
    if (data.dualShown != 0) {
        Tree* dual = block(1);
        const int code =
            data.dualValuePosition == 3 ? kDimArrangeRight : kDimArrangeBelowUnderValue;
        // The dual block goes to the right for position 3 and otherwise below the main value;
        // position 2 adds a horizontal bar between them.
        built = Arrange(main, dual, code, kGrDimRoot, 3.5, false);
        if (data.dualValuePosition == 2) built->value.hBar = 1;
    } else {
        built = Arrange(main, nullptr, 0, kGrDimRoot, 0.0, false);
    }
    ApplyFrames(data.frame, built);
    // The previous tree is released only after the new one is complete, so the formatter can be
    // used again for another dimension.
    delete root;
    root = built;
    root->value.shown = data.shownCode == 1 ? 1 : 0;
    return 0;
}
