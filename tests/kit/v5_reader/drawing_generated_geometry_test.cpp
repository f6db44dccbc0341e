// Writer-made drawings read through the session as the listing reads them
// (open, read the component, each drawing node's sheet): a view's generated
// items arrive as curves of the view, counted by kind in the view's tally;
// the geometry stream is found under the drawing container or beside it,
// and a drawing without one reads without generated geometry; conversions
// that cannot go on fail the read with the reason; both byte orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/drawing_document_writer.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/v5_container_writer.h"

namespace {

using rivu_test::DrawingDocumentSpec;

// What one view of a read drawing holds.
struct ViewRead {
    // Stays -1 for a view without an info object. The same number is then used to look up the
    // view's tally.
    int id = -1;
    // Filled in annotation order, so the tests compare sequence as well as content: {100, 100,
    // 130} means two lines and then a trimmed curve.
    std::vector<int> curveKinds;  // inner kind of every curve record
    int entities = 0;
    g5r_DrwViewTally tally;
    // Tells a view whose tally was not found from one whose counts are all zero, since tally keeps
    // its default value in both cases.
    bool tallied = false;
    std::string operatorName;
};

// What is left of a read once the kit has ended. Both statuses start at kitNoError, and read is
// assigned only after the open succeeded, so a failed open shows in opened alone. Check opened
// before relying on read.
struct DrawingRead {
    Kit_ErrorStatus opened = kitNoError;
    Kit_ErrorStatus read = kitNoError;
    int sheets = 0;
    std::vector<ViewRead> views;
    std::vector<std::string> diagnostics;

    // Matches a fragment anywhere in a message, so expected texts can leave out counts or file
    // names around them.
    bool Said(const std::string& text) const
    {
        for (const std::string& d : diagnostics)
            if (d.find(text) != std::string::npos) return true;
        return false;
    }
};

std::string InfoText(const Kit_Info& info, const char* key)
{
    // GetValue answers 0 on success; a missing key gives an empty string. The text is copied into
    // the returned std::string, so it does not depend on the local value.
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (info.GetValue(Kit_string(key), value) != 0) return {};
    return value.GetString(status).c_str();
}

// Reads the document the way the tree listing does and keeps what each view
// holds before the component ends.
DrawingRead ReadDrawing(const std::vector<std::uint8_t>& bytes)
{
    DrawingRead out;
    // Declared before the document handle, so the folder and the file in it are still there when
    // that handle is destroyed.
    ScratchFolder work;
    const std::string path = work.Path() + "/Generated.CATDrawing";
    rivu_test::WriteFile(path, bytes);
    // The reader is created before the kit starts and deleted after the kit has ended, which lets
    // each call begin afresh; the tests call this function several times in one process.
    EXPECT_TRUE(g5r_catia_v5_reader_create());
    Kit_ErrorStatus started = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string((work.Path() + "/").c_str()), started);
    // An ASSERT macro returns without a value and cannot be used in a function that returns one,
    // hence the EXPECT followed by a plain early return.
    EXPECT_NE(api, nullptr);
    if (api == nullptr) return out;
    // The diagnostics list is shared by successive reads. Without this, messages of the
    // little-endian pass would still be there in the big-endian one and break its check for
    // exactly one message.
    kit_reading_diagnostics().Clear();
    Kit_SmartPtr<Kit_MainDoc> document;
    out.opened = api->OpenDocument(Kit_string(path.c_str()), document);
    if (out.opened == kitNoError && document) {
        const Kit_SmartPtr<Kit_Component> component = document->GetRootComponent();
        Kit_SmartPtr<Kit_Node> root;
        out.read = api->ReadComponent(component, root);
        // The root is tested in the loop condition, so a read that gives no root ends with zero
        // sheets and still reaches the clean-up below.
        for (int i = 0; root && i < root->GetNumChildren(); ++i) {
            const Kit_SmartPtr<Kit_Node> node =
                Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(i));
            if (!node || node->GetNodeType() != kitNodeDrawing) continue;
            const Kit_SmartPtr<Kit_Drawing> sheet = node->GetDrawing();
            if (!sheet) continue;
            ++out.sheets;
            for (const Kit_SmartPtr<Kit_View>& view : sheet->GetViews()) {
                if (!view) continue;
                ViewRead read;
                read.id = view->info() ? view->info()->GetId() : -1;
                if (view->info()) read.operatorName = InfoText(*view->info(), "ViewOperator");
                for (int a = 0; a < view->GetNumAnnotations(); ++a) {
                    const St_kind_select* set = view->GetAnnotation(a);
                    // The item may be cast to a curve entity only when the select's kind is 120.
                    // The kind recorded next is that of the curve inside it, such as 100 or 130.
                    if (set == nullptr || set->kind != 120 || set->item == nullptr) continue;
                    read.curveKinds.push_back(static_cast<const St_curve_entity*>(set->item)->kind);
                }
                read.entities = view->GetNumEntities();
                if (const g5r_DrwViewTally* tally = g5r_drw_view_tally(read.id)) {
                    // Copied by value because the tests look at it after the component, the
                    // document and the kit have ended.
                    read.tally = *tally;
                    read.tallied = true;
                }
                out.views.push_back(read);
            }
        }
        Kit_SmartPtr<Kit_Component> ended = component;
        api->EndComponent(ended);
    }
    // Gathered outside the branch above, so the messages of a failed open or read are kept too;
    // the failure tests depend on them.
    for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
        out.diagnostics.push_back(d.message);
    api->EndDocument(document);
    Kit_API::EndAPI(api);
    kit_delete_registered_readers();
    return out;
}

