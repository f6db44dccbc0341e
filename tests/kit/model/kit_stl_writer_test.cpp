// The binary STL file of a mesh, byte for byte, and the failures it reports.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/base/kit_base_state.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_model_state.h"
#include "tests/kit/model/model_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes are taken straight from the stream buffer, so whitespace and zero bytes survive. A path
// that cannot be opened gives an empty vector, not an error.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutFloat(Bytes& out, float value)
{
    std::uint32_t bits = 0;
    // Copies the bit pattern, where a cast would convert the value. The shifts then emit the low
    // byte first on any host: 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void PutU32(Bytes& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The expected record: normal, three corners, zero word.
void PutRecord(Bytes& out, std::initializer_list<float> values)
{
    for (float v : values) PutFloat(out, v);
    // Two zero bytes end the record: 12 floats * 4 + 2 = 50 bytes, the factor in the size checks
    // below.
    out.push_back(0);
    out.push_back(0);
}

Kit_MeshIndices Indices(std::initializer_list<int> values)
{
    Kit_MeshIndices out;
    for (int v : values) out.push_back(v);
    return out;
}

class StlWriterTest : public ::testing::Test {
protected:
    // Both states are process-wide, so what one test leaves in them would reach the next.
    void TearDown() override
    {
        kit_model_state().reset();
        Kit_GetBaseState().reset();
    }

    // A unit square in z = 0 as two triangles, and one more vertex that the
    // third triangle puts on the line of two others.
    static Kit_SmartPtr<Kit_mesh> Square()
    {
        Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(kitMeshPositions, 0);
        for (const Kit_pnt& p : {Kit_pnt(0, 0, 0), Kit_pnt(2, 0, 0), Kit_pnt(2, 2, 0),
                                 Kit_pnt(0, 2, 0), Kit_pnt(1, 0, 0)}) {
            mesh->AddVertex(&p, nullptr, nullptr, 0, 0);
        }
        auto* face = new Kit_mesh_face(mesh.get());
        // Indices follow the order of AddVertex. Seen from +z, 0 1 2 runs counter-clockwise and 0
        // 3 2 clockwise, so the two normals are opposite. Vertex 4 stays unused here.
        face->AddTriangles(Indices({0, 1, 2, 0, 3, 2}));
        mesh->AddMeshFace(face);
        return mesh;
    }

    ScratchDir m_dir;
};

TEST_F(StlWriterTest, EmptyMeshIsAHeaderAndAZeroCount)
{
    const std::string path = m_dir.File("empty.stl");
    ASSERT_EQ(Kit_mesh::Create(1, 0)->WriteSTL(Kit_string(path.c_str())), 0);
    Bytes expected(80, ' ');
    PutU32(expected, 0);
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(StlWriterTest, TwoTrianglesByteExact)
{
    const std::string path = m_dir.File("square.stl");
    ASSERT_EQ(Square()->WriteSTL(Kit_string(path.c_str())), 0);
    Bytes expected(80, ' ');
    PutU32(expected, 2);
    // The normal is the cross product of the edges from the first corner, scaled to length 1: (2,
    // 0, 0) x (2, 2, 0) = (0, 0, 4), giving (0, 0, 1).
    PutRecord(expected, {0, 0, 1, 0, 0, 0, 2, 0, 0, 2, 2, 0});
    PutRecord(expected, {0, 0, -1, 0, 0, 0, 0, 2, 0, 2, 2, 0});  // clockwise: downwards
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(StlWriterTest, CollinearTriangleGetsAZeroNormal)
{
    Kit_SmartPtr<Kit_mesh> mesh = Square();
    mesh->GetFace(0)->AddTriangles(Indices({0, 4, 1}));
    // Index 2 because Square() already holds triangles 0 and 1. The edges (1, 0, 0) and (2, 0, 0)
    // have a zero cross product, which must not be divided by its length.
    const Kit_pnt normal = mesh->GetFace(0)->GetTriangleNormal(2);
    EXPECT_EQ(normal.Norm(), 0.0);
}

TEST_F(StlWriterTest, CountIsTheTrianglesWrittenWhenElementsRemain)
{
    Kit_SmartPtr<Kit_mesh> mesh = Square();
    mesh->GetFace(0)->AddTriangleFan(Indices({0, 1, 2, 3}));
    mesh->GetFace(0)->AddTriangleStrip(Indices({0, 1, 2}));
    const std::string path = m_dir.File("partial.stl");
    // A positive result counts the elements left out, here the fan and the strip; the file is
    // written all the same.
    EXPECT_EQ(mesh->WriteSTL(Kit_string(path.c_str())), 2);  // two elements not written
    const Bytes bytes = ReadFile(path);
    // 80 header bytes and a 4-byte count come before the records.
    ASSERT_EQ(bytes.size(), 84u + 2 * 50);
    EXPECT_EQ(bytes[80], 2);  // the two plain triangles, not four elements

    // The fan of four becomes two triangles and the strip of three becomes one, so 2 + 2 + 1 = 5
    // records follow.
    mesh->ExplodeToTriangles();
    EXPECT_EQ(mesh->WriteSTL(Kit_string(path.c_str())), 0);
    EXPECT_EQ(ReadFile(path).size(), 84u + 5 * 50);
}

TEST_F(StlWriterTest, FailuresAreReported)
{
    const std::string missing = m_dir.File("no/such/folder/mesh.stl");
    EXPECT_EQ(Square()->WriteSTL(Kit_string(missing.c_str())), kitErrorOpenOutputFile);
    // Every write to this device fails with "no space left".
    std::error_code ignored;
    // The device does not exist on every system, so the check is skipped without it. The
    // error_code overload keeps the query from throwing.
    if (std::filesystem::is_character_file("/dev/full", ignored) &&
        ::access("/dev/full", W_OK) == 0) {
        EXPECT_EQ(Square()->WriteSTL(Kit_string("/dev/full")), kitErrorOpenOutputFile);
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full", ignored));  // never removed
    }
}

}  // namespace
