#include "plugin/import_v5/cat5_import_state.h"

#include "plugin/shell/import_logs.h"
#include "plugin/shell/settings.h"
#include "plugin/ui/progress_intf.h"

Cat5ImportState& cat5_import_state()
{
    static Cat5ImportState state;
    return state;
}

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
