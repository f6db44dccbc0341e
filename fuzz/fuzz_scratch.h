// A scratch folder for the targets whose reader takes a file: made once per
// process, emptied between inputs, removed at exit.
#pragma once

#include <string>

#include "tests/support/scratch_folder.h"

ScratchFolder& FuzzScratch();
// Removes everything the folder holds.
void EmptyFuzzScratch();
