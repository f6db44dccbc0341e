// A writer-made drawing read through the session and the V5 reader: one
// "Drawing" node a sheet, each sheet's name, format, standard and blanked
// state, and each view's layout entry found by the view it names. Real
// drawings of the shared corpus: views without a colour of their own show
// black, and read without the kit running, the sheet keeps its size in the
// document's model tables; section callout arrows end on their profile, and
// dimensions keep the value keys of their texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_view.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_val.h"
#include "kit/drawing_reader/g5r_drawing_sheets.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_reading_session.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_record_tables.h"
#include "kit/v5/g5r_v5_state.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "kit/v5_reader/g5r_document_conversion.h"
#include "kit/v5_reader/g5r_document_open.h"
#include "kit/v5_reader/g5r_read_session.h"
#include "tests/support/corpus.h"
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

namespace {

// A drawing of the shared corpus, or empty when no corpus folder holds it.
std::string CorpusDrawing(const char* file)
{
    for (const std::string& folder : rivu_test::CorpusDirectories()) {
        const std::string path = folder + "/" + file;
        if (std::filesystem::exists(path)) return path;
    }
    return {};
}

// The sheets of a corpus drawing read through the kit, kept while the kit
// runs. A file the corpus holds must open and read (a failure otherwise).
class CorpusSheets {
public:
    explicit CorpusSheets(const char* file)
    {
        const std::string path = CorpusDrawing(file);
        m_found = !path.empty();
        if (!m_found) return;
        EXPECT_TRUE(g5r_catia_v5_reader_create());
        Kit_ErrorStatus started = kitNoError;
        m_api = Kit_API::StartAPI(Kit_string((m_work.Path() + "/").c_str()), started);
        if (m_api == nullptr) {
            ADD_FAILURE() << "the kit does not start";
            return;
        }
        if (m_api->OpenDocument(Kit_string(path.c_str()), m_document) != kitNoError) {
            ADD_FAILURE() << path << " does not open";
            return;
        }
        m_component = m_document->GetRootComponent();
        Kit_SmartPtr<Kit_Node> root;
        if (m_api->ReadComponent(m_component, root) != kitNoError || !root) {
            ADD_FAILURE() << path << " does not read";
            return;
        }
        for (int i = 0; i < root->GetNumChildren(); ++i) {
            const Kit_SmartPtr<Kit_Node> node =
                Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(i));
            if (!node || node->GetNodeType() != kitNodeDrawing) continue;
            Kit_SmartPtr<Kit_Drawing> drawing;
            g5r_drw_read_sheets(node->GetDataId(), drawing);
            m_sheets.push_back(drawing);
        }
    }
    ~CorpusSheets()
    {
        m_sheets.clear();
        if (m_api == nullptr) return;
        if (m_component) m_api->EndComponent(m_component);
        if (m_document) m_api->EndDocument(m_document);
        Kit_API::EndAPI(m_api);
        kit_delete_registered_readers();
    }
    CorpusSheets(const CorpusSheets&) = delete;
    CorpusSheets& operator=(const CorpusSheets&) = delete;

    // Whether the corpus holds the file.
    bool Found() const { return m_found; }
    // Every view of every sheet.
    template <class Visit>
    void EachView(Visit visit) const
    {
        for (const Kit_SmartPtr<Kit_Drawing>& sheet : m_sheets)
            for (const Kit_SmartPtr<Kit_View>& view : sheet->GetViews())
                if (view) visit(*view);
    }
    // Every entity of every view of every sheet.
    template <class Visit>
    void EachEntity(Visit visit) const
    {
        EachView([&visit](const Kit_View& view) {
            for (int i = 0; i < view.GetNumEntities(); ++i)
                if (const Kit_SmartPtr<Kit_Entity> entity = view.GetEntity(i)) visit(*entity);
        });
    }

private:
    ScratchFolder m_work;
    bool m_found = false;
    Kit_API* m_api = nullptr;
    Kit_SmartPtr<Kit_MainDoc> m_document;
    Kit_SmartPtr<Kit_Component> m_component;
    std::vector<Kit_SmartPtr<Kit_Drawing>> m_sheets;
};

