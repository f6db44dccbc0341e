#include "app/app_options.h"

#include <string_view>

#include "platform/win/win_files.h"

namespace {

// "--name=value" or "--name value"; false when the value is missing.
bool TakeValue(std::string_view arg, std::string_view name, int argc, char** argv, int& i,
               std::string& value, bool& matched)
{
    matched = false;
    if (arg == name) {
        matched = true;
        if (i + 1 >= argc) return false;
        value = argv[++i];
        return true;
    }
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        matched = true;
        value = std::string(arg.substr(name.size() + 1));
    }
    return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, AppOptions& options, std::string* why)
{
    options = AppOptions();
    if (argc < 1) return false;
    options.command = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        struct Flag {
            std::string_view name;
            bool* value;
        };
        const Flag flags[] = {{"--interactive", &options.interactive},
                              {"--ctrl", &options.ctrl},
                              {"--shift", &options.shift},
                              {"--dialog", &options.dialog}};
        bool done = false;
        for (const Flag& flag : flags) {
            if (arg == flag.name) *flag.value = done = true;
        }
        if (done) continue;
        std::string value;
        bool matched = false;
        for (const std::string_view name : {"--doc", "--plugin", "--set"}) {
            if (!TakeValue(arg, name, argc, argv, i, value, matched)) {
                *why = std::string(name) + " needs a value";
                return false;
            }
            if (!matched) continue;
            if (name == "--doc") options.doc = value;
            if (name == "--plugin") options.plugin = value;
            if (name == "--set") options.sets.push_back(value);
            break;
        }
        if (matched) continue;
        if (arg.size() > 1 && arg.front() == '-') {
            *why = "unknown option " + std::string(arg);
            return false;
        }
        options.files.emplace_back(arg);
    }
    if (options.plugin.empty()) options.plugin = DefaultPluginPath();
    return true;
}

std::string DefaultPluginPath() { return rivu::win::ModuleFolder() + "chooks/zendrix5.so"; }
