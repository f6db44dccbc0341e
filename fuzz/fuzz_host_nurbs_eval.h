// What the host NURBS evaluation target and its seeds share: the input's
// layout. A NURBS surface as the kit hands it to the import (degrees, pole
// counts, distinct knots with their multiplicities, poles with weights),
// then the parameters it is evaluated at.
//
//   u8 u degree, u8 v degree, u8 u poles, u8 v poles,
//   u8 distinct u knots, then each: f64 value, u8 multiplicity,
//   u8 distinct v knots, the same,
//   u poles x v poles of (f64 w, f64 x, f64 y, f64 z), u fastest,
//   then (f64 u, f64 v) pairs, at most kFuzzNurbsMaxParameters.
//
// Values are little-endian. An input that ends early reads as zeros, its
// missing poles as the plain net (1, i, j, 0), so that a mutation of the
// counts still makes a record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

inline constexpr std::size_t kFuzzNurbsMaxParameters = 8;
// Nets above this many poles are not evaluated.
inline constexpr int kFuzzNurbsMaxPoles = 8192;

struct FuzzNurbsKnot {
    double value;
    std::uint8_t multiplicity;
};

struct FuzzNurbsSurface {
    int u_degree = 0, v_degree = 0, u_count = 0, v_count = 0;
    std::vector<FuzzNurbsKnot> u_knots, v_knots;
    std::vector<std::array<double, 4>> poles;  // (w, x, y, z)
    std::vector<std::array<double, 2>> parameters;
};

class FuzzNurbsReader {
public:
    FuzzNurbsReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return pos_ >= size_; }
    std::size_t Left() const { return AtEnd() ? 0 : size_ - pos_; }

    std::uint8_t Byte() { return AtEnd() ? 0 : data_[pos_++]; }

    double Double()
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= std::uint64_t{Byte()} << (8 * i);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

inline FuzzNurbsSurface DecodeFuzzNurbs(const std::uint8_t* data, std::size_t size)
{
    FuzzNurbsReader r(data, size);
    FuzzNurbsSurface s;
    s.u_degree = r.Byte();
    s.v_degree = r.Byte();
    s.u_count = r.Byte();
    s.v_count = r.Byte();
    for (std::vector<FuzzNurbsKnot>* knots : {&s.u_knots, &s.v_knots}) {
        const int n = r.Byte();
        for (int i = 0; i < n; ++i) {
            const double value = r.Double();
            knots->push_back({value, r.Byte()});
        }
    }
    const int rows = s.u_count * s.v_count > kFuzzNurbsMaxPoles ? 0 : s.v_count;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < s.u_count; ++i) {
            if (r.AtEnd()) {
                s.poles.push_back({1.0, static_cast<double>(i), static_cast<double>(j), 0.0});
            } else {
                std::array<double, 4> q;
                for (double& c : q) c = r.Double();
                s.poles.push_back(q);
            }
        }
    }
    while (r.Left() >= 16 && s.parameters.size() < kFuzzNurbsMaxParameters) {
        const double u = r.Double();
        s.parameters.push_back({u, r.Double()});
    }
    return s;
}

inline void PutFuzzDouble(std::vector<std::uint8_t>* out, double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i) out->push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

inline std::vector<std::uint8_t> EncodeFuzzNurbs(const FuzzNurbsSurface& s)
{
    std::vector<std::uint8_t> out;
    for (int v : {s.u_degree, s.v_degree, s.u_count, s.v_count}) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    for (const std::vector<FuzzNurbsKnot>* knots : {&s.u_knots, &s.v_knots}) {
        out.push_back(static_cast<std::uint8_t>(knots->size()));
        for (const FuzzNurbsKnot& k : *knots) {
            PutFuzzDouble(&out, k.value);
            out.push_back(k.multiplicity);
        }
    }
    for (const std::array<double, 4>& q : s.poles) {
        for (double c : q) PutFuzzDouble(&out, c);
    }
    for (const std::array<double, 2>& p : s.parameters) {
        PutFuzzDouble(&out, p[0]);
        PutFuzzDouble(&out, p[1]);
    }
    return out;
}
