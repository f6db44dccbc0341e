/*
 * Decodes one text record in the fixed order of anchor, length, bytes and colour, and turns it
 * into a one-point face. The record is read in full even without a mesh, so the cursor ends behind
 * it either way. The attribute record is created only together with the face, so testing the face
 * covers both.
 */
#include "kit/cgr/g5r_cgr_text.h"

#include <cstdio>
#include <string>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_faces.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/model/kit_trace.h"

int g5r_cgr_read_text_subrecord(g5r_CgrReader& reader, Kit_mesh* mesh)
{
    auto& in = reader.in;
    std::unique_ptr<Kit_mesh_face> face(mesh ? new Kit_mesh_face(mesh) : nullptr);
    Kit_SmartPtr<Kit_Info> info;
    if (face) info = Kit_Info::create();
    in.Skip(6);
    kit_trace_print("\nanchor point");
    const Kit_pnt anchor = g5r_cgr_read_point(reader);
    char line[128];
    std::snprintf(line, sizeof line, "%10f %10f %10f", anchor.x, anchor.y, anchor.z);
    kit_trace_print(line);
    in.Skip(6);
    const std::int32_t length = g5r_cgr_read_count(reader, 1, "text");
    const std::span<const std::uint8_t> bytes = in.ReadBytes(static_cast<std::uint32_t>(length));
    const std::string text(bytes.begin(), bytes.end());
    // c_str() ends the stored string at the first zero byte. An empty text leaves CgrString unset
    // but still gives a face.
    if (info && !text.empty()) info->SetValue("CgrString", Kit_Val(Kit_string(text.c_str())));
    kit_trace_print("Text");
    kit_trace_print((text + "\n").c_str());
    const Kit_RGB colour = g5r_cgr_read_colour(reader);
    if (face) {
        info->SetValue("Type", Kit_Val(-1));
        info->SetColorId(g5r_cgr_colour_id(colour));
        face->AddSubEntity(Kit_SmartPtr<Kit_Object>(info.get()));
        Kit_tab<Kit_pnt> points;
        points.push_back(anchor);
        Kit_MeshIndices indices;
        indices.push_back(0);
        face->AddPointsWithVertices(indices, points);
        // Until this call the unique_ptr owns the face, so a read that throws midway frees it.
        mesh->AddMeshFace(face.release());
    }
    return 0;
}
