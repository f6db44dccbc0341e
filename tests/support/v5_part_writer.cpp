/*
 * Builds complete part and product files by adjusting the typical document specs and filling in
 * the streams that give them content. A part swaps container bytes by class name and lists each
 * added container under the compound entity. A product embeds its spec stream in entity 0 and gets
 * a link table as one more directory entry. The structure refers to linked documents by their
 * number in that table, so the order of the linked files, the link numbers and the instances'
 * linkedFile values have to agree.
 */
#include "tests/support/v5_part_writer.h"

#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_compressed_writer.h"
#include "tests/support/spec_stream_writer.h"
#include "tests/support/v5_byte_writer.h"
#include "tests/support/v5_container_writer.h"
#include "tests/support/v5_document_writer.h"

namespace rivu_test {

// The count precedes the keys, and the two zeros are the counts of the other lists, left empty.
// One shown key 7 gives the four words 1, 7, 0, 0.
std::vector<std::uint8_t> CgmShowStream(const std::vector<std::int32_t>& shown)
{
    // Little-endian whatever the CGM stream's order.
    ByteWriter out(true);
    out.U32(static_cast<std::uint32_t>(shown.size()));
    for (const std::int32_t key : shown) out.U32(static_cast<std::uint32_t>(key));
    out.U32(0).U32(0);
    return out.Take();
}

std::vector<std::uint8_t> WriteV5Part(const V5PartSpec& spec)
{
    V5DocumentSpec document = TypicalPart();
    document.typeName = spec.typeName;
    if (spec.release != 0) document.summary.release = spec.release;
    // Entity 2 is the CATProdCont one. Its stream name is derived from the identifier, so the link
    // name changes along with it.
    if (spec.identity) document.entities[2].uuid = *spec.identity;
    // The compound container lists the visibility container beside the
    // spec, geometry and Corresp ones.
    if (spec.withShowStream) {
        // The size is read before the push, so it is the index the new entity is about to take: 6
        // for the first one added to the six typical entities. Pushing first would make the child
        // index one too high. The blocks below rely on the same order.
        document.entities[1].children.push_back(static_cast<int>(document.entities.size()));
        document.entities.push_back(
            {46, {}, "CATSeeBodyCont", TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc25), std::nullopt});
        document.containerBytesByClass["CATSeeBodyCont"] = CgmShowStream(spec.shown);
    }
    if (!spec.cgr.empty()) {
        document.entities[1].children.push_back(static_cast<int>(document.entities.size()));
        document.entities.push_back(
            {46, {}, "CATCGRCont", TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc27), std::nullopt});
        document.containerBytesByClass["CATCGRCont"] = spec.cgr;
    }
    if (!spec.standard.empty()) {
        document.entities[1].children.push_back(static_cast<int>(document.entities.size()));
        document.entities.push_back(
            {46, {}, "CATStdCont", TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc29), std::nullopt});
        document.containerBytesByClass["CATStdCont"] = spec.standard;
    }
    if (!spec.measures.empty()) {
        document.entities[1].children.push_back(static_cast<int>(document.entities.size()));
        document.entities.push_back(
            {46, {}, "contmeasure", TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc2b), std::nullopt});
        document.containerBytesByClass["contmeasure"] = spec.measures;
    }
    // Numbers from here on lie above the ones used by the fixed entities (up to 0xc2b), so the
    // identifiers, and the stream names made from them, stay distinct. The second further
    // container gets 0xc33.
    std::uint32_t next = 0xc31;
    for (const auto& [className, bytes] : spec.containers) {
        // The typical part already has a CATProdCont entity, so that class gets no second one and
        // just has its bytes set.
        if (className != "CATProdCont") {
            document.entities[1].children.push_back(static_cast<int>(document.entities.size()));
            document.entities.push_back(
                {46, {}, className, TestUuid(0x123456, 0x12c, 0x5eb81c33, next), std::nullopt});
            next += 2;
        }
        // Bytes are kept by class name, not by entity: when a class is listed twice, both entities
        // are written with the bytes given last.
        document.containerBytesByClass[className] = bytes;
    }
    CgmStreamWriter cgm(CgmLayout::R6, "  V5R19-JMA:112007");
    for (const CgmRecord& record : spec.objects) cgm.Add(record);
    // Ready-made bytes win over the compressed form, and that wins over the release-6 layout. This
    // runs after the loop above, so it also replaces bytes given there for CGMGeom.
    document.containerBytesByClass["CGMGeom"] = !spec.cgm.empty() ? spec.cgm
                                                : spec.compressed
                                                    ? CgmCompressedStream(spec.objects)
                                                    : cgm.Build();
    // A part written without a feature tree has no spec container (its
    // entity and link stay); every real one that has one holds a spec
    // stream.
    if (!spec.spec.empty()) {
        document.containerBytesByClass["CATPrtCont"] = spec.spec;
    } else {
        // Without this the container would still be written, filled with the document's default
        // containerBytes, which are not a spec stream.
        document.unwrittenClasses.insert("CATPrtCont");
    }
    // With an empty corresp the CATMFBRP container stays in the document and holds the default
    // containerBytes.
    if (!spec.corresp.empty()) document.containerBytesByClass["CATMFBRP"] = spec.corresp;
    return WriteV5Document(document);
}

