/*
 * Turns the dimensions listed under a drawing object into entities of a view. Both list readers
 * open a link list, drop entries that are hidden, inactive or of another type, and add what the
 * dimension builder returns to the view. Along the way they fill a tally of listed, built and
 * failed dimensions. A caller can pass one tally through both readers and report once at the end;
 * without one, each reader reports its own counts before it returns.
 */
#include "kit/drawing_reader/g5r_drw_dimension_lists.h"

#include <string>
#include <string_view>

#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_drw_details.h"
#include "kit/drawings/g5r_drw_spec_values.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt/g5r_drw_dimension_activity.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_object.h"

using namespace g5r_drw;

namespace {

// The name a view goes by in the diagnostics.
std::string ViewName(const g5r_SpecObject* owner)
{
    return owner != nullptr ? "object " + std::to_string(owner->objectId) : std::string("?");
}

// Counts only entries that give an object, so a list of 4 values with one empty link yields 3; a
// null list yields 0.
int LinkCount(const g5r_SpecAttribute* list)
{
    int count = 0;
    for (int i = 0; list != nullptr && i < list->ValueCount(); ++i)
        if (LinkAt(list, i) != nullptr) ++count;
    return count;
}

// The list attribute of the owner; status 0, or -1 and null without it.
const g5r_SpecAttribute* OpenList(int& status, const g5r_SpecObject* owner, const char* name)
{
    const g5r_SpecAttribute* list = Find(owner, name);
    status = list != nullptr ? 0 : -1;
    return list;
}

// A view list's entry is read when it is shown, active, and of the type:
// a dimension by the prefix of its type name, a system by the whole name.
bool Selected(const g5r_SpecObject* object, std::string_view type, bool prefix)
{
    if (object == nullptr || !Shown(object)) return false;
    // Inactive dimensions are dropped before they are counted, so they never show up in the
    // warning as not built.
    if (g5r_drw_dimension_is_active(object->objectId) == 0) return false;
    const std::string_view late = LateType(object);
    return prefix ? late.starts_with(type) : late == type;
}

}  // namespace

void g5r_drw_report_dimensions(const g5r_DrwDimensionTally& tally, const std::string& viewName)
{
    // With 5 listed and 3 built, 2 are left and a warning follows; when nothing is left the
    // function stays silent.
    const int left = tally.listed - tally.built;
    if (left <= 0) return;
    std::string why;
    // A missing builder is named first, because the readers don't raise the failed count in that
    // case and the other text would give 0.
    if (g5r_drw_annotation_builder("DrwDimension") == nullptr)
        why = "the dimension builder is not there";
    else
        why = "the dimension builder gave nothing for " + std::to_string(tally.failed) + " of them";
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "drawing", 0, -1,
                                     "view " + viewName + ": " + std::to_string(left) + " of " +
                                         std::to_string(tally.listed) +
                                         " dimensions read but not built: " + why);
}

void g5r_drw_read_dimension_list(int& status, const g5r_SpecObject* owner,
                                 const Kit_SmartPtr<Kit_View>& view, g5r_DrwDimensionTally* tally)
{
    const g5r_SpecAttribute* list = OpenList(status, owner, "DimensionList");
    if (list == nullptr) return;
    g5r_DrwDimensionTally own;
    // Both cases count through one reference, so the loop needn't know whether the caller gave a
    // tally.
    g5r_DrwDimensionTally& counts = tally != nullptr ? *tally : own;
    const bool builder = g5r_drw_annotation_builder("DrwDimension") != nullptr;
    for (int i = 0; i < list->ValueCount(); ++i) {
        const g5r_SpecObject* dimension = LinkAt(list, i);
        if (!Selected(dimension, "DrwDimension", true)) continue;
        ++counts.listed;
        g5r_drw_count(g5r_DrwElement::DimensionListed);
        // This comes after the counting on purpose: without a builder or a view the dimension
        // still counts as listed, and the report can mention it.
        if (!builder || !view) continue;
        // The build call isn't given the view, so its angle has to be set beforehand.
        g5r_drw_set_view_angle(view->GetAngle());
        Kit_SmartPtr<Kit_2dEntity> built;
        // A status of -1 and an empty result both count as a failure; the loop then goes on with
        // the next dimension.
        if (g5r_drw_build_annotation_guarded(dimension, built, nullptr).code() == -1 || !built) {
            ++counts.failed;
            continue;
        }
        view->AddEntity(Kit_SmartPtr<Kit_Entity>(built));
        ++counts.built;
        g5r_drw_count(g5r_DrwElement::DimensionBuilt);
    }
    if (tally == nullptr) g5r_drw_report_dimensions(own, ViewName(owner));
}

void g5r_drw_read_dimsystem_list(int& status, const g5r_SpecObject* owner,
                                 const Kit_SmartPtr<Kit_View>& view, g5r_DrwDimensionTally* tally)
{
    const g5r_SpecAttribute* list = OpenList(status, owner, "DimSystemList");
    if (list == nullptr) return;
    g5r_DrwDimensionTally own;
    g5r_DrwDimensionTally& counts = tally != nullptr ? *tally : own;
    const bool builder = g5r_drw_annotation_builder("DrwDimension") != nullptr;
    for (int i = 0; i < list->ValueCount(); ++i) {
        const g5r_SpecObject* system = LinkAt(list, i);
        if (!Selected(system, "DrwDimSystem", false)) continue;
        // Taken from the system's own list before the read, so the number is known even if the
        // read fails.
        const int members = LinkCount(Find(system, "DimensionList"));
        // Starts as failed, so the system only passes if the reader sets another status.
        int read = -1;
        Kit_tab<Kit_SmartPtr<Kit_Entity>> dimensions;
        g5r_drw_read_dimsystem_dimensions(read, system, dimensions);
        // The member dimensions are counted where they are read.
        counts.listed += members;
        // The members stay listed but are neither built nor failed: a system of 4 that can't be
        // read adds 4 to what is left.
        if (read == -1 || !view) continue;
        int built = 0;
        for (const Kit_SmartPtr<Kit_Entity>& dimension : dimensions) {
            if (!dimension) continue;
            view->AddEntity(dimension);
            ++built;
        }
        counts.built += built;
        // With 4 members and 3 entities added, 1 counts as failed.
        if (builder) counts.failed += members - built;
    }
    if (tally == nullptr) g5r_drw_report_dimensions(own, ViewName(owner));
}
