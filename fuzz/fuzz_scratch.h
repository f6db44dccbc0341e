// A scratch folder for the targets whose reader takes a file: made once per
// process, emptied between inputs (ScratchFolder::Empty), removed at exit.
#pragma once

#include "tests/support/scratch_folder.h"

ScratchFolder& FuzzScratch();
