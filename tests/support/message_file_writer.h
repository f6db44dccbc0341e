// Builds the text of a message file: a first line that is never read, then
// section headers, numbered messages and any raw line a test needs.
#pragma once

#include <string>

class MessageFileWriter {
public:
    MessageFileWriter& FirstLine(std::string line);
    MessageFileWriter& Section(const std::string& name);
    MessageFileWriter& Message(int number, const std::string& text);
    MessageFileWriter& Raw(const std::string& line);
    // Lines end with "\r\n" instead of "\n".
    MessageFileWriter& CrLf(bool on);

    std::string Text() const;
    // Writes <folder>/zendrix5.txt and returns its path.
    std::string WriteTo(const std::string& folder) const;

private:
    std::string first_line_ = "( test message file )";
    std::string body_;
    bool crlf_ = false;
};
