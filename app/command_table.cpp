#include "app/command_table.h"

#include "app/batch_command.h"
#include "app/contents_command.h"
#include "app/export_command.h"
#include "app/help_command.h"
#include "app/import_command.h"
#include "app/log_command.h"
#include "app/plugin_probe.h"
#include "app/settings_command.h"
#include "app/tree_command.h"
#include "app/version_command.h"

namespace {

const Command kCommands[] = {
    {"version", RunVersionCommand, "print the program's and the plug-in's versions", true},
    {"settings", RunSettingsCommand,
     "show the settings; --set section.key=value changes one (repeatable);\n"
     "                    --dialog runs the settings command (--ctrl, --shift hold those keys)",
     true},
    {"log", RunLogCommand, "print the log of the last imports", true},
    {"probe", RunPluginProbe,
     "[--streams | --tree] <files or folders>: print the kind, release and\n"
     "                    last-save version of V5 files (with --streams, their streams;\n"
     "                    with --tree, the document tree the kit reads)",
     true},
    {"import", RunImportCommand,
     "FILE... --doc OUT: import CATIA files into the host document, one line\n"
     "                    per file; exit status 1 when any file was not imported",
     true},
    {"export", RunExportCommand,
     "FILE.model --doc DOC: write the host document as a CATIA V4 model\n"
     "                    (needs the CATIA V4 plug-in in the chooks folder)",
     true},
    {"contents", RunContentsCommand,
     "--doc FILE: entities of a host document by kind, level and colour, and\n"
     "                    its CATIA tree",
     true},
    {"batch", RunBatchCommand,
     "FOLDER --out DIR [--assemblies] [--recursive]: convert every part (or\n"
     "                    assembly) of the folder (and of its subfolders) into a\n"
     "                    host document of its own in DIR, one line per file and\n"
     "                    one of what was passed over; exit status 1 when any\n"
     "                    file was not converted",
     true},
    {"tree", RunTreeCommand,
     "--doc FILE [COMMAND...]: the CATIA tree control of a host document, each\n"
     "                    item with its entities and their visibility; commands\n"
     "                    (select N, expand N, hide N, mode show-only, ...) drive it",
     true},
    {"help", RunHelpCommand, "print this text and open the plug-in's help file", true},
};

}  // namespace

const Command* FindCommand(std::string_view name)
{
    for (const Command& command : kCommands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

void PrintUsage(std::FILE* out)
{
    std::fprintf(out, "usage: rivuduzod [options] <command> [arguments] [options]\n\ncommands:\n");
    for (const Command& command : kCommands) {
        std::fprintf(out, "  %-16.*s  %s\n", static_cast<int>(command.name.size()),
                     command.name.data(), command.usage);
    }
    std::fprintf(out,
                 "\noptions (before or after the command):\n"
                 "  --doc FILE        the host document: loaded first when it exists, saved\n"
                 "                    when the command changed it\n"
                 "  --plugin FILE     the plug-in library (default: chooks/zendrix5.so beside\n"
                 "                    the program)\n"
                 "  --interactive     answer the plug-in's questions on the terminal\n");
}
