/*
 * Tests whether a path exists, compares texts without regard to ASCII case, and measures and
 * closes C streams. The comparisons return 0 for equal, so their result must be tested against 0
 * and not used as a truth value.
 */
#include "kit/model/kit_file_utils.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "kit/base/kit_string.h"

namespace {

bool path_exists(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) return true;
    // A path that stat refuses still counts as existing if it opens for reading.
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        std::fclose(file);
        return true;
    }
    return false;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

bool kit_file_exists(const Kit_string& path)
{
    if (path.len() == 0) return false;
    const std::string narrow = path.c_str();
    if (path_exists(narrow)) return true;
    std::string slashed = narrow;
    for (char& c : slashed)
        if (c == '\\') c = '/';
    // Without a replaced backslash the second look would only repeat the first.
    return slashed != narrow && path_exists(slashed);
}

int kit_str_equal_nocase(const char* a, const char* b)
{
    if (!a || !b) return a == b ? 0 : -1;
    if (std::strlen(a) != std::strlen(b)) return -1;
    return kit_strn_equal_nocase(a, b, std::strlen(a));
}

int kit_strn_equal_nocase(const char* a, const char* b, std::size_t n)
{
    if (!a || !b) return a == b ? 0 : -1;
    for (std::size_t i = 0; i < n; ++i) {
        // Comparing before the terminator test stops at the shorter text's end: "ab" and "abc"
        // differ at index 2.
        if (upper(a[i]) != upper(b[i])) return -1;
        if (a[i] == '\0') return 0;
    }
    return 0;
}

int kit_file_size(FILE* file, int64_t* size)
{
    if (size) *size = 0;
    if (!file) return -1;
    const off_t position = ::ftello(file);
    if (position < 0 || ::fseeko(file, 0, SEEK_END) != 0) return -1;
    const off_t end = ::ftello(file);
    ::fseeko(file, position, SEEK_SET);
    if (end < 0) return -1;
    if (size) *size = end;
    return 0;
}

void kit_close_file(FILE*& file)
{
    // The handle is cleared through the reference, so a second call does nothing.
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}

void kit_release_dc() {}
