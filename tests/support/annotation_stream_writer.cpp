/*
 * Builds, in memory, the byte streams that annotation reading is tested with, and can load such a
 * stream into the reader's global state. Each stream is made of three parallel lists, the object
 * blocks, the Part 2 records with links and owners, and the Part 3 records, which
 * SpecStreamWriter::Build joins. An object's place in the lists follows its id, counted from 1, so
 * a new object needs an entry in all three and a higher objectCount. Two helper structs keep the
 * lists in step for the larger streams, in two different forms of link record.
 */
#include "tests/support/annotation_stream_writer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "kit/spec/g5r_spec_registry.h"
#include "tests/support/spec_stream_writer.h"

namespace rivu_test {

namespace {

// The set stream with the entry's early type and linked attribute, and the
// early type of the object that attribute leads to.
std::vector<std::uint8_t> WriteSetStream(const std::string& setClass, bool littleEndian,
                                         const char* entryEarly, const char* entryAttribute,
                                         const char* targetEarly)
{
    // The form whose data objects carry link groups in Part 2.
    SpecStreamWriter w(SpecKind::OSMX, 25, littleEndian, "CNEXTINFOS");
    // Must agree with the six entries in each list handed to Build below.
    w.objectCount = 6;
    const auto data = [&](const char* late, const char* early, std::int32_t id,
                          const char* attribute, const std::string& className) {
        return w.DataBlock(late, early, id, {w.DataAttribute(attribute, className)});
    };
    // Writes one link group: two zeros, the group count 1, the number of targets, then each target
    // as a short reference followed by its id. For {2, 6} the integers before the references are
    // 0, 0, 1, 2.
    const auto linking = [&](const std::vector<std::int32_t>& targets) {
        SpecBytes record = w.NewBytes();
        record.Int(0).Int(0);
        record.Int(1).Int(static_cast<std::int32_t>(targets.size()));
        // The uuid is made from the id's low byte alone, so ids that differ by 256 would share
        // one; the ids used here are far below that.
        for (const std::int32_t target : targets) {
            record.ShortReference(MakeSpecUuid(static_cast<std::uint8_t>(target)), target)
                .Int(target);
        }
        return record.Take();
    };
    const auto object = [&](std::int32_t id, const char* early) {
        SpecStreamWriter::Block block;
        block.id = id;
        block.earlyType = early;
        block.lateType = early;
        return w.ObjectBlock(block);
    };
    // The same record, a single zero, serves as Part 3 of all six objects.
    SpecBytes none = w.NewBytes();
    none.Int(0);
    // The set 1 links to the entry 2 and the capture 6, and the capture links back to 2. The entry
    // leads to object 3, whose owner is 4, whose owner is the view 5; the view has no owner.
    return w.Build(
        {data("f4a2d38f3ddc11d3a929006094b99c4b", "CATTPSSet", 1, "SetBloc", setClass),
         data("f4a2d3943ddc11d3a929006094b99c4b", entryEarly, 2, entryAttribute,
              "CATIAReleaseBloc"),
         object(3, targetEarly), object(4, "DrwParent"), object(5, "DrwView"),
         data("c0074552099b11d6be990003479ec69d", "CATTPSCapture", 6, "CacheCam",
              "CATTPSCameraCache")},
        {linking({2, 6}), linking({3}), w.ObjectLines({4}, {}), w.ObjectLines({5}, {}),
         w.ObjectLines({}, {}), linking({2})},
        {none.Data(), none.Data(), none.Data(), none.Data(), none.Data(), none.Data()});
}

}  // namespace

std::vector<std::uint8_t> WriteAnnotationSetStream(const std::string& setClass, bool littleEndian)
{
    // The plain case: a text entry whose AnnotBloc leads to a DrwText, leaving the set's class and
    // the byte order to the caller.
    return WriteSetStream(setClass, littleEndian, "CATTPSText", "AnnotBloc", "DrwText");
}

std::vector<std::uint8_t> WriteLinkedAnnotationSetStream(const char* entryEarly,
                                                         const char* entryAttribute,
                                                         const char* targetEarly)
{
    // Here the set's class and little-endian order are fixed, and the entry's type, its linking
    // attribute and the target's type vary.
    return WriteSetStream("CATTPSSetData", true, entryEarly, entryAttribute, targetEarly);
}

}  // namespace rivu_test

