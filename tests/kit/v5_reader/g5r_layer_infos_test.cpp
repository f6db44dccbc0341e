// A part whose drafting standard declares layers gets a "LayerInfoSet"
// node, whose set names the layers and carries the filters; a part without
// a standard, or with a standard cut short, reads as before.
#include <gtest/gtest.h>

#include "kit/base/kit_layers.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"
#include "tests/support/std_stream_writer.h"
#include "tests/support/v5_part_writer.h"

namespace {

Kit_SmartPtr<Kit_Node> LayerNode(const Kit_SmartPtr<Kit_Node>& root)
{
    for (int i = 0; root && i < root->GetNumChildren(); ++i) {
        Kit_SmartPtr<Kit_Node> child = Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(i));
        if (child && child->GetNodeType() == kitNodeLayerInfosSet) return child;
    }
    return {};
}

class LayerInfosNodeTest : public v5_reader_test::V5SessionTest {};

TEST_F(LayerInfosNodeTest, TheStandardsLayersReachTheDocumentTree)
{
    rivu_test::V5PartSpec part = rivu_test::CubePart();
    part.standard = rivu_test::WriteStdStream(rivu_test::StdLayersRecords(
        {{0, "General"}, {7, "Sketches"}}, {{"All", "*"}, {"Low", "Layer<=7"}}, 7, "Low"));
    Kit_ErrorStatus status = kitNoError;
    const Kit_SmartPtr<Kit_Node> root = ReadRoot(folder.Write("layers.CATPart",
                                                              rivu_test::WriteV5Part(part)),
                                                 status);
    ASSERT_EQ(status, kitNoError);
    const Kit_SmartPtr<Kit_Node> node = LayerNode(root);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetName().Utf8(), "LayerInfoSet");
    const Kit_SmartPtr<Kit_LayerInfosSet> set = node->GetLayerInfosSet();
    ASSERT_TRUE(set);
    Kit_string name;
    ASSERT_EQ(set->GetLayerName(7, name), kitNoError);
    EXPECT_EQ(name.Utf8(), "Sketches");
    EXPECT_EQ(set->GetDefaultLayer(), 7);
    EXPECT_EQ(set->GetDefaultFilter(), 1);
    EXPECT_EQ(set->GetLayerFilters().size(), 2u);
    End();
}

TEST_F(LayerInfosNodeTest, NoStandardOrACutOneGivesNoNodeOrWhatWasRead)
{
    Kit_ErrorStatus status = kitNoError;
    Kit_SmartPtr<Kit_Node> root = ReadRoot(
        folder.Write("plain.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart())), status);
    ASSERT_EQ(status, kitNoError);
    EXPECT_FALSE(LayerNode(root));
    End();

    // Cut inside the filter list (the last record): the layers are read,
    // the tables are not, and the break is reported.
    rivu_test::V5PartSpec part = rivu_test::CubePart();
    part.standard = rivu_test::WriteStdStream(
        rivu_test::StdLayersRecords({{0, "General"}}, {{"All", "*"}}, 0, "All"));
    part.standard.resize(part.standard.size() - 12);
    kit_reading_diagnostics().Clear();
    root = ReadRoot(folder.Write("cut.CATPart", rivu_test::WriteV5Part(part)), status);
    ASSERT_EQ(status, kitNoError);
    EXPECT_FALSE(LayerNode(root));
    bool reported = false;
    for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
        reported = reported || d.message.find("5 of 6 records") != std::string::npos;
    EXPECT_TRUE(reported);
    End();
}

}  // namespace
