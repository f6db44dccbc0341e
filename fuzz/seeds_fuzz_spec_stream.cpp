// Seeds for the spec stream target: streams of every form written by the
// test writer, with every block kind, data attributes of several classes,
// Part 2 lines and Part 3 items.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/spec_stream_writer.h"

namespace {

using rivu_test::SpecBytes;
using rivu_test::SpecKind;
using rivu_test::SpecStreamWriter;

// Builds one spec stream of the given form, version and byte order. The three lists handed to
// Build run in parallel: four blocks, four line records and four Part 3 items, so a block added to
// the first list needs a partner in the other two.
std::vector<std::uint8_t> Seed(SpecKind kind, int version, bool little)
{
    SpecStreamWriter w(kind, version, little);
    w.objectCount = 4;
    // One payload holding 42 serves both "Depth" and "Link", which is why it is passed with Data()
    // twice; the two attributes differ only in name, id and type codes.
    SpecBytes number = w.NewBytes();
    number.Int(42);
    // The leading 2 counts the reals behind it, so adding a value here means raising it.
    SpecBytes reals = w.NewBytes();
    reals.Int(2).Byte(0).Real(1.5).Real(-1.0);
    SpecStreamWriter::Block feature;
    feature.id = 1;
    feature.names = {"First"};
    feature.attributes = {w.Attribute("Depth", 1, 0, 28, number.Data()),
                          w.Attribute("Values", 2, 0x20, 7, reals.Data()),
                          w.Attribute("Link", 3, 0, 24, number.Data())};
    SpecStreamWriter::Block parameter;
    parameter.kind = 2;
    parameter.id = 2;
    SpecBytes literal = w.NewBytes();
    literal.Int(0).Int(7).Byte(0);
    w.Name(literal, "LENGTH");
    literal.Real(2.5);
    parameter.literal = literal.Take();
    const auto data =
        w.DataBlock("D", "T", 3,
                    {w.DataAttribute("A", "CATTPSTextData"), w.DataAttribute("B", "BrpLocation"),
                     w.DataAttribute("C", "CATEarlyTransfoStableData")});
    const auto compact = w.CompactBlock("C", "T", 4, {{"Bytes", 7, {0x41, 0x42}}});
    SpecBytes line = w.NewBytes();
    w.Name(line, "Link");
    line.Int(4);
    SpecBytes global = w.NewBytes();
    global.Byte(233).Byte(0).Byte(0x44).Byte(7);
    // A lone zero integer stands in the Part 3 list for the three blocks that have no items; only
    // the first block gets a real record.
    SpecBytes none = w.NewBytes();
    none.Int(0);
    return w.Build(
        {w.ObjectBlock(feature), w.ObjectBlock(parameter), data, compact},
        {w.ObjectLines({2}, {line.Take()}), w.ObjectLines({}, {}), w.DataObjectRecord(), {0}},
        {w.Part3Record({{"VPGlobal", 13, global.Take()}}), none.Data(), none.Data(), none.Data()});
}

}  // namespace

// Eight seeds spread over four stream kinds and versions 14 to 27, five little-endian and three
// big-endian.
int main(int argc, char** argv)
{
    return WriteSeeds(argc, argv,
                      {Seed(SpecKind::OSMX, 27, true), Seed(SpecKind::OSMX, 26, false),
                       Seed(SpecKind::OSMX, 25, true), Seed(SpecKind::OSMX, 21, true),
                       Seed(SpecKind::OSMX, 19, false), Seed(SpecKind::SPEC, 20, true),
                       Seed(SpecKind::OSMN, 14, true), Seed(SpecKind::OSMB, 20, false)});
}
