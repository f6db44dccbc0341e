// The entry the host program's `probe` command calls: the files are read
// with the kit inside the plug-in, so the host itself carries no reader.
#pragma once

#include <cstdio>

extern "C" {

// Runs `probe` on its arguments (those after "probe"), printing to out and
// err; 0 when every file was read, 1 when one could not be, 2 for a usage
// error. Needs no m_open: no settings, no host document.
int cat_ProbeFiles(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // extern "C"
