// Drawing details: a reusable definition of 2D wireframe, annotations and
// nested details, built for one placed instance as a single symbol.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/drawings/g5r_annotation_box.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt/g5r_fdt_detail_services.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/fdt_builders/g5r_fdt_builder_support.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/features/g5r_spec_wireframe.h"
#include "kit/records/st_header.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_domain.h"
#include "kit/records/st_transform.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/text/g5r_text_readers.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"

using namespace g5r_fdt_support;

namespace {

// Flattens a drawing detail and the details nested in it into one symbol for a placed instance.
// The entry for an instance finds the definition, here or in another document, makes that
// document's geometry current if need be, and passes the instance's scale down while its placement
// goes back to the caller. The recursive builder gathers curves, merges the symbols of annotations
// and nested details, and applies each definition's own position last. One walk record serves the
// whole recursion, so a cut deep inside is reported once at the top. Current document and geometry
// reader are shared state and must be put back afterwards.
struct Walk {
    // The chain of definitions being built, outermost first. It holds ancestors and not everything
    // visited, so the same detail may appear twice side by side, but not inside itself.
    std::vector<const g5r_SpecObject*> open;
    g5r_DetailWalkScope budget;
    // Why part of the content was left out (the first reason).
    std::string cut;
};

// While it lives, the geometry stream of the document a definition lies in
// is the current one, with that document's Corresp numbers put on its
// objects; the geometry reader that was current comes back at its end.
class OtherDocumentGeometry {
public:
    OtherDocumentGeometry() = default;
    OtherDocumentGeometry(const OtherDocumentGeometry&) = delete;
    OtherDocumentGeometry& operator=(const OtherDocumentGeometry&) = delete;
    ~OtherDocumentGeometry() { Close(); }

    // With the definition's document current. Empty when its geometry can
    // be read, else why not.
    std::string Open(std::int32_t document)
    {
        const g5r_Container* directory = g5r_container_get_current();
        const g5r_ContainerStream* stream = g5r_container_find_stream_by_id(directory, document);
        // Both streams are looked up before any shared state changes, so these early returns leave
        // the current reader as it was.
        if (stream == nullptr) return "its document's stream is not in the container";
        g5r_ContainerStream* geometry = stream->FindSubStream("CGMGeom", directory);
        g5r_ContainerStream* numbers = stream->FindSubStream("CATMFBRP", directory);
        if (geometry == nullptr || numbers == nullptr)
            return "its document has no geometry stream with its Corresp numbers";
        {
            // Reading the numbers selects the main document: the
            // definition's document is made current again to take them.
            const std::unique_ptr<g5r_CorrespReader> corresp(g5r_corresp_create(numbers));
            g5r_spec_select_reader(document, 0);
            if (!corresp) return "its Corresp numbers do not read: " + g5r_corresp_last_error();
            // The numbers go onto the definition's objects before its geometry reader becomes
            // current, because the wireframe is built from those objects later.
            corresp->ApplyGeometryIds();
        }
        std::unique_ptr<g5r_CgmReader> reader = g5r_cgm_create_reader(geometry);
        if (!reader) return "its geometry stream is too short for its header";
        // The old reader is noted only once the new one exists. Until then m_reader is null and
        // Close does nothing.
        m_kept = g5r_current_cgm_reader();
        m_reader = std::move(reader);
        g5r_cgm_set_current_reader(m_reader.get());
        const int header = g5r_cgm_check_header(*m_reader, 0);
        // The inventory is read only after the header passes with 0 or 2051. On failure the old
        // reader comes back at once, so the rest of the build does not run on a stream that cannot
        // be read.
        if ((header != 0 && header != 2051) || m_reader->ReadInventory() != 0) {
            Close();
            return "its geometry stream does not read";
        }
        return {};
    }

private:
    void Close()
    {
        // A null m_reader means nothing was switched or it has already been undone, so the
        // destructor may follow a failed Open without restoring twice.
        if (!m_reader) return;
        // The old reader is made current before the new one is destroyed, so the current pointer
        // does not refer to a freed object.
        g5r_cgm_set_current_reader(m_kept);
        m_reader.reset();
    }

