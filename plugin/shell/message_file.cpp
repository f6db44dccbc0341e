/*
 * Reads a text file of numbered strings grouped in sections and answers lookups by section and
 * number. The first lookup loads the file: it is read whole into a buffer, parsed into entries
 * that are views into that buffer, and sorted by number so that a lookup can bisect. Table, load
 * status and folder sit in one process-wide state, and the outcome of a load is kept there until a
 * reset. Strings broken across lines and a file that cannot be read are reported in warning boxes.
 */
#include "plugin/shell/message_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/ui/ui_service.h"
#include "platform/win/win_files.h"
#include "plugin/shell/message_format.h"

namespace {

constexpr std::size_t kMaxSectionName = 79;
// Fixed in code, since it must be there when the message file itself cannot be read.
constexpr const char* kLoadCaption = "Loading text file";

struct MessageFileState {
    MessageTable table;
    MessageFileLoad load = MessageFileLoad::NotLoaded;
    std::string folder;

    void reset()
    {
        table.Clear();
        load = MessageFileLoad::NotLoaded;
        folder.clear();
    }
};

MessageFileState& State()
{
    static MessageFileState state;
    return state;
}

void ShowLoadProblem(const std::string& text)
{
    rivu::ui::MessageBoxRequest request;
    request.caption = kLoadCaption;
    request.text = text;
    request.type = rivu::ui::MB_ICONWARNING;
    rivu::ui::CurrentService()->MessageBox(request);
}

// Walks the buffer line by line. Quote searches may cross line ends, so
// the positions of every quote and line end are found once and searched
// by bisection: a file of many short lines stays linear to scan.
class MessageParser {
public:
    // The entries keep views into data, so its buffer must outlive the sections. skipped_ has one
    // flag per byte, indexed by the position of a line end.
    MessageParser(std::string_view data, std::vector<MessageSection>& sections,
                  std::vector<MessageFileProblem>* problems)
        : data_(data), sections_(sections), problems_(problems), skipped_(data.size(), false)
    {
        Collect('"', quotes_);
        Collect('\n', line_ends_);
    }

    // A line is interpreted when the line end before it is reached, so text ahead of the first
    // line end is not read and counting starts at 2. Message and Menu may flag a later line end as
    // skipped; that one starts no line and is not counted.
    void Run()
    {
        int line = 1;
        for (const std::size_t end : line_ends_) {
            if (skipped_[end]) continue;
            ++line;
            line_ = line;
            Interpret(end + 1);
        }
    }

private:
    // Every position of c, in order (memchr is many times faster than a
    // byte loop on a file read at every start).
    void Collect(char c, std::vector<std::size_t>& positions) const
    {
        const char* const begin = data_.data();
        const char* const end = begin + data_.size();
        for (const char* at = begin; at < end; ++at) {
            at = static_cast<const char*>(std::memchr(at, c, static_cast<std::size_t>(end - at)));
            if (at == nullptr) break;
            positions.push_back(static_cast<std::size_t>(at - begin));
        }
    }

    // First listed position at or after from. The data size stands for "none", so callers compare
    // with it before using the result as an index.
    std::size_t Next(const std::vector<std::size_t>& positions, std::size_t from) const
    {
        const auto found = std::lower_bound(positions.begin(), positions.end(), from);
        return found == positions.end() ? data_.size() : *found;
    }

    // Sorts a line by its first character after spaces; tabs are not passed over. An empty line
    // ending in a bare line feed falls through to Message, which drops it for want of a number.
    void Interpret(std::size_t pos)
    {
        while (pos < data_.size() && data_[pos] == ' ') ++pos;
        if (pos >= data_.size()) return;
        const char first = data_[pos];
        if (first == '\r' || first == '(') return;
        if (first == '[') {
            Header(pos + 1);
            return;
        }
        // Entries go into the last section, so lines before the first header have nowhere to go.
        if (sections_.empty()) return;
        if (first == 'm') {
            Menu(pos);
            return;
        }
        Message(pos);
    }

    void Header(std::size_t pos)
    {
        // Stops at the bracket or after 80 characters, and the name is then cut to 79. Line ends
        // do not stop it, so a header without its bracket takes in text from the next line.
        std::size_t end = pos;
        while (end < data_.size() && data_[end] != ']' && end - pos <= kMaxSectionName) ++end;
        MessageSection section;
        section.name = std::string(data_.substr(pos, std::min(end - pos, kMaxSectionName)));
        sections_.push_back(std::move(section));
    }

