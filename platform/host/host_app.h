// The host application: its application object and folders, its window,
// graphics, Operations Manager pages, files, units and the few choosers and
// pickers it offers to plug-ins.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/host/host_records.h"

// The host application object.
class CRivuduzodInterface {
public:
    // Folder of a kind, without a trailing separator: 3 the per-user data
    // folder, 4 the per-user local state folder. Empty for other kinds.
    std::string GetFolder(int kind) const;
};

CRivuduzodInterface* GetApp();

// The host's main window.
struct HostWindow {
    std::string title;
};
HostWindow* host_main_window();

// Answers of the host's own pickers, set by the host program (or tests).
struct HostHooks {
    // Colour chooser: true with the chosen colour, false when cancelled.
    std::function<bool(uint8_t* color)> choose_color;
    // Level chooser: true with the chosen level.
    std::function<bool(int32_t* level)> choose_level;
    // Entity picker: the picked entity, or null.
    std::function<db_list_ent_type*(const char* prompt)> pick_entity;
    // Text editor of `edit_filename`.
    std::function<void(const char* path)> edit_file;
};

// What the host was asked to do on screen (the host program reports it).
struct HostCounters {
    int repaints = 0;
    int rebuilds = 0;
    int fits = 0;
    int draws = 0;
    std::string prompt;
};

HostHooks& host_hooks();
const HostCounters& host_counters();

void repaint_graphics();
void rebuild_graphics();
void fit();
// Draws one entity in a colour.
void draw_ent(const ent* e, int color);
void clearprompt();

// Operations Manager pages (property pages owned by the plug-in).
int AddOpManagerPage(void* page);
void RemoveOpManagerPage(void* page);
int host_op_manager_page_count();

// Opens a file in the host's text editor.
void edit_filename(const char* path, int flags);

// Splits a path into folder (with its trailing separator), name and
// extension (with its dot). Buffers of 260 characters.
void reduce_filename(const char* path, char* folder, char* name, char* extension);
// name becomes folder + name + suffix (buffer of 260 characters).
void add_prefix_suffix(char* name, const char* folder, const char* suffix);

// Host pickers. `sel_color_dialog` returns non-zero and leaves the chosen
// colour when one was chosen.
int sel_color_dialog(void* parent, uint8_t* color, int flags);
bool sel_level_dialog(void* parent, int a, int b, int32_t* level);

struct event_rec {
    db_list_ent_type* eptr;
    int kind;
};
// Asks the user to pick an entity; 0 when one was picked.
int get_event(const char* prompt, event_rec* ev, int a, int b, int c, char* text);

// Units.
bool IsMetric();
void SetMetric(bool metric);
