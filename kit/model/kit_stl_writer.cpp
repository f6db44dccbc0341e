// The binary STL file of a mesh's plain triangles.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kit/model/kit_mesh.h"

namespace {

// Little-endian whatever the machine's order.
void PutU32(unsigned char* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

void PutFloat(unsigned char* out, double value)
{
    const auto narrow = static_cast<float>(value);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &narrow, sizeof(bits));
    PutU32(out, bits);
}

void PutPoint(unsigned char* out, const Kit_pnt& p)
{
    PutFloat(out, p.x);
    PutFloat(out + 4, p.y);
    PutFloat(out + 8, p.z);
}

constexpr std::size_t kHeaderBytes = 80;
constexpr std::size_t kRecordBytes = 50;

}  // namespace

int Kit_mesh::WriteSTL(const Kit_string& path) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return kitErrorOpenOutputFile;

    // The count is that of the records written: the plain triangles only.
    std::uint64_t triangles = 0;
    int unwritten = 0;
    for (const std::unique_ptr<Kit_mesh_face>& face : m_faces) {
        if (!face) continue;
        triangles += static_cast<std::uint64_t>(face->GetNumTriangles());
        unwritten += face->GetNumTriangleStrips() + face->GetNumTriangleFans() +
                     face->GetNumPolygons() + face->GetNumLoopSets();
    }
    bool ok = triangles <= UINT32_MAX;
    unsigned char head[kHeaderBytes + 4];
    std::memset(head, ' ', kHeaderBytes);
    PutU32(head + kHeaderBytes, static_cast<std::uint32_t>(triangles));
    ok = ok && std::fwrite(head, 1, sizeof(head), file) == sizeof(head);

    for (std::size_t f = 0; ok && f < m_faces.size(); ++f) {
        const Kit_mesh_face* face = m_faces[f].get();
        if (face == nullptr) continue;
        for (int t = 0; ok && t < face->GetNumTriangles(); ++t) {
            unsigned char record[kRecordBytes] = {};
            PutPoint(record, face->GetTriangleNormal(t));
            for (int k = 0; k < 3; ++k)
                PutPoint(record + 12 + 12 * k, face->GetTriangleVertex(t, k));
            ok = std::fwrite(record, 1, sizeof(record), file) == sizeof(record);
        }
    }
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        // A short file would pass for a mesh with fewer triangles. Only a
        // plain file is removed: the path may name a device.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path.c_str(), ignored)) {
            std::filesystem::remove(path.c_str(), ignored);
        }
        return kitErrorOpenOutputFile;
    }
    return unwritten;
}
