// rivuduzod: the host program. It drives the CATIA translator plug-in from
// the command line and keeps the host document it writes into. Each
// command lives in its own file; this one only finds the command.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/command_table.h"
#include "app/heap_reserve.h"
#include "app/host_session.h"

namespace {

int UsageError(const std::string& why)
{
    std::fprintf(stderr, "rivuduzod: %s\n", why.c_str());
    PrintUsage(stderr);
    return kExitUsage;
}

int Dispatch(int argc, char** argv)
{
    CommandLine line;
    std::string why;
    if (!SplitCommandLine(argc - 1, argv + 1, line, &why)) return UsageError(why);
    if (argc < 2 || line.command == "--help" || line.command == "-h") {
        PrintUsage(stdout);
        return kExitOk;
    }
    if (line.command.empty()) return UsageError("no command given");
    if (line.command == "--version") line.command = "version";
    const Command* command = FindCommand(line.command);
    if (command == nullptr) return UsageError("unknown command '" + line.command + "'");

    // The command's arguments, then the common options wherever they stood.
    std::vector<std::string> args = {line.command};
    args.insert(args.end(), line.rest.begin(), line.rest.end());
    if (command->uses_common_options) {
        const std::vector<std::string> common = CommonArguments(line.common);
        args.insert(args.end(), common.begin(), common.end());
    }
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    return command->run(static_cast<int>(args.size()), pointers.data());
}

}  // namespace

int main(int argc, char** argv)
{
    KeepMemory();
    try {
        return Dispatch(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rivuduzod: %s\n", error.what());
    }
    return kExitFailed;
}
