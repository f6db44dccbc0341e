// Layouts of the topology records whose data the decoders read: the face
// senses of a shell (520) and the senses of a loop (521).
#include "kit/cgm/g5r_cgm_layouts.h"

namespace {

// Two bytes in the stream's byte order, whatever the integer coding.
std::uint16_t Raw16(g5r_CgmRecordCursor& in)
{
    const std::uint16_t a = in.UByte();
    const std::uint16_t b = in.UByte();
    return static_cast<std::uint16_t>(in.Context().byteOrder == 1 ? a | (b << 8) : (a << 8) | b);
}

// The lead value of a topology record.
void SkipLead(g5r_CgmRecordCursor& in)
{
    if (in.Context().versionNumber > 5) {
        in.Tagged();
    } else {
        in.Skip(4);
    }
}

}  // namespace

void g5r_cgm_layout_shell_face_sense(g5r_CgmRecordCursor& in, std::uint32_t index,
                                     g5r_CgmShellFaceSense& out)
{
    out = g5r_CgmShellFaceSense{};
    if (in.Context().IsR21OrLater()) {
        // A little-endian bit string: bits 0-3 the kind, bit 4 + i the
        // face at position i (a leading zero byte in the newest streams).
        out.bits = true;
        if (in.PeekByte() == 0) in.UByte();
        const std::uint8_t first = in.UByte();
        out.kind = first & 0x0f;
        if (out.kind != 1 && out.kind != 3) return;
        const std::uint64_t bit = 4 + std::uint64_t{index};
        if (bit / 8 > 1) in.Skip(static_cast<std::int64_t>(bit / 8 - 1));
        const std::uint8_t byte = bit / 8 == 0 ? first : in.UByte();
        out.word = static_cast<std::uint16_t>((byte >> (bit % 8)) & 1);
        out.listed = true;
        return;
    }
    SkipLead(in);
    out.kind = static_cast<std::int16_t>(Raw16(in));
    if (out.kind != 1 && out.kind != 3 && out.kind != -1) return;
    in.Skip(2 * std::int64_t{index});
    out.word = Raw16(in);
    out.listed = true;
}

bool g5r_cgm_layout_loop(g5r_CgmRecordCursor& in, std::uint32_t coedges, g5r_CgmLoopSenses& out)
{
    out = g5r_CgmLoopSenses{};
    if (in.Context().IsR21OrLater()) return false;
    SkipLead(in);
    out.orientation = in.S();
    out.outer = in.S();
    out.third = in.S();
    in.CheckCount(coedges, 6, "coedge senses");
    out.entries.resize(coedges);
    for (g5r_CgmLoopEntry& entry : out.entries) {
        entry.first = static_cast<std::int16_t>(Raw16(in));
        entry.coedge = static_cast<std::int16_t>(Raw16(in));
        entry.loop = static_cast<std::int16_t>(Raw16(in));
    }
    return true;
}
