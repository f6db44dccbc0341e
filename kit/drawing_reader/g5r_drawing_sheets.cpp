/*
 * Turns an open drawing document into sheet and view entities in three steps. g5r_convert_drawing
 * opens the container and sets up its readers, g5r_drw_read_drawing fills one table of view
 * records per sheet, and g5r_drw_read_sheets builds a Kit_Drawing for a single sheet from those
 * records. The order matters: without the filled table a sheet still gets its name and format but
 * no views. The steps share the one drawing object, the global drawing state and the current spec
 * reader, which both reading steps restore on exit. Problems are reported as diagnostics and
 * mostly cost only the sheet or view concerned.
 */
#include "kit/drawing_reader/g5r_drawing_sheets.h"

#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/dim_builder/g5r_dim_entry.h"
#include "kit/drawing_reader/g5r_drw_dress_up.h"
#include "kit/drawing_reader/g5r_drw_view_reading.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_drw_details.h"
#include "kit/drawings/g5r_drw_spec_values.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_reading_session.h"
#include "kit/model/kit_trace.h"
#include "kit/properties/g5r_drafting_standards.h"
#include "kit/records/st_record_tables.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_conversion_codes.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_links.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

using namespace g5r_drw;

namespace {

constexpr char kSource[] = "drawing";
constexpr int kSpecMain = 0;
constexpr int kDrawingDocument = 3;
// g5r_drw_read_drawing takes the root from this id alone, while DrawingRoot, used for a single
// sheet, searches ids 0 to 9.
constexpr std::int32_t kRootId = 2;
// Generators from this version on write details centred on their box.
constexpr std::int32_t kNewDetailGenerator = 50140040;

// Owns the one drawing object. The pointer is null until g5r_drw_create fills it and again after
// g5r_drw_free. Being a function-local static, it is built on first use, whatever the order in
// which other globals start.
std::unique_ptr<g5r_DrawingData>& Current()
{
    static std::unique_ptr<g5r_DrawingData> drawing;
    return drawing;
}

// Callers pass -1 as the object when the message concerns the whole drawing and no single object.
void Report(Kit_Severity severity, std::int64_t object, const std::string& text)
{
    kit_reading_diagnostics().Report(severity, kSource, 0, object, text);
}

// The spec reader current before a read comes back after it.
class SpecReaderKept {
public:
    SpecReaderKept() : m_saved(g5r_spec_state().current) {}
    // Runs on early returns and on exceptions too, so a caller gets its own reader back however
    // the read ends.
    ~SpecReaderKept() { g5r_spec_state().current = m_saved; }
    // A copy would restore the reader a second time, at the end of its own scope.
    SpecReaderKept(const SpecReaderKept&) = delete;
    SpecReaderKept& operator=(const SpecReaderKept&) = delete;

private:
    G5r_SpecReader* m_saved;
};

// The result may be null, so callers test it before reading a switch.
const Kit_ReadOptions* Options() { return *Kit_ReadOptions::Current(); }

// Objects of the view's generated geometry: those whose "EarlyGenItem"
// carries a geometry tag (entry 4 of its first list).
void CollectGeneratedItems(const g5r_SpecObject* view, g5r_DrwViewRecord& record)
{
    const g5r_SpecAttribute* generated = Find(LinkOf(view, "HlrViewattr"), "GeneratedGeometry");
    if (generated == nullptr) return;
    // Starts from an empty list, so a second collection into the same record does not append to
    // the first.
    record.generatedItems = Kit_tab<int>();
    for (int i = 0; i < generated->ValueCount(); ++i) {
        const g5r_SpecObject* item = LinkAt(generated, i);
        const g5r_SpecValue* first = Entry(Find(item, "EarlyGenItem"), 0, g5r_kValueNested);
        if (first == nullptr || first->nested == nullptr) continue;
        // Only the presence of an integer at entry 4 counts. Its value is not kept; the item's
        // object id is what the record stores.
        if (Entry(first->nested.get(), 4, g5r_kValueInteger) != nullptr)
            record.generatedItems.push_back(item->objectId);
    }
}

// Appends without clearing, so it relies on the fresh record that SetViewCount made. Entries that
// link to no object are skipped.
void CollectFeatures(const g5r_SpecObject* view, g5r_DrwViewRecord& record)
{
    const g5r_SpecAttribute* features = Find(view, "_FtrList");
    if (features == nullptr) return;
    for (int i = 0; i < features->ValueCount(); ++i)
        if (const g5r_SpecObject* feature = LinkAt(features, i))
            record.features.push_back(feature->objectId);
}

// The views of one sheet into its records: each with its layout entry,
// axis object, placement and (unless left out) its generated items and
// features. False when the sheet has no view list.
bool ReadSheetViews(g5r_DrawingData& data, int index, const g5r_SpecObject* sheet,
                    bool skipGeometry)
{
    // A missing list makes g5r_drw_read_drawing stop at this sheet. A null sheet takes the same
    // path, hence the -1 in the report; past this test the sheet's id is used without a check.
    const g5r_SpecAttribute* views = Find(sheet, "ViewList");
    if (views == nullptr) {
        Report(Kit_Severity::Error, sheet != nullptr ? sheet->objectId : -1,
               "sheet " + std::to_string(index + 1) +
                   " has no view list: it and the sheets after it are read without views");
        return false;
    }
    const int count = views->ValueCount();
    // Sizes the table once, before any record is filled. A view that links to no object keeps its
    // default record, so record k still belongs to entry k of the view list.
    data.SetViewCount(index, count);
    // Each view takes the layout entry that names it (the last one when
    // several do), else the entry of its own index.
    std::vector<int> layoutOf(static_cast<std::size_t>(count));
    // Maps a view to all its positions, so a view listed twice gets its layout entry at both. Null
    // links stay out of the map.
    std::unordered_map<const g5r_SpecObject*, std::vector<int>> viewsOf;
    for (int k = 0; k < count; ++k) {
        layoutOf[static_cast<std::size_t>(k)] = k;
        if (const g5r_SpecObject* view = LinkAt(views, k)) viewsOf[view].push_back(k);
    }
    const g5r_SpecAttribute* layouts = Find(sheet, "ViewMU");
    const int layoutCount = layouts != nullptr ? layouts->ValueCount() : 0;
    for (int j = 0; j < layoutCount; ++j) {
        // Example: for views A, B and layout entries naming B, A, entry 0 sets layoutOf[1] to 0
        // and entry 1 sets layoutOf[0] to 1. Entries that name no listed view are ignored.
        const auto found = viewsOf.find(LinkOf(LinkAt(layouts, j), "View"));
        if (found == viewsOf.end() || found->first == nullptr) continue;
        for (const int k : found->second) layoutOf[static_cast<std::size_t>(k)] = j;
    }
    int unplaced = 0;
    for (int k = 0; k < count; ++k) {
        g5r_DrwViewRecord* record = data.GetViewRecord(index, k);
        const g5r_SpecObject* view = LinkAt(views, k);
        if (record == nullptr) continue;
        if (view == nullptr) {
            Report(Kit_Severity::Error, sheet->objectId,
                   "view " + std::to_string(k + 1) + " of sheet " + std::to_string(index + 1) +
                       " is no object: it is left out");
            continue;
        }
        record->viewObject = view->objectId;
        if (const g5r_SpecObject* axis = LinkOf(view, "AbsoluteAxis"))
            record->axisObject = axis->objectId;
        // With fewer layout entries than views, a view that no entry names can hold an index past
        // the end of the list. This relies on LinkAt giving null there, which counts the view as
        // unplaced.
        const g5r_SpecObject* layout = LinkAt(layouts, layoutOf[static_cast<std::size_t>(k)]);
        if (layout != nullptr) {
            record->layoutObject = layout->objectId;
            if (g5r_drw_read_view_placement(view, layout, *record) == 0) ++unplaced;
        } else {
            ++unplaced;
        }
        if (!skipGeometry) {
            CollectGeneratedItems(view, *record);
            CollectFeatures(view, *record);
        }
    }
    // Counted over the whole sheet so that many unplaced views give one warning and not one each.
    if (unplaced > 0)
        Report(Kit_Severity::Warning, sheet->objectId,
               std::to_string(unplaced) + " view(s) of sheet " + std::to_string(index + 1) +
                   " have no layout entry with a position: they are placed at the sheet's "
                   "origin");
    return true;
}

// The objects a sheet or view links to, and those of them one link further
// (its content: the view's geometry holder, names, features, dress-up), that
// did not read: their records failed, or their type did not come (every
// object a view of the drawings at hand links to has one). Of `linked`.
int UnreadLinked(const g5r_SpecObject* object, int& linked)
{
    // Far more than a sheet or view links to over two steps.
    constexpr std::size_t kMaxObjects = 1u << 16;
    // Holds the starting object from the outset, so links from its content back to it are neither
    // counted nor followed.
    std::unordered_set<const g5r_SpecObject*> seen{object};
    std::vector<const g5r_SpecObject*> level{object};
    int unread = 0;
    linked = 0;
    // Walks breadth first: the first pass takes the object's own links, the second the links of
    // what the first pass found. The size cap bounds the work on heavily linked documents.
    for (int depth = 0; depth < 2 && seen.size() < kMaxObjects; ++depth) {
        std::vector<const g5r_SpecObject*> next;
        for (const g5r_SpecObject* from : level)
            for (const auto* list : {&from->attributes, &from->linkAttributes})
                for (const auto& attribute : *list) {
                    if (!attribute) continue;
                    for (const g5r_SpecValue& value : attribute->values) {
                        // The insert both tests and marks the object, so one reached by several
                        // paths counts once. The cap is tested before it, so a full set takes no
                        // more objects.
                        if (value.kind != g5r_kValueObjectLink || value.object == nullptr ||
                            seen.size() >= kMaxObjects || !seen.insert(value.object).second)
                            continue;
                        ++linked;
                        // An object with failed records and no type still adds one. Example: 10
                        // distinct objects reached, 2 with failed records and 1 other without a
                        // type, give 3 unread of 10 linked.
                        if (value.object->unread != 0 || LateType(value.object).empty()) ++unread;
                        next.push_back(value.object);
                    }
                }
        level = std::move(next);
    }
    return unread;
}

// Whether a feature is one a view draws: a 2D element, a text, a fill, an
// arrow, a centre line or a detail.
bool IsDrawnFeature(const g5r_SpecObject* feature)
{
    static constexpr std::string_view kDrawn[] = {"DrwText", "DrwAreaFill", "DrwArrow",
                                                  "DrwCenterLine", "DrwDetail"};
    if (g5r_drw_is_drawn_element(feature)) return true;
    const std::string_view late = LateType(feature);
    for (const std::string_view name : kDrawn)
        if (late == name) return true;
    return false;
}

// The features a view draws that have no type from the catalogues the
// document names: the document's links to the catalogues did not read, and
// what they draw is not known (every such feature of the drawings at hand
// has its type; constraints and connectors may have none). Of `listed`.
int UntypedDrawnFeatures(const g5r_SpecObject* view, int& listed)
{
    const g5r_SpecAttribute* features = Find(view, "_FtrList");
    // Counts every list entry, including features a view does not draw, so the report sets the
    // untyped ones against the whole list.
    listed = features != nullptr ? features->ValueCount() : 0;
    int untyped = 0;
    for (int i = 0; i < listed; ++i) {
        std::string catalogue;
        std::int32_t type = -1;
        const g5r_SpecObject* feature = LinkAt(features, i);
        if (feature != nullptr && IsDrawnFeature(feature) &&
            (g5r_spec_object_get_type(feature, catalogue, type) != 0 || catalogue.empty()))
            ++untyped;
    }
    return untyped;
}

// What of a sheet's or view's records did not read, for its listing and the
// reports: its own block (its attributes), its own record (its links), the
// objects it links to, and a view's drawn features without a type. Empty when all
// read.
std::string UnreadParts(const g5r_SpecObject* object, bool view)
{
    std::string what;
    // Joins the parts with "; " and puts no separator before the first, so an empty result still
    // means that nothing failed.
    const auto add = [&what](const std::string& part) {
        what += (what.empty() ? "" : "; ") + part;
    };
    const std::string own = view ? "the view's" : "the sheet's";
    const std::string content =
        view ? "its geometry, 2D elements and dimensions" : "its views and format";
    // The block and record flags are separate bits, so an object can get both messages.
    if (object->unread & g5r_kSpecUnreadBlock)
        add(own + " attributes do not read: its name, type and scale are lost");
    if (object->unread & g5r_kSpecUnreadRecord)
        add(own + " links do not read: " + content + " are lost or incomplete");
    int linked = 0;
    // The call in the initialiser fills `linked` before the message uses it.
    if (const int unread = UnreadLinked(object, linked); unread > 0)
        add(std::to_string(unread) + " of the " + std::to_string(linked) +
            " objects it links to do not read: " + content + " are lost or incomplete");
    int listed = 0;
    if (const int untyped = view ? UntypedDrawnFeatures(object, listed) : 0; untyped > 0)
        add(std::to_string(untyped) + " of its " + std::to_string(listed) +
            " features have no type from the catalogues the document names: what they "
            "draw is not read");
    return what;
}

// Flags a sheet or view whose records did not read: a warning in the
// reports and, for the listings, "NotRead" on its information.
void FlagUnread(const g5r_SpecObject* object, bool view, Kit_Info& info, int sheet)
{
    const std::string what = UnreadParts(object, view);
    if (what.empty()) return;
    info.SetValue(Kit_string("NotRead"), Kit_Val(Kit_string(what.c_str())));
    // The message quotes the name held in the information, so the caller must set the name before
    // calling.
    const std::string name = info.GetName().Utf8();
    const std::string where = std::string(view ? "view" : "sheet") + " \"" + name + "\" (object " +
                              std::to_string(object->objectId) + ")" +
                              (view ? " of sheet " + std::to_string(sheet + 1) : std::string());
    Report(Kit_Severity::Warning, object->objectId, where + ": " + what);
}

// The first object of id 0 to 9 that lists sheets.
const g5r_SpecObject* DrawingRoot(const g5r_SpecAttribute*& sheets)
{
    // The lowest id with a "SheetList" wins. The list goes back through `sheets`, so the caller
    // need not look it up again.
    for (std::int32_t id = 0; id <= 9; ++id) {
        const g5r_SpecObject* object = ObjectOf(id);
        sheets = Find(object, "SheetList");
        if (sheets != nullptr) return object;
    }
    sheets = nullptr;
    return nullptr;
}

// The value must be a string value, as its string is used without a test. Callers ensure this by
// asking Entry for g5r_kValueString.
Kit_string WideOf(const g5r_SpecValue& value) { return Kit_string(value.string->wide.c_str()); }

void ReadSheetFormat(const g5r_SpecObject* sheet, Kit_Drawing& drawing, Kit_Info& info)
{
    const g5r_SpecAttribute* formatSheet = Find(sheet, "FormatSheet");
    if (formatSheet == nullptr) return;
    if (const g5r_SpecObject* format = LinkAt(formatSheet, 0)) {
        double size = 0.0;
        // Sizes are stored divided by 1000, so a "FormatWidth" of 420 becomes 0.42. A missing
        // parameter leaves the drawing's own value untouched.
        if (ParameterNumberOf(format, "FormatWidth", size))
            drawing.GetFormatWidth() = size / 1000.0;
        if (ParameterNumberOf(format, "FormatHeight", size))
            drawing.GetFormatHeight() = size / 1000.0;
        if (const g5r_SpecValue* text = Entry(Find(format, "Standard"), 0, g5r_kValueString))
            info.SetValue(Kit_string("Standard"), Kit_Val(WideOf(*text)));
        if (const g5r_SpecValue* text = Entry(Find(format, "FormatName"), 0, g5r_kValueString))
            info.SetValue(Kit_string("Format"), Kit_Val(WideOf(*text)));
    }
    // Outside the kit's own run the neutral model carries the sheet size.
    if (!Kit_API::IsStarted()) {
        // This also runs when the format link is null, and then writes the width and height the
        // drawing already has. A sheet without "FormatSheet" returned earlier and leaves the model
        // alone.
        St_model_tables* model = st_current_model_tables(true);
        model->values[0] = drawing.GetFormatWidth();
        model->values[1] = drawing.GetFormatHeight();
    }
}

}  // namespace

