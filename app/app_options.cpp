/*
 * Parses the program's arguments in two stages. SplitCommandLine pulls out the common options,
 * picks the command and keeps the remaining arguments in order; CommonArguments turns the common
 * options back into arguments, and ParseOptions reads such options together with a command's own.
 * Both stages go through TakeCommon, so a common option is spelled and refused alike in either.
 * The loops share their index with the Take functions, which move it past a value given as a
 * separate argument.
 */
#include "app/app_options.h"

#include <string_view>

#include "platform/win/win_files.h"

namespace {

// No lets the caller try the argument as something else; MissingValue stops the parse.
enum class Taken { No, Yes, MissingValue };

// "--name=value" or "--name value" at argv[i]; i moves past a separate value.
Taken TakeValue(std::string_view name, int argc, const char* const* argv, int& i,
                std::string& value)
{
    const std::string_view arg = argv[i];
    if (arg == name) {
        // i stays on the option here, so the caller can still name argv[i] in its message.
        if (i + 1 >= argc) return Taken::MissingValue;
        // The next argument is the value whatever it looks like: "--doc --" names a document "--"
        // and does not end the options.
        value = argv[++i];
        return Taken::Yes;
    }
    // The '=' must follow the name directly, so "--document=x" is not read as --doc. "--doc=a=b"
    // gives "a=b", and "--doc=" counts as given, with an empty value.
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        value = std::string(arg.substr(name.size() + 1));
        return Taken::Yes;
    }
    return Taken::No;
}

// A common option at argv[i], taken into common; No when it is none.
Taken TakeCommon(int argc, const char* const* argv, int& i, CommonOptions& common)
{
    if (std::string_view(argv[i]) == "--interactive") {
        common.interactive = true;
        return Taken::Yes;
    }
    for (std::string* value : {&common.doc, &common.plugin}) {
        const char* name = value == &common.doc ? "--doc" : "--plugin";
        const Taken taken = TakeValue(name, argc, argv, i, *value);
        if (taken != Taken::No) return taken;
    }
    return Taken::No;
}

std::string NeedsValue(const char* arg)
{
    std::string name = arg;
    return name.substr(0, name.find('=')) + " needs a value";
}

}  // namespace

bool SplitCommonOptions(int argc, const char* const* argv, CommonOptions& common,
                        std::vector<std::string>& rest, std::string* why)
{
    common = CommonOptions();
    rest.clear();
    bool ended = false;
    for (int i = 0; i < argc; ++i) {
        // The first "--" falls through into rest, so a later parse of rest still sees where the
        // options end.
        if (!ended && std::string_view(argv[i]) == kEndOfOptions) {
            ended = true;
        } else if (!ended) {
            const Taken taken = TakeCommon(argc, argv, i, common);
            if (taken == Taken::MissingValue) {
                *why = NeedsValue(argv[i]);
                return false;
            }
            if (taken == Taken::Yes) continue;
        }
        rest.emplace_back(argv[i]);
    }
    return true;
}

bool SplitCommandLine(int argc, const char* const* argv, CommandLine& line, std::string* why)
{
    line = CommandLine();
    if (!SplitCommonOptions(argc, argv, line.common, line.rest, why)) return false;
    // The command is the first other argument, even after "--", which stays
    // in front of the command's own arguments.
    const std::size_t at = !line.rest.empty() && line.rest.front() == kEndOfOptions ? 1 : 0;
    // For "-- tree x", rest is {"--", "tree", "x"} and at is 1: the command becomes "tree" and
    // rest {"--", "x"}. With "--" alone, at equals the size and the command stays empty.
    if (at < line.rest.size()) {
        line.command = line.rest[at];
        line.rest.erase(line.rest.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return true;
}

// Name and value go out as two arguments, which TakeValue pairs again even when the value starts
// with a dash. Empty fields are left out.
std::vector<std::string> CommonArguments(const CommonOptions& common)
{
    std::vector<std::string> args;
    if (!common.doc.empty()) args.insert(args.end(), {"--doc", common.doc});
    if (!common.plugin.empty()) args.insert(args.end(), {"--plugin", common.plugin});
    if (common.interactive) args.emplace_back("--interactive");
    return args;
}

bool ParseOptions(int argc, char** argv, const CommandSyntax& syntax, AppOptions& options,
                  std::string* why)
{
    options = AppOptions();
    if (argc < 1) return false;
    options.command = argv[0];
    CommonOptions common;
    bool ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // After "--" every argument is a plain one, whatever it starts with.
        if (!ended && arg == kEndOfOptions) {
            ended = true;
            continue;
        }
        if (ended) {
            if (!syntax.files) {
                *why = "unexpected argument '" + std::string(arg) + "'";
                return false;
            }
            options.files.emplace_back(arg);
            continue;
        }
        Taken taken = TakeCommon(argc, argv, i, common);
        // Without settings, "--set" and the flags below stay untaken and end as unknown options.
        if (taken == Taken::No && syntax.settings) {
            std::string value;
            taken = TakeValue("--set", argc, argv, i, value);
            if (taken == Taken::Yes) options.sets.push_back(value);
            struct Flag {
                std::string_view name;
                bool* value;
            };
            for (const Flag& flag : {Flag{"--ctrl", &options.ctrl}, Flag{"--shift", &options.shift},
                                     Flag{"--dialog", &options.dialog}}) {
                if (taken == Taken::No && arg == flag.name) {
                    *flag.value = true;
                    taken = Taken::Yes;
                }
            }
        }
        if (taken == Taken::MissingValue) {
            *why = NeedsValue(argv[i]);
            return false;
        }
        if (taken == Taken::Yes) continue;
        // A lone "-" and an empty argument count as plain ones; the size test also keeps front()
        // off an empty view.
        if (syntax.files && !(arg.size() > 1 && arg.front() == '-')) {
            options.files.emplace_back(arg);
            continue;
        }
        *why =
            (arg.size() > 1 && arg.front() == '-' ? "unknown option '" : "unexpected argument '") +
            std::string(arg) + "'";
        return false;
    }
    options.doc = common.doc;
    // The default is filled in here and not in CommonOptions, where an empty plugin still means
    // that none was given.
    options.plugin = common.plugin.empty() ? DefaultPluginPath() : common.plugin;
    options.interactive = common.interactive;
    return true;
}

std::string DefaultPluginPath() { return rivu::win::ModuleFolder() + "chooks/zendrix5.so"; }
