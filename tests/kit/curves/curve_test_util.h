#pragma once
// Helpers shared by the curve tests: point comparison, small NURBS builders
// and a stream round trip through a temporary file.

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "kit/base/kit_stream.h"
#include "kit/curves/kit_nurbscurve.h"

namespace curve_test {

inline ::testing::AssertionResult Near(const Kit_pnt& a, const Kit_pnt& b, double tolerance)
{
    if (a.IsEqual(b, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

template <class T>
Kit_tab<T> Tab(std::initializer_list<T> values)
{
    Kit_tab<T> table;
    for (const T& v : values) table.push_back(v);
    return table;
}

inline Kit_SmartPtr<Kit_NurbsCurve> Nurbs(int degree, std::initializer_list<double> knots,
                                          std::initializer_list<int> multiplicities,
                                          std::initializer_list<Kit_pnt> points,
                                          std::initializer_list<double> weights = {})
{
    Kit_tab<std::uint8_t> mults;
    for (int m : multiplicities) mults.push_back(static_cast<std::uint8_t>(m));
    return Kit_NurbsCurve::create(degree, Tab(knots), mults, Tab(points), Tab(weights));
}

// Clamped cubic with knots 0, 1, 2, 3 (multiplicities 4, 1, 1, 4).
inline Kit_SmartPtr<Kit_NurbsCurve> Cubic()
{
    return Nurbs(3, {0, 1, 2, 3}, {4, 1, 1, 4},
                 {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 3, 0}, {4, 0, 2}, {5, 1, 0}});
}

// Rational quadratic quarter of the unit circle from (1, 0) to (0, 1).
inline Kit_SmartPtr<Kit_NurbsCurve> QuarterCircle()
{
    return Nurbs(2, {0, 1}, {3, 3}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, 0.7071067811865476, 1});
}

// Writes source to a temporary file and reads it back into target.
template <class S, class T>
Kit_ErrorStatus RoundTrip(S& source, T& target)
{
    FILE* file = std::tmpfile();
    Kit_Stream writer(file, Kit_Stream::kWrite);
    const Kit_ErrorStatus written = source.Serialize(writer);
    if (written != kitNoError) {
        std::fclose(file);
        return written;
    }
    std::rewind(file);
    Kit_Stream reader(file, Kit_Stream::kRead);
    const Kit_ErrorStatus read = target.Serialize(reader);
    std::fclose(file);
    return read;
}

// The bytes that an object writes.
template <class S>
std::vector<unsigned char> Bytes(S& source)
{
    FILE* file = std::tmpfile();
    Kit_Stream writer(file, Kit_Stream::kWrite);
    source.Serialize(writer);
    const long size = std::ftell(file);
    std::vector<unsigned char> bytes(size > 0 ? size : 0);
    std::rewind(file);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    bytes.resize(got);
    std::fclose(file);
    return bytes;
}

// Reads target from the given bytes.
template <class T>
Kit_ErrorStatus ReadBytes(const std::vector<unsigned char>& bytes, T& target)
{
    FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    Kit_Stream reader(file, Kit_Stream::kRead);
    const Kit_ErrorStatus status = target.Serialize(reader);
    std::fclose(file);
    return status;
}

}  // namespace curve_test
