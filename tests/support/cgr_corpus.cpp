#include "tests/support/cgr_corpus.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>

#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace rivu_test {

bool ReadPartTessellation(const std::filesystem::path& file, int& status, std::string& error,
                          std::int32_t savedRelease)
{
    g5r_cgr_state().reset();
    g5r_v5_state().reset();
    g5r_doc_context_create();
    std::FILE* handle = std::fopen(file.c_str(), "rb");
    if (handle == nullptr) {
        error = "cannot open " + file.string();
        return false;
    }
    const int opened = g5r_container_open(handle, g5r_kOpenFile);
    std::fclose(handle);
    if (opened != 0) {
        error = g5r_container_last_error();
        return false;
    }
    if (savedRelease != 0) g5r_doc_set_file_release(savedRelease, 1, 3);
    g5r_doc_set_main_stream(g5r_container_find_stream(g5r_container_get_current(), BLOCK_CGR_CONT));
    try {
        status = g5r_cgr_read(8, 4);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
    return true;
}

std::string CorpusRelease(const std::filesystem::path& directory,
                          const std::filesystem::path& file)
{
    static std::map<std::string, std::map<std::string, std::string>> cache;
    auto& releases = cache[directory.string()];
    if (releases.empty()) {
        std::ifstream manifest(directory / "MANIFEST.tsv");
        std::string line;
        while (std::getline(manifest, line)) {
            std::istringstream fields(line);
            std::string path, column;
            std::getline(fields, path, '\t');
            for (int i = 1; i < 8 && std::getline(fields, column, '\t'); ++i) {
                // "V5R21SP0HF0 (...)": the digits after "V5R".
                const std::size_t at = column.find("V5R");
                if (i != 7 || at == std::string::npos) continue;
                std::size_t end = at + 3;
                while (end < column.size() && std::isdigit(static_cast<unsigned char>(column[end]))) ++end;
                if (end > at + 3) releases[path] = "R" + column.substr(at + 3, end - at - 3);
            }
        }
        releases.emplace("", "");
    }
    const std::string relative = std::filesystem::relative(file, directory).string();
    const auto found = releases.find(relative);
    return found == releases.end() ? "R?" : found->second;
}

}  // namespace rivu_test