    // A decimal number as sscanf reads it with "%d", starting at pos.
    std::optional<std::int32_t> Number(std::size_t& pos) const
    {
        // The sign is stepped over here because from_chars does not accept a plus.
        std::size_t digits = pos;
        if (digits < data_.size() && (data_[digits] == '+' || data_[digits] == '-')) ++digits;
        std::size_t end = digits;
        while (end < data_.size() && data_[end] >= '0' && data_[end] <= '9') ++end;
        if (end == digits) return std::nullopt;
        std::int64_t value = 0;
        const char* begin = data_.data() + digits;
        const auto result = std::from_chars(begin, data_.data() + end, value);
        if (result.ec != std::errc()) return std::nullopt;
        if (data_[pos] == '-') value = -value;
        // The 64-bit value lets -2147483648 through, while 2147483648 is refused. pos moves only
        // on success.
        if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        pos = end;
        return static_cast<std::int32_t>(value);
    }

    void Report(bool in_menu)
    {
        if (problems_ != nullptr) problems_->push_back({line_, in_menu});
    }

    void Message(std::size_t pos)
    {
        const std::optional<std::int32_t> number = Number(pos);
        if (!number) return;
        const std::size_t open = Next(quotes_, pos);
        if (open >= data_.size()) return;
        const std::size_t start = open + 1;
        const std::size_t close = Next(quotes_, start);
        const std::size_t line_end = Next(line_ends_, start);
        std::size_t end = close;
        // With 12 "abc on one line and def" on the next, the text is abc, without its carriage
        // return, and the second line is not interpreted.
        if (line_end < close || close >= data_.size()) {
            // The text stops at the line end, which then starts no line.
            Report(false);
            end = line_end;
            // Run is still at an earlier line end, so it meets this flag later in the same pass.
            if (line_end < data_.size()) skipped_[line_end] = true;
            if (end > start && data_[end - 1] == '\r') --end;
        }
        MessageSection& section = sections_.back();
        // Equal numbers still count as in order; only a drop calls for a sort.
        if (!section.messages.empty() && *number < section.messages.back().number) {
            section.messages_in_order = false;
        }
        section.messages.push_back({*number, data_.substr(start, end - start)});
    }

    void Menu(std::size_t pos)
    {
        if (data_.substr(pos, 4) != "menu") return;
        pos += 4;
        while (pos < data_.size() && (data_[pos] == ' ' || data_[pos] == '\t')) ++pos;
        const std::optional<std::int32_t> number = Number(pos);
        if (!number) return;
        MenuEntry entry;
        entry.number = *number;
        // Texts without an opening quote left in the data stay empty.
        for (std::string_view& text : entry.texts) {
            const std::size_t open = Next(quotes_, pos);
            if (open >= data_.size()) break;
            const std::size_t start = open + 1;
            const std::size_t close = Next(quotes_, start);
            const std::size_t line_end = Next(line_ends_, start);
            if (line_end < close || close >= data_.size()) {
                // The text keeps its line end; the next line's first
                // character is lost, and that line is not interpreted.
                Report(true);
                const std::size_t end = std::min(line_end + 1, data_.size());
                text = data_.substr(start, end - start);
                if (line_end < data_.size()) skipped_[line_end] = true;
                // Steps over the line end and one character more; min keeps pos within the data
                // when the file ends here.
                pos = std::min(line_end + 2, data_.size());
            } else {
                text = data_.substr(start, close - start);
                pos = std::min(close + 1, data_.size());
            }
        }
        MessageSection& section = sections_.back();
        if (!section.menus.empty() && entry.number < section.menus.back().number) {
            section.menus_in_order = false;
        }
        section.menus.push_back(entry);
    }

    std::string_view data_;
    std::vector<MessageSection>& sections_;
    std::vector<MessageFileProblem>* problems_;
    std::vector<std::size_t> quotes_;
    std::vector<std::size_t> line_ends_;
    std::vector<bool> skipped_;
    int line_ = 1;
};

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream file(rivu::win::LocalPath(path), std::ios::binary);
    if (!file) return std::nullopt;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // A failed tellg gives -1 and is refused here along with an empty file, before any memory is
    // taken.
    if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxMessageFileSize) return std::nullopt;
    file.seekg(0, std::ios::beg);
    std::string content(static_cast<std::size_t>(size), '\0');
    if (!file.read(content.data(), size)) return std::nullopt;
    return content;
}

}  // namespace

void MessageTable::Clear()
{
    sections_.clear();
    buffer_.clear();
    last_section_ = 0;
}

