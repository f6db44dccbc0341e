// One annotation of the set into a Kit_Fdt: its kind from its early type
// name, the builder of that kind on its annotation block, its placement in
// the view that holds the block.
#include <string>

#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_val.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/fdt/g5r_fdt_trace.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// State of the whole process, not of one engine: CurrentViewScope writes it and
// g5r_fdt_current_annotation_view hands it out. It does not own the record, and it is null except
// while read_text builds a text block whose view was found.
const g5r_FdtViewRecord* g_current_view = nullptr;

// Publishes the view for the text builder while it runs.
class CurrentViewScope {
public:
    // The end of a scope sets null instead of bringing back an earlier view, so two scopes must
    // not nest. Because the destructor does the clearing, the pointer is also reset when a builder
    // throws, which matters since read_entity catches Kit_Exception and the set goes on.
    explicit CurrentViewScope(const g5r_FdtViewRecord* view) { g_current_view = view; }
    ~CurrentViewScope() { g_current_view = nullptr; }
    CurrentViewScope(const CurrentViewScope&) = delete;
    CurrentViewScope& operator=(const CurrentViewScope&) = delete;
};

using g5r_FdtReader = Kit_StatusValue (g5r_FdtEngine::*)(const g5r_SpecObject*,
                                                          Kit_SmartPtr<Kit_Fdt>&);

// The reader of each type code; codes without a row (0, 10 and captures)
// have no reader.
struct ReaderRow {
    int code;
    g5r_FdtReader reader;
};

// Two readers serve two codes each: 4 and 7 go to read_datum, 5 and 11 to read_datum_target. The
// order of the rows carries no meaning, as ReaderOf compares the codes.
constexpr ReaderRow kReaders[] = {
    {1, &g5r_FdtEngine::read_tolerance_with_drf},
    {2, &g5r_FdtEngine::read_tolerance_without_drf},
    {3, &g5r_FdtEngine::read_non_semantic_gdt},
    {4, &g5r_FdtEngine::read_datum},
    {5, &g5r_FdtEngine::read_datum_target},
    {6, &g5r_FdtEngine::read_dimension},
    {7, &g5r_FdtEngine::read_datum},
    {8, &g5r_FdtEngine::read_text},
    {9, &g5r_FdtEngine::read_flag_note},
    {11, &g5r_FdtEngine::read_datum_target},
    {12, &g5r_FdtEngine::read_noa},
    {13, &g5r_FdtEngine::read_roughness},
    {14, &g5r_FdtEngine::read_coord_dimension},
    {15, &g5r_FdtEngine::read_weld},
};

g5r_FdtReader ReaderOf(int code)
{
    for (const ReaderRow& row : kReaders)
        if (row.code == code) return row.reader;
    // For a code without a row read_entity calls nothing, so the wrapper stays empty and the
    // annotation is traced as not processed.
    return nullptr;
}

}  // namespace

const g5r_FdtViewRecord* g5r_fdt_current_annotation_view() { return g_current_view; }

