// Seeds of the message file: files written by the test writer, with menus,
// unclosed texts, carriage returns and sections out of order, and the
// plug-in's own message file.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_seeds.h"
#include "tests/support/message_file_writer.h"

namespace {

// Copies the text byte for byte, so line ends and unclosed quotes reach the seed as written.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<std::uint8_t>> seeds;
    // Message 3 stands before message 1, so a reader cannot count on rising numbers within a
    // section.
    seeds.push_back(Bytes(MessageFileWriter()
                              .Section("cat_rw5")
                              .Message(10, "help.pdf")
                              .Message(50, "CATIA %s plug-in")
                              .Raw("( a comment")
                              .Section("other")
                              .Message(3, "three")
                              .Message(1, "one")
                              .Text()));
    // The text of 7 has no closing quote and a well-formed message 8 follows, which shows whether
    // the reader finds its place again after the open text.
    seeds.push_back(Bytes(MessageFileWriter()
                              .CrLf(true)
                              .Section("menus")
                              .Raw("menu 5 \"File\" \"Open;tip\" \"Close\"")
                              .Raw("menu 2 \"Edit\"")
                              .Raw("7 \"open text")
                              .Message(8, "after")
                              .Text()));
    // Tries the edges of the line syntax: a section name of 90 characters, signed numbers, a
    // number without text, leading blanks, and an unclosed menu with another line behind it.
    seeds.push_back(Bytes(MessageFileWriter()
                              .Section(std::string(90, 's'))
                              .Raw("-12 \"negative\"")
                              .Raw("+4")
                              .Raw("  5 \"shared\"")
                              .Raw("menu 1 \"unclosed")
                              .Raw("next")
                              .Text()));
    // Binary mode keeps the file's own line ends on platforms that would otherwise translate them.
    std::ifstream own(RIVU_SOURCE_DIR "/data/zendrix5.txt", std::ios::binary);
    std::ostringstream text;
    text << own.rdbuf();
    // A file that is absent or empty leaves the text empty and only drops this seed; the run still
    // succeeds with the three above.
    if (!text.str().empty()) seeds.push_back(Bytes(text.str()));
    return WriteSeeds(argc, argv, seeds);
}
