/*
 * Fills a Kit_View from one view object: info and name, scale, angle, placement and frame first,
 * then geometry, pictures and dress-up. Curves come from the generated items through a translator
 * that must be set beforehand; stored polylines are decoded from byte lists by the shared binary
 * reader, whose state is put back afterwards. Both kinds are wrapped in kind 264 records and
 * handed to the view. The current view id, angle, scale and the loss tally are state outside the
 * view, so views have to be read one after another, not nested.
 */
#include "kit/drawing_reader/g5r_drw_view_reading.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgr/g5r_cgr_drawing.h"
#include "kit/drawing_reader/g5r_drw_dress_up.h"
#include "kit/drawing_reader/g5r_drw_pictures.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_drw_spec_values.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v5/g5r_base_reader.h"
#include "kit/v5/g5r_doc_context.h"

using namespace g5r_drw;

namespace {

// One translator serves the whole process. It stays null until g5r_drw_set_translator runs, and
// while it is null the generated items give no curves and are not counted as lost.
g5r_DrwTranslateEntity& Translator()
{
    static g5r_DrwTranslateEntity translate = nullptr;
    return translate;
}

// View names are cut to this many characters.
constexpr std::size_t kMaxViewName = 79;
// The framing box without a framing definition, and the bound a stored
// polyline's points keep to.
constexpr double kFarAway = 1e6;

// Current() yields a pointer to the options pointer. The options themselves may be null, which the
// two tests below take as nothing being skipped.
const Kit_ReadOptions* Options() { return *Kit_ReadOptions::Current(); }

bool SkipBlankedViews() { return Options() != nullptr && Options()->skipBlankedViews != 0; }
// Despite the field's name, this switches off the generated items, the view features and the
// stored polylines; pictures and dress-up are still read.
bool SkipGeometry() { return Options() != nullptr && Options()->dressUpGeometryOff != 0; }

// The string a parameter object holds in its last attribute, else empty.
std::u16string LinkedText(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecValue* value = nullptr;
    if (g5r_spec_get_last_linked_value(object, name, value) != 1 || value == nullptr ||
        value->kind != g5r_kValueString || !value->string)
        return {};
    return value->string->wide;
}

// "Name": a string, or an object whose last attribute holds the name; else
// "ViewName": Prefix + Ident + Suffix. Null when neither gives one.
bool ViewName(const g5r_SpecObject* object, std::u16string& name)
{
    // An object that has "Name" is settled by it: when its value is unusable the result is false,
    // and "ViewName" is not tried.
    if (const g5r_SpecAttribute* attribute = Find(object, "Name")) {
        const g5r_SpecValue* value = g5r_spec_attribute_get_entry(attribute, 0);
        if (value == nullptr) return false;
        if (value->kind == g5r_kValueString && value->string) {
            name = value->string->wide;
            return true;
        }
        if (value->kind == g5r_kValueObjectLink && value->object != nullptr &&
            !value->object->attributes.empty()) {
            const g5r_SpecAttribute* last = value->object->attributes.back().get();
            const g5r_SpecValue* text = Entry(last, 0, g5r_kValueString);
            if (text == nullptr || !text->string) return false;
            name = text->string->wide;
            return true;
        }
        return false;
    }
    const g5r_SpecObject* parts = LinkAt(Find(object, "ViewName"), 0);
    if (parts == nullptr) return false;
    // A missing part counts as empty text, so "Section ", "A" and no suffix give "Section A". With
    // all three missing the result is still true, with an empty name.
    name = LinkedText(parts, "Prefix") + LinkedText(parts, "Ident") + LinkedText(parts, "Suffix");
    return true;
}

// The framing box's corners from "FramingDefinition" when it is available.
void FramingBox(const g5r_SpecObject* object, double& x0, double& y0, double& x1, double& y1)
{
    // The far box is set first, so each number that cannot be read leaves its own side at 1e6 from
    // the origin instead of failing the whole box.
    x0 = y0 = -kFarAway;
    x1 = y1 = kFarAway;
    const g5r_SpecObject* framing = LinkAt(Find(object, "FramingDefinition"), 0);
    if (framing == nullptr) return;
    const g5r_SpecValue* available = Value(framing, "availability", 0, g5r_kValueInteger);
    const g5r_SpecAttribute* points = Find(framing, "ptliste");
    if (available == nullptr || available->integer != 1 || points == nullptr) return;
    double value = 0.0;
    // Entries 0 and 1 give one corner, entries 4 and 5 the opposite one. Entries 2 and 3 are not
    // needed, since the box is parallel to the axes.
    if (NumberAt(points, 0, value)) x0 = value;
    if (NumberAt(points, 1, value)) y0 = value;
    if (NumberAt(points, 4, value)) x1 = value;
    if (NumberAt(points, 5, value)) y1 = value;
}

// The corners go round the box from (x0, y0) by way of (x0, y1) and (x1, y1) to (x1, y0). The two
// direction vectors swap at each step, so neighbouring corners start with different axes.
void SetFrame(Kit_View& view, const g5r_SpecObject* object)
{
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    FramingBox(object, x0, y0, x1, y1);
    const Kit_vec x(1.0, 0.0, 0.0);
    const Kit_vec y(0.0, 1.0, 0.0);
    view.SetFramePoints(0, Kit_pnt(x0, y0, 0.0), y, x);
    view.SetFramePoints(1, Kit_pnt(x0, y1, 0.0), x, y);
    view.SetFramePoints(2, Kit_pnt(x1, y1, 0.0), y, x);
    view.SetFramePoints(3, Kit_pnt(x1, y0, 0.0), x, y);
}

// The view being read, for the tally, until the reading ends.
class CurrentView {
public:
    explicit CurrentView(int id) { g5r_drw_set_current_view(id); }
    ~CurrentView() { g5r_drw_set_current_view(-1); }
    CurrentView(const CurrentView&) = delete;
    CurrentView& operator=(const CurrentView&) = delete;
};

// The shared binary reader's window, position and byte order, put back
// when the scope ends.
class ReaderStateKept {
public:
    ReaderStateKept() : m_order(g5r_reader().ByteOrder()) { g5r_reader().SaveState(m_state); }
    ~ReaderStateKept()
    {
        // The byte order is set after the state is restored, so the value saved at construction
        // has the last word.
        g5r_reader().RestoreState(m_state);
        g5r_reader().SetByteOrder(m_order);
    }
    ReaderStateKept(const ReaderStateKept&) = delete;
    ReaderStateKept& operator=(const ReaderStateKept&) = delete;

private:
    Pcatiav5r::Binary::BaseReader::StateInfos m_state;
    std::int32_t m_order;
};

// The tag of a generated item: entry 4 of the list in entry 0 of
// "EarlyGenItem" (the item's kind, three words, the tag, then its
// references), 0 when there is none.
std::int32_t GeneratedTag(const g5r_SpecObject* item)
{
    const g5r_SpecValue* first = Value(item, "EarlyGenItem", 0, g5r_kValueNested);
    if (first == nullptr || !first->nested) return 0;
    const g5r_SpecValue* tag = Entry(first->nested.get(), 4, g5r_kValueInteger);
    return tag != nullptr ? tag->integer : 0;
}

// True when each point present keeps to the bound; exactly 1e6 still passes. The comparison is
// negated so that a NaN coordinate, for which every comparison is false, rejects the polyline.
// Null points are passed over.
bool Within(const St_polyline& polyline)
{
    for (std::int32_t i = 0; i < polyline.count; ++i) {
        const St_coords* p = polyline.points != nullptr ? polyline.points[i] : nullptr;
        if (p == nullptr) continue;
        if (!(std::fabs(p->x) <= kFarAway) || !(std::fabs(p->y) <= kFarAway)) return false;
    }
    return true;
}

// Adds one polyline and its points to the tally; null points are not counted.
void CountPolyline(const St_polyline& polyline)
{
    g5r_drw_count(g5r_DrwElement::GenRepPolyline);
    for (std::int32_t i = 0; i < polyline.count; ++i)
        if (polyline.points != nullptr && polyline.points[i] != nullptr)
            g5r_drw_count_genrep_point(polyline.points[i]->x, polyline.points[i]->y);
}

}  // namespace

