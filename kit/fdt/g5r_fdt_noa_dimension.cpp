// Notes with object attributes and dimensions of a part: the two kinds
// whose annotation block is not built by a single builder call in the
// block's own document.
#include <algorithm>
#include <vector>

#include "kit/annotations/kit_dimension.h"
#include "kit/base/kit_val.h"
#include "kit/features/g5r_spec_wireframe.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt/g5r_fdt_detail_services.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/fdt/g5r_fdt_trace.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_records.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// Turns note and dimension objects of the spec into Kit_Fdt wrappers that hold the built
// annotation and its placement. read_noa finds the note's block and view, then either runs the
// "DrwText" builder itself or hands the wrapper to read_ditto; read_dimension walks a list of
// blocks and gathers their results in one dimension. Two pieces of shared state run through all
// this: the current spec document, which following a link can change and which is restored before
// the object is read again, and the view scale, reached through the two function pointers
// registered here.
double (*g_get_view_scale)() = nullptr;
int (*g_set_view_scale)(double) = nullptr;

// A dimension entity's blocks may be named by references: a limit on what
// a damaged attribute makes the reader try.
constexpr int kMaxDimensionBlocks = 4096;

// Keeps the drawing view scale factor and puts it back on every return.
class ViewScaleScope {
public:
    // With no getter registered the kept value is 1.0, and that is what the destructor hands to
    // the setter.
    ViewScaleScope() : m_kept(g5r_fdt_view_scale()) {}
    ~ViewScaleScope() { g5r_fdt_set_view_scale(m_kept); }
    // A copy would put the scale back a second time, at the end of its own life.
    ViewScaleScope(const ViewScaleScope&) = delete;
    ViewScaleScope& operator=(const ViewScaleScope&) = delete;

private:
    double m_kept;
};

// A set of one member holding the wireframe record (its geometry only for
// points and curves); takes the record over.
St_kind262* WireframeSet(std::int32_t kind, void* wire)
{
    St_kind262* set = st_new_kind262();
    if (set == nullptr) {
        // The caller has already given the record up, so it has to be freed here when there is no
        // set to hold it.
        st_free_entity(kind, wire);
        return nullptr;
    }
    St_kind_select* member = g5r_drw_wire_select(kind, wire);
    if (member == nullptr) {
        st_free_entity(262, set);
        return nullptr;
    }
    set->count = 1;
    set->members = static_cast<St_kind_select**>(st_alloc(sizeof(St_kind_select*)));
    set->members[0] = member;
    return set;
}

// The block of reference i of "AnnotBloc", or of its i-th link when the
// attribute names its blocks within the document.
g5r_SpecObject* DimensionBlock(const g5r_SpecObject* object, const g5r_SpecAttribute* attribute,
                               const std::vector<g5r_SpecObject*>& links, int i)
{
    // References win over links. The index must lie within the list chosen here, so read_dimension
    // takes its count by the same test.
    if (!attribute->references.empty()) {
        g5r_SpecObject* block = nullptr;
        g5r_spec_get_linked_object(object, "AnnotBloc", i, false, block);
        return block;
    }
    return links[static_cast<std::size_t>(i)];
}

}  // namespace

// Either pointer may be null: the scale then reads as 1.0, or setting it does nothing.
void g5r_fdt_register_view_scale(double (*get)(), int (*set)(double))
{
    g_get_view_scale = get;
    g_set_view_scale = set;
}

double g5r_fdt_view_scale() { return g_get_view_scale != nullptr ? g_get_view_scale() : 1.0; }

void g5r_fdt_set_view_scale(double scale)
{
    if (g_set_view_scale != nullptr) g_set_view_scale(scale);
}

