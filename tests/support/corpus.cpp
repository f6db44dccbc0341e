#include "tests/support/corpus.h"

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

}  // namespace rivu_test
