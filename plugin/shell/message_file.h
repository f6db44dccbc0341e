// The message file: every user-visible text of the plug-in, looked up by a
// section name and a number. The file is read once, on the first lookup,
// from the "chooks" folder beside the host program.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MessageEntry {
    std::int32_t number = 0;
    std::string_view text;  // into the table's buffer
};

struct MenuEntry {
    std::int32_t number = 0;
    std::array<std::string_view, 11> texts;
};

struct MessageSection {
    std::string name;  // at most 79 characters
    std::vector<MessageEntry> messages;
    std::vector<MenuEntry> menus;
    bool messages_in_order = true;
    bool menus_in_order = true;
};

// A text line that ended before its closing quote.
struct MessageFileProblem {
    int line = 0;
    bool in_menu = false;
};

// Texts are views into the table's own copy of the file, so a table is
// neither copied nor moved.
class MessageTable {
public:
    MessageTable() = default;
    MessageTable(const MessageTable&) = delete;
    MessageTable& operator=(const MessageTable&) = delete;

    // Parses the whole content of a message file.
    void Parse(std::string content, std::vector<MessageFileProblem>* problems);
    void Sort();
    // The text of (section, number), or nothing. The number is reduced to
    // 16 bits, as callers have always passed it.
    bool Find(std::string_view section, int number, std::string_view& text);
    void Clear();

    const std::vector<MessageSection>& Sections() const { return sections_; }

private:
    std::string buffer_;
    std::vector<MessageSection> sections_;
    std::size_t last_section_ = 0;
};

enum class MessageFileLoad { NotLoaded, Loaded, Failed };

constexpr const char* kUnknownMessage = "Unknown message";
// Files larger than this are refused rather than read into memory.
constexpr std::uint64_t kMaxMessageFileSize = 16u * 1024u * 1024u;

// Loads the file on the first call; later calls only report the state.
bool cat_LoadMessageFile();
// Reads and parses the file at path into the process-wide table.
bool cat_ParseMessageFile(const std::string& path);
void cat_SortMessageSections();
// Always sets text: the message, or "Unknown message" when not found.
bool cat_FindMessage(std::string_view section, int number, std::string& text);

// The folder the file is looked for in; by default "chooks/" beside the
// running program.
std::string MessageFileFolder();
void SetMessageFileFolder(std::string folder);
// Forgets the table, the load state and the folder.
void ResetMessageFile();
