// The user-interface service: every question the plug-in puts to the user
// and every window it shows goes through one process-wide service, so that
// a test can answer from a script and the host program from a terminal.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ui_types.h"

namespace rivu::ui {

class Dialog;

struct MessageBoxRequest {
    std::string caption;
    std::string text;
    unsigned type = MB_OK;
    WindowId owner = kNoWindow;
};

struct FileFilter {
    std::string description;
    std::string pattern;  // "*.a;*.b"
};

struct FileDialogRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string initial_folder;
    std::string initial_name;
    std::string default_extension;
    WindowId owner = kNoWindow;
};

struct FolderRequest {
    std::string title;
    std::string initial_folder;
    WindowId owner = kNoWindow;
};

// One bar of a progress window with its text above it.
struct ProgressBarView {
    bool visible = true;
    std::string text;
    int range = 100;  // the bar runs from 0 to range
    int pos = 0;
};

struct ProgressView {
    std::string caption;
    ProgressBarView upper;
    ProgressBarView lower;
};

// The answer of a message box that offers the given buttons when the user
// just accepts it: OK, or Yes.
int DefaultAnswer(unsigned type);

class Service {
public:
    virtual ~Service();

    virtual int MessageBox(const MessageBoxRequest& request) = 0;
    virtual void Beep(unsigned type) = 0;
    // True while the key (Windows virtual-key number) is held.
    virtual bool KeyHeld(int virtual_key) = 0;

    // Each returns the chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> BrowseFolder(const FolderRequest& request) = 0;

    // Shows a document of the installation (a help file) in the viewer the
    // user's system has for it; false when it could not be shown. Callers
    // pass a path they have checked; the service never runs a command.
    virtual bool OpenDocument(const std::string& path) = 0;

    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() = 0;

    // Host colour (0-255) and level choosers; nothing when cancelled.
    virtual std::optional<std::uint8_t> ChooseColour(std::uint8_t start, WindowId owner) = 0;
    virtual std::optional<int> ChooseLevel(int start, WindowId owner) = 0;

    // Plays the user's part in a modal dialog: acts on its controls until it
    // has ended, and returns the end result.
    virtual int RunDialog(Dialog& dialog) = 0;
    // A window that stays open beside the host; the service only shows it.
    virtual void ShowModeless(Dialog& dialog) = 0;

    // Progress windows. These may be called from a thread of the caller's
    // own, one window at a time per thread.
    virtual WindowId ProgressOpen(const ProgressView& view) = 0;
    virtual void ProgressUpdate(WindowId window, const ProgressView& view) = 0;
    virtual void ProgressClose(WindowId window) = 0;
    // True once the user asked to stop the work the window shows.
    virtual bool ProgressCancelRequested(WindowId window) = 0;
    // True when the progress calls return at once from any thread (nothing
    // to pump, nothing to wait for): a caller then needs no thread of its
    // own to keep a progress window up.
    virtual bool ProgressReturnsAtOnce() const { return false; }
};

// The current service. The default is the console service without prompts.
std::shared_ptr<Service> CurrentService();
void SetCurrentService(std::shared_ptr<Service> service);
// Puts the default service back.
void ResetCurrentService();

// A fresh window number, unique in the process.
WindowId NewWindowId();

}  // namespace rivu::ui
