/*
 * Writes an existing host document as a CATIA V4 model through entry points the plug-in exports by
 * name. The command line and the document are checked first, then the plug-in writes the file and
 * is asked how it went. The result is one line on standard output, and an export that left
 * entities out ends with the failure status.
 */
#include "app/export_command.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/command_table.h"
#include "app/host_session.h"

int RunExportCommand(int argc, char** argv)
{
    CommandSyntax syntax;
    syntax.files = true;
    AppOptions options;
    if (!ParseCommandOptions(argc, argv, syntax, options)) return kExitUsage;
    if (options.files.size() != 1 || options.doc.empty()) {
        std::fprintf(stderr, "rivuduzod export: give one FILE.model to write and --doc DOC\n");
        PrintUsage(argv[0], stderr);
        return kExitUsage;
    }
    // The session would make an empty document where none was: an export of
    // a document that is not there is a mistake of the command line.
    std::error_code error;
    // A folder given as the document is refused here as well.
    if (!std::filesystem::is_regular_file(options.doc, error)) {
        std::fprintf(stderr, "rivuduzod export: the document %s does not exist\n",
                     options.doc.c_str());
        return kExitFailed;
    }
    return RunWithPlugin(options, [](const AppOptions& opts, PluginLibrary& plugin) {
        auto* write = plugin.Entry<int(const char*)>("cat_DoExport");
        auto* result = plugin.Entry<int(char*, int)>("cat_GetLastWriteResult");
        // Both entries are required before anything is written, since the outcome could not be
        // told without the second.
        if (write == nullptr || result == nullptr) {
            std::fprintf(stderr, "rivuduzod export: the plug-in cannot write V4 models\n");
            return CommandResult{kExitFailed, false};
        }
        const std::string& path = opts.files.front();
        // The return value is not used: success and the reason for a failure are read from
        // cat_GetLastWriteResult, which has to be called after the write.
        write(path.c_str());
        char why[512] = {};
        if (result(why, sizeof why) != 1) {
            std::printf("%s: not exported: %s\n", path.c_str(), why);
            return CommandResult{kExitFailed, false};
        }
        std::string line = path + ": exported";
        auto* counts = plugin.Entry<int(int*, int*)>("cat_GetLastExportCounts");
        auto* shortfall = plugin.Entry<int(char*, int)>("cat_GetLastExportShortfall");
        int written = 0, skipped = 0;
        // The counts are optional. Without them the line stops at "exported", skipped stays 0 and
        // the command succeeds.
        if (counts != nullptr) {
            counts(&written, &skipped);
            line += ": " + std::to_string(written) + " entities written";
            // What the model does not hold is said with why, and the
            // export is not a success.
            if (skipped > 0) {
                // With 120 written and 3 skipped the line reads "a.model: exported: 120 entities
                // written, 3 not written", followed by the reasons when the plug-in gives them.
                line += ", " + std::to_string(skipped) + " not written";
                char what[512] = {};
                if (shortfall != nullptr && shortfall(what, sizeof what) > 0) {
                    line += std::string(": ") + what;
                }
            }
        }
        std::printf("%s\n", line.c_str());
        return CommandResult{skipped > 0 ? kExitFailed : kExitOk, false};
    });
}