// The link texts come first, in list order, and the numbers follow in a separate run, so a text
// and its number are matched by position.
std::vector<std::uint8_t> WriteDocLinkStream(
    bool littleEndian, const std::vector<std::pair<std::int32_t, std::string>>& links)
{
    ByteWriter out(littleEndian);
    // The first block's length (17) tells the byte order; then three empty
    // blocks, a text, two integers, the last link index and another text.
    out.U8(0).U32(17).Filler(17, 0);
    for (int i = 0; i < 3; ++i) out.U32(0);
    out.Filler(2, 0).U8(3).Text("abc").Filler(2, 0);
    out.U32(1).U8(0).U32(2).U8(0);
    // The empty case is tested because the size is unsigned and 0 - 1 would wrap to a huge index.
    // No links and one link both write 0 here.
    out.U32(static_cast<std::uint32_t>(links.empty() ? 0 : links.size() - 1));
    out.Filler(2, 0).U8(0);
    for (const auto& link : links) {
        // Two markers (a stray byte before the second), five bytes, the
        // text of three bytes a character, one byte, tagged values, 0x9F.
        out.U8(0xE0).U8(0x02).U8(7).U8(0xE0).U8(0x03).Filler(5, 0);
        // The length counts characters, not bytes: "AB" is stored as 2 and then six bytes, 00 00
        // 41 00 00 42.
        out.U32(static_cast<std::uint32_t>(link.second.size()));
        for (char c : link.second) out.U8(0).U8(0).U8(static_cast<std::uint8_t>(c));
        out.U8(0).U8(0x21).U16(5).U8(0x22).U32(6).U8(0x9F);
    }
    // Numbers are written from the second link on, so the first link's number does not reach the
    // stream. Links numbered 0, 1 and 2 write 1 and 2.
    for (std::size_t k = 1; k < links.size(); ++k)
        out.U8(0).U32(static_cast<std::uint32_t>(links[k].first));
    // The end record every real stream closes with.
    out.U8(0x9F).U8(0x36).U8(8).Text("FINJPL  ");
    return out.Take();
}

// The kind's length is stored as a single character in front of it, 7 for "CATPart", while the
// name runs to the end of the text with no length of its own.
std::string DocLinkText(const std::string& kind, const std::string& name)
{
    return std::string("CATIA") + "abcd" + static_cast<char>(kind.size()) + kind + "  " + name;
}

// The identifier is copied by its iterators, so zero bytes in it are kept. The prefix is always 18
// bytes long, ahead of the plain text.
std::string DocLinkText(const std::string& kind, const std::string& name,
                        const std::array<std::uint8_t, 16>& uuid)
{
    return "\x11\x03" + std::string(uuid.begin(), uuid.end()) + DocLinkText(kind, name);
}

// These arguments repeat the ones in TypicalPart and are not read from it, so the two have to
// change together.
std::array<std::uint8_t, 16> V5PartIdentity()
{
    // The product container's identifier in TypicalPart.
    return TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc1b);
}

