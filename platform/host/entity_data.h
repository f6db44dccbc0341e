// The arrays an entity record points to (knots, control points, trim
// buffers, text, byte blocks, triangles), owned by the database.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host_records.h"

namespace rivu::host {

// Limits on what one record may describe; larger counts are refused.
inline constexpr int64_t kMaxDoubles = int64_t{1} << 26;
inline constexpr int64_t kMaxBytes = int64_t{1} << 28;
inline constexpr size_t kMaxTextBytes = 65535;

struct EntityData {
    std::vector<double> d0;      // knots, coefficients, spline or curve data
    std::vector<double> d1;      // control points of a NURBS surface
    std::vector<uint8_t> bytes;  // trim buffer, text, byte block
    std::vector<float> floats;   // mesh vertices
    ruled_data ruled{};
};

// Sizes of the arrays a record describes, from its counts.
struct DataSizes {
    int64_t d0 = 0;
    int64_t d1 = 0;
    int64_t bytes = 0;
    int64_t floats = 0;
    bool ruled = false;
};

// Works out the sizes; false (with a reason) when the counts are not sane.
bool ComputeSizes(const ent& rec, DataSizes* sizes, std::string* why);

// The arrays a record points to, as many values as its counts give.
struct DataView {
    const double* d0 = nullptr;
    size_t n_d0 = 0;
    const double* d1 = nullptr;
    size_t n_d1 = 0;
    const uint8_t* bytes = nullptr;
    size_t n_bytes = 0;
    const float* floats = nullptr;
    size_t n_floats = 0;
    const ruled_data* ruled = nullptr;
};

// Finds them; false (with a reason) when the counts are not sane or an
// array the counts need is missing.
bool ViewData(const ent& rec, DataView* view, std::string* why);

// Copies the arrays `rec` points to into `data` and points `out` at them.
// `out` may be `rec` itself. False when the counts are not sane or an array
// the counts need is missing.
bool CaptureData(const ent& rec, ent* out, EntityData* data, std::string* why);

// Points the record's array fields at `data` (after a copy of both).
void RepointData(ent* rec, EntityData* data);

// Handles the record refers to (surface bases, curves of swept surfaces).
std::vector<db_list_ent_type**> ReferenceFields(ent* rec);

}  // namespace rivu::host
