#include "kit/v5/g5r_path_resolver.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A folder with more entries is not searched for a case-insensitive match:
// the exact name is still tried.
constexpr int kMaxEntriesScanned = 100000;

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsRegularFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

bool IsDeviceName(const std::string& name)
{
    std::string stem = Lower(name.substr(0, name.find('.')));
    for (const char* device :
         {"con", "prn", "aux", "nul", "com1", "com2", "com3", "com4", "lpt1", "lpt2", "lpt3"}) {
        if (stem == device) return true;
    }
    return false;
}

std::string FindIn(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return {};
    const fs::path exact = folder / name;
    if (IsRegularFile(exact)) return exact.string();
    const std::string wanted = Lower(name);
    int scanned = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (++scanned > kMaxEntriesScanned) break;
        if (Lower(it->path().filename().string()) == wanted && IsRegularFile(it->path()))
            return it->path().string();
    }
    return {};
}

}  // namespace

std::string g5r_stored_file_name(const std::string& stored)
{
    std::string path = stored;
    for (char& c : path)
        if (c == '\\') c = '/';
    // Network shares and device paths ("//server/share", "//./COM1", "//?/").
    if (path.rfind("//", 0) == 0) return {};
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        path.erase(0, 2);
    if (path.find(':') != std::string::npos || path.find('\0') != std::string::npos) return {};
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.empty() || name == "." || name == ".." || IsDeviceName(name)) return {};
    return name;
}

std::string g5r_resolve_linked_path(const std::string& stored,
                                    const std::string& referencingDocument,
                                    const std::vector<std::string>& searchFolders)
{
    const std::string name = g5r_stored_file_name(stored);
    if (name.empty()) return {};
    fs::path beside = fs::path(referencingDocument).parent_path();
    if (beside.empty()) beside = ".";
    if (std::string found = FindIn(beside, name); !found.empty()) {
        return found;
    }
    for (const std::string& folder : searchFolders) {
        std::string path = folder;
        for (char& c : path)
            if (c == '\\') c = '/';
        if (std::string found = FindIn(fs::path(path), name); !found.empty()) return found;
    }
    return {};
}
