/*
 * Turns lists of records into CGM stream bytes and runs the kit's reader over them, so a test can
 * state its objects and get back a parsed table. The integer encoders at the top supply the
 * variable-length forms of counts, keys and values; CgmValues chains values into one record's
 * data, and CgmStreamWriter gathers records and head settings. It lays nothing out until Build(),
 * which writes the head, lets WriteRecord() emit the records in the order added, and patches the
 * length last. Build() also clears and refills the offset lists, so they describe the latest build
 * alone.
 */
#include "tests/support/cgm_stream_writer.h"

#include <bit>
#include <stdexcept>

#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_version.h"
#include "kit/v5/g5r_doc_context.h"

namespace rivu_test {

std::vector<std::uint8_t> CgmDoubles(std::initializer_list<double> values)
{
    CgmValues v;
    v.Doubles(values);
    return v.Take();
}

// Bit 0 of the first byte marks the one-byte form; otherwise 0x04, 0x08 or 0x0C announces one, two
// or three magnitude bytes, low byte first whatever the stream's byte order. Bit 1 marks a
// negative value. So 3 becomes 13, -1 becomes 3, and -65 becomes 0x06 0x40.
std::vector<std::uint8_t> CgmCompactBytes(std::int32_t value)
{
    std::uint8_t negate = 0;
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        negate = 2;
        // Storing -1 - value gives zero a single form and cannot overflow, even for the smallest
        // 32-bit integer.
        magnitude = static_cast<std::uint32_t>(-1 - value);
    }
    if (magnitude < 64) {
        return {static_cast<std::uint8_t>((magnitude << 2) | 1 | negate)};
    }
    if (magnitude < 256) {
        return {static_cast<std::uint8_t>(0x04 | negate), static_cast<std::uint8_t>(magnitude)};
    }
    if (magnitude < 65536) {
        return {static_cast<std::uint8_t>(0x08 | negate), static_cast<std::uint8_t>(magnitude),
                static_cast<std::uint8_t>(magnitude >> 8)};
    }
    if (magnitude < 0x1000000) {
        return {static_cast<std::uint8_t>(0x0C | negate), static_cast<std::uint8_t>(magnitude),
                static_cast<std::uint8_t>(magnitude >> 8),
                static_cast<std::uint8_t>(magnitude >> 16)};
    }
    throw std::invalid_argument("compact integer out of range");
}

