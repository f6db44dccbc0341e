// The direct-road tests' way to a lone face: the records read as a stream,
// the face object converted as a sheet body, and its one face.
#pragma once

#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_face.h"
#include "tests/support/cgm_stream_writer.h"

namespace rivu_test {

struct ConvertedFace {
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    Kit_ErrorStatus status = kitNoError;
    Kit_SmartPtr<Kit_Face> face;  // empty when the body holds none
    std::string Why() const
    {
        return report.diagnostics.empty() ? "" : report.diagnostics[0].reason;
    }
};

inline ConvertedFace ConvertFace(const std::vector<CgmRecord>& records, std::int32_t key)
{
    CgmTestStream stream = ReadCgmObjects(records);
    ConvertedFace out;
    out.status = g5r_convert_cgm_body(*stream.reader, key, *out.body, out.report);
    for (std::uint32_t i = 0; i < out.body->GetEntities().size(); ++i) {
        const auto& entity = out.body->GetEntities()[i];
        if (entity && entity->IsKindOf(Kit_Face::kClassId)) {
            out.face = Kit_SmartPtr<Kit_Face>::CheckedCast(entity);
        }
    }
    return out;
}

}  // namespace rivu_test
