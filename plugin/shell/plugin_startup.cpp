#include "plugin/shell/plugin_startup.h"

#include "platform/host/host_app.h"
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

}  // namespace

int cat_OnOpen()
{
    mc_tools_Init();
    mc_tools_state().error_box = ShowToolError;
    cat_InitV4Plugin();
    LoadSettings();
    SetSettingsPointer(GetMainSettings());
    ICat4ExportIntf* v4 = GetV4Service();
    v4->SetReadSettings(GetReadV4Settings());
    v4->SetWriteSettings(GetWriteV4Settings());
    cat5_InitLogFiles(GetReadV5Settings());
    SaveSettingsFile();
    if (GetReadV5Settings()->show_opmng_page != 0) cat_AddCatiaTreePage();
    return 0;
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
