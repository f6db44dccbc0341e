// The service of tests: answers are queued in advance and every question,
// message and window is recorded in the order it happened.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/ui_service.h"

namespace rivu::ui {

enum class RecordKind {
    MessageBox,
    Beep,
    OpenFile,
    SaveFile,
    BrowseFolder,
    ChooseColour,
    ChooseLevel,
    OpenDocument,
    Dialog,
    Modeless,
    ProgressOpen,
    ProgressUpdate,
    ProgressClose,
};

struct Record {
    RecordKind kind = RecordKind::MessageBox;
    std::string caption;            // box caption, dialog caption or class, file-dialog title
    std::string text;               // box text, or the chosen path
    unsigned type = 0;              // box type, or the dialog template
    int answer = 0;                 // what the user answered
    bool answered = true;           // false when no answer was queued
    WindowId owner = kNoWindow;     // owner window, or the progress window itself
    std::vector<Control> controls;  // a dialog's controls as the user saw them
    ProgressView progress;
};

// What the user does in one modal dialog.
struct DialogAction {
    enum class Kind { Type, Click, CheckItem, DoubleClickItem, PressKey, Close, End };
    Kind kind = Kind::Click;
    int control = 0;  // the virtual key of PressKey, the result of End
    std::string text;
    std::size_t index = 0;
    bool checked = false;
};

struct DialogScript {
    std::string class_name;  // empty: any dialog
    std::vector<DialogAction> actions;

    DialogScript& Type(int control, std::string text);
    DialogScript& Click(int control);
    DialogScript& CheckItem(int control, std::size_t index, bool checked);
    DialogScript& DoubleClickItem(int control, std::size_t index);
    DialogScript& PressKey(int virtual_key);
    DialogScript& Close();  // the window's close box
    DialogScript& End(int result);
};

class ScriptedService : public Service {
public:
    void QueueMessageBoxAnswer(int answer);
    void QueueOpenFile(std::optional<std::string> path);
    void QueueSaveFile(std::optional<std::string> path);
    void QueueFolder(std::optional<std::string> path);
    void QueueColour(std::optional<std::uint8_t> colour);
    void QueueLevel(std::optional<int> level);
    void QueueDialog(DialogScript script);
    // Whether the next document asked for could be shown (default: yes).
    void QueueOpenDocument(bool shown);
    void SetKeyHeld(int virtual_key, bool held);
    // From now on ProgressCancelRequested answers true for every window.
    void RequestProgressCancel();

    std::vector<Record> Records() const;
    std::vector<Record> RecordsOf(RecordKind kind) const;
    void ClearRecords();
    // Answers queued but not used.
    std::size_t PendingAnswers() const;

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

private:
    void Add(Record record);
    std::optional<std::string> TakePath(std::deque<std::optional<std::string>>& queue,
                                        RecordKind kind, const std::string& title, WindowId owner);

    // The next queued answer; an unqueued question is marked unanswered.
    template <typename T>
    std::optional<T> Take(std::deque<std::optional<T>>& queue, Record& record)
    {
        std::lock_guard lock(mutex_);
        if (queue.empty()) {
            record.answered = false;
            return std::nullopt;
        }
        std::optional<T> answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }

    mutable std::mutex mutex_;
    std::vector<Record> records_;
    std::deque<int> box_answers_;
    std::deque<std::optional<std::string>> open_files_;
    std::deque<std::optional<std::string>> save_files_;
    std::deque<std::optional<std::string>> folders_;
    std::deque<std::optional<std::uint8_t>> colours_;
    std::deque<std::optional<int>> levels_;
    std::deque<std::optional<bool>> documents_;
    std::deque<DialogScript> dialogs_;
    std::map<int, bool> keys_;
    std::string clipboard_;
    bool cancel_requested_ = false;
};

}  // namespace rivu::ui
