// The stand-in's writers of free-form geometry: curves, parametric
// surfaces, planes, face edges and faces, added to the model being written
// in the layouts the readers serve back (v4p_api_wire.h,
// v4p_api_surfaces.h), each call journalled. Record layouts are described
// in v4p_api_write_surf.h.
//
// A record is the caller's memory and its length is known only from its own
// counts: each is walked count by count, every count checked against the
// bounds below before a double beyond the header is read.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/v4plugin/v4p_api_write_surf.h"
#include "platform/v4plugin/v4s_journal.h"
#include "platform/v4plugin/v4s_model.h"
#include "platform/v4plugin/v4s_writers.h"

namespace {

constexpr int kRefused = -1;
// V4 types of what these writers make (the readers' types).
constexpr int kTypeCurve = 3;
constexpr int kTypePlane = 4;
constexpr int kTypeParamSurface = 5;
constexpr int kTypeFace = 6;
constexpr int kTypeFaceEdge = 9;
// Bounds of a record the writers accept (its 16-bit counts keep a curve
// within 32767 segments of at most 196 doubles).
constexpr int kMaxSegments = 32767;
constexpr int kMaxCoefficients = 64;
constexpr int kMaxPatches = 1 << 20;
constexpr std::size_t kMaxRecordDoubles = std::size_t{1} << 24;
constexpr int kMaxLoops = 4096;

int Short(const double* record, std::size_t index)
{
    std::int16_t value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(record) + 2 * index, 2);
    return value;
}

bool Finite(const double* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

// Length in doubles of a curve or edge record; 0 when its counts are not
// sane. A curve segment holds 1 + 3 m doubles and at most the three zeros
// after them; an edge segment exactly 2 + 2 m (its coefficients are u and v
// only). A longer length would walk past what the caller gave.
std::size_t CurveRecordLength(const double* record, bool edge)
{
    const int n = Short(record, 12);
    const int first = Short(record, 0), last = Short(record, 1);
    if (n < 1 || n > kMaxSegments || first < 1 || last < first || last > n) return 0;
    if (!Finite(record + 1, 2)) return 0;
    std::size_t at = V4P_RECORD_HEADER_SIZE;
    for (int s = 0; s < n; ++s) {
        const int length = Short(record + at, 0);
        const int m = Short(record + at, 1);
        if (m < 1 || m > kMaxCoefficients) return 0;
        const int least = edge ? 2 + 2 * m : 1 + 3 * m;
        const int most = edge ? least : least + 3;
        if (length < least || length > most) return 0;
        if (edge && (Short(record + at, 4) < 1 || Short(record + at, 5) < 1)) return 0;
        const std::size_t data = edge ? 2 : 1;
        if (!Finite(record + at + data, static_cast<std::size_t>(least) - data)) return 0;
        at += static_cast<std::size_t>(length);
    }
    return at;
}

// Length in doubles of a surface record; 0 when its counts are not sane.
// A patch holds exactly 5 + 3 nu nv doubles.
std::size_t SurfaceRecordLength(const double* record)
{
    const int u = Short(record, 0), v = Short(record, 1);
    if (u < 1 || v < 1 || u * v > kMaxPatches) return 0;
    std::size_t at = V4P_RECORD_HEADER_SIZE;
    for (int p = 0; p < u * v; ++p) {
        const int length = Short(record + at, 0);
        const int nu = Short(record + at, 1), nv = Short(record + at, 2);
        if (nu < 1 || nv < 1 || nu > kMaxCoefficients || nv > kMaxCoefficients) return 0;
        if (length != 5 + 3 * nu * nv || at + static_cast<std::size_t>(length) > kMaxRecordDoubles)
            return 0;
        if (!Finite(record + at + 5, static_cast<std::size_t>(3 * nu * nv))) return 0;
        at += static_cast<std::size_t>(length);
    }
    return at;
}

// The header of a record whose counts are not sane, for the journal.
std::size_t JournalLength(const double* record, std::size_t length)
{
    if (record == nullptr) return 0;
    return length > 0 ? length : V4P_RECORD_HEADER_SIZE;
}

void JournalRecord(v4s::JournalLine& line, const double* record, std::size_t length)
{
    if (record == nullptr) {
        line.null();
    } else {
        line.words(record, JournalLength(record, length));
    }
}

bool IsWritten(int id, int type)
{
    const v4s::Entity* e = v4s::written_entity(id);
    return e != nullptr && e->type == type;
}

// A face (type 6): its block holds the loop count and each loop's edge
// count as shorts; the edges and the support go into its named ints, as the
// face reader takes them.
int AddFace(int workspace, int support, int support_type, const std::int16_t* loops, int loop_count,
            const int* edges)
{
    if (!IsWritten(support, support_type) || loops == nullptr || edges == nullptr ||
        loop_count < 1 || loop_count > kMaxLoops || loops[0] != loop_count)
        return kRefused;
    std::vector<int> edge_ids;
    for (int l = 1; l <= loop_count; ++l) {
        if (loops[l] < 1) return kRefused;
        for (int k = 0; k < loops[l]; ++k) {
            const int edge = edges[edge_ids.size()];
            const v4s::Entity* e = v4s::written_entity(edge);
            if (e == nullptr || e->type != kTypeFaceEdge) return kRefused;
            const auto on = e->ints.find("support");
            if (on == e->ints.end() || on->second.empty() || on->second[0] != support)
                return kRefused;
            edge_ids.push_back(edge);
        }
    }
    std::vector<std::int16_t> shorts(loops, loops + loop_count + 1);
    shorts.resize((shorts.size() + 3) / 4 * 4, 0);
    std::vector<double> block(shorts.size() / 4);
    std::memcpy(block.data(), shorts.data(), shorts.size() * 2);
    const int id = v4s::add_written_entity(workspace, kTypeFace, 0, std::move(block));
    if (id > 0) {
        v4s::Entity* face = v4s::written_entity(id);
        face->ints["edges"] = edge_ids;
        face->ints["support"] = {support};
    }
    return id;
}

int TotalEdges(const std::int16_t* loops, int loop_count)
{
    if (loops == nullptr || loop_count < 1 || loop_count > kMaxLoops) return 0;
    int total = 0;
    for (int l = 1; l <= loop_count; ++l) total += loops[l] > 0 ? loops[l] : 0;
    return total;
}

int JournalFace(const char* function, int workspace, int support, const std::int16_t* loops,
                int loop_count, const int* edges, int flags, int result)
{
    v4s::JournalLine line(function);
    line.integer(workspace).integer(support);
    const bool loops_readable = loops != nullptr && loop_count >= 1 && loop_count <= kMaxLoops;
    if (loops_readable) {
        line.shorts(loops, static_cast<std::size_t>(loop_count) + 1);
    } else {
        line.null();
    }
    line.integer(loop_count);
    if (edges != nullptr && loops_readable) {
        line.integers(edges, static_cast<std::size_t>(TotalEdges(loops, loop_count)));
    } else {
        line.null();
    }
    return line.integer(flags).result(result);
}

}  // namespace

