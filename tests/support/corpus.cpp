#include "tests/support/corpus.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "tests/support/test_paths.h"

namespace rivu_test {

std::filesystem::path CorpusDirectory()
{
    namespace fs = std::filesystem;
    if (const char* override = std::getenv("RIVU_CORPUS_DIR")) return override;
    for (const char* up : {"/../shared/corpus", "/../../shared/corpus"}) {
        const fs::path candidate(rivu_source_dir() + up);
        if (fs::exists(candidate / "MANIFEST.tsv")) return candidate;
    }
    return fs::path(rivu_source_dir() + "/../shared/corpus");
}

std::vector<std::filesystem::path> CorpusFiles(const std::filesystem::path& directory,
                                               const std::vector<std::string>& extensions)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        std::string extension = it->path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace rivu_test
