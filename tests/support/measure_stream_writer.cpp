/*
 * Writes a small measure stream by hand: a distance measure, its dimension, three result values
 * and, on request, an inertia measure with an area. Each object goes through Writer::Object, which
 * files its block, its Part 2 lines and its Part 3 entry, and SpecStreamWriter::Build joins the
 * three lists at the end. Objects refer to each other by id, so the ids in the link lines must
 * match those given to the blocks. The object count is set by hand and has to follow the objects
 * added.
 */
#include "tests/support/measure_stream_writer.h"

#include <string>

#include "tests/support/spec_stream_writer.h"

namespace rivu_test {

namespace {

using spec_value::kInteger;
using spec_value::kLink;
using spec_value::kList;
using spec_value::kReal;

// Gathers the three parallel lists that Build receives; entry n of each belongs to the nth object
// added.
struct Writer {
    SpecStreamWriter w;
    std::vector<std::vector<std::uint8_t>> blocks, part2, part3;

    explicit Writer(int version) : w(SpecKind::OSMX, version, true) {}

    std::vector<std::uint8_t> Empty()
    {
        // A lone zero integer, used for list attributes whose links come in Part 2 and for each
        // object's Part 3 entry.
        SpecBytes none = w.NewBytes();
        none.Int(0);
        return none.Take();
    }
    std::vector<std::uint8_t> Integer(std::int32_t v)
    {
        SpecBytes out = w.NewBytes();
        out.Int(v);
        return out.Take();
    }
    std::vector<std::uint8_t> Real(double v)
    {
        SpecBytes out = w.NewBytes();
        out.Real(v);
        return out.Take();
    }
    std::vector<std::uint8_t> Reals(const std::vector<double>& values)
    {
        SpecBytes out = w.NewBytes();
        // The count, a zero byte, then the values: nine reals are written as 9, 0 and the nine
        // numbers.
        out.Int(static_cast<std::int32_t>(values.size())).Byte(0);
        for (double v : values) out.Real(v);
        return out.Take();
    }
    std::vector<std::uint8_t> Integers(const std::vector<std::int32_t>& values)
    {
        SpecBytes out = w.NewBytes();
        out.Int(static_cast<std::int32_t>(values.size())).Byte(0);
        for (std::int32_t v : values) out.Int(v);
        return out.Take();
    }
    // The Part 2 line that points an attribute at one object or a list.
    std::vector<std::uint8_t> LinkLine(const std::string& name,
                                       const std::vector<std::int32_t>& ids, bool list = true)
    {
        SpecBytes line = w.NewBytes();
        w.Name(line, name);
        // A single link writes only the first id, so ids must not be empty. A list of {3, 4, 5}
        // writes 127, 0, 0, the count 3, then 3, 4, 5.
        if (!list) {
            line.Int(ids.front());
        } else {
            line.Byte(127).Int(0).Int(0).Int(static_cast<std::int32_t>(ids.size()));
            for (std::int32_t id : ids) line.Int(id);
        }
        return line.Take();
    }
    void Object(SpecStreamWriter::Block block, std::vector<std::vector<std::uint8_t>> lines = {})
    {
        // The three pushes stay together so the lists keep equal length, even for an object
        // without lines.
        blocks.push_back(w.ObjectBlock(block));
        part2.push_back(w.ObjectLines({}, lines));
        part3.push_back(Empty());
    }
    // A result value: a literal holding a magnitude.
    void Value(std::int32_t id, const std::string& name, const std::string& magnitude, double v)
    {
        SpecStreamWriter::Block block;
        block.kind = 2;
        block.id = id;
        block.earlyType = "CkeLiteral";
        block.lateType = name;
        SpecBytes literal = w.NewBytes();
        // The fixed prefix comes before the magnitude's name and the value; the result's own name
        // goes into lateType instead.
        literal.Int(0).Int(21).Byte(0);
        w.Name(literal, magnitude);
        literal.Real(v);
        block.literal = literal.Take();
        Object(block);
    }
};

}  // namespace

std::vector<std::uint8_t> WriteMeasureStream(const MeasureStreamSpec& spec)
{
    Writer out(spec.version);
    SpecStreamWriter& w = out.w;
    // Must equal the number of Object calls below, those made through Value included: ids 1 to 5,
    // plus 6 and 7 with inertia.
    w.objectCount = spec.withInertia ? 7 : 5;

    // 1: the distance measure.
    SpecStreamWriter::Block measure;
    measure.id = 1;
    measure.instance = 1;
    measure.earlyType = "MEASURE";
    measure.lateType = "MeasureBetween";
    measure.attributes = {
        w.Attribute("Dims", 1, 0, kLink, out.Integer(0)),
        w.Attribute("Components", 2, kList, kLink, out.Empty()),
        w.Attribute("SpecObject1", 3, 0, kInteger, out.Integer(spec.firstElement)),
        w.Attribute("SpecObject2", 4, 0, kInteger, out.Integer(spec.secondElement)),
    };
    // An empty customisation leaves the attribute out altogether instead of writing an empty list.
    if (!spec.customisation.empty())
        measure.attributes.push_back(
            w.Attribute("Customization", 5, kList, kInteger, out.Integers(spec.customisation)));
    // The block holds only zeros for Dims and Components; these lines carry the actual ids, of
    // objects added further down.
    out.Object(measure, {out.LinkLine("Dims", {2}, false), out.LinkLine("Components", {3, 4, 5})});

    // 2: its dimension, a distance of 50 along x, shown 10 above the line.
    SpecStreamWriter::Block dimension;
    dimension.id = 2;
    dimension.earlyType = "MEASUREDIM";
    dimension.lateType = "Distance between";
    // Points holds three triples: the ends (0, 0, 0) and (50, 0, 0) and the middle (25, 0, 0). The
    // 10 is in the second triple of Offset.
    dimension.attributes = {
        w.Attribute("Value", 1, 0, kReal, out.Real(50.0)),
        w.Attribute("Points", 2, kList, kReal, out.Reals({0, 0, 0, 50, 0, 0, 25, 0, 0})),
        w.Attribute("Offset", 3, kList, kReal, out.Reals({0, 0, 0, 0, 10, 0, 0, 5, 0})),
    };
    out.Object(dimension);

    // 3-5: its results.
    out.Value(3, "Length", "LENGTH", 50.0);
    // Agrees with the x of the dimension's first point.
    out.Value(4, "Pt1x", "LENGTH", 0.0);
    out.Value(5, "DistanceMax", "LENGTH", 50.0);

    if (spec.withInertia) {
        // 6: an inertia measure of the first element, 7: its area.
        SpecStreamWriter::Block inertia;
        inertia.id = 6;
        inertia.earlyType = "MEASURE_INERTIA";
        inertia.lateType = "MeasureInertia";
        inertia.attributes = {
            w.Attribute("Components", 1, kList, kLink, out.Empty()),
            w.Attribute("_SpecObject", 2, 0, kInteger, out.Integer(spec.firstElement)),
        };
        // Still written as a list although it has one id, so the count is 1.
        out.Object(inertia, {out.LinkLine("Components", {7})});
        out.Value(7, "Area", "AREA", 0.0025);
    }
    return w.Build(out.blocks, out.part2, out.part3);
}

}  // namespace rivu_test
