// Pieces shared by the plug-in's dialogs: caption, control texts and
// tooltips from the message file; tooltip answers; numbers in edit fields;
// colour swatches.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "platform/ui/dialog.h"

// Control number -> tooltip text, one per dialog that shows tooltips.
using TooltipMap = std::map<int, std::string>;

// Control `control` shows message base + offset.
struct DialogTextEntry {
    int offset;
    int control;
};

// Caption = message base; each listed control n shows message base + n,
// cut at its first ";", the rest being the control's tooltip (kept only
// when the dialog has a tooltip map).
void cat_SetDialogTexts(rivu::ui::Dialog& dialog, int base, std::span<const int> controls,
                        const char* section, TooltipMap* tooltips);
void cat_SetDialogTexts(rivu::ui::Dialog& dialog, int base,
                        std::span<const DialogTextEntry> entries, const char* section,
                        TooltipMap* tooltips);

struct Tooltip {
    std::string text;
    int max_width = 0;
    std::uint32_t text_colour = 0x660000;  // Windows colour value: dark blue
    int margin = 3;
};

// The tooltip of a control: the whole text of an edit field too narrow to
// show it, otherwise the map's text; nothing when there is none.
std::optional<Tooltip> cat_OnTooltipNeedText(const rivu::ui::Dialog& dialog, int control,
                                             const TooltipMap& tooltips);

// A dialog that shows tooltips: the map its texts fill, and the answer to
// the tooltip request of each of its controls.
class CTooltipDialog : public rivu::ui::Dialog {
public:
    using Dialog::Dialog;
    const TooltipMap& Tooltips() const { return tooltips_; }
    std::optional<std::string> TooltipText(int id) const override;

protected:
    TooltipMap tooltips_;
};

// 0 stored, -1 not a number, -2 outside [minimum, maximum] when checked.
int ReadDoubleField(const rivu::ui::Dialog& dialog, int control, double& value, double minimum,
                    double maximum, bool check_range);
int ReadIntField(const rivu::ui::Dialog& dialog, int control, std::int32_t& value,
                 std::int32_t minimum, std::int32_t maximum, bool check_range);
// With host_decimals the value shows that many decimals, else "%.6g".
void WriteDoubleField(rivu::ui::Dialog& dialog, int control, double value,
                      std::optional<int> host_decimals);
void WriteIntField(rivu::ui::Dialog& dialog, int control, std::int32_t value);

// The Windows colour value (0x00BBGGRR) of a host palette entry; black
// outside 0-255.
std::uint32_t HostColorToColorRef(int index);
// Paints the host colour into the control: on a console its text names the
// colour ("#rrggbb, colour n").
void PaintColorSwatch(rivu::ui::Dialog& dialog, int control, int index);

// A click on a colour swatch: the host's colour chooser starting from
// colour; true and colour changed when one was chosen.
bool ClickColorSwatch(rivu::ui::Dialog& dialog, std::uint8_t& colour);
