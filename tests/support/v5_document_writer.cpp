/*
 * Turns a document spec into the flat list of directory entries that WriteV5Container serialises.
 * The fixed nodes and the V4 streams come first, then a node with its own streams for each entity
 * that needs a linked container, then the property streams, and ids are handed out in that same
 * order. Index streams and container names both start from spec.entities, which is what ties a
 * link to its stream. The typical part and product are starting specs that callers adjust by
 * entity index before writing.
 */
#include "tests/support/v5_document_writer.h"

#include <cstdio>

#include "tests/support/v5_byte_writer.h"

namespace rivu_test {

namespace {

// The length goes in 16 bits, in the writer's byte order, so the text has to stay below 65536
// bytes.
void Name(ByteWriter& out, const std::string& text)
{
    out.U16(static_cast<std::uint16_t>(text.size())).Text(text);
}

void VersionValue(ByteWriter& out, int release, const SummarySpec& spec)
{
    char text[200];
    // snprintf cuts the text at 199 characters; the length written below is measured on the buffer
    // afterwards, so it matches the bytes even for a very long build date.
    std::snprintf(text, sizeof text,
                  "<Version>5/<Version><Release>%d/<Release><ServicePack>%d/<ServicePack>"
                  "<BuildDate>%s/<BuildDate><HotFix>0/<HotFix>",
                  release, spec.servicePack, spec.buildDate.c_str());
    out.U32(14).U32(static_cast<std::uint32_t>(std::string(text).size())).Text(text);
}

// Each group of four bytes is read most significant first and printed without leading zeros: bytes
// 00 00 01 2c give "_12c". The result has the form "Cont_a_b_c_d".
std::string LinkName(const std::array<std::uint8_t, 16>& uuid)
{
    std::string name = "Cont";
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t word = (std::uint32_t{uuid[4 * i]} << 24) |
                                   (std::uint32_t{uuid[4 * i + 1]} << 16) |
                                   (std::uint32_t{uuid[4 * i + 2]} << 8) | uuid[4 * i + 3];
        char part[16];
        std::snprintf(part, sizeof part, "_%x", word);
        name += part;
    }
    return name;
}

}  // namespace

std::vector<std::uint8_t> WriteSummaryInformation(const SummarySpec& spec)
{
    ByteWriter out(spec.littleEndian);
    // The record starts 9 bytes before its name; its first byte is the
    // stream's byte order.
    out.U8(spec.littleEndian ? 1 : 0).U8(1).U8(0).U8(3).U8(0).U8(0).U8(0);
    // The seven bytes above and the two length bytes written by Name make up the nine that precede
    // the name's text.
    Name(out, "CATSummaryInformation");
    out.U32(7);
    // The first-streamed record differs from the last-save one in its release alone; service pack
    // and build date are shared.
    if (spec.firstStreamedRelease != 0) {
        Name(out, "FirstStreamed");
        VersionValue(out, spec.firstStreamedRelease, spec);
    }
    Name(out, "LastSaveVersion");
    VersionValue(out, spec.release, spec);
    Name(out, "MinimalVersionToRead");
    const std::string mark = "CATIAV5R" + std::to_string(spec.release);
    out.U32(14).U32(static_cast<std::uint32_t>(mark.size())).Text(mark);
    Name(out, "CATBuildLevel");
    out.U32(14).U32(static_cast<std::uint32_t>(spec.buildDate.size())).Text(spec.buildDate);
    out.Filler(16, 0);
    return out.Take();
}

std::vector<std::uint8_t> WriteStorageProperty(const std::string& typeName)
{
    // The one-byte counts must equal the lengths of the texts after them (18 and 16 for the fixed
    // names), so a type name can have at most 255 characters.
    ByteWriter out;
    out.U8('N').U32(0x11000000).Text("DASSAULT-SYSTEMES").Filler(40, 0);
    out.U8(0x34).U8(18).Text("CATStorageProperty").Filler(8, 0);
    out.U8(0x34).U8(16).Text("CATUnicodeString");
    out.U8(0xa0).U8(2).Filler(4, 0);
    out.U8(0x34).U8(static_cast<std::uint8_t>(typeName.size())).Text(typeName).U8(0x9f);
    out.Filler(8, 0);
    return out.Take();
}

