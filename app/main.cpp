// rivuduzod: the host program. It drives the CATIA translator plug-in from
// the command line and keeps the host document it writes into.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/probe_command.h"

namespace {

void PrintUsage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: rivuduzod <command> [options] [files...]\n"
                 "\n"
                 "commands:\n"
                 "  probe [--streams] <files or folders>\n"
                 "                    print the kind, release and streams of V5 files\n"
                 "  version           print the program's version\n"
                 "  help              print this text\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        PrintUsage(stdout);
        return 0;
    }
    const std::string_view command = argv[1];
    if (command == "version" || command == "--version") {
        std::printf("rivuduzod %s\n", RIVU_VERSION);
        return 0;
    }
    if (command == "probe") {
        return RunProbeCommand(argc - 2, argv + 2, stdout, stderr);
    }
    if (command == "help" || command == "--help" || command == "-h") {
        PrintUsage(stdout);
        return 0;
    }
    std::fprintf(stderr, "rivuduzod: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}
