#pragma once
// Progress reporting and the stop query shared by every reader.

#include <cstdint>

#include "kit/model/kit_model_state.h"

void kit_set_progress_display(int32_t flag);
int32_t kit_get_progress_display();
void kit_set_progress_state(int32_t value);

// Registers the caller's stop cell (cleared first); a second cell is ignored
// while one is registered, and null unregisters.
int32_t* kit_set_stop_flag_cell(int32_t* cell);
void kit_set_stop_callback(Kit_StopQuery query);
void kit_set_progress_callback(Kit_ProgressCallback callback);
void kit_install_default_callbacks();

int kit_default_stop_query();
void kit_default_progress_update(int32_t* bar, int32_t* percentage);

// Reports done/total as a percentage when it grew; 1 when reading must stop.
int kit_progress_step(int32_t total, int32_t done);

// The windows the default progress updater talks to (none by default).
void kit_set_progress_command_window(Kit_ProgressWindow* window);
void kit_set_progress_text_window(int bar, Kit_ProgressWindow* window);
