/*
 * Holds the steps that work on a caller's dimension slot: CreateDimension fills it, after which
 * leaders and keys can be added; with an empty slot those later steps do nothing and the leader
 * count is 0.
 */
#include "kit/dim_builder/g5r_dim_kind_layout_steps.h"

#include "kit/base/kit_string.h"
#include "kit/text/g5r_text_state.h"

namespace g5r_dim_kind_steps {

double Unscaled(double length)
{
    const double scale = g5r_drw_get_view_scale();
    // At scale 2 a length of 10 comes back as 5; at scale 0 it stays 10 instead of becoming
    // infinite.
    if (!std::isfinite(scale) || scale == 0.0) return length;
    return length / scale;
}

void CreateDimension(Kit_SmartPtr<Kit_Dimension>& slot, int kind)
{
    slot = Kit_Dimension::Create(kind, Kit_AnnotationTextList());
}

void AddLeader(Kit_SmartPtr<Kit_Dimension>& slot, const Kit_SmartPtr<Kit_Leader>& leader,
               const Kit_tab<Kit_pnt>& polyline)
{
    if (!slot || !leader) return;
    slot->AddPolyline(leader, polyline);
}

int LeaderCount(const Kit_SmartPtr<Kit_Dimension>& slot)
{
    return slot ? slot->GetNumLeaders() : 0;
}

void SetKey(Kit_SmartPtr<Kit_Dimension>& slot, const char* key, const Kit_Val& value)
{
    if (!slot) return;
    Kit_EntityRecord* record = slot->GetRecord();
    if (!record->info) record->info = Kit_Info::create();
    record->info->SetValue(Kit_string(key), value);
}

}  // namespace g5r_dim_kind_steps
