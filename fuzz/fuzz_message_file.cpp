// The message file's parser on arbitrary text, then the lookups the plug-in
// makes: every section's first and last numbers, a number cut to 16 bits
// and a section that is not there. Every text found is read through, so
// that a view outside the table's buffer is seen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/shell/message_file.h"

namespace {

volatile unsigned char g_sink;

void Touch(std::string_view text)
{
    unsigned char sum = 0;
    for (char c : text) sum = static_cast<unsigned char>(sum + c);
    g_sink = sum;
}

void Look(MessageTable& table, const std::string& section, int number)
{
    std::string_view text;
    if (table.Find(section, number, text)) Touch(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MessageTable table;
    std::vector<MessageFileProblem> problems;
    table.Parse(std::string(reinterpret_cast<const char*>(data), size), &problems);
    table.Sort();
    for (const MessageSection& section : table.Sections()) {
        if (!section.messages.empty()) {
            Look(table, section.name, section.messages.front().number);
            Look(table, section.name, section.messages.back().number);
            // Same low 16 bits, computed without signed overflow.
            Look(table, section.name,
                 static_cast<int>(static_cast<unsigned>(section.messages.back().number) + 0x10000u));
        }
        for (const MenuEntry& menu : section.menus) {
            for (std::string_view item : menu.texts) Touch(item);
        }
    }
    Look(table, "no such section", 10);
    return 0;
}
