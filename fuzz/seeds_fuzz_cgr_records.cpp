// Seeds of the CGR record target: tube records of types 99 and 101 at
// releases 13 and 19 (little-endian, as the target reads them), led by the
// byte that picks type and release; and drawing-view buffers (led by a byte
// of 128 or more) holding a polyline, a text and the records skipped.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/cgr_record_writer.h"

namespace {

using rivu_test::CgrWriter;

const std::vector<Kit_pnt> kRing = {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}};

// The choice byte: bit 0 the type (0: 99, 1: 101), bits 1-2 the release.
CgrWriter Lead(std::uint8_t type, int release)
{
    CgrWriter w;
    w.U8(static_cast<std::uint8_t>((type == 101 ? 1 : 0) | (release >= 19 ? 6 : 0)));
    return w;
}

void Header(CgrWriter& w, std::uint8_t type, int release)
{
    w.U8(type).U8(0).U32(0x01020304);
    if (release >= 14) {
        w.U8(7);
    } else {
        w.Filler(4);
    }
    w.Colour(10, 20, 30).Filler(22).U32(0x5150).U32(0);
    w.U8(2).U32(0).U32(0);
}

void Section(CgrWriter& w, const std::vector<Kit_pnt>& ring)
{
    w.Filler(40).U16(static_cast<std::uint16_t>(ring.size())).Point({0, 0, 0});
    for (const Kit_pnt& p : ring) w.Point(p);
    w.Point({1, 0, 0}).Point({0, 1, 0});
}

std::vector<std::uint8_t> Tube101(int release)
{
    CgrWriter w = Lead(101, release);
    Header(w, 101, release);
    w.Filler(6);
    Section(w, kRing);
    w.Filler(6);
    Section(w, {{9, 9, 9}});
    w.Filler(6);
    Section(w, {});
    w.Filler(6).U16(3).Point({0, 0, 0}).Point({0, 0, 4}).Point({0, 0, 10});
    w.U8(1).U8(77).U8(0).U8(98);
    return w.Take();
}

std::vector<std::uint8_t> Tube99(int release)
{
    CgrWriter w = Lead(99, release);
    Header(w, 99, release);
    w.Filler(46);
    w.Escaped(2).Point({0, 0, 0}).Point({0, 0, 10}).Escaped(4);
    for (const double z : {0.0, 10.0}) {
        for (const Kit_pnt& q : kRing) w.Point(q + Kit_pnt(0, 0, z));
    }
    w.Filler(75);
    w.Escaped(1).Point({0, 0, 0}).Escaped(3).Point({1, 0, 0}).Point({0, 1, 0}).Point({0, 0, 1});
    w.Filler(75);
    w.Escaped(0).Escaped(0).Filler(35);
    w.Escaped(2).U8(0).Point({1, 2, 3}).Point({4, 5, 6});
    w.Marker();
    return w.Take();
}

std::vector<std::uint8_t> Drawing(bool little)
{
    CgrWriter w(little);
    w.U8(200);
    w.Filler(12).U8(little ? 1 : 0).Escaped(1900).Filler(2).U32(0).Escaped(3).Filler(30);
    w.Escaped(4);
    w.U8(129).Filler(6).Escaped(2).U8(0).F32(0).F32(0).F32(5).F32(1).Colour(200, 100, 50, 7);
    const std::string font = "Arial.font";
    w.U8(105).Escaped(static_cast<std::int32_t>(font.size())).Text(font);
    w.Escaped(3).Filler(6).Filler(74).U8(0).Filler(110).Filler(28).Colour(1, 2, 3);
    w.U8(131).Filler(7).U8(0).U8(0).Filler(7);
    w.U8(136).Filler(28);
    return w.Take();
}

}  // namespace

int main(int argc, char** argv)
{
    return WriteSeeds(
        argc, argv,
        {Tube101(19), Tube101(13), Tube99(19), Tube99(13), Drawing(true), Drawing(false)});
}
