// The CGM streams of a V5 file, for the corpus smoke tests and benchmarks
// that walk every real part's geometry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class g5r_CgmReader;

namespace rivu_test {

// Resets the V5 and CGM state, opens the file's container and gives a reader
// for each of its CGM streams (null where none could be made; headers not
// yet checked). False, with the
// container's message, when the file or its container does not open; the
// streams stay valid until the state is reset again.
bool OpenCgmReaders(const std::filesystem::path& file,
                    std::vector<std::unique_ptr<g5r_CgmReader>>& readers, std::string& error);

// The modeller's text at the head of a stream ("  V5R19-JMA:112007", ...).
std::string CgmStreamRelease(const g5r_CgmReader& reader);

// Whether the stream's header is one the readers accept.
bool CgmHeaderAccepted(g5r_CgmReader& reader);

// Each CGM stream of every part and product under the folder whose header
// is accepted and whose inventory reads, in turn, with its file (the state
// is reset for each file, see OpenCgmReaders). False, with the message, at
// the first file that does not open.
bool ForEachCorpusCgmStream(
    const std::filesystem::path& directory,
    const std::function<void(const std::filesystem::path&, g5r_CgmReader&)>& visit,
    std::string& error);

// Keys of the bodies (type 500) the stream does not hide, in table order.
std::vector<std::int32_t> UnhiddenBodyKeys(const g5r_CgmReader& reader);

}  // namespace rivu_test
