// The CGR tessellation of a real part, read as the part reader reads it,
// for the corpus smoke tests and benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace rivu_test {

// Resets the V5 and CGR state, opens the file's container and reads the
// tessellation its CGR container holds (index mode): the read's status (0,
// or -27 for a release not read), or false with the reason when the file
// does not open or the read fails. The data stays loaded until the state is
// reset again. A `savedRelease` other than 0 is the release the document
// context says saved the part.
bool ReadPartTessellation(const std::filesystem::path& file, int& status, std::string& error,
                          std::int32_t savedRelease = 0);

// The release that last saved a corpus file ("R21"), from the folder's
// MANIFEST.tsv; "R?" when the manifest does not list it.
std::string CorpusRelease(const std::filesystem::path& directory,
                          const std::filesystem::path& file);

}  // namespace rivu_test
