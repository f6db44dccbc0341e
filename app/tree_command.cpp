#include "app/tree_command.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/host_session.h"

namespace {

// Commands that store the tree (or groups) in the document.
bool StoresTree(const std::string& line)
{
    const std::string verb = line.substr(0, line.find(' '));
    return verb == "hide" || verb == "show-hidden" || verb == "group";
}

// One line of the standard input without its end; false at the end of the
// input with nothing read.
bool ReadLine(std::string& line)
{
    line.clear();
    for (int c; (c = std::getc(stdin)) != EOF;) {
        if (c == '\n') return true;
        line += static_cast<char>(c);
    }
    return !line.empty();
}

}  // namespace

int RunTreeCommand(int argc, char** argv)
{
    CommandSyntax syntax;
    syntax.files = true;  // the commands
    AppOptions options;
    if (!ParseCommandOptions(argc, argv, syntax, options)) return kExitUsage;
    std::error_code error;
    if (options.doc.empty() || !std::filesystem::exists(options.doc, error)) {
        std::fprintf(stderr, "rivuduzod tree: give an existing host document with --doc\n");
        return kExitUsage;
    }
    return RunWithPlugin(options, [](const AppOptions& opts, PluginLibrary& plugin) {
        auto* command = plugin.Entry<int(const char*)>("cat_CatiaTreeCommand");
        if (command == nullptr) {
            std::fprintf(stderr, "rivuduzod tree: the plug-in has no CATIA tree control\n");
            return CommandResult{kExitFailed, false};
        }
        CommandResult result;
        const auto run = [&](const std::string& line) {
            const bool done = command(line.c_str()) == 0;
            const std::string answer = plugin.Text("cat_CatiaTreeOutput");
            std::fputs(answer.c_str(), done ? stdout : stderr);
            std::fflush(stdout);
            if (!done) result.exit_code = kExitFailed;
            if (done && StoresTree(line)) result.document_changed = true;
        };
        std::vector<std::string> lines = opts.files;
        if (lines.empty() && !opts.interactive) lines.push_back("show");
        for (const std::string& line : lines) run(line);
        // Bounded like every dialog of the console.
        for (int i = 0; opts.interactive && i < 1000; ++i) {
            std::fputs("tree> ", stderr);
            std::string line;
            if (!ReadLine(line) || line == "quit") break;
            run(line);
        }
        return result;
    });
}