Kit_StatusValue g5r_FdtEngine::read_noa(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out)
{
    // Cleared first, so that a return for a missing block leaves no earlier annotation in the
    // caller's pointer.
    out.Clear();
    g5r_NoaSettings settings;
    read_noa_settings(object, settings);
    const g5r_FdtDocumentScope entityDocument;
    const g5r_SpecObject* block = g5r_fdt_follow(object, "AnnotBloc", false);
    if (block == nullptr) return -1;
    // Following the link may have moved to another document. Its number is kept for the builder
    // call below, while the view, the name and the attributes are read in the document of the
    // object.
    const std::int32_t blockDocument = g5r_spec_get_current_document();
    entityDocument.Restore();

    g5r_FdtViewRecord* view = nullptr;
    find_view_of_block(block, view);
    out = Kit_Fdt::Create();
    Kit_string name;
    read_alias_attributes(object, name);
    g5r_fdt_info_of(*out).SetName(name);
    // The wrapper already carries its name here, which read_ditto needs for its warning. Only the
    // value 1 counts as enhanced.
    if (settings.ditto != 0) return read_ditto(object, block, view, settings.enhanced == 1, out);
    g5r_fdt_info_of(*out).SetValue(Kit_string("CatiaV5NoaType"), Kit_Val(Kit_string("TextNoa")));
    // With a negative number nothing is selected, and the builder runs in the object's document.
    if (blockDocument >= 0) g5r_spec_select_reader(blockDocument, 0);
    const g5r_DrwAnnotationBuilder builder = g5r_drw_annotation_builder("DrwText");
    Kit_SmartPtr<Kit_2dEntity> built;
    // A missing builder counts as the answer -1. Other nonzero answers are accepted as long as an
    // entity was built.
    const int answer = builder != nullptr ? builder(block, built, nullptr) : -1;
    entityDocument.Restore();
    if (answer == -1 || !built) {
        out.Clear();
        return -1;
    }
    out->GetAnnotation() = built;
    g5r_fdt_place_in_view(*this, object, view, *out);
    return 0;
}

Kit_StatusValue g5r_FdtEngine::read_ditto(const g5r_SpecObject* object,
                                          const g5r_SpecObject* block,
                                          const g5r_FdtViewRecord* view, bool enhanced,
                                          Kit_SmartPtr<Kit_Fdt>& out)
{
    g5r_fdt_info_of(*out).SetValue(Kit_string("CatiaV5NoaType"), Kit_Val(Kit_string("DittoNoa")));
    const g5r_FdtDocumentScope entityDocument;
    g5r_DittoNote note;
    note.block = block;
    note.viewScale = view != nullptr ? view->scale : 1.0;
    note.enhanced = enhanced;
    // The detail's own document stays current for its build.
    note.instance = g5r_fdt_follow(object, "NoaBloc", false);
    Kit_SmartPtr<Kit_Symbol> symbol;
    Kit_transfo f;
    const g5r_FdtDittoBuilder builder = g5r_fdt_ditto_builder();
    const int answer = note.instance != nullptr && builder != nullptr ? builder(note, symbol, f) : -1;
    entityDocument.Restore();
    if (answer != 0 || !symbol) {
        // The causes are tested in the order in which they stop the build: no detail, no builder,
        // then a builder that failed or gave no symbol.
        const std::string why = note.instance == nullptr ? "its detail is missing"
                                : builder == nullptr   ? "details are not built"
                                                       : "its detail shows nothing";
        // Reported before the wrapper is cleared, because the name in the message is read from it.
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "annotation set", 0,
                                         object->objectId, "ditto note " +
                                             g5r_fdt_info_of(*out).GetName().Utf8() + ": " + why);
        out.Clear();
        return -1;
    }
    // Read after the document is restored, since the offset comes from the note object and not
    // from its detail. The value stays in annotationOffset after the call.
    read_annotation_offset(object, annotationOffset);
    const Kit_pnt& origin = f.GetOrigin();
    // The offset is added before the view transform is applied, so it acts along the view's own z:
    // an origin of (10, 20, 0) with an offset of 5 becomes (10, 20, 5).
    f.SetOrigin(origin.x, origin.y, origin.z + annotationOffset);
    Kit_transfo v;
    if (view != nullptr) g5r_fdt_get_entity_transform(*view, v);
    out->GetAnnotation() = symbol;
    out->GetPlacement() = v * f;
    return 0;
}

