#include "app/tree_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/host_session.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"

namespace {

// Commands that store the tree (or groups) in the document.
bool StoresTree(const std::string& line)
{
    const std::string verb = line.substr(0, line.find(' '));
    return verb == "hide" || verb == "show-hidden" || verb == "group";
}

// How many arguments a tree command takes after its verb: a number, or -1
// for "any number of numbers" (select, add); null for no verb.
const int* ArgumentsOf(const std::string& verb)
{
    struct Verb {
        const char* name;
        int arguments;
    };
    static const Verb kVerbs[] = {
        {"show", 0},   {"clear", 0},   {"show-hidden", 0}, {"properties", 0}, {"blanked", 0},
        {"groups", 0}, {"select", -1}, {"add", -1},        {"expand", 1},     {"collapse", 1},
        {"hide", 1},   {"xml", 1},     {"positions", 1},   {"menu", 1},       {"command", 1},
        {"mode", 1},   {"export", 2},  {"group", 1},       {"host-select", -1},
        {"find-selected", 0},
    };
    for (const Verb& known : kVerbs) {
        if (verb == known.name) return &known.arguments;
    }
    return nullptr;
}

bool IsNumber(const std::string& word)
{
    return !word.empty() && word.find_first_not_of("-0123456789") == std::string::npos;
}

// The tree commands given as arguments: each verb takes the arguments it
// needs ("select 2 3", "export 1 out.xml", "group new NAME", "group select
// 1"), so that they are typed as words one after another. Any other argument
// (a whole command quoted, "select 2") stands for itself.
std::vector<std::string> TreeCommands(const std::vector<std::string>& words)
{
    std::vector<std::string> commands;
    for (std::size_t i = 0; i < words.size();) {
        std::string command = words[i];
        const int* wanted = ArgumentsOf(words[i++]);
        if (wanted == nullptr) {
            commands.push_back(command);
            continue;
        }
        const auto take = [&] { command += " " + words[i++]; };
        if (*wanted < 0) {
            while (i < words.size() && IsNumber(words[i])) take();
        } else {
            for (int n = 0; n < *wanted && i < words.size(); ++n) take();
        }
        // "group new" takes a name unless a verb follows; "group replace" and
        // "group select" take a group's number.
        if (command == "group new" && i < words.size() && ArgumentsOf(words[i]) == nullptr) {
            take();
        } else if ((command == "group replace" || command == "group select") && i < words.size()) {
            take();
        }
        commands.push_back(command);
    }
    return commands;
}

// The host's own selection, as a pick in its graphics makes it: the
// entities of those identifiers and no other. How many were found.
int SelectInHost(const std::vector<int>& ids)
{
    int found = 0;
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* at = nullptr;
    ent e;
    while (get_ent(&pos, &e, &at, SEL_ALIVE, ALL_ENTITY_KINDS)) {
        const bool wanted = std::find(ids.begin(), ids.end(), e.persistent_id) != ids.end();
        if (wanted == ((e.sel & SEL_SELECTED) != 0)) {
            found += wanted ? 1 : 0;
            continue;
        }
        if (wanted) {
            sel_bit_turn_on(&e, SEL_SELECTED);
            ++found;
        } else {
            sel_bit_turn_off(&e, SEL_SELECTED);
        }
        rewrite_ent(&e, 0);
    }
    return found;
}

// "host-select ID...": the host selects; the tree page is not asked.
bool RunHostSelect(const std::string& line)
{
    std::vector<int> ids;
    for (std::size_t at = line.find(' '); at != std::string::npos; at = line.find(' ', at + 1)) {
        const std::string word = line.substr(at + 1, line.find(' ', at + 1) - at - 1);
        if (word.empty()) continue;
        if (!IsNumber(word)) {
            std::fprintf(stderr, "host-select takes entity identifiers, not %s\n", word.c_str());
            return false;
        }
        ids.push_back(std::atoi(word.c_str()));
    }
    const int found = SelectInHost(ids);
    std::printf("host selection: %d of %zu entities\n", found, ids.size());
    return true;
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
            if (line.rfind("host-select", 0) == 0 && (line.size() == 11 || line[11] == ' ')) {
                if (!RunHostSelect(line)) result.exit_code = kExitFailed;
                std::fflush(stdout);
                return;
            }
            const bool done = command(line.c_str()) == 0;
            const std::string answer = plugin.Text("cat_CatiaTreeOutput");
            std::fputs(answer.c_str(), done ? stdout : stderr);
            std::fflush(stdout);
            if (!done) result.exit_code = kExitFailed;
            if (done && StoresTree(line)) result.document_changed = true;
        };
        std::vector<std::string> lines = TreeCommands(opts.files);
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
