// The help command: opens the help file that the message file names,
// relative to the host's program folder. The text of the message file is
// never run and never used as it stands: the file must lie inside the
// installation folder, and it is shown through the user-interface service.
#pragma once

#include <string>

struct HelpFile {
    enum class Status { Found, Refused, Missing };
    Status status = Status::Missing;
    std::string path;  // the resolved file, or the path that was looked for
};

// Resolves a relative path ("chooks/help.html", or with backslashes) under
// app_path. Refused: absolute paths, drive letters, ".." components and
// anything that resolves (through links too) outside app_path. Missing:
// no regular file there.
HelpFile ResolveHelpFile(const std::string& app_path, const std::string& relative);

// Message 10 of "cat_rw5" names the file; nothing happens when it is empty
// or absent. 0.
int cat_OpenHelpFile();