    std::unique_ptr<g5r_CgmReader> m_reader;
    // Borrowed, not owned: whoever made this reader must keep it alive while this object lives.
    g5r_CgmReader* m_kept = nullptr;
};

// Hidden, or on a layer that is not shown.
bool Skipped(const g5r_SpecObject* member)
{
    if (g5r_fdt_object_hidden(member)) return true;
    // An object without graphic properties counts as lying on layer 0, and is shown or left out
    // with that layer.
    const int layer = member->graphicProps ? member->graphicProps->layer : 0;
    return !g5r_doc_is_entity_visible(layer);
}

// The first part becomes the result itself, shared and not copied, so later changes to the result
// also change that part. The part must not be null; both kinds of caller test it first.
void Merge(Kit_SmartPtr<Kit_Symbol>& result, const Kit_SmartPtr<Kit_Symbol>& part)
{
    if (!result)
        result = part;
    else
        result->Append(*part);
}

// A wireframe member as a select of the symbol's geometry, moved by T; null
// when it gives neither a point nor a curve.
St_curve_entity* Wireframe(const g5r_SpecObject* member, std::int32_t axis, const Kit_transfo& t)
{
    // The record belongs to this function until it is wrapped in a select. Each path that returns
    // null after a record was built has to free it with its own kind.
    std::int32_t kind = 0;
    void* record = g5r_build_wireframe_from_spec(member->objectId, axis, kind, 0);
    if (record == nullptr) return nullptr;
    if (kind == 30 && g5r_wire_is_managed(member)) {
        st_free_entity(kind, record);
        return nullptr;
    }
    if (kind == 30) {
        auto* point = static_cast<St_coords*>(record);
        const Kit_pnt moved = Kit_transfo::applyToPoint(t, Kit_pnt(point->x, point->y, point->z));
        point->x = moved.x;
        point->y = moved.y;
        point->z = moved.z;
        return kit_ann_curve_select(kind, record);
    }
    if (kind == 120) {
        st_transform_entity_by_transfo(t, kind, record, 0);
        return kit_ann_curve_select(kind, record);
    }
    st_free_entity(kind, record);
    return nullptr;
}

// Gives 0 with an empty result for an object that is not a detail, -1 when the walk is cut, and
// -1003 when there are no members. A caller must therefore test the symbol as well as the status.
// A nested failure just leaves that part out, and its parent goes on.
int BuildDefinition(const g5r_SpecObject* definition, const g5r_SpecObject* instance,
                    const Kit_transfo& transform, Kit_SmartPtr<Kit_Symbol>& out, Walk& walk)
{
    out.Clear();
    if (!ClassIs(definition, "DrwDetail")) return 0;
    const char* cut = nullptr;
    // The tests run in this order, and the budget is drawn on only when the first two pass. If A
    // holds B and B holds A, the chain is A, B when A comes up again, and that inner A is refused.
    if (std::find(walk.open.begin(), walk.open.end(), definition) != walk.open.end())
        cut = "a detail holds itself: it is shown once";
    else if (walk.open.size() >= g5r_kMaxDetailDepth)
        cut = "details nested more than 32 deep are left out";
    else if (!walk.budget.Take())
        cut = "more than 4096 nested details: the rest are left out";
    if (cut != nullptr) {
        if (walk.cut.empty()) walk.cut = cut;
        return -1;
    }
    Kit_transfo t = transform;
    Kit_transfo d;

    const g5r_SpecAttribute* first = Find(definition, "_FtrList");
    const g5r_SpecAttribute* second = Find(definition, "_FtrList2");
    // A non-empty second list on the instance replaces the definition's second list and is not
    // added to it. With 3 members in the first list, 2 in the second and 4 on the instance, 7 are
    // built. Nested details are passed no instance and use their own lists.
    if (const g5r_SpecAttribute* own = Find(instance, "_FtrList2"); own && own->ValueCount() > 0)
        second = own;
    const int members = (first ? first->ValueCount() : 0) + (second ? second->ValueCount() : 0);
    if (members == 0) return -1003;

    std::int32_t axis = -1;
    if (const g5r_SpecObject* axisObject = Link(Find(definition, "AbsoluteAxis"), 0))
        axis = axisObject->objectId;

    double scale = 1.0;
    // The definition's scale goes into t, which is applied to members as they are read and handed
    // on to nested details. Its position stays in d for the end.
    if (g5r_drw_read_2d_position(definition, d, scale)) t.multiplyScale(scale);

    // Pushed only after the early returns above, so the single pop after the loop keeps the chain
    // balanced.
    walk.open.push_back(definition);
    std::vector<St_curve_entity*> geometry;
    for (const g5r_SpecAttribute* list : {first, second}) {
        for (int i = 0; list != nullptr && i < list->ValueCount(); ++i) {
            const g5r_SpecObject* member = Link(list, i);
            if (member == nullptr || Skipped(member)) continue;
            std::string catalogue;
            std::int32_t type = -1;
            g5r_spec_object_get_type(member, catalogue, type);
            if (catalogue == "WF2D.feat") {
                if (St_curve_entity* select = Wireframe(member, axis, t))
                    geometry.push_back(select);
            } else if (catalogue == "DraftCatalog.feat") {
                Kit_SmartPtr<Kit_2dEntity> annotation;
                // A member whose annotation is built is finished here, even if it gave no symbol.
                // One that cannot be built as an annotation falls through and may still be a
                // nested detail.
                if (g5r_drw_build_annotation_guarded(member, annotation, nullptr).isValid()) {
                    Kit_SmartPtr<Kit_Symbol> symbol =
                        Kit_Symbol::CreateFromAnnotation(annotation, nullptr);
                    if (symbol) {
                        // Texts keep their size and stay upright: only
                        // the drawn members follow the detail's scale.
                        g5r_drw_transform_annotation(*symbol, t);
                        Merge(out, symbol);
                    }
                    continue;
                }
            }
            if (ClassIs(member, "DrwDetail")) {
                Kit_SmartPtr<Kit_Symbol> nested;
                // The nested detail starts from this level's t, so scales add up along the chain,
                // and it comes back with its own position already applied.
                if (BuildDefinition(member, nullptr, t, nested, walk) == 0 && nested)
                    Merge(out, nested);
            }
        }
    }
    walk.open.pop_back();

    // With curves alone, or with all members skipped, nothing was merged and the symbol is made
    // here. An empty symbol with status 0 is thus possible.
    if (!out) out = Kit_Symbol::Create();
    for (St_curve_entity* select : geometry) out->AddGeometry(select);
    // Applied once everything is in the symbol, so nested content gets its own position first and
    // this one after it.
    out->Transform(d);
    return 0;
}

}  // namespace

