// Every drawing of the shared corpus opened through the session and the V5
// reader, as `probe --tree` reads it: each reads, makes one "Drawing" node a
// sheet, every sheet reads into a drawing with its views. Prints per drawing
// and per release the sheets, the views and what the views hold by kind
// (dimensions listed and built apart). Each view's generated geometry must
// lie within the polylines of the tessellation stored with the view (1 % of
// their box's diagonal) where the view keeps them; against the 2D box CATIA
// stored with the generation the views are counted (within, not). Skipped
// when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_view.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_status_names.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_points.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_header.h"
#include "kit/records/st_kind_table.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/support/corpus.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Count closes the enumeration, so its value is the number of kinds. It sizes kTitles and the
// tallies: a title too many does not compile, but a missing one leaves a null pointer that Row and
// Header would read, so a new kind needs its title here.
constexpr int kKinds = static_cast<int>(g5r_DrwElement::Count);

// Column titles, in g5r_DrwElement order.
constexpr std::array<const char*, kKinds> kTitles = {
    "lines", "circles", "curves", "points", "texts",  "dims", "built", "callouts",
    "axis",  "centre",  "thread", "fills",  "arrows", "pics", "genrep"};

// Counts of one drawing, and by Add also of a release and of the whole corpus; Row prints all
// three in the same way.
struct Tally {
    int files = 0;
    int read = 0;
    int sheets = 0;
    int views = 0;
    std::array<int, kKinds> counts{};
    // Views with stored tessellation, and those whose geometry lies in it.
    int genRepViews = 0;
    // Raised only together with genRepViews, so the row can show the two as a fraction.
    int genRepWithin = 0;
    // Views with geometry and a stored generation box, and those within it.
    int boxedViews = 0;
    // Also at most boxedViews, but a view outside its generation box is only listed, where one
    // outside its tessellation fails the test.
    int boxedWithin = 0;

    // Sums field by field; a field added to Tally must be added here too, or it stays 0 in the
    // rows per release and in the total.
    void Add(const Tally& other)
    {
        files += other.files;
        read += other.read;
        sheets += other.sheets;
        views += other.views;
        for (int k = 0; k < kKinds; ++k) counts[k] += other.counts[k];
        genRepViews += other.genRepViews;
        genRepWithin += other.genRepWithin;
        boxedViews += other.boxedViews;
        boxedWithin += other.boxedWithin;
    }
};

// Drawings of the manifest by path, with their release ("R21").
std::map<std::string, std::string> ManifestDrawings(const fs::path& directory)
{
    std::map<std::string, std::string> drawings;
    std::ifstream in(directory / "MANIFEST.tsv");
    std::string line;
    // Drops the manifest's line of column titles.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t')) fields.push_back(cell);
        // Column 0 is the path, 6 the format and 7 the release it was saved in. Rows too short to
        // have column 7 are passed over, which keeps the indexing in range.
        if (fields.size() < 8 || fields[6] != "CATDrawing") continue;
        const std::string& save = fields[7];  // "V5R21SP0HF0"
        const std::size_t sp = save.find("SP");
        // For "V5R21SP0HF0" the "SP" stands at 5, so substr(2, 3) gives "R21". With no "SP", or
        // with nothing between "V5" and it, the release becomes "?" and the drawing is still
        // tested.
        drawings[fields[0]] = save.size() > 2 && sp != std::string::npos && sp > 2
                                  ? save.substr(2, sp - 2)
                                  : std::string("?");
    }
    return drawings;
}

