#include "app/import_command.h"

#include <cstdio>
#include <string>

#include "app/command_table.h"
#include "app/db_census.h"
#include "app/heap_reserve.h"
#include "app/host_session.h"
#include "app/import_line.h"

int RunImportCommand(int argc, char** argv)
{
    CommandSyntax syntax;
    syntax.files = true;
    AppOptions options;
    if (!ParseCommandOptions(argc, argv, syntax, options)) return kExitUsage;
    if (options.files.empty() || options.doc.empty()) {
        std::fprintf(stderr, "rivuduzod import: give the files to import and --doc OUT\n");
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
        for (std::size_t i = 0; i < opts.files.size(); ++i) {
            const std::string& path = opts.files[i];
            const int held = TakeCensus(false).total;
            MarkAllEntities(true);
            // The first file as File Open does it; the others join it.
            import(path.c_str(), i > 0 ? 1 : 0);
            const DbCensus made = TakeCensus(true);
            const int kept = TakeCensus(false).total - made.total;
            MarkAllEntities(false);
            ImportLine line = *LastImportLine(plugin, path, made);
            // The entities the document held went with File Open: said when
            // the read went through, as the document is then saved without
            // them. A file that was not read leaves the document on disk as
            // it was.
            if (const int replaced = held - kept; replaced > 0 && line.imported) {
                line.text += ReplacedText(replaced, made.total > 0);
            }
            std::printf("%s\n", line.text.c_str());
            if (line.failed) result.exit_code = kExitFailed;
            if (line.imported) result.document_changed = true;
            std::fflush(stdout);
        }
        return result;
    });
}
