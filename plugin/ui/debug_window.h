// The debug window (template 204): one button that tells, for a host
// entity picked in the graphics, which CATIA object it was imported from.
// It stays open beside the host; opening it again replaces it.
#pragma once

#include <memory>

#include "platform/ui/dialog.h"

class DlgDebug : public rivu::ui::Dialog {
public:
    static constexpr int kGetInfo = 0;

    DlgDebug();
    rivu::ui::WindowId Window() const { return window_; }

protected:
    void OnCommand(int id) override;

private:
    rivu::ui::WindowId window_;
};

void ShowDebugDialog();
// The open debug window, or null.
DlgDebug* CurrentDebugDialog();
void ResetDebugDialog();
