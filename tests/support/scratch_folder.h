// A fresh folder under the temporary folder, removed with its content when
// the object goes (permissions a test took away are given back first).
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, without a trailing separator: as text, and as a path for
    // the callers that join names with `/`.
    const std::string& Path() const { return text_; }
    const std::filesystem::path& path() const { return path_; }

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Each Write returns the file's path.
    std::string Write(const std::string& name, const std::string& content) const;
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::string Read(const std::string& name) const;
    // The names the folder holds (not below it).
    std::set<std::string> Listing() const;
    // Removes everything the folder holds; the folder stays.
    void Empty() const;

private:
    std::filesystem::path path_;
    std::string text_;
};
