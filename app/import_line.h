// The line a command prints for each file the plug-in read: what came, what
// did not and why. `import` and `batch` print the same line.
#pragma once

#include <optional>
#include <string>

#include "app/db_census.h"
#include "app/plugin_library.h"

struct ImportLine {
    std::string text;       // without its line end
    bool imported = false;  // the read went through
    bool brought = false;   // something came of it: the document changed
    bool failed = false;    // the file counts against the command's exit status
};

// The line of the plug-in's last read of path; made counts what it brought.
// Null when the plug-in cannot say how its reads ended.
std::optional<ImportLine> LastImportLine(const PluginLibrary& plugin, const std::string& path,
                                         const DbCensus& made);

// "; replaced the document's <k> entities".
std::string ReplacedText(int entities);

// The line of a file that was not read, with the reason.
ImportLine NotImportedLine(const std::string& path, const std::string& why);
