// What the read drivers ask of the V5 import, which is built on the shell:
// the import folder registers its functions here when the module is loaded.
// Without them a V5 file is refused as unreadable.
#pragma once

#include <functional>
#include <memory>
#include <string>

class CProgressIntf;

struct V5ImportHooks {
    std::function<int()> reset_state;
    // Sets the progress target (a window of its own unless one is given)
    // and, unless in batch mode, the questions; the returned object keeps
    // the progress window alive.
    std::function<std::shared_ptr<void>(bool batch, CProgressIntf* progress)> prepare;
    std::function<int(const std::string& path, int merge)> import_file;
    std::function<int(const std::string& target, bool append)> copy_log;
    std::function<int()> delete_temp_logs;
    // Empties the model-based-definition add-in's database, whenever the
    // host's is emptied.
    std::function<int()> clear_addin_database;
    // Whether the add-in can be used now: 0, or the reason code it cannot
    // (1 not loaded, 2 host too old, 3 add-in too old, 4 add-in too new).
    std::function<int()> addin_reason;
    std::function<int(const std::string& path, std::string* text, int* number)> check_release;
    // Whether the reader reads the file's release (the batch conversion
    // converts exactly those).
    std::function<bool(const std::string& path)> release_readable;
    // Why a file whose release could not be read is not a readable document.
    std::function<std::string(const std::string& path)> why_no_release;
    // The file's name and release as the batch window shows it per file.
    std::function<std::string(const std::string& path, int release)> release_title;
    std::function<std::string()> last_error;
    // What an import that went through logged as errors and warnings, for
    // the caller's summary; empty when nothing.
    std::function<std::string()> problems;
    // Faces of the document that did not arrive as host surfaces.
    std::function<int()> faces_not_imported;
    // What of the document could not be read, for an import that went
    // through; empty when it arrived whole.
    std::function<std::string()> shortfall;
    // What the import handed to the model-based-definition add-in, for an
    // import that went through; empty when nothing.
    std::function<std::string()> handed_over;
    // What a drawing holds ("a drawing of 2 sheets, 7 views"), or, when its
    // sheets do not read, empty and why.
    std::function<std::string(const std::string& path, std::string* why)> describe_drawing;
};

V5ImportHooks& v5_import_hooks();
void RegisterV5ImportHooks(const V5ImportHooks& hooks);
