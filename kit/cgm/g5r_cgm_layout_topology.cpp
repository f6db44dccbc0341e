// Layouts of the topology records whose data the decoders read: the face
// senses of a shell (520) and the senses of a loop (521).
#include "kit/cgm/g5r_cgm_layouts.h"

#include "kit/v5/g5r_base_reader.h"

namespace {

// Two bytes in the stream's byte order, whatever the integer coding.
std::uint16_t Raw16(g5r_CgmRecordCursor& in)
{
    const std::uint16_t a = in.ReadByte();
    const std::uint16_t b = in.ReadByte();
    return static_cast<std::uint16_t>(in.Context().byteOrder == 1 ? a | (b << 8) : (a << 8) | b);
}

// The lead value of a topology record.
void SkipLead(g5r_CgmRecordCursor& in)
{
    if (in.Context().versionNumber > 5) {
        in.ReadTagged();
    } else {
        in.Skip(4);
    }
}

}  // namespace

void g5r_cgm_layout_shell_face_sense(g5r_CgmRecordCursor& in, std::uint32_t index,
                                     g5r_CgmShellFaceSense& out)
{
    out = g5r_CgmShellFaceSense{};
    if (g5r_cgm_topology_senses_are_bits(in.Context())) {
        // A little-endian bit string: bits 0-3 the kind, bit 4 + i the
        // face at position i (a leading zero byte in the newest streams).
        // A bit of 1 stands where the word list holds 1: the face's normal
        // points into the body, as a plane's normal measured against the
        // body's middle shows. Kinds: 1 a volume's outer shell, 3 a body's
        // open shell, 8 a volume's inner shell (a void), whose bits read as
        // the outer shell's: 1 where the normal points into the material
        // (the faces CATIA draws pointing into the void).
        out.bits = true;
        if (in.PeekByte() == 0) in.ReadByte();
        const std::uint8_t first = in.ReadByte();
        out.kind = first & 0x0f;
        if (out.kind != 1 && out.kind != 3 && out.kind != 8) return;
        const std::uint64_t bit = 4 + std::uint64_t{index};
        if (bit / 8 > 1) in.Skip(static_cast<std::int64_t>(bit / 8 - 1));
        const std::uint8_t byte = bit / 8 == 0 ? first : in.ReadByte();
        out.word = ((byte >> (bit % 8)) & 1) != 0 ? 1 : 0xffff;
        out.listed = true;
        return;
    }
    SkipLead(in);
    // The kind is an integer of the stream's coding (16 bits up to R19,
    // compact in R20: 05 is 1, 0d is 3); the per-face words stay 16 bits.
    out.kind = in.ReadShort();
    if (out.kind != 1 && out.kind != 3 && out.kind != -1) return;
    in.Skip(2 * std::int64_t{index});
    out.word = Raw16(in);
    out.listed = true;
}

namespace {

// From R21: the coedge count, then the bit string; what follows it (an
// integer, and more data after some) is not needed here.
void LoopBits(g5r_CgmRecordCursor& in, std::uint32_t coedges, g5r_CgmLoopSenses& out)
{
    out.bits = true;
    const std::int32_t count = in.ReadTagged();
    if (count != static_cast<std::int64_t>(coedges)) {
        Pcatiav5r::Binary::g5r_throw_read_error("loop record lists %d coedges, the loop has %u",
                                                count, coedges);
    }
    const std::int64_t bits = 8 + 3 * std::int64_t{coedges};
    in.CheckCount((bits + 7) / 8, 1, "bytes of coedge senses");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((bits + 7) / 8));
    for (std::uint8_t& byte : bytes) byte = in.ReadByte();
    const auto bit = [&bytes](std::int64_t i) -> std::int16_t {
        return (bytes[static_cast<std::size_t>(i / 8)] >> (i % 8)) & 1 ? 1 : -1;
    };
    out.outer = (bytes[0] & 0x0f) == 1 ? 1 : 0;
    out.entries.resize(coedges);
    for (std::uint32_t k = 0; k < coedges; ++k) {
        g5r_CgmLoopEntry& entry = out.entries[k];
        entry.first = bit(8 + 3 * std::int64_t{k});
        entry.coedge = bit(9 + 3 * std::int64_t{k});
        entry.loop = bit(10 + 3 * std::int64_t{k});
    }
}

}  // namespace

bool g5r_cgm_layout_loop(g5r_CgmRecordCursor& in, std::uint32_t coedges, g5r_CgmLoopSenses& out)
{
    out = g5r_CgmLoopSenses{};
    if (g5r_cgm_topology_senses_are_bits(in.Context())) {
        LoopBits(in, coedges, out);
        return true;
    }
    SkipLead(in);
    out.orientation = in.ReadShort();
    out.outer = in.ReadShort();
    out.third = in.ReadShort();
    in.CheckCount(coedges, 6, "coedge senses");
    out.entries.resize(coedges);
    for (g5r_CgmLoopEntry& entry : out.entries) {
        entry.first = static_cast<std::int16_t>(Raw16(in));
        entry.coedge = static_cast<std::int16_t>(Raw16(in));
        entry.loop = static_cast<std::int16_t>(Raw16(in));
    }
    return true;
}

bool g5r_cgm_topology_senses_are_bits(const g5r_CgmLayoutContext& context)
{
    return context.IsR21OrLater();
}
