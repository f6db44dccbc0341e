// What a printer that writes to a FILE* prints, as a string (the probe's
// listings are written to a stream, not returned).
#pragma once

#include <cstdio>
#include <string>

namespace rivu_test {

template <class Print>
std::string PrintedText(Print print)
{
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return "(no temporary file)";
    print(file);
    std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    const std::size_t read = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    text.resize(read);
    return text;
}

}  // namespace rivu_test