TEST(DrawingGeneratedGeometry, ItemsArriveAsCurvesCountedByKindInBothByteOrders)
{
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        // WriteV5Drawing needs no rivu_test prefix: it is found through the namespace of its
        // argument's type.
        const DrawingRead read = ReadDrawing(WriteV5Drawing(rivu_test::GeneratedDrawing(little)));
        ASSERT_EQ(read.opened, kitNoError);
        ASSERT_EQ(read.read, kitNoError);
        ASSERT_EQ(read.sheets, 1);
        ASSERT_EQ(read.views.size(), 1u);
        const ViewRead& view = read.views[0];
        EXPECT_GT(view.id, 2);
        // The circle arrives trimmed to its range.
        EXPECT_EQ(view.curveKinds, (std::vector<int>{100, 100, 130}));
        ASSERT_TRUE(view.tallied) << "the tally is kept by the view's info id";
        EXPECT_EQ(view.tally.Count(g5r_DrwElement::Line), 2);
        // Counted by what the item is, not by the record it arrives in: the circle has curve kind
        // 130 but adds to Circle, and Curve stays 0.
        EXPECT_EQ(view.tally.Count(g5r_DrwElement::Circle), 1);
        EXPECT_EQ(view.tally.Count(g5r_DrwElement::Curve), 0);
        EXPECT_EQ(view.tally.Count(g5r_DrwElement::DimensionListed), 1);
        EXPECT_EQ(view.tally.Count(g5r_DrwElement::Text), 2);
        EXPECT_EQ(view.operatorName, "Section");
        ASSERT_EQ(read.diagnostics.size(), 1u);
        EXPECT_NE(read.diagnostics[0].find("1 of 1 dimensions read but not built"),
                  std::string::npos)
            << read.diagnostics[0];
    }
}

TEST(DrawingGeneratedGeometry, ItemsWithoutColourOrCurveAreLeftOut)
{
    DrawingDocumentSpec spec = rivu_test::GeneratedDrawing();
    // A reference into the spec, so the assignment below changes the drawing that gets written. Of
    // the five items, tag 10 gives the line and tag 20 the trimmed circle; the second, third and
    // fourth are dropped, leaving {100, 130}.
    auto& items = spec.sheets[0].views[0].generated;
    // No colour; hidden; a tag the stream lacks.
    items = {{10}, {11, 1, false}, {10, 1, true, true}, {99}, {20}};
    const DrawingRead read = ReadDrawing(WriteV5Drawing(spec));
    ASSERT_EQ(read.views.size(), 1u);
    EXPECT_EQ(read.views[0].curveKinds, (std::vector<int>{100, 130}));
    EXPECT_EQ(read.views[0].tally.Count(g5r_DrwElement::Line), 1);
    EXPECT_EQ(read.views[0].tally.Count(g5r_DrwElement::Circle), 1);
    // What CATIA hides is left out unsaid; the tag the stream lacks is said.
    const auto said = std::find_if(
        read.diagnostics.begin(), read.diagnostics.end(),
        [](const std::string& d) { return d.find("generated items") != std::string::npos; });
    // Must stop here when nothing matched, as the iterator is dereferenced in the next checks.
    ASSERT_NE(said, read.diagnostics.end());
    // The 5 counts the whole list, including the uncoloured and hidden items, while the 1 is tag
    // 99 alone.
    EXPECT_NE(said->find("1 of the 5 generated items"), std::string::npos) << *said;
    EXPECT_NE(said->find("(1 not in the geometry stream)"), std::string::npos) << *said;
}