void g5r_DrawingData::SetSheetCount(int count)
{
    // A negative count is taken as 0. The tables are replaced, so record pointers obtained earlier
    // no longer hold.
    m_views.assign(static_cast<std::size_t>(count > 0 ? count : 0), {});
}

int g5r_DrawingData::GetViewCount(int sheet) const
{
    if (sheet < 0 || sheet >= GetSheetCount()) return 0;
    return static_cast<int>(m_views[static_cast<std::size_t>(sheet)].size());
}

void g5r_DrawingData::SetViewCount(int sheet, int count)
{
    if (sheet < 0 || sheet >= GetSheetCount()) return;
    // Old records are overwritten with defaults, so pointers to this sheet's records must be
    // fetched again.
    m_views[static_cast<std::size_t>(sheet)].assign(static_cast<std::size_t>(count > 0 ? count : 0),
                                                    g5r_DrwViewRecord());
}

g5r_DrwViewRecord* g5r_DrawingData::GetViewRecord(int sheet, int view)
{
    // GetViewCount gives 0 for a sheet out of range, so this one test covers both indices.
    if (view < 0 || view >= GetViewCount(sheet)) return nullptr;
    return &m_views[static_cast<std::size_t>(sheet)][static_cast<std::size_t>(view)];
}

const g5r_DrwViewRecord* g5r_DrawingData::GetViewRecord(int sheet, int view) const
{
    if (view < 0 || view >= GetViewCount(sheet)) return nullptr;
    return &m_views[static_cast<std::size_t>(sheet)][static_cast<std::size_t>(view)];
}

