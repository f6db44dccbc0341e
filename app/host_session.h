// One run of the host with the plug-in: the console user interface, the
// host's own choosers and text editor, the host document and the plug-in,
// opened for one command and closed after it.
#pragma once

#include <functional>
#include <string>

#include "app/app_options.h"
#include "app/plugin_library.h"
#include "platform/host/document_file.h"

// Exit codes of the host program.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoPlugin = 3;

// Whether a command loads and opens the plug-in (m_open), or leaves it
// unloaded (it reads what it needs of the plug-in from the library's file).
enum class PluginUse { Open, None };

class HostSession {
public:
    explicit HostSession(const AppOptions& options, PluginUse use = PluginUse::Open);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Locks the host document for the run (a second run into it waits a
    // while, then fails), loads it when it holds anything, loads the plug-in
    // and opens it (unless the command uses none). kExitOk, or the exit code
    // of the failure (reported).
    int Start();
    // Saves the host document when the command changed it, then closes the
    // plug-in. The exit code: the command's, or kExitFailed when the
    // document could not be saved.
    int Finish(int command_result, bool document_changed);

    PluginLibrary& Plugin() { return plugin_; }

private:
    const AppOptions& options_;
    PluginUse use_;
    rivu::host::DocumentLock lock_;
    PluginLibrary plugin_;
};

// Puts the database back as Start() left it: the document's content again,
// or empty when the run began without one. False, with the reason, when the
// document no longer loads.
bool ReloadDocument(const AppOptions& options, std::string* why);

// Installs the console user-interface service, the key state and the
// host's choosers and text editor, as the options ask.
void InstallHostServices(const AppOptions& options);

struct CommandResult {
    int exit_code = kExitOk;
    bool document_changed = false;
};

using PluginCommand = std::function<CommandResult(const AppOptions&, PluginLibrary&)>;

// The options of a command that needs the plug-in; on a refusal the reason
// and the usage are printed and the result is false.
bool ParseCommandOptions(int argc, char** argv, const CommandSyntax& syntax, AppOptions& options);

// The frame of every command that needs the plug-in: host services, start,
// the command, finish.
int RunWithPlugin(const AppOptions& options, const PluginCommand& command,
                  PluginUse use = PluginUse::Open);
// The same after parsing the command's options; kExitUsage on a refusal.
int RunWithPlugin(int argc, char** argv, const CommandSyntax& syntax, const PluginCommand& command);
