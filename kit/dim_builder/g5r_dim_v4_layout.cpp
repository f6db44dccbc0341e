// The linear line layout of a V4 element: its extension lines, then the
// text-position layout its options choose.

#include "kit/dim_builder/g5r_dim_v4_layout.h"

#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_linear_layouts.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_lines.h"
#include "kit/drawings/g5r_dim_geometry.h"

namespace {

// The tolerance of the polyline of a curved dimension line.
constexpr double kGuideTolerance = 0.01;

// Picks one of the two leader layouts by the element's two-segment flag and passes its result
// back. Both dispatchers drop that result and return 0.
int layout_on_leader(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                     Kit_tab<Kit_tab<Kit_pnt>>& extensionLines)
{
    g5r_DimV4ConstView e(element);
    if (e.twoSegmentLeader) return g5r_dim_layout_leader2(element, slot, extensionLines);
    return g5r_dim_layout_leader(element, slot, extensionLines);
}

}  // namespace

int g5r_dim_layout_linear(int /*unused*/, g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot)
{
    g5r_DimV4ConstView e(element);
    // A cumulated element leaves here, before any extension lines are built.
    if (e.cumulated) return g5r_dim_layout_cumulate(0, element, slot);
    Kit_tab<Kit_tab<Kit_pnt>> extensionLines;
    extensionLines.resize(2);
    // Has to run before the dispatch: a jogged extension line moves the end of the dimension line
    // in the element, and the lines laid out afterwards must start from the moved end.
    g5r_dim_build_extension_lines(element, extensionLines);
    if (e.asme) {
        g5r_dim_layout_dispatch_asme(element, slot, extensionLines);
        // Comes after the layout because the keys go into the dimension held by the slot; with an
        // empty slot the call does nothing.
        g5r_dim_set_asme_options(slot);
    } else {
        g5r_dim_layout_dispatch(element, slot, extensionLines);
    }
    return 0;
}

int g5r_dim_layout_dispatch(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                            Kit_tab<Kit_tab<Kit_pnt>>& extensionLines)
{
    g5r_DimV4ConstView e(element);
    // The leader flag takes precedence: textOffLine is not looked at when both are set.
    if (e.onLeader) {
        // The leader starts from the middle of a curved dimension line.
        g5r_dim_curve_midpoint(element, kGuideTolerance);
        layout_on_leader(element, slot, extensionLines);
        return 0;
    }
    if (e.textOffLine) {
        g5r_dim_layout_outside(element, slot, extensionLines);
        return 0;
    }
    return g5r_dim_layout_on_line(element, slot, extensionLines, kGuideTolerance);
}

int g5r_dim_layout_dispatch_asme(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                                 Kit_tab<Kit_tab<Kit_pnt>>& extensionLines)
{
    g5r_DimV4View view(element);
    // Runs before the flags are read and a layout is chosen, so the layout works on the element as
    // the swap leaves it.
    g5r_dim_asme_swap_ends(view, extensionLines);
    if (view.onLeader) {
        layout_on_leader(element, slot, extensionLines);
        return 0;
    }
    if (view.textOffLine) return g5r_dim_layout_outside_asme(element, slot, extensionLines);
    return g5r_dim_layout_on_line_asme(element, slot, extensionLines);
}

int g5r_dim_set_asme_options(Kit_SmartPtr<Kit_Dimension>& slot)
{
    if (!slot) return 0;
    Kit_SmartPtr<Kit_Info> info = slot->info();
    // A dimension without an info gets a new one, attached first so that the keys below land in
    // the dimension.
    if (!info) {
        info = Kit_Info::create();
        slot->GetRecord()->info = info;
    }
    info->SetValue("__kitf_active_ASME_radiusmove", Kit_Val(0));
    info->RemoveValue("__kitf_active_iftoosmall_sensout");
    info->SetValue("__kitf_active_halfdim_mul2", Kit_Val(0));
    return 0;
}
