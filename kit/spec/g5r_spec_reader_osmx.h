// The reader of OSMX spec streams, the form every newer release writes:
// section markers frame the body, and several records differ from the
// older forms the more so the higher the version.
#pragma once

#include "kit/spec/g5r_spec_reader.h"

class G5r_SpecReaderOSMX : public G5r_SpecReader {
public:
    using G5r_SpecReader::G5r_SpecReader;

    int ReadBlockHeader(g5r_SpecObject& object) override;
    std::int32_t ReadCompressedInt() override;
    void ReadObjectIdList(g5r_SpecObject& object, std::uint8_t flags) override;
    void ReadObjectAttributes(std::int32_t id) override;
    int CountFlagBits(std::uint8_t flags) const override;
    std::int32_t ReadObjectLateType(std::uint8_t flags, g5r_SpecObject& object,
                                    int& marker) override;
    void SkipCompressedInts(int count) override;
    void SkipBytes(int count) override;
    void SkipLinkOptions(std::uint32_t word) override;
    int CheckSectionMarker(int number, std::int32_t& length) override;
    int ReadStreamHeader(g5r_ContainerStream* stream) override;

    // The OSMX late-type reference (keep: add to what out holds).
    int ReadOsmxLateTypeRef(g5r_LateTypePtr& out, bool keep);

private:
    // Set while the id list of a data object's record is read: from version
    // 24 on, that list has no late-type field when flag bits 0 and 1 are clear.
    bool dataRecordIdList_ = false;
};