// Gives 0 with a filled wrapper, or -1 with an empty one. The link values further down depend on
// the link tables, so those have to be created, filled and resolved before this call for the
// counts to be complete.
Kit_StatusValue g5r_FdtEngine::read_entity(int index, Kit_SmartPtr<Kit_Fdt>& out)
{
    // Cleared before the index is checked, so a bad index cannot hand back the wrapper of an
    // earlier call.
    out.Clear();
    g5r_FdtSetEntry entry;
    if (get_entry(index, entry) != 0) return -1;
    const g5r_FdtDocumentScope scope;
    // A negative dataDocument means the engine has no document of its own to select, and the one
    // already current is read.
    if (dataDocument >= 0) g5r_spec_select_reader(dataDocument, 0);
    g5r_SpecObject* object = nullptr;
    g5r_spec_get_object(object, entry.specId);
    const char* early = nullptr;
    g5r_spec_object_get_early_type_name(object, early);
    // The early name may still be null here, and a std::string must not be made from a null
    // pointer.
    const std::string typeName = early != nullptr ? early : "";
    const int code = type_code(early);
    if (object != nullptr) {
        // A builder that gives up with an exception (a V4 element with an
        // unknown terminator, say) loses this annotation, not the set.
        try {
            // The reader's status is not looked at: whether the wrapper is set decides what
            // follows. A reader that fails must therefore leave it empty, as read_single_block and
            // read_text do.
            if (const g5r_FdtReader reader = ReaderOf(code)) (this->*reader)(object, out);
        } catch (const Kit_Exception& error) {
            // The readers create the wrapper before they run the builder, so after an exception a
            // half-built one may be left. Without this line it would pass the test below and be
            // returned as a success.
            out.Clear();
            kit_reading_diagnostics().Report(Kit_Severity::Error, "annotation set", 0,
                                             entry.specId,
                                             std::string(error.what()) +
                                                 " building the annotation; it is left out");
        }
    }
    if (out) {
        const bool hidden = is_blanked(object);
        // Two different numbers are stored: InternalID is the spec id of the annotation, while
        // SetId takes its index in the set.
        g5r_fdt_info_of(*out).SetValue(Kit_string("InternalID"),
                                       Kit_Val(static_cast<int>(entry.specId)));
        g5r_fdt_info_of(*out).SetBlankedStatus(hidden ? 1 : 0);
        g5r_fdt_info_of(*out).SetId(index);
        int links = 0;
        int found = 0;
        // When there are no tables, or no row for this annotation, both values stay unset, which
        // is not the same as 0. An annotation with three connectors of which two are resolved gets
        // 3 and 2.
        if (entity_link_counts(index, links, found) == 0) {
            g5r_fdt_info_of(*out).SetValue(Kit_string("V5GeometryLinks"), Kit_Val(links));
            g5r_fdt_info_of(*out).SetValue(Kit_string("V5GeometryLinksResolved"), Kit_Val(found));
        }
        if (!typeName.empty())
            g5r_fdt_info_of(*out).SetValue(Kit_string("CatiaV5EntityType"),
                                           Kit_Val(Kit_string(typeName.c_str())));
        return 0;
    }
    // After a valid index, each way of ending without a wrapper comes here: no object, a code
    // without a reader, a reader that failed, or an exception.
    Kit_string name;
    read_alias_attributes(object, name);
    g5r_fdt_trace_not_processed(name, typeName);
    return -1;
}

namespace {

// A wrapper named after the annotation, with the ids of its geometry; the
// status of their collection.
Kit_StatusValue NewWrapper(const g5r_FdtEngine& engine, const g5r_SpecObject* object,
                           Kit_string& name, Kit_SmartPtr<Kit_Fdt>& out)
{
    g5r_FdtEngine::read_alias_attributes(object, name);
    Kit_tab<int> ids;
    // The status is kept for the caller and does not stop the wrapper: an annotation whose
    // geometry cannot be collected still gets its name and an empty or shorter list of ids.
    const Kit_StatusValue found = engine.collect_geometry_ids(object, ids);
    out = Kit_Fdt::Create();
    out->AddGeometryIds(ids);
    g5r_fdt_info_of(*out).SetName(name);
    return found;
}

// Moves the wrapper into the view that holds the block, offset along the
// view's normal. Without a view the identity stays.
void Place(g5r_FdtEngine& engine, const g5r_SpecObject* object, const g5r_FdtViewRecord* view,
           Kit_Fdt& wrapper)
{
    // The offset goes through a field of the engine, so placing one annotation can change what
    // engine.annotationOffset holds afterwards.
    g5r_FdtEngine::read_annotation_offset(object, engine.annotationOffset);
    Kit_transfo placement;
    if (view != nullptr) g5r_fdt_get_entity_transform(*view, placement);
    const Kit_pnt& origin = placement.GetOrigin();
    const Kit_vec& z = placement.GetZ();
    const double offset = engine.annotationOffset;
    // With the origin at (10, 0, 5), the normal (0, 0, 1) and an offset of 2, the new origin is
    // (10, 0, 7). Without a view the offset is still added, along the Z axis of the identity.
    placement.SetOrigin(origin.x + offset * z.x, origin.y + offset * z.y, origin.z + offset * z.z);
    wrapper.GetPlacement() = placement;
}

}  // namespace

