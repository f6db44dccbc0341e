/*
 * Each font table is written into its own big-endian buffer, then all are joined behind a
 * directory. The glyph order fixed at the start, the added glyph 0 and then the caller's, is
 * shared by the outlines, their offsets, the metrics and the character map, so all of them must
 * walk the same list. Table checksums are written as 0, so the result suits only readers that do
 * not verify them.
 */
#include "tests/support/ttf_writer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace rivu::test {
namespace {

class Bytes {
public:
    void u8(unsigned v) { b.push_back(static_cast<unsigned char>(v & 0xFF)); }
    void u16(unsigned v) {
        u8(v >> 8);
        u8(v);
    }
    // Negative values become two's complement: -200 is written as FF 38.
    void s16(int v) { u16(static_cast<unsigned>(v) & 0xFFFF); }
    void u32(uint32_t v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void zeros(size_t n) { b.insert(b.end(), n, 0); }
    void pad4() {
        while (b.size() % 4 != 0) u8(0);
    }
    std::vector<unsigned char> b;
};

}  // namespace

std::vector<unsigned char> write_ttf(const TtfFont& font) {
    std::vector<TtfGlyph> glyphs;
    glyphs.push_back(TtfGlyph{0, 500, 0, 0, 0, 0});
    glyphs.insert(glyphs.end(), font.glyphs.begin(), font.glyphs.end());
    const unsigned count = static_cast<unsigned>(glyphs.size());

    // The bounds start at 0, so the font box always takes in the origin.
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0, advanceMax = 0;
    Bytes glyf;
    std::vector<unsigned> offsets;
    for (const TtfGlyph& g : glyphs) {
        offsets.push_back(static_cast<unsigned>(glyf.b.size()));
        advanceMax = std::max(advanceMax, g.advance);
        // The offset is pushed before this skip, so an empty glyph has the same offset as the next
        // one, which marks it as having no outline.
        if (g.xMax <= g.xMin) continue;
        xMin = std::min(xMin, g.xMin);
        yMin = std::min(yMin, g.yMin);
        xMax = std::max(xMax, g.xMax);
        yMax = std::max(yMax, g.yMax);
        glyf.s16(1);  // one contour
        glyf.s16(g.xMin);
        glyf.s16(g.yMin);
        glyf.s16(g.xMax);
        glyf.s16(g.yMax);
        glyf.u16(3);  // last point of the contour
        glyf.u16(0);  // no instructions
        for (int i = 0; i < 4; ++i) glyf.u8(0x01);  // on curve, 16-bit deltas
        // The corners run clockwise from the lower left. Coordinates are stored as differences:
        // 'H' in the sample gives x 100, 0, 500, 0 and y 0, 700, 0, -700.
        const int xs[4] = {g.xMin, g.xMin, g.xMax, g.xMax};
        const int ys[4] = {g.yMin, g.yMax, g.yMax, g.yMin};
        int last = 0;
        for (int x : xs) {
            glyf.s16(x - last);
            last = x;
        }
        last = 0;
        for (int y : ys) {
            glyf.s16(y - last);
            last = y;
        }
        // Short offsets count two-byte units, so outlines must have even length; the 34 bytes
        // written above already do.
        if (glyf.b.size() % 2 != 0) glyf.u8(0);
    }
    // One offset more than there are glyphs: the last glyph's length is the difference to it.
    offsets.push_back(static_cast<unsigned>(glyf.b.size()));

    Bytes loca;
    // The sample font gives 0, 0, 17, 34, 51, 51. This form must match the short offset format set
    // in head.
    for (unsigned o : offsets) loca.u16(o / 2);

    Bytes head;
    head.u32(0x00010000);
    head.u32(0x00010000);
    head.u32(0);           // checksum adjustment
    head.u32(0x5F0F3CF5);  // magic
    head.u16(0x000B);
    head.u16(font.unitsPerEm);
    head.zeros(16);  // created, modified
    head.s16(xMin);
    head.s16(yMin);
    head.s16(xMax);
    head.s16(yMax);
    head.u16(0);   // mac style
    head.u16(8);   // lowest readable size
    head.s16(2);   // direction hint
    head.s16(0);   // short offsets
    head.s16(0);

    Bytes hhea;
    hhea.u32(0x00010000);
    hhea.s16(font.ascender);
    hhea.s16(font.descender);
    hhea.s16(0);
    hhea.u16(static_cast<unsigned>(advanceMax));
    hhea.s16(0);
    hhea.s16(0);
    hhea.s16(xMax);
    hhea.s16(1);
    hhea.s16(0);
    hhea.s16(0);
    hhea.zeros(8);
    hhea.s16(0);
    // Every glyph has its own advance in hmtx, so this equals the glyph count.
    hhea.u16(count);

    Bytes hmtx;
    for (const TtfGlyph& g : glyphs) {
        hmtx.u16(static_cast<unsigned>(g.advance));
        hmtx.s16(g.xMin);
    }

    Bytes maxp;
    maxp.u32(0x00010000);
    maxp.u16(count);
    maxp.u16(4);  // points
    maxp.u16(1);  // contours
    maxp.u16(0);
    maxp.u16(0);
    maxp.u16(2);  // zones
    maxp.zeros(16);
    maxp.u16(0);

    // Format 4, one segment per character plus the closing 0xFFFF.
    std::map<unsigned, unsigned> byCode;
    // The map sorts the codes, as format 4 requires; of a repeated code the last glyph wins.
    for (unsigned i = 1; i < count; ++i) byCode[glyphs[i].code] = i;
    const unsigned segs = static_cast<unsigned>(byCode.size()) + 1;
    unsigned range = 1, selector = 0;
    // Finds the largest power of two up to segs: 5 segments give range 4 and selector 2.
    while (range * 2 <= segs) {
        range *= 2;
        ++selector;
    }
    Bytes sub;
    sub.u16(4);
    sub.u16(16 + 8 * segs);
    sub.u16(0);
    sub.u16(segs * 2);
    sub.u16(range * 2);
    sub.u16(selector);
    sub.u16(segs * 2 - range * 2);
    for (const auto& [code, index] : byCode) sub.u16(code);
    sub.u16(0xFFFF);
    sub.u16(0);
    for (const auto& [code, index] : byCode) sub.u16(code);
    sub.u16(0xFFFF);
    // The reader adds the code back modulo 65536: 'H' (72) at glyph 1 stores 65465, and 65465 + 72
    // wraps to 1.
    for (const auto& [code, index] : byCode) sub.u16((index - code) & 0xFFFF);
    // Maps 0xFFFF to glyph 0, since the sum wraps to 0.
    sub.u16(1);
    // Zero range offsets tell the reader to use the deltas.
    for (unsigned i = 0; i < segs; ++i) sub.u16(0);
    Bytes cmap;
    cmap.u16(0);
    cmap.u16(1);
    cmap.u16(3);
    cmap.u16(1);
    cmap.u32(12);
    cmap.b.insert(cmap.b.end(), sub.b.begin(), sub.b.end());

    // Tags in ascending order, as the directory wants them.
    const std::vector<std::pair<std::string, const Bytes*>> tables = {
        {"cmap", &cmap}, {"glyf", &glyf}, {"head", &head}, {"hhea", &hhea},
        {"hmtx", &hmtx}, {"loca", &loca}, {"maxp", &maxp}};
    const unsigned n = static_cast<unsigned>(tables.size());
    Bytes out;
    out.u32(0x00010000);
    out.u16(n);
    out.u16(64);  // search range for 7 tables
    out.u16(2);
    out.u16(n * 16 - 64);
    // Data begins at 12 + 16 * 7 = 124, a multiple of 4, so the rounding below agrees with pad4 on
    // the whole output.
    uint32_t offset = 12 + 16 * n;
    for (const auto& [tag, bytes] : tables) {
        for (char c : tag) out.u8(static_cast<unsigned char>(c));
        out.u32(0);
        out.u32(offset);
        out.u32(static_cast<uint32_t>(bytes->b.size()));
        offset += static_cast<uint32_t>((bytes->b.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, bytes] : tables) {
        out.b.insert(out.b.end(), bytes->b.begin(), bytes->b.end());
        out.pad4();
    }
    return out.b;
}

TtfFont sample_ttf_font() {
    TtfFont font;
    font.glyphs = {{u'H', 700, 100, 0, 600, 700},
                   {u'I', 300, 100, 0, 200, 700},
                   {u'W', 950, 20, 0, 930, 700},
                   {u' ', 250, 0, 0, 0, 0}};
    return font;
}

}  // namespace rivu::test
