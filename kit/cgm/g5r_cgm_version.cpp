/*
 * Derives a number, a kind and a season from a modeller version text. The season comes from its
 * own scan for a dated release; number and kind come from the first marker found in a fixed order
 * of precedence. The closing steps override earlier results, so their order matters.
 */
#include "kit/cgm/g5r_cgm_version.h"

#include <cctype>
#include <string>

namespace {

// The leading decimal digits at pos, as a text-to-integer conversion reads
// them (optional sign); 0 when there are none. Clamped to stay in range.
std::int32_t IntegerAt(std::string_view text, std::size_t pos)
{
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::int64_t value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + (text[pos] - '0');
        if (value > 1000000000) {
            break;
        }
        ++pos;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

bool Has(std::string_view text, std::string_view marker, std::size_t& at)
{
    at = text.find(marker);
    return at != std::string_view::npos;
}

// The first four-digit year directly followed by "Spring" or "Fall".
std::int32_t SeasonOf(std::string_view text)
{
    // The window moves one character at a time, so in "12010Spring" the start at 1 finds 2010 and
    // gives 4020; a year without a season word is passed over.
    for (std::size_t i = 0; i + 4 < text.size(); ++i) {
        bool digits = true;
        for (std::size_t j = i; j < i + 4; ++j) {
            digits = digits && std::isdigit(static_cast<unsigned char>(text[j]));
        }
        if (!digits) {
            continue;
        }
        const std::string_view rest = text.substr(i + 4);
        const std::int32_t year = IntegerAt(text.substr(i, 4), 0);
        if (rest.starts_with("Spring")) {
            return g5r_cgm_season(year, false);
        }
        if (rest.starts_with("Fall")) {
            return g5r_cgm_season(year, true);
        }
    }
    return 0;
}

}  // namespace

g5r_CgmVersion g5r_cgm_decode_modeler_version(std::string_view text)
{
    g5r_CgmVersion version;
    version.season = SeasonOf(text);
    std::size_t at = 0;
    bool numbered = false;
    if (Has(text, "CXR", at)) {
        version.number = IntegerAt(text, at + 3);
        numbered = true;
    } else if (Has(text, "CGA-V2R", at)) {
        version.number = IntegerAt(text, at + 7);
        numbered = true;
    } else if (Has(text, "V5R", at)) {
        // The three letters start one character after a two-digit number, as in "V5R18 FDN"; the
        // bounds test keeps substr from throwing on a shorter text.
        const std::string_view code = at + 6 < text.size() ? text.substr(at + 6, 3) : "";
        if (code == "JMA") version.kind = g5r_kCgmKindJMA;
        if (code == "JMB") version.kind = g5r_kCgmKindJMB;
        if (code == "JMC") version.kind = g5r_kCgmKindJMC;
        if (code == "FDN") version.kind = g5r_kCgmKindFDN;
        version.number = IntegerAt(text, at + 3);
        numbered = true;
    } else if (!Has(text, "R207", at)) {
        // Later matches win, so a date of 2010 replaces the kind set by the domain.
        if (Has(text, "3ds.com", at)) version.kind = g5r_kCgmKindWeb;
        if (Has(text, "2010Spring", at)) version.kind = g5r_kCgmKind2010Spring;
        if (Has(text, "2010Fall", at)) version.kind = g5r_kCgmKind2010Fall;
        // Every text dated after 2010Fall keeps the 2010Fall inventory,
        // whatever domain follows the date.
        if (version.season > g5r_kSeason2010Fall) version.kind = g5r_kCgmKind2010Fall;
    }
    // Release 19 replaces a kind read from the letters: "V5R19 JMA" ends as FDN.
    if (numbered && version.number == 19) {
        version.kind = g5r_kCgmKindFDN;
    }
    // Here the kind sets the number, so a 2012Spring text also gets 210 and differs from 2010Fall
    // only by its season, 4024 against 4021.
    if (version.kind == g5r_kCgmKindWeb) version.number = 20;
    if (version.kind == g5r_kCgmKind2010Spring) version.number = 209;
    if (version.kind == g5r_kCgmKind2010Fall) version.number = 210;
    // Placed last, it sets the kind even where another marker matched: "V5R207" already has the
    // number 207 but gets FDN only here.
    if (Has(text, "R207", at)) {
        version.number = IntegerAt(text, at + 1);
        version.kind = g5r_kCgmKindFDN;
    }
    return version;
}

std::int32_t g5r_cgm_parse_modeler_version(std::string_view text, std::int32_t& kind)
{
    const g5r_CgmVersion version = g5r_cgm_decode_modeler_version(text);
    kind = version.kind;
    return version.number;
}
