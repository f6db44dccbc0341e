/*
 * Builds the data of tessellated test objects and joins them under one root. The free functions
 * each write one child's bytes; the CgmMeshWriter methods pass these to Child, which gives out the
 * keys and keeps the records. Records puts the root in front, and Read turns the result into a
 * stream and reads it back. The compact flag picks both the integer coding and the kind of stream,
 * so the two stay matched.
 */
#include "tests/support/cgm_mesh_writer.h"

#include <utility>

namespace rivu_test {

std::vector<std::uint8_t> CgmMeshVerticesData(const std::vector<CgmMeshPoint>& points, bool compact)
{
    CgmValues v(true, compact);
    const auto count = static_cast<std::int32_t>(points.size());
    v.Int(count);
    // The bound is inclusive, so one integer more than the points is written: three points give 3,
    // then 0, 1, 2, 3. An empty list still gives 0, 0.
    for (std::int32_t i = 0; i <= count; ++i) v.Int(i);
    for (const CgmMeshPoint& p : points) v.Float(p[0]).Float(p[1]).Float(p[2]);
    for (int i = 0; i < 6; ++i) v.Double(0);
    return v.Take();
}

std::vector<std::uint8_t> CgmMeshPointSetData(const std::vector<std::int32_t>& numbers,
                                              bool compact)
{
    CgmValues v(true, compact);
    v.Byte(0).Int(static_cast<std::int32_t>(numbers.size()));
    for (const std::int32_t n : numbers) v.Int(n).Byte(0);
    for (int i = 0; i < 24; ++i) v.Byte(0);
    return v.Take();
}

std::vector<std::uint8_t> CgmMeshTriangleSetData(const std::vector<std::int32_t>& local,
                                                 const std::vector<CgmMeshTriangle>& triangles,
                                                 bool compact)
{
    CgmValues v(true, compact);
    for (int i = 0; i < 5; ++i) v.Byte(0);
    v.Int(static_cast<std::int32_t>(local.size()));
    for (const std::int32_t n : local) v.Int(n).Byte(0);
    v.Int(static_cast<std::int32_t>(triangles.size()));
    // Corners are 1-based places in local, not vertex numbers: with local {5, 7, 9}, the triangle
    // {1, 2, 3} joins vertices 5, 7 and 9.
    for (const CgmMeshTriangle& t : triangles) v.Int(t[0]).Int(t[1]).Int(t[2]).Int(0).Int(0).Int(0);
    return v.Take();
}

CgmMeshWriter& CgmMeshWriter::Vertices(const std::vector<CgmMeshPoint>& points)
{
    return Child(402, CgmMeshVerticesData(points, compact_));
}

CgmMeshWriter& CgmMeshWriter::PointSet(const std::vector<std::int32_t>& numbers)
{
    return Child(401, CgmMeshPointSetData(numbers, compact_));
}

CgmMeshWriter& CgmMeshWriter::TriangleSet(const std::vector<std::int32_t>& local,
                                          const std::vector<CgmMeshTriangle>& triangles)
{
    return Child(404, CgmMeshTriangleSetData(local, triangles, compact_));
}

CgmMeshWriter& CgmMeshWriter::Child(int type, std::vector<std::uint8_t> data)
{
    // Taken from the count before the push, so keys run on from the root's without gaps: root 1
    // gives children 2, 3, 4 in the order of the calls.
    const auto key = rootKey_ + 1 + static_cast<std::int32_t>(children_.size());
    children_.push_back({type, key, {}, std::move(data)});
    return *this;
}

std::vector<CgmRecord> CgmMeshWriter::Records() const
{
    // Built afresh on each call, so children added after an earlier call are in the next result
    // too.
    CgmRecord root{400, rootKey_, {}, {}};
    for (const CgmRecord& child : children_) root.children.push_back(child.key);
    std::vector<CgmRecord> records{root};
    records.insert(records.end(), children_.begin(), children_.end());
    return records;
}

CgmTestStream CgmMeshWriter::Read() const
{
    if (!compact_) return ReadCgmObjects(Records());
    CgmStreamWriter writer(CgmLayout::R20, "www.3ds.com/2009Fall");
    for (const CgmRecord& record : Records()) writer.Add(record);
    return ReadCgmStream(writer);
}

}  // namespace rivu_test