void MessageTable::Parse(std::string content, std::vector<MessageFileProblem>* problems)
{
    Clear();
    buffer_ = std::move(content);
    // Parsing must follow the move: the views have to point into buffer_, not into the argument.
    MessageParser(buffer_, sections_, problems).Run();
}

void MessageTable::Sort()
{
    for (MessageSection& section : sections_) {
        if (!section.messages_in_order) {
            // Stable, so entries with the same number keep their file order and Find returns the
            // first of them.
            std::stable_sort(
                section.messages.begin(), section.messages.end(),
                [](const MessageEntry& a, const MessageEntry& b) { return a.number < b.number; });
            section.messages_in_order = true;
        }
        if (!section.menus_in_order) {
            std::stable_sort(
                section.menus.begin(), section.menus.end(),
                [](const MenuEntry& a, const MenuEntry& b) { return a.number < b.number; });
            section.menus_in_order = true;
        }
    }
}

// Needs a sorted table. The view in text holds until the next Clear or Parse, and text is left
// alone on failure.
bool MessageTable::Find(std::string_view section_name, int number, std::string_view& text)
{
    if (sections_.empty()) return false;
    // Repeated lookups in one section skip the name search. When a name occurs twice, the first
    // section answers.
    if (last_section_ >= sections_.size() || sections_[last_section_].name != section_name) {
        const auto found =
            std::find_if(sections_.begin(), sections_.end(),
                         [&](const MessageSection& s) { return s.name == section_name; });
        if (found == sections_.end()) return false;
        last_section_ = static_cast<std::size_t>(found - sections_.begin());
    }
    const std::vector<MessageEntry>& messages = sections_[last_section_].messages;
    if (messages.empty()) return false;
    // Only the low 16 bits count: 65541 looks up message 5.
    const std::int32_t wanted = static_cast<std::int16_t>(number);
    std::size_t low = 0;
    std::size_t high = messages.size() - 1;
    // Closes in on the first entry not below wanted. For 3, 5, 5, 9 and wanted 5, high drops to 1,
    // then low rises to 1, the first 5. The empty check above keeps size() - 1 from wrapping.
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (messages[middle].number < wanted) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (messages[low].number != wanted) return false;
    text = messages[low].text;
    return true;
}

std::string MessageFileFolder()
{
    const MessageFileState& state = State();
    if (!state.folder.empty()) return state.folder;
    return rivu::win::ModuleFolder() + "chooks/";
}

// The file name is appended directly, hence the closing slash. An empty folder brings back the
// default. A file already loaded stays in use.
void SetMessageFileFolder(std::string folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    State().folder = std::move(folder);
}

// Also forgets the folder, so a custom one must be set after the reset and before the next lookup.
void ResetMessageFile() { State().reset(); }

// Replaces the table but leaves the load status alone: while that is NotLoaded, the next lookup
// still loads the standard file over this one. A failed read leaves the table empty.
bool cat_ParseMessageFile(const std::string& path)
{
    MessageFileState& state = State();
    state.table.Clear();
    std::optional<std::string> content = ReadWholeFile(path);
    if (!content) return false;
    std::vector<MessageFileProblem> problems;
    state.table.Parse(std::move(*content), &problems);
    for (const MessageFileProblem& problem : problems) {
        const char* format = problem.in_menu ? "Error: new line in menu string, on line: %d"
                                             : "Error: new line in message string on line: %d";
        ShowLoadProblem(FormatMessageText(format, {FormatArg(problem.line)}));
    }
    cat_SortMessageSections();
    return true;
}

bool cat_LoadMessageFile()
{
    MessageFileState& state = State();
    if (state.load == MessageFileLoad::NotLoaded) {
        const std::string path = MessageFileFolder() + "zendrix5.txt";
        if (cat_ParseMessageFile(path)) {
            state.load = MessageFileLoad::Loaded;
        } else {
            // Failure is remembered too, so later lookups neither retry the file nor show the box
            // again.
            state.load = MessageFileLoad::Failed;
            ShowLoadProblem(FormatMessageText("Error: %s not found!", {FormatArg(path)}));
        }
    }
    return state.load == MessageFileLoad::Loaded;
}

void cat_SortMessageSections() { State().table.Sort(); }

bool cat_FindMessage(std::string_view section, int number, std::string& text)
{
    // Set first, so every failing path leaves the caller a text to show.
    text = kUnknownMessage;
    if (!cat_LoadMessageFile()) return false;
    std::string_view found;
    if (!State().table.Find(section, number, found)) return false;
    // A copy, so the caller's text survives a reload of the table.
    text = std::string(found);
    return true;
}
