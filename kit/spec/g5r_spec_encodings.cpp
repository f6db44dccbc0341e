/*
 * Finds the header of a spec stream and decodes the small values that follow it. Opening aims the
 * reader at the bytes, sets the starting byte order and runs the probe, which leaves kind,
 * version, magic offset and byte order in the reader for later reads. The integer, real and string
 * readers each take their form from the first byte at the cursor, and the skipping functions must
 * consume the same bytes as their reading counterparts. Short input surfaces as a read error,
 * which the probe catches for the header alone.
 */
#include "kit/spec/g5r_spec_encodings.h"

#include <algorithm>
#include <cstring>

#include "kit/base/kit_byte_assembly.h"
#include "kit/v5/g5r_container.h"

namespace Pcatiav5r::Binary::Spec {

SpecBaseReader::~SpecBaseReader() = default;

int SpecBaseReader::OpenStream(g5r_ContainerStream& stream)
{
    // When the stream cannot be aimed at, the probe never runs, so kind and version are set here
    // to the values that mean no header.
    if (InitFromStream(stream) != 0) {
        kind = g5r_kSpecNone;
        version = -1;
        return -1001;
    }
    // The order must be set before the probe, because a header integer in the five-byte form is
    // read with it; the probe then switches to the order the header names.
    SetByteOrder(0);
    return g5r_spec_probe_stream_kind(*this);
}

int SpecBaseReader::OpenBytes(std::span<const std::uint8_t> bytes)
{
    Init(bytes);
    SetByteOrder(0);
    return g5r_spec_probe_stream_kind(*this);
}

}  // namespace Pcatiav5r::Binary::Spec

namespace {

// The bias is subtracted from the raw version byte: SPEC with raw 12 gives version 5, OSMX with
// raw 12 gives version 1.
struct Magic {
    const char* text;
    std::int32_t kind;
    int bias;
};
// Tried in this order at each position.
constexpr Magic kMagics[] = {{"SPEC", 1, 7}, {"OSMX", 4, 11}, {"OSMB", 3, 9}, {"OSMN", 2, 9}};

}  // namespace

int g5r_spec_probe_stream_kind(SpecBaseReader& reader)
{
    // Taken before the reset below, so a caller can set magicOffset to start the search further
    // on; a negative offset starts at 0.
    const std::int64_t start = reader.magicOffset;
    reader.magicOffset = 0;
    reader.kind = 0;
    reader.version = -1;
    reader.rawVersion = 0;
    reader.headerCut.clear();
    const std::uint8_t* data = reader.Begin();
    const std::int64_t length = reader.Length();
    // At least one byte must follow the four of the magic, which also keeps the memcmp inside the
    // stream.
    for (std::int64_t at = start < 0 ? 0 : start; at + 4 < length; ++at) {
        for (const Magic& magic : kMagics) {
            if (std::memcmp(data + at, magic.text, 4) != 0) {
                continue;
            }
            reader.Seek(at + 4);
            try {
                // This kind carries a spec string between the magic and the version; without the
                // skip, the string's length byte would be taken for the version.
                if (magic.kind == 2) {
                    g5r_spec_skip_string(reader);
                }
                const std::int32_t raw = g5r_spec_read_int(reader);
                const std::int32_t order = g5r_spec_read_int(reader);
                reader.rawVersion = static_cast<std::uint8_t>(raw & 0xFF);
                // The subtraction may go below zero and the result is kept signed: SPEC with raw 5
                // gives -2.
                reader.version = static_cast<std::int8_t>(reader.rawVersion - magic.bias);
                reader.SetByteOrder(order != 0 ? 1 : 0);
            } catch (const Pcatiav5r::Binary::g5r_ReadError& error) {
                reader.version = -1;
                reader.headerCut = Pcatiav5r::Binary::g5r_format(
                    "spec stream header: magic \"%s\" at 0x%llx, then the %lld-byte stream "
                    "ends (%s)",
                    magic.text, static_cast<unsigned long long>(at),
                    static_cast<long long>(length), error.what());
                // A cut header ends the search at once; later positions are not tried, and kind
                // stays 0.
                return -1001;
            }
            reader.kind = magic.kind;
            reader.magicOffset = static_cast<std::int32_t>(at);
            return 0;
        }
    }
    return -1001;
}

