/*
 * Finds the points stored under an object key, as raw coordinates or as new coordinate records.
 * g5r_cgm_read_object_points picks the source by modeller version: from 10 on it asks the hook
 * held by g5r_cgm_point_list_services, below that it loads the main stream and passes the bytes to
 * g5r_cgm_find_point_list. That search tries one occurrence of the key's bytes after another, with
 * ReadCount decoding the count in front of the points, until a record passes the checks.
 */
#include "kit/cgm/g5r_cgm_point_list.h"

#include <algorithm>
#include <bit>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/records/st_header.h"
#include "kit/v5/g5r_base_reader.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"

using Pcatiav5r::Binary::BaseReader;
using Pcatiav5r::Binary::g5r_ReadError;

namespace {

constexpr std::uint8_t kTag = 0x52;  // 'R'

// The count header after the key: false when it sets no count.
bool ReadCount(BaseReader& in, std::int32_t version, std::int64_t& count)
{
    if (version <= 7) {
        count = in.ReadByte();
        return true;
    }
    const std::int64_t at = in.Offset();
    const std::uint8_t c = in.ReadByte();
    // A first byte from 1 to 254 acts as a distance: with c = 3 read at offset 100, the seek goes
    // to 105 and the byte there is the count.
    if (c != 0 && c != 255) {
        in.Seek(at + c + 2);
        count = in.ReadByte();
        return true;
    }
    const std::uint8_t e = in.ReadByte();
    std::uint8_t b = 0;
    if (e != 255) {
        in.Skip(e);
        in.Require(1);
        b = in.ReadByte();
    } else if (c == 255) {
        b = in.ReadByte();
    } else {
        return false;
    }
    if (b != 255) {
        count = b;
        return true;
    }
    in.Require(5);
    // The fifth byte ahead tells the two forms apart. If it is 1, it is the marker the caller
    // reads next, so the four bytes before it are the count; otherwise the count is one byte.
    if (in.Window()[static_cast<std::size_t>(in.Offset() + 4)] == 1) {
        count = static_cast<std::int32_t>(in.ReadUInt32());
    } else {
        count = in.ReadByte();
    }
    return true;
}

}  // namespace

bool g5r_cgm_find_point_list(std::span<const std::uint8_t> mainStream, std::int32_t key,
                             std::int32_t version, bool littleEndian,
                             std::vector<g5r_CgmXyz>& points)
{
    points.clear();
    if (!g5r_cgm_point_lists_in_main_stream(version) || mainStream.size() < 6) {
        return false;
    }
    const auto bits = static_cast<std::uint32_t>(key);
    std::uint8_t pattern[4];
    for (int i = 0; i < 4; ++i) {
        const int shift = littleEndian ? 8 * i : 8 * (3 - i);
        pattern[i] = static_cast<std::uint8_t>(bits >> shift);
    }
    BaseReader in;
    in.Init(mainStream);
    in.SetByteOrder(littleEndian ? 1 : 0);
    // Starting at index 1 keeps the tag test at k - 1 inside the stream.
    auto from = mainStream.begin() + 1;
    while (true) {
        const auto hit = std::search(from, mainStream.end(), pattern, pattern + 4);
        if (hit == mainStream.end()) {
            return false;
        }
        const std::int64_t k = hit - mainStream.begin();
        // Moves on by one byte, not four, so overlapping matches are tried too, and does so before
        // the checks so that each continue makes progress.
        from = hit + 1;
        if (mainStream[static_cast<std::size_t>(k - 1)] != kTag) {
            continue;
        }
        try {
            in.Seek(k + 4);
            std::int64_t count = 0;
            if (!ReadCount(in, version, count) || in.ReadByte() != 1 || count <= 0) {
                continue;
            }
            // A point takes 12 bytes. Testing this before the resize keeps a chance match with a
            // huge count from allocating more than the stream could fill.
            if (count * 12 > in.Remaining()) {
                continue;
            }
            points.resize(static_cast<std::size_t>(count));
            for (g5r_CgmXyz& p : points) {
                p.x = std::bit_cast<float>(in.ReadUInt32());
                p.y = std::bit_cast<float>(in.ReadUInt32());
                p.z = std::bit_cast<float>(in.ReadUInt32());
            }
            return true;
        } catch (const g5r_ReadError&) {
            points.clear();
        }
    }
}

bool g5r_cgm_point_lists_in_main_stream(std::int32_t version) { return version < 10; }

g5r_CgmPointListServices& g5r_cgm_point_list_services()
{
    static g5r_CgmPointListServices services;
    return services;
}

bool g5r_cgm_read_object_points(g5r_CgmReader& reader, std::int32_t key,
                                std::vector<St_coords*>& points)
{
    points.clear();
    if (!g5r_cgm_point_lists_in_main_stream(reader.versionNumber)) {
        const g5r_CgmPointListServices& services = g5r_cgm_point_list_services();
        // Calling an empty std::function would throw, so without a hook points stays empty and the
        // result is false.
        if (services.tessellationPoints) points = services.tessellationPoints(key);
        return !points.empty();
    }
    if (!g5r_doc_get_show_state()) return false;
    g5r_ContainerStream* stream = nullptr;
    if (g5r_doc_get_main_stream(stream) != 0 || !stream) return false;
    const std::vector<std::uint8_t>* bytes = stream->load();
    if (!bytes) return false;
    std::vector<g5r_CgmXyz> found;
    if (!g5r_cgm_find_point_list(*bytes, key, reader.versionNumber,
                                 reader.Cursor().IsLittleEndian(), found)) {
        return false;
    }
    points.reserve(found.size());
    for (const g5r_CgmXyz& p : found) points.push_back(st_new_coords_xyz(p.x, p.y, p.z));
    return !points.empty();
}
