/*
 * Gives plug-ins the host's application-level functions as thin wrappers over one shared state
 * reached through host_state().in(). Screen requests draw nothing here: they raise counters or
 * change the stored prompt, which the host program reads through host_counters(). Choosers, the
 * entity picker and the text editor are passed on to functions set through host_hooks(); with none
 * set, nothing is chosen, picked or opened.
 */
#include "platform/host/host_app.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/host/host_internals.h"
#include "platform/host/host_state.h"
#include "platform/win/known_folders.h"

namespace {

constexpr size_t kPathBuffer = 260;

// Writes at most 259 characters and the terminator, cutting longer text, so a non-null buffer must
// hold 260. A null buffer is skipped, which lets callers of reduce_filename leave out parts they
// do not need.
void CopyOut(const std::string& text, char* buffer)
{
    if (buffer == nullptr) return;
    std::snprintf(buffer, kPathBuffer, "%s", text.c_str());
}

}  // namespace

std::string CRivuduzodInterface::GetFolder(int kind) const
{
    if (kind == 3) return rivu::win::UserDataFolder();
    if (kind == 4) return rivu::win::UserStateFolder();
    return {};
}

CRivuduzodInterface* GetApp()
{
    return &host_state().in().app;
}

HostWindow* host_main_window()
{
    return &host_state().in().main_window;
}

HostHooks& host_hooks()
{
    return host_state().in().hooks;
}

const HostCounters& host_counters()
{
    return host_state().in().counters;
}

void repaint_graphics()
{
    ++host_state().in().counters.repaints;
}

void rebuild_graphics()
{
    ++host_state().in().counters.rebuilds;
}

void fit()
{
    ++host_state().in().counters.fits;
}

void draw_ent(const ent* e, int color)
{
    ++host_state().in().counters.draws;
}

void clearprompt()
{
    host_state().in().counters.prompt.clear();
}

int AddOpManagerPage(void* page)
{
    auto& pages = host_state().in().op_manager_pages;
    if (page == nullptr) return 0;
    // A page already listed is not added again but still counts as success, so one
    // RemoveOpManagerPage undoes repeated adds.
    if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
    return 1;
}

void RemoveOpManagerPage(void* page)
{
    auto& pages = host_state().in().op_manager_pages;
    pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
}

int host_op_manager_page_count()
{
    return static_cast<int>(host_state().in().op_manager_pages.size());
}

void edit_filename(const char* path, int flags)
{
    const auto& edit = host_state().in().hooks.edit_file;
    if (edit && path != nullptr) edit(path);
}

void reduce_filename(const char* path, char* folder, char* name, char* extension)
{
    const std::string p = path ? path : "";
    const size_t sep = p.find_last_of("/\\");
    const size_t start = sep == std::string::npos ? 0 : sep + 1;
    size_t dot = p.rfind('.');
    // A dot in a folder name starts no extension: for "/a.b/part" start is 5 and the last dot is
    // at 2, so the name is "part" and the extension empty.
    if (dot == std::string::npos || dot < start) dot = p.size();
    CopyOut(p.substr(0, start), folder);
    CopyOut(p.substr(start, dot - start), name);
    CopyOut(p.substr(dot), extension);
}

void add_prefix_suffix(char* name, const char* folder, const char* suffix)
{
    // Joined in full before the copy, because name is both an input and the destination.
    const std::string joined =
        std::string(folder ? folder : "") + (name ? name : "") + (suffix ? suffix : "");
    CopyOut(joined, name);
}

int sel_color_dialog(void* parent, uint8_t* color, int flags)
{
    const auto& choose = host_state().in().hooks.choose_color;
    return choose && color != nullptr && choose(color) ? 1 : 0;
}

bool sel_level_dialog(void* parent, int a, int b, int32_t* level)
{
    const auto& choose = host_state().in().hooks.choose_level;
    return choose && level != nullptr && choose(level);
}

int get_event(const char* prompt, event_rec* ev, int a, int b, int c, char* text)
{
    HostInternals& in = host_state().in();
    in.counters.prompt = prompt ? prompt : "";
    // The hook gets the prompt as passed, null included; only the stored copy turns null into
    // empty text.
    db_list_ent_type* picked = in.hooks.pick_entity ? in.hooks.pick_entity(prompt) : nullptr;
    if (ev != nullptr) {
        ev->eptr = picked;
        ev->kind = picked ? 1 : 0;
    }
    return picked ? 0 : -1;
}

bool IsMetric()
{
    return host_state().in().metric;
}

void SetMetric(bool metric)
{
    host_state().in().metric = metric;
}
