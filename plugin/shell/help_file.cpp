/*
 * Turns the path named by the message file into a file under the program folder and has the
 * user-interface service open it. ResolveHelpFile first refuses by the text of the path, then
 * compares the resolved paths and last asks whether a regular file is there. cat_OpenHelpFile
 * turns a refusal, a missing file or a failed opening into a warning box.
 */
#include "plugin/shell/help_file.h"

#include <algorithm>
#include <filesystem>

#include "platform/ui/ui_service.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/message_file.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSection = "cat_rw5";
constexpr int kHelpPath = 10;

// Expects backslashes already turned into slashes. The colon test also catches a drive letter
// without a slash after it, such as "C:help.html", which some platforms take for a plain relative
// name.
bool HasDriveOrRoot(const std::string& path)
{
    if (!path.empty() && path.front() == '/') return true;
    return path.size() >= 2 && path[1] == ':';
}

bool HasParentStep(const fs::path& path)
{
    return std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

// Compares whole path components, not characters: /opt/app2/x is not inside /opt/app, although the
// texts begin alike. The root itself does not count, because at least one component must follow
// it.
bool IsInside(const fs::path& root, const fs::path& path)
{
    const auto [end_root, end_path] =
        std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return end_root == root.end() && end_path != path.end();
}

void ShowError(const std::string& text)
{
    rivu::ui::MessageBoxRequest request;
    request.caption = "Error";
    request.text = text;
    request.type = rivu::ui::MB_ICONWARNING;
    rivu::ui::CurrentService()->MessageBox(request);
}

}  // namespace

HelpFile ResolveHelpFile(const std::string& app_path, const std::string& relative)
{
    std::string local = relative;
    std::replace(local.begin(), local.end(), '\\', '/');
    const fs::path rel(local);
    if (local.empty() || HasDriveOrRoot(local) || rel.has_root_path() || HasParentStep(rel)) {
        return {HelpFile::Status::Refused, relative};
    }
    // Joined without a separator, so app_path has to end with one.
    const std::string full = app_path + local;
    if (app_path.empty()) return {HelpFile::Status::Missing, full};
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::path(app_path), error);
    if (error) return {HelpFile::Status::Missing, full};
    // weakly_canonical accepts a path whose last parts do not exist, so an absent file gets past
    // this step and is caught by the regular-file test.
    const fs::path target = fs::weakly_canonical(fs::path(full), error);
    if (error) return {HelpFile::Status::Missing, full};
    // A link inside the folder may still lead out of it.
    if (!IsInside(root, target)) return {HelpFile::Status::Refused, relative};
    if (!fs::is_regular_file(target, error)) return {HelpFile::Status::Missing, full};
    return {HelpFile::Status::Found, target.string()};
}

int cat_OpenHelpFile()
{
    std::string relative;
    if (!cat_FindMessage(kSection, kHelpPath, relative) || relative.empty()) return 0;
    const HelpFile help = ResolveHelpFile(mc_AppPath(), relative);
    switch (help.status) {
        case HelpFile::Status::Refused:
            ShowError(
                "The following help file was not opened because it does not lie in the "
                "installation folder:\n" +
                help.path);
            break;
        case HelpFile::Status::Missing:
            ShowError("The following help file could not be found:\n" + help.path);
            break;
        case HelpFile::Status::Found:
            if (!rivu::ui::CurrentService()->OpenDocument(help.path)) {
                ShowError("The following help file could not be found:\n" + help.path);
            }
            break;
    }
    return 0;
}
