/*
 * Turns the feature lists of a drawing view or detail into the entities and geometric sets of a
 * Kit_View. Members are sorted by catalogue: 2D wireframe ids are gathered and built together,
 * while texts, dimensions and other annotations are built as they are met. What does not build as
 * an annotation is tried as a detail, which leads back into g5r_drw_read_view for its definition.
 * A detail is read into a view of its own, moved into place and then merged into the view around
 * it. The recursion shares the list of open definitions, the drawing view scale and the current
 * view's tally.
 */
#include "kit/drawings/g5r_drw_details.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_drw_spec_values.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt/g5r_fdt_detail_services.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/features/g5r_spec_wireframe.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_doc_context.h"

using namespace g5r_drw;

namespace {

// The definitions being read as views, outermost first.
std::vector<const g5r_SpecObject*>& Open()
{
    static std::vector<const g5r_SpecObject*> open;
    return open;
}

// Opens one definition of the walk, within the budget every detail walk
// shares.
class OpenDefinition {
public:
    // The tests run in this order so that a definition refused as a loop or as too deep takes
    // nothing from the budget. Only definitions still open count as a loop: two details side by
    // side may use the same one, since the first is popped before the second opens.
    explicit OpenDefinition(const g5r_SpecObject* definition)
    {
        std::vector<const g5r_SpecObject*>& open = Open();
        if (std::find(open.begin(), open.end(), definition) != open.end())
            m_cut = "a detail holds itself: it is read once";
        else if (open.size() >= g5r_kMaxDetailDepth)
            m_cut = "details nested more than 32 deep are left out";
        else if (!m_budget.Take())
            m_cut = "more than 4096 nested details: the rest are left out";
        if (m_cut == nullptr) open.push_back(definition);
    }
    ~OpenDefinition()
    {
        // A cut scope pushed nothing, so popping here would close the definition of the detail
        // around it.
        if (m_cut == nullptr) Open().pop_back();
    }
    // A copy would pop the same entry a second time.
    OpenDefinition(const OpenDefinition&) = delete;
    OpenDefinition& operator=(const OpenDefinition&) = delete;

