#include "app/batch_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_table.h"
#include "app/db_census.h"
#include "app/heap_reserve.h"
#include "app/host_console.h"
#include "app/host_session.h"
#include "app/import_line.h"
#include "platform/ui/dialog.h"

// What the plug-in says of each file of a batch run, as its module declares
// it: the same type on both sides of the call.
extern "C" struct CatBatchFileReport {
    int index;
    const char* path;
    int read;
    int converted;
    const char* reason;
    const char* output;
};

namespace {

// The select dialog of the plug-in (template 187) and its assemblies radio.
constexpr const char* kSelectDialog = "CDlgMultiReadSelect";
constexpr int kAssembliesRadio = 102;
// The folder browser (template 132) and its path field.
constexpr const char* kBrowserDialog = "CBrowseDirectory";
constexpr int kBrowserPath = 1002;

using Observer = void (*)(const CatBatchFileReport*, void*);

// The user at the console: the folders come from the command line, and the
// choice of files shows assemblies when asked; with --interactive the
// choice is the user's.
class BatchConsole : public HostConsole {
public:
    BatchConsole(rivu::ui::ConsoleOptions options, std::deque<std::string> folders, bool assemblies)
        : HostConsole(std::move(options)), folders_(std::move(folders)), assemblies_(assemblies)
    {
    }

    int RunDialog(rivu::ui::Dialog& dialog) override
    {
        // The folder browser takes the next folder of the command line, as
        // typed into its path field.
        if (dialog.ClassName() == kBrowserDialog) {
            if (folders_.empty()) return Close(dialog, rivu::ui::IDCANCEL);
            dialog.Type(kBrowserPath, folders_.front());
            folders_.pop_front();
            dialog.Click(rivu::ui::IDOK);
            return Close(dialog, rivu::ui::IDCANCEL);
        }
        if (assemblies_ && dialog.ClassName() == kSelectDialog) dialog.Click(kAssembliesRadio);
        return HostConsole::RunDialog(dialog);
    }

private:
    static int Close(rivu::ui::Dialog& dialog, int result)
    {
        if (!dialog.Ended()) dialog.EndDialog(result);
        return dialog.Result();
    }

    std::deque<std::string> folders_;
    bool assemblies_;
};

struct BatchRun {
    const PluginLibrary* plugin = nullptr;
    bool terminal = false;  // a progress bar is drawn on standard error
    int converted = 0;
    int partial = 0;  // converted, but not all of the file came
    int not_converted = 0;
};

void PrintReport(const CatBatchFileReport* report, void* user)
{
    BatchRun& run = *static_cast<BatchRun*>(user);
    const std::string path = report->path != nullptr ? report->path : "";
    const std::string reason = report->reason != nullptr ? report->reason : "";
    ImportLine line = NotImportedLine(path, reason);
    if (report->read != 0) {
        // The database holds this file alone.
        line = LastImportLine(*run.plugin, path, TakeCensus(false)).value_or(line);
        // A file that brought nothing says so, as `import` does.
        if (line.brought && report->converted == 0) line.text += "; not converted: " + reason;
    }
    if (report->converted == 0) {
        ++run.not_converted;
    } else if (line.failed) {
        // Saved, but what its line says did not come is not in it.
        line.text += "; converted in part";
        ++run.partial;
    } else {
        ++run.converted;
    }
    // The line replaces the progress bar, which is drawn again after it.
    if (run.terminal) std::fputs("\r\x1b[K", stderr);
    std::printf("%s\n", line.text.c_str());
    std::fflush(stdout);
}

// What the run passed over, in one line: the files the plug-in did not
// take, and the subfolders, unless they were searched. Empty when nothing.
std::string PassedOverLine(const PluginLibrary& plugin, const std::string& source,
                           bool recursive)
{
    std::vector<std::string> said;
    if (auto* passed = plugin.Entry<int(char*, int)>("cat_GetBatchPassedOver")) {
        char text[2048] = {};
        if (passed(text, sizeof text) > 0) said.emplace_back(text);
    }
    if (!recursive) {
        namespace fs = std::filesystem;
        std::vector<std::string> folders;
        std::error_code error;
        for (fs::directory_iterator it(source, error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            std::error_code kind;
            if (it->is_directory(kind)) folders.push_back(it->path().filename().string());
        }
        std::sort(folders.begin(), folders.end());
        if (!folders.empty()) {
            const std::size_t n = folders.size();
            said.push_back(std::to_string(n) + (n == 1 ? " subfolder" : " subfolders") +
                           " (not searched without --recursive): " + folders.front() +
                           (n > 1 ? " and " + std::to_string(n - 1) + " more" : ""));
        }
    }
    std::string line;
    for (const std::string& clause : said) line += (line.empty() ? "" : "; ") + clause;
    return line.empty() ? line : "passed over " + line;
}

// Takes --out DIR, --assemblies and --recursive out of the arguments.
bool TakeBatchOptions(std::vector<std::string>& args, std::string& out, bool& assemblies,
                      bool& recursive, std::string* why)
{
    for (std::size_t i = 1; i < args.size();) {
        if (args[i] == "--") break;  // the rest are plain arguments
        if (args[i] == "--assemblies" || args[i] == "--recursive") {
            (args[i] == "--recursive" ? recursive : assemblies) = true;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (args[i] == "--out") {
            if (i + 1 >= args.size()) {
                *why = "--out needs a folder";
                return false;
            }
            out = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        } else {
            ++i;
        }
    }
    return true;
}

// The folders must be there before the run: the browsers would only cancel.
bool CheckFolders(const std::string& source, const std::string& target, std::string* why)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(source, error)) {
        *why = source + ": " + (error ? error.message() : "not a folder");
        return false;
    }
    if (!fs::exists(target, error)) fs::create_directories(target, error);
    if (error || !fs::is_directory(target, error)) {
        *why = target + ": " + (error ? error.message() : "not a folder");
        return false;
    }
    return true;
}

}  // namespace