// NewWrapper has internal linkage, so this function is how code outside the file reaches it. The
// same holds for g5r_fdt_place_in_view and Place.
Kit_StatusValue g5r_fdt_new_wrapper(const g5r_FdtEngine& engine, const g5r_SpecObject* object,
                                    Kit_string& name, Kit_SmartPtr<Kit_Fdt>& out)
{
    return NewWrapper(engine, object, name, out);
}

void g5r_fdt_place_in_view(g5r_FdtEngine& engine, const g5r_SpecObject* object,
                           const g5r_FdtViewRecord* view, Kit_Fdt& wrapper)
{
    Place(engine, object, view, wrapper);
}

Kit_StatusValue g5r_FdtEngine::read_datum(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out)
{
    return read_single_block(object, "DrwDatumFeature", "Datum", out);
}

Kit_StatusValue g5r_FdtEngine::read_datum_target(const g5r_SpecObject* object,
                                                 Kit_SmartPtr<Kit_Fdt>& out)
{
    return read_single_block(object, "DrwDatumTarget", "Datum Target", out);
}

// The three GDT readers share the DrwGDT builder and differ only in the kind word that goes into
// the trace.
Kit_StatusValue g5r_FdtEngine::read_tolerance_with_drf(const g5r_SpecObject* object,
                                                       Kit_SmartPtr<Kit_Fdt>& out)
{
    return read_single_block(object, "DrwGDT", "ToleranceWithDRF", out);
}

Kit_StatusValue g5r_FdtEngine::read_tolerance_without_drf(const g5r_SpecObject* object,
                                                          Kit_SmartPtr<Kit_Fdt>& out)
{
    return read_single_block(object, "DrwGDT", "ToleranceWithoutDRF", out);
}

Kit_StatusValue g5r_FdtEngine::read_non_semantic_gdt(const g5r_SpecObject* object,
                                                     Kit_SmartPtr<Kit_Fdt>& out)
{
    return read_single_block(object, "DrwGDT", "NonSemanticGDT", out);
}

Kit_StatusValue g5r_FdtEngine::read_roughness(const g5r_SpecObject* object,
                                              Kit_SmartPtr<Kit_Fdt>& out)
{
    return read_single_block(object, "DrwRough", "Roughness", out);
}

Kit_StatusValue g5r_FdtEngine::read_weld(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out)
{
    return read_single_block(object, "DrwWelding", "Weld Symbol", out);
}

Kit_StatusValue g5r_FdtEngine::read_coord_dimension(const g5r_SpecObject* object,
                                                    Kit_SmartPtr<Kit_Fdt>& out)
{
    return read_single_block(object, "DrwCoordDimension", "CoordDimension", out);
}

// Wrapper first, then the block, then the placement. builderRow selects both the builder and the
// rule that judges its answer, while warningKind is used for the trace alone.
Kit_StatusValue g5r_FdtEngine::read_single_block(const g5r_SpecObject* object,
                                                 const char* builderRow, const char* warningKind,
                                                 Kit_SmartPtr<Kit_Fdt>& out)
{
    out.Clear();
    Kit_string name;
    const Kit_StatusValue found = NewWrapper(*this, object, name, out);
    // -1006 is what collect_geometry_ids answers when the engine's kind is 1 and no geometry is
    // looked for, so it is not worth a trace. Other failures are traced, and the annotation is
    // built all the same.
    if (found != 0 && found != -1006) g5r_fdt_trace_no_geometry(name, warningKind);

    const g5r_FdtDocumentScope scope;
    const g5r_SpecObject* block = g5r_fdt_follow(object, "AnnotBloc", false);
    // An annotation without a block is no failure: it keeps its name and geometry ids, has no
    // drawn content and is still placed.
    if (block != nullptr) {
        const g5r_DrwAnnotationBuilder builder = g5r_drw_annotation_builder(builderRow);
        Kit_SmartPtr<Kit_2dEntity> built;
        const int answer = builder != nullptr ? builder(block, built, nullptr) : -1;
        // A builder's answer is judged by its row rather than compared with 0. A missing builder
        // counts as the answer -1.
        if (!g5r_drw_builder_succeeded(builderRow, answer)) {
            scope.Restore();
            out.Clear();
            return -1;
        }
        out->GetAnnotation() = built;
    }
    scope.Restore();
    g5r_FdtViewRecord* view = nullptr;
    find_view_of_block(block, view);
    Place(*this, object, view, *out);
    return 0;
}

