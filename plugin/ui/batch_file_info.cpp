/*
 * Sorts the files of a folder into those a batch can convert and those it cannot, with the reason
 * for each. ListFolderFiles gathers and sorts the paths, then builds one CCatiaFileInfo per path,
 * whose constructor does the checking: V5 files are picked by extension and confirmed through the
 * import hooks, others are put to the V4 service. PassedOverText later sums up the files that
 * carry a passed_over text.
 */
#include "plugin/ui/batch_file_info.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "plugin/shell/mc_tools.h"
#include "plugin/shell/read_driver_hooks.h"
#include "plugin/shell/v4_service.h"

namespace {

// Gives the last extension with its dot, so "a.b.CATPart" yields ".CATPART" and a name without one
// yields an empty string. The cast to unsigned char is needed because toupper is undefined for
// negative values.
std::string UpperExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}

// A folder larger than this is refused rather than listed without end.
constexpr std::size_t kMaxFolderEntries = 100000;

// The names of the V5 documents a batch of parts takes, as the import opens
// them (products are the batch of assemblies), and those of V4 models.
constexpr const char* kV5PartExtensions[] = {".CATPART", ".CGR", ".3DREP", ".NAVREP"};
// These names only choose the message when the V4 check fails; they never make a file a V4 file.
constexpr const char* kV4Extensions[] = {".MODEL", ".EXP", ".CAT", ".MOD", ".MDL"};

// The comparison is exact, so the extension must already be in upper case and include its dot.
template <std::size_t N>
bool IsOneOf(const std::string& extension, const char* const (&names)[N])
{
    return std::find(std::begin(names), std::end(names), extension) != std::end(names);
}

}  // namespace

CCatiaFileInfo::CCatiaFileInfo(std::string file_path) : path(std::move(file_path))
{
    const std::string extension = UpperExtension(path);
    product = extension == ".CATPRODUCT";
    const bool v5_name = product || IsOneOf(extension, kV5PartExtensions);
    // Missing, unreadable, a folder or a pipe: said before any reader opens
    // (or waits on) it.
    if (std::string why; !mc_CheckInputFile(path.c_str(), &why)) {
        reason = "the file cannot be opened: " + why;
        // A file with a V5 name gets a reason but no passed_over, so cat_ChooseMultiReadFiles
        // reports it as refused in its own mode instead of counting it among the passed over.
        if (!v5_name) passed_over = "unreadable";
        return;
    }
    if (extension == ".CATDRAWING") {
        reason = passed_over = "drawings are not imported";
        return;
    }
    if (extension == ".CATMATERIAL") {
        reason = passed_over = "material libraries reach no host entity";
        return;
    }
    const V5ImportHooks& hooks = v5_import_hooks();
    if (v5_name) {
        int number = -1;
        // Without the hook the check counts as failed, and the file ends as not readable.
        const int check =
            hooks.check_release ? hooks.check_release(path, &release_text, &number) : 0;
        if (check == 0) {
            release_text.clear();
            const std::string why = hooks.why_no_release ? hooks.why_no_release(path) : "";
            reason = "not a readable CATIA V5 document" + (why.empty() ? "" : ": " + why);
            return;
        }
        // The kind is set before support is known: a document of an unreadable release still
        // counts as a V5 candidate, with its reason beside it.
        kind = kV5Document;
        release_number = number;
        // Supported is what the reader reads, whatever range the release
        // check asks the user about.
        supported = hooks.release_readable && hooks.release_readable(path);
        if (!supported) reason = "release " + release_text + " cannot be read";
        return;
    }
    // Any other file is a V4 file only by its bytes, as the V4 plug-in
    // reads them.
    ICat4ExportIntf* service = GetV4Service();
    // A missing service is treated like a file that is not V4.
    const int check = service != nullptr ? service->CheckFile(path.c_str()) : kNotAV4File;
    if (check == kV4File) {
        kind = kV4File;
        supported = true;
    } else if (check == kV4FileUnreachable) {
        reason = "the file cannot be found or cannot be read";
        passed_over = "unreadable";
    } else if (IsOneOf(extension, kV4Extensions) && cat_V4PluginMissing()) {
        reason = passed_over = "CATIA V4 support is not installed";
    } else {
        reason = "not a CATIA V4 file, or CATIA V4 support is not installed";
        passed_over = "not CATIA documents";
    }
}

CatiaFileList ListFolderFiles(const std::string& folder, bool subfolders, std::string* why)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::string> names;
    const auto take = [&](const fs::directory_entry& entry) {
        std::error_code kind_error;
        // Folders are neither listed nor counted. When the kind cannot be determined the entry is
        // kept, and the constructor then states what is wrong with it.
        if (entry.is_directory(kind_error)) return true;
        // Exactly 100000 files still pass; the next one ends the listing with an empty result.
        if (names.size() >= kMaxFolderEntries) {
            if (why != nullptr) {
                *why = folder + ": more than " + std::to_string(kMaxFolderEntries) + " files";
            }
            return false;
        }
        names.push_back(entry.path().string());
        return true;
    };
    if (subfolders) {
        // Symbolic links to folders are not followed: no cycle, and no
        // folder met twice.
        fs::recursive_directory_iterator entries(folder, fs::directory_options::skip_permission_denied,
                                                 error);
        for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
            if (!take(*entries)) return {};
        }
    } else {
        fs::directory_iterator entries(folder, error);
        for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
            if (!take(*entries)) return {};
        }
    }
    // An error part way through discards the names already gathered, so a partial listing is never
    // returned as complete.
    if (error) {
        if (why != nullptr) *why = folder + ": " + error.message();
        return {};
    }
    std::sort(names.begin(), names.end());
    CatiaFileList files;
    // Each construction examines the file itself, which is why it waits until the listing has
    // succeeded.
    for (std::string& name : names) files.push_back(std::make_shared<CCatiaFileInfo>(name));
    return files;
}

// Groups files by identical passed_over text and names the first of each. Three drawings starting
// with a.CATDrawing give "3 files (drawings are not imported): a.CATDrawing and 2 more"; groups
// are joined by "; ".
std::string PassedOverText(const CatiaFileList& files, const std::string& folder)
{
    struct Group {
        int count = 0;
        std::string first;
    };
    // In the order first met, which the sorted listing makes stable.
    std::vector<std::pair<std::string, Group>> groups;
    for (const auto& file : files) {
        if (file->passed_over.empty()) continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.first == file->passed_over; });
        if (group == groups.end()) {
            std::error_code error;
            std::string name = std::filesystem::relative(file->path, folder, error).string();
            if (error || name.empty()) name = std::filesystem::path(file->path).filename().string();
            groups.emplace_back(file->passed_over, Group{0, name});
            // emplace_back may move the storage, so the iterator is taken anew; the count starts
            // at 0 because the increment below also covers the first file.
            group = groups.end() - 1;
        }
        ++group->second.count;
    }
    std::string text;
    for (const auto& [why, group] : groups) {
        if (!text.empty()) text += "; ";
        text += std::to_string(group.count) + (group.count == 1 ? " file" : " files") + " (" + why +
                "): " + group.first;
        if (group.count > 1) text += " and " + std::to_string(group.count - 1) + " more";
    }
    return text;
}