// Keeps nothing in this object: the angle is handed on to g5r_drw_set_view_angle.
Kit_StatusValue g5r_DrawingData::SetViewAngle(double radians)
{
    g5r_drw_set_view_angle(radians);
    return 0;
}

// Drops the tables but not the object, so g5r_drawing_data() stays non-null and the sheet count
// becomes 0.
void g5r_DrawingData::Clear() { m_views.clear(); }

g5r_DrawingData* g5r_drawing_data() { return Current().get(); }

// Destroys the previous object, so pointers taken from g5r_drawing_data() before the call must not
// be used after it.
Kit_StatusValue g5r_drw_create()
{
    Current() = std::make_unique<g5r_DrawingData>();
    g5r_DrawingState& state = g5r_drawing_state();
    state.present = true;
    // The tallies of an earlier drawing name other objects.
    state.tallies.clear();
    // -1 stands for no current view, here and after each detail has been read.
    state.currentView = -1;
    return 0;
}

// Leaves the tallies in the state; g5r_drw_create clears them when the next drawing starts.
Kit_StatusValue g5r_drw_free()
{
    Current().reset();
    g5r_DrawingState& state = g5r_drawing_state();
    state.present = false;
    state.viewAngle = 0.0;
    // The record of the last dimension built goes with the drawing.
    g5r_dim_free_record();
    state.currentDimension = nullptr;
    state.currentView = -1;
    return 0;
}

