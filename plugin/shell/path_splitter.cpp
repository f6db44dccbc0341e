/*
 * Splits a path text into drive, directory, title, extension and argument text in the constructor,
 * and joins these parts again in the getters. The lists of single directories and arguments are
 * made only when first asked for, by SplitDirectory and SplitArguments, and then kept. Those run
 * inside const methods yet write members, so threads sharing one object need a lock of their own.
 */
#include "plugin/shell/path_splitter.h"

#include <algorithm>

#include "platform/win/win_files.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string Trim(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// The text after the first blank outside double quotes.
std::size_t ArgumentsStart(const std::string& text)
{
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        // Returns the position of the blank itself. Only a space outside quotes counts, so a path
        // with spaces must be quoted when arguments are taken: C:\My Files\a.txt would be cut
        // after C:\My.
        if (text[i] == ' ' && !quoted) return i;
    }
    return std::string::npos;
}

void AppendSeparator(std::string& directory, char separator)
{
    // An empty directory stays empty; adding a separator would turn "no directory" into the root.
    if (!directory.empty() && !IsSeparator(directory.back())) directory += separator;
}

}  // namespace

// The result starts with a blank unless it is empty, so several can be joined directly. Prefix
// '-', name "out" and value "a b" give -out "a b" after that blank.
std::string CPath::CArgument::GetString() const
{
    std::string out;
    if (!name.empty()) out += std::string(" ") + prefix + name;
    if (value.empty()) return out;
    if (value.find(' ') != std::string::npos) return out + " \"" + value + "\"";
    return out + " " + value;
}

CPath::CPath(const std::string& text, bool directory_mode, bool take_arguments) : given_(text)
{
    std::string buffer = text;
    if (take_arguments) {
        const std::size_t start = ArgumentsStart(buffer);
        if (start != std::string::npos) {
            arguments_text_ = buffer.substr(start + 1);
            buffer.erase(start);
        }
    }
    buffer = Trim(buffer);
    // The size test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (buffer.size() >= 2 && buffer.front() == '"' && buffer.back() == '"') {
        buffer = buffer.substr(1, buffer.size() - 2);
    }
    if (buffer.empty()) return;

    std::size_t pos = 0;
    if (buffer.size() >= 2 && IsDriveLetter(buffer[0]) && buffer[1] == ':') {
        drive_ = buffer.substr(0, 2);
        pos = 2;
    }
    // A drive or a single backslash makes the path a Windows one, whose directory is then changed
    // to backslashes throughout. "a/b.txt" has neither and keeps its slashes.
    const bool windows = !drive_.empty() || buffer.find('\\') != std::string::npos;
    separator_ = windows ? '\\' : '/';

    const std::size_t last = buffer.find_last_of("\\/");
    std::string name;
    if (last != std::string::npos && last >= pos) {
        directory_ = buffer.substr(pos, last + 1 - pos);
        name = buffer.substr(last + 1);
    } else {
        name = buffer.substr(pos);
    }
    if (windows) std::replace(directory_.begin(), directory_.end(), '/', '\\');

    std::string extension;
    // A name that starts with its only dot (".profile") is all title.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        extension = name.substr(dot);
        name.erase(dot);
    }

    // In this mode the last part is a directory too, with its dot put back: "/usr/lib.d" becomes
    // "/usr/lib.d/". The title stays empty, and so does the extension.
    if (directory_mode) {
        AppendSeparator(directory_, separator_);
        directory_ += name + extension;
        AppendSeparator(directory_, separator_);
        if (windows) std::replace(directory_.begin(), directory_.end(), '/', '\\');
    } else {
        title_ = name;
    }
    // A drive does not make a path absolute: C:work\a.txt is relative. An empty directory does not
    // count as relative.
    relative_ = !directory_.empty() && !IsSeparator(directory_[0]);
    if (!title_.empty()) {
        extension.erase(std::remove(extension.begin(), extension.end(), '.'), extension.end());
        extension_ = extension;
    }
}

std::string CPath::GetExtension() const
{
    return extension_.empty() ? std::string() : "." + extension_;
}

std::string CPath::GetFileName() const { return title_ + GetExtension(); }

std::string CPath::GetLocation() const { return drive_ + directory_; }

