/*
 * Finds the corpus folders and lists the files a smoke test reads from them. An environment
 * variable overrides the search for shared folders, and the folder picked is then walked, filtered
 * by extension, sorted and cut to the current test slice. Separate lookups match files against a
 * list of known failures by their path relative to the folder.
 */
#include "tests/support/corpus.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "tests/support/test_paths.h"
#include "tests/support/test_slice.h"

namespace rivu_test {

namespace {

// The shared folder of that name beside the project or beside the folder
// of its worktrees; the first when neither holds a manifest.
std::filesystem::path SharedFolder(const std::string& name)
{
    namespace fs = std::filesystem;
    // The nearer folder wins if both hold a manifest. The fallback below may name a folder that
    // does not exist, which callers have to expect.
    for (const char* up : {"/../shared/", "/../../shared/"}) {
        const fs::path candidate(rivu_source_dir() + up + name);
        if (fs::exists(candidate / "MANIFEST.tsv")) return candidate;
    }
    return fs::path(rivu_source_dir() + "/../shared/" + name);
}

}  // namespace

std::filesystem::path CorpusDirectory()
{
    if (const char* override = std::getenv("RIVU_CORPUS_DIR")) return override;
    return SharedFolder("corpus");
}

std::vector<std::string> CorpusDirectories()
{
    if (const char* override = std::getenv("RIVU_CORPUS_DIR")) return {override};
    return {SharedFolder("corpus").string(), SharedFolder("corpus-new").string()};
}

std::vector<std::string> SlowCorpusDirectories()
{
    // An explicit folder is read in full even without RIVU_SMOKE_SLOW; only the presence of either
    // variable counts, not its value.
    if (std::getenv("RIVU_CORPUS_DIR") != nullptr || std::getenv("RIVU_SMOKE_SLOW") != nullptr)
        return CorpusDirectories();
    return {SharedFolder("corpus").string()};
}

std::string CorpusLabel(const std::string& directory)
{
    // Trailing slashes must go, or filename() would be empty: "/x/corpus-new/" gives "corpus_new".
    // The root folder leaves nothing, hence the default at the end.
    std::string label = std::filesystem::path(directory).lexically_normal().string();
    while (!label.empty() && label.back() == '/') label.pop_back();
    label = std::filesystem::path(label).filename().string();
    for (char& c : label) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return label.empty() ? std::string("corpus") : label;
}

std::vector<std::filesystem::path> CorpusFiles(const std::filesystem::path& directory,
                                               const std::vector<std::string>& extensions)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code forms do not throw: an absent folder gives an empty list, and an error midway
    // ends the walk with the files found so far.
    for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        std::string extension = it->path().extension().string();
        // Only the file's extension is lowered, so ".CGR" matches a requested ".cgr" but a
        // requested ".CGR" matches nothing.
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            files.push_back(it->path());
    }
    // Directory order is unspecified, and slices pick by index; without the sort, separate runs
    // could read a file twice or miss it.
    std::sort(files.begin(), files.end());
    // One slice of them when CTest runs the test in slices.
    const TestSlice slice = CurrentTestSlice();
    if (slice.count > 1) {
        std::vector<fs::path> taken;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (slice.Takes(i)) taken.push_back(files[i]);
        }
        files.swap(taken);
    }
    return files;
}

const char* KnownCause(const std::vector<KnownCorpusFailure>& known,
                       const std::filesystem::path& directory, const std::filesystem::path& file)
{
    // The comparison is purely textual, so the file must be spelled with the same leading path as
    // the directory, as CorpusFiles returns it.
    const std::string name = file.lexically_relative(directory).string();
    for (const KnownCorpusFailure& k : known) {
        if (name == k.file) return k.cause;
    }
    return nullptr;
}

std::vector<std::string> KnownIn(const std::vector<KnownCorpusFailure>& known,
                                 const std::filesystem::path& directory)
{
    std::vector<std::string> present;
    std::error_code error;
    for (const KnownCorpusFailure& k : known) {
        // A failed check counts as absent instead of throwing.
        if (std::filesystem::exists(directory / k.file, error)) present.push_back(k.file);
    }
    return present;
}

}  // namespace rivu_test
