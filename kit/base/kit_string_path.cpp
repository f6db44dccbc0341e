// Path and file operations of Kit_string. Paths stored in documents are
// Windows paths: a backslash is read as a slash and "X:" as a drive.

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "kit/base/kit_string.h"
#include "kit/base/kit_text_convert.h"

namespace {

Kit_string WithSlashes(const Kit_string& path)
{
    Kit_string copy(path);
    copy.replace(u'\\', u'/');
    return copy;
}

// The UTF-8 form of a text; false when a unit has no narrow form.
bool ToNarrow(const Kit_string& text, std::string& out)
{
    int bytes = Kit_ConvertWideToNarrow(nullptr, text.w_str(), 0);
    if (bytes < 0) return false;
    out.assign(static_cast<std::size_t>(bytes) + 1, '\0');
    bool complete = Kit_ConvertWideToNarrow(out.data(), text.w_str(), bytes + 1) == 1;
    out.resize(static_cast<std::size_t>(bytes));
    return complete;
}

}  // namespace

int Kit_string::SplitPath(Kit_string* drive, Kit_string* directory, Kit_string* name,
                          Kit_string* extension) const
{
    Kit_string s = WithSlashes(*this);
    Kit_string rest;
    int colon = s.find(u':');
    if (colon < 0) {
        if (drive != nullptr) *drive = "";
        rest = s;
    } else {
        if (drive != nullptr) *drive = left(colon);
        rest = s.mid(colon);
    }

    int slash = rest.rfind(u'/');
    if (slash >= 0) {
        if (directory != nullptr) *directory = rest.left(slash);
        rest = rest.mid(slash);
    } else if (directory != nullptr) {
        *directory = "";
    }

    int dot = rest.rfind(u'.');
    if (dot < 0) {
        if (name != nullptr) *name = rest;
        if (extension != nullptr) *extension = "";
    } else {
        if (name != nullptr) *name = rest.left_excl(dot);
        if (extension != nullptr) *extension = rest.right(dot);
    }
    return 1;
}

Kit_string Kit_string::FileName() const
{
    Kit_string name;
    SplitPath(nullptr, nullptr, &name, nullptr);
    return name;
}

Kit_string Kit_string::FileExtension() const
{
    Kit_string extension;
    SplitPath(nullptr, nullptr, nullptr, &extension);
    return extension;
}

FILE* Kit_string::OpenFile(const Kit_string& mode) const
{
    if (len() == 0 || mode.len() == 0) return nullptr;
    std::string narrowPath;
    std::string narrowMode;
    // A name with a unit that has no UTF-8 form cannot name a file here.
    if (!ToNarrow(WithSlashes(*this), narrowPath) || !ToNarrow(mode, narrowMode)) return nullptr;
    FILE* file = std::fopen(narrowPath.c_str(), narrowMode.c_str());
    if (file == nullptr) return nullptr;
    // A directory opens for reading on this platform but is not a file.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool Kit_string::FileExists() const
{
    FILE* file = OpenFile("rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

std::int64_t Kit_string::FileSize() const
{
    FILE* file = OpenFile("rb");
    if (file == nullptr) return 0;
    std::int64_t size = 0;
    if (fseeko(file, 0, SEEK_END) == 0) size = ftello(file);
    std::fclose(file);
    return size < 0 ? 0 : size;
}

int Kit_string::RemoveFile() const
{
    if (IsNull()) return -1;
    std::string narrowPath;
    if (!ToNarrow(*this, narrowPath)) return -1;
    return std::remove(narrowPath.c_str()) == 0 ? 0 : -1;
}
