#include "tests/support/v5_part_writer.h"

#include "tests/support/cgm_body_writer.h"
#include "tests/support/v5_byte_writer.h"
#include "tests/support/v5_container_writer.h"
#include "tests/support/v5_document_writer.h"

namespace rivu_test {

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
    // The compound container lists the visibility container beside the
    // spec, geometry and Corresp ones.
    if (spec.withShowStream) {
        document.entities[1].children.push_back(static_cast<int>(document.entities.size()));
        document.entities.push_back(
            {46, {}, "CATSeeBodyCont", TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc25), std::nullopt});
        document.containerBytesByClass["CATSeeBodyCont"] = CgmShowStream(spec.shown);
    }
    CgmStreamWriter cgm(CgmLayout::R6, "  V5R19-JMA:112007");
    for (const CgmRecord& record : spec.objects) cgm.Add(record);
    document.containerBytesByClass["CGMGeom"] = cgm.Build();
    if (!spec.spec.empty()) document.containerBytesByClass["CATPrtCont"] = spec.spec;
    if (!spec.corresp.empty()) document.containerBytesByClass["CATMFBRP"] = spec.corresp;
    return WriteV5Document(document);
}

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
    out.U32(static_cast<std::uint32_t>(links.empty() ? 0 : links.size() - 1));
    out.Filler(2, 0).U8(0);
    for (const auto& link : links) {
        // Two markers (a stray byte before the second), five bytes, the
        // text of three bytes a character, one byte, tagged values, 0x9F.
        out.U8(0xE0).U8(0x02).U8(7).U8(0xE0).U8(0x03).Filler(5, 0);
        out.U32(static_cast<std::uint32_t>(link.second.size()));
        for (char c : link.second) out.U8(0).U8(0).U8(static_cast<std::uint8_t>(c));
        out.U8(0).U8(0x21).U16(5).U8(0x22).U32(6).U8(0x9F);
    }
    for (std::size_t k = 1; k < links.size(); ++k)
        out.U8(0).U32(static_cast<std::uint32_t>(links[k].first));
    return out.Take();
}

std::string DocLinkText(const std::string& kind, const std::string& name)
{
    return std::string("CATIA") + "abcd" + static_cast<char>(kind.size()) + kind + "  " + name;
}

std::vector<std::uint8_t> WriteV5Product(const std::vector<std::string>& linkedFiles)
{
    std::vector<std::pair<std::int32_t, std::string>> links{{0, DocLinkText("CATProduct", "Top")}};
    std::int32_t number = 1;
    for (const std::string& file : linkedFiles) {
        const std::string kind = file.substr(file.rfind('.') + 1);
        links.emplace_back(number++, DocLinkText(kind, file));
    }
    std::vector<V5TestEntry> entries = V5DocumentEntries(TypicalProduct());
    const std::int32_t id = entries.back().id + 1;
    entries.push_back(
        {"\x03"
         "CATDocumentProperty",
         id,
         3,
         false,
         WriteDocLinkStream(true, links),
         {}});
    return WriteV5Container(2, entries).bytes;
}

V5PartSpec CubePart(double size)
{
    V5PartSpec spec;
    spec.objects = CgmCubeRecords(size);
    spec.shown = {CgmCubeKeys::body};
    return spec;
}

}  // namespace rivu_test

namespace rivu_test {

V5PartSpec SamplePart()
{
    V5PartSpec spec;
    spec.objects = CgmCylinderRecords(10.0, 20.0);
    spec.shown = {CgmCylinderKeys::body};
    return spec;
}

}  // namespace rivu_test
