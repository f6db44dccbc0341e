/*
 * Makes a uniquely named folder and offers small helpers to write, read and list what is in it.
 * The destructor first restores permissions and then removes the tree, using error codes instead
 * of exceptions for both.
 */
#include "tests/support/scratch_folder.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A test may take permissions away to provoke a failure; removal needs
// them back on every folder.
void GiveBackPermissions(const fs::path& folder)
{
    std::error_code error;
    // The top folder comes first, since the iterator below cannot open it without read permission.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // The folder gets its permissions back before the increment descends into it. Links are
        // skipped because changing permissions would follow them to their target.
        if (it->is_directory(error) && !it->is_symlink(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
}

}  // namespace

ScratchFolder::ScratchFolder()
{
    std::string pattern = (fs::temp_directory_path() / "rivu-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    text_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    GiveBackPermissions(path_);
    std::error_code error;
    fs::remove_all(path_, error);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& content) const
{
    const std::string file = File(name);
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

std::string ScratchFolder::Write(const std::string& name,
                                 const std::vector<std::uint8_t>& bytes) const
{
    // The range constructor keeps zero bytes, so binary content arrives whole.
    return Write(name, std::string(bytes.begin(), bytes.end()));
}

std::string ScratchFolder::Read(const std::string& name) const
{
    // A file that cannot be opened gives an empty string.
    std::ifstream file(File(name), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::set<std::string> ScratchFolder::Listing() const
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.insert(entry.path().filename().string());
    return names;
}

void ScratchFolder::Empty() const
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(path_, error))
        fs::remove_all(entry.path(), error);
}
