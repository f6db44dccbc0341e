/*
 * Holds the one state that a V5 import shares, and the small operations on it. The placement is
 * set before a part's records are translated and its record is released when the part ends. The
 * progress calls read the target anew at each call and do nothing while none is set.
 */
#include "plugin/import_v5/cat5_import_state.h"

#include "kit/records/st_kind_table.h"
#include "kit/records/st_transform.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/settings.h"
#include "plugin/ui/progress_intf.h"

Cat5ImportState& cat5_import_state()
{
    // Built on the first call, so the driver's load-time initializer can reach it whichever source
    // file is initialized first.
    static Cat5ImportState state;
    return state;
}

void Cat5TransformationRelease::operator()(St_transformation* record) const
{
    st_free_entity(22, record);
}

void cat5_SetPartPlacement(const Kit_transfo& placement)
{
    Cat5ImportState& state = cat5_import_state();
    state.placement = placement;
    St_transformation* record = nullptr;
    st_transformation_from_transfo(placement, &record);
    // Taking the new record releases that of the part before, so a missed end call does not leak
    // it.
    state.transformation.reset(record);
    // The matrix follows the record: a vanishing scale counts as 1 there.
    const double scale = record != nullptr ? st_transform_scale(record) : placement.GetScale();
    const Kit_vec* axes[3] = {&placement.GetX(), &placement.GetY(), &placement.GetZ()};
    for (int a = 0; a < 3; ++a) {
        for (int c = 0; c < 3; ++c) state.placement_matrix[a * 3 + c] = (*axes[a])[c] * scale;
    }
    // Only the origin is a length: with inches, 25.4 along X is stored as 1.0, while the axes
    // carry the part's own scale alone.
    for (int c = 0; c < 3; ++c) {
        state.placement_matrix[9 + c] = placement.GetOrigin()[c] * state.unit_scale;
    }
}

void cat5_EndPartPlacement() { cat5_import_state().transformation.reset(); }

ReadV5Settings& cat5_Settings()
{
    ReadV5Settings* s = cat5_ReadSettings();
    return s != nullptr ? *s : *GetReadV5Settings();
}

namespace {
CProgressIntf* Target() { return cat5_import_state().progress; }
}  // namespace

void cat5_ProgressStart(int single_bar)
{
    if (CProgressIntf* p = Target()) p->Start(single_bar);
}
void cat5_ProgressStop()
{
    if (CProgressIntf* p = Target()) p->Stop();
}
void cat5_ProgressUpperText(const std::string& text)
{
    if (CProgressIntf* p = Target()) p->SetUpperText(text);
}
void cat5_ProgressUpperRange(int range)
{
    if (CProgressIntf* p = Target()) p->SetUpperRange(range);
}
void cat5_ProgressUpperPos(int pos)
{
    if (CProgressIntf* p = Target()) p->SetUpperPos(pos);
}
void cat5_ProgressLowerText(const std::string& text)
{
    if (CProgressIntf* p = Target()) p->SetLowerText(text);
}
void cat5_ProgressLowerRange(int range)
{
    if (CProgressIntf* p = Target()) p->SetLowerRange(range);
}
void cat5_ProgressLowerPos(int pos)
{
    if (CProgressIntf* p = Target()) p->SetLowerPos(pos);
}
