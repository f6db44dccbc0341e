/*
 * Puts a caption into a dialog's static control and computes the shaded columns behind it.
 * SetWindowText stores the text and calls Paint, which builds the background on its first call and
 * afterwards only counts.
 */
#include "plugin/shell/prefs_static.h"

#include <algorithm>

#include "platform/win/sys_colours.h"

CPrefsStatic::CPrefsStatic(rivu::ui::Dialog& dialog, int id)
    : dialog_(dialog), id_(id), text_colour_(rivu::win::GetSysColor(rivu::win::COLOR_BTNFACE))
{
}

void CPrefsStatic::SetWindowText(std::string text)
{
    dialog_.SetText(id_, std::move(text));
    Paint();
}

void CPrefsStatic::Paint()
{
    // The test is on the build count, not on an empty vector, so a missing control, taken as width
    // 0, is not looked up again.
    if (builds_ == 0) {
        const rivu::ui::Control* control = dialog_.Find(id_);
        background_ = CaptionBandGradient(control != nullptr ? control->width : 0,
                                          rivu::win::GetSysColor(rivu::win::COLOR_BTNFACE));
        ++builds_;
    }
    ++paints_;
}

std::vector<std::uint32_t> CaptionBandGradient(int width, std::uint32_t face)
{
    if (width <= 0) return {};
    std::vector<std::uint32_t> columns(static_cast<std::size_t>(width), 0);
    // Integer arithmetic as the painting does it; 64 bits so that t*t*v
    // cannot overflow for any band a screen holds.
    const std::int64_t w2 = static_cast<std::int64_t>(width) * width;
    const auto shade = [&](std::int64_t t) {
        std::uint32_t colour = 0;
        for (const int shift : {0, 8, 16}) {
            const std::int64_t v = (face >> shift) & 0xFF;
            // With width 256 and v = 240, t = 128 gives 240 - 16384 * 240 / 65536 = 180.
            const std::int64_t shaded = v - t * t * v / w2;
            colour |= static_cast<std::uint32_t>(shaded) << shift;
        }
        return colour;
    };
    const int stripe = std::max(1, width / 128);
    int x = width;
    std::int64_t k = 1;
    do {
        // After this step t equals width - x, so it never exceeds width and no component goes
        // below zero. Width 300 has stripes of 2 and stops at x = 2.
        x -= stripe;
        const std::uint32_t colour = shade(k * stripe);
        for (int column = std::max(x, 0); column < x + stripe && column < width; ++column) {
            columns[static_cast<std::size_t>(column)] = colour;
        }
        ++k;
    } while (x > stripe);
    // Left of the last stripe the vector already holds black.
    return columns;
}
