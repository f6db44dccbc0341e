/*
 * Maps symbol notations to single code points, with 0 as the answer when nothing applies. Text
 * tags are searched for in a fixed table, while the numeric modifier and the diameter flag are
 * range-checked and translated directly; they yield the same code points as the corresponding
 * tags.
 */
#include "kit/text/g5r_symbol_tags.h"

#include <string_view>

namespace {

struct SymbolTag {
    std::u16string_view tag;
    int code;
};

// Tried in this order; every tag carries its closing bracket, so a short tag
// never matches inside a longer one.
constexpr SymbolTag kTags[] = {
    {u"<ARROW>", 0xF056},          {u"<CENTERLINE>", 0x2104},
    {u"<CIRCULAR>", 0x25EF},       {u"<CIRCULARRUNOUT>", 0x2197},
    {u"<CONCENTRIC>", 0x233E},     {u"<CONICALTAPER>", 0x2332},
    {u"<COUNTERBORE>", 0x2334},    {u"<COUNTERSUNK>", 0x2335},
    {u"<CYLINDRIC>", 0x232D},      {u"<DEGREE>", 0x00B0},
    {u"<DEPTH>", 0x21A7},          {u"<DIAMETER>", 0x2300},
    {u"<ENVELOPE>", 0x24BA},       {u"<FLATNESS>", 0x25B1},
    {u"<FREESTATE>", 0x24BB},      {u"<GREATEROREQUAL>", 0x2265},
    {u"<LEASTMATERIAL>", 0x24C1},  {u"<LINEPROFILE>", 0x2312},
    {u"<LOWEROREQUAL>", 0x2264},   {u"<MAXMATERIAL>", 0x24C2},
    {u"<MICRO>", 0x00B5},          {u"<NOACTUALSIZE>", 0x24C8},
    {u"<OHM>", 0x2126},            {u"<PARALLEL>", 0x2225},
    {u"<PERPENDICULAR>", 0x22A5},  {u"<PLUSMINUS>", 0x00B1},
    {u"<POSITION>", 0x2316},       {u"<PROJTOLZONE>", 0x24C5},
    {u"<SLOPE>", 0x2333},          {u"<SQUARE>", 0x25A1},
    {u"<ST>", 0xF055},             {u"<STRAIGHT>", 0x2500},
    {u"<SURFPROFILE>", 0x2313},    {u"<SYMMETRY>", 0x232F},
    {u"<TANGENTPLANE>", 0x24C9},   {u"<THREADPREFIX>", 0x004D},
    {u"<TOTALRUNOUT>", 0x2330},    {u"<Unequally>", 0x24CA},
    {u"<UPTRIANGLE>", 0x25B3},     {u"<ANGULAR>", 0x2220},
};

// Modifiers 1 to 6: the circled letters of the matching tags.
constexpr int kModifiers[] = {0x24C2, 0x24C1, 0x24C5, 0x24BB, 0x24C8, 0x24C9};

} // namespace

int g5r_symbol_tag_code(const char16_t* text)
{
    if (!text)
        return 0;
    const std::u16string_view view(text);
    for (const SymbolTag& entry : kTags) {
        // A tag may stand anywhere in the text and must match in case. For "<OHM> <ARROW>" the
        // result is 0xF056, because the arrow's entry comes first in the table.
        if (view.find(entry.tag) != std::u16string_view::npos)
            return entry.code;
    }
    return 0;
}

int g5r_gdt_modifier_symbol_code(const int* modifier)
{
    // The upper limit is the length of kModifiers, so extending that array means raising it here
    // as well.
    if (!modifier || *modifier < 1 || *modifier > 6)
        return 0;
    // Modifiers count from 1: modifier 2 reads element 1 and gives 0x24C1, as "<LEASTMATERIAL>"
    // does.
    return kModifiers[*modifier - 1];
}

int g5r_diameter_symbol_code(const int* flag)
{
    return flag && *flag == 1 ? 0x2300 : 0;
}
