/*
 * Answers the plug-in's file questions with POSIX calls and the C++ filesystem library. Nothing is
 * cached, so an answer holds for the moment of the call. The folder functions end their result
 * with a slash, so callers can append a file name directly.
 */
#include "platform/win/win_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rivu::win {

namespace {

bool StatPath(const std::string& path, struct stat& st)
{
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::string WithSeparator(std::string folder)
{
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string LocalPath(std::string_view path)
{
    std::string local(path);
    for (char& c : local) {
        if (c == '\\') c = '/';
    }
    return local;
}

FileAttributes GetFileAttributes(std::string_view path)
{
    FileAttributes attributes;
    struct stat st {};
    std::string found(path);
    if (!StatPath(found, st)) {
        // The path is tried as given first, since a backslash is a legal character in a local file
        // name. The second lookup is skipped when the conversion changed nothing.
        found = LocalPath(path);
        if (found == path || !StatPath(found, st)) return attributes;
    }
    attributes.exists = true;
    attributes.directory = S_ISDIR(st.st_mode);
    // Asked for the path that was found, which may be the converted one.
    attributes.read_only = ::access(found.c_str(), W_OK) != 0;
    attributes.size = attributes.directory ? 0 : static_cast<std::uint64_t>(st.st_size);
    return attributes;
}

bool PathFileExists(std::string_view path) { return GetFileAttributes(path).exists; }

std::string TempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    if (tmp != nullptr && *tmp != '\0') return WithSeparator(tmp);
    return "/tmp/";
}

std::string ModuleFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return WithSeparator(std::filesystem::current_path(error).string());
    return WithSeparator(exe.parent_path().string());
}

}  // namespace rivu::win