int g5r_spec_get_stream_version(g5r_ContainerStream& stream)
{
    SpecBaseReader reader;
    reader.OpenStream(stream);
    // A valid version can itself be negative, so the kind decides whether a header was found.
    return reader.kind == 0 ? -1 : reader.version;
}

int g5r_spec_get_stream_version(std::span<const std::uint8_t> bytes)
{
    SpecBaseReader reader;
    reader.OpenBytes(bytes);
    return reader.kind == 0 ? -1 : reader.version;
}

int g5r_spec_peek(const BaseReader& reader)
{
    return reader.Remaining() > 0 ? reader.Begin()[reader.Offset()] : -1;
}

// The tag byte selects the form. Tags 129 to 208 hold 0 to 79 in themselves. Tags 209 to 228 add a
// second byte, so 209 then 80 is 80, and 228 then 255 is 19 * 256 + 255 = 5119. Tag 128 is
// followed by four full bytes. A stored -1 has size 5, so size, not the value, tells it from a
// non-integer.
std::int32_t g5r_spec_decode_int(const BaseReader& reader, int& size)
{
    size = 0;
    const std::uint8_t b = reader.PeekByte();
    if (b == 128) {
        reader.Require(5);
        size = 5;
        // The four bytes after the tag, checked just above; in the reader's
        // order, little-endian while its flag is unset.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(kit_assemble_bytes(
            reader.Begin() + reader.Offset() + 1, 4, reader.IsLittleEndian())));
    }
    if (b >= 129 && b <= 208) {
        size = 1;
        return b - 129;
    }
    if (b >= 209 && b <= 228) {
        reader.Require(2);
        size = 2;
        return (b - 209) * 256 + reader.Begin()[reader.Offset() + 1];
    }
    if (b == 254) {
        size = 1;
        return 254;
    }
    return -1;
}

std::int32_t g5r_spec_read_int(BaseReader& reader)
{
    int size = 0;
    const std::int32_t value = g5r_spec_decode_int(reader, size);
    // For a non-integer the size is 0, so the cursor stays on the byte and the caller gets -1.
    reader.Skip(size);
    return value;
}

double g5r_spec_read_real(BaseReader& reader)
{
    switch (reader.PeekByte()) {
        case 230:
            reader.Skip(1);
            return reader.ReadDouble();
        case 231:
            reader.Skip(1);
            return 1.0;
        case 233:
            reader.Skip(1);
            return -1.0;
        case 232:
        case 234:
            reader.Skip(1);
            return 0.0;
        default:
            return 0.0;
    }
}

void g5r_spec_skip_real(BaseReader& reader) { g5r_spec_read_real(reader); }

