/*
 * Helpers that move data between dialog controls and the program: message texts into captions,
 * labels and tooltips, numbers out of and into edit fields, and palette colours into swatches.
 * Both text overloads end in one routine that splits each message into label and tooltip, and
 * CTooltipDialog later answers from the map filled there. The number readers share one text
 * preparation and change the caller's value only when they return 0.
 */
#include "plugin/ui/dialog_widgets.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/ui/ui_service.h"
#include "plugin/shell/mc_colors.h"
#include "plugin/shell/mc_messages.h"

namespace {

constexpr std::size_t kMaxFieldChars = 63;
constexpr int kAverageCharWidth = 6;  // pixels, of the dialogs' font
constexpr int kFieldTooltipWidth = 800;
constexpr int kMapTooltipWidth = 180;

// With base 2000, the entry {5, 1012} puts message 2005 into control 1012. A message "Name;Enter a
// name" gives the text "Name" and the tooltip "Enter a name".
void SetTexts(rivu::ui::Dialog& dialog, int base, const std::vector<DialogTextEntry>& entries,
              const char* section, TooltipMap* tooltips)
{
    dialog.SetCaption(mc_GetMsg(section, base));
    for (const DialogTextEntry& entry : entries) {
        std::string text = mc_GetMsg(section, base + entry.offset);
        const std::size_t semicolon = text.find(';');
        if (semicolon != std::string::npos) {
            // Without a map the part after the semicolon is dropped, but the label is still cut
            // there.
            if (tooltips != nullptr) {
                (*tooltips)[entry.control] = text.substr(semicolon + 1);
                if (rivu::ui::Control* control = dialog.Find(entry.control)) {
                    control->tooltip = (*tooltips)[entry.control];
                }
            }
            text.resize(semicolon);
        }
        dialog.SetText(entry.control, text);
    }
}

// The field's text as a scanf conversion sees it: leading blanks skipped,
// at most 63 characters.
std::string_view FieldText(const std::string& text)
{
    // The result is a view into the argument, so the caller must keep that string alive while
    // parsing. The 63 characters are counted before the blanks are skipped, so leading blanks use
    // up part of the limit.
    std::string_view view(text.data(), std::min(text.size(), kMaxFieldChars));
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t' || view.front() == '\n' ||
                             view.front() == '\r')) {
        view.remove_prefix(1);
    }
    // std::from_chars accepts no leading plus, so "+5" is passed on as "5". "+-5" keeps its plus
    // and is refused instead of being read as -5; a lone "+" is refused too.
    if (view.size() > 1 && view.front() == '+' && view[1] != '-') view.remove_prefix(1);
    return view;
}

}  // namespace

void cat_SetDialogTexts(rivu::ui::Dialog& dialog, int base, std::span<const int> controls,
                        const char* section, TooltipMap* tooltips)
{
    std::vector<DialogTextEntry> entries;
    // Here the control number is also the offset: control 10 with base 23200 shows message 23210.
    for (const int control : controls) entries.push_back({control, control});
    SetTexts(dialog, base, entries, section, tooltips);
}

void cat_SetDialogTexts(rivu::ui::Dialog& dialog, int base,
                        std::span<const DialogTextEntry> entries, const char* section,
                        TooltipMap* tooltips)
{
    SetTexts(dialog, base, std::vector<DialogTextEntry>(entries.begin(), entries.end()), section,
             tooltips);
}

std::optional<Tooltip> cat_OnTooltipNeedText(const rivu::ui::Dialog& dialog, int control,
                                             const TooltipMap& tooltips)
{
    const rivu::ui::Control* found = dialog.Find(control);
    if (found != nullptr && found->kind == rivu::ui::ControlKind::Edit && found->width > 0) {
        // The width is an estimate: 15 characters give 15 * 6 + 10 = 100 pixels and still fit a
        // field 100 wide, while 16 give 106 and bring up the tooltip.
        const long long text_width =
            static_cast<long long>(found->text.size()) * kAverageCharWidth + 10;
        if (text_width > found->width) return Tooltip{found->text, kFieldTooltipWidth};
    }
    const auto entry = tooltips.find(control);
    if (entry == tooltips.end()) return std::nullopt;
    return Tooltip{entry->second, kMapTooltipWidth};
}