int g5r_drw_sheet_count()
{
    const g5r_DrawingData* data = g5r_drawing_data();
    return data != nullptr ? data->GetSheetCount() : 0;
}

int g5r_convert_drawing()
{
    // Every failure goes through here, so each one leaves a trace line and a report before its
    // code is returned.
    const auto fail = [](const char* trace, const std::string& why, int code) {
        kit_trace_print(trace);
        Report(Kit_Severity::Error, -1, "the drawing does not convert: " + why);
        return code;
    };
    // The display attributes of every spec object read from now on ask
    // whether a drawing is there: status colours, black for the uncoloured.
    g5r_spec_set_drawing_query(g5r_drw_present);
    // The document file is tested first, so the container is not opened without one.
    if (g5r_doc_file() == nullptr || g5r_container_open(g5r_doc_file(), g5r_kOpenFile) != 0)
        return fail("Problem during conversion \nEnd of treatment", g5r_container_last_error(),
                    g5r_kConvertNoDocument);
    g5r_doc_build_stream_sets(kDrawingDocument);
    g5r_check_last_save_version();
    // The catalogues the drawing's late types name.
    std::map<std::int32_t, g5r_DocumentRef> references;
    // The references are registered before the spec reader is selected, so a catalogue can already
    // be looked up by its number when types are resolved.
    g5r_load_doc_links(references);
    for (const auto& [number, reference] : references)
        g5r_docref_set(number, reference.name, reference.uuid);

    int status = 0;
    int error = 0;
    // `status` decides whether the read goes on; `error` only adds detail to the message.
    g5r_spec_select_document_reader(status, kSpecMain, error);
    if (status != 0)
        return fail("Problem during Drawing inventory \nEnd of treatment",
                    "its spec stream does not read (" + std::to_string(error) +
                        "): " + g5r_spec_state().lastError,
                    g5r_kConvertNoSpecReader);

    // A drawing without 3D geometry has no geometry stream and is read
    // without a geometry reader.
    const g5r_Container* directory = g5r_container_get_current();
    g5r_ContainerStream* geometry = g5r_container_find_stream(directory, BLOCK_DRW_CGM_GEOM_CONT);
    if (geometry == nullptr) geometry = g5r_container_find_stream(directory, BLOCK_CGM_CONT);
    if (geometry != nullptr) {
        std::unique_ptr<g5r_CgmReader> reader = g5r_cgm_create_reader(geometry);
        if (reader == nullptr)
            return fail("Problem during inventory \nEnd of treatment",
                        "its geometry stream is too short for its header", g5r_kConvertNoCgmReader);
        const int header = g5r_cgm_check_header(*reader, 1);
        // Two results let the conversion continue: 0 and g5r_kConvertHeaderAccepted. Any other
        // header status is returned unchanged as the conversion's code.
        if (header != 0 && header != g5r_kConvertHeaderAccepted)
            return fail(
                "Problem during inventory \nEnd of treatment",
                "its geometry stream's header is refused (status " + std::to_string(header) + ")",
                header);
        // Taken before the move, because `reader` is null afterwards. The object must live on in
        // the document context for the ReadInventory call below.
        g5r_CgmReader& current = *reader;
        g5r_doc_set_cgm_reader(std::move(reader));
        if (current.ReadInventory() != 0)
            return fail("Problem during inventory (2) \nEnd of treatment",
                        "its geometry stream's object table does not read", g5r_kConvertInventory);
    }
    // From here on nothing fails the conversion: a Corresp stream that is missing or does not load
    // is only traced, and the result is 0.
    g5r_init_model_header(g5r_doc_model_header());
    g5r_ContainerStream* corresp = g5r_container_find_stream(directory, BLOCK_DRW_CORRESP_CONT);
    if (corresp == nullptr || g5r_corresp_load(corresp) != 0)
        kit_trace_print("Warning during Drawing inventory \n No Corresp file");
    g5r_spec_open_document_reader(kSpecMain);
    g5r_v4_load_directory();
    return 0;
}

