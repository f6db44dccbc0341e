/*
 * Answers the host's user interface requests in text: messages, path and number questions, dialogs
 * and progress, written to one output stream and answered from one input stream. Without prompts,
 * questions return at once with a default or no answer, and a dialog has its default button
 * clicked. With prompts, a dialog is printed as a list of numbered controls and each typed line is
 * turned into a call on the Dialog, whose handlers may call back into the service. One mutex
 * guards the streams, the clipboard text and the progress views, so it must be free whenever a
 * dialog acts.
 */
#include "platform/ui/console_ui.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "platform/ui/dialog.h"
#include "platform/win/win_keyboard.h"

namespace rivu::ui {

namespace {

// Bounds the command loop, so input that keeps coming without ending the dialog cannot hold the
// host forever.
constexpr int kMaxDialogCommands = 1000;
constexpr int kBarWidth = 40;

// A stream buffer over a C library stream, unbuffered on our side so that
// it keeps the C library's order. <iostream> would build the standard
// streams and their locales in every process at load time, a dozen page
// faults on each start of the host whether or not the console is used.
class StdioBuffer : public std::streambuf {
public:
    // The file is borrowed and not closed here. No buffer area is ever set, so each write reaches
    // overflow or xsputn and each read reaches underflow or uflow.
    explicit StdioBuffer(std::FILE* file) : file_(file) {}

protected:
    int_type overflow(int_type c) override
    {
        // An end-of-file argument means there is no character to write; the reply must be
        // something other than end-of-file, which would signal failure.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        // A whole string goes out in one fwrite, which is why callers join a message into one
        // string before writing it.
        return static_cast<std::streamsize>(
            std::fwrite(text, 1, static_cast<std::size_t>(count), file_));
    }
    int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }
    int_type underflow() override
    {
        const int c = std::getc(file_);
        if (c == EOF) return traits_type::eof();
        // underflow only peeks, so the character is pushed back for the next read; C guarantees
        // room for one.
        std::ungetc(c, file_);
        return c;
    }
    // Has to be overridden as well: the inherited version would step through a get area, and this
    // buffer has none.
    int_type uflow() override
    {
        const int c = std::getc(file_);
        return c == EOF ? traits_type::eof() : c;
    }

private:
    std::FILE* file_;
};

// The standard error and input streams, made on first use.
std::ostream& StandardError()
{
    // The buffer comes before the stream that points to it, so it is built first and destroyed
    // last.
    static StdioBuffer buffer(stderr);
    static std::ostream stream(&buffer);
    return stream;
}

std::istream& StandardInput()
{
    static StdioBuffer buffer(stdin);
    static std::istream stream(&buffer);
    return stream;
}

// Accepts a number only if it fills the whole text: "12" and "-3" pass, while "", " 12", "+5",
// "12x" and values too large for an int give nothing.
std::optional<int> ParseInt(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const char* KindName(ControlKind kind)
{
    switch (kind) {
        case ControlKind::Static:
            return "text";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::Button:
            return "button";
        case ControlKind::Check:
            return "check";
        case ControlKind::Radio:
            return "radio";
        case ControlKind::CheckList:
            return "list";
        case ControlKind::Group:
            return "group";
        case ControlKind::Progress:
            return "bar";
    }
    // Reached only for a value outside the enumerators. With no default case in the switch,
    // compilers can warn when a new kind is not handled.
    return "";
}

int Percent(const ProgressBarView& bar)
{
    // Also keeps the division below from dividing by zero.
    if (bar.range <= 0) return 0;
    // Multiplying as long long avoids int overflow at large positions. Position 30 of 80 gives
    // 3000 / 80 = 37; positions outside the range end up at 0 or 100.
    const long long percent = 100LL * bar.pos / bar.range;
    return static_cast<int>(percent < 0 ? 0 : (percent > 100 ? 100 : percent));
}

}  // namespace

ConsoleService::ConsoleService() : ConsoleService(ConsoleOptions{}) {}

ConsoleService::ConsoleService(ConsoleOptions options) : options_(std::move(options))
{
    // An explicit choice wins. Otherwise only the default output can count as a terminal, so a
    // caller's own stream gets plain lines. It reads options_ because the parameter has been moved
    // from.
    terminal_ = options_.terminal.value_or(options_.out == nullptr && ::isatty(STDERR_FILENO) == 1);
}

std::ostream& ConsoleService::Out()
{
    return options_.out != nullptr ? *options_.out : StandardError();
}

// The caller must hold mutex_. End of input gives nothing, whereas an empty line gives an empty
// string.
std::optional<std::string> ConsoleService::ReadLine()
{
    std::istream& in = options_.in != nullptr ? *options_.in : StandardInput();
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // Input with CRLF line ends would otherwise leave a carriage return, and an empty line would
    // no longer look empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int ConsoleService::MessageBox(const MessageBoxRequest& request)
{
    // Held until the answer is read, so that no other thread's output or question comes between
    // the prompt and its reply.
    std::lock_guard lock(mutex_);
    std::ostream& out = Out();
    // One piece: the standard error writes each piece at once.
    out << "[" + request.caption + "] " + request.text + "\n";
    const int fallback = DefaultAnswer(request.type);
    if (!options_.interactive) return fallback;
    // The type also carries icon and default-button bits, so only the masked part is compared.
    // Button sets not tested here get the "press Enter" prompt and the default answer.
    const unsigned buttons = request.type & MB_BUTTON_MASK;
    const bool yes_no = buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
    const bool cancel = buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL;
    out << (yes_no ? (cancel ? "(y)es / (n)o / (c)ancel? " : "(y)es / (n)o? ")
                   : (cancel ? "(o)k / (c)ancel? " : "press Enter "))
        << std::flush;
    const std::optional<std::string> line = ReadLine();
    if (!line || line->empty()) return fallback;
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'Y' (0x59) becomes 'y'
    // (0x79).
    const char first = static_cast<char>((*line)[0] | 0x20);
    if (yes_no && first == 'y') return IDYES;
    if (yes_no && first == 'n') return IDNO;
    if (cancel && first == 'c') return IDCANCEL;
    return fallback;
}

void ConsoleService::Beep(unsigned type) { win::MessageBeep(type); }

bool ConsoleService::KeyHeld(int virtual_key) { return win::GetKeyState(virtual_key) < 0; }

std::optional<std::string> ConsoleService::AskPath(const std::string& title,
                                                   const std::string& initial)
{
    // Returns before locking or printing, so without prompts a path question leaves no trace in
    // the output.
    if (!options_.interactive) return std::nullopt;
    std::lock_guard lock(mutex_);
    // The initial value is only shown as a hint; an empty line gives no path rather than that
    // value.
    Out() << title << (initial.empty() ? "" : " [" + initial + "]") << ": " << std::flush;
    const std::optional<std::string> line = ReadLine();
    if (!line || line->empty()) return std::nullopt;
    return line;
}

std::optional<std::string> ConsoleService::OpenFile(const FileDialogRequest& request)
{
    return AskPath(request.title.empty() ? "Open" : request.title, request.initial_folder);
}

std::optional<std::string> ConsoleService::SaveFile(const FileDialogRequest& request)
{
    return AskPath(request.title.empty() ? "Save as" : request.title, request.initial_folder);
}

std::optional<std::string> ConsoleService::BrowseFolder(const FolderRequest& request)
{
    return AskPath(request.title.empty() ? "Folder" : request.title, request.initial_folder);
}

bool ConsoleService::OpenDocument(const std::string& path)
{
    // Only prints the path and reports success; no viewer is started.
    std::lock_guard lock(mutex_);
    Out() << "[open] " << path << "\n";
    return true;
}

void ConsoleService::SetClipboardText(const std::string& text)
{
    std::lock_guard lock(mutex_);
    // The clipboard is a string inside this service, so the text is not shared with the system's
    // clipboard.
    clipboard_ = text;
}

std::string ConsoleService::ClipboardText()
{
    std::lock_guard lock(mutex_);
    return clipboard_;
}

// No prompts, end of input, an empty line and text that is not a number all give the same empty
// result.
std::optional<int> ConsoleService::AskNumber(const std::string& title, int start)
{
    if (!options_.interactive) return std::nullopt;
    std::lock_guard lock(mutex_);
    Out() << title << " [" << start << "]: " << std::flush;
    const std::optional<std::string> line = ReadLine();
    if (!line || line->empty()) return std::nullopt;
    return ParseInt(*line);
}

std::optional<std::uint8_t> ConsoleService::ChooseColour(std::uint8_t start, WindowId /*owner*/)
{
    const std::optional<int> colour = AskNumber("Colour (0-255)", start);
    // Checked before narrowing to eight bits, where 256 would wrap round to colour 0.
    if (!colour || *colour < 0 || *colour > 255) return std::nullopt;
    return static_cast<std::uint8_t>(*colour);
}

std::optional<int> ConsoleService::ChooseLevel(int start, WindowId /*owner*/)
{
    // No range is applied here, so the caller has to check the level, which may be negative.
    return AskNumber("Level", start);
}

// The caller must hold mutex_. The ids and entry indexes printed here are the ones ApplyCommand
// takes back, with entries counted from 0.
void ConsoleService::PrintDialog(const Dialog& dialog)
{
    std::ostream& out = Out();
    out << "== " << dialog.Caption() << " ==\n";
    for (const Control& control : dialog.Controls()) {
        if (!control.visible) continue;
        out << "  " << control.id << " " << KindName(control.kind);
        if (control.kind == ControlKind::Check || control.kind == ControlKind::Radio) {
            out << (control.checked ? " [x]" : " [ ]");
        }
        if (!control.enabled) out << " (disabled)";
        out << " " << control.text << "\n";
        // What a pointer resting on the control would show.
        if (const std::optional<std::string> tip = dialog.TooltipText(control.id)) {
            out << "      tooltip: " << *tip << "\n";
        }
        for (std::size_t i = 0; i < control.items.size(); ++i) {
            const ListItem& item = control.items[i];
            // Each level of depth indents by two spaces, so depth 3 gives six. The clamp matters
            // because a negative depth would become a huge length in the cast.
            out << "    " << control.id << ":" << i << (item.checked ? " [x] " : " [ ] ")
                << std::string(2 * static_cast<std::size_t>(std::clamp(item.depth, 0, 16)), ' ')
                << item.text << (item.enabled ? "" : " (disabled)") << "\n";
        }
    }
    out << "  (<id> clicks, <id>=<text> types, <id>:<n>=1|0 ticks, <id>:<n> opens an entry, "
           "'esc' or 'key <n>' presses a key, 'close' closes the window, Enter accepts, "
           "'cancel' cancels)\n";
}

// Returns false both for a line it cannot parse and for an action the dialog refuses. "12" clicks
// control 12, "12=abc" types into it, "7:2=1" ticks entry 2 of list 7 and "7:2" double-clicks that
// entry.
bool ConsoleService::ApplyCommand(Dialog& dialog, const std::string& line)
{
    if (line == "cancel") {
        dialog.EndDialog(IDCANCEL);
        return true;
    }
    if (line == "close") return dialog.Close();
    if (line == "esc") return dialog.PressKey(win::VK_ESCAPE);
    if (line.rfind("key ", 0) == 0) {
        const std::optional<int> key = ParseInt(std::string_view(line).substr(4));
        return key && dialog.PressKey(*key);
    }
    // Split at the first '=' before looking for a colon, so typed text may contain both: "5=a:b=c"
    // types "a:b=c" into control 5. Without '=', the head is the whole line.
    const std::size_t equals = line.find('=');
    const std::string head = line.substr(0, equals);
    const std::size_t colon = head.find(':');
    const std::optional<int> id = ParseInt(head.substr(0, colon));
    if (!id) return false;
    if (colon == std::string::npos) {
        if (equals == std::string::npos) return dialog.Click(*id);
        return dialog.Type(*id, line.substr(equals + 1));
    }
    const std::optional<int> index = ParseInt(head.substr(colon + 1));
    // A negative index has to go before the cast to an unsigned type; the upper bound is checked
    // by the dialog.
    if (!index || *index < 0) return false;
    const auto entry = static_cast<std::size_t>(*index);
    if (equals == std::string::npos) return dialog.DoubleClickItem(*id, entry);
    // Only exactly "1" ticks the entry; any other text after '=' unticks it.
    return dialog.CheckItem(*id, entry, line.substr(equals + 1) == "1");
}

void ConsoleService::WorkDialog(Dialog& dialog)
{
    // The lock is not held while the dialog acts: its handlers may ask the
    // service further questions.
    for (int i = 0; options_.interactive && i < kMaxDialogCommands && !dialog.Ended(); ++i) {
        std::optional<std::string> line;
        {
            // The mutex is not recursive: if it were still held during ApplyCommand, a handler
            // that opens a message box would deadlock on it.
            std::lock_guard lock(mutex_);
            PrintDialog(dialog);
            Out() << "> " << std::flush;
            line = ReadLine();
        }
        if (!line || line->empty()) break;
        if (!ApplyCommand(dialog, *line)) {
            std::lock_guard lock(mutex_);
            Out() << "not understood: " << *line << "\n";
        }
    }
}

// Without prompts WorkDialog returns at once and the default button is clicked. With prompts the
// same happens after an empty line or the end of input, unless a command has already ended the
// dialog.
int ConsoleService::RunDialog(Dialog& dialog)
{
    WorkDialog(dialog);
    if (!dialog.Ended()) dialog.Click(dialog.DefaultButton());
    // The click may be refused, or its handler may leave the dialog open; ending it here makes
    // sure the caller gets a result.
    if (!dialog.Ended()) dialog.EndDialog(dialog.DefaultButton());
    return dialog.Result();
}

void ConsoleService::ShowModeless(Dialog& dialog)
{
    {
        // The block releases the lock before WorkDialog, which takes it again for each prompt.
        std::lock_guard lock(mutex_);
        Out() << "[" << dialog.Caption() << "] window opened\n";
    }
    // With prompts the window is worked like a dialog until an empty line;
    // it stays open beside the host, so nothing is clicked for the user.
    WorkDialog(dialog);
}

// The caller must hold mutex_. The bar follows the upper view when visible, otherwise the lower
// one, but the text beside it is the lower one's.
void ConsoleService::DrawProgress(const ProgressView& view, bool final_line)
{
    std::ostream& out = Out();
    const ProgressBarView& bar = view.upper.visible ? view.upper : view.lower;
    const int percent = Percent(bar);
    // Rounds down to whole cells: 37 percent gives 37 * 40 / 100 = 14 marks and 26 blanks.
    const int filled = percent * kBarWidth / 100;
    // The carriage return goes back over the previous bar, and the closing escape sequence clears
    // what a longer earlier text left behind.
    out << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << percent << "% "
        << view.lower.text << "\x1b[K";
    if (final_line) out << "\n";
    out << std::flush;
}

WindowId ConsoleService::ProgressOpen(const ProgressView& view)
{
    const WindowId window = NewWindowId();
    std::lock_guard lock(mutex_);
    // Kept so that ProgressUpdate can compare texts and ProgressClose can draw the last state.
    shown_[window] = view;
    if (!terminal_ && !view.caption.empty()) Out() << view.caption + "\n";
    return window;
}

void ConsoleService::ProgressUpdate(WindowId window, const ProgressView& view)
{
    std::lock_guard lock(mutex_);
    // An unknown window gets an empty view here, so its first visible texts count as changed.
    ProgressView& shown = shown_[window];
    if (terminal_) {
        DrawProgress(view, false);
    } else {
        // Plain output prints a text only when it differs from the last one, so updates that
        // merely move the position print nothing.
        if (view.upper.visible && !view.upper.text.empty() && view.upper.text != shown.upper.text) {
            Out() << view.upper.text + "\n";
        }
        if (view.lower.visible && !view.lower.text.empty() && view.lower.text != shown.lower.text) {
            Out() << view.lower.text + "\n";
        }
    }
    // Stored after the comparisons, which need the previous texts.
    shown = view;
}

void ConsoleService::ProgressClose(WindowId window)
{
    std::lock_guard lock(mutex_);
    const auto found = shown_.find(window);
    // A second close of the same window, or one that was not opened, does nothing.
    if (found == shown_.end()) return;
    // Draws the last view once more with a newline, so that later output starts on its own line;
    // this must come before the erase.
    if (terminal_) DrawProgress(found->second, true);
    shown_.erase(found);
}

// Progress reads no input, so the work is never asked to stop.
bool ConsoleService::ProgressCancelRequested(WindowId /*window*/) { return false; }

}  // namespace rivu::ui