    const char* Cut() const { return m_cut; }

private:
    g5r_DetailWalkScope m_budget;
    const char* m_cut = nullptr;
};

std::string CatalogueOf(const g5r_SpecObject* object)
{
    std::string catalogue;
    std::int32_t type = -1;
    g5r_spec_object_get_type(object, catalogue, type);
    return catalogue;
}

// Everything of the read view joins the view: its entities, and copies of
// its geometric-set records.
void TakeOver(const Kit_View& from, Kit_View& to)
{
    for (int i = 0; i < from.GetNumEntities(); ++i)
        if (Kit_SmartPtr<Kit_Entity> entity = from.GetEntity(i)) to.AddEntity(entity);
    for (int i = 0; i < from.GetNumAnnotations(); ++i) {
        // Unlike the entities, which come as smart pointers, the records are raw pointers; the
        // target gets a copy of its own because the source view is a temporary its callers drop.
        const St_kind_select* record = from.GetAnnotation(i);
        if (record == nullptr) continue;
        auto* copy = static_cast<St_kind_select*>(st_new_entity(264));
        if (copy == nullptr) continue;
        // A copy that fails is freed and its record left out; the others still go over.
        if (st_copy_entity(264, copy, record) != 0) {
            st_free_entity(264, copy);
            continue;
        }
        to.AddAnnotation(copy);
    }
}

// A builder can succeed without giving an entity, so an empty pointer is accepted and adds
// nothing.
void AddBuilt(const Kit_SmartPtr<Kit_2dEntity>& built, Kit_View& view)
{
    if (built) view.AddEntity(Kit_SmartPtr<Kit_Entity>(built));
}

// Divides the drawing view scale by a factor, and multiplies it back. A
// factor of 0 leaves the scale alone.
class ViewScaleDivided {
public:
    // With a view scale of 2.0 and a factor of 0.5, the scope works at 4.0 and the destructor
    // gives 4.0 * 0.5 = 2.0 back. A factor that is not finite is taken as 1, like 0.
    explicit ViewScaleDivided(double factor)
        : m_factor(std::isfinite(factor) && factor != 0.0 ? factor : 1.0)
    {
        g5r_fdt_set_view_scale(g5r_fdt_view_scale() / m_factor);
    }
    // Multiplies whatever scale is current instead of restoring a saved one, so a change made
    // inside the scope must be undone before it ends.
    ~ViewScaleDivided() { g5r_fdt_set_view_scale(g5r_fdt_view_scale() * m_factor); }
    ViewScaleDivided(const ViewScaleDivided&) = delete;
    ViewScaleDivided& operator=(const ViewScaleDivided&) = delete;

private:
    double m_factor;
};

// The tally of what the annotation builders add for the view: the kinds it
// lists (the builders do not count).
bool LateTypeStarts(const g5r_SpecObject* object, const char* prefix)
{
    const char* late = nullptr;
    return object != nullptr && g5r_spec_object_get_late_type_name(object, late) == 1 &&
           late != nullptr && std::string_view(late).starts_with(prefix);
}

void CountBuilt(const g5r_SpecObject* member)
{
    struct Kind {
        const char* late;
        g5r_DrwElement element;
    };
    // Dimensions are not in this table: they have a listed and a built count, which the callers
    // keep themselves.
    static constexpr Kind kKinds[] = {{"DrwText", g5r_DrwElement::Text},
                                      {"DrwAreaFill", g5r_DrwElement::Fill},
                                      {"DrwArrow", g5r_DrwElement::Arrow},
                                      {"DrwCenterLine", g5r_DrwElement::CentreLine}};
    for (const Kind& kind : kKinds)
        if (LateTypeIs(member, kind.late)) g5r_drw_count(kind.element);
}

// The definition a detail object stands for: the first of its referenced
// ids. One in another document comes as a reference; one in the same
// document as a plain id, the detail's first (an instance placed in a view
// of the drawing that defines it has its definition there).
const g5r_SpecObject* DefinitionOf(const g5r_SpecObject* detail)
{
    int status = -1;
    if (!detail->references.empty()) return g5r_spec_get_linked_object_at(detail, 0, false, status);
    // A detail whose first id is its own names no other object; following it would read the detail
    // as its own definition.
    if (detail->ownerIds.empty() || detail->ownerIds.front() == detail->objectId) return nullptr;
    g5r_SpecObject* local = nullptr;
    g5r_spec_get_object(local, detail->ownerIds.front());
    return LateTypeIs(local, "DrwDetail") ? local : nullptr;
}

}  // namespace

bool g5r_drw_is_drawn_element(const g5r_SpecObject* object)
{
    const char* early = nullptr;
    if (g5r_spec_object_get_early_type_name(object, early) != 1 || early == nullptr) return false;
    const std::string_view name(early);
    // The second test takes out the axis elements, which share the "2D" prefix but are not drawn.
    return name.starts_with("2D") && !name.starts_with("2DAxis");
}

// -1 marks an id as not set. g5r_drw_read_detail_view relies on it: it fills axisObject, and takes
// the detail's scale into the placement, only while axisObject is -1.
void g5r_DrwViewRecord::Reset()
{
    generatedItems = Kit_tab<int>();
    features = Kit_tab<int>();
    axisObject = -1;
    viewObject = -1;
    layoutObject = -1;
}

