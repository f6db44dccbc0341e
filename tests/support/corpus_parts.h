// The parts of a corpus folder read through a kit session as an import reads
// them, for the tests that look at what the readers hold while a part is read.
#pragma once

#include <filesystem>
#include <functional>

namespace rivu_test {

// In a kit session of its own with the V5 reader, opens each CATPart of the
// folder, reads its root component and hands its path to `visit` while the
// reading context holds the part; then ends the component and the document.
// A part that does not open is passed over. False when the session did not
// start (nothing is visited).
bool ForEachReadCorpusPart(const std::filesystem::path& directory,
                           const std::function<void(const std::filesystem::path&)>& visit);

}  // namespace rivu_test
