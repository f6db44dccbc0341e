/*
 * Reduces a document's meshes to counts and a bounding box, and reads the box stored in stream 57
 * so that the two can be compared. The summary works only on the meshes it is handed. The stored
 * box comes from the current reader, so it has to be asked for before that reader is released.
 */
#include "kit/cgr/g5r_cgr_summary.h"

#include <algorithm>
#include <cstring>

#include "kit/base/kit_byte_cursor.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/v5/g5r_container.h"

g5r_CgrTessellation g5r_cgr_summarise(const g5r_CgrDocumentMeshes& meshes)
{
    g5r_CgrTessellation summary;
    summary.nodes = static_cast<int>(meshes.meshes.size());
    summary.refusedNodes = meshes.refused;
    for (const Kit_SmartPtr<Kit_mesh>& mesh : meshes.meshes) {
        if (!mesh) continue;
        for (unsigned f = 0; f < mesh->GetNumFaces(); ++f) {
            const Kit_mesh_face* face = mesh->GetFace(f);
            if (!face) continue;
            const bool curves = face->GetName().CompareNoCase(Kit_string("KIT_MESH_CURVE")) == 0;
            // Faces with sub-entities, such as the one-point face of a text or the end rings of a
            // tube, are left out here but still add to the polyline and point-set counts.
            if (!curves && face->GetNumSubEntities() == 0 && face->GetNumElements() > 0) ++summary.faces;
            summary.polylines += face->GetNumPolylines();
            if (face->GetNumPoints() > 0) ++summary.pointSets;
            Kit_MeshIndices corners = face->GetTriangles();
            face->ExplodeStrips(&corners);
            face->ExplodeFans(&corners);
            summary.triangles += corners.size() / 3;
        }
        for (unsigned v = 0; v < mesh->GetNumVertices(); ++v) {
            Kit_pnt p;
            if (mesh->GetVertexPosition(v, p) != 0) continue;
            const double c[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                if (!summary.hasPoints) {
                    summary.box[k] = summary.box[k + 3] = c[k];
                } else {
                    summary.box[k] = std::min(summary.box[k], c[k]);
                    summary.box[k + 3] = std::max(summary.box[k + 3], c[k]);
                }
            }
            // Set only after all three axes, so that the first point seeds the whole box: (5, 6,
            // 7) gives 5, 6, 7, 5, 6, 7. Set inside the axis loop, y and z would be compared with
            // the initial 0.
            summary.hasPoints = true;
        }
    }
    return summary;
}

std::optional<std::array<double, 6>> g5r_cgr_stored_box()
{
    const g5r_CgrReader* reader = g5r_cgr_current();
    if (!reader) return std::nullopt;
    g5r_ContainerStream* stream = reader->Stream(57);
    const std::vector<std::uint8_t>* bytes = stream ? stream->load() : nullptr;
    // Six floats of 4 bytes from offset 27 need 51 bytes; a shorter stream counts as having no
    // box.
    if (!bytes || bytes->size() < 27 + 24) return std::nullopt;
    const Kit_ByteOrder order = reader->byteOrder != 0 ? Kit_ByteOrder::Little : Kit_ByteOrder::Big;
    Kit_ByteCursor in(*bytes, order, "CGR header stream");
    in.Seek(27, "box");
    std::array<double, 6> box{};
    for (double& value : box) {
        const std::uint32_t word = in.U32("box");
        float f = 0;
        static_assert(sizeof f == sizeof word);
        std::memcpy(&f, &word, sizeof f);
        value = f;
    }
    return box;
}
