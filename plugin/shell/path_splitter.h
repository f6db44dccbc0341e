// Splits a file path into drive, directory, title and extension and puts
// the pieces together again. Windows paths (a drive letter or a backslash)
// keep backslashes; a path written with slashes only is a local path and
// keeps its slashes, so that the pieces still name the local file.
#pragma once

#include <string>
#include <vector>

class CPath {
public:
    class CArgument {
    public:
        virtual ~CArgument() = default;
        char prefix = '/';
        std::string name;
        std::string value;
        // " /name value", with the value quoted when it holds a blank.
        std::string GetString() const;
    };

    CPath() = default;
    explicit CPath(const std::string& text, bool directory_mode = false,
                   bool take_arguments = false);
    virtual ~CPath() = default;
    CPath(const CPath&) = default;
    CPath& operator=(const CPath&) = default;

    const std::string& GetDrive() const { return drive_; }
    const std::string& GetDirectory() const { return directory_; }
    bool IsRelative() const { return relative_; }
    const std::string& GetTitle() const { return title_; }
    // A dot and the extension, or empty.
    std::string GetExtension() const;
    std::string GetFileName() const;
    std::string GetLocation() const;
    std::string GetFullPath(bool with_arguments = false, bool unsplit = false) const;
    bool HasTitle() const { return !title_.empty(); }
    bool Exists() const;

    int GetDirCount() const;
    // -1: the whole directory; an index beyond the parts: empty.
    std::string GetDir(int index) const;

    int GetArgCount() const;
    // -1: the arguments text; name_or_value true gives the name.
    std::string GetArg(int index, bool name_or_value) const;

private:
    void SplitDirectory() const;
    void SplitArguments() const;

    std::string given_;
    std::string drive_;
    std::string directory_;
    bool relative_ = false;
    std::string title_;
    std::string extension_;  // without the dot
    char separator_ = '\\';
    std::string arguments_text_;
    mutable bool dirs_split_ = false;
    mutable std::vector<std::string> dirs_;
    mutable bool args_split_ = false;
    mutable std::vector<CArgument> args_;
};