int g5r_drw_build_detail_geometry(const g5r_SpecObject* definition, const g5r_SpecObject* instance,
                                  const Kit_transfo& transform, Kit_SmartPtr<Kit_Symbol>& out)
{
    // The chain starts empty for each outer call. A cut does not change the status by itself: the
    // warning tells that content is missing while the rest is still delivered.
    Walk walk;
    const int status = BuildDefinition(definition, instance, transform, out, walk);
    if (!walk.cut.empty())
        g5r_drw_detail_warning(instance != nullptr ? instance : definition, walk.cut);
    return status;
}

// Gives 0 only when the symbol has texts or geometry. After a failure past the first test the
// symbol is still set but empty, and the two corners are not written.
Kit_StatusValue g5r_drw_build_detail(const g5r_SpecObject* instance, const void* /*unused*/,
                                     Kit_SmartPtr<Kit_Symbol>& out, Kit_transfo& placement,
                                     Kit_pnt& minimum, Kit_pnt& maximum)
{
    out.Clear();
    placement = Kit_transfo();
    if (instance == nullptr || g5r_fdt_object_hidden(instance)) return -1;
    const g5r_FdtDocumentScope scope;
    // Taken before the link is followed, since resolving it may make another document current.
    // Comparing the two numbers later shows where the definition lies.
    const std::int32_t document = g5r_spec_get_current_document();
    int status = -1;
    const g5r_SpecObject* definition =
        g5r_spec_resolve_external_link(instance, "DrwDetail", false, status);
    if (status != 0 || definition == nullptr) {
        // The failed attempt may have changed the current document, so it is put back before the
        // link is tried within the instance's own document.
        scope.Restore();
        definition = Link(Find(instance, "DrwDetail"), 0);
        if (definition == nullptr && !instance->references.empty()) {
            const std::string wanted =
                g5r_spec_type_name(instance->references.front().documentReference);
            g5r_drw_detail_warning(instance,
                                   "its definition is in a document that cannot be read" +
                                       (wanted.empty() ? std::string() : " (" + wanted + ")"));
        }
    }
    // Declared at function level so that the other document's reader stays current throughout the
    // build below.
    OtherDocumentGeometry geometry;
    const std::int32_t definitionDocument = g5r_spec_get_current_document();
    if (definition != nullptr && definitionDocument != document) {
        // A failure here is not fatal: the build goes on and the warning names what is lost.
        const std::string why = geometry.Open(definitionDocument);
        if (!why.empty())
            g5r_drw_detail_warning(instance, "defined in another document, " + why +
                                                 ": its curves kept there are left out");
    }

    Kit_transfo g;
    double scale = 1.0;
    // Only the scale enters the content. The placement is returned for the caller to apply, and
    // applying it here too would move the symbol twice.
    if (g5r_drw_read_2d_position(instance, placement, scale)) g.SetScale(scale);
    if (definition != nullptr) g5r_drw_build_detail_geometry(definition, instance, g, out);
    if (!out) out = Kit_Symbol::Create();

    const bool hasTexts = out->GetTexts().GetNumTexts() > 0;
    if (hasTexts || out->GetNumGeometries() > 0) {
        // The content lies in the drawing plane: the box gives x and y, z is 0.
        minimum = Kit_pnt(0.0, 0.0, 0.0);
        maximum = Kit_pnt(0.0, 0.0, 0.0);
        int boxStatus = 0;
        g5r_ann_bounding_box(boxStatus, *out, minimum, maximum);
        if (!hasTexts) {
            // A detail of curves alone gets one blank text at the middle of its box, so a
            // successful symbol has at least one text. For corners (0, 0) and (10, 4) it stands at
            // (5, 2).
            out->GetTexts().AddText(g5r_ann_make_text(Kit_string(" ")));
            const Kit_pnt middle((minimum.x + maximum.x) / 2.0, (minimum.y + maximum.y) / 2.0,
                                 (minimum.z + maximum.z) / 2.0);
            out->GetTexts().PlaceInnerBoxes(middle, 4, 0, out->GetTexts().GetNumTexts());
        }
        scope.Restore();
        return 0;
    }
    scope.Restore();
    return -1;
}
