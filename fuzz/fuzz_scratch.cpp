#include "fuzz/fuzz_scratch.h"

#include <filesystem>

ScratchFolder& FuzzScratch()
{
    static ScratchFolder folder;
    return folder;
}

void EmptyFuzzScratch()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FuzzScratch().Path(), error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
}
