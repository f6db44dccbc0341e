/*
 * Prints one line to stderr with the command's name from argv[0] and returns kExitFailed.
 */
#include "app/pending_command.h"

#include <cstdio>

#include "app/host_session.h"

int RunPendingCommand(int argc, char** argv)
{
    std::fprintf(stderr,
                 "rivuduzod %s: not available yet: the CATIA readers are still being built\n",
                 argc > 0 ? argv[0] : "");
    return kExitFailed;
}
