/*
 * Builds a message file's text in memory, line by line, until Text or WriteTo asks for it. Section
 * and Message go through Raw, which adds one '\n' per line, and the builder calls return the
 * writer so that they chain. Line ends are converted in Text, so CrLf also affects lines added
 * before it.
 */
#include "tests/support/message_file_writer.h"

#include <fstream>

MessageFileWriter& MessageFileWriter::FirstLine(std::string line)
{
    first_line_ = std::move(line);
    return *this;
}

MessageFileWriter& MessageFileWriter::Section(const std::string& name)
{
    return Raw("[" + name + "]");
}

MessageFileWriter& MessageFileWriter::Message(int number, const std::string& text)
{
    return Raw(std::to_string(number) + " \"" + text + "\"");
}

MessageFileWriter& MessageFileWriter::Raw(const std::string& line)
{
    body_ += line;
    body_ += '\n';
    return *this;
}

MessageFileWriter& MessageFileWriter::CrLf(bool on)
{
    crlf_ = on;
    return *this;
}

std::string MessageFileWriter::Text() const
{
    const std::string plain = first_line_ + "\n" + body_;
    if (!crlf_) return plain;
    std::string text;
    for (const char c : plain) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

std::string MessageFileWriter::WriteTo(const std::string& folder) const
{
    const std::string path = folder + "/zendrix5.txt";
    // Binary mode keeps the line ends exactly as Text made them.
    std::ofstream file(path, std::ios::binary);
    file << Text();
    return path;
}
