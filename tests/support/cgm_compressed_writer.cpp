/*
 * Builds test records in the compressed layout and turns them into a stream. The plane writer
 * packs zero and unit components into a bit mask, and the sheet builder uses it for the plane
 * under one four-sided face. The resulting records can go to either stream function, both of which
 * use the same writer setup, so the raw bytes and the parsed objects come from identical settings.
 */
#include "tests/support/cgm_compressed_writer.h"

#include <algorithm>

#include "tests/support/cgm_topology_writer.h"

namespace rivu_test {

std::vector<std::uint8_t> CgmCompressedPlaneData(const double origin[3], const double a[3],
                                                 const double b[3], const double* box)
{
    // Bit 11 is set in every plane the writing program makes.
    std::int32_t mask = 1 << 11;
    // Tests each component for exactly 0 or 1, not the vector's length; (-1, 0, 0) fails, so its
    // -1 is written out as a double.
    auto unit = [](const double* d) {
        for (int i = 0; i < 3; ++i) {
            if (d[i] != 0 && d[i] != 1) return false;
        }
        return true;
    };
    // Origin (0, 0, 5), a (1, 0, 0), b (0, 1, 0) and no box set bits 0, 1, 3, 5 to 8 and 10 to 12,
    // mask 0x1deb, and 5 is the only double written.
    for (int i = 0; i < 3; ++i) {
        if (origin[i] == 0) mask |= 1 << i;
        if (a[i] == 0) mask |= 1 << (4 + i);
        if (b[i] == 0) mask |= 1 << (8 + i);
    }
    if (unit(a)) mask |= 1 << 3;
    if (unit(b)) mask |= 1 << 7;
    if (box == nullptr) mask |= 1 << 12;
    CgmValues out(true, true);
    out.Compact(mask);
    for (int i = 0; i < 3; ++i) {
        if (origin[i] != 0) out.Double(origin[i]);
    }
    // A unit direction needs no doubles: its zero bits already tell which components are 0, and
    // the rest are 1.
    for (const double* d : {a, b}) {
        for (int i = 0; i < 3; ++i) {
            if (d[i] != 0 && !unit(d)) out.Double(d[i]);
        }
    }
    if (box != nullptr) out.Doubles({box[0], box[1], box[2], box[3]});
    return out.Take();
}

namespace {

CgmStreamWriter CompressedWriter(const std::vector<CgmRecord>& records)
{
    CgmStreamWriter writer(CgmLayout::Newer, kCgmCompressedText);
    writer.Flags(0xb508);
    for (const CgmRecord& record : records) writer.Add(record);
    return writer;
}

}  // namespace

std::vector<std::uint8_t> CgmCompressedStream(const std::vector<CgmRecord>& records)
{
    return CompressedWriter(records).Build();
}

CgmTestStream ReadCompressedObjects(const std::vector<CgmRecord>& records)
{
    return ReadCgmStream(CompressedWriter(records));
}

// A non-null box must hold four doubles; its second also sets the value stored in fin 1.
std::vector<CgmRecord> CgmCompressedSheetRecords(const double* box, double height)
{
    using K = CgmSheetKeys;
    const double origin[3] = {0, 0, height}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    const double u1 = box != nullptr ? box[1] : 1e7;
    std::vector<CgmRecord> records;
    records.push_back({200, K::plane, {}, CgmCompressedPlaneData(origin, a, b, box)});
    CgmValues right(true, true);
    right.Byte(0x0d).Double(u1);
    const std::vector<std::uint8_t> fins[4] = {{0x1e}, right.Take(), {0xa4}, {0x54}};
    std::vector<std::int32_t> loop;
    for (int k = 0; k < 4; ++k) {
        records.push_back({150, K::fin + k, {K::plane}, fins[k]});
        // One child, no entries, no tolerance; t0 and t1 left to the fin.
        records.push_back({192, K::curve + k, {K::fin + k}, {0x0f, 0x87}});
        // Child 0 takes child 1's parameter: the start (10) or end (01) of the fin.
        records.push_back({14, K::start + k, {K::curve + k, K::fin + k}, {0x88}});
        records.push_back({14, K::end + k, {K::curve + k, K::fin + k}, {0x84}});
        // Point k joins the start of fin k to the end of the fin before it; for k = 0 that is fin
        // 3, which closes the loop.
        records.push_back({13, K::point + k, {K::start + k, K::end + (k + 3) % 4}, {}});
        records.push_back({510, K::vertex + k, {K::point + k}, {0x00}});
    }
    for (int k = 0; k < 4; ++k) {
        // Vertex (k + 1) % 4 rests on the point that lists end k, so the edge's vertices and ends
        // agree.
        records.push_back(
            {511,
             K::edge + k,
             {K::curve + k, K::vertex + k, K::vertex + (k + 1) % 4, K::start + k, K::end + k},
             {0x21}});
        loop.push_back(K::fin + k);
        loop.push_back(K::edge + k);
    }
    loop.push_back(K::plane);
    records.push_back({521, K::loop, loop, CgmLoopBitsData(true, {{}, {}, {}, {}}, true, true)});
    records.push_back({512, K::face, {K::plane, K::loop}, {0x05}});
    // A leading zero, kind 3 with face 0's bit set, then the closing integer.
    records.push_back({520, K::shell, {K::face}, {0x00, 0x13, 0x03}});
    records.push_back({500, K::body, {K::shell}, {0x05, 0x00, 0x05}});
    // The records were appended grouped by side, so their keys are out of order until here.
    std::sort(records.begin(), records.end(),
              [](const CgmRecord& x, const CgmRecord& y) { return x.key < y.key; });
    return records;
}

}  // namespace rivu_test
