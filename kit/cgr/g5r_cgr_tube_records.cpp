/*
 * Turns a tube record, a run of centres with one point ring for each, into a mesh of triangle
 * strips with radial normals and outlined end rings. Neighbouring rings are joined into strips,
 * then the vertex indices of the rings are gathered back from those strips to compute normals
 * against the matching centres. The vertices have to be in the mesh before normals are set. A
 * section record is only decoded into a plain structure. Both readers consume the same bytes
 * whether or not a result is wanted.
 */
#include "kit/cgr/g5r_cgr_tube_records.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_reading_context_diagnostics.h"

namespace {

// Bytes the tube record ends with; not interpreted.
constexpr std::int64_t kTubeRecordTrailer = 35;
// Bytes a section record starts with; not interpreted.
constexpr std::int64_t kSectionLead = 40;

// Memory is reserved before the first point is read, so callers must pass a count that is not
// negative and has been checked against the bytes left.
std::vector<Kit_pnt> ReadPoints(g5r_CgrReader& reader, std::int64_t count)
{
    std::vector<Kit_pnt> points;
    points.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) points.push_back(g5r_cgr_read_point(reader));
    return points;
}

Kit_SmartPtr<Kit_Info> EdgeInfo()
{
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetId(0);
    info->SetColorId(kit_color_table_get_id_rgba(0, 0, 0, 255));
    info->SetValue("Type", Kit_Val(3));
    info->SetValue("CurveType", Kit_Val(2));
    return info;
}

// Repeats the first point at the end so that the polyline closes: a ring of 3 points gives 4
// points with indices 0 to 3. The indices refer to this ring's own point list, not to the mesh's
// vertices.
void AddClosedRing(Kit_mesh_face& face, const g5r_CgrRing& ring)
{
    Kit_tab<Kit_pnt> points;
    Kit_MeshIndices indices;
    for (std::size_t j = 0; j < ring.size(); ++j) {
        points.push_back(ring[j]);
        indices.push_back(static_cast<int>(j));
    }
    if (!ring.empty()) {
        points.push_back(ring.front());
        indices.push_back(static_cast<int>(ring.size()));
    }
    face.AddSubEntity(Kit_SmartPtr<Kit_Object>(EdgeInfo().get()));
    face.AddPolylineWithVertices(indices, points);
}

}  // namespace

// Joins ring c to ring c + 1 with one closed strip. Rings are cut to the length of the shortest;
// fewer than two rings, or an empty one, give no strips. Vertices are numbered in the order their
// points are pushed, so of two rings of 3 points the first gets 0, 2, 4 and the second 1, 3, 5,
// and the strip is 0 1 2 3 4 5 0 1.
g5r_CgrRingStrips g5r_cgr_build_ring_strips(const std::vector<g5r_CgrRing>& rings)
{
    g5r_CgrRingStrips result;
    if (rings.size() < 2) return result;
    std::size_t f = rings.front().size();
    for (const g5r_CgrRing& ring : rings) f = std::min(f, ring.size());
    if (f == 0) return result;
    result.points.reserve(f * rings.size());
    std::vector<int> current(f);
    std::vector<int> next(f);
    for (std::size_t c = 0; c + 1 < rings.size(); ++c) {
        for (std::size_t j = 0; j < f; ++j) {
            if (c == 0) {
                current[j] = result.vertexCount++;
                result.points.push_back(rings[0][j]);
            }
            next[j] = result.vertexCount++;
            result.points.push_back(rings[c + 1][j]);
        }
        Kit_MeshIndices strip;
        for (std::size_t j = 0; j < f; ++j) {
            strip.push_back(current[j]);
            strip.push_back(next[j]);
        }
        strip.push_back(current[0]);
        strip.push_back(next[0]);
        result.strips.push_back(strip);
        // The far ring becomes the near ring of the next strip, so both strips share its vertices.
        current.swap(next);
    }
    return result;
}

// Splits a strip back into its rings: even places hold the near ring, odd places the far one,
// taken only for the last strip because the following strip would deliver it again. A table starts
// with a number for the centre, used up even when no centre point is added, and ends by repeating
// its first ring index. The last strip 0 1 2 3 4 5 0 1 with vertexCount 6 gives 6 0 2 4 0 and 7 1
// 3 5 1.
void g5r_cgr_collect_ring_indices(const Kit_MeshIndices& strip, std::vector<Kit_pnt>& points,
                                  std::int32_t& vertexCount, const Kit_pnt& centre,
                                  const Kit_pnt& nextCentre, std::vector<Kit_MeshIndices>& rings,
                                  bool last, bool addCentre)
{
    if (strip.size() == 0) return;
    Kit_MeshIndices first;
    first.push_back(vertexCount++);
    if (addCentre) points.push_back(centre);
    Kit_MeshIndices second;
    if (last) {
        second.push_back(vertexCount++);
        if (addCentre) points.push_back(nextCentre);
    }
    // A set, not a search of the table: rings can be as long as the stream.
    std::unordered_set<int> seenFirst;
    std::unordered_set<int> seenSecond;
    for (std::uint32_t i = 0; i < strip.size(); ++i) {
        const int index = strip[i];
        if (i % 2 == 0) {
            if (seenFirst.insert(index).second) first.push_back(index);
        } else if (last && seenSecond.insert(index).second) {
            second.push_back(index);
        }
    }
    if (first.size() > 1) first.push_back(first[1]);
    rings.push_back(first);
    if (!last) return;
    if (second.size() > 1) second.push_back(second[1]);
    rings.push_back(second);
}