extern "C" {

int wrcrv3D(int workspace, const double* curve)
{
    const std::size_t length = curve != nullptr ? CurveRecordLength(curve, false) : 0;
    int id = kRefused;
    if (length > 0) {
        id = v4s::add_written_entity(workspace, kTypeCurve, 0,
                                     std::vector<double>(curve, curve + length));
    }
    v4s::JournalLine line("wrcrv3D");
    line.integer(workspace);
    JournalRecord(line, curve, length);
    return line.result(id);
}

int wrsurf(int workspace, const double* surface)
{
    const std::size_t length = surface != nullptr ? SurfaceRecordLength(surface) : 0;
    int id = kRefused;
    if (length > 0) {
        id = v4s::add_written_entity(workspace, kTypeParamSurface, 0,
                                     std::vector<double>(surface, surface + length));
    }
    v4s::JournalLine line("wrsurf");
    line.integer(workspace);
    JournalRecord(line, surface, length);
    return line.result(id);
}

int wrpln(int workspace, const double* plane)
{
    int id = kRefused;
    if (plane != nullptr && Finite(plane, V4P_PLANE_RECORD_SIZE)) {
        id = v4s::add_written_entity(workspace, kTypePlane, 0,
                                     std::vector<double>(plane, plane + V4P_PLANE_RECORD_SIZE));
    }
    return v4s::JournalLine("wrpln")
        .integer(workspace)
        .reals(plane, plane != nullptr ? V4P_PLANE_RECORD_SIZE : 0)
        .result(id);
}

int wredge(const double* edge, int support)
{
    const std::size_t length = edge != nullptr ? CurveRecordLength(edge, true) : 0;
    int id = kRefused;
    if (length > 0 && (IsWritten(support, kTypeParamSurface) || IsWritten(support, kTypePlane))) {
        id = v4s::add_written_entity(0, kTypeFaceEdge, 0, std::vector<double>(edge, edge + length));
        if (id > 0) v4s::written_entity(id)->ints["support"] = {support};
    }
    v4s::JournalLine line("wredge");
    JournalRecord(line, edge, length);
    return line.integer(support).result(id);
}

int wrface(int workspace, int surface, const int16_t* loops, int loop_count, const int* edges,
           int flags)
{
    const int id = AddFace(workspace, surface, kTypeParamSurface, loops, loop_count, edges);
    return JournalFace("wrface", workspace, surface, loops, loop_count, edges, flags, id);
}

int wrplface(int workspace, int plane, const int16_t* loops, int loop_count, const int* edges,
             int flags)
{
    const int id = AddFace(workspace, plane, kTypePlane, loops, loop_count, edges);
    return JournalFace("wrplface", workspace, plane, loops, loop_count, edges, flags, id);
}

}  // extern "C"
