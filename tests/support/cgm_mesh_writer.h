// Tessellated CGM objects for tests: the record data of the vertex child,
// point sets (401) and triangle sets (404), plain or compact integers, and a
// builder that lays out a root object (400) with its children.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/cgm_stream_writer.h"

namespace rivu_test {

using CgmMeshPoint = std::array<float, 3>;
using CgmMeshTriangle = std::array<std::int32_t, 3>;

// V, V integers, one integer, V points of three floats, six doubles.
std::vector<std::uint8_t> CgmMeshVerticesData(const std::vector<CgmMeshPoint>& points,
                                              bool compact = false);
// A byte, P, P entries (1-based vertex number and a byte), 24 bytes.
std::vector<std::uint8_t> CgmMeshPointSetData(const std::vector<std::int32_t>& numbers,
                                              bool compact = false);
// Five bytes, L, L entries (1-based vertex number and a byte), T, T
// triangles of three local numbers (1..L) and three more integers.
std::vector<std::uint8_t> CgmMeshTriangleSetData(const std::vector<std::int32_t>& local,
                                                 const std::vector<CgmMeshTriangle>& triangles,
                                                 bool compact = false);

// A root object and its children in order, keys from the root's key up.
class CgmMeshWriter {
public:
    explicit CgmMeshWriter(std::int32_t rootKey = 1, bool compact = false)
        : rootKey_(rootKey), compact_(compact)
    {
    }

    CgmMeshWriter& Vertices(const std::vector<CgmMeshPoint>& points);
    CgmMeshWriter& PointSet(const std::vector<std::int32_t>& numbers);
    CgmMeshWriter& TriangleSet(const std::vector<std::int32_t>& local,
                               const std::vector<CgmMeshTriangle>& triangles);
    // A child of any type with the given data.
    CgmMeshWriter& Child(int type, std::vector<std::uint8_t> data);

    std::int32_t RootKey() const { return rootKey_; }
    // The root (first) and its children.
    std::vector<CgmRecord> Records() const;
    // The records in a stream of plain integers (release 19) or, when the
    // writer is compact, of compact integers (2009Fall); its table read.
    CgmTestStream Read() const;

private:
    std::int32_t rootKey_;
    bool compact_;
    std::vector<CgmRecord> children_;
};

}  // namespace rivu_test
