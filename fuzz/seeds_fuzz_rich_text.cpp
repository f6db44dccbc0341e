// Seeds of the rich-text target: strings as the annotation engine writes
// them (font and colour tables, a group per run with its controls), frames,
// symbols, paragraphs and escapes, each as 16-bit units in machine order.
#include <cstring>
#include <string>

#include "fuzz/fuzz_seeds.h"

namespace {

std::vector<std::uint8_t> Units(const std::u16string& text)
{
    std::vector<std::uint8_t> bytes(text.size() * 2);
    if (!text.empty()) std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    const char16_t* texts[] = {
        u"{{\\fonttbl{\\f1 Arial;}}{\\colortbl\\red0\\green0\\blue0;}"
        u"{\\ql\\fs3500\\f1\\cf2\\expnd20000 Note}}",
        u"{{\\fonttbl{\\f1 ROM1;}{\\f2 SSS1;}}{\\colortbl;\\red10\\green20\\blue30;}"
        u"{\\f2\\cf1\\b\\i\\sub\\ul\\qc\\charscalex800\\expnd-40000\\fs5000 a}"
        u"{\\symb\\f2\\fs2000 <DIAMETER>}}",
        u"{{\\dsbcir\\brdrst a}{\\dsbsqu b}{\\dsbdia\\brdrst c}}",
        u"{\\par a\\par b\\pard\\\\par}",
        u"{\\fs2500 a{\\b b}c\\\\d\\{e\\}}",
        u"{\\sub\\super\\ul\\ol\\strike\\qj\\dsindex-2 x<DEGREE>y}",
    };
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const char16_t* text : texts) seeds.push_back(Units(text));
    return WriteSeeds(argc, argv, seeds);
}