// The extent of the view's curves (generated items, 2D features, threads)
// sampled to 0.01, in the view's own coordinates: x min, x max, y min, y max.
bool GeometryBox(const Kit_View& view, double box[4])
{
    // The box starts inside out, so that the first point sets all four sides. If no point is found
    // it stays so, and the false result tells the caller not to use it.
    box[0] = box[2] = 1e300;
    box[1] = box[3] = -1e300;
    bool any = false;
    for (int i = 0; i < view.GetNumAnnotations(); ++i) {
        const St_kind_select* record = view.GetAnnotation(i);
        // Only records of kind 120 that carry an item are taken as curves; the cast to
        // St_curve_entity below rests on this check.
        if (record == nullptr || record->kind != 120 || record->item == nullptr) continue;
        auto* polyline = st_make<St_polyline>();
        // The box is taken from the sampled points, so for a curved item it can fall short of the
        // true extent by about the sampling tolerance.
        st_curve_points_tol(static_cast<const St_curve_entity*>(record->item), polyline, 0.01, 0);
        for (int p = 0; p < polyline->count; ++p) {
            const St_coords* point = polyline->points[p];
            if (point == nullptr) continue;
            any = true;
            box[0] = std::min(box[0], point->x);
            box[1] = std::max(box[1], point->x);
            box[2] = std::min(box[2], point->y);
            box[3] = std::max(box[3], point->y);
        }
        // Each curve gets a polyline of its own, freed here under kind 101 once its points have
        // gone into the box.
        st_free_entity(101, polyline);
    }
    return any;
}

// Whether the box lies within the other (x0, y0, x1, y1) widened by 1 % of
// its diagonal.
bool Within(const double box[4], const double minX, const double minY, const double maxX,
            const double maxY)
{
    // The slack is the same on all four sides. For a box of 300 by 400 the diagonal is 500 and the
    // slack 5, so an x range from 0 to 300 accepts geometry from -5 to 305.
    const double slack = 0.01 * std::hypot(maxX - minX, maxY - minY);
    // The two boxes are ordered differently: box holds x min, x max, y min, y max, while the other
    // comes as its lower and then its upper corner.
    return box[0] >= minX - slack && box[1] <= maxX + slack && box[2] >= minY - slack &&
           box[3] <= maxY + slack;
}

// Formats one line of the table: label, totals, a column for each kind and the two fractions. Its
// widths must be kept in step with Header.
std::string Row(const std::string& label, const Tally& t)
{
    char head[160];
    // The label is padded and also cut to 44 characters, so that a long file name cannot shift the
    // columns.
    std::snprintf(head, sizeof head, "%-44.44s %5d %5d %6d", label.c_str(), t.read, t.sheets,
                  t.views);
    std::string row = head;
    for (int k = 0; k < kKinds; ++k) {
        char cell[16];
        // A column is as wide as its title but at least 6: "dims" takes 6 and "callouts" 8. Header
        // gets the same widths from "%6s", which pads short titles and lets longer ones run on.
        std::snprintf(cell, sizeof cell, " %*d",
                      std::max(6, static_cast<int>(std::string(kTitles[k]).size())), t.counts[k]);
        row += cell;
    }
    char tail[64];
    // Views within over views compared, first for the tessellation and then for the generation
    // box; "0/0" means that no view could be compared.
    std::snprintf(tail, sizeof tail, "  genrep %d/%d  box %d/%d", t.genRepWithin, t.genRepViews,
                  t.boxedWithin, t.boxedViews);
    return row + tail;
}

// Builds the title line for the rows that Row makes, with the kinds in the order of kTitles.
std::string Header()
{
    char head[160];
    std::snprintf(head, sizeof head, "%-44s %5s %5s %6s", "drawing", "read", "sheet", "views");
    std::string row = head;
    for (const char* title : kTitles) {
        char cell[16];
        std::snprintf(cell, sizeof cell, " %6s", title);
        row += cell;
    }
    return row + "  (views within the stored tessellation / the generation box)";
}

class DrawingCorpusSmokeTest : public testing::TestWithParam<std::string> {};

