// A file holding test bytes for as long as the object lives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace rivu_test {

class ScopedTempFile {
public:
    // extension: with its dot, e.g. ".CATPart".
    ScopedTempFile(const std::vector<std::uint8_t>& bytes, const std::string& extension);
    ScopedTempFile(const ScopedTempFile&) = delete;
    ScopedTempFile& operator=(const ScopedTempFile&) = delete;

    const std::string& Path() const { return path_; }

private:
    ScratchFolder folder_;
    std::string path_;
};

}  // namespace rivu_test
