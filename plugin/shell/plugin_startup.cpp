/*
 * Runs the plug-in's start-up as a table of named steps and its shut-down as two fixed calls.
 * cat_OnOpen walks kOpenSteps from top to bottom and tells an optional observer each name before
 * that step runs. The steps share no arguments: LoadSettings reads the file, and later steps fetch
 * the settings blocks through their getters and hand them to the V4 service and the import logs.
 * State() keeps the main settings pointer and the observer between calls.
 */
#include "plugin/shell/plugin_startup.h"

#include <functional>
#include <string>
#include <utility>

#include "platform/host/host_app.h"
#include "platform/ui/ui_service.h"
#include "platform/ui/ui_types.h"
#include "plugin/shell/catia_tree_page.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/mc_tools_state.h"
#include "plugin/shell/message_boxes.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "plugin/shell/v4_plugin_loader.h"
#include "plugin/shell/v4_service.h"

namespace {

struct StartupState {
    MainSettings* main_settings = nullptr;
    std::function<void(const char* step)> step_observer;

    // Assigning a fresh object also drops the observer, and covers fields added later.
    void reset() { *this = StartupState(); }
};

StartupState& State()
{
    static StartupState state;
    return state;
}

// The tool library's error box: caption and two lines of the message file.
void ShowToolError(const char* section, int caption, int text1, int text2)
{
    cat_MessageBoxLines(section, caption, {text1, text2}, rivu::ui::MB_ICONERROR);
}

void InitToolLibrary()
{
    std::string why;
    // A failed start of the library is not fatal: the user is warned, the error box below is still
    // installed and the remaining steps run.
    if (!mc_tools_Init(&why)) {
        rivu::ui::MessageBoxRequest request;
        request.caption = "Settings";
        request.text = why + ".\nThe settings and logs of this session cannot be kept.";
        request.type = rivu::ui::MB_ICONWARNING;
        rivu::ui::CurrentService()->MessageBox(request);
    }
    mc_tools_state().error_box = ShowToolError;
}

// The steps of m_open, in their order: the settings file is read only once
// its folder exists and the V4 service can take the blocks; it is written
// back before the tree page, which reads a setting, is added.
struct OpenStep {
    const char* name;
    void (*run)();
};
constexpr OpenStep kOpenSteps[] = {
    {"mc_tools_Init", InitToolLibrary},
    {"cat_InitV4Plugin", cat_InitV4Plugin},
    {"LoadSettings", LoadSettings},
    {"SetSettingsPointer", [] { SetSettingsPointer(GetMainSettings()); }},
    {"SetReadSettings", [] { GetV4Service()->SetReadSettings(GetReadV4Settings()); }},
    {"SetWriteSettings", [] { GetV4Service()->SetWriteSettings(GetWriteV4Settings()); }},
    {"cat5_InitLogFiles", [] { cat5_InitLogFiles(GetReadV5Settings()); }},
    {"SaveSettingsFile", [] { SaveSettingsFile(); }},
    {"cat_AddCatiaTreePage",
     [] {
         // The setting is tested when the step runs, not when the table is built, so the value is
         // the one LoadSettings has read.
         if (GetReadV5Settings()->show_opmng_page != 0) cat_AddCatiaTreePage();
     }},
};

}  // namespace

int cat_OnOpen()
{
    for (const OpenStep& step : kOpenSteps) {
        // The observer is looked up again for each step, so one set or removed during a step
        // counts from the next.
        if (State().step_observer) State().step_observer(step.name);
        step.run();
    }
    return 0;
}

void SetOpenStepObserver(std::function<void(const char* step)> observer)
{
    State().step_observer = std::move(observer);
}

int cat_OnClose()
{
    cat_RemoveCatiaTreePage();
    cat_UnloadV4Plugin();
    return 0;
}

void LoadSettings()
{
    SettingsLocation location;
    location.data_folder = mc_AppDataPath();
    location.marker_folders = {GetApp()->GetFolder(3), GetApp()->GetFolder(4), mc_AppPath()};
    LoadSettingsFile(location);
}

int SetSettingsPointer(MainSettings* block)
{
    State().main_settings = block;
    return 0;
}

MainSettings* SettingsPointer()
{
    // Null means not set yet, reset, or set to null on purpose; all three fall back to the
    // process's own block.
    MainSettings* block = State().main_settings;
    return block != nullptr ? block : GetMainSettings();
}

int EditFile(const std::string& path)
{
    edit_filename(path.c_str(), 0);
    return 0;
}

int cat_SelectColorDialog(std::uint8_t* colour, void* parent)
{
    return sel_color_dialog(parent, colour, 0);
}

std::string UserLogPath() { return std::string(mc_AppDataPath()) + "zendrix5.log"; }

void ResetPluginStartup() { State().reset(); }