// Reads each drawing of the manifest in one session, prints its row and adds it to its release.
// Expectations are used inside the loop, so a drawing that fails does not keep the later ones from
// being read.
TEST_P(DrawingCorpusSmokeTest, EveryDrawingReadsItsSheetsAndViews)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    const std::map<std::string, std::string> drawings = ManifestDrawings(directory);
    // A corpus directory may hold parts and products only; that counts as skipped, not as failed.
    if (drawings.empty()) GTEST_SKIP() << "no drawing in " << directory;
    ScratchFolder work;
    ASSERT_TRUE(g5r_catia_v5_reader_create());
    Kit_ErrorStatus started = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string((work.Path() + "/").c_str()), started);
    ASSERT_NE(api, nullptr);
    std::map<std::string, Tally> releases;
    std::printf("%s\n", Header().c_str());
    // The map is ordered by path, so the rows come in the same order on each run.
    for (const auto& [file, release] : drawings) {
        SCOPED_TRACE(file);
        Tally tally;
        tally.files = 1;
        // Cleared for each drawing, so that the reports printed below its row are its own.
        kit_reading_diagnostics().Clear();
        Kit_SmartPtr<Kit_MainDoc> document;
        const Kit_ErrorStatus status =
            api->OpenDocument(Kit_string((directory / file).string().c_str()), document);
        EXPECT_EQ(status, kitNoError) << Kit_ErrorStatusToString(status).c_str();
        // Lines about views outside their generation box are kept back until the drawing's row has
        // been printed, so that they stand below it.
        std::vector<std::string> outside;
        if (document) {
            const Kit_SmartPtr<Kit_Component> component = document->GetRootComponent();
            Kit_SmartPtr<Kit_Node> root;
            // A document without a root component is turned into an error status, so that the
            // expectation below reports it. The root then stays null and the loop over the sheets
            // does not run.
            const Kit_ErrorStatus read =
                component ? api->ReadComponent(component, root) : kitErrorNullPointer;
            EXPECT_EQ(read, kitNoError) << Kit_ErrorStatusToString(read).c_str();
            for (int i = 0; root && i < root->GetNumChildren(); ++i) {
                const Kit_SmartPtr<Kit_Node> node =
                    Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(i));
                // Other nodes may stand beside the sheets under the root and are passed over.
                if (!node || node->GetNodeType() != kitNodeDrawing) continue;
                const Kit_SmartPtr<Kit_Drawing> sheet = node->GetDrawing();
                // A drawing node whose sheet is null is a failure, but the other sheets are still
                // read.
                EXPECT_TRUE(sheet) << "sheet " << node->GetDataId() << " not read";
                if (!sheet) continue;
                ++tally.sheets;
                for (const Kit_SmartPtr<Kit_View>& view : sheet->GetViews()) {
                    if (!view) continue;
                    ++tally.views;
                    // The info's id is the key under which the reader keeps its tally for the
                    // view. A view without info or without a tally is counted as a view but adds
                    // nothing by kind and is not compared with a box.
                    const Kit_SmartPtr<Kit_Info> info = view->info();
                    const g5r_DrwViewTally* counts =
                        info ? g5r_drw_view_tally(info->GetId()) : nullptr;
                    if (counts == nullptr) continue;
                    for (int k = 0; k < kKinds; ++k) tally.counts[k] += counts->counts[k];
                    double box[4];
                    // A view without curves, one with texts only for example, has no extent and is
                    // left out of both comparisons.
                    if (!GeometryBox(*view, box)) continue;
                    const std::string name = info ? info->GetName().Utf8() : std::string();
                    if (counts->hasGenRepBox) {
                        ++tally.genRepViews;
                        // The stored tessellation is the strict check: geometry outside it fails
                        // the test, with the view's name in the message.
                        const bool within = Within(box, counts->genRepMin[0], counts->genRepMin[1],
                                                   counts->genRepMax[0], counts->genRepMax[1]);
                        tally.genRepWithin += within ? 1 : 0;
                        EXPECT_TRUE(within)
                            << "view \"" << name << "\": geometry outside its stored tessellation";
                    }
                    if (counts->hasGenerationBox) {
                        // The four values are the lower corner and then the upper one, the order
                        // in which Within takes them.
                        const double* b = counts->generationBox;
                        ++tally.boxedViews;
                        if (Within(box, b[0], b[1], b[2], b[3])) {
                            ++tally.boxedWithin;
                        } else {
                            char text[200];
                            // The geometry's box is printed as corners, hence the order 0, 2, 1,
                            // 3. A view name too long for the buffer cuts the message short, as
                            // snprintf never writes past the given size.
                            std::snprintf(text, sizeof text,
                                          "view \"%s\": geometry (%g, %g)-(%g, %g) outside its "
                                          "generation box (%g, %g)-(%g, %g)",
                                          name.c_str(), box[0], box[2], box[1], box[3], b[0], b[1],
                                          b[2], b[3]);
                            outside.push_back(text);
                        }
                    }
                }
            }
            // One sheet is enough for the drawing to count as read; the check of read against
            // files at the end relies on this being 0 or 1.
            tally.read = tally.sheets > 0 ? 1 : 0;
            Kit_SmartPtr<Kit_Component> ended = component;
            // Ended only after the sheets and views have been gone through, since they were read
            // with this component.
            if (component) api->EndComponent(ended);
        }
        EXPECT_GE(tally.sheets, 1) << "the drawing gives no sheet";
        std::printf("%s\n", Row(release + " " + fs::path(file).filename().string(), tally).c_str());
        for (const std::string& line : outside) std::printf("    %s\n", line.c_str());
        for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
            std::printf("    %s: %s\n", d.stream.c_str(), d.message.c_str());
        api->EndDocument(document);
        // The row shows the drawing alone; its numbers go into the release's tally here, and from
        // there into the total after the loop.
        releases[release].Add(tally);
    }
    Tally total;
    std::printf("per release:\n");
    for (const auto& [release, tally] : releases) {
        std::printf("%s\n",
                    Row(release + " (" + std::to_string(tally.files) + " files)", tally).c_str());
        total.Add(tally);
    }
    std::printf("%s\n", Row("all (" + std::to_string(total.files) + " files)", total).c_str());
    // Holds only if each drawing gave at least one sheet, so it sums up the checks made in the
    // loop.
    EXPECT_EQ(total.read, total.files);
    // The session ends before the registered readers are deleted, the reverse of the order in
    // which they were set up.
    Kit_API::EndAPI(api);
    kit_delete_registered_readers();
}

