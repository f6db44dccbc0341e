/*
 * Prints a report on a saved host document: entity counts, solids, levels, colours and the stored
 * CATIA tree. The arguments are checked before the plug-in session starts; the report then runs
 * inside RunWithPlugin's callback. One census supplies the counts in the sections, while the
 * names, the solids and the tree come from the host and the plug-in.
 */
#include "app/contents_command.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/command_table.h"
#include "app/db_census.h"
#include "app/host_session.h"
#include "platform/host/host_levels.h"
#include "platform/host/host_solids.h"

int RunContentsCommand(int argc, char** argv)
{
    AppOptions options;
    // The empty syntax declares neither settings nor files.
    if (!ParseCommandOptions(argc, argv, {}, options)) return kExitUsage;
    std::error_code error;
    // With the error argument exists does not throw; a path that cannot be examined is treated as
    // missing.
    if (options.doc.empty() || !std::filesystem::exists(options.doc, error)) {
        std::fprintf(stderr, "rivuduzod contents: give an existing host document with --doc\n");
        return kExitUsage;
    }
    return RunWithPlugin(options, [](const AppOptions& opts, PluginLibrary& plugin) {
        const DbCensus all = TakeCensus(false);
        std::printf("%s: %d entities: %s", opts.doc.c_str(), all.total, KindsText(all).c_str());
        // KindsText leaves these out although the total includes them. The note curves below are
        // in neither.
        if (all.other > 0) std::printf(", %d others", all.other);
        if (all.meshes > 0) std::printf("\nmeshes: %d of %ld triangles", all.meshes, all.mesh_triangles);
        if (all.note_strokes > 0) std::printf("\nnote text: %d curves", all.note_strokes);
        // What arrived as solids, one line each.
        const std::string solids = rivu::host::SolidListing();
        if (!solids.empty()) std::printf("\n\nsolids:");
        // Each pass starts after the last newline found: for "a\nb\n" at is 0, then 2, then 4,
        // which is the size and ends the loop. The listing must therefore close its last line with
        // a newline.
        for (size_t at = 0, end; at < solids.size(); at = end + 1) {
            end = solids.find('\n', at);
            std::printf("\n  %s", solids.substr(at, end - at).c_str());
        }
        std::printf("\n\nby level:\n");
        for (const auto& [level, count] : all.by_level) {
            char name[260] = {};
            get_levname(level, name, 259);
            std::printf("  %5d  %-32s %6d\n", level, name, count);
        }
        // Levels named by the import (a document's layers) whether or not
        // anything landed on them.
        const auto named = rivu::host::NamedLevels();
        if (!named.empty()) std::printf("\nnamed levels:\n");
        for (const auto& [level, name] : named) {
            // A named level without entities has no entry in the map, and is printed with a count
            // of 0.
            const auto used = all.by_level.find(level);
            std::printf("  %5d  %-32s %6d\n", level, name.c_str(),
                        used == all.by_level.end() ? 0 : used->second);
        }
        std::printf("\nby colour:\n");
        for (const auto& [colour, count] : all.by_colour) {
            std::printf("  %5d  %6d\n", colour, count);
        }
        std::printf("\nCATIA tree:\n");
        const std::string tree = plugin.Text("cat_GetCatiaTreeText");
        // fputs prints the tree as it stands, so a percent sign in a name is not read as a format.
        std::fputs(tree.empty() ? "  (none stored)\n" : tree.c_str(), stdout);
        return CommandResult{};
    });
}
