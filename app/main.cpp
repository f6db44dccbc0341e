// rivuduzod: the host program. It drives the CATIA translator plug-in from
// the command line and keeps the host document it writes into. Each
// command lives in its own file; this one only finds the command.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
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

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Whether -h or --help stands among the command's options.
bool AsksHelp(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (arg == kEndOfOptions) return false;
        if (IsHelp(arg)) return true;
    }
    return false;
}

int Dispatch(int argc, char** argv)
{
    CommandLine line;
    std::string why;
    if (!SplitCommandLine(argc - 1, argv + 1, line, &why)) return UsageError(why);
    if (argc < 2 || IsHelp(line.command)) {
        PrintUsage(stdout);
        return kExitOk;
    }
    if (line.command.empty()) return UsageError("no command given");
    if (line.command == "--version") line.command = "version";
    const Command* command = FindCommand(line.command);
    if (command == nullptr) return UsageError("unknown command '" + line.command + "'");
    if (AsksHelp(line.rest)) {
        PrintUsage(*command, stdout);
        return kExitOk;
    }

    // The command, the common options, then its own arguments: a "--" among
    // them ends the options the command reads.
    std::vector<std::string> args = {line.command};
    if (command->uses_common_options) {
        const std::vector<std::string> common = CommonArguments(line.common);
        args.insert(args.end(), common.begin(), common.end());
    }
    args.insert(args.end(), line.rest.begin(), line.rest.end());
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    return command->run(static_cast<int>(args.size()), pointers.data());
}

// What was printed must have reached standard output: a full disk or a closed
// pipe there is a failure of the run, said on standard error.
int CheckOutput(int status)
{
    errno = 0;
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
    const int error = errno;
    std::fprintf(stderr, "rivuduzod: cannot write to standard output: %s\n",
                 error != 0 ? std::strerror(error) : "write error");
    return status == kExitOk ? kExitFailed : status;
}

}  // namespace

int main(int argc, char** argv)
{
    // A write past the file-size limit fails with EFBIG, said and cleaned up
    // like a full disk, instead of ending the run with temporary files left.
    std::signal(SIGXFSZ, SIG_IGN);
    KeepMemory();
    int status = kExitFailed;
    try {
        status = Dispatch(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rivuduzod: %s\n", error.what());
    }
    return CheckOutput(status);
}