// Differs from read_single_block in two ways: the view is looked up before the build, because the
// builder asks for it through g5r_fdt_current_annotation_view, and -1 is the one answer taken as
// failure.
Kit_StatusValue g5r_FdtEngine::read_text(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out)
{
    out.Clear();
    Kit_string name;
    NewWrapper(*this, object, name, out);

    const g5r_FdtDocumentScope scope;
    const g5r_SpecObject* block = g5r_fdt_follow(object, "AnnotBloc", false);
    g5r_FdtViewRecord* view = nullptr;
    if (block != nullptr) {
        find_view_of_block(block, view);
        // Lives to the end of this block, so it covers the builder call. The view may be null when
        // none holds the block.
        const CurrentViewScope published(view);
        const g5r_DrwAnnotationBuilder builder = g5r_drw_annotation_builder("DrwText");
        Kit_SmartPtr<Kit_2dEntity> built;
        const int answer = builder != nullptr ? builder(block, built, nullptr) : -1;
        if (answer == -1) {
            scope.Restore();
            out.Clear();
            return -1;
        }
        out->GetAnnotation() = built;
    }
    scope.Restore();
    Place(*this, object, view, *out);
    if (object->graphicProps) {
        // Bit 0x02 alone decides: flags of 0x06 give 1, flags of 0x05 give 0. Without graphic
        // properties the value is not set at all.
        const char parallel = (object->graphicProps->visuFlags & 0x02) != 0 ? 1 : 0;
        g5r_fdt_info_of(*out).SetValue(Kit_string("KitDisplayParallelToScreen"), Kit_Val(parallel));
    }
    return 0;
}

// A flag note is read as a text first. Its links and hidden text then go into the attributes of
// the drawn annotation, not into those of the wrapper.
Kit_StatusValue g5r_FdtEngine::read_flag_note(const g5r_SpecObject* object,
                                              Kit_SmartPtr<Kit_Fdt>& out)
{
    if (read_text(object, out) != 0 || !out) return -1;
    Kit_SmartPtr<Kit_2dEntity>& annotation = out->GetAnnotation();
    // A note without a block has nothing to carry the links, yet its wrapper is valid, so this is
    // a success.
    if (!annotation) return 0;
    if (Kit_Symbol* symbol = Kit_Symbol::CheckedCast(annotation.get())) symbol->GetKind() = 6;
    const g5r_SpecAttribute* links = g5r_fdt_nested(object, "FlagNoteBloc");
    // Moves on only for links that are kept, so the keys have no gaps: a link, a CATUnloadable and
    // another link give Kit_FlagNoteURL1 and Kit_FlagNoteURL2.
    int counter = 1;
    for (int i = 0; links != nullptr && i < links->ValueCount(); ++i) {
        const g5r_SpecValue* entry = g5r_fdt_entry(links, i, g5r_kValueObjectNumber);
        if (entry == nullptr) continue;
        // The value holds a number, not the address itself; the text is looked up by it among the
        // type names.
        const std::string url = g5r_spec_type_name(entry->integer);
        if (url == "CATLinkNotChecked" || url == "CATUnloadable") continue;
        Kit_string key("Kit_FlagNoteURL");
        key.append_int(counter++);
        bool nonAscii = false;
        g5r_fdt_info_of(*annotation)
            .SetValue(key, Kit_Val(Kit_string(g5r_utf8_to_utf16(url, nonAscii).c_str())));
    }
    const g5r_SpecAttribute* text = g5r_fdt_nested(object, "TextBloc");
    if (const g5r_SpecValue* hidden = g5r_fdt_entry(text, 0, g5r_kValueString))
        g5r_fdt_info_of(*annotation)
            .SetValue(Kit_string("Kit_FlagNoteHiddenText"),
                      Kit_Val(Kit_string(hidden->string->wide.c_str())));
    return 0;
}