// Status is -1 for a missing or empty list and 0 once the list has been walked, even if no
// dimension was built. The built ones are appended to entities, and the tally keeps both numbers:
// five linked dimensions of which three build add 5 listed and 3 built.
void g5r_drw_read_dimsystem_dimensions(int& status, const g5r_SpecObject* system,
                                       Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities)
{
    const g5r_SpecAttribute* list = Find(system, "DimensionList");
    status = -1;
    if (list == nullptr || list->ValueCount() == 0) return;
    // Every member counts as listed, also while no dimension builder is
    // registered: the view then says how many it could not build.
    const g5r_DrwAnnotationBuilder builder = g5r_drw_annotation_builder("DrwDimension");
    for (int i = 0; i < list->ValueCount(); ++i) {
        const g5r_SpecObject* dimension = LinkAt(list, i);
        if (dimension == nullptr) continue;
        g5r_drw_count(g5r_DrwElement::DimensionListed);
        if (builder == nullptr) continue;
        Kit_SmartPtr<Kit_2dEntity> built;
        if (builder(dimension, built, nullptr) == 0 && built) {
            entities.push_back(Kit_SmartPtr<Kit_Entity>(built));
            g5r_drw_count(g5r_DrwElement::DimensionBuilt);
        }
    }
    status = 0;
}

// Each id is tried as wireframe first and as a text only when that gives nothing. Points and
// curves go into the view as geometric sets, texts as entities. An id that gives neither is
// counted as lost if it is a shown, drawn element, and the losses are reported once for the whole
// record.
void g5r_drw_build_view_features(const g5r_DrwViewRecord& record,
                                 const Kit_SmartPtr<Kit_View>& view)
{
    const g5r_DrwAnnotationBuilder text = g5r_drw_annotation_builder("DrwText");
    int lost = 0;
    for (const int id : record.features) {
        std::int32_t kind = 0;
        void* wire = g5r_build_wireframe_from_spec(id, record.axisObject, kind, 0);
        g5r_SpecObject* object = nullptr;
        g5r_spec_get_object(object, id);
        if (wire != nullptr) {
            // The feature's own layer decides: point records carry none.
            const int layer = object != nullptr && object->graphicProps != nullptr
                                  ? object->graphicProps->layer
                                  : 0;
            // The wire belongs to this loop until it is put into a set, so a kind other than point
            // (30) or curve (120), or one on a layer that is not visible, must be freed here.
            if ((kind != 30 && kind != 120) || !g5r_doc_is_entity_visible(layer)) {
                st_free_entity(kind, wire);
                continue;
            }
            if (kind == 120) {
                auto* curve = static_cast<St_curve_entity*>(wire);
                // Copies the curve's own colour word down to the records it holds, so that the
                // entity and its geometry agree.
                g5r_record_set_header_word(curve, curve->header.color_id);
                g5r_drw_convert_polynomial_basis(curve);
            }
            if (St_kind_select* set = g5r_drw_wire_select(kind, wire)) {
                g5r_drw_count_wire(*set);
                view->AddAnnotation(set);
            }
            continue;
        }
        Kit_SmartPtr<Kit_2dEntity> built;
        if (object != nullptr && text != nullptr && text(object, built, nullptr) != -1 && built) {
            AddBuilt(built, *view);
            g5r_drw_count(g5r_DrwElement::Text);
        } else if (object != nullptr && g5r_drw_is_drawn_element(object) &&
                   !g5r_fdt_object_hidden(object) && !g5r_wire_is_managed(object)) {
            // A hidden element is left out as CATIA leaves it out, and a
            // managed one (the sketch's own axes) is not drawn; only a shown
            // one without geometry is lost.
            ++lost;
        }
    }
    // The total is every id in the record, hidden and managed ones included. A record without a
    // view object, as g5r_drw_read_detail makes it, is named "a detail".
    if (lost > 0)
        kit_reading_diagnostics().Report(
            Kit_Severity::Warning, "drawing", 0, -1,
            std::to_string(lost) + " of the " + std::to_string(record.features.size()) +
                " 2D elements of " +
                (record.viewObject >= 0 ? "view object " + std::to_string(record.viewObject)
                                        : std::string("a detail")) +
                " give no geometry the reader knows and are left out");
}

