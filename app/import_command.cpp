#include "app/import_command.h"

#include <cstdio>
#include <string>

#include "app/command_table.h"
#include "app/db_census.h"
#include "app/host_session.h"

namespace {

// A name with a line break or another control character would split or
// garble its result line: it is shown quoted, with C escapes.
std::string ShownName(const std::string& name)
{
    const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7f; };
    bool plain = true;
    for (unsigned char c : name) plain = plain && !control(c);
    if (plain) return name;
    std::string shown = "\"";
    for (unsigned char c : name) {
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '"' || c == '\\') {
            shown += '\\';
            shown += static_cast<char>(c);
        } else if (control(c)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown + "\"";
}

}  // namespace

int RunImportCommand(int argc, char** argv)
{
    CommandSyntax syntax;
    syntax.files = true;
    AppOptions options;
    if (!ParseCommandOptions(argc, argv, syntax, options)) return kExitUsage;
    if (options.files.empty() || options.doc.empty()) {
        std::fprintf(stderr, "rivuduzod import: give the files to import and --doc OUT\n");
        PrintUsage(stderr);
        return kExitUsage;
    }
    return RunWithPlugin(options, [](const AppOptions& opts, PluginLibrary& plugin) {
        auto* import = plugin.Entry<bool(const char*, int)>("cat_DoImport");
        auto* outcome = plugin.Entry<int(char*, int)>("cat_GetLastReadResult");
        // Older plug-ins do not count the faces that did not come, or say why.
        auto* faces_lost = plugin.Entry<int()>("cat_GetLastReadFacesNotImported");
        auto* shortfall = plugin.Entry<int(char*, int)>("cat_GetLastReadShortfall");
        if (import == nullptr || outcome == nullptr) {
            std::fprintf(stderr, "rivuduzod import: the plug-in cannot import files\n");
            return CommandResult{kExitFailed, false};
        }
        CommandResult result;
        for (std::size_t i = 0; i < opts.files.size(); ++i) {
            const std::string& path = opts.files[i];
            const std::string file = ShownName(path);
            MarkAllEntities(true);
            // The first file as File Open does it; the others join it.
            import(path.c_str(), i > 0 ? 1 : 0);
            char why[512] = {};
            const int read = outcome(why, sizeof why);
            const DbCensus made = TakeCensus(true);
            MarkAllEntities(false);
            if (read == 1) {
                // What did not come (faces not translated among it) makes
                // the import fail, after what came; what the import logged
                // follows.
                std::string said;
                char missing[1024] = {};
                if (shortfall != nullptr && shortfall(missing, sizeof missing) != 0) {
                    said = std::string("; ") + missing;
                    result.exit_code = kExitFailed;
                } else if (const int lost = faces_lost != nullptr ? faces_lost() : 0; lost > 0) {
                    // A plug-in that counts the lost faces without saying why.
                    said = "; " + std::to_string(lost) + (lost == 1 ? " face" : " faces") +
                            " not imported (see log)";
                    result.exit_code = kExitFailed;
                }
                const std::string problems = why[0] != '\0' ? std::string(" (") + why + ")" : "";
                if (made.total == 0 && said.empty() && problems.empty()) {
                    std::printf(
                        "%s: nothing imported: the document holds no geometry the "
                        "import takes\n",
                        file.c_str());
                } else if (made.total == 0) {
                    // Nothing came and the readers said why: the document
                    // held something, so the import failed.
                    std::printf("%s: nothing imported%s%s\n", file.c_str(), said.c_str(),
                                problems.c_str());
                    result.exit_code = kExitFailed;
                } else {
                    std::printf("%s: %d entities: %s%s%s\n", file.c_str(), made.total,
                                KindsText(made).c_str(), said.c_str(), problems.c_str());
                }
                result.document_changed = true;
            } else {
                std::printf("%s: not imported: %s\n", file.c_str(),
                            why[0] != '\0' ? why : "unknown reason");
                result.exit_code = kExitFailed;
            }
            std::fflush(stdout);
        }
        return result;
    });
}
