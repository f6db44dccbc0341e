// The small encodings a spec stream is built from (compressed integers and
// reals, spec strings, flag bits) and the probed cursor of a spec stream:
// kind, version and byte order found by its header.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kit/v5/g5r_base_reader.h"

class g5r_ContainerStream;

namespace Pcatiav5r::Binary::Spec {

// Stream kinds found by the header probe.
enum g5r_SpecKind : std::int32_t {
    g5r_kSpecNone = 0,
    g5r_kSpecSPEC = 1,
    g5r_kSpecOSMN = 2,
    g5r_kSpecOSMB = 3,
    g5r_kSpecOSMX = 4,
};

class SpecBaseReader : public BaseReader {
public:
    SpecBaseReader() = default;
    ~SpecBaseReader() override;

    // Aims at a container stream's payload, big-endian, then probes it.
    int OpenStream(g5r_ContainerStream& stream);
    // The same over bytes the caller keeps alive.
    int OpenBytes(std::span<const std::uint8_t> bytes);

    std::int32_t kind = g5r_kSpecNone;
    std::int8_t version = -1;
    std::uint8_t rawVersion = 0;
    std::int32_t magicOffset = 0;
    // A magic was found but the stream ends inside the header after it:
    // a damaged stream, not one without spec data. Its cause, else empty.
    std::string headerCut;
};

}  // namespace Pcatiav5r::Binary::Spec

using Pcatiav5r::Binary::BaseReader;
using Pcatiav5r::Binary::Spec::SpecBaseReader;

// Searches for the earliest magic from the magic offset and reads the version
// and byte-order integers after it. 0 when a magic was found, else -1001
// (kind 0, version -1; headerCut says why when the header after a magic
// runs off the stream's end).
int g5r_spec_probe_stream_kind(SpecBaseReader& reader);
// The signed version of a stream's spec header, -1 without a magic.
int g5r_spec_get_stream_version(g5r_ContainerStream& stream);
int g5r_spec_get_stream_version(std::span<const std::uint8_t> bytes);

// The byte at the cursor, or -1 at or past the end of the window.
int g5r_spec_peek(const BaseReader& reader);

// Compressed integer at the cursor without moving it; size gets the bytes of
// its form (0 for a non-integer, whose value is -1). A form cut short by the
// end of the window throws.
std::int32_t g5r_spec_decode_int(const BaseReader& reader, int& size);
std::int32_t g5r_spec_read_int(BaseReader& reader);
// Compressed real: tag 230 and a double, 231 1.0, 232 0.0, 233 -1.0, 234
// 0.0; any other byte 0.0 and nothing consumed.
double g5r_spec_read_real(BaseReader& reader);
// Steps over a compressed real (tag 230 and 8 bytes, or one byte 231-234).
void g5r_spec_skip_real(BaseReader& reader);

std::uint16_t g5r_spec_read_u16_le(BaseReader& reader);
std::int32_t g5r_spec_read_i32_le(BaseReader& reader);

// A spec string: either a new text (reference 0) or a string-table index.
struct g5r_RawSpecString {
    std::int32_t reference = 0;
    std::string text;  // zero bytes dropped
};
g5r_RawSpecString g5r_spec_read_raw_string(BaseReader& reader);
void g5r_spec_skip_string(BaseReader& reader);

// Throws unless count elements of at least minSize bytes can still follow.
void g5r_spec_check_count(const BaseReader& reader, std::int64_t count, std::int64_t minSize,
                          const char* what);

// Flag bytes.
int g5r_test_bit(std::uint8_t byte, int n);
std::uint8_t g5r_byte_set_bit(std::uint8_t& byte, int n, int on);
int g5r_flags_bit5(std::uint32_t word);
int g5r_flags_bits6_7(std::uint8_t byte);

// The header words and the flag bit each sets.
std::uint16_t g5r_spec_header_flags_from_text(const std::string& text);
inline constexpr std::uint16_t g5r_kFlagUpdateVersion = 0x0001;
inline constexpr std::uint16_t g5r_kFlagStrongEarly = 0x0008;
inline constexpr std::uint16_t g5r_kFlagVIComponent = 0x0020;
inline constexpr std::uint16_t g5r_kFlagOmbLinkOnExternal = 0x0040;
