/*
 * Finds a code page by name in a constant sorted table and decodes strings of byte-valued units
 * through it into UTF-16. A decode by name is a search followed by a conversion by table index.
 * The conversion reads the bytes per character and the method from the table entry, opens one
 * iconv converter if the entry needs it, and feeds it one character at a time, so a bad code costs
 * itself and the rest of the text still decodes. The result grows in a local string and is handed
 * over at the end, so a refused call leaves the caller's destination and report as they were.
 */
#include "kit/drawings/g5r_codepage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using Kind = g5r_CodePageKind;

constexpr const char* kNational = "CATIA's own national page: no published mapping to Unicode";
constexpr const char* kGraphics5080 =
    "EBCDIC page of the IBM 5080 graphics display: no published mapping to Unicode";

// Sorted in byte order; the empty end entry closes the search.
constexpr std::array<g5r_CodePage, G5R_CODEPAGE_COUNT> kPages{{
    {"DA932S", 1, Kind::None, nullptr, kNational},
    {"DADT", 1, Kind::None, nullptr, kNational},
    {"DAFR", 1, Kind::None, nullptr, kNational},
    {"DAIT", 1, Kind::None, nullptr, kNational},
    {"DAJP", 1, Kind::None, nullptr, kNational},
    {"DASW", 1, Kind::None, nullptr, kNational},
    {"DAUK", 1, Kind::None, nullptr, kNational},
    {"DAUS", 1, Kind::Identity, nullptr, "every code stands for itself"},
    {"DEDT", 1, Kind::None, nullptr, kNational},
    {"DEFR", 1, Kind::None, nullptr, kNational},
    {"DEIT", 1, Kind::None, nullptr, kNational},
    {"DEJP", 1, Kind::None, nullptr, kNational},
    {"DESW", 1, Kind::None, nullptr, kNational},
    {"DEUK", 1, Kind::None, nullptr, kNational},
    {"DEUS", 1, Kind::None, nullptr, kNational},
    {"DSDC", 1, Kind::None, nullptr, kNational},
    {"DSDT", 1, Kind::None, nullptr, kNational},
    {"DSES", 1, Kind::None, nullptr, kNational},
    {"DSFC", 1, Kind::None, nullptr, kNational},
    {"DSFT", 1, Kind::None, nullptr, kNational},
    {"DSHB", 1, Kind::None, nullptr, kNational},
    {"DSIS", 1, Kind::None, nullptr, kNational},
    {"DSIT", 1, Kind::None, nullptr, kNational},
    {"DSJP", 1, Kind::None, nullptr, kNational},
    {"DSSD", 1, Kind::None, nullptr, kNational},
    {"DSUK", 1, Kind::None, nullptr, kNational},
    {"DSUS", 1, Kind::None, nullptr, kNational},
    {"ECN", 2, Kind::Iconv, "EUC-CN", "GB 2312 in EUC form"},
    {"EJP", 2, Kind::Iconv, "EUC-JP", "JIS X 0208 in EUC form"},
    {"EKR", 2, Kind::Iconv, "EUC-KR", "KS X 1001 in EUC form"},
    {"ETW", 2, Kind::Iconv, "EUC-TW", "CNS 11643 plane 1 in EUC form"},
    {"IA850", 1, Kind::Iconv, "IBM850", "IBM PC Latin-1"},
    {"IA932", 2, Kind::Iconv, "IBM932", "IBM Shift-JIS, double-byte codes"},
    {"IA932S", 1, Kind::Iconv, "IBM932", "IBM Shift-JIS, single-byte codes"},
    {"IA938", 2, Kind::None, nullptr,
     "IBM PC Traditional Chinese: no mapping among the system's converters"},
    {"IA943", 2, Kind::Iconv, "IBM943", "IBM Shift-JIS with the Windows extensions"},
    {"IE881", 1, Kind::None, nullptr, kGraphics5080},
    {"IE882", 1, Kind::None, nullptr, kGraphics5080},
    {"IE883", 1, Kind::None, nullptr, kGraphics5080},
    {"IE884", 1, Kind::None, nullptr, kGraphics5080},
    {"IE886", 1, Kind::None, nullptr, kGraphics5080},
    {"IE887", 1, Kind::None, nullptr, kGraphics5080},
    {"IE888", 1, Kind::None, nullptr, kGraphics5080},
    {"IE930", 2, Kind::IconvShifted, "IBM930", "IBM EBCDIC Japanese, double-byte codes"},
    {"IE933", 2, Kind::IconvShifted, "IBM933", "IBM EBCDIC Korean, double-byte codes"},
    {"S932", 1, Kind::None, nullptr, "CATIA symbol page: no published mapping to Unicode"},
    {"SET9", 1, Kind::None, nullptr, "CATIA symbol page: no published mapping to Unicode"},
    {"SF01", 1, Kind::None, nullptr, "CATIA font page: no published mapping to Unicode"},
    {"SF02", 1, Kind::None, nullptr, "CATIA font page: no published mapping to Unicode"},
    {"SF03", 1, Kind::None, nullptr, "CATIA font page: no published mapping to Unicode"},
    {"XI1", 1, Kind::Iconv, "ISO-8859-1", "ISO 8859-1"},
    {"XI2", 1, Kind::Iconv, "ISO-8859-2", "ISO 8859-2"},
    {"XI3", 1, Kind::Iconv, "ISO-8859-3", "ISO 8859-3"},
    {"XI4", 1, Kind::Iconv, "ISO-8859-4", "ISO 8859-4"},
    {"XI5", 1, Kind::Iconv, "ISO-8859-5", "ISO 8859-5"},
    {"XI646", 1, Kind::Iconv, "ANSI_X3.4-1968", "ISO 646 international reference version"},
    {"XI7", 1, Kind::Iconv, "ISO-8859-7", "ISO 8859-7"},
    {"XI8", 1, Kind::Iconv, "ISO-8859-8", "ISO 8859-8"},
    {"XI9", 1, Kind::Iconv, "ISO-8859-9", "ISO 8859-9"},
    {"", 0, Kind::None, nullptr, "end of the table"},
}};