namespace {

// Depths 0 to 8 are written, nine levels in all; the limit ends the walk if trimmed curves refer
// to each other in a circle.
constexpr int kMaxHeaderDepth = 8;

// Writes the value to the entity's header and to the header of the item it holds. The kind decides
// which type the item is cast to, so the two must agree. A trimmed curve passes the value on to
// its basis curve.
void SetColourWord(St_curve_entity* curve, std::int32_t value, int depth)
{
    if (curve == nullptr || depth > kMaxHeaderDepth) return;
    curve->header.color_id = value;
    if (curve->item == nullptr) return;
    switch (curve->kind) {
        case 100:
            static_cast<St_line*>(curve->item)->header.color_id = value;
            break;
        case 111:
            static_cast<St_conic*>(curve->item)->header.color_id = value;
            break;
        case 126:
            static_cast<St_bspline_curve*>(curve->item)->header.color_id = value;
            break;
        case kStKindTrimmedCurve: {
            auto* trimmed = static_cast<St_trimmed_curve*>(curve->item);
            trimmed->header.color_id = value;
            SetColourWord(trimmed->basis_curve, value, depth + 1);
            break;
        }
        // For other kinds only the entity's header is written, as their item type is not known
        // here.
        default:
            break;
    }
}

// What a curve entity holds, for the tally.
g5r_DrwElement CurveElement(std::int32_t kind, const void* item)
{
    if (kind == 100) return g5r_DrwElement::Line;
    if (kind == 111) return g5r_DrwElement::Circle;
    // A trimmed curve is judged by its basis, one level down: an arc, trimmed from a kind 111
    // conic, counts as a circle, and any other basis falls through to Curve.
    if (kind == kStKindTrimmedCurve && item != nullptr) {
        const St_curve_entity* basis = static_cast<const St_trimmed_curve*>(item)->basis_curve;
        if (basis != nullptr && basis->kind == 111) return g5r_DrwElement::Circle;
    }
    return g5r_DrwElement::Curve;
}

}  // namespace

int g5r_record_set_header_word(St_curve_entity* curve, std::int32_t value)
{
    SetColourWord(curve, value, 0);
    return 0;
}

// Replaces a polynomial basis (kind 151) of a trimmed curve by a B-spline (kind 126). The basis
// entity itself stays and only its contents change, so the trimmed curve's pointer remains good.
// Any other curve, or a conversion that fails, is left as it was.
void g5r_drw_convert_polynomial_basis(St_curve_entity* curve)
{
    if (curve == nullptr || curve->kind != kStKindTrimmedCurve || curve->item == nullptr) return;
    St_curve_entity* basis = static_cast<St_trimmed_curve*>(curve->item)->basis_curve;
    if (basis == nullptr || basis->kind != 151 || basis->item == nullptr) return;
    std::int32_t spans = -1;
    St_bspline_curve* bspline = st_curve_to_bspline_ex(basis, &spans, 1.0);
    if (bspline == nullptr) return;
    auto* polynomial = static_cast<St_polynomial_curve*>(basis->item);
    // The header has to be carried over before the polynomial is freed on the next line.
    st_copy_header(&bspline->header, &polynomial->header);
    st_free_polynomial_curve(polynomial);
    // Item and kind change together, because readers cast the item by its kind.
    basis->item = bspline;
    basis->kind = 126;
}

// Counts the contents of one geometric set: a point, a curve entity by the kind inside it, or a
// trimmed curve held directly. Other kinds and an empty set add nothing.
void g5r_drw_count_wire(const St_kind_select& set)
{
    if (set.item == nullptr) return;
    if (set.kind == 30) {
        g5r_drw_count(g5r_DrwElement::Point);
    } else if (set.kind == 120) {
        const auto* curve = static_cast<const St_curve_entity*>(set.item);
        g5r_drw_count(CurveElement(curve->kind, curve->item));
    } else if (set.kind == kStKindTrimmedCurve) {
        g5r_drw_count(CurveElement(set.kind, set.item));
    }
}

