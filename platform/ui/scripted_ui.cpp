/*
 * Answers each user-interface question from queues filled in advance and keeps a record of it. A
 * question takes the front entry of its own queue, or falls back to a default and marks its record
 * unanswered, then Add appends the record. One non-recursive mutex guards all this state and is
 * held only for short steps, never while a dialog is being acted on. Taking an answer and adding
 * its record are separate locks, so with several threads the records may follow another order than
 * the answers.
 */
#include "platform/ui/scripted_ui.h"

namespace rivu::ui {

// Appends one action and returns the script itself, so steps chain and play in the order written:
// Type(5, "a").Click(1) types first, then clicks.
DialogScript& DialogScript::Type(int control, std::string text)
{
    actions.push_back({DialogAction::Kind::Type, control, std::move(text), 0, false});
    return *this;
}

DialogScript& DialogScript::Click(int control)
{
    actions.push_back({DialogAction::Kind::Click, control, {}, 0, false});
    return *this;
}

DialogScript& DialogScript::CheckItem(int control, std::size_t index, bool checked)
{
    actions.push_back({DialogAction::Kind::CheckItem, control, {}, index, checked});
    return *this;
}

DialogScript& DialogScript::DoubleClickItem(int control, std::size_t index)
{
    actions.push_back({DialogAction::Kind::DoubleClickItem, control, {}, index, false});
    return *this;
}

DialogScript& DialogScript::PressKey(int virtual_key)
{
    // The key number travels in the control field, and RunDialog hands that field to PressKey.
    actions.push_back({DialogAction::Kind::PressKey, virtual_key, {}, 0, false});
    return *this;
}

DialogScript& DialogScript::Close()
{
    actions.push_back({DialogAction::Kind::Close, 0, {}, 0, false});
    return *this;
}

DialogScript& DialogScript::End(int result)
{
    // The result shares the control field too; RunDialog passes it to EndDialog as it stands.
    actions.push_back({DialogAction::Kind::End, result, {}, 0, false});
    return *this;
}

void ScriptedService::QueueMessageBoxAnswer(int answer)
{
    std::lock_guard lock(mutex_);
    box_answers_.push_back(answer);
}

// A queued nullopt is a user who cancels. The caller gets nothing, just as from an empty queue,
// but the record stays marked as answered.
void ScriptedService::QueueOpenFile(std::optional<std::string> path)
{
    std::lock_guard lock(mutex_);
    open_files_.push_back(std::move(path));
}

void ScriptedService::QueueSaveFile(std::optional<std::string> path)
{
    std::lock_guard lock(mutex_);
    save_files_.push_back(std::move(path));
}

void ScriptedService::QueueFolder(std::optional<std::string> path)
{
    std::lock_guard lock(mutex_);
    folders_.push_back(std::move(path));
}

void ScriptedService::QueueColour(std::optional<std::uint8_t> colour)
{
    std::lock_guard lock(mutex_);
    colours_.push_back(colour);
}

void ScriptedService::QueueLevel(std::optional<int> level)
{
    std::lock_guard lock(mutex_);
    levels_.push_back(level);
}

// Scripts wait in one line whatever their class name. RunDialog looks only at the front one, so a
// script for a dialog that has not come up yet holds back those behind it.
void ScriptedService::QueueDialog(DialogScript script)
{
    std::lock_guard lock(mutex_);
    dialogs_.push_back(std::move(script));
}

void ScriptedService::QueueOpenDocument(bool shown)
{
    std::lock_guard lock(mutex_);
    documents_.push_back(shown);
}

void ScriptedService::SetKeyHeld(int virtual_key, bool held)
{
    std::lock_guard lock(mutex_);
    keys_[virtual_key] = held;
}

// Nothing sets the flag back, so it holds for the rest of the service's life.
void ScriptedService::RequestProgressCancel()
{
    std::lock_guard lock(mutex_);
    cancel_requested_ = true;
}

// Returns a copy made under the lock, so the caller can walk it while other threads add records.
std::vector<Record> ScriptedService::Records() const
{
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<Record> ScriptedService::RecordsOf(RecordKind kind) const
{
    std::lock_guard lock(mutex_);
    std::vector<Record> found;
    for (const Record& record : records_) {
        if (record.kind == kind) found.push_back(record);
    }
    return found;
}

// Queued answers, held keys, the clipboard and the cancel flag stay as they are.
void ScriptedService::ClearRecords()
{
    std::lock_guard lock(mutex_);
    records_.clear();
}

// Counts only what a question uses up; keys, clipboard and the cancel flag are lasting state. Zero
// at the end of a test means every queued answer was taken.
std::size_t ScriptedService::PendingAnswers() const
{
    std::lock_guard lock(mutex_);
    return box_answers_.size() + open_files_.size() + save_files_.size() + folders_.size() +
           colours_.size() + levels_.size() + dialogs_.size() + documents_.size();
}

// Takes the mutex itself, so a caller must have released it first or the thread would lock it
// twice.
void ScriptedService::Add(Record record)
{
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(record));
}

int ScriptedService::MessageBox(const MessageBoxRequest& request)
{
    Record record;
    record.kind = RecordKind::MessageBox;
    record.caption = request.caption;
    record.text = request.text;
    record.type = request.type;
    record.owner = request.owner;
    {
        // The inner block releases the lock before Add takes it again.
        std::lock_guard lock(mutex_);
        if (box_answers_.empty()) {
            record.answered = false;
            record.answer = DefaultAnswer(request.type);
        } else {
            record.answer = box_answers_.front();
            box_answers_.pop_front();
        }
    }
    // Read out before the record is moved away.
    const int answer = record.answer;
    Add(std::move(record));
    return answer;
}

void ScriptedService::Beep(unsigned type)
{
    Record record;
    record.kind = RecordKind::Beep;
    record.type = type;
    Add(std::move(record));
}

bool ScriptedService::KeyHeld(int virtual_key)
{
    std::lock_guard lock(mutex_);
    // Uses find rather than the index operator, so asking about a key that was never set adds no
    // entry and gives false.
    const auto found = keys_.find(virtual_key);
    return found != keys_.end() && found->second;
}

// The queue comes in as a reference and is first touched inside Take, under the lock. A chosen
// path is recorded with IDOK and the path as text, a cancel or an empty queue with IDCANCEL and no
// text.
std::optional<std::string> ScriptedService::TakePath(std::deque<std::optional<std::string>>& queue,
                                                     RecordKind kind, const std::string& title,
                                                     WindowId owner)
{
    Record record;
    record.kind = kind;
    record.caption = title;
    record.owner = owner;
    const std::optional<std::string> path = Take(queue, record);
    record.answer = path ? IDOK : IDCANCEL;
    record.text = path.value_or(std::string());
    Add(std::move(record));
    return path;
}

std::optional<std::string> ScriptedService::OpenFile(const FileDialogRequest& request)
{
    return TakePath(open_files_, RecordKind::OpenFile, request.title, request.owner);
}

std::optional<std::string> ScriptedService::SaveFile(const FileDialogRequest& request)
{
    return TakePath(save_files_, RecordKind::SaveFile, request.title, request.owner);
}

std::optional<std::string> ScriptedService::BrowseFolder(const FolderRequest& request)
{
    return TakePath(folders_, RecordKind::BrowseFolder, request.title, request.owner);
}

bool ScriptedService::OpenDocument(const std::string& path)
{
    Record record;
    record.kind = RecordKind::OpenDocument;
    record.text = path;
    // An empty queue counts as shown: Take gives nothing and marks the record unanswered, and
    // value_or turns that into true. A queued false is recorded as IDCANCEL.
    const bool shown = Take(documents_, record).value_or(true);
    record.answer = shown ? IDOK : IDCANCEL;
    Add(std::move(record));
    return shown;
}

void ScriptedService::SetClipboardText(const std::string& text)
{
    std::lock_guard lock(mutex_);
    clipboard_ = text;
}

std::string ScriptedService::ClipboardText()
{
    std::lock_guard lock(mutex_);
    return clipboard_;
}

std::optional<std::uint8_t> ScriptedService::ChooseColour(std::uint8_t start, WindowId owner)
{
    Record record;
    record.kind = RecordKind::ChooseColour;
    record.type = start;
    record.owner = owner;
    const std::optional<std::uint8_t> colour = Take(colours_, record);
    // Colours run from 0 to 255, so -1 cannot be mistaken for one; colour 0 is recorded as 0.
    record.answer = colour ? *colour : -1;
    Add(std::move(record));
    return colour;
}

std::optional<int> ScriptedService::ChooseLevel(int start, WindowId owner)
{
    Record record;
    record.kind = RecordKind::ChooseLevel;
    record.type = static_cast<unsigned>(start);
    record.owner = owner;
    const std::optional<int> level = Take(levels_, record);
    record.answer = level.value_or(-1);
    Add(std::move(record));
    return level;
}

int ScriptedService::RunDialog(Dialog& dialog)
{
    Record record;
    record.kind = RecordKind::Dialog;
    record.caption = dialog.Caption();
    record.text = dialog.ClassName();
    record.type = static_cast<unsigned>(dialog.TemplateId());
    record.owner = dialog.Parent();
    // Copied before any action runs, so the record shows the controls as the dialog opened, not as
    // the script left them.
    record.controls = dialog.Controls();

    std::optional<DialogScript> script;
    {
        std::lock_guard lock(mutex_);
        // The front script is used when it names no class or this dialog's class; otherwise it
        // stays queued and this dialog goes unanswered.
        if (!dialogs_.empty() && (dialogs_.front().class_name.empty() ||
                                  dialogs_.front().class_name == dialog.ClassName())) {
            script = std::move(dialogs_.front());
            dialogs_.pop_front();
        }
    }
    // The actions run without the lock, because a dialog's handler may call this service again,
    // for instance to show a message box.
    if (script) {
        for (const DialogAction& action : script->actions) {
            // Once an action has ended the dialog, the rest of the script is dropped.
            if (dialog.Ended()) break;
            switch (action.kind) {
                case DialogAction::Kind::Type:
                    dialog.Type(action.control, action.text);
                    break;
                case DialogAction::Kind::Click:
                    dialog.Click(action.control);
                    break;
                case DialogAction::Kind::CheckItem:
                    dialog.CheckItem(action.control, action.index, action.checked);
                    break;
                case DialogAction::Kind::DoubleClickItem:
                    dialog.DoubleClickItem(action.control, action.index);
                    break;
                case DialogAction::Kind::PressKey:
                    dialog.PressKey(action.control);
                    break;
                case DialogAction::Kind::Close:
                    dialog.Close();
                    break;
                case DialogAction::Kind::End:
                    dialog.EndDialog(action.control);
                    break;
            }
        }
    } else {
        record.answered = false;
    }
    // A script that leaves the dialog open, or no script, closes it the way
    // a user gives up: with Cancel.
    if (!dialog.Ended()) dialog.EndDialog(IDCANCEL);
    record.answer = dialog.Result();
    // Added only after the dialog has ended, so boxes its handlers raised stand before it in the
    // records.
    Add(std::move(record));
    return dialog.Result();
}

// Records the window and returns at once; no script is taken and the dialog is not ended.
void ScriptedService::ShowModeless(Dialog& dialog)
{
    Record record;
    record.kind = RecordKind::Modeless;
    record.caption = dialog.Caption();
    record.text = dialog.ClassName();
    record.type = static_cast<unsigned>(dialog.TemplateId());
    record.owner = dialog.Parent();
    record.controls = dialog.Controls();
    Add(std::move(record));
}

WindowId ScriptedService::ProgressOpen(const ProgressView& view)
{
    Record record;
    record.kind = RecordKind::ProgressOpen;
    // The fresh number goes into owner, where updates and the close put the same number, so one
    // window's records can be matched.
    record.owner = NewWindowId();
    record.caption = view.caption;
    record.progress = view;
    const WindowId window = record.owner;
    Add(std::move(record));
    return window;
}

void ScriptedService::ProgressUpdate(WindowId window, const ProgressView& view)
{
    Record record;
    record.kind = RecordKind::ProgressUpdate;
    record.owner = window;
    record.caption = view.caption;
    record.progress = view;
    Add(std::move(record));
}

void ScriptedService::ProgressClose(WindowId window)
{
    Record record;
    record.kind = RecordKind::ProgressClose;
    record.owner = window;
    Add(std::move(record));
}

bool ScriptedService::ProgressCancelRequested(WindowId /*window*/)
{
    std::lock_guard lock(mutex_);
    return cancel_requested_;
}

}  // namespace rivu::ui
