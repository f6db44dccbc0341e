#include "app/settings_command.h"

#include <cstdio>
#include <string>

#include "app/command_table.h"
#include "app/host_session.h"

namespace {

CommandResult SetAll(const AppOptions& options, PluginLibrary& plugin)
{
    auto* set = plugin.Entry<int(const char*, const char*, char*, int)>("cat_SetSetting");
    if (set == nullptr) {
        std::fprintf(stderr, "rivuduzod settings: the plug-in cannot change settings\n");
        return {kExitFailed, false};
    }
    for (const std::string& assignment : options.sets) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "rivuduzod settings: --set %s: expected section.key=value\n",
                         assignment.c_str());
            return {kExitUsage, false};
        }
        const std::string name = assignment.substr(0, equals);
        const std::string value = assignment.substr(equals + 1);
        char why[512] = {};
        if (set(name.c_str(), value.c_str(), why, sizeof why) != 0) {
            std::fprintf(stderr, "rivuduzod settings: %s not set: %s\n", name.c_str(), why);
            return {kExitFailed, false};
        }
        std::printf("%s = %s\n", name.c_str(), value.c_str());
    }
    return {};
}

CommandResult RunSettings(const AppOptions& options, PluginLibrary& plugin)
{
    if (!options.sets.empty()) return SetAll(options, plugin);
    if (!options.dialog) {
        std::fputs(plugin.Text("cat_GetSettingsText").c_str(), stdout);
        return {};
    }
    auto* settings = plugin.Entry<int()>("mcxintf_Settings");
    if (settings == nullptr) {
        std::fprintf(stderr, "rivuduzod settings: the plug-in has no settings command\n");
        return {kExitFailed, false};
    }
    settings();
    // Without prompts the sheet takes its default answer unseen: show what
    // it held. With Ctrl held there is no sheet, only the debug window.
    if (!options.interactive && !options.ctrl) {
        std::printf(
            "The settings sheet was answered without prompts (--interactive lets you "
            "change it); it holds:\n%s",
            plugin.Text("cat_GetSettingsText").c_str());
        // Each page as the user would see it: its controls and their values.
        const std::string pages = plugin.Text("cat_GetSettingsPagesText");
        if (!pages.empty()) std::printf("\nIts pages:\n%s", pages.c_str());
    }
    return {};
}

// Options that would be ignored are refused instead.
const char* Conflict(const AppOptions& options)
{
    if (!options.sets.empty() && options.dialog) return "--set and --dialog go in separate runs";
    if ((options.ctrl || options.shift) && !options.dialog)
        return "--ctrl and --shift need --dialog";
    return nullptr;
}

}  // namespace

int RunSettingsCommand(int argc, char** argv)
{
    AppOptions options;
    if (!ParseCommandOptions(argc, argv, {.settings = true}, options)) return kExitUsage;
    if (const char* conflict = Conflict(options)) {
        std::fprintf(stderr, "rivuduzod settings: %s\n", conflict);
        PrintUsage(stderr);
        return kExitUsage;
    }
    return RunWithPlugin(options, RunSettings);
}
