// Commands that wait for the CATIA readers (import, batch): they say so and
// fail.
#pragma once

int RunPendingCommand(int argc, char** argv);