TEST(DrawingGeneratedGeometry, GeometryStreamUnderOrBesideTheDrawingOrNone)
{
    struct Case {
        const char* what;
        bool beside;
        bool withGeometry;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"type 10 under the drawing container", false, true, {100, 100, 130}},
        {"type 7 beside it", true, true, {100, 100, 130}},
        {"none", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingDocumentSpec spec = rivu_test::GeneratedDrawing();
        spec.cgmBesideDrawing = c.beside;
        // An empty cgm stands for a drawing without a geometry stream; the read must still
        // succeed, with no curves.
        if (!c.withGeometry) spec.cgm.clear();
        const DrawingRead read = ReadDrawing(WriteV5Drawing(spec));
        ASSERT_EQ(read.read, kitNoError);
        ASSERT_EQ(read.views.size(), 1u);
        EXPECT_EQ(read.views[0].curveKinds, c.kinds);
        // Two lines and one circle make 3, the number of curve kinds expected; without geometry
        // both sides are 0.
        EXPECT_EQ(read.views[0].tally.Count(g5r_DrwElement::Line) +
                      read.views[0].tally.Count(g5r_DrwElement::Circle),
                  static_cast<int>(c.kinds.size()));
        // The dress-up is read whatever the geometry.
        EXPECT_EQ(read.views[0].tally.Count(g5r_DrwElement::DimensionListed), 1);
    }
}

TEST(DrawingGeneratedGeometry, ConversionFailuresStopTheReadWithTheirReason)
{
    struct Case {
        const char* what;
        DrawingDocumentSpec spec;
        const char* said;
    };
    DrawingDocumentSpec noSpec = rivu_test::GeneratedDrawing();
    noSpec.drawingContainerBytes = std::vector<std::uint8_t>{1, 2, 3, 4};
    DrawingDocumentSpec shortGeometry = rivu_test::GeneratedDrawing();
    // Three bytes are left, so the header cannot be complete. The next case expects the same
    // message by another route: its stream keeps its size but holds a length that is too large.
    shortGeometry.cgm.resize(3);
    DrawingDocumentSpec longText = rivu_test::GeneratedDrawing();
    longText.cgm[8] = 0x7F;  // the version text's length runs past the stream
    DrawingDocumentSpec oldRelease = rivu_test::GeneratedDrawing();
    // Same layout and same single object as the bad table case below, but another version text,
    // and here the header itself must be refused.
    oldRelease.cgm = rivu_test::CgmStreamWriter(rivu_test::CgmLayout::R6, "  V5R8-JMA:112007")
                         .Add({100, 10, {}, {}})
                         .Build();
    DrawingDocumentSpec badTable = rivu_test::GeneratedDrawing();
    // Declares 100000 objects and adds one, so the header passes and the failure comes from the
    // object table.
    badTable.cgm = rivu_test::CgmStreamWriter(rivu_test::CgmLayout::R6, "  V5R19-JMA:112007")
                       .Declared(100000)
                       .Add({100, 10, {}, {}})
                       .Build();
    const Case cases[] = {
        {"no spec stream", noSpec, "its spec stream does not read"},
        {"geometry stream cut in its header", shortGeometry, "too short for its header"},
        {"geometry version text past the end", longText, "too short for its header"},
        {"geometry stream of a release refused", oldRelease, "header is refused (status -27)"},
        {"geometry object table unreadable", badTable, "object table does not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawingRead read = ReadDrawing(WriteV5Drawing(c.spec));
        // The status starts at kitNoError and is set only after a successful open, so a failure
        // here also shows that the document opened and the conversion was what stopped.
        EXPECT_NE(read.read, kitNoError);
        EXPECT_EQ(read.sheets, 0);
        EXPECT_TRUE(read.Said(c.said))
            << (read.diagnostics.empty() ? std::string("nothing said") : read.diagnostics[0]);
    }
}

}  // namespace
