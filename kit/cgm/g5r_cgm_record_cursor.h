// A cursor over one CGM object's data, from the data position to the record
// end: every layout reader reads through it, so a record can never make a
// reader leave its own bytes, and both decoding roads read the same bytes
// the same way.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "kit/cgm/g5r_cgm_values.h"

class g5r_CgmReader;
struct g5r_CgmObject;

// What a layout depends on besides the record's bytes.
struct g5r_CgmLayoutContext {
    std::int32_t versionKind = 0;
    std::int32_t versionNumber = -1;
    std::int32_t season = 0;  // 0 for undated texts
    std::int32_t flags = 0;   // stream flags (bit 1: compact integers)
    std::int32_t byteOrder = 1;

    static g5r_CgmLayoutContext Of(const g5r_CgmReader& reader);
    // Dated from 2011Spring on (R21 and later).
    bool IsR21OrLater() const;
    // Dated from 2012Spring on: values compressed inside each record.
    bool IsCompressed() const;
};

class g5r_CgmRecordCursor {
public:
    g5r_CgmRecordCursor(std::span<const std::uint8_t> data, const g5r_CgmLayoutContext& context);
    // The data of an object of the reader's table. Compressed records leave
    // values out that their children give (a surface's box, a curve's
    // range): the cursor keeps the table so that the layouts can look them
    // up; depth counts the lookups in progress, which are bounded.
    g5r_CgmRecordCursor(const g5r_CgmReader& reader, const g5r_CgmObject& object, int depth = 0);

    double ReadDouble() { return cursor_.ReadRawDouble(); }  // raw 8-byte double
    std::int32_t ReadInt() { return cursor_.ReadInt32(); }    // 4 bytes or compact
    std::int16_t ReadShort() { return static_cast<std::int16_t>(cursor_.ReadUInt16()); }
    // 8 bytes, or compact 16-bit when the stream packs its values.
    double ReadPackedDouble() { return cursor_.ReadDouble(); }
    std::int8_t ReadSignedByte() { return static_cast<std::int8_t>(cursor_.ReadByte()); }
    std::int32_t ReadCompactInt() { return cursor_.ReadCompactInt(); }  // compact whatever the flags
    std::uint8_t ReadByte() { return cursor_.ReadByte(); }
    std::uint8_t PeekByte() const { return cursor_.PeekByte(); }
    std::int32_t ReadTagged();
    float ReadFloat() { return std::bit_cast<float>(cursor_.ReadUInt32()); }
    void SkipDoubles(int count = 1) { Skip(8 * std::int64_t{count}); }
    void Skip(std::int64_t count);
    std::vector<double> ReadDoubles(std::int64_t count);

    // Throws unless count items of at least itemBytes each fit in the rest.
    void CheckCount(std::int64_t count, std::int64_t itemBytes, const char* what) const;
    std::int64_t Remaining() const { return cursor_.Remaining(); }
    std::int64_t Offset() const { return cursor_.Offset(); }
    bool AtEnd() const { return cursor_.Remaining() == 0; }
    const g5r_CgmLayoutContext& Context() const { return context_; }
    // The table and object read, or null for a cursor over bare bytes.
    const g5r_CgmReader* Reader() const { return reader_; }
    const g5r_CgmObject* Object() const { return object_; }
    int Depth() const { return depth_; }

private:
    CgmBaseReader cursor_;
    g5r_CgmLayoutContext context_;
    const g5r_CgmReader* reader_ = nullptr;
    const g5r_CgmObject* object_ = nullptr;
    int depth_ = 0;
};
