#include "plugin/shell/write_v4_driver.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/host/host_app.h"
#include "platform/host/host_state.h"
#include "platform/ui/ui_service.h"
#include "plugin/shell/entry_guard.h"
#include "plugin/shell/mc_messages.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "plugin/shell/v4_service.h"

namespace {

constexpr const char* kSection = "cat_rw5";
constexpr int kReplaceCaption = 1550;
constexpr int kReplaceLine1 = 1551;
constexpr int kReplaceLine2 = 1552;

constexpr const char* kExtension = ".model";
constexpr std::size_t kCommentLine = 80;
// fgets with a limit of 80 leaves room for 79 characters.
constexpr std::size_t kCommentPiece = kCommentLine - 1;
// A comment file is the user's, but a file of any size could be named: the
// comment stops there.
constexpr std::size_t kCommentMaxBytes = 1 << 20;

bool EndsWithModel(const std::string& path)
{
    if (path.size() < 6) return false;
    for (std::size_t i = 0; i < 6; ++i) {
        const char c = path[path.size() - 6 + i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kExtension[i]) return false;
    }
    return true;
}

std::string Folder(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

void Refuse(const std::string& reason)
{
    write_driver_state().result = 0;
    write_driver_state().reason = reason;
}

// The remembered folder of the write (the batch run's target shares it).
void StoreWritePath(const std::string& path)
{
    MainSettings* main = GetMainSettings();
    if (main->write_use_last_path == 0) return;
    main->write_file_path = Folder(path);
    SaveSettingsFile();
}

std::optional<std::string> AskTarget()
{
    rivu::ui::FileDialogRequest request;
    request.filters = {{"*.model", "*.model"}};
    request.initial_folder = GetMainSettings()->write_file_path;
    char folder[260] = {}, name[260] = {}, extension[260] = {};
    reduce_filename(host_state().geo_filename, folder, name, extension);
    request.initial_name = name;
    return rivu::ui::CurrentService()->SaveFile(request);
}

bool ConfirmReplace()
{
    rivu::ui::MessageBoxRequest request;
    request.caption = mc_GetMsg(kSection, kReplaceCaption);
    request.text = mc_GetMsg(kSection, kReplaceLine1) + "\n" + mc_GetMsg(kSection, kReplaceLine2);
    request.type = rivu::ui::MB_ICONWARNING | rivu::ui::MB_YESNO;
    return rivu::ui::CurrentService()->MessageBox(request) == rivu::ui::IDYES;
}

// Whether the V4 service behind the shell is the working one.
bool V4ServiceWorks()
{
    ICat4ExportIntf* service = GetV4Service();
    return service != nullptr && !cat_V4PluginMissing();
}

// The V4 side always names its file with ".model" in lower case; a target
// whose extension is written otherwise is given its own name afterwards
// (the host's file system tells case apart).
void KeepTargetName(const std::string& name, const std::string& target)
{
    const std::string written = name + kExtension;
    if (written == target || !FileExists(written)) return;
    std::error_code error;
    std::filesystem::rename(written, target, error);
}

}  // namespace

WriteDriverState& write_driver_state()
{
    static WriteDriverState state;
    return state;
}

std::string cat_V4ModelTarget(const std::string& path)
{
    return EndsWithModel(path) ? path : path + kExtension;
}

std::string cat_V4ModelName(const std::string& target)
{
    return EndsWithModel(target) ? target.substr(0, target.size() - 6) : target;
}

void cat_WriteV4File(const char* given)
{
    write_driver_state().reset();
    if (!V4ServiceWorks()) {
        // The stand-by service would write nothing and say nothing.
        cat_WarnV4PluginMissing();
        Refuse("CATIA V4 support is not installed");
        return;
    }
    std::string path;
    if (given == nullptr || *given == '\0') {
        const std::optional<std::string> chosen = AskTarget();
        if (!chosen || chosen->empty()) {
            Refuse("cancelled");
            return;
        }
        path = *chosen;
        StoreWritePath(path);
    } else {
        path = given;
    }
    const std::string target = cat_V4ModelTarget(path);
    const std::string name = cat_V4ModelName(target);
    write_driver_state().target = target;
    // The V4 side replaces its own file name too, which differs from the
    // target only in the case of the extension.
    if ((FileExists(target) || FileExists(name + kExtension)) && !ConfirmReplace()) {
        Refuse("the file exists and was kept");
        return;
    }
    SaveSettingsFile();
    ICat4ExportIntf* service = GetV4Service();
    const Cat4WriteCallbacks callbacks{cat_ReadCommentFile};
    service->SetWriteCallbacks(&callbacks);
    // The V4 side takes a ".model" off the end of what it is handed once
    // more: a name that still ends in one is handed with its extension, so
    // that "x.model.model" does not become (and replace) "x.model".
    const std::string handed = EndsWithModel(name) ? target : name;
    // The service says whether the V4 side wrote the file: a failed write
    // is not reported as done, and an older file is not taken for it.
    if (service->Write(handed.c_str()) != 1) {
        Refuse("the CATIA V4 side did not write the file");
        return;
    }
    KeepTargetName(name, target);
    if (!FileExists(target)) {
        Refuse("the CATIA V4 side did not write the file");
        return;
    }
    write_driver_state().result = 1;
}

std::string cat_CommentLines(const std::string& text)
{
    std::string comment;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool has_end = end != std::string::npos;
        if (!has_end) end = text.size();
        std::size_t length = end - start;
        // A line end written as "\r\n" is a line end.
        if (has_end && length > 0 && text[end - 1] == '\r') --length;
        // A line is its pieces of 79 characters and a last, shorter piece;
        // a line whose length is a whole number of pieces has no empty
        // last piece, an empty line is one blank comment line.
        std::size_t offset = 0;
        do {
            const std::size_t piece = std::min(kCommentPiece, length - offset);
            std::string line = text.substr(start + offset, piece);
            for (char& c : line) {
                if (c == '\0') c = ' ';
            }
            line.resize(kCommentLine, ' ');
            comment += line;
            offset += piece;
        } while (offset < length);
        start = has_end ? end + 1 : end;
    }
    return comment;
}

void cat_ReadCommentFile(std::string& comment)
{
    comment.clear();
    const MainSettings* main = GetMainSettings();
    if (main->write_add_comment == 0) return;
    std::ifstream in(main->write_comment_file_path, std::ios::binary);
    if (!in) return;
    std::string text(kCommentMaxBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    comment = cat_CommentLines(text);
}

extern "C" {

int mcxintf_Write()
{
    return GuardEntry("mcxintf_Write", 0, [] {
        cat_WriteV4File(nullptr);
        return 0;
    });
}

int cat_DoExport(const char* path)
{
    return GuardEntry("cat_DoExport", 0, [&] {
        cat_WriteV4File(path);
        return write_driver_state().result;
    });
}

int cat_GetLastWriteResult(char* why, int size)
{
    const WriteDriverState& state = write_driver_state();
    if (why != nullptr && size > 0)
        std::snprintf(why, static_cast<std::size_t>(size), "%s", state.reason.c_str());
    return state.result;
}

}  // extern "C"
