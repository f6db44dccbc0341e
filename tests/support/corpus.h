// Where the smoke tests find the real files they read when they are there:
// $RIVU_CORPUS_DIR, or shared/corpus beside the project (or beside the
// folder of its worktrees). The tests skip when it holds no MANIFEST.tsv.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rivu_test {

std::filesystem::path CorpusDirectory();

// The files below the folder whose extension, in lower case, is one of
// those given (with the dot), sorted.
std::vector<std::filesystem::path> CorpusFiles(const std::filesystem::path& directory,
                                               const std::vector<std::string>& extensions);

}  // namespace rivu_test
