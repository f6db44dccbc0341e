#include "tests/support/v5_part_writer.h"

#include "tests/support/cgm_body_writer.h"
#include "tests/support/v5_byte_writer.h"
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

V5PartSpec CubePart(double size)
{
    V5PartSpec spec;
    spec.objects = CgmCubeRecords(size);
    spec.shown = {CgmCubeKeys::body};
    return spec;
}

}  // namespace rivu_test

namespace rivu_test {

V5PartSpec SamplePart() { return CubePart(20.0); }

}  // namespace rivu_test
