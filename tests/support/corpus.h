// Where the smoke tests find the real files they read when they are there:
// $RIVU_CORPUS_DIR, or shared/corpus and shared/corpus-new beside the
// project (or beside the folder of its worktrees). The tests skip a folder
// that holds no MANIFEST.tsv.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rivu_test {

// The first folder alone ($RIVU_CORPUS_DIR, else shared/corpus), for the
// benchmarks and fuzz seeds.
std::filesystem::path CorpusDirectory();

// Every folder a smoke test reads: $RIVU_CORPUS_DIR alone when it is set,
// else shared/corpus and shared/corpus-new, present or not (a test skips an
// absent one by its manifest). Never empty.
std::vector<std::string> CorpusDirectories();

// For the smoke tests that decode every object of every stream several
// ways: shared/corpus-new costs them about fifteen times shared/corpus
// (tens of minutes under the sanitizers), so they read it only when
// RIVU_SMOKE_SLOW is set; RIVU_CORPUS_DIR still picks one folder.
std::vector<std::string> SlowCorpusDirectories();

// The name a smoke test instance takes for its folder ("corpus",
// "corpus_new"): letters, digits and underscores only.
std::string CorpusLabel(const std::string& directory);

// For INSTANTIATE_TEST_SUITE_P over CorpusDirectories(): the test's name
// is its folder's label.
template <typename ParamInfo>
std::string CorpusTestName(const ParamInfo& info)
{
    return CorpusLabel(info.param);
}

// A file a smoke test knows it fails on, by its path in its corpus folder,
// with the cause measured on the file.
struct KnownCorpusFailure {
    const char* file;
    const char* cause;
};

// The cause listed for the file, or nullptr when it is not listed.
const char* KnownCause(const std::vector<KnownCorpusFailure>& known,
                       const std::filesystem::path& directory, const std::filesystem::path& file);

// The listed files present in the folder, by their path in it: those a run
// over the folder reads, so a listed file that no longer fails is seen.
std::vector<std::string> KnownIn(const std::vector<KnownCorpusFailure>& known,
                                 const std::filesystem::path& directory);

// The files below the folder whose extension, in lower case, is one of
// those given (with the dot), sorted.
std::vector<std::filesystem::path> CorpusFiles(const std::filesystem::path& directory,
                                               const std::vector<std::string>& extensions);

}  // namespace rivu_test