// Passes on only the text; the width, colour and margin of the Tooltip are not part of this
// answer.
std::optional<std::string> CTooltipDialog::TooltipText(int id) const
{
    std::optional<Tooltip> tooltip = cat_OnTooltipNeedText(*this, id, tooltips_);
    if (!tooltip) return std::nullopt;
    return std::move(tooltip->text);
}

int ReadDoubleField(const rivu::ui::Dialog& dialog, int control, double& value, double minimum,
                    double maximum, bool check_range)
{
    const std::string text = dialog.Text(control);
    const std::string_view field = FieldText(text);
    double parsed = 0.0;
    // Parsing stops at the first character that does not fit, so "12abc" reads as 12. The decimal
    // separator is the point whatever the locale, so "1,5" reads as 1.
    const auto result = std::from_chars(field.data(), field.data() + field.size(), parsed);
    // std::from_chars also accepts "inf" and "nan". They must be refused here, because a NaN
    // compares false with both limits and would pass the range check.
    if (result.ec != std::errc() || !std::isfinite(parsed)) return -1;
    if (check_range && (parsed < minimum || parsed > maximum)) return -2;
    value = parsed;
    return 0;
}

int ReadIntField(const rivu::ui::Dialog& dialog, int control, std::int32_t& value,
                 std::int32_t minimum, std::int32_t maximum, bool check_range)
{
    const std::string text = dialog.Text(control);
    const std::string_view field = FieldText(text);
    std::int32_t parsed = 0;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), parsed);
    // A number too large for 32 bits is an error of the conversion, so it gives -1, not -2, even
    // with the range check on. "12.7" reads as 12.
    if (result.ec != std::errc()) return -1;
    if (check_range && (parsed < minimum || parsed > maximum)) return -2;
    value = parsed;
    return 0;
}

void WriteDoubleField(rivu::ui::Dialog& dialog, int control, double value,
                      std::optional<int> host_decimals)
{
    char text[512];
    std::to_chars_result result;
    // 2.5 becomes "2.500" with three host decimals and "2.5" without any. The clamp to 20 decimals
    // keeps even the largest double, with 309 digits before the point, well inside the buffer.
    if (host_decimals) {
        result = std::to_chars(text, text + sizeof(text) - 1, value, std::chars_format::fixed,
                               std::clamp(*host_decimals, 0, 20));
    } else {
        result = std::to_chars(text, text + sizeof(text) - 1, value, std::chars_format::general, 6);
    }
    if (result.ec != std::errc()) return;
    // std::to_chars writes no terminating null, so the string is built up to result.ptr.
    dialog.SetText(control, std::string(text, result.ptr));
}

void WriteIntField(rivu::ui::Dialog& dialog, int control, std::int32_t value)
{
    dialog.SetText(control, std::to_string(value));
}

bool ClickColorSwatch(rivu::ui::Dialog& dialog, std::uint8_t& colour)
{
    const std::optional<std::uint8_t> chosen =
        rivu::ui::CurrentService()->ChooseColour(colour, dialog.Parent());
    if (!chosen) return false;
    colour = *chosen;
    return true;
}

std::uint32_t HostColorToColorRef(int index)
{
    int r = 0, g = 0, b = 0;
    mc_MsColor2Rgb(index, &r, &g, &b);
    // Red goes into the low byte: red 255, green 128, blue 0 gives 0x000080FF.
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16;
}

void PaintColorSwatch(rivu::ui::Dialog& dialog, int control, int index)
{
    const std::uint32_t colour = HostColorToColorRef(index);
    char text[48];
    // Takes the bytes from the lowest up, so 0x000080FF is written as "#ff8000".
    std::snprintf(text, sizeof text, "#%02x%02x%02x, colour %d", colour & 0xFF,
                  (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, index);
    dialog.SetText(control, text);
}
