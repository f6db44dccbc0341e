/*
 * Shows or changes the plug-in's settings. RunSettingsCommand parses the options, refuses
 * combinations that Conflict names and hands RunSettings to RunWithPlugin. RunSettings then takes
 * one of three ways: SetAll for --set, RunSettingsSheet for --dialog, or else the settings text
 * alone. The settings themselves are reached through entries looked up by name in the plug-in.
 */
#include "app/settings_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/host_session.h"

namespace {

// Every value is set, or none: one refused leaves the settings file as it
// was, and each refused value is said.
CommandResult SetAll(const AppOptions& options, PluginLibrary& plugin)
{
    using SetSettings = int(int, const char* const*, const char* const*, char*, int);
    auto* set = plugin.Entry<SetSettings>("cat_SetSettings");
    if (set == nullptr) {
        std::fprintf(stderr, "rivuduzod settings: the plug-in cannot change settings\n");
        return {kExitFailed, false};
    }
    std::vector<std::string> names, values;
    for (const std::string& assignment : options.sets) {
        // Splits at the first equals sign: "a.b=c=d" gives the name "a.b" and the value "c=d", and
        // "a.b=" gives an empty value. All assignments are split before the plug-in is called, so
        // a malformed one stops the run with nothing set.
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr,
                         "rivuduzod settings: --set %s: expected section.key=value; nothing "
                         "changed\n",
                         assignment.c_str());
            return {kExitUsage, false};
        }
        names.push_back(assignment.substr(0, equals));
        values.push_back(assignment.substr(equals + 1));
    }
    std::vector<const char*> name_texts, value_texts;
    // The pointers are taken only once both lists are complete: a later push_back could move the
    // strings and leave earlier c_str() pointers dangling.
    for (std::size_t i = 0; i < names.size(); ++i) {
        name_texts.push_back(names[i].c_str());
        value_texts.push_back(values[i].c_str());
    }
    std::vector<char> why(8192, '\0');
    const int refused = set(static_cast<int>(names.size()), name_texts.data(), value_texts.data(),
                            why.data(), static_cast<int>(why.size()));
    if (refused != 0) {
        const std::string text = why.data();
        // Prints one message per line and skips empty ones: "a\n\nb" gives two messages, a and b.
        // Without a final newline, end becomes the text's size and the loop stops after that
        // piece.
        for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
            end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            if (end > at) {
                std::fprintf(stderr, "rivuduzod settings: %s\n", text.substr(at, end - at).c_str());
            }
        }
        // A negative result also fails the command, but only a positive one is reported as having
        // changed nothing.
        if (refused > 0) {
            std::fprintf(stderr, "rivuduzod settings: nothing changed\n");
        }
        return {kExitFailed, false};
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::printf("%s = %s\n", names[i].c_str(), values[i].c_str());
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
    if (!RunSettingsSheet(options, plugin)) {
        std::fprintf(stderr, "rivuduzod settings: the plug-in has no settings command\n");
        return {kExitFailed, false};
    }
    return {};
}

// Options that would be ignored are refused instead.
const char* Conflict(const AppOptions& options)
{
    // The first conflict found is the one returned: --set with --ctrl and no --dialog passes this
    // test and gets the second message.
    if (!options.sets.empty() && options.dialog) return "--set and --dialog go in separate runs";
    if ((options.ctrl || options.shift) && !options.dialog)
        return "--ctrl and --shift need --dialog";
    return nullptr;
}

}  // namespace

bool RunSettingsSheet(const AppOptions& options, PluginLibrary& plugin)
{
    auto* settings = plugin.Entry<int()>("mcxintf_Settings");
    // False means only that the entry is missing; the caller turns it into its own message.
    if (settings == nullptr) return false;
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
        // Text gives an empty string when the plug-in lacks this entry, and then the heading is
        // left out too.
        if (!pages.empty()) std::printf("\nIts pages:\n%s", pages.c_str());
    }
    return true;
}

int RunSettingsCommand(int argc, char** argv)
{
    AppOptions options;
    if (!ParseCommandOptions(argc, argv, {.settings = true}, options)) return kExitUsage;
    if (const char* conflict = Conflict(options)) {
        std::fprintf(stderr, "rivuduzod settings: %s\n", conflict);
        PrintUsage(argv[0], stderr);
        return kExitUsage;
    }
    return RunWithPlugin(options, RunSettings);
}