// The texts of every dimension of a drawing, view by view in reading
// order, each dimension's texts joined by " | "; with the read option that
// picks the road the dimensions are built on.
std::vector<std::string> DimensionTexts(Kit_API& api, const fs::path& file, int sourceMode)
{
    std::vector<std::string> texts;
    Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    if (options == nullptr) return texts;
    // The mode found on entry is kept and put back at the end, so the two calls the test makes for
    // a drawing do not affect each other or what follows.
    const std::uint8_t kept = options->dimensionSourceMode;
    // Must be set before the document is opened, as the dimensions are built while it is read.
    options->dimensionSourceMode = static_cast<std::uint8_t>(sourceMode);
    Kit_SmartPtr<Kit_MainDoc> document;
    if (api.OpenDocument(Kit_string(file.string().c_str()), document) == kitNoError && document) {
        const Kit_SmartPtr<Kit_Component> component = document->GetRootComponent();
        Kit_SmartPtr<Kit_Node> root;
        if (component) api.ReadComponent(component, root);
        for (int i = 0; root && i < root->GetNumChildren(); ++i) {
            const Kit_SmartPtr<Kit_Node> node =
                Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(i));
            if (!node || node->GetNodeType() != kitNodeDrawing) continue;
            const Kit_SmartPtr<Kit_Drawing> sheet = node->GetDrawing();
            if (!sheet) continue;
            for (const Kit_SmartPtr<Kit_View>& view : sheet->GetViews()) {
                // The order of this walk matters: the test pairs the dimensions of two readings by
                // their position in the list. A null view gives no turn of the loop.
                for (int e = 0; view && e < view->GetNumEntities(); ++e) {
                    const Kit_SmartPtr<Kit_Entity> entity = view->GetEntity(e);
                    const Kit_Dimension* dimension =
                        entity ? Kit_Dimension::CheckedCast(entity.get()) : nullptr;
                    // Entities of other kinds are passed over and leave no gap in the list.
                    if (dimension == nullptr) continue;
                    std::string joined;
                    const Kit_AnnotationTextList& list = dimension->GetTexts();
                    for (int t = 0; t < list.GetNumTexts(); ++t)
                        joined += (t ? " | " : "") + list.GetText(t).GetString().Utf8();
                    texts.push_back(joined);
                }
            }
        }
        Kit_SmartPtr<Kit_Component> ended = component;
        if (component) api.EndComponent(ended);
    }
    // A failed opening may leave no document, and then there is nothing to end; the option below
    // is still put back.
    if (document) api.EndDocument(document);
    options->dimensionSourceMode = kept;
    return texts;
}

