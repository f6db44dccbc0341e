/*
 * Runs the probe command through GuardEntry, passing the arguments and both streams on unchanged.
 */
#include "plugin/probe/probe_entry.h"

#include "plugin/probe/probe_command.h"
#include "plugin/shell/entry_guard.h"

int cat_ProbeFiles(int argc, const char* const* argv, std::FILE* out, std::FILE* err)
{
    return GuardEntry("cat_ProbeFiles", 1, [=] { return RunProbeCommand(argc, argv, out, err); });
}
