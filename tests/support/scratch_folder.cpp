#include "tests/support/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

ScratchFolder::ScratchFolder()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "rivu-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

void ScratchFolder::Write(const std::string& name, const std::string& content) const
{
    std::ofstream file(File(name), std::ios::binary);
    file << content;
}

std::string ScratchFolder::Read(const std::string& name) const
{
    std::ifstream file(File(name), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}
