/*
 * Lays out a host folder on disk with a chosen add-in build in it, and manages the journal that
 * add-in writes. MbdHostDir makes chooks first, then installs the add-in, then optionally brings
 * in the host program, and publishes its path only when all steps succeeded. File system failures
 * are mostly collected in error codes and end as false or an empty path, so callers test ok()
 * before using the folder. MbdJournalScope changes the process environment, so scopes must be
 * nested, not interleaved.
 */
#include "tests/support/mbd_host_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace rivu::test {

namespace {

const char* Folder(MbdAddin addin)
{
    switch (addin) {
        case MbdAddin::V2:
            return "v2";
        case MbdAddin::V1:
            return "v1";
        case MbdAddin::V3:
            return "v3";
        case MbdAddin::NoVersion:
            return "no_version";
        case MbdAddin::NoFrame:
            return "no_frame";
        case MbdAddin::NoTemp:
            return "no_temp";
        case MbdAddin::None:
            break;
    }
    return nullptr;
}

// A hard link where the file system allows one, else a copy.
bool LinkOrCopy(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (!error) return true;
    // The copy reuses the error code, so a failed link alone is not reported.
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

}  // namespace

std::string mbd_standin_library(MbdAddin addin)
{
    const char* folder = Folder(addin);
    if (folder == nullptr) return {};
    return rivu_binary_dir() + "/platform/mbd_addin/" + folder + "/MBDImport.so";
}

bool InstallMbdAddin(const std::string& host, MbdAddin addin)
{
    // Plain concatenation: "/tmp/h/" works, while "/tmp/h" would give "/tmp/hchooks/mbd".
    const fs::path target = host + "chooks/mbd/MBDImport.so";
    std::error_code error;
    // Removed first: a library the process still maps must never be
    // rewritten in place.
    fs::remove(target, error);
    // Success means the file is gone, so removing an add-in that was never there also succeeds.
    if (addin == MbdAddin::None) return !fs::exists(target, error);
    fs::create_directories(target.parent_path(), error);
    return LinkOrCopy(mbd_standin_library(addin), target);
}

std::vector<std::string> ReadMbdJournal(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

MbdHostDir::MbdHostDir(MbdAddin addin, bool with_program)
{
    const std::string folder = folder_.Path() + "/";
    std::error_code error;
    fs::create_directories(folder + "chooks", error);
    if (error || !InstallMbdAddin(folder, addin)) return;
    if (with_program) {
        // The host finds its plug-in, message file and kernel module in the
        // chooks folder next to the program: each one linked from the build.
        const fs::path chooks = rivu_binary_dir() + "/app/chooks";
        for (const fs::directory_entry& entry : fs::directory_iterator(chooks, error)) {
            // Subfolders are skipped, so only the top level of chooks is linked.
            if (!entry.is_regular_file()) continue;
            fs::create_symlink(entry.path(), folder + "chooks/" + entry.path().filename().string(),
                               error);
            if (error) return;
        }
        // An unreadable chooks folder gives an empty loop with the error still set, which is
        // caught here.
        if (error || !LinkOrCopy(rivu_binary_dir() + "/app/rivuduzod", folder + "rivuduzod"))
            return;
    }
    // Set last: each early return above leaves it empty, which is what ok() reads.
    path_ = folder;
}

MbdHostDir::~MbdHostDir() = default;

MbdJournalScope::MbdJournalScope(const std::string& path) : path_(path)
{
    const char* old = std::getenv("RIVU_MBD_JOURNAL");
    // Keeps a variable that was unset apart from one set to an empty string.
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("RIVU_MBD_JOURNAL", path.c_str(), 1);
    Clear();
}

MbdJournalScope::~MbdJournalScope()
{
    if (had_) {
        ::setenv("RIVU_MBD_JOURNAL", old_.c_str(), 1);
    } else {
        ::unsetenv("RIVU_MBD_JOURNAL");
    }
}

void MbdJournalScope::Clear() const { std::ofstream(path_, std::ios::binary | std::ios::trunc); }

}  // namespace rivu::test