// Views and dress-up that give no colour of their own show black on a
// sheet: the display attributes know a drawing is being read.
TEST(DrawingDocumentReal, UncolouredViewsAreBlackNotWhite)
{
    const struct {
        const char* file;
        int views;
    } cases[] = {
        {"RahilBabu__Flange-assembly/Drawing1.CATDrawing", 6},
        {"AlexCJH__CATIA-DRAWING-AUTO/templates/STD_A4_TEMPLATE.CATDrawing", 5},
    };
    int read = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CorpusSheets drawing(c.file);
        if (!drawing.Found()) continue;
        ++read;
        int views = 0, black = 0, white = 0;
        drawing.EachView([&](const Kit_View& view) {
            ++views;
            if (!view.info()) return;
            const Kit_RGB colour = view.info()->GetColor();
            const int sum = colour.red() + colour.green() + colour.blue();
            black += colour.red() == 0 && sum == 0 ? 1 : 0;
            white += sum == 3 * 255 ? 1 : 0;
        });
        EXPECT_EQ(views, c.views);
        EXPECT_GT(black, 0);
        EXPECT_EQ(white, 0);
    }
    if (read == 0) GTEST_SKIP() << "no corpus drawing";
}

// Read without the kit running, a sheet's size goes to the document's
// model tables, made for it; the end of the document frees them.
TEST(DrawingDocumentReal, SheetSizeKeptInTheModelTablesWithoutTheKit)
{
    const std::string path = CorpusDrawing("RahilBabu__Flange-assembly/Drawing1.CATDrawing");
    if (path.empty()) GTEST_SKIP() << "no corpus drawing";
    ASSERT_FALSE(Kit_API::IsStarted());
    g5r_read_session_reset();
    std::int32_t kind = 0;
    std::uint8_t isProduct = 0;
    ASSERT_EQ(g5r_open_document_by_kind(path, kind, isProduct), 0);
    ASSERT_EQ(kind, 3);
    ASSERT_EQ(g5r_doc_file_open(path), 0);
    ASSERT_EQ(g5r_convert_document(true), 0);
    ASSERT_EQ(g5r_drw_read_drawing(), 0);
    EXPECT_EQ(kit_current_document(), nullptr);
    Kit_SmartPtr<Kit_Drawing> sheet;
    g5r_drw_read_sheets(0, sheet);
    ASSERT_TRUE(sheet);
    EXPECT_DOUBLE_EQ(sheet->GetFormatWidth(), 420.0);
    const St_model_tables* model = st_current_model_tables(false);
    ASSERT_NE(model, nullptr);
    EXPECT_DOUBLE_EQ(model->values[0], 420.0);
    EXPECT_DOUBLE_EQ(model->values[1], 297.0);
    g5r_end_document();
    EXPECT_EQ(kit_current_document(), nullptr);
    g5r_reader_free_paths();
}

}  // namespace