// Values 0 to 127 take the single byte 128 + value, those up to 65535 a 0x18 and two bytes, and
// the rest, negatives included, a 120 and four bytes. 300 gives 0x18 0x2C 0x01, low byte first
// even in a big-endian stream.
std::vector<std::uint8_t> CgmTaggedBytes(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    if (value >= 0 && value < 128) {
        return {static_cast<std::uint8_t>(128 + value)};
    }
    if (value >= 0 && value < 65536) {
        return {0x18, static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8)};
    }
    return {120, static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

std::vector<std::uint8_t> CgmRelativeKeyBytes(std::int32_t base, std::int32_t result,
                                              bool littleEndian)
{
    // Two 32-bit keys can lie 2^32 - 1 apart, hence the 64-bit difference. A step up is stored
    // less one with bit 1 set, a step down or none as it is: from base 10, result 15 gives 6 4,
    // result 7 gives 4 3 and result 10 gives 4 0.
    const std::int64_t difference = std::int64_t{result} - base;
    const bool up = difference > 0;
    const auto delta = static_cast<std::uint32_t>(up ? difference - 1 : -difference);
    const std::uint8_t sign = up ? 2 : 0;
    ByteWriter out(littleEndian);
    if (delta < 256) {
        out.U8(static_cast<std::uint8_t>(4 | sign)).U8(static_cast<std::uint8_t>(delta));
    } else if (delta < 65536) {
        out.U8(static_cast<std::uint8_t>(8 | sign)).U16(static_cast<std::uint16_t>(delta));
    } else {
        out.U8(static_cast<std::uint8_t>(16 | sign)).U32(delta);
    }
    return out.Take();
}

// Inverts the reader's own type map by trying raw codes 0 to 127 in turn, so the lowest code wins
// when several share a type.
int CgmRawType(int type)
{
    for (int raw = 0; raw < 128; ++raw) {
        if (g5r_cgm_map_stream_type(raw) == type) {
            return raw;
        }
    }
    return -1;
}

CgmValues& CgmValues::Byte(std::uint8_t value)
{
    writer_.U8(value);
    return *this;
}

CgmValues& CgmValues::Short(std::uint16_t value)
{
    writer_.U16(value);
    return *this;
}

CgmValues& CgmValues::Int(std::int32_t value) { return compact_ ? Compact(value) : Int32(value); }

CgmValues& CgmValues::CgmShort(std::int32_t value)
{
    return compact_ ? Compact(value) : Short(static_cast<std::uint16_t>(value));
}

CgmValues& CgmValues::Int32(std::int32_t value)
{
    writer_.U32(static_cast<std::uint32_t>(value));
    return *this;
}

CgmValues& CgmValues::Compact(std::int32_t value)
{
    writer_.Bytes(CgmCompactBytes(value));
    return *this;
}

CgmValues& CgmValues::Tagged(std::int32_t value)
{
    writer_.Bytes(CgmTaggedBytes(value));
    return *this;
}

CgmValues& CgmValues::Double(double value)
{
    writer_.Uint(std::bit_cast<std::uint64_t>(value), 8);
    return *this;
}

CgmValues& CgmValues::CgmDouble(double value)
{
    if (compact_) {
        // The cast drops the fraction, so 2.7 is written as 2. The truncated value must fit 16
        // signed bits, since the conversion is undefined beyond them.
        writer_.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
        return *this;
    }
    return Double(value);
}

CgmValues& CgmValues::Doubles(std::initializer_list<double> values)
{
    for (const double value : values) {
        Double(value);
    }
    return *this;
}

CgmValues& CgmValues::Float(float value)
{
    writer_.U32(std::bit_cast<std::uint32_t>(value));
    return *this;
}

CgmStreamWriter::CgmStreamWriter(CgmLayout layout, std::string versionText, bool littleEndian)
    : layout_(layout), text_(std::move(versionText)), little_(littleEndian)
{
}

CgmStreamWriter& CgmStreamWriter::Flags(std::uint16_t flags)
{
    flags_ = flags;
    return *this;
}

CgmStreamWriter& CgmStreamWriter::Declared(std::int32_t count)
{
    declared_ = count;
    return *this;
}

CgmStreamWriter& CgmStreamWriter::Identifiers(std::vector<std::int32_t> keys)
{
    identifiers_ = std::move(keys);
    return *this;
}

CgmStreamWriter& CgmStreamWriter::NewerBlock(std::vector<std::uint8_t> block)
{
    newerBlock_ = std::move(block);
    return *this;
}

CgmStreamWriter& CgmStreamWriter::Add(CgmRecord record)
{
    records_.push_back(std::move(record));
    return *this;
}

// Only the relative-key layouts use these bytes. A second call for the same key replaces them, and
// records that share a key all get them.
CgmStreamWriter& CgmStreamWriter::AfterKey(std::int32_t key, std::vector<std::uint8_t> bytes)
{
    afterKey_[key] = std::move(bytes);
    return *this;
}

// Child keys are gathered in a buffer of their own because the length written ahead of them covers
// both keys and data. previousKey matters only to the relative-key layouts; the others store
// absolute keys.
void CgmStreamWriter::WriteRecord(ByteWriter& out, const CgmRecord& record,
                                  std::int32_t previousKey) const
{
    recordStarts_.push_back(out.Size());
    const int raw = CgmRawType(record.type);
    ByteWriter keys(little_);
    if (layout_ == CgmLayout::R4) {
        out.U32(static_cast<std::uint32_t>(record.key))
            .U16(static_cast<std::uint16_t>(record.type));
        out.U16(179).U32(0);
        // A type 1 record ends with its head: the length is 0, children and data are ignored, and
        // the data offset points just past the head.
        if (record.type == 1) {
            out.U32(0).Filler(5, 0x00);
            dataOffsets_.push_back(out.Size());
            return;
        }
        keys.U32(static_cast<std::uint32_t>(record.children.size()));
        for (const std::int32_t child : record.children)
            keys.U32(static_cast<std::uint32_t>(child));
        out.U32(static_cast<std::uint32_t>(keys.Size() + record.data.size())).Filler(5, 0x00);
    } else if (layout_ == CgmLayout::R6) {
        keys.Bytes(CgmTaggedBytes(static_cast<std::int32_t>(record.children.size())));
        for (const std::int32_t child : record.children) keys.Bytes(CgmTaggedBytes(child));
        out.U8(229).U8(13).U8(0).U16(static_cast<std::uint16_t>(record.type));
        out.U32(static_cast<std::uint32_t>(keys.Size() + record.data.size()));
        out.U32(static_cast<std::uint32_t>(record.key));
    } else if (layout_ == CgmLayout::R20) {
        keys.Bytes(CgmTaggedBytes(static_cast<std::int32_t>(record.children.size())));
        for (const std::int32_t child : record.children) keys.Bytes(CgmTaggedBytes(child));
        const std::size_t length = keys.Size() + record.data.size();
        // Without a tag from the test, up to 255 bytes take tag 181 with its one-byte length and
        // longer records tag 168 with four bytes. A given tag is used as it is, so 181 and 183
        // need keys and data of at most 255 bytes together.
        const int tag = record.tag ? record.tag : (length < 256 ? 181 : 168);
        out.U8(static_cast<std::uint8_t>(tag)).U8(0).U8(static_cast<std::uint8_t>(raw));
        if (tag == 168) {
            out.U32(static_cast<std::uint32_t>(length));
        } else {
            out.U8(static_cast<std::uint8_t>(length));
        }
        out.U32(static_cast<std::uint32_t>(record.key));
        if (tag == 183) out.U16(0xFFFF);
    } else {
        // key = 2 * previous - ReadObjectKey(previous)
        keys.Bytes(CgmRelativeKeyBytes(previousKey, 2 * previousKey - record.key, little_));
        // Types with a fixed child count carry no count in the stream, so their children list must
        // hold exactly that many keys to read back properly.
        if (g5r_cgm_2010_fixed_child_count(record.type) < 0) {
            keys.Bytes(CgmTaggedBytes(static_cast<std::int32_t>(record.children.size())));
        }
        // Children are coded against this record's own key, while the key itself is mirrored
        // around the previous one. After key 10, key 12 is coded as a step to 8 (bytes 4 2), and
        // its child 15 as a step up of 3 (bytes 6 2).
        for (const std::int32_t child : record.children) {
            keys.Bytes(CgmRelativeKeyBytes(record.key, child, little_));
        }
        const auto extra = afterKey_.find(record.key);
        const std::vector<std::uint8_t> afterKey =
            extra != afterKey_.end() ? extra->second : std::vector<std::uint8_t>{};
        // Skip = length + 1 - consumed + tail must equal the data size.
        const std::int64_t lengthNoTail =
            static_cast<std::int64_t>(record.data.size() + keys.Size() + afterKey.size()) - 1;
        // With 24 data bytes, a two-byte key and a one-byte child count, lengthNoTail is 26. Tag
        // 178 stores 26, and 26 + 1 - 3 + 0 is 24 again; tag 179 has a tail of 1, stores 25 and
        // also comes back to 24.
        int tag = record.tag ? record.tag : (lengthNoTail < 256 ? 178 : 165);
        int tail = 0;
        switch (tag) {
            case 166:
            case 179:
                tail = 1;
                break;
            case 167:
            case 180:
                tail = 2;
                break;
            case 168:
            case 181:
                tail = 3;
                break;
            case 182:
                tail = 4;
                break;
            default:
                break;
        }
        const std::int64_t length = lengthNoTail - tail;
        const std::uint8_t second = afterKey.empty() ? 0x03 : 0x0b;
        out.U8(static_cast<std::uint8_t>(tag)).U8(second).U8(static_cast<std::uint8_t>(raw));
        if (tag <= 168) {
            out.U32(static_cast<std::uint32_t>(length));
        } else {
            out.U8(static_cast<std::uint8_t>(length));
        }
        // The key comes before the skipped bytes of tag 183; so do its children.
        const auto keyBytes =
            CgmRelativeKeyBytes(previousKey, 2 * previousKey - record.key, little_);
        out.Bytes(keyBytes);
        // The length leaves these two bytes out. They sit between the key and any after-key bytes,
        // and the child count and child keys come after both.
        if (tag == 183) out.U16(0xFFFF);
        out.Bytes(afterKey);
        const auto& all = keys.Data();
        // The buffer starts with the record's key, already written above, so only the child part
        // is taken from it.
        out.Bytes(std::span<const std::uint8_t>(all).subspan(keyBytes.size()));
        dataOffsets_.push_back(out.Size());
        out.Bytes(record.data);
        return;
    }
    out.Bytes(keys.Data());
    dataOffsets_.push_back(out.Size());
    out.Bytes(record.data);
}

std::vector<std::uint8_t> CgmStreamWriter::Build() const
{
    dataOffsets_.clear();
    recordStarts_.clear();
    ByteWriter out(little_);
    out.U8(little_ ? 1 : 0).U32(0);  // the record-area length, patched below
    out.U32(static_cast<std::uint32_t>(text_.size())).Text(text_);
    const g5r_CgmVersion version = g5r_cgm_decode_modeler_version(text_);
    const bool secondText = layout_ == CgmLayout::Fall2010 || layout_ == CgmLayout::Newer ||
                            version.kind == g5r_kCgmKindWeb ||
                            version.kind == g5r_kCgmKind2010Spring || version.number == 207;
    if (secondText) {
        out.U32(static_cast<std::uint32_t>(text_.size())).Text(text_);
    }
    // This layout has no flags word, record count or identifier list, so those settings have no
    // effect on it.
    if (layout_ == CgmLayout::R4) {
        out.Filler(25, 0x00);
        for (const CgmRecord& record : records_) WriteRecord(out, record, 0);
        // A trailer whose head is no record's.
        out.U8(0x80).U8(0x18).Filler(22, 0x00);
        // Offset 1 is the length field behind the byte-order byte. It receives the size of the
        // whole stream, head and trailer included.
        out.PatchU32(1, static_cast<std::uint32_t>(out.Size()));
        return out.Take();
    }
    if (layout_ == CgmLayout::R6 && version.kind == g5r_kCgmKindFDN) {
        out.U16(0x0003);
    }
    if (layout_ == CgmLayout::Newer) {
        // Split by hand, these flags go low byte first in either byte order, whereas the R20 and
        // Fall2010 flags follow the stream's order.
        out.U8(static_cast<std::uint8_t>(flags_)).U8(static_cast<std::uint8_t>(flags_ >> 8));
        out.Bytes(newerBlock_);
    } else if (layout_ != CgmLayout::R6) {
        out.U16(flags_);
    }
    const auto count = static_cast<std::int32_t>(records_.size());
    out.Bytes(CgmTaggedBytes(declared_ >= 0 ? declared_ : count));
    if (layout_ == CgmLayout::Newer) out.U8(0);
    out.Bytes(CgmTaggedBytes(static_cast<std::int32_t>(identifiers_.size())));
    for (const std::int32_t key : identifiers_) out.Bytes(CgmTaggedBytes(key));
    out.U8(23);
    // The head's fixed tail; never a record tag at its start.
    out.Filler(layout_ == CgmLayout::R6 ? 14 : 12, 0x00);
    std::int32_t previous = 0;
    for (const CgmRecord& record : records_) {
        WriteRecord(out, record, previous);
        previous = record.key;
    }
    // The trailer after the last record; as in written streams, the record
    // area reaches over it and the record loop stops at its first byte.
    out.U8(0x80).U8(0x18).Filler(14, 0x00);
    out.PatchU32(1, static_cast<std::uint32_t>(out.Size()));
    return out.Take();
}

CgmTestStream ReadCgmStream(const CgmStreamWriter& writer)
{
    CgmTestStream stream;
    // The bytes are placed in the result before the reader is made on them, so the caller receives
    // both together. A missing reader or a nonzero status throws, which ends a test at the
    // malformed stream rather than at some later check.
    stream.bytes = writer.Build();
    stream.reader = g5r_cgm_create_reader(stream.bytes);
    if (!stream.reader || stream.reader->ReadInventory() != 0) {
        throw std::runtime_error("test CGM stream does not read");
    }
    return stream;
}

CgmTestStream ReadCgmObjects(const std::vector<CgmRecord>& records)
{
    CgmStreamWriter writer(CgmLayout::R6, "  V5R19-JMA:112007");
    for (const CgmRecord& record : records) writer.Add(record);
    return ReadCgmStream(writer);
}

CgmCurrentPart::CgmCurrentPart(g5r_CgmReader& reader)
{
    g5r_cgm_set_current_reader(&reader);
    g5r_doc_context_create();
    g5r_doc_set_spec_available(true);
}

// Clears the shared state instead of restoring what was there before, so the lifetimes of two such
// objects must not overlap.
CgmCurrentPart::~CgmCurrentPart()
{
    g5r_doc_free();
    g5r_cgm_state().reset();
}

CgmTestStream ReadCgmObjects2011(const std::vector<CgmRecord>& records)
{
    CgmStreamWriter writer(CgmLayout::Fall2010, "2011Spring@3ds.com");
    writer.Flags(0x77b5);
    for (const CgmRecord& record : records) writer.Add(record);
    return ReadCgmStream(writer);
}

// Assembled without CgmStreamWriter and with no trailer. The two 0x80 bytes are tagged zeros, for
// no records and no identifiers, and the patched length comes to 39.
std::vector<std::uint8_t> CgmUnknownVersionStream()
{
    const std::string text = "nothing known";
    ByteWriter out(true);
    out.U8(1).U32(0).U32(static_cast<std::uint32_t>(text.size())).Text(text);
    out.U16(0x000b).U8(0x80).U8(0x80).U8(23).Filler(12, 0);
    out.PatchU32(1, static_cast<std::uint32_t>(out.Size()));
    return out.Take();
}

}  // namespace rivu_test
