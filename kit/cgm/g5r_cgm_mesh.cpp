/*
 * Builds a mesh from a tessellated object by reading its child records in order. g5r_cgm_read_mesh
 * sets the colour, has the first child read as vertices, then picks a reader for each later child
 * by its type. The vertices have to come first, because both set readers check their numbers
 * against the vertices already in the mesh. ReadObject wraps each of the three readers and turns
 * what they throw into a reported problem and a status. Each reader goes through its whole record
 * before it adds to the mesh.
 */
#include "kit/cgm/g5r_cgm_mesh.h"

#include <exception>
#include <memory>
#include <set>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_rgb.h"
#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_cursor.h"
#include "kit/model/kit_mesh.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_throw_read_error;

namespace {

constexpr std::int32_t kPointSet = 401;
constexpr std::int32_t kTriangleSet = 404;

// The fewest bytes an integer of the record takes: a compact one is at
// least its tag byte.
std::int64_t IntBytes(const g5r_CgmRecordCursor& in)
{
    return (in.Context().flags & g5r_kCgmCompactFlag) != 0 ? 1 : 4;
}

// A 1-based vertex number of the mesh as a vertex index.
int VertexIndex(std::int32_t number, const Kit_mesh& mesh, const char* what)
{
    // Widened before the subtraction, so the lowest 32-bit number cannot overflow. With 8
    // vertices, number 8 gives index 7, while 0 and 9 throw.
    const std::int64_t index = std::int64_t{number} - 1;
    if (index < 0 || index >= std::int64_t{mesh.GetNumVertices()}) {
        g5r_throw_read_error("%s: vertex %d named, %u read", what, number, mesh.GetNumVertices());
    }
    return static_cast<int>(index);
}

// A count and that many entries of a 1-based vertex number and a byte, as
// vertex indices of the mesh.
std::vector<int> ReadVertexNumbers(g5r_CgmRecordCursor& in, const Kit_mesh& mesh, const char* what)
{
    const std::int32_t count = in.ReadInt();
    // An entry takes at least 2 bytes when compact and 5 otherwise. The check stands before the
    // reserve, so a damaged count is caught before memory is asked for it.
    in.CheckCount(count, IntBytes(in) + 1, what);
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        indices.push_back(VertexIndex(in.ReadInt(), mesh, what));
        in.Skip(1);
    }
    return indices;
}

// Runs read on a cursor over the object's data; a missing object or a
// damaged record is noted on the reader and gives g5r_kCgmMeshDamaged.
template <class Read>
int ReadObject(g5r_CgmReader& reader, std::int32_t key, const char* what, Read read)
{
    const g5r_CgmObject* object = reader.LoadObject(key);
    if (object == nullptr) {
        reader.Problem(g5r_format("%s %d: not in the object table", what, key));
        return g5r_kCgmMeshDamaged;
    }
    // The callback's only way to report damage is to throw, as its result is not looked at. Making
    // the cursor is inside the try too.
    try {
        g5r_CgmRecordCursor in(reader, *object);
        read(in);
    } catch (const std::exception& error) {
        reader.Problem(g5r_format("%s %d: ", what, key) + error.what());
        return g5r_kCgmMeshDamaged;
    }
    return 0;
}

}  // namespace

int g5r_CgmMeshReader::ReadVertices(Kit_mesh& mesh, std::int32_t key)
{
    return ReadObject(m_reader, key, "mesh vertices", [&](g5r_CgmRecordCursor& in) {
        const std::int32_t count = in.ReadInt();
        // Per vertex one integer and three 4-byte floats: at least 13 bytes when compact, 16
        // otherwise.
        in.CheckCount(count, IntBytes(in) + 12, "vertices");
        // V integers and one more, not used.
        for (std::int32_t i = 0; i <= count; ++i) in.ReadInt();
        // Points are held back here until the closing doubles are passed, so a record that breaks
        // off leaves no vertices behind.
        std::vector<Kit_pnt> points;
        points.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            const float x = in.ReadFloat();
            const float y = in.ReadFloat();
            const float z = in.ReadFloat();
            points.emplace_back(x, y, z);
        }
        in.SkipDoubles(6);
        for (const Kit_pnt& point : points) mesh.AddVertex(&point, nullptr, nullptr, 0.0f, 0.0f);
    });
}

