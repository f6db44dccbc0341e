// The host document loader on arbitrary bytes, written to a file of a
// scratch folder of its own; the file and any journal SQLite kept beside it
// are removed after each input. Inputs over 64 KiB are skipped: a document
// of that size already holds every table in small pages.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "platform/host/host_document.h"
#include "platform/host/host_state.h"

namespace {

constexpr std::size_t kMaxDocumentBytes = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxDocumentBytes) return 0;
    FuzzScratch().Write("doc.rvd", std::string(reinterpret_cast<const char*>(data), size));
    host_state().reset();
    std::string why;
    load_document(FuzzScratch().File("doc.rvd").c_str(), &why);
    host_state().reset();
    FuzzScratch().Empty();
    return 0;
}
