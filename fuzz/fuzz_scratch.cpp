/*
 * Keeps one scratch folder, built on the first call and shared by later callers.
 */
#include "fuzz/fuzz_scratch.h"

ScratchFolder& FuzzScratch()
{
    static ScratchFolder folder;
    return folder;
}