std::uint16_t g5r_spec_read_u16_le(BaseReader& reader)
{
    const std::span<const std::uint8_t> b = reader.ReadBytes(2);
    // The low byte comes first whatever the reader's byte order: 0x34 0x12 gives 0x1234.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::int32_t g5r_spec_read_i32_le(BaseReader& reader)
{
    const std::span<const std::uint8_t> b = reader.ReadBytes(4);
    return static_cast<std::int32_t>(g5r_load_u32(b, true));
}

// The first byte selects the form: 0 means a 32-bit length follows, 1 to 49 a text of one byte
// less (1 is the empty text), 50 a 32-bit index follows, and 51 to 255 is the index itself.
g5r_RawSpecString g5r_spec_read_raw_string(BaseReader& reader)
{
    g5r_RawSpecString out;
    const std::uint8_t length = reader.ReadByte();
    std::uint32_t count = 0;
    if (length == 0) {
        count = reader.ReadUInt32();
        // Checked before any bytes are taken, so the error can name the string's start: the cursor
        // is already past one length byte and four count bytes, hence the 5 below.
        if (count > reader.Remaining()) {
            Pcatiav5r::Binary::g5r_throw_read_error(
                "spec stream: string length %u at 0x%llx exceeds the %lld bytes left", count,
                static_cast<unsigned long long>(reader.Offset() - 5),
                static_cast<long long>(reader.Remaining()));
        }
    } else if (length < 50) {
        count = length - 1u;
    } else if (length == 50) {
        const std::uint32_t v = reader.ReadUInt32();
        // The stored index is biased by 51, so 205 means 256, the first index one byte cannot
        // hold. A value whose sum would not fit a signed 32-bit integer becomes -1, distinct from
        // the 0 of a new text.
        out.reference = v > 0x7FFFFFFFu - 51u ? -1 : static_cast<std::int32_t>(v + 51u);
        return out;
    } else {
        out.reference = length;
        return out;
    }
    const std::span<const std::uint8_t> bytes = reader.ReadBytes(count);
    // Most texts hold no zero byte: copied whole, not byte by byte.
    const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    out.text.reserve(bytes.size());
    // The part before the first zero byte goes in whole, then the loop adds the nonzero rest: A,
    // 0, B becomes AB.
    out.text.assign(bytes.begin(), zero);
    for (auto b = zero; b != bytes.end(); ++b) {
        if (*b != 0) {
            out.text.push_back(static_cast<char>(*b));
        }
    }
    return out;
}

// Follows the same forms as g5r_spec_read_raw_string. A first byte above 50 is a complete
// reference, so nothing more is skipped.
void g5r_spec_skip_string(BaseReader& reader)
{
    const std::uint8_t length = reader.ReadByte();
    if (length == 0) {
        reader.Skip(reader.ReadUInt32());
    } else if (length < 50) {
        reader.Skip(length - 1);
    } else if (length == 50) {
        reader.Skip(4);
    }
}

void g5r_spec_check_count(const BaseReader& reader, std::int64_t count, std::int64_t minSize,
                          const char* what)
{
    // With 10 bytes left, 3 elements of 4 bytes need 12 and throw, while 2 pass. Checking before a
    // loop or allocation keeps a damaged count from driving it.
    if (count < 0 || count * minSize > reader.Remaining()) {
        Pcatiav5r::Binary::g5r_throw_read_error(
            "spec stream: %s %lld at 0x%llx exceeds the %lld bytes left", what,
            static_cast<long long>(count), static_cast<unsigned long long>(reader.Offset()),
            static_cast<long long>(reader.Remaining()));
    }
}

int g5r_test_bit(std::uint8_t byte, int n) { return n < 0 || n > 7 ? 0 : (byte >> n) & 1; }

// A negative n acts on bit 0, while n above 7 changes nothing and returns 0. Otherwise the bit's
// mask is returned even when clearing: n 3 with on 0 turns 0x0F into 0x07 and returns 8.
std::uint8_t g5r_byte_set_bit(std::uint8_t& byte, int n, int on)
{
    if (n <= 0) {
        n = 0;
    }
    if (n > 7) {
        return 0;
    }
    const auto mask = static_cast<std::uint8_t>(1u << n);
    byte = static_cast<std::uint8_t>(on != 0 ? byte | mask : byte & ~mask);
    return mask;
}

int g5r_flags_bit5(std::uint32_t word) { return (word >> 5) & 1u; }

// Bit 2 says whether bits 6 and 7 mean anything: 0x84 gives 2, 0x80 gives -1.
int g5r_flags_bits6_7(std::uint8_t byte) { return (byte & 0x04) != 0 ? (byte >> 6) & 3 : -1; }

std::uint16_t g5r_spec_header_flags_from_text(const std::string& text)
{
    static constexpr struct {
        const char* word;
        std::uint16_t bit;
    } kWords[] = {{"UpdateVersion", 0x0001},
                  {"StreamBlock", 0x0002},
                  {"SafeEarlyBlock", 0x0004},
                  {"StrongEarly", 0x0008},
                  {"CNEXTINFOS", 0x0010},
                  {"VIComponent", 0x0020},
                  {"OmbLinkOnExternal", 0x0040},
                  {"OmbLinkOnLateReference", 0x0080},
                  {"OmbLinkOnEarlyReference", 0x0100}};
    std::uint16_t flags = 0;
    for (const auto& w : kWords) {
        // A word counts wherever it occurs in the text, with case respected; StrongEarly and
        // CNEXTINFOS together give 0x0018.
        if (text.find(w.word) != std::string::npos) {
            flags = static_cast<std::uint16_t>(flags | w.bit);
        }
    }
    return flags;
}
