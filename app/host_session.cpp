#include "app/host_session.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/command_table.h"
#include "app/host_console.h"
#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_document.h"
#include "platform/win/win_keyboard.h"

namespace {

// How long a run waits for another one to let go of the document.
constexpr std::chrono::seconds kDocumentLockWait{5};

// The host's text editor: the file goes to standard output.
void PrintFile(const char* path)
{
    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "rivuduzod: %s does not exist yet\n", path);
        return;
    }
    char buffer[8192];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        std::fwrite(buffer, 1, got, stdout);
    }
    std::fclose(in);
    std::fflush(stdout);
}

// A file at the document's path is loaded: an empty or cut one is no host
// document and is refused. Only an import, whose first file replaces what
// the document held, takes an empty file as a new document. loaded tells
// whether a document was read.
bool LoadGivenDocument(const AppOptions& options, std::string* why, bool* loaded = nullptr)
{
    if (loaded != nullptr) *loaded = false;
    std::error_code error;
    const bool exists = !options.doc.empty() && std::filesystem::exists(options.doc, error);
    const bool empty = exists && std::filesystem::file_size(options.doc, error) == 0 && !error;
    if (!exists || (empty && options.command == "import")) return true;
    if (!load_document(options.doc.c_str(), why)) return false;
    if (loaded != nullptr) *loaded = true;
    return true;
}

}  // namespace

bool ReloadDocument(const AppOptions& options, std::string* why)
{
    dbinit();
    return LoadGivenDocument(options, why);
}

void InstallHostServices(const AppOptions& options)
{
    rivu::ui::ConsoleOptions console;
    console.interactive = options.interactive;
    const auto shown = std::make_shared<HostConsole>(console);
    rivu::ui::SetCurrentService(shown);
    rivu::win::SetKeyHeld(rivu::win::VK_CONTROL, options.ctrl);
    rivu::win::SetKeyHeld(rivu::win::VK_SHIFT, options.shift);

    HostHooks& hooks = host_hooks();
    hooks.edit_file = PrintFile;
    hooks.pick_entity = [shown](const char* prompt) { return shown->PickEntity(prompt); };
    hooks.choose_color = [](uint8_t* color) {
        const auto chosen = rivu::ui::CurrentService()->ChooseColour(*color, rivu::ui::kNoWindow);
        if (chosen) *color = *chosen;
        return chosen.has_value();
    };
    hooks.choose_level = [](int32_t* level) {
        const auto chosen = rivu::ui::CurrentService()->ChooseLevel(*level, rivu::ui::kNoWindow);
        if (chosen) *level = *chosen;
        return chosen.has_value();
    };
}

HostSession::HostSession(const AppOptions& options, PluginUse use) : options_(options), use_(use) {}

HostSession::~HostSession() { plugin_.Close(); }

int HostSession::Start()
{
    std::string why;
    if (!options_.doc.empty() && !lock_.Take(options_.doc, kDocumentLockWait, &why)) {
        std::fprintf(stderr, "rivuduzod: the document %s cannot be used: %s\n",
                     options_.doc.c_str(), why.c_str());
        return kExitFailed;
    }
    // A document the import could not save back is refused before the import.
    std::string target;
    rivu::host::ReplacedFile replaced;
    if (options_.command == "import" &&
        (!rivu::host::ResolveDocumentPath(options_.doc, &target, &why) ||
         !rivu::host::CheckReplaceable(target, &replaced, &why))) {
        std::fprintf(stderr, "rivuduzod: the document %s cannot be saved: %s\n",
                     options_.doc.c_str(), why.c_str());
        return kExitFailed;
    }
    bool loaded = false;
    if (!LoadGivenDocument(options_, &why, &loaded)) {
        // The reason names the document.
        std::fprintf(stderr, "rivuduzod: %s\n", why.c_str());
        return kExitFailed;
    }
    if (use_ == PluginUse::None) return kExitOk;
    if (!plugin_.Load(options_.plugin, &why)) {
        std::fprintf(stderr, "rivuduzod: %s\n", why.c_str());
        return kExitNoPlugin;
    }
    if (!plugin_.Open(&why)) {
        std::fprintf(stderr, "rivuduzod: %s\n", why.c_str());
        return kExitNoPlugin;
    }
    // The document was opened before the plug-in: its CATIA tree page
    // reads the document's tree now.
    if (loaded) plugin_.Notify(kNotifyDocumentOpened);
    return kExitOk;
}

int HostSession::Finish(int command_result, bool document_changed)
{
    int result = command_result;
    if (document_changed && !options_.doc.empty()) {
        std::string why;
        if (!save_document(options_.doc.c_str(), &why)) {
            // Said where the command's lines go: what they say came is not
            // in the document on disk.
            std::fflush(stdout);
            std::printf("%s: document not saved: %s\n", options_.doc.c_str(), why.c_str());
            std::fflush(stdout);
            result = kExitFailed;
        }
    }
    plugin_.Close();
    lock_.Release();
    return result;
}

bool ParseCommandOptions(int argc, char** argv, const CommandSyntax& syntax, AppOptions& options)
{
    std::string why;
    if (ParseOptions(argc, argv, syntax, options, &why)) return true;
    std::fprintf(stderr, "rivuduzod %s: %s\n", argc > 0 ? argv[0] : "", why.c_str());
    PrintUsage(argc > 0 ? argv[0] : "", stderr);
    return false;
}

int RunWithPlugin(int argc, char** argv, const CommandSyntax& syntax, const PluginCommand& command)
{
    AppOptions options;
    if (!ParseCommandOptions(argc, argv, syntax, options)) return kExitUsage;
    return RunWithPlugin(options, command);
}

int RunWithPlugin(const AppOptions& options, const PluginCommand& command, PluginUse use)
{
    InstallHostServices(options);
    HostSession session(options, use);
    const int started = session.Start();
    if (started != kExitOk) return started;
    const CommandResult result = command(options, session.Plugin());
    return session.Finish(result.exit_code, result.document_changed);
}
