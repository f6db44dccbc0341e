// The reader frame on whole documents written by the test writers: a part
// whose CGR container holds one tessellated box reads into that box's
// faces, edges and stored box.
#include <gtest/gtest.h>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/cgr/g5r_cgr_summary.h"
#include "kit/model/kit_mesh_face.h"
#include "tests/support/cgr_corpus.h"
#include "tests/support/cgr_writer.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/v5_part_writer.h"

namespace {

TEST(CgrReaderTest, APartsTessellatedBoxReadsIntoItsFacesAndEdges)
{
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        rivu_test::CgrTestScene scene;
        scene.littleEndian = little;
        scene.bodies.push_back(rivu_test::CgrBoxBody(40, {0, 0, 0}, {10, 20, 30}));
        rivu_test::V5PartSpec part = rivu_test::CubePart();
        part.cgr = rivu_test::WriteCgrContainer(scene);
        const ScratchFolder folder;
        const std::string path = folder.Write("box.CATPart", rivu_test::WriteV5Part(part));
        int status = -1;
        std::string error;
        ASSERT_TRUE(rivu_test::ReadPartTessellation(path, status, error)) << error;
        ASSERT_EQ(status, 0);
        const g5r_CgrReader* reader = g5r_cgr_current();
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->release, 19);
        const g5r_CgrDocumentMeshes meshes = g5r_cgr_document_meshes();
        ASSERT_EQ(meshes.meshes.size(), 1u);
        const g5r_CgrTessellation summary = g5r_cgr_summarise(meshes);
        EXPECT_EQ(summary.faces, 6);
        EXPECT_EQ(summary.triangles, 12);
        EXPECT_EQ(summary.polylines, 12);
        EXPECT_EQ(reader->badIndices, 0);
        const auto stored = g5r_cgr_stored_box();
        ASSERT_TRUE(stored.has_value());
        for (std::size_t k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(summary.box[k], (*stored)[k]);
        EXPECT_DOUBLE_EQ(summary.box[5], 30.0);
        // Faces take their records' ids and kinds; edges their lines.
        const Kit_mesh& mesh = *meshes.meshes[0];
        EXPECT_EQ(g5r_cgr_mesh_id(mesh), 40);
        EXPECT_EQ(mesh.GetFace(0)->GetInfoId(), 41);
        const Kit_mesh_face* curves = mesh.GetFace(mesh.GetNumFaces() - 1);
        ASSERT_EQ(curves->GetNumSubEntities(), 12);
        const auto* info = Kit_Info::CheckedCast(curves->GetSubEntity(0)->get());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetId(), 140);
        Kit_Val curveType;
        ASSERT_EQ(info->GetValue("CurveType", curveType), 0);
        Kit_StatusValue ok;
        EXPECT_EQ(curveType.GetInt(ok), 1);
    }
    g5r_cgr_state().reset();
}

TEST(CgrReaderTest, LayoutFollowsTheCgrStampNotTheSavingRelease)
{
    // A part saved by R28 whose CGR data is stamped 19 reads with the
    // release-19 rules: taken from the saving release, it would be refused
    // (-27). With 300 vertices the strip and fan lengths of release 19 (one
    // escaped byte) differ from the ranged values of 18 (two bytes).
    rivu_test::CgrTestScene scene;
    rivu_test::CgrTestBody body = rivu_test::CgrBoxBody(40, {0, 0, 0}, {10, 20, 30});
    while (body.vertices.size() < 300) body.vertices.push_back({1, 1, 1});
    scene.bodies.push_back(body);
    rivu_test::V5PartSpec part = rivu_test::CubePart();
    part.cgr = rivu_test::WriteCgrContainer(scene);
    const ScratchFolder folder;
    const std::string path = folder.Write("r28.CATPart", rivu_test::WriteV5Part(part));
    int status = -1;
    std::string error;
    ASSERT_TRUE(rivu_test::ReadPartTessellation(path, status, error, 28)) << error;
    ASSERT_EQ(status, 0);
    const g5r_CgrReader* reader = g5r_cgr_current();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->release, 19);
    const g5r_CgrTessellation summary = g5r_cgr_summarise(g5r_cgr_document_meshes());
    EXPECT_EQ(summary.faces, 6);
    EXPECT_EQ(summary.triangles, 12);
    EXPECT_EQ(reader->badIndices, 0);
    g5r_cgr_state().reset();
}

}  // namespace
