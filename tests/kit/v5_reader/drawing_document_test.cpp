// A writer-made drawing read through the session and the V5 reader: one
// "Drawing" node a sheet, each sheet's name, format, standard and blanked
// state, and each view's layout entry found by the view it names.
#include <gtest/gtest.h>

#include <string>

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/drawing_reader/g5r_drawing_sheets.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/support/drawing_document_writer.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/v5_container_writer.h"

namespace {

std::string Text(const Kit_Info& info, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (info.GetValue(Kit_string(key), value) != 0) return {};
    return value.GetString(status).c_str();
}

TEST(DrawingDocument, ReadsItsSheetsAndViewsThroughTheReader)
{
    ScratchFolder work;
    const std::string path = work.Path() + "/Sheets.CATDrawing";
    rivu_test::WriteFile(path, rivu_test::WriteV5Drawing(rivu_test::TypicalDrawing()));
    ASSERT_TRUE(g5r_catia_v5_reader_create());
    Kit_ErrorStatus started = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string((work.Path() + "/").c_str()), started);
    ASSERT_NE(api, nullptr);
    kit_reading_diagnostics().Clear();
    Kit_SmartPtr<Kit_MainDoc> document;
    ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
    const Kit_SmartPtr<Kit_Component> component = document->GetRootComponent();
    Kit_SmartPtr<Kit_Node> root;
    ASSERT_EQ(api->ReadComponent(component, root), kitNoError);
    ASSERT_TRUE(root);

    std::vector<Kit_SmartPtr<Kit_Drawing>> sheets;
    for (int i = 0; i < root->GetNumChildren(); ++i) {
        const Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(i));
        if (!node || node->GetNodeType() != kitNodeDrawing) continue;
        EXPECT_EQ(node->GetName(), Kit_string("Drawing"));
        Kit_SmartPtr<Kit_Drawing> drawing;
        EXPECT_EQ(g5r_drw_read_sheets(node->GetDataId(), drawing), 0);
        sheets.push_back(drawing);
    }
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(g5r_drw_sheet_count(), 2);
    EXPECT_TRUE(g5r_drw_present());
    const Kit_Info& first = *sheets[0]->info();
    const Kit_Info& second = *sheets[1]->info();
    EXPECT_EQ(first.GetName(), Kit_string("Main"));
    EXPECT_EQ(second.GetName(), Kit_string("Sheet.2"));
    EXPECT_DOUBLE_EQ(sheets[0]->GetFormatWidth(), 297.0);
    EXPECT_DOUBLE_EQ(sheets[0]->GetFormatHeight(), 210.0);
    EXPECT_DOUBLE_EQ(sheets[1]->GetFormatWidth(), 420.0);
    EXPECT_EQ(Text(first, "Standard"), "ISO");
    EXPECT_EQ(Text(second, "Format"), "A3 ISO");
    EXPECT_EQ(first.GetBlankedStatus(), 1);
    EXPECT_EQ(second.GetBlankedStatus(), 0);

    // The layout entries are listed backwards: each view still finds its own.
    const g5r_DrawingData& data = *g5r_drawing_data();
    ASSERT_EQ(data.GetViewCount(0), 3);
    ASSERT_EQ(data.GetViewCount(1), 1);
    const struct {
        int sheet, view;
        double x, y, scale, originX;
    } expected[] = {{0, 0, 10, 20, 1, 0},
                    {0, 1, 110, 20, 2, 0},
                    {0, 2, 10, 120, 1, -45},
                    {1, 0, 200, 100, 1, 0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(std::to_string(e.sheet) + "/" + std::to_string(e.view));
        const g5r_DrwViewRecord* record = data.GetViewRecord(e.sheet, e.view);
        ASSERT_NE(record, nullptr);
        EXPECT_GT(record->viewObject, 2);
        EXPECT_EQ(record->layoutObject, record->viewObject + 1);
        EXPECT_DOUBLE_EQ(record->position.x, e.x);
        EXPECT_DOUBLE_EQ(record->position.y, e.y);
        EXPECT_DOUBLE_EQ(record->placement.GetScale(), e.scale);
        EXPECT_DOUBLE_EQ(record->placement.GetOrigin().x, e.originX);
    }
    for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
        ADD_FAILURE() << d.stream << ": " << d.message;

    Kit_SmartPtr<Kit_Component> ended = component;
    api->EndComponent(ended);
    api->EndDocument(document);
    Kit_API::EndAPI(api);
    kit_delete_registered_readers();
    EXPECT_FALSE(g5r_drw_present());
}

}  // namespace