namespace {

// Shared end of the product writers. Link 0 is the product itself under savedAs, and
// linkedFiles[i] becomes link i + 1. A null specStream leaves the typical product's own embedded
// bytes in place; otherwise the stream is copied, so the caller's buffer need only last for the
// call.
std::vector<std::uint8_t> ProductDocument(
    const std::string& savedAs, const std::vector<V5ProductLink>& linkedFiles,
    const std::vector<std::uint8_t>* specStream,
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& containers = {})
{
    std::vector<std::pair<std::int32_t, std::string>> links{
        {0, DocLinkText("CATProduct", savedAs)}};
    std::int32_t number = 1;
    for (const V5ProductLink& file : linkedFiles) {
        // The kind is the path's extension: "Bolt.CATPart" gives "CATPart". Without a dot, rfind
        // returns npos, adding 1 wraps to 0, and the whole path serves as the kind.
        const std::string kind = file.path.substr(file.path.rfind('.') + 1);
        links.emplace_back(number++, file.uuid ? DocLinkText(kind, file.path, *file.uuid)
                                               : DocLinkText(kind, file.path));
    }
    V5DocumentSpec product = TypicalProduct();
    if (specStream != nullptr) product.entities[0].embedded = *specStream;
    // Starts above the last numbers of the typical product's three identifiers (0x3d, 0x47 and
    // 0x5b), and steps by two for each container.
    std::uint32_t next = 0x61;
    for (const auto& [className, bytes] : containers) {
        // The index is taken before the push, as in WriteV5Part; the first added container is
        // entity 3.
        product.entities[1].children.push_back(static_cast<int>(product.entities.size()));
        product.entities.push_back(
            {46, {}, className, TestUuid(0xd55320d9, 0xc94, 0x5c0eb07b, next), std::nullopt});
        next += 2;
        product.containerBytesByClass[className] = bytes;
    }
    std::vector<V5TestEntry> entries = V5DocumentEntries(product);
    // Ids rise along the list, so one more than the last entry's id is free. The link table then
    // goes under node 3, beside the other property streams.
    const std::int32_t id = entries.back().id + 1;
    entries.push_back(
        {"\x03"
         "CATDocumentProperty",
         id,
         3,
         false,
         WriteDocLinkStream(true, links),
         {}});
    // The container is written directly because WriteV5Document would rebuild the entries from the
    // spec and lose the one just appended.
    return WriteV5Container(2, entries).bytes;
}

std::vector<V5ProductLink> PlainLinks(const std::vector<std::string>& linkedFiles)
{
    std::vector<V5ProductLink> links;
    for (const std::string& file : linkedFiles) links.push_back({file, std::nullopt});
    return links;
}

}  // namespace

// No spec stream is passed, so the embedded container keeps the typical product's placeholder
// bytes and the link table alone names the documents.
std::vector<std::uint8_t> WriteV5Product(const std::vector<std::string>& linkedFiles)
{
    return ProductDocument("Top", PlainLinks(linkedFiles), nullptr);
}

std::vector<std::uint8_t> WriteV5ProductLinks(const std::string& savedAs,
                                              const std::vector<V5ProductLink>& links,
                                              const std::vector<V5ProductInstance>& instances)
{
    // An empty list means no structure at all here, whereas the WriteV5Product overloads that take
    // instances build a stream with a bare root for it.
    if (instances.empty()) return ProductDocument(savedAs, links, nullptr);
    const std::vector<std::uint8_t> stream = ProductSpecStream(instances);
    return ProductDocument(savedAs, links, &stream);
}

