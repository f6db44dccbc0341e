/*
 * Fills a drawing view with the annotations, axis lines and dimensions of its dress-up object,
 * then with the details placed in it. The entry point resolves the view object from the record,
 * asks the read options which groups to leave out, and hands the rest to the specialised readers,
 * which add to the same view. The details hang on the view object itself, so they are read even
 * when there is no dress-up.
 */
#include "kit/drawing_reader/g5r_drw_dress_up.h"

#include <cstdint>
#include <string>

#include "kit/drawing_reader/g5r_drw_area_fills.h"
#include "kit/drawing_reader/g5r_drw_arrows.h"
#include "kit/drawing_reader/g5r_drw_axis_lines.h"
#include "kit/drawing_reader/g5r_drw_callouts.h"
#include "kit/drawing_reader/g5r_drw_dimension_lists.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_drw_spec_values.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_trace.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/text/g5r_text_readers.h"

using namespace g5r_drw;

namespace {

constexpr std::int32_t kDetailType = 126;

// All false means that everything is read, which is also the result when no read options are set.
struct Skips {
    bool annotations = false;
    bool geometry = false;
    bool dimensions = false;
};

Skips ReadSkips()
{
    Skips skips;
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    // There are two levels of pointer, and either may be null while no options are in force.
    if (current == nullptr || *current == nullptr) return skips;
    skips.annotations = (*current)->skipAnnotations != 0;
    skips.geometry = (*current)->dressUpGeometryOff != 0;
    skips.dimensions = (*current)->skipDrawingDimensions != 0;
    return skips;
}

// The view's name for the diagnostics: its "Name" text (kept plainly or in
// a linked parameter), else its id.
std::string NameOf(const g5r_SpecObject* viewObject)
{
    const g5r_SpecValue* name = g5r_spec_attribute_get_entry(Find(viewObject, "Name"), 0);
    // Only when the attribute holds no text itself is the linked parameter tried; the lookup
    // replaces `name`, so its kind is checked again below.
    if (name == nullptr || name->kind != g5r_kValueString)
        g5r_spec_get_last_linked_value(viewObject, "Name", name);
    if (name != nullptr && name->kind == g5r_kValueString && name->string &&
        !name->string->text.empty())
        return "\"" + name->string->text + "\" (object " + std::to_string(viewObject->objectId) +
               ")";
    // An empty or missing name ends here. The caller must pass an object that exists, since its id
    // is read without a check.
    return "object " + std::to_string(viewObject->objectId);
}

}  // namespace

bool g5r_drw_is_draft_catalog_feature(const g5r_SpecObject* object)
{
    if (object == nullptr) return false;
    std::string catalogue;
    std::int32_t type = -1;
    g5r_spec_object_get_type(object, catalogue, type);
    // The type number counts only together with the catalogue name; the start value -1 matches no
    // detail.
    return catalogue == "DraftCatalog.feat" && type == kDetailType;
}

Kit_StatusValue g5r_drw_read_feature_list(g5r_DrwViewRecord& /*record*/,
                                          const g5r_SpecObject* viewObject,
                                          const Kit_SmartPtr<Kit_View>& view)
{
    const g5r_SpecAttribute* features = Find(viewObject, "_FtrList");
    int details = 0;
    for (int i = 0; features != nullptr && i < features->ValueCount(); ++i)
        if (g5r_drw_is_draft_catalog_feature(LinkAt(features, i))) ++details;
    // A null list also leaves the count at 0, so the loop below is reached only with a list to
    // walk.
    if (details == 0 || !view) return -1;
    // A copy of the handle, so the caller's own pointer stays as it is.
    Kit_SmartPtr<Kit_View> target = view;
    for (int i = 0; i < features->ValueCount(); ++i)
        if (const g5r_SpecObject* feature = LinkAt(features, i))
            g5r_drw_read_detail(feature, target);
    return 0;
}

int g5r_drw_read_dress_up(g5r_DrwViewRecord& record, const Kit_SmartPtr<Kit_View>& view)
{
    if (g5r_spec_current_reader() == nullptr) {
        kit_trace_print("Unable to read FD&T Infos because there is no valid FDT File...\n");
        return 0;
    }
    // The record holds only a reference to the view object, which has to be resolved before any of
    // its attributes can be read.
    g5r_SpecObject* viewObject = nullptr;
    if (g5r_spec_get_object(viewObject, record.viewObject) != 1 || viewObject == nullptr || !view)
        return 0;

    if (const g5r_SpecObject* dressUp = LinkOf(viewObject, "DrwDressUp")) {
        const Skips skips = ReadSkips();
        if (!skips.annotations) {
            // The number of texts is taken from the growth of the view: 10 entities before and 13
            // after count as 3 texts. Nothing else may add entities between the two readings.
            const int before = view->GetNumEntities();
            g5r_drw_read_text_list(dressUp, view);
            const int texts = view->GetNumEntities() - before;
            if (texts > 0) g5r_drw_count(g5r_DrwElement::Text, texts);
            // Callouts are listed on the view object, not on the dress-up object that the texts
            // and arrows come from.
            g5r_drw_read_callouts(viewObject, view);
            g5r_drw_read_arrows(dressUp, view);
            g5r_drw_read_area_fills(dressUp, view, record.axisObject);
            g5r_drw_read_generated_view_attrs(viewObject, view);
        }
        if (!skips.geometry) g5r_drw_read_axis_lines(dressUp, view, record.axisObject);
        if (!skips.dimensions) {
            // One tally for both lists, so the view gets a single warning with the totals.
            g5r_DrwDimensionTally tally;
            // Not looked at afterwards: a view without one of the lists is no error.
            int status = 0;
            g5r_drw_read_dimension_list(status, dressUp, view, &tally);
            g5r_drw_read_dimsystem_list(status, dressUp, view, &tally);
            g5r_drw_report_dimensions(tally, NameOf(viewObject));
        }
    }
    // The result is ignored, since -1 also stands for a view without details.
    g5r_drw_read_feature_list(record, viewObject, view);
    return 1;
}
