// Where the smoke tests find the real files they read when they are there:
// $RIVU_CORPUS_DIR, or shared/corpus beside the project (or beside the
// folder of its worktrees). The tests skip when it holds no MANIFEST.tsv.
#pragma once

#include <filesystem>

namespace rivu_test {

std::filesystem::path CorpusDirectory();

}  // namespace rivu_test