int g5r_drw_read_drawing()
{
    const Kit_ReadOptions* options = Options();
    // Without read options the generated items and features are collected.
    const bool skipGeometry = options != nullptr && options->dressUpGeometryOff != 0;
    g5r_read_drafting_standards();
    // Must come before the main reader is selected, or it would save that one and not the
    // caller's.
    const SpecReaderKept kept;
    if (g5r_spec_select_main_reader(kSpecMain) != 0) {
        Report(Kit_Severity::Error, -1, "the drawing has no spec stream: no sheet is read");
        return 1;
    }
    const g5r_SpecObject* root = ObjectOf(kRootId);
    const g5r_SpecAttribute* sheets = Find(root, "SheetList");
    if (sheets == nullptr) {
        Report(Kit_Severity::Error, kRootId,
               root == nullptr ? "the drawing has no root object: no sheet is read"
                               : "the drawing's root lists no sheets: no sheet is read");
        return 1;
    }
    const int count = sheets->ValueCount();
    // Leaves before g5r_drw_create, so a drawing object from an earlier read is not replaced.
    if (count == 0) return 0;
    g5r_drw_create();
    g5r_DrawingData& data = *g5r_drawing_data();
    // The full sheet count is set before any view is read. With 5 sheets of which the third has no
    // view list, the result is 1, sheets 1 and 2 keep their views, and sheets 3 to 5 count but
    // have none.
    data.SetSheetCount(count);
    for (int i = 0; i < count; ++i)
        if (!ReadSheetViews(data, i, LinkAt(sheets, i), skipGeometry)) return 1;
    return 0;
}

