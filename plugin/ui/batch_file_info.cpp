#include "plugin/ui/batch_file_info.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "plugin/shell/mc_tools.h"
#include "plugin/shell/read_driver_hooks.h"
#include "plugin/shell/v4_service.h"

namespace {

std::string UpperExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}

// A folder larger than this is refused rather than listed without end.
constexpr std::size_t kMaxFolderEntries = 100000;

}  // namespace

CCatiaFileInfo::CCatiaFileInfo(std::string file_path) : path(std::move(file_path))
{
    const std::string extension = UpperExtension(path);
    product = extension == ".CATPRODUCT";
    // Missing, unreadable, a folder or a pipe: said before any reader opens
    // (or waits on) it.
    if (std::string why; !mc_CheckInputFile(path.c_str(), &why)) {
        reason = "the file cannot be opened: " + why;
        return;
    }
    const V5ImportHooks& hooks = v5_import_hooks();
    if (extension == ".CATPART" || extension == ".CATPRODUCT") {
        int number = -1;
        const int check =
            hooks.check_release ? hooks.check_release(path, &release_text, &number) : 0;
        if (check == 0) {
            release_text.clear();
            const std::string why = hooks.why_no_release ? hooks.why_no_release(path) : "";
            reason = "not a readable CATIA V5 document" + (why.empty() ? "" : ": " + why);
            return;
        }
        kind = kV5Document;
        release_number = number;
        // Supported is what the reader reads, whatever range the release
        // check asks the user about.
        supported = hooks.release_readable && hooks.release_readable(path);
        if (!supported) reason = "release " + release_text + " cannot be read";
        return;
    }
    ICat4ExportIntf* service = GetV4Service();
    const int check = service != nullptr ? service->CheckFile(path.c_str()) : kNotAV4File;
    if (check == kV4File) {
        kind = kV4File;
        supported = true;
    } else if (check == kV4FileUnreachable) {
        reason = "the file cannot be found or cannot be read";
    } else {
        reason = "not a CATIA V4 file, or CATIA V4 support is not installed";
    }
}

CatiaFileList ListFolderFiles(const std::string& folder, std::string* why)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    std::vector<std::string> names;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        std::error_code kind_error;
        if (entries->is_directory(kind_error)) continue;
        if (names.size() >= kMaxFolderEntries) {
            if (why != nullptr) {
                *why = folder + ": more than " + std::to_string(kMaxFolderEntries) + " files";
            }
            return {};
        }
        names.push_back(entries->path().string());
    }
    if (error) {
        if (why != nullptr) *why = folder + ": " + error.message();
        return {};
    }
    std::sort(names.begin(), names.end());
    CatiaFileList files;
    for (std::string& name : names) files.push_back(std::make_shared<CCatiaFileInfo>(name));
    return files;
}