void g5r_cgr_set_radial_normals(const Kit_pnt& centre, const Kit_MeshIndices& table,
                                Kit_mesh& mesh)
{
    // Starts at 1 because entry 0 is the centre's number, which names no vertex when the centres
    // were not added.
    for (std::uint32_t i = 1; i < table.size(); ++i) {
        if (table[i] < 0) continue;
        const auto vertex = static_cast<unsigned>(table[i]);
        Kit_pnt position;
        if (mesh.GetVertexPosition(vertex, position) != kitMeshOk) continue;
        Kit_pnt normal = position - centre;
        normal.Normalize();
        mesh.SetVertexNormal(vertex, &normal);
    }
}

void g5r_cgr_add_end_ring_face(Kit_mesh& mesh, const g5r_CgrRing& first, const g5r_CgrRing& last)
{
    auto face = std::make_unique<Kit_mesh_face>(&mesh);
    AddClosedRing(*face, first);
    AddClosedRing(*face, last);
    mesh.AddMeshFace(face.release());
}

int g5r_cgr_read_tube(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, bool build)
{
    auto& in = reader.in;
    const std::int64_t at = in.Offset();
    const std::int32_t u = g5r_cgr_read_count(reader, 12, "tube ring centres");
    const std::vector<Kit_pnt> centres = ReadPoints(reader, u);
    const std::int32_t f = std::max(g5r_cgr_read_escaped(reader), 0);
    // Checked before the rings are allocated: 4 rings of 10 points need 4 * 10 * 12 = 480 bytes.
    // Widening to 64 bits first keeps the product from overflowing.
    in.RequireCount(static_cast<std::uint64_t>(u) * static_cast<std::uint64_t>(f), 12,
                    "tube ring points");
    std::vector<g5r_CgrRing> rings;
    rings.reserve(static_cast<std::size_t>(u));
    for (std::int32_t k = 0; k < u; ++k) rings.push_back(ReadPoints(reader, f));

    g5r_CgrGeometry& geometry = node.Geometry();
    if (build && reader.MeshQuery()) {
        if (u > 0 && f == 0) {
            kit_reading_diagnostics().Report(Kit_Severity::Warning, "CGR tube record",
                                             static_cast<std::uint64_t>(at), node.recordOffset,
                                             std::to_string(u) +
                                                 " rings of 0 points: the tube is left empty");
        }
        Kit_SmartPtr<Kit_mesh> mesh = g5r_cgr_new_mesh(kitMeshPositions | kitMeshNormals, 0);
        g5r_CgrRingStrips strips = g5r_cgr_build_ring_strips(rings);
        std::vector<Kit_MeshIndices> tables;
        std::int32_t count = strips.vertexCount;
        for (std::size_t c = 0; c < strips.strips.size(); ++c) {
            // One table per strip and a second for the last make as many tables as rings, so
            // tables[k] belongs to centres[k]. There is one strip fewer than centres, which keeps
            // c + 1 in range.
            g5r_cgr_collect_ring_indices(strips.strips[c], strips.points, count, centres[c],
                                         centres[c + 1], tables, c + 1 == strips.strips.size(),
                                         false);
        }
        for (const Kit_pnt& point : strips.points) mesh->AddVertex(&point, nullptr, nullptr, 0, 0);
        auto face = std::make_unique<Kit_mesh_face>(mesh.get());
        for (const Kit_MeshIndices& strip : strips.strips) face->AddTriangleStrip(strip);
        mesh->AddMeshFace(face.release());
        for (std::size_t k = 0; k < tables.size() && k < centres.size(); ++k) {
            g5r_cgr_set_radial_normals(centres[k], tables[k], *mesh);
        }
        geometry.mesh = mesh;
        if (u > 0 && f > 0) g5r_cgr_add_end_ring_face(*mesh, rings.front(), rings.back());
    }
    if (!reader.MeshQuery()) geometry.elementKinds.push_back(2);
    in.Skip(kTubeRecordTrailer);
    return 0;
}

std::int32_t g5r_cgr_read_point_count16(g5r_CgrReader& reader, const char* what,
                                        std::uint64_t extraPoints)
{
    const std::int64_t at = reader.in.Offset();
    const std::int16_t count = g5r_cgr_read_short(reader);
    if (count < 0) {
        kit_reading_diagnostics().Report(Kit_Severity::Warning, what,
                                         static_cast<std::uint64_t>(at), -1,
                                         "negative point count " + std::to_string(count) +
                                             ": read as no point");
        return 0;
    }
    // Covers the points the caller reads besides the counted ones: a count of 10 with 3 extra
    // needs 13 * 12 = 156 bytes.
    reader.in.RequireCount(static_cast<std::uint64_t>(count) + extraPoints, 12, what);
    return count;
}

int g5r_cgr_read_tube_section(g5r_CgrReader& reader, g5r_CgrTubeSection* out)
{
    reader.in.Skip(kSectionLead);
    // The centre, the ring and the two further points follow the count.
    const std::int32_t count = g5r_cgr_read_point_count16(reader, "CGR tube section", 3);
    const Kit_pnt centre = g5r_cgr_read_point(reader);
    g5r_CgrRing ring = ReadPoints(reader, count);
    std::vector<Kit_pnt> ends = ReadPoints(reader, 2);
    // Filled only after the reads are done, so one that throws leaves the caller's structure
    // unchanged.
    if (out) {
        out->centre = centre;
        out->ring = std::move(ring);
        out->ends = std::move(ends);
    }
    return 0;
}
