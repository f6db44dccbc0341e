// The host program's reader of the plug-in's module record on arbitrary
// bytes, as a file: every offset and size in the section table is the
// file's.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/module_record.h"

namespace {

// One scratch file per process, removed at exit.
const std::string& ScratchFile()
{
    static const std::string path = [] {
        char name[] = "/tmp/rivu_fuzz_module_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        std::atexit([] { unlink(ScratchFile().c_str()); });
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(ScratchFile().c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    ModuleRecord record;
    std::string why;
    ReadModuleRecord(ScratchFile(), &record, &why);
    return 0;
}