// With two instances and one weld the ids are 1 for the root, 2 and 3, 4 and 5 for the instances
// and their bags, 6 for the connection set, 7 for the weld and 8 for its link. Objects are written
// in id order, and forward references use ids worked out from the counts before those objects
// exist.
std::vector<std::uint8_t> ProductSpecStream(const std::vector<V5ProductInstance>& instances,
                                            const std::vector<V5ProductWeld>& welds)
{
    // Object 1 is the root product; instance k is object 2 + 2k and its
    // representation bag the object after it. Then, with welds, the
    // connection set, and per weld its object and its link's.
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    const auto count = static_cast<std::int32_t>(instances.size());
    const auto weldCount = static_cast<std::int32_t>(welds.size());
    const std::int32_t connections = 2 + 2 * count;
    // Has to equal the number of blocks pushed below; for two instances and one weld it is 1 + 4 +
    // (1 + 2) = 8.
    w.objectCount = 1 + 2 * count + (welds.empty() ? 0 : 1 + 2 * weldCount);
    // The three lists run in parallel: each object pushes one item to each, in the same order,
    // even when it has nothing to say in part 2 or 3.
    std::vector<std::vector<std::uint8_t>> blocks, part2, part3;
    SpecBytes none = w.NewBytes();
    none.Int(0);
    // Stands as the value of the id-list attributes in the object blocks; the ids themselves are
    // given by the part 2 lines made with links.
    SpecBytes emptyList = w.NewBytes();
    emptyList.Int(0);
    using namespace spec_value;

    SpecStreamWriter::Block root;
    root.earlyType = "ASMPRODUCT";
    root.lateType = "Top";
    SpecBytes partNumber = w.NewBytes();
    w.Name(partNumber, "Top");
    root.attributes = {w.Attribute("_PartNumber", 1, 0, kText, partNumber.Data()),
                       w.Attribute("_Component", 2, kList, kInteger, emptyList.Data())};
    // A list of links as part 2 gives it: its name, the list mark, the ids.
    const auto links = [&w](const std::string& name, const std::vector<std::int32_t>& ids) {
        SpecBytes line = w.NewBytes();
        w.Name(line, name);
        // For the ids 2 and 4 the line holds, after the name, the mark 127, two zeros, the count
        // 2, then 2 and 4.
        line.Byte(127).Int(0).Int(0).Int(static_cast<std::int32_t>(ids.size()));
        for (const std::int32_t id : ids) line.Int(id);
        return line.Take();
    };
    std::vector<std::int32_t> children;
    // The root lists the instances and not their bags, hence the even ids: 2, 4, 6 for three
    // instances.
    for (std::int32_t k = 0; k < count; ++k) children.push_back(2 + 2 * k);
    std::vector<std::vector<std::uint8_t>> rootLines{links("_Component", children)};
    // The attribute and its part 2 line are added together, and the line names the connection set
    // by the id it gets further down.
    if (!welds.empty()) {
        root.attributes.push_back(w.Attribute("_RepresentedBy", 3, kList, kInteger, emptyList.Data()));
        rootLines.push_back(links("_RepresentedBy", {connections}));
    }
    blocks.push_back(w.ObjectBlock(root));
    part2.push_back(w.ObjectLines({}, rootLines));
    part3.push_back(none.Data());

    for (std::int32_t k = 0; k < count; ++k) {
        // Its linkedFile is raised by one in the part 2 lines below, since link 0 is the product
        // itself: index 0 refers to link 1. The index is not checked, so a test can make a
        // reference that the link table does not hold.
        const V5ProductInstance& instance = instances[static_cast<std::size_t>(k)];
        const std::int32_t id = 2 + 2 * k;
        SpecStreamWriter::Block block;
        block.id = id;
        block.earlyType = "ASMPRODUCT";
        block.lateType = instance.name;
        SpecBytes name = w.NewBytes();
        w.Name(name, instance.name);
        SpecBytes bagNumber = w.NewBytes();
        bagNumber.Int(0);
        block.attributes = {w.Attribute("_InstanceName", 1, 0, kText, name.Data()),
                            w.Attribute("_BagRepsList", 2, 0, kLink, bagNumber.Data())};
        blocks.push_back(w.ObjectBlock(block));
        SpecBytes bagLine = w.NewBytes();
        w.Name(bagLine, "_BagRepsList");
        // A single link is just the id after the name, without the mark and count of a list. The
        // bag is the object that follows its instance.
        bagLine.Int(id + 1);
        // The id list: the linked document's reference number, then the id.
        part2.push_back(w.ObjectLines({instance.linkedFile + 1, id}, {bagLine.Take()}));
        part3.push_back(none.Data());

        SpecStreamWriter::Block bag;
        bag.id = id + 1;
        bag.earlyType = "ASMREPBAG";
        bag.lateType = "Bag";
        SpecBytes position = w.NewBytes();
        // The count of 12 and a zero byte come before the values, which keep the order of the
        // position array: three directions, then the origin.
        position.Int(static_cast<std::int32_t>(instance.position.size())).Byte(0);
        for (const double v : instance.position) position.Real(v);
        bag.attributes = {w.Attribute("_Position", 1, kList, kReal, position.Data())};
        blocks.push_back(w.ObjectBlock(bag));
        // As files keep it: the document the instance stands for, then the
        // instance.
        part2.push_back(w.ObjectLines({instance.linkedFile + 1, id}, {}));
        part3.push_back(none.Data());
    }
    if (welds.empty()) return w.Build(blocks, part2, part3);
    SpecStreamWriter::Block set;
    // The id the root's _RepresentedBy line already refers to.
    set.id = connections;
    set.earlyType = "ASMCONNECTIONS";
    set.lateType = "Welds";
    set.attributes = {w.Attribute("_hasConnections", 1, kList, kInteger, emptyList.Data())};
    blocks.push_back(w.ObjectBlock(set));
    std::vector<std::int32_t> weldIds;
    // Each weld takes two ids, its own and then its link's: with the set at 6, two welds are 7 and
    // 9 and their links 8 and 10.
    for (std::int32_t k = 0; k < weldCount; ++k) weldIds.push_back(connections + 1 + 2 * k);
    part2.push_back(w.ObjectLines({}, {links("_hasConnections", weldIds)}));
    part3.push_back(none.Data());
    for (std::int32_t k = 0; k < weldCount; ++k) {
        const V5ProductWeld& weld = welds[static_cast<std::size_t>(k)];
        const std::int32_t id = weldIds[static_cast<std::size_t>(k)];
        SpecStreamWriter::Block seam;
        seam.id = id;
        seam.earlyType = "ASMWELD";
        seam.lateType = weld.name;
        seam.attributes = {w.Attribute("_Links", 1, kList, kInteger, emptyList.Data())};
        blocks.push_back(w.ObjectBlock(seam));
        part2.push_back(w.ObjectLines({}, {links("_Links", {id + 1})}));
        part3.push_back(none.Data());
        // The link names the instance through its path in the product.
        SpecStreamWriter::Block link;
        link.id = id + 1;
        link.earlyType = "ASMLINK";
        link.lateType = weld.role;
        SpecBytes path = w.NewBytes();
        // "Top" repeats the root's lateType. The instance is named by text and not looked up, so a
        // name that matches no instance is written as it stands.
        w.Name(path, "Top/Components:" + weld.instance + "!Geometry");
        link.attributes = {w.Attribute("_TechnoPath", 1, 0, kText, path.Data())};
        blocks.push_back(w.ObjectBlock(link));
        part2.push_back(w.ObjectLines({}, {}));
        part3.push_back(none.Data());
    }
    return w.Build(blocks, part2, part3);
}

