#pragma once
// The current colour table and the functions that turn colours into colour
// ids and back. While an API session runs it supplies its own table; without
// one a process-wide table is used, created on first use.

#include <memory>

#include "kit/base/kit_color_table.h"
#include "kit/base/kit_rgb.h"

struct Kit_ColorServicesState {
    // The started session's table (not owned); null when no session runs.
    Kit_ColorTable* sessionTable = nullptr;
    // The fallback used while no session runs.
    std::unique_ptr<Kit_ColorTable> processTable;

    void reset();
};

Kit_ColorServicesState& Kit_GetColorServicesState();

// The session's hook: its table becomes current (null: the session ended).
void kit_color_table_set_session_table(Kit_ColorTable* table);

// Creates the process-wide table when no session runs and none exists yet.
void kit_color_table_create();
// Frees the process-wide table.
void kit_color_table_destroy();
// The session's table, else the process-wide one (created when missing).
Kit_ColorTable* kit_color_table_current();

// The colour's id in the current table, the colour being added when new; -1
// for the unset colour (all -1), which is never stored.
int kit_color_table_get_id(const Kit_RGB& colour);
int kit_color_table_get_id_rgba(int red, int green, int blue, int alpha);
// 0 and the four components of the id's colour; 1 (outputs untouched) when
// there is no table or the id is not in it.
int kit_color_table_get_rgb(int id, int& red, int& green, int& blue, int& alpha);
// The same lookup under the name the record layer uses.
int kit_color_get_rgba(int id, int& red, int& green, int& blue, int& alpha);