// Walks both feature lists and adds what they hold to view. The optional second object has lists
// of the same names, whose links are the counterparts handed to the text builder. A null object or
// view is no error: the result is 0 with nothing read.
Kit_StatusValue g5r_drw_read_view(g5r_DrwViewRecord& record, const g5r_SpecObject* viewObject,
                                  const Kit_SmartPtr<Kit_View>& view, const g5r_SpecObject* second)
{
    if (viewObject == nullptr || !view) return 0;
    if (const g5r_SpecValue* name = Value(viewObject, "Name", 0, g5r_kValueString);
        name != nullptr && name->string) {
        g5r_fdt_info_of(*view).SetName(Kit_string(name->string->wide.c_str()));
    }
    // Must stay a named local: the divided scale has to hold for every builder called below, up to
    // the return.
    const ViewScaleDivided scale(record.placement.GetScale());
    bool stop = false;
    for (const char* listName : {"_FtrList", "_FtrList2"}) {
        // Emptied for each list, or the elements of the first would be built again with the
        // second.
        record.features = Kit_tab<int>();
        const g5r_SpecAttribute* list = Find(viewObject, listName);
        if (list == nullptr || list->ValueCount() == 0) {
            stop = true;
            continue;
        }
        // The two lists run in parallel: the text at index 3 takes the link at index 3 as its
        // counterpart.
        const g5r_SpecAttribute* pairs = Find(second, listName);
        const g5r_SpecObject* counterpart = nullptr;
        for (int j = 0; j < list->ValueCount(); ++j) {
            const g5r_SpecObject* member = LinkAt(list, j);
            if (member == nullptr || !ShownOrUnstyled(member)) continue;
            const std::string catalogue = CatalogueOf(member);
            if (catalogue == "WF2D.feat") {
                // Only the id is kept here; g5r_drw_build_view_features builds the gathered
                // elements after the loop over the list.
                record.features.push_back(member->objectId);
                continue;
            }
            if (catalogue != "DraftCatalog.feat") continue;
            if (LateTypeIs(member, "DrwText")) {
                if (pairs != nullptr) {
                    counterpart = LinkAt(pairs, j);
                } else if (std::string(listName) == "_FtrList2") {
                    stop = true;
                    continue;
                }
            }
            if (LateTypeIs(member, "DrwDimSystem")) {
                int status = -1;
                Kit_tab<Kit_SmartPtr<Kit_Entity>> dimensions;
                g5r_drw_read_dimsystem_dimensions(status, member, dimensions);
                // The status needs no test, since a list that could not be read leaves dimensions
                // empty.
                for (const Kit_SmartPtr<Kit_Entity>& dimension : dimensions)
                    if (dimension) view->AddEntity(dimension);
                continue;
            }
            // A dimension is counted as read whether or not it builds, so a
            // listing says what was left out.
            const bool dimension = LateTypeStarts(member, "DrwDimension");
            if (dimension) g5r_drw_count(g5r_DrwElement::DimensionListed);
            Kit_SmartPtr<Kit_2dEntity> built;
            // Only -1 sends the member on to be tried as a detail. Any other code settles it, with
            // or without an entity.
            if (g5r_drw_build_annotation_guarded(member, built, counterpart).code() != -1) {
                if (built) CountBuilt(member);
                if (built && dimension) g5r_drw_count(g5r_DrwElement::DimensionBuilt);
                AddBuilt(built, *view);
                continue;
            }
            // A dimension that fails is already in the listed count and cannot be a detail.
            if (dimension) continue;
            Kit_SmartPtr<Kit_View> detail = Kit_View::Create();
            // The recursion into nested details starts here. A member that is not a "DrwDetail"
            // comes back as -1, and its empty view is dropped.
            if (g5r_drw_read_detail(member, detail).code() == 0) TakeOver(*detail, *view);
        }
        if (!stop) g5r_drw_build_view_features(record, view);
    }
    return 0;
}