namespace {

// The end points of the line a symbol geometry holds (a line, or a line
// trimmed), appended.
void LineEnds(const St_curve_entity* geometry, std::vector<Kit_pnt>& ends)
{
    if (geometry == nullptr || geometry->item == nullptr) return;
    const auto* curve =
        geometry->kind == 120 ? static_cast<const St_curve_entity*>(geometry->item) : geometry;
    const St_line* line = nullptr;
    if (curve->kind == 100) {
        line = static_cast<const St_line*>(curve->item);
    } else if (curve->kind == 130 && curve->item != nullptr) {
        const St_curve_entity* basis =
            static_cast<const St_trimmed_curve*>(curve->item)->basis_curve;
        if (basis != nullptr && basis->kind == 100) line = static_cast<const St_line*>(basis->item);
    }
    if (line == nullptr || line->start == nullptr || line->end == nullptr) return;
    ends.emplace_back(line->start->x, line->start->y, 0.0);
    ends.emplace_back(line->end->x, line->end->y, 0.0);
}

// A section callout's two arrows stand at the two ends of its cutting
// profile (the profile's lines chained end to start: the first line's
// start, the last line's end), by their tail or, when the callout attaches
// them so, by their tip. Drawing3 attaches the tails, Flange-assembly the
// tips; the arrows of both are 20 long and turned by 90 degrees.
TEST(DrawingDocumentReal, SectionCalloutArrowsEndOnTheProfile)
{
    int callouts = 0;
    for (const char* file :
         {"Arjun-Posarajah__MECH-2230-Advanced-Engineering-Design/Drawing3.CATDrawing",
          "RahilBabu__Flange-assembly/Drawing1.CATDrawing"}) {
        SCOPED_TRACE(file);
        const CorpusSheets drawing(file);
        if (!drawing.Found()) continue;
        drawing.EachEntity([&](Kit_Entity& entity) {
            Kit_Symbol* symbol = Kit_Symbol::CheckedCast(&entity);
            if (symbol == nullptr || symbol->GetNumLeaders() != 2) return;
            std::vector<Kit_pnt> ends;
            for (int g = 0; g < symbol->GetNumGeometries(); ++g)
                LineEnds(symbol->GetGeometry(g), ends);
            if (ends.empty()) return;
            ++callouts;
            Kit_pnt onProfile[2];
            for (int l = 0; l < 2; ++l) {
                // The leader's polyline: its tip first, its tail last.
                const St_polyline* line = symbol->GetLeader(l)->GetPolylineRecord();
                ASSERT_NE(line, nullptr);
                ASSERT_GT(line->count, 1);
                bool found = false;
                for (const St_coords* end : {line->points[0], line->points[line->count - 1]}) {
                    ASSERT_NE(end, nullptr);
                    const Kit_pnt p(end->x, end->y, 0.0);
                    for (const Kit_pnt& profileEnd : ends) {
                        if (found || (p - profileEnd).Norm() >= 1e-6) continue;
                        found = true;
                        onProfile[l] = p;
                    }
                }
                EXPECT_TRUE(found) << "arrow " << l << " does not touch the profile's ends";
                // 20 long, across the profile.
                const Kit_pnt tip(line->points[0]->x, line->points[0]->y, 0.0);
                const St_coords* tail = line->points[line->count - 1];
                EXPECT_NEAR((Kit_pnt(tail->x, tail->y, 0.0) - tip).Norm(), 20.0, 1e-6);
            }
            // The two arrows stand at the two ends, not both at one.
            EXPECT_GT((onProfile[0] - onProfile[1]).Norm(), 1.0);
        });
    }
    if (callouts == 0) GTEST_SKIP() << "no corpus drawing with a section callout";
}

// Every dimension of a real drawing keeps the value keys its text pieces
// carry (unit, precision, value type) on its text list, and the dimension's
// own precision key.
TEST(DrawingDocumentReal, DimensionsKeepTheirValueKeys)
{
    int dimensions = 0;
    for (const char* file : {"MariusSurduc__Flansa/Drawing1.CATDrawing",
                             "RahilBabu__Flange-assembly/Drawing1.CATDrawing"}) {
        SCOPED_TRACE(file);
        const CorpusSheets drawing(file);
        if (!drawing.Found()) continue;
        drawing.EachEntity([&](Kit_Entity& entity) {
            Kit_Dimension* dimension = Kit_Dimension::CheckedCast(&entity);
            if (dimension == nullptr) return;
            ++dimensions;
            const Kit_SmartPtr<Kit_Info>& keys = dimension->GetTexts().GetInfo();
            ASSERT_TRUE(keys);
            Kit_Val value;
            for (const char* key :
                 {"KitUnit", "KitPrecision", "KitCatiaV5DimensionValueType", "KitOriginalValue"})
                EXPECT_EQ(keys->GetValue(Kit_string(key), value), 0) << key;
            EXPECT_EQ(entity.info()->GetValue(Kit_string("Kit_Precision"), value), 0);
        });
    }
    if (dimensions == 0) GTEST_SKIP() << "no corpus drawing with dimensions";
}

}  // namespace
