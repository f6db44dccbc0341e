#include "app/import_command.h"

#include <cstdio>
#include <string>

#include "app/command_table.h"
#include "app/db_census.h"
#include "app/heap_reserve.h"
#include "app/host_session.h"
#include "app/import_line.h"
#include "app/settings_command.h"

int RunImportCommand(int argc, char** argv)
{
    CommandSyntax syntax;
    syntax.files = true;
    syntax.settings = true;  // --dialog [--ctrl] [--shift]: the settings command after the files
    AppOptions options;
    if (!ParseCommandOptions(argc, argv, syntax, options)) return kExitUsage;
    const char* refused =
        options.files.empty() || options.doc.empty() ? "give the files to import and --doc OUT"
        : !options.sets.empty()                      ? "--set goes to the settings command"
        : (options.ctrl || options.shift) && !options.dialog ? "--ctrl and --shift need --dialog"
                                                             : nullptr;
    if (refused != nullptr) {
        std::fprintf(stderr, "rivuduzod import: %s\n", refused);
        PrintUsage(argv[0], stderr);
        return kExitUsage;
    }
    ReserveHeap(ImportHeapEstimate(options.files));
    return RunWithPlugin(options, [](const AppOptions& opts, PluginLibrary& plugin) {
        auto* import = plugin.Entry<bool(const char*, int)>("cat_DoImport");
        if (import == nullptr || plugin.Find("cat_GetLastReadResult") == nullptr) {
            std::fprintf(stderr, "rivuduzod import: the plug-in cannot import files\n");
            return CommandResult{kExitFailed, false};
        }
        CommandResult result;
        for (const std::string& path : opts.files) {
            const int held = TakeCensus(false).total;
            MarkAllEntities(true);
            // The first file that brings something replaces what the
            // document held, as File Open does; the files after it join it.
            const bool replacing = !result.document_changed;
            import(path.c_str(), replacing ? 0 : 1);
            const DbCensus made = TakeCensus(true);
            const int kept = TakeCensus(false).total - made.total;
            MarkAllEntities(false);
            ImportLine line = *LastImportLine(plugin, path, made);
            if (line.brought) {
                if (const int replaced = held - kept; replaced > 0) line.text += ReplacedText(replaced);
                result.document_changed = true;
            } else if (replacing) {
                // File Open emptied the database for a file that brought
                // nothing: the document stays as it was, on disk and for
                // the next file.
                std::string why;
                if (!ReloadDocument(opts, &why)) {
                    std::printf("%s\n", line.text.c_str());
                    std::fprintf(stderr, "rivuduzod: %s\n", why.c_str());
                    return CommandResult{kExitFailed, false};
                }
            }
            std::printf("%s\n", line.text.c_str());
            if (line.failed) result.exit_code = kExitFailed;
            std::fflush(stdout);
        }
        // The settings command as the host's user opens it after an import:
        // with Ctrl held, the debug window, which tells where an entity of
        // the last import came from.
        if (opts.dialog && !RunSettingsSheet(opts, plugin)) {
            std::fprintf(stderr, "rivuduzod import: the plug-in has no settings command\n");
            result.exit_code = kExitFailed;
        }
        return result;
    });
}
