/*
 * Answers the shell's V4 calls by keeping the blocks and callbacks it is handed and passing the
 * real work on. A read goes to cat4_ReadFile, which leaves its losses or its refusal in the shared
 * read state, and Read turns these into the outcome for the shell. The write side has a state of
 * its own, reached through the two accessors. SetReadSettings has to come before SetReadCallbacks,
 * because it resets the callbacks.
 */
#include "plugin/catia_v4/cat4_exports.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "plugin/catia_v4/cat4_plugin.h"
#include "plugin/catia_v4/cat4_read.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"

namespace {

struct Cat4WriteState {
    WriteV4Settings* settings = nullptr;
    Cat4WriteCallbacks callbacks;
};

Cat4WriteState& write_state()
{
    static Cat4WriteState state;
    return state;
}

// Copies a file over another; false when either cannot be used.
bool CopyFile(const std::string& from, const std::string& to)
{
    std::string text;
    if (!mc_ReadWholeFile(from.c_str(), &text)) return false;
    return mc_OverwriteFile(to.c_str(), text, 0644) == 0;
}

// The service registers itself with the shell when the module is loaded.
[[maybe_unused]] const bool registered = [] {
    // The instance is a function-local static, so it is built by this call even if other files'
    // statics are not yet initialised.
    SetCat4Exports(GetCat4ExportsInstance());
    return true;
}();

}  // namespace

CCat4Exports* GetCat4ExportsInstance()
{
    static CCat4Exports instance;
    return &instance;
}

WriteV4Settings* cat4_WriteSettings() { return write_state().settings; }

const Cat4WriteCallbacks& cat4_WriteCallbacks() { return write_state().callbacks; }

int CCat4Exports::SetReadSettings(ReadV4Settings* block)
{
    Cat4ReadState& state = cat4_read_state();
    state.callbacks = Cat4ReadCallbacks();
    state.settings = block;
    state.error_log = std::string(mc_AppDataPath()) + "cat4err.log";
    return 0;
}

int CCat4Exports::BeginRead()
{
    // cat4_ReadFile does not clear this flag: a stop left from an earlier read would end the next
    // one's walk after its first entity.
    cat4_read_state().stop = false;
    return 0;
}

int CCat4Exports::DeleteErrorLog()
{
    const std::string& path = cat4_read_state().error_log;
    if (!path.empty()) std::remove(path.c_str());
    return 0;
}

ReadV4Settings* CCat4Exports::GetReadSettings() { return cat4_read_state().settings; }

void CCat4Exports::SetReadCallbacks(const Cat4ReadCallbacks* callbacks)
{
    cat4_read_state().callbacks = callbacks != nullptr ? *callbacks : Cat4ReadCallbacks();
}

int CCat4Exports::Read(const char* path)
{
    if (path == nullptr) return 0;
    const int read = cat4_ReadFile(path);
    const Cat4ReadState& state = cat4_read_state();
    Cat4ReadOutcome outcome;
    // A finished read can still have lost things, so 1 comes with the shortfall text, which is
    // empty when nothing was lost.
    if (read == 1) {
        outcome.shortfall = cat4_ShortfallText();
    } else {
        outcome.refusal = state.refusal;
    }
    SetV4ReadOutcome(outcome);
    return read;
}

int CCat4Exports::CopyLog(const char* path, int append)
{
    const std::string& log = cat4_read_state().error_log;
    if (path == nullptr || log.empty()) return -1;
    if (append == 0) return CopyFile(log, path) ? 0 : -1;
    // The newest read comes first.
    return mc_ConcatenateFiles(log.c_str(), path, path);
}

int CCat4Exports::CheckFile(const char* path)
{
    struct stat status {};
    if (path == nullptr || ::stat(path, &status) != 0) return kV4FileUnreachable;
    // A pipe or a device would keep the plug-in waiting on its first read.
    if (!S_ISREG(status.st_mode)) return kNotAV4File;
    const Cat4CoreFunctions& fn = cat4_fn();
    // With no library loaded both members are null, and the file is answered as not V4 instead of
    // being called through them.
    if (fn.exp_chk_file == nullptr || fn.ckV4mdl == nullptr) return kNotAV4File;
    // Both checks answer 0 for a match; the session check goes first, as in cat4_ReadFile.
    if (fn.exp_chk_file(path) == 0) return kV4File;
    if (fn.ckV4mdl(path) == 0) return kV4File;
    return kNotAV4File;
}

int CCat4Exports::SetWriteSettings(WriteV4Settings* block)
{
    write_state().settings = block;
    return 1;
}

int CCat4Exports::Write(const char* path)
{
    if (path == nullptr) return 0;
    return cat4_WriteModelFile(path);
}

WriteV4Settings* CCat4Exports::GetWriteSettings() { return write_state().settings; }

void CCat4Exports::SetWriteCallbacks(const Cat4WriteCallbacks* callbacks)
{
    write_state().callbacks = callbacks != nullptr ? *callbacks : Cat4WriteCallbacks();
}
