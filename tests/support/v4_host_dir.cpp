/*
 * The constructor fills a fresh temporary folder in steps that share one error code: once a step
 * fails, the later ones are skipped, the folder is removed and path_ stays empty. The destructor
 * removes what was made. Sources come from compile-time RIVU_ macros.
 */
#include "tests/support/v4_host_dir.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace rivu::test {

const std::string& v4_standin_library()
{
    static const std::string path = RIVU_V4S_LIBRARY;
    return path;
}

const std::string& v4_standin_missing_library()
{
    static const std::string path = RIVU_V4S_MISSING_LIBRARY;
    return path;
}

const char* v4_standin_missing_name() { return RIVU_V4S_MISSING_NAME; }

namespace {

std::string MakeTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    pattern += "/rivu-v4host-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern + "/";
}

}  // namespace

V4HostDir::V4HostDir(Plugin plugin)
{
    std::string folder = MakeTempFolder();
    if (folder.empty()) return;
    std::error_code error;
    const fs::path chooks = fs::path(folder) / "chooks";
    fs::create_directories(chooks, error);
    // The program is copied, not linked: it finds its chooks folder beside
    // its own resolved path.
    if (!error) {
        fs::copy_file(RIVU_HOST_PROGRAM, fs::path(folder) / "rivuduzod",
                      fs::copy_options::overwrite_existing, error);
    }
    // Everything of the build's chooks folder but a V4 plug-in (there is
    // none there; the stand-in is added below).
    if (!error) {
        for (const auto& item : fs::directory_iterator(RIVU_HOST_CHOOKS, error)) {
            const fs::path name = item.path().filename();
            // The plug-in's name is left free, because the link made below would fail on an
            // existing file and Plugin::None must have none.
            if (name == "CATIAv4Plugin.so" || !item.is_regular_file()) continue;
            fs::create_symlink(item.path(), chooks / name, error);
            if (error) break;
        }
    }
    if (!error && plugin != Plugin::None) {
        const std::string& library =
            plugin == Plugin::Full ? v4_standin_library() : v4_standin_missing_library();
        fs::create_symlink(library, chooks / "CATIAv4Plugin.so", error);
    }
    if (error) {
        // This deletes the links, not the files they point to.
        fs::remove_all(folder, error);
        return;
    }
    // Set last, so ok() is true only for a complete folder.
    path_ = std::move(folder);
}

V4HostDir::~V4HostDir()
{
    if (path_.empty()) return;
    std::error_code error;
    fs::remove_all(path_, error);
}

}  // namespace rivu::test
