// The few file-system services the plug-in takes from Windows: existence
// tests, file attributes, the temporary folder and the program's folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rivu::win {

struct FileAttributes {
    bool exists = false;
    bool directory = false;
    bool read_only = false;
    std::uint64_t size = 0;  // bytes; 0 for folders
};

// Paths written the Windows way ("dir\\file") are also looked up with
// slashes, so a path split by the plug-in still reaches the local file.
std::string LocalPath(std::string_view path);

bool PathFileExists(std::string_view path);
FileAttributes GetFileAttributes(std::string_view path);

// The temporary folder ($TMPDIR or /tmp), ending with a separator.
std::string TempFolder();

// The folder of the running executable, ending with a separator.
std::string ModuleFolder();

}  // namespace rivu::win
