/*
 * Keeps the commands in one table and prints the usage from it. FindCommand, the full listing and
 * the usage of a single command read the same rows, so a new row is found and listed without
 * further code. The lookup by name falls back to the full listing when no row matches, and both
 * forms end with the common options. The caller chooses the stream, so the same text can serve as
 * requested help or follow an error message.
 */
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
#include "app/units_command.h"
#include "app/version_command.h"

namespace {

// The rows are listed in this order, and a lookup returns the first match, so names must be
// unique. Usage lines after the first carry their own 20 spaces, which is the width the printing
// puts before the first: 2 spaces, a name padded to 16, and 2 more. A name longer than 16
// characters would push its first line out of that column.
const Command kCommands[] = {
    {"version", RunVersionCommand, "", "print the program's and the plug-in's versions", true},
    {"settings", RunSettingsCommand, "[--set section.key=value]... | --dialog [--ctrl] [--shift]",
     "show the settings; --set section.key=value changes one (repeatable;\n"
     "                    one value refused changes none); --dialog runs the settings\n"
     "                    command (--ctrl, --shift hold those keys)",
     true},
    {"log", RunLogCommand, "", "print the log of the last imports", true},
    {"probe", RunPluginProbe, "[--streams | --tree] FILE|FOLDER...",
     "print the kind, release and last-save version of V5 files, a folder\n"
     "                    file by file (with --streams, their streams; with --tree,\n"
     "                    the document tree the kit reads)",
     true},
    {"import", RunImportCommand, "FILE... --doc OUT [--dialog [--ctrl] [--shift]]",
     "import CATIA files into the host document, one line per file;\n"
     "                    exit status 1 when any file was not imported; --dialog\n"
     "                    runs the settings command after them (--ctrl, --shift hold\n"
     "                    those keys)",
     true},
    {"export", RunExportCommand, "FILE.model --doc DOC",
     "write the host document as a CATIA V4 model (needs the CATIA V4\n"
     "                    plug-in in the chooks folder)",
     true},
    {"contents", RunContentsCommand, "--doc FILE",
     "entities of a host document by kind, level and colour, and its\n"
     "                    CATIA tree",
     true},
    {"batch", RunBatchCommand, "FOLDER --out DIR [--assemblies] [--recursive]",
     "convert every part (or assembly) of the folder (and, with\n"
     "                    --recursive, of its subfolders) into a host document of its own\n"
     "                    in DIR, one line per file and one of what was passed over; exit\n"
     "                    status 1 when any file was not converted",
     true},
    {"tree", RunTreeCommand, "--doc FILE [COMMAND [ARGUMENT]...]...",
     "the CATIA tree control of a host document, each item with its\n"
     "                    entities and their visibility; commands (select N, expand N,\n"
     "                    collapse N, hide N, show-hidden, mode show-only, group new NAME,\n"
     "                    xml N, export N FILE, find-selected, ...) drive it, typed one\n"
     "                    after another; host-select ID... selects entities in the host",
     true},
    {"units", RunUnitsCommand, "--doc FILE [mm | inch]",
     "the units of the host document; mm or inch sets them on a new\n"
     "                    or empty document",
     true},
    {"help", RunHelpCommand, "", "print this text and open the plug-in's help file", true},
};

// This text repeats what other code decides: the option names come from TakeCommon and
// kEndOfOptions, the default library from DefaultPluginPath. A change there has to be made here
// too.
void PrintCommonOptions(std::FILE* out)
{
    // The text is itself the format string, so a percent sign added to it must be doubled.
    std::fprintf(out,
                 "\noptions (before or after the command):\n"
                 "  --doc FILE        the host document: loaded first when it exists, saved\n"
                 "                    when the command changed it\n"
                 "  --plugin FILE     the plug-in library (default: chooks/zendrix5.so beside\n"
                 "                    the program)\n"
                 "  --interactive     answer the plug-in's questions on the terminal\n"
                 "  -h, --help        print the usage (of the command, after one)\n"
                 "  --                end the options: what follows is an argument, even\n"
                 "                    when it starts with a dash\n"
                 "\nexit status: 0 done; 1 the command failed (a file not imported, a\n"
                 "document not saved, a write that failed, a value refused); 2 arguments\n"
                 "the command does not take (the usage is printed); 3 the plug-in could\n"
                 "not be loaded or opened\n");
}

}  // namespace

// The comparison is exact, case included. The result points into the static table, so it stays
// valid while the program runs and the caller does not free it.
const Command* FindCommand(std::string_view name)
{
    // The loop must bind by reference: with a copy, the address returned would be that of a local
    // that is gone.
    for (const Command& command : kCommands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

void PrintUsage(std::FILE* out)
{
    std::fprintf(out, "usage: rivuduzod [options] <command> [arguments] [options]\n\ncommands:\n");
    for (const Command& command : kCommands) {
        // A string_view need not end in a zero, so the name is printed with its length as the
        // precision, which printf takes as an int. For "log" that gives 3 characters and 13 spaces
        // of padding.
        std::fprintf(out, "  %-16.*s  %s\n", static_cast<int>(command.name.size()),
                     command.name.data(), command.usage);
    }
    PrintCommonOptions(out);
}

void PrintUsage(const Command& command, std::FILE* out)
{
    // The space before the syntax is printed only when there is one: "version" gives "usage:
    // rivuduzod version [options]", with single spaces, and "export" gives "usage: rivuduzod
    // export FILE.model --doc DOC [options]". The name is passed twice, for the usage line and for
    // the description below it.
    std::fprintf(out, "usage: rivuduzod %.*s%s%s [options]\n\n  %-16.*s  %s\n",
                 static_cast<int>(command.name.size()), command.name.data(),
                 *command.syntax != '\0' ? " " : "", command.syntax,
                 static_cast<int>(command.name.size()), command.name.data(), command.usage);
    PrintCommonOptions(out);
}

// Lets a command print its own usage from its name alone, as `batch` and `export` do after a wrong
// argument. The Command overload does the printing, so this one does not call itself.
void PrintUsage(std::string_view name, std::FILE* out)
{
    if (const Command* command = FindCommand(name)) {
        PrintUsage(*command, out);
    } else {
        PrintUsage(out);
    }
}
