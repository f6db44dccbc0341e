/*
 * Shows or sets the units of the document given with --doc. RunUnitsCommand settles every argument
 * error first, so RunUnits can rely on at most one word, mm or inch. Only the path that reaches
 * SetMetric returns a result marked as changing the document.
 */
#include "app/units_command.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/command_table.h"
#include "app/db_census.h"
#include "app/host_session.h"
#include "platform/host/host_app.h"

namespace {

const char* UnitsName(bool metric) { return metric ? "millimetres" : "inches"; }

CommandResult RunUnits(const AppOptions& options, PluginLibrary&)
{
    if (options.files.empty()) {
        std::printf("%s: %s\n", options.doc.c_str(), UnitsName(IsMetric()));
        return {};
    }
    const std::string& word = options.files[0];
    const bool metric = word == "mm";
    // A document that does not exist yet goes on even when the units already match, so that its
    // result is still marked as changed.
    if (metric == IsMetric() && std::filesystem::exists(options.doc)) {
        std::printf("%s: %s\n", options.doc.c_str(), UnitsName(metric));
        return {};
    }
    // The host keeps an entity's numbers as they are when its units change:
    // a document that holds any would change size.
    if (const int held = TakeCensus(false).total; held > 0) {
        std::fprintf(stderr,
                     "rivuduzod units: %s holds %d entities in %s; its units are set while it "
                     "is empty\n",
                     options.doc.c_str(), held, UnitsName(IsMetric()));
        return {kExitFailed, false};
    }
    // No entities are held here, so no number changes its meaning; a length of 10 millimetres
    // would otherwise become 10 inches.
    SetMetric(metric);
    std::printf("%s: %s\n", options.doc.c_str(), UnitsName(metric));
    return {kExitOk, true};
}

}  // namespace

int RunUnitsCommand(int argc, char** argv)
{
    CommandSyntax syntax;
    syntax.files = true;  // the units
    AppOptions options;
    if (!ParseCommandOptions(argc, argv, syntax, options)) return kExitUsage;
    std::error_code error;
    const bool given = !options.files.empty();
    // The first reason that applies wins. files[0] is read only when a word was given, and a
    // missing document is refused only when no units are given, since there would be nothing to
    // show.
    const char* why = options.doc.empty() ? "give the host document with --doc"
                      : options.files.size() > 1 ||
                              (given && options.files[0] != "mm" && options.files[0] != "inch")
                          ? "the units are mm or inch"
                      : !given && !std::filesystem::exists(options.doc, error)
                          ? "give an existing host document with --doc"
                          : nullptr;
    if (why != nullptr) {
        std::fprintf(stderr, "rivuduzod units: %s\n", why);
        PrintUsage(argv[0], stderr);
        return kExitUsage;
    }
    return RunWithPlugin(options, RunUnits, PluginUse::None);
}