Kit_StatusValue g5r_drw_read_sheets(int sheet, Kit_SmartPtr<Kit_Drawing>& drawing)
{
    // Made before anything can fail, so the caller always gets a drawing with an information
    // record, even an unnamed one.
    drawing = Kit_Drawing::Create();
    drawing->GetRecord()->info = Kit_Info::create();
    Kit_Info& info = *drawing->info();
    const SpecReaderKept kept;
    if (g5r_spec_select_main_reader(kSpecMain) == 0) {
        const g5r_SpecAttribute* sheets = nullptr;
        if (const g5r_SpecObject* root = DrawingRoot(sheets)) {
            if (const g5r_SpecObject* object = LinkAt(sheets, sheet)) {
                const g5r_SpecAttribute* alias = Find(object, "Alias");
                // The "Sheet.N" name, built from the instance number, is used only when "Alias" is
                // absent. An "Alias" whose first entry is no string leaves the name unset.
                if (alias == nullptr) {
                    info.SetName(
                        Kit_string(("Sheet." + std::to_string(object->instanceNumber)).c_str()));
                } else if (const g5r_SpecValue* name = Entry(alias, 0, g5r_kValueString)) {
                    info.SetName(WideOf(*name));
                }
                ReadSheetFormat(object, *drawing, info);
                // For the listings: the sheet's own scale.
                if (double scale = 0.0; ParameterNumberOf(object, "Scale", scale))
                    info.SetValue(Kit_string("Scale"), Kit_Val(scale));
                FlagUnread(object, false, info, sheet);
            } else {
                Report(Kit_Severity::Error, root->objectId,
                       "the drawing has no sheet " + std::to_string(sheet + 1));
            }
            std::int32_t current = 0;
            // "Current_Sheet" counts from 1 and `sheet` from 0: with "Current_Sheet" 3, sheet 2
            // gets status 0 and the others 1. Without the attribute the status is not touched.
            if (IntOf(root, "Current_Sheet", current))
                info.SetBlankedStatus(current == sheet + 1 ? 0 : 1);
        }
    }

    g5r_DrawingData* data = g5r_drawing_data();
    const int views = data != nullptr ? data->GetViewCount(sheet) : 0;
    for (int j = 0; j < views; ++j) {
        const g5r_DrwViewRecord* stored = data->GetViewRecord(sheet, j);
        if (stored == nullptr) continue;
        // Works on a copy, so a view that throws halfway leaves the stored record as it was. Only
        // the sheet view branch writes the copy back.
        g5r_DrwViewRecord record = *stored;
        const g5r_SpecObject* object = ObjectOf(record.viewObject);
        if (object == nullptr) continue;
        Kit_SmartPtr<Kit_View> view = Kit_View::Create();
        Kit_pnt position = record.position;
        // -1 means the view is left out. Any other result, including a non-zero one, keeps it.
        Kit_StatusValue status = -1;
        try {
            if (LateType(object) == "DrwDetail" || g5r_drw_is_draft_catalog_feature(object)) {
                // A detail's own sheet view: counted and listed like any view.
                g5r_drw_set_current_view(record.viewObject);
                // The id needs an information record to go into, so one is made if the new view
                // has none.
                if (!view->info()) view->GetRecord()->info = Kit_Info::create();
                view->info()->SetId(record.viewObject);
                status = g5r_drw_read_view(record, object, view, nullptr);
                g5r_drw_set_current_view(-1);
                // Taken again after the read, so that a position changed in the record copy is the
                // one that counts.
                position = record.position;
            } else {
                status = g5r_drw_read_sheet_view(record, view, position);
                if (g5r_DrwViewRecord* slot = data->GetViewRecord(sheet, j)) *slot = record;
            }
        } catch (const std::exception& failure) {
            // An exception skips the reset that follows a detail's read, so it is repeated here;
            // otherwise the next view would start with this one still current.
            g5r_drw_set_current_view(-1);
            Report(Kit_Severity::Error, object->objectId,
                   "a view of sheet " + std::to_string(sheet + 1) +
                       " stops reading and is left out: " + failure.what());
            continue;
        }
        if (status == -1) continue;
        if (view->info()) FlagUnread(object, true, *view->info(), sheet);
        // Views and positions are matched by their order, so both are added together or, for a
        // skipped view, neither.
        drawing->AddView(view);
        drawing->AddViewPosition(position);
    }
    return 0;
}

int g5r_drw_operator_kind(const g5r_SpecObject* op)
{
    std::string catalogue;
    std::int32_t type = -1;
    // Type numbers are compared only within this one catalogue, since another may use the same
    // number for something else.
    if (op == nullptr || g5r_spec_object_get_type(op, catalogue, type) != 0 ||
        catalogue != "DraftCatalog.feat")
        return -1;
    switch (type) {
        case g5r_kDrwOperatorDetail:
        case g5r_kDrwOperatorSection:
        case g5r_kDrwOperatorQuickDetail:
            return type;
        default:
            return -1;
    }
}