void g5r_drw_set_translator(g5r_DrwTranslateEntity translate) { Translator() = translate; }

namespace {

// Generated items of the view being read that CATIA shows but that give no
// curve here, by cause, for one line in the diagnostics.
struct GeneratedLoss {
    int notInStream = 0;
    int notTranslated = 0;
    int notCurves = 0;

    int Total() const { return notInStream + notTranslated + notCurves; }
};

// Shared between the item reader, which adds to it, and the view reader, which clears it before
// its loop and reports it afterwards.
GeneratedLoss& Loss()
{
    static GeneratedLoss loss;
    return loss;
}

// Gives one warning per view and none when nothing was lost. With 10 items, 2 not decoded and 1
// not a curve, it says that 3 of the 10 give no curve, with "2 not decoded, 1 not curves" as
// causes. Hidden items are part of the 10 but not of the 3.
void ReportLoss(const g5r_SpecObject* view, std::uint32_t items)
{
    const GeneratedLoss& loss = Loss();
    if (loss.Total() == 0) return;
    std::string causes;
    // Causes with a zero count are left out, and the comma is written only after an earlier cause.
    const auto add = [&causes](int n, const char* what) {
        if (n > 0) causes += (causes.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    };
    add(loss.notInStream, "not in the geometry stream");
    add(loss.notTranslated, "not decoded");
    add(loss.notCurves, "not curves");
    kit_reading_diagnostics().Report(
        Kit_Severity::Warning, "drawing", 0, -1,
        std::to_string(loss.Total()) + " of the " + std::to_string(items) +
            " generated items of view object " + std::to_string(view->objectId) +
            " give no curve and are left out (" + causes + ")");
}

}  // namespace

int g5r_drw_read_generated_item(const g5r_DrwViewRecord& record, int index, St_kind_select& set)
{
    // Frees what an earlier call left in the set, so a caller can pass the same set again.
    // Clearing both fields here makes each early return below leave an empty set.
    if (set.item != nullptr) st_free_entity(set.kind, set.item);
    set.kind = 0;
    set.item = nullptr;
    // The sign is tested before the cast, because a negative index would turn into a large
    // unsigned number.
    if (index < 0 || static_cast<std::uint32_t>(index) >= record.generatedItems.size()) return 0;
    const g5r_SpecObject* item = ObjectOf(record.generatedItems[index]);
    if (item == nullptr) return 0;
    const std::int32_t tag = GeneratedTag(item);
    int layer = 0;
    if (const g5r_GraphicProps* props = item->graphicProps.get()) {
        // A blanked item, or one whose red value is -1, is not meant to show. It leaves before the
        // loss tally, as does an item on a layer that is not visible, so neither leads to a
        // warning.
        if (props->blanked == 1 || props->red == -1) return 0;
        layer = props->layer;
    }
    if (!g5r_doc_is_entity_visible(layer)) return 0;
    const g5r_CgmReader* reader = g5r_current_cgm_reader();
    // Looking the tag up first keeps items absent from the stream apart from those the translator
    // cannot turn into a record.
    if (reader == nullptr || reader->FindObject(tag) == nullptr) {
        ++Loss().notInStream;
        return 0;
    }
    if (Translator() == nullptr) return 0;
    std::int32_t kind = 0;
    void* translated = nullptr;
    if (Translator()(tag, kind, translated) != 0 || translated == nullptr) {
        // A failing translator may still have handed a record over; it is freed here under the
        // kind it reported.
        if (translated != nullptr) st_free_entity(kind, translated);
        ++Loss().notTranslated;
        return 0;
    }
    // Only kind 120 may be cast to a curve entity below, so a record of another kind is freed and
    // counted.
    if (kind != 120) {
        st_free_entity(kind, translated);
        ++Loss().notCurves;
        return 0;
    }
    auto* curve = static_cast<St_curve_entity*>(translated);
    // The item's display attributes go into the curve's header first, and the header is propagated
    // after that, so the propagation works with the item's values and not with those the
    // translator left.
    g5r_spec_get_status_display(item, curve->header);
    st_curve_entity_propagate_header(curve);
    g5r_drw_convert_polynomial_basis(curve);
    set.kind = 120;
    set.item = curve;
    return 1;
}

int g5r_drw_read_gen_rep(const g5r_SpecObject* genRep, Kit_tab<St_polyline*>& out)
{
    const g5r_SpecAttribute* list = Find(genRep, "GenRep");
    if (list == nullptr) return 0;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(list->values.size());
    for (const g5r_SpecValue& value : list->values) {
        if (value.kind != g5r_kValueCharacter && value.kind != g5r_kValueInteger &&
            value.kind != g5r_kValueBoolean)
            continue;
        // Keeps the low eight bits, so a byte stored as a signed number comes out right: -1
        // becomes 255. Values of other kinds were skipped and leave no gap in the bytes.
        bytes.push_back(static_cast<std::uint8_t>(value.integer & 0xFF));
    }
    // An empty list still counts as having "GenRep", hence 1 and no polylines.
    if (bytes.empty()) return 1;
    // The table may already hold polylines of the caller; only those from this position on get new
    // headers below.
    const std::uint32_t first = out.size();
    {
        // Must be constructed before Init replaces the reader's window. The inner scope puts the
        // old window back while the bytes, declared outside it, are still alive.
        const ReaderStateKept kept;
        g5r_reader().Init(bytes);
        g5r_reader().Seek(0);
        g5r_cgr_read_embedded(out);
    }
    for (std::uint32_t i = first; i < out.size(); ++i) {
        if (out[i] == nullptr) continue;
        // The display call writes to the whole header, so the colour decoded with the polyline is
        // saved before it and put back after.
        const std::int32_t colour = out[i]->header.color_id;
        g5r_spec_get_status_display(genRep, out[i]->header);
        out[i]->header.color_id = colour;
    }
    return 1;
}

int g5r_drw_read_generated_reps(const g5r_DrwViewRecord& record, Kit_tab<St_polyline*>& out)
{
    const g5r_SpecObject* hlr = LinkAt(Find(ObjectOf(record.viewObject), "HlrViewattr"), 0);
    const g5r_SpecAttribute* others = Find(hlr, "OtherGeneratedObjects");
    // A view without stored tessellation is an ordinary case and not a failure.
    if (others == nullptr) return 1;
    for (int i = 0; i < others->ValueCount(); ++i) {
        const g5r_SpecObject* entry = LinkAt(others, i);
        g5r_SpecObject* genRep = nullptr;
        if (entry == nullptr || g5r_spec_find_child_by_name(entry, "DrwGenRep", genRep) != 1)
            continue;
        // Each object is decoded into a table of its own, so its polylines can be checked one by
        // one: each is either passed on to the output or freed, never both.
        Kit_tab<St_polyline*> read;
        g5r_drw_read_gen_rep(genRep, read);
        for (St_polyline* polyline : read) {
            if (polyline == nullptr) continue;
            if (Within(*polyline))
                out.push_back(polyline);
            else
                st_free_entity(101, polyline);
        }
    }
    return 1;
}

namespace {

// "ViewType": the view's projection type as stored; "ViewOperator": the
// late type of its first operator (a section, a detail).
void DescribeView(const g5r_SpecObject* object, Kit_Info& info)
{
    g5r_SpecAttribute* type = nullptr;
    if (g5r_spec_find_attribute(object, "Type", type) == 1)
        if (const g5r_SpecValue* value = g5r_spec_attribute_get_entry(type, 0);
            value != nullptr && value->kind == g5r_kValueInteger)
            info.SetValue(Kit_string("ViewType"), Kit_Val(value->integer));
    g5r_SpecAttribute* operators = nullptr;
    if (g5r_spec_find_attribute(object, "Operator", operators) != 1) return;
    // Operators that are not links or have no late type name are passed over, so the value is the
    // first usable name, not necessarily that of the first entry.
    for (const g5r_SpecValue& value : operators->values) {
        const char* late = nullptr;
        if (value.kind != g5r_kValueObjectLink || value.object == nullptr ||
            g5r_spec_object_get_late_type_name(value.object, late) != 1 || late == nullptr)
            continue;
        info.SetValue(Kit_string("ViewOperator"), Kit_Val(Kit_string(late)));
        return;
    }
}

// The 2D box of the generated geometry ("DrwBox2DData": four numbers, in
// real files a nested list), for the listings and their checks.
void KeepGenerationBox(const g5r_SpecObject* object)
{
    const g5r_SpecObject* hlr = LinkAt(Find(object, "HlrViewattr"), 0);
    const g5r_SpecAttribute* data = Find(LinkAt(Find(hlr, "DrwBox2D"), 0), "DrwBox2DData");
    const std::vector<double> numbers = NumbersOf(data);
    // With fewer than four numbers no box is set; numbers after the fourth are ignored.
    if (numbers.size() < 4) return;
    const double box[4] = {numbers[0], numbers[1], numbers[2], numbers[3]};
    g5r_drw_set_generation_box(box);
}

}  // namespace

Kit_StatusValue g5r_drw_read_sheet_view(g5r_DrwViewRecord& record,
                                        const Kit_SmartPtr<Kit_View>& view, Kit_pnt& position)
{
    // Set before the first test, so the caller gets the position even when the result is -1.
    position = record.position;
    if (!view) return -1;
    const double scale = record.placement.GetScale();
    view->GetScale() = scale;
    view->GetAngle() = 0.0;
    const g5r_SpecObject* object = ObjectOf(record.viewObject);
    if (object == nullptr) return -1;
    // The status, id and name below are written to this info, so it has to exist first.
    if (!view->info()) view->GetRecord()->info = Kit_Info::create();
    Kit_SmartPtr<Kit_Info> info = view->info();
    g5r_spec_read_status_attr(object, info);
    // The blanked status is known only after the status attributes were read. Leaving here comes
    // before the current view is set, so a skipped view does not touch that state.
    if (info->GetBlankedStatus() == 1 && SkipBlankedViews()) return -1;
    // Lives until the function returns, so items, features, pictures and dress-up are all read
    // with this view as the current one.
    const CurrentView current(record.viewObject);
    // For the listings: which view this is, its projection type and what made it.
    info->SetId(record.viewObject);
    DescribeView(object, *info);
    KeepGenerationBox(object);

    if (std::u16string name; ViewName(object, name)) {
        if (name.size() > kMaxViewName) name.resize(kMaxViewName);
        info->SetName(Kit_string(name.c_str()));
    }

    double degrees = 0.0;
    const g5r_SpecValue* angle = nullptr;
    // The angle comes from the layout object, not the view object, and is stored in degrees: 90
    // becomes about 1.571. Without a readable number the 0.0 set above stays.
    if (g5r_spec_get_last_linked_value(ObjectOf(record.layoutObject), "Angle", angle) == 1 &&
        NumberValue(angle, degrees))
        view->GetAngle() = degrees * std::numbers::pi / 180.0;
    // Passed on even when it is zero, so the angle of the view read before does not linger.
    g5r_drw_set_view_angle(view->GetAngle());

    // The scale is already in the view's own field, so this copy carries 1.0 and the scale is not
    // held twice. The record keeps its placement as it was.
    Kit_transfo placement = record.placement;
    placement.SetScale(1.0);
    view->GetTransfo() = placement;
    SetFrame(*view, object);

    if (!SkipGeometry()) {
        Loss() = GeneratedLoss{};
        // One empty set is kept ready and reused while items give nothing. Once filled it goes to
        // the view and a new one is allocated; if that fails the loop ends.
        auto* set = static_cast<St_kind_select*>(st_new_entity(264));
        for (std::uint32_t i = 0; set != nullptr && i < record.generatedItems.size(); ++i) {
            if (g5r_drw_read_generated_item(record, static_cast<int>(i), *set) != 1) continue;
            g5r_drw_count_wire(*set);
            view->AddAnnotation(set);
            set = static_cast<St_kind_select*>(st_new_entity(264));
        }
        // The set left over after the loop was never handed to the view, so it is freed here.
        if (set != nullptr) st_free_entity(264, set);
        ReportLoss(object, record.generatedItems.size());

        g5r_drw_build_view_features(record, view);

        Kit_tab<St_polyline*> polylines;
        g5r_drw_read_generated_reps(record, polylines);
        for (St_polyline* polyline : polylines) {
            auto* wrap = static_cast<St_kind_select*>(st_new_entity(264));
            // Without a wrapper the view cannot take the polyline, which this function owns by
            // now, so it has to be freed.
            if (wrap == nullptr) {
                st_free_entity(101, polyline);
                continue;
            }
            wrap->kind = 101;
            wrap->item = polyline;
            CountPolyline(*polyline);
            view->AddAnnotation(wrap);
        }
    }

    position = record.position;
    g5r_drw_read_pictures(object, record.pictures);

    // Dress-up is read with the inverse of the view's scale: a view at 0.5 sets 2.0. A zero or
    // non-finite scale has no usable inverse and gives 1.0. The value is reset right after, so it
    // holds for the dress-up of this view alone.
    g5r_drw_set_view_scale(scale != 0.0 && std::isfinite(scale) ? 1.0 / scale : 1.0);
    g5r_drw_read_dress_up(record, view);
    g5r_drw_reset_view_scale();
    return 0;
}
