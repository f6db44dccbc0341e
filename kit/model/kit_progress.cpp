/*
 * Turns done/total counts into percentages, passes growth on to a callback and tells the caller
 * whether to stop. Each kit_progress_step call first runs the progress callback, if the percentage
 * grew, and then the stop query. The callbacks, windows, stop cell and both remembered percentages
 * live in kit_model_state(), so all callers share them. While no callbacks are set, a step reports
 * nothing and returns 0.
 */
#include "kit/model/kit_progress.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCommandBase = 400;

int32_t percentage_of(int32_t total, int32_t done)
{
    // An empty job counts as finished; this also keeps a zero divisor out of the division below.
    if (total <= 0) return 100;
    // 64-bit so that large counts cannot overflow; clamped for a done beyond total.
    const int64_t percent = static_cast<int64_t>(done) * 100 / total;
    return static_cast<int32_t>(std::clamp<int64_t>(percent, 0, 100));
}

}  // namespace

void kit_set_progress_display(int32_t flag) { kit_model_state().progressDisplay = flag; }

int32_t kit_get_progress_display() { return kit_model_state().progressDisplay; }

void kit_set_progress_state(int32_t value) { kit_model_state().progressState = value; }

int32_t* kit_set_stop_flag_cell(int32_t* cell)
{
    Kit_ModelState& state = kit_model_state();
    if (state.stopFlagCell) {
        if (!cell) state.stopFlagCell = nullptr;
        return cell;
    }
    if (cell) {
        *cell = 0;
        state.stopFlagCell = cell;
    }
    // The argument comes back in every case, so the result does not tell whether the cell was
    // registered.
    return cell;
}

void kit_set_stop_callback(Kit_StopQuery query) { kit_model_state().stopQuery = query; }

void kit_set_progress_callback(Kit_ProgressCallback callback)
{
    kit_model_state().progressCallback = callback;
}

void kit_install_default_callbacks()
{
    Kit_ModelState& state = kit_model_state();
    // Only empty places are filled, so a callback set earlier is kept.
    if (!state.stopQuery) state.stopQuery = kit_default_stop_query;
    if (!state.progressCallback) state.progressCallback = kit_default_progress_update;
}

int kit_default_stop_query()
{
    const int32_t* cell = kit_model_state().stopFlagCell;
    return cell ? *cell : 0;
}

void kit_default_progress_update(int32_t* bar, int32_t* percentage)
{
    if (!bar || !percentage) return;
    Kit_ModelState& state = kit_model_state();
    const int32_t shown = std::clamp<int32_t>(*percentage, 0, 100);
    if (state.progressDisplay != 0 && state.progressCommandWindow) {
        // One command goes out per percent gained: from 20 to 23 the loop sends three, and a value
        // that did not grow sends none.
        for (int32_t p = std::clamp<int32_t>(state.lastShownPercentage, 0, 100); p < shown; ++p)
            state.progressCommandWindow->SendCommand(kCommandBase + *bar);
    }
    // Storing 0 at 100 lets the next run count up from the start again.
    state.lastShownPercentage = shown == 100 ? 0 : shown;
    if (*bar >= 0 && *bar < kKitProgressBars && state.progressTextWindows[*bar]) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(*percentage));
        state.progressTextWindows[*bar]->SetText(text);
    }
}

int kit_progress_step(int32_t total, int32_t done)
{
    Kit_ModelState& state = kit_model_state();
    // A done of -1 starts a new run: 0 is remembered without a report, but the stop query is still
    // asked.
    int32_t percentage = done == -1 ? 0 : percentage_of(total, done);
    const int32_t last = state.lastReportedPercentage == 100 ? 0 : state.lastReportedPercentage;
    // With total 200, done 50 gives 25 and is reported after a lower value; done 51 gives 25 again
    // and is not. The callback receives the address of percentage, so a value it writes there is
    // the one remembered below.
    if (done != -1 && percentage > last && state.progressCallback)
        state.progressCallback(&state.progressState, &percentage);
    state.lastReportedPercentage = percentage;
    if (state.stopQuery) return state.stopQuery() != 0 ? 1 : 0;
    return 0;
}

void kit_set_progress_command_window(Kit_ProgressWindow* window)
{
    kit_model_state().progressCommandWindow = window;
}

void kit_set_progress_text_window(int bar, Kit_ProgressWindow* window)
{
    if (bar >= 0 && bar < kKitProgressBars) kit_model_state().progressTextWindows[bar] = window;
}
