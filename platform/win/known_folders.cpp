#include "platform/win/known_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rivu::win {

namespace {

// An environment variable that holds an absolute path (relative ones are
// ignored, as the XDG rules say).
std::string AbsoluteFromEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    std::string path = value;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string FirstOf(const char* test_var, const char* xdg_var, const char* fallback)
{
    std::string path = AbsoluteFromEnv(test_var);
    if (path.empty()) path = AbsoluteFromEnv(xdg_var);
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
    std::string home = AbsoluteFromEnv("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        home = pw->pw_dir;
    }
    return home.empty() ? "/" : home;
}

std::string DesktopFolder()
{
    std::string desktop = AbsoluteFromEnv("XDG_DESKTOP_DIR");
    if (!desktop.empty()) return desktop;
    const std::string home = HomeFolder();
    desktop = (home == "/" ? "" : home) + "/Desktop";
    std::error_code error;
    return std::filesystem::is_directory(desktop, error) ? desktop : home;
}

std::string UserDataFolder()
{
    return FirstOf("RIVU_DATA_HOME", "XDG_DATA_HOME", "/.local/share");
}

std::string UserStateFolder()
{
    return FirstOf("RIVU_STATE_HOME", "XDG_STATE_HOME", "/.local/state");
}

}  // namespace rivu::win