int g5r_CgmMeshReader::ReadPointSet(Kit_mesh& mesh, std::int32_t key)
{
    return ReadObject(m_reader, key, "mesh point set", [&](g5r_CgmRecordCursor& in) {
        in.Skip(1);
        const std::vector<int> indices = ReadVertexNumbers(in, mesh, "points");
        in.Skip(24);
        // The pointer owns the face until the mesh takes it over, so a throw while it is filled
        // frees it.
        auto face = std::make_unique<Kit_mesh_face>(&mesh);
        for (const int index : indices) face->AddPointIndex(index);
        mesh.AddMeshFace(face.release());
    });
}

int g5r_CgmMeshReader::ReadTriangleSet(Kit_mesh& mesh, std::int32_t key)
{
    return ReadObject(m_reader, key, "mesh triangle set", [&](g5r_CgmRecordCursor& in) {
        in.Skip(5);
        // Entry k - 1 holds the mesh vertex of local number k.
        const std::vector<int> local = ReadVertexNumbers(in, mesh, "local vertices");
        const auto localCount = static_cast<std::int32_t>(local.size());
        const std::int32_t triangles = in.ReadInt();
        // Six integers a triangle: three corners and the three read past below.
        in.CheckCount(triangles, 6 * IntBytes(in), "triangles");
        Kit_MeshIndices corners;
        corners.reserve(static_cast<std::uint32_t>(triangles) * 3);
        for (std::int32_t t = 0; t < triangles; ++t) {
            for (int c = 0; c < 3; ++c) {
                const std::int32_t number = in.ReadInt();
                if (number < 1 || number > localCount) {
                    g5r_throw_read_error("triangle %d names local vertex %d of %d", t, number,
                                         localCount);
                }
                // Two steps lead to the mesh: with local holding 5, 9, 2, a triangle 1, 3, 2 gets
                // the corners 5, 2, 9.
                corners.push_back(local[static_cast<std::size_t>(number - 1)]);
            }
            // Read one by one, since compact integers differ in length and cannot be skipped as a
            // fixed block.
            for (int c = 0; c < 3; ++c) in.ReadInt();
        }
        auto face = std::make_unique<Kit_mesh_face>(&mesh);
        // A set of no triangles still adds its face, left empty.
        if (corners.size() > 0) face->AddTriangles(corners);
        mesh.AddMeshFace(face.release());
    });
}

int g5r_cgm_read_mesh(g5r_CgmReader& reader, Kit_mesh& mesh)
{
    const Kit_SmartPtr<Kit_Info> info = mesh.info();
    if (!info) return g5r_kCgmMeshNoChildren;
    const std::int32_t key = info->GetId();
    const g5r_CgmObject* root = reader.LoadObject(key);
    if (root == nullptr) return g5r_kCgmMeshNoChildren;
    Kit_RGB colour;
    std::int32_t layer = -1;
    // The query looks the key up in the current reader, not in the argument, so both must be the
    // same reader.
    if (g5r_cgm_read_object_color(key, colour, layer) != 0) {
        const std::int32_t* c = g5r_kCgmMeshDefaultColour;
        colour = Kit_RGB(c[0], c[1], c[2], c[3]);
    }
    mesh.SetColor(colour);
    if (root->children.empty()) return g5r_kCgmMeshNoChildren;
    // A copy, so the walk does not depend on the root's own list while further objects are loaded.
    const std::vector<std::int32_t> children = root->children;
    g5r_CgmMeshReader read(reader);
    if (read.ReadVertices(mesh, children.front()) != 0) return g5r_kCgmMeshDamaged;
    int status = g5r_kCgmMeshRead;
    // A set listed again is read once: a root repeating one large set would
    // otherwise multiply the work by the length of its child list.
    std::set<std::int32_t> seen = {children.front()};
    for (std::size_t i = 1; i < children.size(); ++i) {
        const std::int32_t type = reader.GetObjectType(children[i]);
        // Children of other types never enter the set, so repeating one is not reported. For
        // children 7, 8, 8 with 8 a triangle set, the second 8 is reported and the status becomes
        // 1.
        if ((type == kPointSet || type == kTriangleSet) && !seen.insert(children[i]).second) {
            reader.Problem(g5r_format("mesh %d: set %d listed again", key, children[i]));
            status = g5r_kCgmMeshDamaged;
            continue;
        }
        int result = 0;
        if (type == kPointSet) result = read.ReadPointSet(mesh, children[i]);
        if (type == kTriangleSet) result = read.ReadTriangleSet(mesh, children[i]);
        // A damaged set does not end the loop: later sets are still read, and the status stays
        // damaged.
        if (result != 0) status = g5r_kCgmMeshDamaged;
    }
    return status;
}
