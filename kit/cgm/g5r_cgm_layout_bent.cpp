// Layouts of the surface bent about an axis (245) and of the equation
// record of a degenerate fin (155). R: raw 8-byte double; I: CGM int;
// S: 16-bit short; T: tagged value.
//
//  245 | u0 R, skip R, u1 R, skip R, 4 skip I, skip R, skip S, skip I,
//      | bend R, skip R, skip S, first frame 12 R, skip S, second frame 12 R
//      | (the values after the second frame are not used; no compressed
//      | form is known: such records are refused)
//
//  155 | t0 R, t1 R, 2 skip R, then u's and v's functions (below): kind 1
//      | (0, 1, 0) and kind 7, or two compounds (kind 11)
#include <cmath>
#include <utility>
#include <vector>

#include "kit/cgm/g5r_cgm_layouts.h"

namespace {

constexpr double kUnitTolerance = 1e-8;

}  // namespace

void g5r_cgm_layout_bent_surface(g5r_CgmRecordCursor& in, g5r_CgmBentSurface& out)
{
    g5r_cgm_refuse_unknown_compressed(in, g5r_CgmType::Bent);
    out.u0 = in.ReadDouble();
    in.SkipDoubles();
    out.u1 = in.ReadDouble();
    in.SkipDoubles();
    for (int i = 0; i < 4; ++i) in.ReadInt();
    in.SkipDoubles();
    in.ReadShort();
    in.ReadInt();
    out.bend = in.ReadDouble();
    in.SkipDoubles();
    in.ReadShort();
    for (double& v : out.first) v = in.ReadDouble();
    in.ReadShort();
    for (double& v : out.second) v = in.ReadDouble();
}

namespace {

// A function of the equation record: kind 1 (a tagged arity 1, then c0, c1,
// c2: c1 x where c0 and c2 are 0), kind 4 (a tagged arity 2, then a0, a1, a2:
// a0 x + a1 y where a2 is 0), kind 7 (the five wave coefficients) or kind 11
// (a compound: an outer function, one function per argument of the outer,
// then the inner one that maps t to their common argument). Each opens with
// a byte 41 in the files written from R21 on, then its kind.
struct EquationFunction {
    std::int16_t kind = 0;
    std::int32_t arity = 0;
    double values[5] = {};
    std::vector<EquationFunction> parts;  // kind 11: outer, arguments..., inner
};

constexpr int kDeepestCompound = 4;
constexpr std::uint8_t kFunctionLead = 0x41;

bool ReadFunction(g5r_CgmRecordCursor& in, EquationFunction& out, int depth)
{
    if (in.PeekByte() == kFunctionLead) in.ReadByte();
    out.kind = in.ReadShort();
    switch (out.kind) {
        case 1:
        case 4:
            out.arity = in.ReadTagged();
            for (int i = 0; i < 3; ++i) out.values[i] = in.ReadDouble();
            // The outer function of a compound takes two arguments.
            return out.kind == 1 || out.arity == 2;
        case 7:
            for (double& c : out.values) c = in.ReadDouble();
            return true;
        case 11: {
            if (depth >= kDeepestCompound) return false;
            EquationFunction outer;
            if (!ReadFunction(in, outer, depth + 1) || outer.kind != 4) return false;
            out.parts.push_back(outer);
            for (int i = 0; i <= outer.arity; ++i) {
                EquationFunction part;
                if (!ReadFunction(in, part, depth + 1)) return false;
                out.parts.push_back(std::move(part));
            }
            return true;
        }
        default:
            return false;
    }
}

bool Zero(double v) { return std::abs(v) <= kUnitTolerance; }

// c1 of a kind-1 function c1 x (c0 and c2 are 0), else NaN.
double Scale(const EquationFunction& f)
{
    if (f.kind != 1 || !Zero(f.values[0]) || !Zero(f.values[2])) return std::nan("");
    return f.values[1];
}

// A compound (outer a0 x + a1 y over (k x, wave), inner r t) as the terms of
// a0 k r t + a1 wave(r t); false for any other shape.
bool CompoundTerms(const EquationFunction& f, double& linear, double& waveScale,
                   const EquationFunction*& wave, double& rate)
{
    if (f.kind != 11 || f.parts.size() != 4) return false;
    const EquationFunction& outer = f.parts[0];
    if (outer.arity != 2 || !Zero(outer.values[2]) || f.parts[2].kind != 7) return false;
    const double k = Scale(f.parts[1]);
    rate = Scale(f.parts[3]);
    if (!std::isfinite(k) || !std::isfinite(rate)) return false;
    linear = outer.values[0] * k * rate;
    waveScale = outer.values[1];
    wave = &f.parts[2];
    return true;
}

// The one known form (t, a atan(b cos(c t + d)) + e) of a pair of compounds:
// u's wave term and v's linear term vanish and u runs at t's pace.
bool FromCompounds(const EquationFunction& u, const EquationFunction& v, double out[5])
{
    double uLinear = 0, uWave = 0, uRate = 0, vLinear = 0, vWave = 0, vRate = 0;
    const EquationFunction *unused = nullptr, *wave = nullptr;
    if (!CompoundTerms(u, uLinear, uWave, unused, uRate) ||
        !CompoundTerms(v, vLinear, vWave, wave, vRate)) {
        return false;
    }
    if (!Zero(uWave) || !Zero(vLinear) || !(std::abs(uLinear - 1) <= kUnitTolerance)) return false;
    out[0] = vWave * wave->values[0];
    out[1] = wave->values[1];
    out[2] = wave->values[2] * vRate;
    out[3] = wave->values[3];
    out[4] = vWave * wave->values[4];
    return true;
}

}  // namespace

void g5r_cgm_layout_equation_pcurve(g5r_CgmRecordCursor& in, g5r_CgmEquationPCurve& out)
{
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
    in.SkipDoubles(2);
    out.valid = false;
    EquationFunction u, v;
    if (!ReadFunction(in, u, 0)) return;
    if (u.kind == 1) {
        // u = t, v the wave.
        const double unit[3] = {0, 1, 0};
        bool identity = true;
        for (int i = 0; i < 3; ++i)
            identity = std::abs(u.values[i] - unit[i]) <= kUnitTolerance && identity;
        if (!identity || !ReadFunction(in, v, 0) || v.kind != 7) return;
        for (int i = 0; i < 5; ++i) out.coefficients[i] = v.values[i];
        out.valid = true;
        return;
    }
    if (u.kind != 11 || !ReadFunction(in, v, 0)) return;
    out.valid = FromCompounds(u, v, out.coefficients);
}