int g5r_drw_view_keeps_origin(const g5r_SpecObject* view, const g5r_SpecObject* /*layout*/,
                              int type, int algoPos)
{
    const g5r_SpecAttribute* operators = Find(view, "Operator");
    if (operators == nullptr) return 1;
    std::vector<int> kinds;
    // Unknown operators stay in the list as -1 and still count towards its size. A detail followed
    // by an unknown one gives {18, -1}: two entries, so the rules for a single operator do not
    // apply.
    for (int i = 0; i < operators->ValueCount(); ++i)
        kinds.push_back(g5r_drw_operator_kind(LinkAt(operators, i)));
    const std::int32_t version = IntOr(view, "Version", 0);
    const Kit_ReadOptions* options = Options();
    // The drawing reader's switch centres a view whose first operator is a
    // quick detail (type 118).
    const bool centring = options != nullptr && options->drawingReaderSwitch != 0;
    constexpr int detail = g5r_kDrwOperatorDetail;
    constexpr int section = g5r_kDrwOperatorSection;
    constexpr int quick = g5r_kDrwOperatorQuickDetail;
    // The order of the pair matters: detail then section centres type 1 only, section then detail
    // type 11 only.
    if (kinds.size() == 2) {
        if (kinds[0] == detail && kinds[1] == section && type == 1) return 0;
        if (kinds[0] == section && kinds[1] == detail && type == 11) return 0;
    }
    if (kinds.size() == 1) {
        if (kinds[0] == detail && (type == 4 || type == 1 || type == 8)) return 0;
        if (kinds[0] == quick) {
            // For a lone quick detail of type 8 with algoPos 1, version 1401 is centred and
            // version 1402 keeps its origin.
            if (type == 8 && (algoPos == 0 || version < 1402)) return 0;
            if (type == 7 && algoPos == 1) return 0;
            if (!centring && type == 1 && algoPos == 0) return 0;
        }
    }
    // With the switch on, neither algoPos nor the operators after the first matter. Example: {118,
    // 19} with type 1 gives 0 here, but 1 with the switch off.
    if (!kinds.empty() && kinds[0] == quick && centring && type == 1) return 0;
    return 1;
}