std::vector<std::uint8_t> WriteV5WeldedProduct(const std::vector<std::string>& linkedFiles,
                                               const std::vector<V5ProductInstance>& instances,
                                               const std::vector<V5ProductWeld>& welds)
{
    const std::vector<std::uint8_t> stream = ProductSpecStream(instances, welds);
    return ProductDocument("Top", PlainLinks(linkedFiles), &stream);
}

// The stream is built even for an empty instance list, and then holds the root object alone with
// an empty _Component list.
std::vector<std::uint8_t> WriteV5Product(const std::vector<std::string>& linkedFiles,
                                         const std::vector<V5ProductInstance>& instances)
{
    const std::vector<std::uint8_t> stream = ProductSpecStream(instances);
    return ProductDocument("Top", PlainLinks(linkedFiles), &stream);
}

// The further containers go to ProductDocument as they are; the spec stream makes no mention of
// them.
std::vector<std::uint8_t> WriteV5Product(
    const std::vector<std::string>& linkedFiles, const std::vector<V5ProductInstance>& instances,
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& containers)
{
    const std::vector<std::uint8_t> stream = ProductSpecStream(instances);
    return ProductDocument("Top", PlainLinks(linkedFiles), &stream, containers);
}

// Repeats the arguments of entity 0 in TypicalProduct, so both have to change together.
std::array<std::uint8_t, 16> V5ProductIdentity()
{
    // The product container's identifier in TypicalProduct.
    return TestUuid(0xd55320d9, 0xc94, 0x5c0eb07b, 0x3d);
}

// The spec field stays empty, so the document is written without a CATPrtCont container. The shown
// key has to be one that the cube's records define.
V5PartSpec CubePart(double size)
{
    V5PartSpec spec;
    spec.objects = CgmCubeRecords(size);
    spec.shown = {CgmCubeKeys::body};
    return spec;
}

}  // namespace rivu_test

namespace rivu_test {

V5PartSpec CompressedSheetPart(const double* box, double height)
{
    V5PartSpec spec;
    spec.objects = CgmCompressedSheetRecords(box, height);
    // Selects CgmCompressedStream in WriteV5Part; without it these records would go through the
    // release-6 writer.
    spec.compressed = true;
    spec.shown = {CgmSheetKeys::body};
    return spec;
}

// Like the cube, it leaves compressed unset, so its records are written in the release-6 layout,
// and the show stream lists the one body key.
V5PartSpec SamplePart()
{
    V5PartSpec spec;
    spec.objects = CgmCylinderRecords(10.0, 20.0);
    spec.shown = {CgmCylinderKeys::body};
    return spec;
}

}  // namespace rivu_test