int RunBatchCommand(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    std::string out;
    bool assemblies = false;
    bool recursive = false;
    std::string why;
    if (!TakeBatchOptions(args, out, assemblies, recursive, &why)) {
        std::fprintf(stderr, "rivuduzod batch: %s\n", why.c_str());
        PrintUsage("batch", stderr);
        return kExitUsage;
    }
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    CommandSyntax syntax;
    syntax.files = true;
    AppOptions options;
    if (!ParseCommandOptions(static_cast<int>(pointers.size()), pointers.data(), syntax, options)) {
        return kExitUsage;
    }
    if (options.files.size() != 1 || out.empty()) {
        std::fprintf(stderr, "rivuduzod batch: give one folder to convert and --out DIR\n");
        PrintUsage("batch", stderr);
        return kExitUsage;
    }
    const std::string source = options.files.front();
    if (!CheckFolders(source, out, &why)) {
        std::fprintf(stderr, "rivuduzod batch: %s\n", why.c_str());
        return kExitFailed;
    }
    // The files are the plug-in's to find; the heap grown for one is kept
    // for the next.
    ReserveHeap(ImportHeapEstimate({}));
    return RunWithPlugin(options, [&](const AppOptions& opts, PluginLibrary& plugin) {
        auto* read_multi = plugin.Entry<int()>("mcxintf_ReadMulti");
        auto* observe = plugin.Entry<void(Observer, void*)>("cat_SetBatchObserver");
        if (read_multi == nullptr || observe == nullptr ||
            plugin.Find("cat_GetLastReadResult") == nullptr) {
            std::fprintf(stderr, "rivuduzod batch: the plug-in cannot convert folders\n");
            return CommandResult{kExitFailed, false};
        }
        rivu::ui::ConsoleOptions console;
        console.interactive = opts.interactive;
        rivu::ui::SetCurrentService(std::make_shared<BatchConsole>(
            console, std::deque<std::string>{source, out}, assemblies));
        auto* subfolders = plugin.Entry<void(int)>("cat_SetBatchSubfolders");
        if (recursive && subfolders == nullptr) {
            std::fprintf(stderr, "rivuduzod batch: the plug-in cannot search subfolders\n");
            return CommandResult{kExitFailed, false};
        }
        if (subfolders != nullptr) subfolders(recursive ? 1 : 0);
        BatchRun run;
        run.plugin = &plugin;
        run.terminal = ::isatty(STDERR_FILENO) == 1;
        observe(PrintReport, &run);
        read_multi();
        observe(nullptr, nullptr);
        if (const std::string passed = PassedOverLine(plugin, source, recursive); !passed.empty())
            std::printf("%s\n", passed.c_str());
        std::printf("%d converted, %d converted in part, %d not converted\n", run.converted,
                    run.partial, run.not_converted);
        std::fflush(stdout);
        const bool failed = run.partial > 0 || run.not_converted > 0;
        return CommandResult{failed ? kExitFailed : kExitOk, false};
    });
}