namespace rivu_test {

namespace {

using spec_value::kInteger;
using spec_value::kLink;
using spec_value::kList;
using spec_value::kReal;
constexpr std::uint8_t kString = spec_value::kText;

// A small rich-text string in the ROM1 font, 3.5 high.
std::string Rich(const std::string& text)
{
    // The text goes in unescaped, so a brace or backslash in it would act as markup. The size is
    // written in thousandths, 3.5 as 3500, and the space after \cf1 ends that control word and is
    // not part of the text.
    return "{{\\fonttbl{\\f1 ROM1;}}{\\colortbl;\\red0\\green0\\blue0;}{\\f1\\fs3500\\cf1 " + text +
           "}}";
}

// An object block whose early and late types are the class name.
std::vector<std::uint8_t> ClassObject(SpecStreamWriter& w, std::int32_t id,
                                      const std::string& className,
                                      std::vector<std::vector<std::uint8_t>> attributes)
{
    // The attributes are moved into the block, so a caller that still needs them has to pass a
    // copy.
    SpecStreamWriter::Block block;
    block.id = id;
    block.earlyType = className;
    block.lateType = className;
    block.attributes = std::move(attributes);
    return w.ObjectBlock(block);
}

// The objects of one stream in id order: blocks, Part 2 and Part 3 records.
struct KindsWriter {
    SpecStreamWriter w;
    // Data and Object each append one entry to all three lists but do not compare the id with the
    // position. Calls must therefore come in id order from 1 without gaps, or the links would name
    // the wrong objects.
    std::vector<std::vector<std::uint8_t>> blocks, part2, part3;

    explicit KindsWriter(bool little) : w(SpecKind::OSMX, 25, little, "CNEXTINFOS") {}