// The byte a source unit holds, or -1 for a unit that is not a byte.
int ByteOf(char16_t unit)
{
    if (unit <= 0xFF) return unit;
    // A char of 0x80 or more widened with its sign lands in 0xFF80 to 0xFFFF, so 0xFFE9 and 0x00E9
    // both give the byte 0xE9. The units in between, 0x100 to 0xFF7F, hold no byte.
    if (unit >= 0xFF80) return unit & 0xFF;
    return -1;
}

// One converter, open for one conversion and closed after it.
class Converter {
public:
    // No converter for a null name.
    explicit Converter(const char* from)
        : m_cd(from != nullptr ? iconv_open("UTF-32LE", from) : reinterpret_cast<iconv_t>(-1))
    {
    }
    ~Converter()
    {
        // iconv_close must not be given the failure value, which stands here for a null name as
        // well as for a failed open.
        if (ok()) iconv_close(m_cd);
    }
    // The descriptor has one owner; a copy would close it a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The one code point the bytes stand for, or -1 when they are not one
    // whole character of the page.
    long Decode(const unsigned char* bytes, std::size_t count)
    {
        // Returns the converter to its initial state, because the character before may have failed
        // half way or left a shift state behind.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Holds the longest input passed in, the four bytes of a shifted pair; count must not
        // exceed 4.
        char in[4];
        for (std::size_t i = 0; i < count; ++i) in[i] = static_cast<char>(bytes[i]);
        char* inPtr = in;
        std::size_t inLeft = count;
        // Room for four UTF-32 units, so a code that maps to a short sequence fits here and is
        // turned down by the length test below.
        unsigned char out[16];
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof(out);
        // iconv fails on an invalid or incomplete sequence. A positive result, which counts
        // inexact mappings, is accepted.
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0)
            return -1;
        // A null input makes the converter write out what it still holds back, as some stateful
        // converters do until they see the next character. Without this the length test could miss
        // it.
        if (iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            return -1;
        if (sizeof(out) - outLeft != 4) return -1;
        // The lowest byte comes first, so AC 20 00 00 gives 0x20AC on a machine of either byte
        // order. The top byte is shifted as unsigned long because the shift could overflow an int.
        return static_cast<long>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                 (static_cast<unsigned long>(out[3]) << 24));
    }

private:
    iconv_t m_cd;
};