// Every dimension of every drawing is built on both roads: from the V4
// element it stands on (the default) and by its type from the V5 data. Each
// built dimension shows a text, and where both roads build a dimension its
// texts must read the same. Prints per release the dimensions built on each
// road and how many agree, and every pair that does not.
TEST_P(DrawingCorpusSmokeTest, DimensionsReadTheSameOnBothRoads)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    const std::map<std::string, std::string> drawings = ManifestDrawings(directory);
    if (drawings.empty()) GTEST_SKIP() << "no drawing in " << directory;
    ScratchFolder work;
    ASSERT_TRUE(g5r_catia_v5_reader_create());
    Kit_ErrorStatus started = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string((work.Path() + "/").c_str()), started);
    ASSERT_NE(api, nullptr);
    // Dimensions built from the element, those built by type, the pairs that agree and the pairs
    // compared. The same struct serves for a drawing, a release and the total.
    struct Counts {
        int element = 0;
        int type = 0;
        int agree = 0;
        int compared = 0;
    };
    std::map<std::string, Counts> releases;
    std::printf("%-44s %8s %8s %8s\n", "drawing", "element", "by type", "agree");
    for (const auto& [file, release] : drawings) {
        SCOPED_TRACE(file);
        // Mode 2 builds from the element and mode 0 by type. Each call opens and closes the
        // drawing anew, so the second reading does not reuse the first one's document.
        const std::vector<std::string> element = DimensionTexts(*api, directory / file, 2);
        const std::vector<std::string> byType = DimensionTexts(*api, directory / file, 0);
        Counts counts;
        counts.element = static_cast<int>(element.size());
        counts.type = static_cast<int>(byType.size());
        std::vector<std::string> differ;
        for (const std::string& text : element)
            EXPECT_FALSE(text.empty()) << "a dimension without text";
        for (const std::string& text : byType)
            EXPECT_FALSE(text.empty()) << "a dimension without text";
        // Pairs are made by position, which means something only when both lists are equally long.
        // With 5 against 4 nothing is compared, the row shows 0/0 and the check on the two numbers
        // below fails.
        if (element.size() == byType.size()) {
            for (std::size_t i = 0; i < element.size(); ++i) {
                ++counts.compared;
                if (element[i] == byType[i]) {
                    ++counts.agree;
                } else {
                    // Both texts are quoted, so that a difference in spaces can be seen in the
                    // printed line.
                    differ.push_back("\"" + element[i] + "\" / \"" + byType[i] + "\"");
                }
            }
        }
        std::printf("%-44.44s %8d %8d %5d/%d\n",
                    (release + " " + fs::path(file).filename().string()).c_str(), counts.element,
                    counts.type, counts.agree, counts.compared);
        for (const std::string& line : differ)
            std::printf("    from the element / by type: %s\n", line.c_str());
        EXPECT_EQ(counts.element, counts.type) << "the roads build different numbers of dimensions";
        // The first drawing of a release creates its entry with all counts at 0.
        Counts& sum = releases[release];
        sum.element += counts.element;
        sum.type += counts.type;
        sum.agree += counts.agree;
        sum.compared += counts.compared;
    }
    std::printf("per release:\n");
    Counts total;
    for (const auto& [release, c] : releases) {
        std::printf("%-44s %8d %8d %5d/%d\n", release.c_str(), c.element, c.type, c.agree,
                    c.compared);
        total.element += c.element;
        total.type += c.type;
        total.agree += c.agree;
        total.compared += c.compared;
    }
    std::printf("%-44s %8d %8d %5d/%d\n", "all", total.element, total.type, total.agree,
                total.compared);
    Kit_API::EndAPI(api);
    kit_delete_registered_readers();
}

// Runs both tests of the suite once for each corpus directory, named by CorpusTestName; the empty
// first argument leaves the suite without a prefix.
INSTANTIATE_TEST_SUITE_P(, DrawingCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
