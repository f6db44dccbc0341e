// The service of the host program. Without prompts every question takes its
// default answer and every message is printed; with prompts the user answers
// on the terminal. Progress is a bar on a terminal, plain lines otherwise.
#pragma once

#include <iosfwd>
#include <map>
#include <mutex>
#include <string>

#include "platform/ui/ui_service.h"

namespace rivu::ui {

struct ConsoleOptions {
    bool interactive = false;
    std::istream* in = nullptr;   // standard input when null
    std::ostream* out = nullptr;  // standard error when null
    // Draw progress as a bar redrawn in place; by default when the output
    // is standard error and that is a terminal.
    std::optional<bool> terminal;
};

class ConsoleService : public Service {
public:
    ConsoleService();
    explicit ConsoleService(ConsoleOptions options);

    int MessageBox(const MessageBoxRequest& request) override;
    void Beep(unsigned type) override;
    bool KeyHeld(int virtual_key) override;
    std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
    std::optional<std::string> BrowseFolder(const FolderRequest& request) override;
    bool OpenDocument(const std::string& path) override;
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() override;
    std::optional<std::uint8_t> ChooseColour(std::uint8_t start, WindowId owner) override;
    std::optional<int> ChooseLevel(int start, WindowId owner) override;
    int RunDialog(Dialog& dialog) override;
    void ShowModeless(Dialog& dialog) override;
    WindowId ProgressOpen(const ProgressView& view) override;
    void ProgressUpdate(WindowId window, const ProgressView& view) override;
    void ProgressClose(WindowId window) override;
    bool ProgressCancelRequested(WindowId window) override;
    // Printing a line or redrawing the bar never waits.
    bool ProgressReturnsAtOnce() const override { return true; }

protected:
    // A line typed after the prompt; none without prompts or on an empty line.
    std::optional<std::string> AskLine(const std::string& prompt) { return AskPath(prompt, {}); }

private:
    std::ostream& Out();
    std::optional<std::string> ReadLine();
    std::optional<std::string> AskPath(const std::string& title, const std::string& initial);
    std::optional<int> AskNumber(const std::string& title, int start);
    void PrintDialog(const Dialog& dialog);
    bool ApplyCommand(Dialog& dialog, const std::string& line);
    // The user's commands to the dialog, with prompts, until an empty line.
    void WorkDialog(Dialog& dialog);
    void DrawProgress(const ProgressView& view, bool final_line);

    ConsoleOptions options_;
    bool terminal_ = false;
    std::mutex mutex_;
    std::string clipboard_;
    std::map<WindowId, ProgressView> shown_;
};

}  // namespace rivu::ui