// Reads the detail's definition as if it were a view, then places the result. -1 means it cannot
// be read this way, and g5r_drw_read_detail then tries it as an instance; 0 means it is dealt
// with, also when a limit cut it short.
Kit_StatusValue g5r_drw_read_detail_view(g5r_DrwViewRecord& record, const g5r_SpecObject* detail,
                                         const Kit_SmartPtr<Kit_View>& view)
{
    if (detail == nullptr || !view) return -1;
    Kit_transfo t;
    double scale = 1.0;
    if (g5r_drw_read_2d_position(detail, t, scale)) {
        t.SetScale(scale);
        if (record.axisObject == -1) record.placement.SetScale(scale);
    }
    if (detail->graphicProps != nullptr &&
        ((detail->references.empty() && detail->ownerIds.empty()) || g5r_fdt_object_hidden(detail)))
        return -1;
    const g5r_FdtDocumentScope document;
    const g5r_SpecObject* definition = DefinitionOf(detail);
    if (definition == nullptr) return -1;
    if (record.axisObject == -1) {
        if (const g5r_SpecObject* axis = LinkAt(Find(definition, "AbsoluteAxis"), 0))
            record.axisObject = axis->objectId;
    }
    // Stays open until the function returns, so details met inside g5r_drw_read_view find this
    // definition in the list and cannot enter it again.
    const OpenDefinition open(definition);
    if (open.Cut() != nullptr) {
        g5r_drw_detail_warning(detail, open.Cut());
        // 0 and not -1, which would make g5r_drw_read_detail go on to build the detail as an
        // instance.
        return 0;
    }
    // A separate view, so that the transform moves only this detail and not what view already
    // holds. Nested details were placed the same way during the read, so positions compound from
    // the innermost outwards.
    Kit_SmartPtr<Kit_View> read = Kit_View::Create();
    g5r_drw_read_view(record, definition, read,
                      Find(detail, "_FtrList2") != nullptr ? detail : nullptr);
    read->Transform(t);
    TakeOver(*read, *view);
    return 0;
}

// Adds the detail as one placed symbol made by the registered builder. Without a builder, or when
// the build fails, nothing is added and the result is still 0.
Kit_StatusValue g5r_drw_read_detail_instance(g5r_DrwViewRecord& /*record*/,
                                             const g5r_SpecObject* detail,
                                             const Kit_SmartPtr<Kit_View>& view)
{
    const g5r_DrwDetailBuilder build = g5r_drw_detail_builder();
    if (build == nullptr || !view) return 0;
    const double kept = g5r_fdt_view_scale();
    // The symbol is built at scale 1 whatever the view's scale; the kept value is put back below,
    // so no return may come in between.
    g5r_fdt_set_view_scale(1.0);
    Kit_SmartPtr<Kit_Symbol> symbol;
    Kit_transfo t;
    Kit_pnt minimum;
    Kit_pnt maximum;
    if (build(detail, nullptr, symbol, t, minimum, maximum).code() == 0 && symbol) {
        // The builder gives the placement apart from the symbol, so it is applied here. The two
        // corner points are only filled to suit the call.
        symbol->Transform(t);
        view->AddEntity(Kit_SmartPtr<Kit_Entity>(symbol));
    }
    g5r_fdt_set_view_scale(kept);
    return 0;
}

// Tries the definition read as a view first and the symbol second. An empty view pointer is given
// a new view; an object that is not a "DrwDetail" returns -1 before that.
Kit_StatusValue g5r_drw_read_detail(const g5r_SpecObject* detail, Kit_SmartPtr<Kit_View>& view)
{
    if (!LateTypeIs(detail, "DrwDetail")) return -1;
    if (!view) view = Kit_View::Create();
    // A fresh record for each detail, so a nested one starts with no axis and takes its own scale,
    // not that of the detail around it.
    g5r_DrwViewRecord record;
    if (g5r_drw_read_detail_view(record, detail, view).code() != -1) return 0;
    if (g5r_drw_read_detail_instance(record, detail, view).code() != -1) return 0;
    return -1;
}
