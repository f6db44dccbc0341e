/*
 * Fetches texts of the message file by section and number and builds message boxes from them. The
 * buffer, tooltip and joining forms go through the string form of mc_GetMsg, where a null section
 * becomes an empty one. For a box the texts are joined first and formatted afterwards, so one
 * argument list serves the whole chain.
 */
#include "plugin/shell/mc_messages.h"

#include <cstring>

#include "platform/ui/ui_service.h"
#include "plugin/shell/message_file.h"

namespace {

// A chain of joined messages longer than this is cut: the numbers wrap at
// 16 bits, so a file whose every text asks to go on would never end.
constexpr int kMaxJoinedMessages = 1000;

bool DropSuffix(std::string& text, std::string_view suffix)
{
    if (text.size() < suffix.size() ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    text.resize(text.size() - suffix.size());
    return true;
}

}  // namespace

std::string mc_GetMsg(const char* section, int number)
{
    std::string text;
    cat_FindMessage(section != nullptr ? section : "", number, text);
    return text;
}

void mc_GetMsg(const char* section, char* buffer, std::size_t size, int number)
{
    if (buffer == nullptr || size == 0) return;
    const std::string text = mc_GetMsg(section, number);
    // One byte is kept for the terminator: a buffer of 8 takes at most 7 bytes of text.
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

void mc_GetMsg(const char* section, int number, std::string& text, std::string& tooltip)
{
    const std::string entry = mc_GetMsg(section, number);
    const std::size_t semicolon = entry.find(';');
    // Only the first ";" splits: "Save;Write file;now" gives "Save" and "Write file;now". Without
    // one the tooltip is emptied, so no earlier text stays in it.
    if (semicolon == std::string::npos) {
        text = entry;
        tooltip.clear();
        return;
    }
    text = entry.substr(0, semicolon);
    tooltip = entry.substr(semicolon + 1);
}

void mc_GetMsgText(const char* section, char* buffer, std::size_t size, int number)
{
    mc_GetMsg(section, buffer, size, number);
}

std::string mc_JoinMessages(const char* section, int first_text)
{
    std::string text;
    int number = first_text;
    for (int i = 0; i < kMaxJoinedMessages; ++i) {
        text += mc_GetMsg(section, number++);
        // The longest marker is tested first, since ">>>" also ends in ">>" and ">". "A>>"
        // followed by "B" becomes "A", a line break and "B", which has no marker and ends the
        // chain.
        if (DropSuffix(text, ">>>")) {
            text += "\n\n";
        } else if (DropSuffix(text, ">>")) {
            text += "\n";
        } else if (DropSuffix(text, ">")) {
            text += " ";
        } else {
            break;
        }
    }
    return text;
}

int mc_MessageBox(const char* section, int caption, int first_text, unsigned type,
                  std::initializer_list<FormatArg> args)
{
    rivu::ui::MessageBoxRequest request;
    request.caption = mc_GetMsg(section, caption);
    request.text = FormatMessageText(mc_JoinMessages(section, first_text), args);
    request.type = type;
    return rivu::ui::CurrentService()->MessageBox(request);
}
