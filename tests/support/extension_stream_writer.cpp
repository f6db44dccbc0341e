/*
 * Turns extension specs into a spec stream by collecting three parallel lists, with one entry per
 * object in each, and handing them to SpecStreamWriter::Build. Ids come from a running counter,
 * and an object is written after those it refers to within the stream: parameters, then their
 * extension, then the manager that lists the extensions. The object count is set from the counter
 * just before Build. The two sample specs at the end are plain data for WriteExtensionStream.
 */
#include "tests/support/extension_stream_writer.h"

#include "tests/support/spec_stream_writer.h"

namespace rivu_test {

namespace {

using spec_value::kLink;
using spec_value::kList;
using spec_value::kReal;
using spec_value::kText;

// Holds the state of one stream. Entry i of blocks, part2 and part3 belongs to the same object, so
// they are filled through Add and not one by one.
struct Writer {
    SpecStreamWriter w;
    std::vector<std::vector<std::uint8_t>> blocks, part2, part3;
    // The id the next block gets. It starts at 1, so next - 1 is the number of ids given out.
    std::int32_t next = 1;

    explicit Writer(int version) : w(SpecKind::OSMX, version, true) {}

    // A lone zero integer. It serves as an object's third part and as the value of link
    // attributes, whose ids are written in the lines instead.
    std::vector<std::uint8_t> Empty()
    {
        SpecBytes none = w.NewBytes();
        none.Int(0);
        return none.Take();
    }
    // Keeps the three lists in step. Callers add a block before making the next one that they add,
    // so the order in the lists is the order of the ids.
    void Add(SpecStreamWriter::Block block, std::vector<std::vector<std::uint8_t>> lines = {})
    {
        blocks.push_back(w.ObjectBlock(block));
        part2.push_back(w.ObjectLines({}, lines));
        part3.push_back(Empty());
    }
    // Takes an id at once: a block made here but not added would leave a gap and make the object
    // count too high.
    SpecStreamWriter::Block Block(std::uint8_t kind, const std::string& early,
                                  const std::string& late)
    {
        SpecStreamWriter::Block block;
        block.kind = kind;
        block.id = next++;
        block.earlyType = early;
        block.lateType = late;
        return block;
    }
    // A parameter holding a text (type 18) or a length (type 21).
    std::int32_t TextParameter(const std::string& name, const std::string& text)
    {
        SpecStreamWriter::Block block = Block(2, "CkeLiteral", name);
        SpecBytes literal = w.NewBytes();
        literal.Int(0).Int(kText).Byte(0);
        w.Name(literal, "String");
        w.Name(literal, text);
        block.literal = literal.Take();
        Add(block);
        return block.id;
    }
    std::int32_t LengthParameter(const std::string& name, double value)
    {
        SpecStreamWriter::Block block = Block(2, "CkeLiteral", name);
        SpecBytes literal = w.NewBytes();
        literal.Int(0).Int(21).Byte(0);
        w.Name(literal, "LENGTH");
        literal.Real(value);
        block.literal = literal.Take();
        Add(block);
        return block.id;
    }
    // With list false, the line is the name and the first id, so ids must not be empty. With list
    // true, the count comes before the ids: {3, 5} ends in 2, 3, 5.
    std::vector<std::uint8_t> LinkLine(const std::string& name,
                                       const std::vector<std::int32_t>& ids, bool list)
    {
        SpecBytes line = w.NewBytes();
        w.Name(line, name);
        if (!list) {
            line.Int(ids.front());
        } else {
            line.Byte(127).Int(0).Int(0).Int(static_cast<std::int32_t>(ids.size()));
            for (std::int32_t id : ids) line.Int(id);
        }
        return line.Take();
    }
    // Returns the extension's id for the manager's list. In a new stream, two text parameters and
    // one length take ids 1 to 3 and the extension gets 4.
    std::int32_t Extension(const ExtensionSpec& spec)
    {
        // Its parameters first, so that the extension's lines can name them.
        std::vector<std::pair<std::string, std::int32_t>> parameters;
        for (const auto& [name, text] : spec.textParameters)
            parameters.emplace_back(name, TextParameter(name, text));
        for (const auto& [name, value] : spec.lengthParameters)
            parameters.emplace_back(name, LengthParameter(name, value));
        SpecStreamWriter::Block block = Block(0, "Extension", spec.type);
        // Runs on through texts, reals and links, so the attributes are numbered from 1 without
        // gaps.
        std::int32_t number = 1;
        for (const auto& [name, text] : spec.texts) {
            SpecBytes value = w.NewBytes();
            w.Name(value, text);
            block.attributes.push_back(w.Attribute(name, number++, 0, kText, value.Take()));
        }
        for (const auto& [name, values] : spec.reals) {
            SpecBytes value = w.NewBytes();
            // The count goes before the values: {1.5, 2.0} is written as 2, a zero byte, 1.5, 2.0.
            value.Int(static_cast<std::int32_t>(values.size())).Byte(0);
            for (double v : values) value.Real(v);
            block.attributes.push_back(w.Attribute(name, number++, kList, kReal, value.Take()));
        }
        std::vector<std::vector<std::uint8_t>> lines;
        // A parameter gives both an attribute without a value and a line of the same name that
        // carries the id; the two must agree on the name.
        for (const auto& [name, id] : parameters) {
            block.attributes.push_back(w.Attribute(name, number++, 0, kLink, Empty()));
            lines.push_back(LinkLine(name, {id}, false));
        }
        Add(block, lines);
        return block.id;
    }
};

}  // namespace

// For the piping sample the ids come out as elbow 1, its manager 2, straight pipe 3, its manager
// 4, and the object count is 4.
std::vector<std::uint8_t> WriteExtensionStream(const ExtensionStreamSpec& spec)
{
    Writer out(spec.version);
    for (const ExtendedObjectSpec& object : spec.objects) {
        std::vector<std::int32_t> extensions;
        for (const ExtensionSpec& extension : object.extensions)
            extensions.push_back(out.Extension(extension));
        SpecStreamWriter::Block manager = out.Block(0, "CATSpecXMan", "CATSpecXMan");
        manager.attributes.push_back(
            out.w.Attribute("ListOfExtensions", 1, kList, kLink, out.Empty()));
        std::vector<std::vector<std::uint8_t>> lines;
        // Without extensions the line is left out, though the manager still has its list
        // attribute.
        if (!extensions.empty()) lines.push_back(out.LinkLine("ListOfExtensions", extensions, true));
        if (object.target >= 0) {
            // The extended object: a reference into the product container.
            SpecBytes line = out.w.NewBytes();
            out.w.Name(line, "ExtendedObject");
            line.ShortReference(spec.productKey, object.target).Int(0);
            lines.push_back(line.Take());
        }
        out.Add(manager, lines);
    }
    out.w.objectCount = out.next - 1;
    return out.w.Build(out.blocks, out.part2, out.part3);
}

// Ids follow the order of the list, so lateTypes[1] becomes object 2, the number an
// ExtendedObjectSpec gives as its target.
std::vector<std::uint8_t> WriteExtendedObjectsStream(const std::vector<std::string>& lateTypes)
{
    Writer out(25);
    for (const std::string& type : lateTypes) out.Add(out.Block(0, "ASMPRODUCT", type));
    out.w.objectCount = out.next - 1;
    return out.w.Build(out.blocks, out.part2, out.part3);
}

ExtensionStreamSpec PipingExtensions(const std::array<std::uint8_t, 16>& productKey)
{
    ExtensionStreamSpec spec;
    spec.productKey = productKey;
    ExtensionSpec elbow;
    elbow.type = "PipElbowExt";
    elbow.texts = {{"Nominal_Size", "2in"}};
    elbow.reals = {{"Bend_Radius", {1.5, 2.0}}};
    ExtensionSpec straight;
    straight.type = "PipStraightExt";
    straight.texts = {{"Material_Code", "A106"}};
    spec.objects = {{{elbow}, 2}, {{straight}, 3}};
    return spec;
}

ExtensionStreamSpec ElectricalExtensions(const std::array<std::uint8_t, 16>& productKey)
{
    ExtensionStreamSpec spec;
    spec.productKey = productKey;
    ExtensionSpec connector;
    connector.type = "ElecConnectorExt";
    connector.textParameters = {{"Elec_Ref_Des", "J1"}, {"Elec_Sub_Type", " "}};
    connector.lengthParameters = {{"Elec_Length", 0.025}};
    // The second object has neither extensions nor a target, so its manager is written without
    // lines.
    spec.objects = {{{connector}, 2}, {{}, -1}};
    return spec;
}

}  // namespace rivu_test