int g5r_drw_read_view_placement(const g5r_SpecObject* view, const g5r_SpecObject* layout,
                                g5r_DrwViewRecord& record)
{
    const std::int32_t version = IntOr(view, "Version", 0);
    const std::int32_t type = IntOr(view, "Type", 0);
    record.placement = Kit_transfo();
    Kit_transfo& placement = record.placement;
    Kit_pnt& position = record.position;
    double x = 0.0;
    double y = 0.0;
    const bool hasX = ParameterNumberOf(layout, "X", x);
    const bool hasY = ParameterNumberOf(layout, "Y", y);
    // A missing coordinate is taken as 0 even when the other one is there; the function then
    // returns 0 without setting a scale or origin.
    position.set(hasX ? x : 0.0, hasY ? y : 0.0, 0.0);
    if (!hasX || !hasY) return 0;
    double scale = 1.0;
    if (ParameterNumberOf(layout, "Scale", scale)) placement.multiplyScale(scale);
    // Read back from the placement, so without a "Scale" parameter it is the identity's own scale.
    // It later scales the axis origin and the box shifts.
    const double s = placement.GetScale();

    double px = 0.0;
    double py = 0.0;
    const bool hasPx = ParameterNumberOf(view, "vector2Dx", px);
    const bool hasPy = ParameterNumberOf(view, "vector2Dy", py);

    bool genNew = false;
    bool genOld = false;
    bool sectionTypeZero = false;
    std::int32_t sectionType = 0;
    if (const g5r_SpecAttribute* operators = Find(view, "Operator")) {
        for (int i = 0; i < operators->ValueCount(); ++i) {
            const g5r_SpecObject* op = LinkAt(operators, i);
            if (op == nullptr) continue;
            const std::string_view late = LateType(op);
            // Operators are taken in list order: once a detail of the new generation has been met,
            // later sections are ignored.
            if (late == "Section" && !genNew) {
                sectionType = IntOr(op, "Type", 0);
                // The flag stays set even if a later section has another type. A section without a
                // "Type" counts as type 0.
                if (sectionType == 0) sectionTypeZero = true;
            }
            // A quick detail counts as a detail only when the view has neither vector component; a
            // plain detail always does.
            const bool detail = late == "Detail" || (late == "QuickDetail" && !hasPx && !hasPy);
            std::int32_t generator = 0;
            if (detail && IntOf(op, "DftGenVersion", generator)) {
                px = 0.0;
                py = 0.0;
                // The last detail that carries a version decides: 50140040 is new, 50140039 is
                // old. Either way the view's vector is dropped, so the origin set after the loop
                // is 0.
                genNew = generator >= kNewDetailGenerator;
                genOld = !genNew;
            }
        }
    }
    placement.SetOrigin(px, py, 0.0);

    const double angle = ParameterNumberOr(layout, "Angle", 0.0) * std::numbers::pi / 180.0;
    // May still be overridden below: a view with an axis system and a section of type 1 is always
    // centred.
    int keeps = g5r_drw_view_keeps_origin(view, layout, type, IntOr(layout, "DrwAlgoPos", 0));
    double x0 = 0.0;
    double y0 = 0.0;
    double z0 = 0.0;
    bool axisFlag = false;
    if (const g5r_SpecObject* axis = LinkOf(view, "AxisSysteme")) {
        x0 = ParameterNumberOr(axis, "X_Origin", 0.0) * s;
        y0 = ParameterNumberOr(axis, "Y_Origin", 0.0) * s;
        z0 = ParameterNumberOr(axis, "Z_Origin", 0.0) * s;
        if (sectionType == 1)
            keeps = 0;
        else
            axisFlag = true;
    }
    // Older views add the axis origin, turned by the layout angle, to the vector. Example: at 90
    // degrees an axis origin of (10, 0) moves the placement's origin by (0, 10). Centring at the
    // end replaces this origin.
    if (version <= 1004) {
        const double c = std::cos(angle);
        const double n = std::sin(angle);
        placement.SetOrigin(px + x0 * c - y0 * n, py + x0 * n + y0 * c, 0.0);
    }

    const g5r_SpecAttribute* hlr = Find(view, "HlrViewattr");
    // Without this entry there is no box to work from, so the position and origin found so far are
    // final.
    if (g5r_spec_attribute_get_entry(hlr, 0) == nullptr) return 1;
    const bool cut = IntOr(view, "CutUncut", 0) == 1;
    const g5r_SpecObject* attributes = LinkAt(hlr, 0);
    // A view without box values is placed as if its box were empty at 0.
    double b[4] = {0.0, 0.0, 0.0, 0.0};
    bool noBox = false;
    if (const g5r_SpecAttribute* box = Find(attributes, "DrwBox2D")) {
        const g5r_SpecAttribute* data = Find(LinkAt(box, 0), "DrwBox2DData");
        if (data == nullptr) return 1;
        const std::vector<double> numbers = NumbersOf(data);
        // With fewer than four numbers the box stays at zero. The code below uses half of b[0] +
        // b[2] and of b[1] + b[3] as the centre, so the two pairs are opposite corners.
        if (numbers.size() >= 4)
            for (int i = 0; i < 4; ++i) b[i] = numbers[static_cast<std::size_t>(i)];
    } else {
        if (version <= 1902) return 1;
        // Only versions above 1902 get here. The correction from the axis block then applies even
        // to a view that is to be centred.
        noBox = true;
    }

    if (keeps == 1 || noBox) {
        const g5r_SpecAttribute* block = Find(LinkOf(view, "AbsoluteAxis"), "DataBloc");
        // Tested first, so an old detail is shifted by the plain corner sums, neither halved nor
        // scaled: a box of 0, 0, 100, 50 moves the position by (-100, -50).
        if (genOld) {
            position.x -= b[0] + b[2];
            position.y -= b[1] + b[3];
        } else if ((sectionTypeZero || axisFlag || noBox) && block != nullptr) {
            const std::vector<double> values = NumbersOf(block);
            // Padded with zeros, so a short block can be indexed up to d[8].
            double d[9] = {};
            for (std::size_t i = 0; i < values.size() && i < 9; ++i) d[i] = values[i];
            if (sectionTypeZero) {
                double dx = -d[6] * d[4] - d[8] * d[1];
                // The sign of the view's vector picks the side: with a negative px the x shift is
                // mirrored, the y shift is not.
                if (px < 0.0) dx = -dx;
                position.x += s * dx;
                position.y += s * d[7];
            } else if ((d[4] < -1e-8 && !cut) || (noBox && values.size() <= 6)) {
                // Used for a negative d[4] on an uncut view, or when there is no box and at most
                // six values. It takes the two diagonal terms alone, with their signs reversed.
                position.x += -d[0] * x0;
                position.y += -d[4] * y0;
            } else {
                // d[0] to d[5] act as two rows of three that project the scaled axis origin onto
                // the sheet. Without an axis system the origin is 0 and nothing moves.
                position.x += d[0] * x0 + d[1] * y0 + d[2] * z0;
                position.y += d[3] * x0 + d[4] * y0 + d[5] * z0;
            }
        } else if (genNew) {
            // Reached only when the axis block did not apply. The shift is the scaled box centre:
            // a box of 0, 0, 100, 50 at scale 0.5 moves the position by (-25, -12.5).
            position.x -= s * (b[0] + b[2]) / 2.0;
            position.y -= s * (b[1] + b[3]) / 2.0;
        }
    }
    if (keeps == 0) {
        // Replaces the origin set earlier with the negated box centre, so a box of 0, 0, 100, 50
        // gives (-50, -25). The rotation by the layout angle is applied to the placement only in
        // this branch.
        placement.SetOrigin(-(b[0] + b[2]) / 2.0, -(b[1] + b[3]) / 2.0, 0.0);
        placement.rotateZ(angle);
    }
    return 1;
}