    std::vector<std::uint8_t> Empty()
    {
        SpecBytes none = w.NewBytes();
        none.Int(0);
        return none.Take();
    }
    std::vector<std::uint8_t> Int(std::int32_t v)
    {
        SpecBytes out = w.NewBytes();
        out.Int(v);
        return out.Take();
    }
    std::vector<std::uint8_t> Ints(const std::vector<std::int32_t>& values)
    {
        SpecBytes out = w.NewBytes();
        // The count is followed by a zero byte and then the values, so {2} becomes 1, the byte 0,
        // and 2.
        out.Int(static_cast<std::int32_t>(values.size())).Byte(0);
        for (std::int32_t v : values) out.Int(v);
        return out.Take();
    }
    std::vector<std::uint8_t> Real(double v)
    {
        SpecBytes out = w.NewBytes();
        out.Real(v);
        return out.Take();
    }
    std::vector<std::uint8_t> Strings(const std::vector<std::string>& values)
    {
        SpecBytes out = w.NewBytes();
        // Unlike in an integer list, a full zero integer, not a single byte, stands between the
        // count and the strings.
        out.Int(static_cast<std::int32_t>(values.size())).Int(0);
        for (const std::string& v : values) w.Name(out, v);
        return out.Take();
    }
    std::vector<std::uint8_t> LinkLine(const std::string& name,
                                       const std::vector<std::int32_t>& ids)
    {
        SpecBytes line = w.NewBytes();
        w.Name(line, name);
        // For "TextStyle" with {3} the line is the name, the byte 127, two zeros, the count 1 and
        // the id 3. Targets are bare ids here, without the references that Linking writes.
        line.Byte(127).Int(0).Int(0).Int(static_cast<std::int32_t>(ids.size()));
        for (std::int32_t id : ids) line.Int(id);
        return line.Take();
    }
    std::vector<std::uint8_t> Linking(const std::vector<std::int32_t>& targets)
    {
        SpecBytes record = w.NewBytes();
        record.Int(0).Int(0);
        // The group is written even when there are no targets, with a count of 0.
        record.Int(1).Int(static_cast<std::int32_t>(targets.size()));
        for (const std::int32_t target : targets)
            record.ShortReference(MakeSpecUuid(static_cast<std::uint8_t>(target)), target)
                .Int(target);
        return record.Take();
    }
    void Data(std::int32_t id, const char* late, const char* early, const char* attribute,
              const std::string& className, const std::vector<std::int32_t>& links)
    {
        // Links of a data object go into a link group in Part 2, whereas Object writes owners and
        // named lines there.
        blocks.push_back(w.DataBlock(late, early, id, {w.DataAttribute(attribute, className)}));
        part2.push_back(Linking(links));
        part3.push_back(Empty());
    }
    // An object of the class; its links are Part 2 lines, its owners the
    // objects it sits below.
    void Object(std::int32_t id, const std::string& className,
                std::vector<std::vector<std::uint8_t>> attributes,
                std::vector<std::vector<std::uint8_t>> lines = {},
                std::vector<std::int32_t> owners = {})
    {
        // With the default arguments the object has neither owner nor links of its own, and can
        // only be reached from an object that links to it.
        blocks.push_back(ClassObject(w, id, className, std::move(attributes)));
        part2.push_back(w.ObjectLines(owners, lines));
        part3.push_back(Empty());
    }
    // A list of links, filled by its Part 2 line.
    std::vector<std::uint8_t> Links(const std::string& name, std::int32_t number)
    {
        // The attribute itself holds just a zero. Its targets come from the LinkLine of the same
        // name, so the two names must match, as "DrwGDTRow" does in object 7.
        return w.Attribute(name, number, kList, kLink, Empty());
    }
};

// The set's block with its second integer list starting with 1, which makes
// the set a usable one (the writer's sample lists are (5, 6)).
std::vector<std::uint8_t> UsableSetBloc(SpecStreamWriter& w)
{
    std::vector<std::uint8_t> setBloc = w.DataAttribute("SetBloc", "CATTPSSetData");
    // Both patterns are made by the stream's own writer, so they have its byte order. They are
    // equally long, which lets the new list overwrite the old one without moving any bytes after
    // it.
    SpecBytes sample = w.NewBytes();
    sample.Int(2).Int(5).Int(6);
    SpecBytes usable = w.NewBytes();
    usable.Int(2).Int(1).Int(6);
    const auto first =
        std::search(setBloc.begin(), setBloc.end(), sample.Data().begin(), sample.Data().end());
    // The first match is the first list, which has to stay as it is, so the search goes on one
    // byte after its start. Without a first match the end is kept, because first + 1 would lie
    // beyond the block.
    const auto second =
        first == setBloc.end()
            ? setBloc.end()
            : std::search(first + 1, setBloc.end(), sample.Data().begin(), sample.Data().end());
    // If the sample list does not occur twice, the block is returned unchanged.
    if (second != setBloc.end()) std::copy(usable.Data().begin(), usable.Data().end(), second);
    return setBloc;
}

}  // namespace

// Creates a reader for the bytes, reads the body and registers the reader as document 1. The
// returned pointer is not owned by the caller: the registry keeps the reader, and a later
// successful call replaces it in the same slot. On failure the result is null, `message` tells
// why, and neither the registry nor the current reader is set here.
G5r_SpecReader* ReadAnnotationStream(const std::vector<std::uint8_t>& bytes, std::string& message)
{
    std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(bytes);
    if (reader == nullptr) {
        message = g5r_spec_state().lastError;
        return nullptr;
    }
    if (g5r_spec_read_body(*reader, message) != 0) return nullptr;
    reader->SetDocument(1);
    g5r_SpecState& state = g5r_spec_state();
    state.current = reader.get();
    // The plain pointer is taken before the move below, which leaves `reader` empty.
    G5r_SpecReader* kept = reader.get();
    state.registry[1] = std::move(reader);
    return kept;
}

std::vector<std::uint8_t> WriteAnnotationKindsStream(bool littleEndian)
{
    KindsWriter k(littleEndian);
    SpecStreamWriter& w = k.w;
    // Equals the number of Data and Object calls below, whose ids run from 1 to 16. The set links
    // to the entries 4, 6, 11, 13 and 15 only; what they are made of is reached through them.
    w.objectCount = 16;
    // 1 the set, 2 the 2D view, 3 a character style.
    k.Data(1, "f4a2d38f3ddc11d3a929006094b99c4b", "CATTPSSet", "SetBloc", "CATTPSSetData",
           {4, 6, 11, 13, 15});
    k.Object(2, "DrwView", {});
    // The character height 5.0 belongs to this shared style, to which the datum target 5 and the
    // tolerance 7 link by "TextStyle".
    k.Object(3, "DrwTextStyle", {w.Attribute("CharHeight", 1, 0, kReal, k.Real(5.0))});
    const char* entry = "f4a2d3943ddc11d3a929006094b99c4b";
    const std::string release = "CATIAReleaseBloc";

    // 4-5: a datum target with its style alone.
    k.Data(4, entry, "CATTPSTarget", "AnnotBloc", release, {5});
    // Its only attribute is the link to style 3, and its owner is the view 2.
    k.Object(5, "DrwDatumTarget", {k.Links("TextStyle", 1)}, {k.LinkLine("TextStyle", {3})}, {2});

    // 6-10: a tolerance of one position row with a value and a datum
    // reference that shows its modifier.
    k.Data(6, entry, "CATTPSToleranceWithDRF", "AnnotBloc", release, {7});
    // Two link attributes need two lines of the same names: the style 3 and the row 8, which in
    // turn leads to the value 9 and the reference 10.
    k.Object(7, "DrwGDT", {k.Links("TextStyle", 1), k.Links("DrwGDTRow", 2)},
             {k.LinkLine("TextStyle", {3}), k.LinkLine("DrwGDTRow", {8})}, {2});
    k.Object(8, "DrwGDTRowData",
             {w.Attribute("DrwGDTToleranceType", 1, 0, kInteger, k.Int(10)),
              k.Links("DrwGDTTolerance", 2), k.Links("DrwGDTReference", 3)},
             {k.LinkLine("DrwGDTTolerance", {9}), k.LinkLine("DrwGDTReference", {10})});
    // The value is a list of strings even for a single entry, here "0.1".
    k.Object(9, "DrwGDTValueData",
             {w.Attribute("DrwGDTValue", 1, kList, kString, k.Strings({"0.1"})),
              w.Attribute("DrwGDTValueType", 2, 0, kInteger, k.Int(1)),
              w.Attribute("DrwGDTModifier", 3, 0, kInteger, k.Int(1))});
    k.Object(10, "DrwGDTReferenceData", {w.Attribute("DrwGDTModifier", 1, 0, kInteger, k.Int(2))});

    // 11-12: a tolerance of compartment strings, a value and a datum.
    k.Data(11, entry, "CATTPSNonSemanticGDT", "AnnotBloc", release, {12});
    // The texts are held directly as rich-text strings, so there is no link line, only the owner.
    // BoxNumber has the single entry 2, and two strings stand in StringList.
    k.Object(12, "DftGDT",
             {w.Attribute("StringList", 1, kList, kString, k.Strings({Rich("0.2"), Rich("A-B")})),
              w.Attribute("BoxNumber", 2, kList, kInteger, k.Ints({2})),
              w.Attribute("ToleranceType", 3, kList, kInteger, k.Ints({8}))},
             {}, {2});

    // 13-14: a roughness of linked texts (none readable) and its options.
    k.Data(13, entry, "CATTPSRoughness", "AnnotBloc", release, {14});
    // The list links to object 3, a text style and not a text, which is why no text can be read
    // from it while the three options still can.
    k.Object(14, "DrwRough",
             {k.Links("SubtextList", 1),
              w.Attribute("RoughContactArea", 2, 0, kInteger, k.Int(2)),
              w.Attribute("RoughType", 3, 0, kInteger, k.Int(2)),
              w.Attribute("RoughMode", 4, 0, kInteger, k.Int(2))},
             {k.LinkLine("SubtextList", {3})}, {2});

    // 15-16: a roughness of rich-text strings.
    k.Data(15, entry, "CATTPSRoughness", "AnnotBloc", release, {16});
    // In contrast to object 14, the six texts are stored in the object itself, the last being "Ra
    // 0.8", and the options are one integer.
    k.Object(16, "DftRough",
             {w.Attribute("Texts", 1, kList, kString,
                          k.Strings({Rich("M"), Rich("b"), Rich("c"), Rich("d"), Rich("e"),
                                     Rich("Ra 0.8")})),
              w.Attribute("GlobalParameter", 2, 0, kInteger, k.Int(0x16))},
             {}, {2});
    return w.Build(k.blocks, k.part2, k.part3);
}

std::vector<std::uint8_t> WriteConstructionSetStream(bool littleEndian)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, littleEndian, "CNEXTINFOS");
    w.objectCount = 3;
    SpecBytes links = w.NewBytes();
    // The last integer is the number of targets and must match the two ids in the loop below.
    links.Int(0).Int(0).Int(1).Int(2);
    for (const std::int32_t target : {2, 3})
        links.ShortReference(MakeSpecUuid(static_cast<std::uint8_t>(target)), target).Int(target);
    SpecBytes position = w.NewBytes();
    // A list of three reals, written as the count 3, a zero byte and the coordinates.
    position.Int(3).Byte(0).Real(0.001).Real(0.002).Real(0.003);
    const std::vector<std::uint8_t> setBloc = UsableSetBloc(w);
    SpecBytes none = w.NewBytes();
    none.Int(0);
    // The set links to a point, which has a position, and to a curve without any attribute.
    // Neither has an owner.
    return w.Build(
        {w.DataBlock("f4a2d38f3ddc11d3a929006094b99c4b", "CATTPSSet", 1, {setBloc}),
         ClassObject(w, 2, "TPSCGPoint", {w.Attribute("Position", 1, 0x20, 7, position.Data())}),
         ClassObject(w, 3, "TPSCGCurve", {})},
        {links.Take(), w.ObjectLines({}, {}), w.ObjectLines({}, {})},
        {none.Data(), none.Data(), none.Data()});
}

}  // namespace rivu_test

