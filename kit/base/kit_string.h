#pragma once
// Kit_string: the text type of the kit. It holds 16-bit code units and keeps,
// on request, a UTF-8 copy for the narrow C functions.
//
// A null text and an empty text are distinct: null is the state after default
// construction, after clear() and the result of an extraction out of range;
// empty is a buffer holding only the terminator.

#include <cstdint>
#include <cstdio>
#include <string>

#include "kit/base/kit_status.h"

template <class T>
class Kit_tab;

class Kit_string {
public:
    Kit_string() noexcept = default;
    // UTF-8 text; decoding stops at the first malformed sequence. Null gives a
    // null text.
    Kit_string(const char* narrow);
    Kit_string(const char16_t* wide);
    // The value formatted as "%f" in the C locale.
    explicit Kit_string(double value);
    Kit_string(const Kit_string& other);
    Kit_string(Kit_string&& other) noexcept;
    ~Kit_string();

    Kit_string& operator=(const Kit_string& other);
    Kit_string& operator=(Kit_string&& other) noexcept;
    Kit_string& operator=(const char* narrow);

    // Widens n bytes one per unit (n = -1: up to the terminator); bytes are
    // sign-extended, so 0x80..0xFF become 0xFF80..0xFFFF.
    void assign(const char* bytes, int n = -1);
    // The integer as "%d", or "%u" when isUnsigned is set.
    void FromInt(int value, bool isUnsigned = false);
    // Constructs a null string in the given storage.
    static Kit_string* ConstructEmpty(void* storage);

    int len() const noexcept { return m_length; }
    const char16_t* w_str() const noexcept { return m_wide; }
    // Rebuilds the UTF-8 copy on every call; an earlier pointer becomes
    // invalid. Null for a null text.
    const char* c_str() const;
    // The text as UTF-8; empty for a null text.
    std::string Utf8() const;
    bool IsNull() const noexcept { return m_wide == nullptr; }

    // Unchecked access.
    char16_t& at(int index) { return m_wide[index]; }
    const char16_t& at(int index) const { return m_wide[index]; }
    // Checked access for indexes that come from files: throws "Out Of Range"
    // unless 0 <= index < len().
    char16_t& CheckedAt(int index);
    const char16_t& CheckedAt(int index) const;

    void copyTo(char16_t* dest) const;
    void CopyNarrowTo(char* dest) const;

    // Three-way comparison (-1, 0, 1) on unsigned units; a null text is less
    // than any other, including an empty one.
    int compare(const Kit_string& other) const;
    bool operator==(const Kit_string& other) const { return compare(other) == 0; }
    bool operator!=(const Kit_string& other) const { return compare(other) != 0; }
    bool operator<(const Kit_string& other) const { return compare(other) < 0; }
    int CompareN(const Kit_string& other, int n) const;
    int CompareNoCase(const Kit_string& other) const;
    int CompareNoCase(const Kit_string& other, int n) const;

    // In place; when both texts are null or empty the result is null.
    Kit_string& append(const Kit_string& other);
    Kit_string appendCopy(const Kit_string& other);
    Kit_string& operator+=(const Kit_string& other);
    void append_int(int value, bool isUnsigned = false);

    // Positions are 0-based; -1 means not found.
    int find(const Kit_string& pattern) const;
    int CountOccurrences(const Kit_string& pattern) const;
    int find(char16_t c) const;
    int rfind(char16_t c) const;

    // Extraction; an index outside [0, len) gives a null result.
    Kit_string left(int i) const;       // characters 0..i
    Kit_string left_excl(int i) const;  // characters before i
    Kit_string right(int i) const;      // characters i..end
    Kit_string mid(int i) const;        // characters after i
    void LeftOf(int i, Kit_string& out) const;
    void RightOf(int i, Kit_string& out) const;
    Kit_string Substring(unsigned pos, unsigned n) const;
    // Tokens separated by any delimiter character; empty tokens are skipped.
    void Split(const Kit_string& delimiters, Kit_tab<Kit_string>& tokens) const;

    int replace(char16_t from, char16_t to);
    int RemoveChar(char16_t c);
    void clear() noexcept;
    void destroy() noexcept { clear(); }

    // Leading sign and digits of the text (0 when there are none); status -1
    // and the output untouched for a null text.
    Kit_StatusValue ToInt(int& out) const;

    // Paths: backslashes count as slashes and "X:" is a drive. Each output is
    // optional. Returns 1.
    int SplitPath(Kit_string* drive, Kit_string* directory, Kit_string* name,
                  Kit_string* extension) const;
    Kit_string FileName() const;
    Kit_string FileExtension() const;
    // Opens the file this text names (backslashes read as slashes); null when
    // it cannot be opened or names a directory.
    FILE* OpenFile(const Kit_string& mode) const;
    bool FileExists() const;
    // Size in bytes, 64-bit so files past 2 GB are measured; 0 when the file
    // does not open or cannot be measured.
    std::int64_t FileSize() const;
    int RemoveFile() const;

private:
    void Adopt(char16_t* buffer, int length) noexcept;
    Kit_string Slice(int start, int count) const;

    char16_t* m_wide = nullptr;
    mutable char* m_narrow = nullptr;
    int m_length = 0;
};

Kit_string operator+(const Kit_string& left, const Kit_string& right);

// Map and set ordering for Kit_string keys.
struct Kit_string_compare {
    bool operator()(const Kit_string& a, const Kit_string& b) const { return a.compare(b) < 0; }
};