std::vector<V5TestEntry> V5DocumentEntries(const V5DocumentSpec& spec)
{
    const V4TestStreams v4 = WriteV4Streams(spec.entities, spec.v4LittleEndian);
    std::vector<V5TestEntry> entries;
    entries.push_back({"", 1, 0, false, {}, {}});
    // Entry 2 lists its children; the CATIA1 node's children name it as
    // their parent.
    entries.push_back({".document", 2, 0, true, NodeChildList({{3, "CATIA1"}}), {}});
    entries.push_back({"CATIA1", 3, 2, true, {}, {}});
    // Ids 1 to 3 are used up by the entries above, and 3, the CATIA1 node, is the parent of the
    // streams below.
    std::int32_t id = 4;
    auto add = [&](const std::string& name, std::int32_t parent, std::vector<std::uint8_t> bytes) {
        entries.push_back({name, id++, parent, false, std::move(bytes), {}});
    };
    add("Format", 3, {0, 0, 0, 1});
    add("GesToler", 3, v4.header);
    add("Indexe", 3, v4.index);
    add("Data", 3, v4.data);
    add("Project", 3, {7, 7});
    add("TimeStamp", 3, {1, 2, 3, 4, 5, 6, 7});
    for (const V4TestEntity& entity : spec.entities) {
        // An embedded entity has its bytes in the Data stream, and one without an identifier or
        // class name has no link to name a stream after. Classes in unwrittenClasses still went
        // into the V4 streams above, so their links stay.
        if (!entity.uuid || entity.embedded || entity.className.empty() ||
            spec.unwrittenClasses.count(entity.className) != 0) {
            continue;
        }
        const std::string link = LinkName(*entity.uuid);
        // The node's id is kept before the counter moves on, because its two streams need it as
        // their parent. The first such node gets id 10, its data stream 11 and its storage
        // property 12.
        const std::int32_t node = id;
        // The node is named by the link without its leading "Cont_", the five characters dropped
        // here.
        entries.push_back({link.substr(5), id++, 3, true, {}, {}});
        const auto own = spec.containerBytesByClass.find(entity.className);
        add(link, node,
            own != spec.containerBytesByClass.end() ? own->second : spec.containerBytes);
        // The literal is split because C and A are hexadecimal digits and would otherwise be read
        // as part of the \x escape.
        add("\x03"
            "CATStorageProperty",
            node, WriteStorageProperty("CATIA"));
    }
    add("\x03"
        "CATStorageProperty",
        3, WriteStorageProperty(spec.typeName));
    if (spec.withSummary) {
        add("\x03"
            "CATPropertySets",
            3, WriteSummaryInformation(spec.summary));
    }
    if (!spec.plmData.empty()) {
        add("\x03"
            "PLMComplementaryData",
            3, spec.plmData);
    }
    // This entry stays last and so has the highest id; ProductDocument numbers its extra entry
    // from it.
    add("\x05"
        "CATPreview",
        3, {0xff, 0xd8, 0xff, 0xe0});
    return entries;
}

std::vector<std::uint8_t> WriteV5Document(const V5DocumentSpec& spec)
{
    return WriteV5Container(spec.version, V5DocumentEntries(spec)).bytes;
}

// Positions in the entity list matter to callers: WriteV5Part replaces the identifier of entity 2
// and appends children to entity 1, using the list's size as the next index. Entities inserted
// before those two would shift both.
V5DocumentSpec TypicalPart()
{
    V5DocumentSpec spec;
    spec.typeName = "CATPart";
    // 0 AppliCont root -> 1 compound -> product, spec, geometry, Corresp.
    spec.entities = {
        {46, {1}, "AppliCont", TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc16), std::nullopt},
        {46,
         {2, 3, 4, 5},
         "CATCompoundCont",
         TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc19),
         std::nullopt},
        {46, {}, "CATProdCont", TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc1b), std::nullopt},
        {46, {}, "CATPrtCont", TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc1f), std::nullopt},
        {46, {}, "CGMGeom", TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc21), std::nullopt},
        {46, {}, "CATMFBRP", TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc23), std::nullopt},
    };
    return spec;
}

// Entity 0 carries its bytes itself, so V5DocumentEntries writes no "Cont_" stream for it.
// ProductDocument replaces those bytes with a spec stream and hangs further containers under
// entity 1.
V5DocumentSpec TypicalProduct()
{
    V5DocumentSpec spec;
    spec.typeName = "CATProduct";
    spec.entities = {
        {46,
         {1},
         "CATProdCont",
         TestUuid(0xd55320d9, 0xc94, 0x5c0eb07b, 0x3d),
         std::vector<std::uint8_t>{'O', 'S', 'M', 'X', 1, 2, 3, 4, 5, 6, 7, 8}},
        {46, {2}, "CATCompoundCont", TestUuid(0xd55320d9, 0xc94, 0x5c0eb07b, 0x47), std::nullopt},
        {46,
         {},
         "CameraStartupContainer",
         TestUuid(0xd55320d9, 0xc94, 0x5c0eb07c, 0x5b),
         std::nullopt},
    };
    return spec;
}

}  // namespace rivu_test