// Appends one code point as one unit, or as a surrogate pair from 0x10000 up. The caller must have
// ruled out surrogates and values above 0x10FFFF. Example: U+20BB7 less 0x10000 is 0x10BB7; its
// upper bits 0x42 give 0xD842 and its low ten bits 0x3B7 give 0xDFB7.
void AppendCodePoint(std::u16string& text, unsigned long cp)
{
    if (cp < 0x10000) {
        text.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::span<const g5r_CodePage, G5R_CODEPAGE_COUNT> g5r_codepage_table() { return kPages; }

int g5r_codepage_find(const Kit_string& name)
{
    // The end entry is empty and would sort first: it counts as past every
    // name, so the last real name is still found.
    auto before = [&](int i) {
        return i == G5R_CODEPAGE_COUNT - 1 || name < Kit_string(kPages[i].name);
    };
    // lo closes in on the last entry that does not sort after the name, and hi on the first that
    // does. For "XI9" mid runs 30, 45, 52, 56, 58, 59, and lo ends at 58. The table must stay
    // sorted in the order that operator< gives, or names are missed.
    int lo = 0;
    int hi = G5R_CODEPAGE_COUNT;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (before(mid))
            hi = mid;
        else
            lo = mid;
    }
    if (lo == G5R_CODEPAGE_COUNT - 1) return -1;
    // Entry 0 is not compared in the loop, so a name that sorts before it also ends here and fails
    // the equality test.
    return name == Kit_string(kPages[lo].name) ? lo : -1;
}

// Once the page is accepted the call returns 0 however many characters fail, so a caller that
// cares about lost text has to read the report.
int g5r_codepage_convert(int page, const Kit_string& source, Kit_string& destination,
                         g5r_CodePageReport* report)
{
    if (page < 0 || page >= G5R_CODEPAGE_COUNT) return -1;
    const g5r_CodePage& entry = kPages[page];
    // This also turns away the end entry, whose index is in range but whose zero bytesPerChar
    // would be a divisor below.
    if (entry.kind == Kind::None) return -1;
    // An identity page gets an unopened converter, which the loop does not ask to decode.
    Converter converter(entry.kind == Kind::Identity ? nullptr : entry.converter);
    if (entry.kind != Kind::Identity && !converter.ok()) return -1;

    const int b = entry.bytesPerChar;
    // Whole characters only: 7 units of a double-byte text give 3 characters and 1 dropped unit.
    const int n = source.len() / b;
    g5r_CodePageReport done;
    done.characters = n;
    done.droppedUnits = source.len() - n * b;
    std::u16string text;
    text.reserve(static_cast<std::size_t>(n) * 2);
    for (int j = 0; j < n; ++j) {
        long cp = -1;
        if (b == 1) {
            int byte = ByteOf(source.at(j));
            if (byte >= 0) {
                if (entry.kind == Kind::Identity) {
                    cp = byte;
                } else {
                    auto u = static_cast<unsigned char>(byte);
                    cp = converter.Decode(&u, 1);
                }
            }
        } else {
            // The first unit is the low byte of the code; the page's byte
            // order puts the high byte first.
            int low = ByteOf(source.at(2 * j));
            int high = ByteOf(source.at(2 * j + 1));
            if (low >= 0 && high >= 0) {
                if (entry.kind == Kind::IconvShifted) {
                    // Shift-out (0x0E) switches the converter to double-byte codes and shift-in
                    // (0x0F) back. Decode resets the state each time, so each pair carries its own
                    // shifts; without them the two bytes would be read as single-byte codes.
                    const unsigned char bytes[4] = {0x0E, static_cast<unsigned char>(high),
                                                    static_cast<unsigned char>(low), 0x0F};
                    cp = converter.Decode(bytes, 4);
                } else {
                    // Example for EUC-JP: the units 0xA2, 0xA4 are passed on as the bytes A4 A2
                    // and give U+3042.
                    const unsigned char bytes[2] = {static_cast<unsigned char>(high),
                                                    static_cast<unsigned char>(low)};
                    cp = converter.Decode(bytes, 2);
                }
            }
        }
        // Units that are not bytes and failed decodes both arrive here as -1. The range tests keep
        // the precondition of AppendCodePoint. The loop goes on, so converted plus unconverted
        // equals characters.
        if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            ++done.unconverted;
            continue;
        }
        AppendCodePoint(text, static_cast<unsigned long>(cp));
        ++done.converted;
    }
    // A wide string: a code standing for U+0000 ends it.
    destination = Kit_string(text.c_str());
    if (report != nullptr) *report = done;
    return 0;
}

// The result -1 covers an unknown name as well as a known page that cannot be converted;
// g5r_codepage_find tells the two apart.
int g5r_codepage_decode(const Kit_string& source, const Kit_string& name, Kit_string& destination,
                        g5r_CodePageReport* report)
{
    int page = g5r_codepage_find(name);
    if (page < 0) return -1;
    return g5r_codepage_convert(page, source, destination, report);
}