std::string CPath::GetFullPath(bool with_arguments, bool unsplit) const
{
    // With unsplit the constructor's text comes back untouched, including any quotes around it.
    std::string path = unsplit ? given_ : GetLocation() + GetFileName();
    if (with_arguments) {
        const std::string arguments = GetArg(-1, false);
        if (!arguments.empty()) path += " " + arguments;
    }
    return path;
}

bool CPath::Exists() const
{
    // When HasTitle is false the answer is false without asking the file system.
    if (!HasTitle()) return false;
    return rivu::win::PathFileExists(GetFullPath(false, false));
}

void CPath::SplitDirectory() const
{
    if (dirs_split_) return;
    dirs_split_ = true;
    if (directory_.empty()) return;
    std::size_t pos = 0;
    if (!relative_)
        pos = drive_.empty() && directory_.size() > 1 && IsSeparator(directory_[1]) ? 2 : 1;
    while (pos < directory_.size()) {
        std::size_t end = pos;
        while (end < directory_.size() && !IsSeparator(directory_[end])) ++end;
        // The directory ends with a separator, so nothing is lost by stopping here. Two separators
        // in a row inside it give an empty entry.
        if (end == directory_.size()) break;
        dirs_.push_back(directory_.substr(pos, end - pos));
        pos = end + 1;
    }
}

int CPath::GetDirCount() const
{
    SplitDirectory();
    return static_cast<int>(dirs_.size());
}

std::string CPath::GetDir(int index) const
{
    if (index == -1) return directory_;
    SplitDirectory();
    if (index < 0 || index >= static_cast<int>(dirs_.size())) return {};
    return dirs_[static_cast<std::size_t>(index)];
}

void CPath::SplitArguments() const
{
    if (args_split_) return;
    args_split_ = true;
    std::string rest = Trim(arguments_text_);
    if (rest.empty()) return;
    // The added blank ends the last word like the others, since the loop looks for a blank or a
    // quote.
    rest += ' ';
    CArgument current;
    while (!rest.empty()) {
        const std::size_t stop = rest.find_first_of(" \"");
        if (stop == std::string::npos) break;
        if (rest[stop] == '"') {
            const std::size_t close = rest.find('"', stop + 1);
            // A quote that is never closed ends the splitting; what was collected before it is
            // kept.
            if (close == std::string::npos) break;
            current.value = rest.substr(stop + 1, close - stop - 1);
            rest.erase(0, close + 1);
        } else {
            const std::string word = rest.substr(0, stop);
            rest.erase(0, stop + 1);
            if (!word.empty() && (word[0] == '/' || word[0] == '-')) {
                // The name before this one got no value, so it is stored alone before a new
                // argument starts.
                if (!current.name.empty()) args_.push_back(current);
                current = CArgument();
                current.prefix = word.find('-') != std::string::npos ? '-' : '/';
                for (const char c : word) {
                    // Drops the leading signs, so "--out" gets the name "out" and the prefix '-'.
                    if (c != '/' && c != '-' && c != ' ') current.name += c;
                }
            } else if (!word.empty()) {
                current.value = word;
            }
        }
        // A value completes the argument, with the name before it or with none. -o out.txt "a b"
        // /q gives o with out.txt, a nameless "a b", and q without a value.
        if (!current.value.empty()) {
            args_.push_back(current);
            current = CArgument();
        }
        const std::size_t next = rest.find_first_not_of(' ');
        rest = next == std::string::npos ? std::string() : rest.substr(next);
    }
    // A name at the very end has no value to complete it, so it is stored here.
    if (!current.name.empty()) args_.push_back(current);
}

int CPath::GetArgCount() const
{
    SplitArguments();
    return static_cast<int>(args_.size());
}

std::string CPath::GetArg(int index, bool name_or_value) const
{
    if (index == -1) {
        // Index -1 returns the argument text as it was given, with its own spacing and quotes.
        if (!arguments_text_.empty()) return arguments_text_;
        SplitArguments();
        std::string text;
        for (const CArgument& argument : args_) text += argument.GetString();
        return Trim(text);
    }
    SplitArguments();
    if (index < 0 || index >= static_cast<int>(args_.size())) return {};
    const CArgument& argument = args_[static_cast<std::size_t>(index)];
    // True selects the name, false the value; either is empty when the argument lacks it.
    return name_or_value ? argument.name : argument.value;
}
