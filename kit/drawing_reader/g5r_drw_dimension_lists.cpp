#include "kit/drawing_reader/g5r_drw_dimension_lists.h"

#include <string>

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

int LinkCount(const g5r_SpecAttribute* list)
{
    int count = 0;
    for (int i = 0; list != nullptr && i < list->ValueCount(); ++i)
        if (LinkAt(list, i) != nullptr) ++count;
    return count;
}

}  // namespace

void g5r_drw_report_dimensions(const g5r_DrwDimensionTally& tally, const std::string& viewName)
{
    const int left = tally.listed - tally.built;
    if (left <= 0) return;
    std::string why;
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
    const g5r_SpecAttribute* list = Find(owner, "DimensionList");
    status = -1;
    if (list == nullptr) return;
    status = 0;
    g5r_DrwDimensionTally own;
    g5r_DrwDimensionTally& counts = tally != nullptr ? *tally : own;
    const bool builder = g5r_drw_annotation_builder("DrwDimension") != nullptr;
    for (int i = 0; i < list->ValueCount(); ++i) {
        const g5r_SpecObject* dimension = LinkAt(list, i);
        if (dimension == nullptr || !Shown(dimension)) continue;
        if (g5r_drw_dimension_is_active(dimension->objectId) == 0) continue;
        if (LateType(dimension).compare(0, 12, "DrwDimension") != 0) continue;
        ++counts.listed;
        g5r_drw_count(g5r_DrwElement::DimensionListed);
        if (!builder || !view) continue;
        g5r_drw_set_view_angle(view->GetAngle());
        Kit_SmartPtr<Kit_2dEntity> built;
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
    const g5r_SpecAttribute* list = Find(owner, "DimSystemList");
    status = -1;
    if (list == nullptr) return;
    status = 0;
    g5r_DrwDimensionTally own;
    g5r_DrwDimensionTally& counts = tally != nullptr ? *tally : own;
    const bool builder = g5r_drw_annotation_builder("DrwDimension") != nullptr;
    for (int i = 0; i < list->ValueCount(); ++i) {
        const g5r_SpecObject* system = LinkAt(list, i);
        if (system == nullptr || !Shown(system)) continue;
        if (g5r_drw_dimension_is_active(system->objectId) == 0) continue;
        if (LateType(system) != "DrwDimSystem") continue;
        const int members = LinkCount(Find(system, "DimensionList"));
        int read = -1;
        Kit_tab<Kit_SmartPtr<Kit_Entity>> dimensions;
        g5r_drw_read_dimsystem_dimensions(read, system, dimensions);
        // The member dimensions are counted where they are read.
        counts.listed += members;
        if (read == -1 || !view) continue;
        int built = 0;
        for (const Kit_SmartPtr<Kit_Entity>& dimension : dimensions) {
            if (!dimension) continue;
            view->AddEntity(dimension);
            ++built;
        }
        counts.built += built;
        if (builder) counts.failed += members - built;
    }
    if (tally == nullptr) g5r_drw_report_dimensions(own, ViewName(owner));
}
