// Every drawing of the shared corpus opened through the session and the V5
// reader: each reads, makes one "Drawing" node a sheet, and every sheet
// reads into a drawing. Prints per drawing its sheets, the views of each and
// what the reading reported. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_status_names.h"
#include "kit/drawing_reader/g5r_drawing_sheets.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/support/corpus.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class DrawingCorpusSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(DrawingCorpusSmokeTest, EveryDrawingReadsItsSheets)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".catdrawing") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ScratchFolder work;
    ASSERT_TRUE(g5r_catia_v5_reader_create());
    Kit_ErrorStatus started = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string((work.Path() + "/").c_str()), started);
    ASSERT_NE(api, nullptr);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        kit_reading_diagnostics().Clear();
        Kit_SmartPtr<Kit_MainDoc> document;
        const Kit_ErrorStatus status =
            api->OpenDocument(Kit_string(path.string().c_str()), document);
        EXPECT_EQ(status, kitNoError) << Kit_ErrorStatusToString(status).c_str();
        std::string line;
        int sheets = 0;
        if (document) {
            const Kit_SmartPtr<Kit_Component> component = document->GetRootComponent();
            Kit_SmartPtr<Kit_Node> root;
            if (component) api->ReadComponent(component, root);
            for (int i = 0; root && i < root->GetNumChildren(); ++i) {
                const Kit_SmartPtr<Kit_Node> node =
                    Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(i));
                if (!node || node->GetNodeType() != kitNodeDrawing) continue;
                ++sheets;
                Kit_SmartPtr<Kit_Drawing> drawing;
                EXPECT_EQ(g5r_drw_read_sheets(node->GetDataId(), drawing), 0);
                ASSERT_TRUE(drawing);
                const g5r_DrawingData* data = g5r_drawing_data();
                line += " [" + std::string(drawing->info()->GetName().c_str()) + " " +
                        std::to_string(static_cast<int>(drawing->GetFormatWidth())) + "x" +
                        std::to_string(static_cast<int>(drawing->GetFormatHeight())) + ": " +
                        std::to_string(data ? data->GetViewCount(node->GetDataId()) : 0) +
                        " views, " + std::to_string(drawing->GetViews().size()) + " read]";
            }
            Kit_SmartPtr<Kit_Component> ended = component;
            if (component) api->EndComponent(ended);
        }
        EXPECT_GE(sheets, 1);
        std::printf("%s: %d sheet(s)%s\n", path.filename().string().c_str(), sheets, line.c_str());
        for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
            std::printf("    %s: %s\n", d.stream.c_str(), d.message.c_str());
        api->EndDocument(document);
    }
    Kit_API::EndAPI(api);
    kit_delete_registered_readers();
}

INSTANTIATE_TEST_SUITE_P(, DrawingCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
