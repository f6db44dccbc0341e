/*
 * Opens V5 files and walks the CGM streams in them. OpenCgmReaders loads one file into the global
 * V5 and CGM state and makes its readers. ForEachCorpusCgmStream does this for each part or
 * product below a folder and passes the usable readers to the visitor. The readers rest on that
 * shared state, so one file's readers must be finished with before the next file is opened.
 */
#include "tests/support/cgm_corpus.h"

#include <algorithm>
#include <cstdio>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace rivu_test {

bool OpenCgmReaders(const std::filesystem::path& file,
                    std::vector<std::unique_ptr<g5r_CgmReader>>& readers, std::string& error)
{
    // Old readers go first, since the resets below end the streams they were made over.
    readers.clear();
    g5r_v5_state().reset();
    g5r_cgm_state().reset();
    std::FILE* handle = std::fopen(file.c_str(), "rb");
    if (handle == nullptr) {
        error = "cannot open " + file.string();
        return false;
    }
    const int opened = g5r_container_open(handle, g5r_kOpenFile);
    // Closed before the result is looked at, so a failed open does not leak the handle.
    std::fclose(handle);
    if (opened != 0) {
        error = g5r_container_last_error();
        return false;
    }
    std::vector<g5r_ContainerStream*> streams;
    g5r_container_collect_streams_of_type(g5r_container_get_current(), BLOCK_CGM_CONT, streams);
    for (g5r_ContainerStream* stream : streams) {
        readers.push_back(g5r_cgm_create_reader(stream));
    }
    return true;
}

std::string CgmStreamRelease(const g5r_CgmReader& reader)
{
    const std::span<const std::uint8_t> bytes = reader.Bytes();
    // The text starts at byte 9 and byte 5 holds its length, cut to what the stream has: a length
    // of 20 in a stream of 25 bytes gives 16 characters.
    if (bytes.size() < 9) return {};
    return std::string(reinterpret_cast<const char*>(bytes.data()) + 9,
                       std::min<std::size_t>(bytes[5], bytes.size() - 9));
}

bool CgmHeaderAccepted(g5r_CgmReader& reader)
{
    const int header = g5r_cgm_check_header(reader, 0);
    return header == 0 || header == 2051;
}

bool ForEachCorpusCgmStream(
    const std::filesystem::path& directory,
    const std::function<void(const std::filesystem::path&, g5r_CgmReader&)>& visit,
    std::string& error)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".CATPart" && extension != ".CATProduct") continue;
        // Local to one pass, so the readers are gone before the next file resets the state; a
        // visitor must not keep its reference.
        std::vector<std::unique_ptr<g5r_CgmReader>> readers;
        if (!OpenCgmReaders(entry.path(), readers, error)) {
            error = entry.path().string() + ": " + error;
            return false;
        }
        for (const std::unique_ptr<g5r_CgmReader>& reader : readers) {
            // The null test comes first because the other two use the reader. A stream that fails
            // is passed over and does not make the walk return false.
            if (!reader || !CgmHeaderAccepted(*reader) || reader->ReadInventory() != 0) continue;
            visit(entry.path(), *reader);
        }
    }
    return true;
}

std::vector<std::int32_t> UnhiddenBodyKeys(const g5r_CgmReader& reader)
{
    std::vector<std::int32_t> keys;
    for (const auto& object : reader.objects) {
        if (object->type == 500 && object->visibility != g5r_kCgmHidden)
            keys.push_back(object->key);
    }
    return keys;
}

}  // namespace rivu_test
