#include "app/settings_command.h"

#include <cstdio>
#include <string>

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
    if (!options.files.empty()) {
        std::fprintf(stderr, "rivuduzod settings: unexpected %s\n", options.files.front().c_str());
        return {kExitUsage, false};
    }
    if (!options.sets.empty()) return SetAll(options, plugin);
    if (options.dialog) {
        auto* settings = plugin.Entry<int()>("mcxintf_Settings");
        if (settings != nullptr) settings();
        return {};
    }
    std::fputs(plugin.Text("cat_GetSettingsText").c_str(), stdout);
    return {};
}

}  // namespace

int RunSettingsCommand(int argc, char** argv) { return RunWithPlugin(argc, argv, RunSettings); }
