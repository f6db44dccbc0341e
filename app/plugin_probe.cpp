#include "app/plugin_probe.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/host_session.h"
#include "app/plugin_library.h"

int RunPluginProbe(int argc, char** argv)
{
    CommandLine line;
    std::string why;
    if (!SplitCommandLine(argc - 1, argv + 1, line, &why)) {
        std::fprintf(stderr, "rivuduzod probe: %s\n", why.c_str());
        return kExitUsage;
    }
    // The split takes the first argument for a command: here it is the
    // probe's own first argument.
    std::vector<const char*> args;
    if (!line.command.empty()) args.push_back(line.command.c_str());
    for (const std::string& arg : line.rest) args.push_back(arg.c_str());

    PluginLibrary plugin;
    const std::string path = line.common.plugin.empty() ? DefaultPluginPath() : line.common.plugin;
    if (!plugin.Load(path, &why)) {
        std::fprintf(stderr, "rivuduzod: %s\n", why.c_str());
        return kExitNoPlugin;
    }
    using Probe = int(int, const char* const*, std::FILE*, std::FILE*);
    auto* probe = plugin.Entry<Probe>("cat_ProbeFiles");
    if (probe == nullptr) {
        std::fprintf(stderr, "rivuduzod: the plug-in %s has no cat_ProbeFiles\n", path.c_str());
        return kExitNoPlugin;
    }
    const int status = probe(static_cast<int>(args.size()), args.data(), stdout, stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}