namespace rivu_test {

namespace {

// Objects of a stream in the form whose data objects name their link
// attributes in Part 2 (a flag byte, then each link attribute by name with
// its targets); plain objects give their owner there.
struct NamedLinksWriter {
    SpecStreamWriter w;
    std::vector<std::vector<std::uint8_t>> blocks, part2, part3;

    // Leaves out the name that the other writers here pass as the last argument, and so gets the
    // form with named links.
    explicit NamedLinksWriter(bool little) : w(SpecKind::OSMX, 25, little) {}

    using Links = std::vector<std::pair<std::string, std::vector<std::int32_t>>>;

    std::vector<std::uint8_t> None()
    {
        SpecBytes none = w.NewBytes();
        none.Int(0);
        return none.Take();
    }
    std::vector<std::uint8_t> Text(const std::string& name, std::int32_t number,
                                   const std::string& value)
    {
        SpecBytes text = w.NewBytes();
        w.Name(text, value);
        return w.Attribute(name, number, 0, 18, text.Data());
    }
    std::vector<std::uint8_t> Integer(const std::string& name, std::int32_t number,
                                      std::int32_t value)
    {
        SpecBytes integer = w.NewBytes();
        integer.Int(value);
        return w.Attribute(name, number, 0, 28, integer.Data());
    }
    void Object(std::int32_t id, const std::string& early,
                std::vector<std::vector<std::uint8_t>> attributes, std::int32_t owner = 0)
    {
        blocks.push_back(ClassObject(w, id, early, std::move(attributes)));
        // An owner of 0 means none, which works because object ids start at 1.
        part2.push_back(owner > 0 ? w.ObjectLines({owner}, {}) : w.ObjectLines({}, {}));
        part3.push_back(None());
    }
    // A data object whose attributes, one per link name, the links fill.
    void Linking(std::int32_t id, const std::string& late, const std::string& early,
                 const Links& links, std::vector<std::vector<std::uint8_t>> attributes = {})
    {
        // Without attributes from the caller, each link gets a release block under its own name. A
        // caller that passes its own must cover the linked names itself, as the set does with its
        // usable SetBloc.
        if (attributes.empty())
            for (const auto& link : links)
                attributes.push_back(w.DataAttribute(link.first, "CATIAReleaseBloc"));
        blocks.push_back(w.DataBlock(late, early, id, attributes));
        SpecBytes record = w.NewBytes();
        record.Byte(0);  // no owner
        record.Int(static_cast<std::int32_t>(links.size()));
        // An AnnotBloc link with one target gives "AnnotBloc", "AnnotBloc.1", the count 1, the
        // reference with its id, and the closing byte 2.
        for (const auto& [name, targets] : links) {
            w.Name(record, name);
            w.Name(record, name + ".1");
            record.Int(static_cast<std::int32_t>(targets.size()));
            for (const std::int32_t target : targets)
                record.ShortReference(MakeSpecUuid(static_cast<std::uint8_t>(target)), target)
                    .Int(target);
            record.Byte(2);  // the end of the attribute
        }
        part2.push_back(record.Take());
        part3.push_back(None());
    }
};

}  // namespace

std::vector<std::uint8_t> WriteProductAnnotationStream(bool littleEndian)
{
    using Id = ProductAnnotationIds;
    NamedLinksWriter k(littleEndian);
    SpecStreamWriter& w = k.w;
    // The view is written last, so its id has to be the highest and equal to the number of
    // objects.
    w.objectCount = Id::view;
    k.Linking(Id::root, "Top", "ASMPRODUCT", {{"_Component", {Id::instance}}});
    // The instance carries the name "Bolt.1" and is the owner of both connectors below, which ties
    // them to this component.
    k.Object(Id::instance, "ASMPRODUCT", {k.Text("_InstanceName", 1, "Bolt.1")}, Id::root);
    k.Linking(Id::set, "f4a2d38f3ddc11d3a929006094b99c4b", "CATTPSSet",
              {{"SetBloc", {Id::annotation}}}, {UsableSetBloc(w)});
    // Two paths leave the annotation: AnnotBloc leads to the drawn text, and TTRSBloc leads
    // through the leaf, the connection and the family to the connectors.
    k.Linking(Id::annotation, "f4a2d3943ddc11d3a929006094b99c4b", "CATTPSText",
              {{"AnnotBloc", {Id::block}}, {"TTRSBloc", {Id::top}}});
    k.Linking(Id::top, "TTRS", "CATMmrTTRS", {{"Components", {Id::leaf}}});
    // A leaf names what it stands for by its first reference.
    k.Linking(Id::leaf, "TTRS", "CATMmrTTRS", {{"RGE", {Id::connection}}});
    k.Linking(Id::connection, "Connection", "CONNECTION", {{"_ToConnectorsFamily", {Id::family}}});
    k.Linking(Id::family, "Family", "FAMILY", {{"_ToConnectors", {Id::face, Id::edge}}});
    // The connectors share one path text and differ only in their shape number, 41 for the face
    // and 42 for the edge.
    for (const auto& [id, shape] : {std::pair{Id::face, 41}, std::pair{Id::edge, 42}})
        k.Object(id, "CONNECTOR",
                 {k.Integer("_ShapeConnector", 1, shape),
                  k.Text("_TechnoLinkAttr", 2, kProductConnectorPath)},
                 Id::instance);
    // The text reaches its view by owners, from the block to the parent to the view, and not by
    // links.
    k.Object(Id::block, "DrwText", {}, Id::parent);
    k.Object(Id::parent, "DrwParent", {}, Id::view);
    k.Object(Id::view, "DrwView", {});
    return w.Build(k.blocks, k.part2, k.part3);
}

}  // namespace rivu_test
