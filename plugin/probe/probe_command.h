// `rivuduzod probe`: for each V5 file given, or found under a folder given,
// its document kind, release, last-save version and stream directory.
#pragma once

#include <cstdio>

// Runs the command on its arguments (those after "probe"); 0 when every file
// was read, 1 when one could not be, 2 for a usage error.
int RunProbeCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