Kit_StatusValue g5r_FdtEngine::read_dimension(const g5r_SpecObject* object,
                                              Kit_SmartPtr<Kit_Fdt>& out)
{
    out.Clear();
    Kit_string name;
    const Kit_StatusValue found = g5r_fdt_new_wrapper(*this, object, name, out);
    // A failed search for the geometry does not stop the reading: it is traced at most, and the
    // blocks are built all the same.
    if (found != 0 && found != -1006) g5r_fdt_trace_no_geometry(name, "Dimension");

    const g5r_FdtDocumentScope entityDocument;
    g5r_FdtViewRecord* blockView = nullptr;
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_find_attribute(object, "AnnotBloc", attribute) == 1 && attribute != nullptr) {
        const std::vector<g5r_SpecObject*> links = g5r_fdt_links(object, "AnnotBloc");
        const std::size_t named =
            !attribute->references.empty() ? attribute->references.size() : links.size();
        // The limit is applied before the conversion to int, so a huge size cannot overflow it:
        // 5000 named blocks give 4096 rounds.
        const int count = static_cast<int>(std::min<std::size_t>(named, kMaxDimensionBlocks));
        Kit_Dimension* dimension = nullptr;
        for (int i = 0; i < count; ++i) {
            const g5r_SpecObject* block = DimensionBlock(object, attribute, links, i);
            if (block == nullptr) {
                // Even a lookup that found nothing may have changed the current document, and the
                // next round must start from the object's own.
                entityDocument.Restore();
                continue;
            }
            std::int32_t wireKind = 0;
            // Each block is tried as wireframe first; only one that gives no record is built as a
            // dimension. The record belongs to this method until WireframeSet takes it or it is
            // freed. For the blocks curve, dimension, curve, the first curve is freed, as there is
            // no dimension yet to hold it, and the last one is added to the dimension.
            void* wire = g5r_build_wireframe_from_spec(block->objectId, -1, wireKind, 0);
            if (wire != nullptr) {
                if (dimension != nullptr && wireKind != 0) {
                    dimension->AddGeometricSet(WireframeSet(wireKind, wire));
                } else {
                    st_free_entity(wireKind, wire);
                }
                entityDocument.Restore();
                continue;
            }
            g5r_FdtViewRecord* view = nullptr;
            find_view_of_block(block, view);
            blockView = view;
            Kit_SmartPtr<Kit_2dEntity> built;
            int answer = -1;
            {
                // The inner braces put the former scale back before the result is tested, so the
                // failure return below does not leave this view's scale set.
                const ViewScaleScope scale;
                // A block outside every view is built at the scale of 1.
                g5r_fdt_set_view_scale(view != nullptr ? view->scale : 1.0);
                const g5r_DrwAnnotationBuilder builder = g5r_drw_annotation_builder("DrwDimension");
                if (builder != nullptr) answer = builder(block, built, nullptr);
            }
            entityDocument.Restore();
            if (answer == -1 || !built) {
                // One failed block gives up the whole dimension, including what earlier blocks
                // added to it.
                out.Clear();
                return -1;
            }
            out->GetAnnotation() = built;
            // A later dimension block replaces the annotation of an earlier one, and the
            // wireframes that follow go to the newest. When the cast gives null, they are freed
            // instead.
            dimension = Kit_Dimension::CheckedCast(built.get());
        }
    }
    entityDocument.Restore();
    // The view is that of the last block tried as a dimension, or null when there was none. An
    // object without "AnnotBloc" also gets here and returns 0.
    g5r_fdt_place_in_view(*this, object, blockView, *out);
    return 0;
}
