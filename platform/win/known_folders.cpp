#include "platform/win/known_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rivu::win {

namespace {

// The folder an environment variable names, without a trailing separator.
// A relative one is ignored (the XDG rules for the home and the desktop), or,
// for the data and state folders the user names, taken against the working
// folder: used as named, never replaced by another (when the working folder
// is gone it stays as it stands, and making it fails with a reason naming it).
std::string FolderFromEnv(const char* name, bool relative_allowed)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') return {};
    std::string path = value;
    if (path.front() != '/') {
        if (!relative_allowed) return {};
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (!error) path = absolute.string();
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string FirstOf(const char* test_var, const char* xdg_var, const char* fallback)
{
    std::string path = FolderFromEnv(test_var, true);
    if (path.empty()) path = FolderFromEnv(xdg_var, true);
    if (path.empty()) {
        path = HomeFolder();
        if (path == "/") path.clear();
        path += fallback;
    }
    return path;
}

}  // namespace

std::string HomeFolder()
{
    std::string home = FolderFromEnv("HOME", false);
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        home = pw->pw_dir;
    }
    return home.empty() ? "/" : home;
}

std::string DesktopFolder()
{
    std::string desktop = FolderFromEnv("XDG_DESKTOP_DIR", false);
    if (!desktop.empty()) return desktop;
    const std::string home = HomeFolder();
    desktop = (home == "/" ? "" : home) + "/Desktop";
    std::error_code error;
    return std::filesystem::is_directory(desktop, error) ? desktop : home;
}

std::string UserDataFolder() { return FirstOf("RIVU_DATA_HOME", "XDG_DATA_HOME", "/.local/share"); }

std::string UserStateFolder()
{
    return FirstOf("RIVU_STATE_HOME", "XDG_STATE_HOME", "/.local/state");
}

}  // namespace rivu::win
