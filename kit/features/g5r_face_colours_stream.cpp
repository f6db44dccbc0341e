/*
 * Finds an object's colour by matching raw bytes rather than by parsing the stream. The id becomes
 * a four-byte pattern, each occurrence is accepted or skipped by the byte in front of it, and
 * ScanForRecord then walks forward to a colour record. The document-level search takes its bytes
 * from the main container stream but its byte order from the current CGM reader, so both must
 * exist beforehand. The registered hook adds the object type from the spec table.
 */
#include "kit/features/g5r_face_colours_stream.h"

#include <algorithm>
#include <array>

#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"

namespace {

// Record markers that only edge colour records use.
bool IsEdgeMarker(std::uint8_t b) { return b == 16 || b == 20 || b == 36 || b == 52; }

// From an id found at i, scans forward for the colour record that belongs
// to it. Every byte looked at lies inside the stream: a record that would
// run past the end ends the scan.
bool ScanForRecord(std::span<const std::uint8_t> b, std::size_t i, bool little, bool edge,
                   std::uint8_t k, Kit_RGB& colour, std::int64_t& budget)
{
    const std::size_t n = b.size();
    const std::uint8_t m1 = little ? 4 : 0xFF;
    const std::uint8_t m2 = little ? 0xFF : 4;
    const std::size_t recordLength = little ? 8 : 9;  // marker, colour, trailing byte
    const bool forced = k == 0x52 || k == 1;
    std::size_t p = i;
    std::size_t e = i;
    // p is where bytes are read and e is what bounds the walk. They part after a rejected record,
    // for example e = p + 1 and p += 10, so the check on p inside the loop is what keeps reads in
    // range. Testing n >= 2 first stops the unsigned n - 2 from wrapping.
    while (n >= 2 && e < n - 2 && budget > 0) {
        --budget;
        if (p + recordLength > n) return false;
        const bool accept =
            little ? (b[p] == m1 || b[p] == 5 || (edge && IsEdgeMarker(b[p]))) && b[p + 1] == 4 &&
                         b[p + 2] == m2
                   : b[p] == m1 && b[p + 1] == 4 &&
                         (b[p + 2] == m2 || b[p + 2] == 5 || (edge && IsEdgeMarker(b[p + 2])));
        if (!accept) {
            ++p;
            ++e;
            continue;
        }
        if (!little) {
            colour = Kit_RGB(b[p + 4], b[p + 5], b[p + 6], b[p + 7]);
            const std::uint8_t t = b[p + 8];
            if (t == 0x50 || t == 0x51 || t == 0xFD || forced) return true;
            e = p + 1;
            p += 10;
            continue;
        }
        // Alpha, blue, green, red.
        colour = Kit_RGB(b[p + 6], b[p + 5], b[p + 4], b[p + 3]);
        // Little-endian bytes 04 04 FF FF 00 80 10 50 give alpha FF, blue 00, green 80 and red 10,
        // and the closing 50 accepts the record.
        const std::uint8_t t = b[p + 7];
        if (t != 0) {
            if (t == 0x50 || t == 0x51 || forced) return true;
            e = p + 1;
            p += 9;
            continue;
        }
        if (edge || (p >= 2 && b[p - 2] == 0)) return true;
        e = p + 8;
        p += 7;
    }
    return false;
}

}  // namespace

int g5r_stream_find_colour(std::span<const std::uint8_t> bytes, bool littleEndian, std::uint32_t id,
                           std::int32_t type, Kit_RGB& colour)
{
    colour = Kit_RGB();
    std::array<std::uint8_t, 4> pattern{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t shift = 8 * (littleEndian ? i : 3 - i);
        pattern[i] = static_cast<std::uint8_t>(id >> shift);
    }
    const bool edge = type == g5r_CgmType::Edge;
    std::int64_t budget = g5r_kStreamColourScanBudget;
    // Starting at index 1 guarantees that bytes[i - 1] exists for every match; the min covers an
    // empty span.
    auto from = bytes.begin() + std::min<std::size_t>(1, bytes.size());
    // All candidates draw on one budget, so a long fruitless scan after one id leaves less for the
    // next.
    while (budget > 0) {
        const auto match = std::search(from, bytes.end(), pattern.begin(), pattern.end());
        if (match == bytes.end()) break;
        const std::size_t i = static_cast<std::size_t>(match - bytes.begin());
        from = match + 1;
        const std::uint8_t k = bytes[i - 1];
        if (!(k == 0x50 || k == 0x51 || k == 0x52 || (k == 1 && edge))) continue;
        // ScanForRecord writes its colour even for records it then rejects, so the caller's colour
        // is set only on success.
        Kit_RGB found;
        if (ScanForRecord(bytes, i, littleEndian, edge, k, found, budget)) {
            colour = found;
            return 0;
        }
    }
    return g5r_kCgrIdAbsent;
}

int g5r_stream_find_id_record(std::uint32_t id, std::int32_t type, Kit_RGB& colour)
{
    colour = Kit_RGB();
    g5r_ContainerStream* stream = nullptr;
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (g5r_doc_get_main_stream(stream) != 0 || reader == nullptr) return g5r_kCgrIdAbsent;
    const std::vector<std::uint8_t>* payload = stream->load();
    if (payload == nullptr) return g5r_kCgrIdAbsent;
    return g5r_stream_find_colour(*payload, reader->Cursor().IsLittleEndian(), id, type, colour);
}

void g5r_face_colours_register_hooks()
{
    g5r_cgm_spec_table().streamRecordColour = [](std::int32_t id, Kit_RGB& colour) {
        return g5r_stream_find_id_record(static_cast<std::uint32_t>(id),
                                         g5r_cgm_spec_table().GetObjectType(id), colour);
    };
}
