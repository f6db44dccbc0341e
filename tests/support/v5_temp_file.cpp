#include "tests/support/v5_temp_file.h"

#include <unistd.h>
#include <atomic>
#include <filesystem>

#include "tests/support/v5_container_writer.h"

namespace rivu_test {

ScopedTempFile::ScopedTempFile(const std::vector<std::uint8_t>& bytes, const std::string& extension)
{
    static std::atomic<int> counter{0};
    path_ = (std::filesystem::temp_directory_path() /
             ("rivu_v5_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + extension))
                .string();
    WriteFile(path_, bytes);
}

ScopedTempFile::~ScopedTempFile()
{
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

}  // namespace rivu_test
