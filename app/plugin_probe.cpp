/*
 * Separates the common options from the probe's own arguments, loads the plug-in and returns what
 * its cat_ProbeFiles returns. Load alone is enough here, because Entry needs only the library
 * handle and not a successful Open.
 */
#include "app/plugin_probe.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/host_session.h"
#include "app/plugin_library.h"

int RunPluginProbe(int argc, char** argv)
{
    CommonOptions common;
    std::vector<std::string> rest;
    std::string why;
    if (!SplitCommonOptions(argc - 1, argv + 1, common, rest, &why)) {
        std::fprintf(stderr, "rivuduzod probe: %s\n", why.c_str());
        return kExitUsage;
    }
    // The probe's own arguments, "--" among them, go to the plug-in.
    std::vector<const char*> args;
    // These pointers refer to the strings in rest, which must stay unchanged until the probe
    // returns.
    for (const std::string& arg : rest) args.push_back(arg.c_str());

    PluginLibrary plugin;
    const std::string path = common.plugin.empty() ? DefaultPluginPath() : common.plugin;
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
    // The plug-in was handed these same streams; they are flushed while it is still loaded, before
    // the destructor of plugin runs.
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}
