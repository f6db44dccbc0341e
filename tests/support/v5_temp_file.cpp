/*
 * Writes given bytes into a scratch folder.
 */
#include "tests/support/v5_temp_file.h"

namespace rivu_test {

// folder_ must stay declared before path_, which uses it.
ScopedTempFile::ScopedTempFile(const std::vector<std::uint8_t>& bytes, const std::string& extension)
    : path_(folder_.Write("document" + extension, bytes))
{
}

}  // namespace rivu_test
