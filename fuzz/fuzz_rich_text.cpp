// The rich-text parser of annotation strings on arbitrary 16-bit text: the
// parse, every query of every group, the frames that start at each group,
// and the font and colour lookups around the ends of their tables.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kit/text/g5r_rich_text.h"

namespace {

volatile unsigned g_sink;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string text(size / 2, u'\0');
    if (!text.empty())
        std::memcpy(text.data(), data, text.size() * 2);
    // The parser takes terminated text; a unit 0 ends it early, as it would.
    unsigned sum = g5r_rtf_check_runs(text.c_str()) ? 1u : 0u;
    sum += static_cast<unsigned>(g5r_rtf_font_size_w(text.c_str()));
    const auto parsed = g5r_rtf_parse_text(text.c_str());
    if (!parsed)
        return 0;
    for (unsigned i = 0; i <= parsed->groups.size(); ++i) {
        int frame = 0;
        sum += static_cast<unsigned>(parsed->GetFrameType(i, frame) + frame);
        if (i == parsed->groups.size())
            break;
        const g5r_RtfCursor& g = *parsed->groups[i];
        bool ends = false;
        sum += g.GetFontSize() + g.GetFontIndex() + g.GetColourIndex() + g.GetCharScale();
        sum += static_cast<unsigned>(g.GetExpand() + g.GetJustification() + g.GetDecorations());
        sum += g.IsBold() + g.IsItalic() + g.HasSymbolControl() + g.CountParagraphs();
        sum += static_cast<unsigned>(g.GetFrameType(ends)) + ends;
        const Kit_string visible = g.GetText();
        for (int k = 0; k < visible.len(); ++k)
            sum += visible.at(k);
        sum += static_cast<unsigned>(parsed->GetFontName(g.GetFontIndex()).len());
        sum += static_cast<unsigned>(parsed->GetColour(g.GetColourIndex()).red());
    }
    sum += static_cast<unsigned>(parsed->GetFontName(0).len() + parsed->GetFontName(~0u).len());
    g_sink = sum;
    return 0;
}
