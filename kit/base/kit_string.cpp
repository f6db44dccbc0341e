/*
 * Implements a string that owns a UTF-16 buffer and, on request, a narrow copy of it. Null and
 * empty are different states: null has no buffer, empty has one holding just the terminator.
 * Operations that change the length build a new buffer first and hand it to Adopt(), which frees
 * the old one, so an argument may refer to the string itself. The narrow copy is rebuilt by each
 * c_str() call and is not kept in step with edits in between.
 */
#include "kit/base/kit_string.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "kit/base/kit_char16.h"
#include "kit/base/kit_exception.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_text_convert.h"

namespace {

// Allocates one unit more than length and sets the terminator there; the caller fills the units
// before it and owns the buffer.
char16_t* NewBuffer(int length)
{
    auto* buffer = new char16_t[static_cast<std::size_t>(length) + 1];
    buffer[length] = 0;
    return buffer;
}

char16_t* CopyUnits(const char16_t* src, int length)
{
    char16_t* buffer = NewBuffer(length);
    std::memcpy(buffer, src, sizeof(char16_t) * static_cast<std::size_t>(length));
    return buffer;
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Null rules shared by the comparisons: returns true and sets result when at
// least one side is null.
bool CompareNulls(const char16_t* a, const char16_t* b, int& result)
{
    if (a != nullptr && b != nullptr) return false;
    // Null sorts before any non-null text, even an empty one, and two nulls are equal.
    result = (a == nullptr && b == nullptr) ? 0 : (a == nullptr ? -1 : 1);
    return true;
}

// A null text stays null in the copy, so the comparisons without case keep the null rules of
// compare().
Kit_string UpperCopy(const Kit_string& s)
{
    Kit_string copy(s);
    for (int i = 0; i < copy.len(); ++i) copy.at(i) = Kit_WideToUpper(copy.at(i));
    return copy;
}

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

Kit_string::Kit_string(const char* narrow)
{
    if (narrow == nullptr) return;
    int bytes = static_cast<int>(std::strlen(narrow));
    char16_t* buffer = NewBuffer(bytes);
    // The byte count serves as the buffer size. When the conversion gives another number of units,
    // an exact-size copy is adopted below and this buffer is freed.
    int units = Kit_ConvertNarrowToWide(buffer, narrow, bytes);
    if (units == bytes) {
        Adopt(buffer, units);
        return;
    }
    Adopt(CopyUnits(buffer, units), units);
    delete[] buffer;
}

Kit_string::Kit_string(const char16_t* wide)
{
    if (wide != nullptr) {
        int n = Kit_WideLength(wide);
        Adopt(CopyUnits(wide, n), n);
    }
}

Kit_string::Kit_string(double value)
{
    // "%f" in the C locale, whatever the process locale is.
    char text[512];
    // 512 bytes are enough for any double: the longest has a sign, 309 digits, a point and 6
    // decimals, 317 characters. 1.5 becomes "1.500000".
    auto result = std::to_chars(text, text + sizeof(text) - 1, value, std::chars_format::fixed, 6);
    *result.ptr = '\0';
    assign(text);
}

Kit_string::Kit_string(const Kit_string& other)
{
    // Only the wide text is copied; the new object makes its own narrow copy when c_str() is
    // called.
    if (other.m_wide != nullptr) Adopt(CopyUnits(other.m_wide, other.m_length), other.m_length);
}

Kit_string::Kit_string(Kit_string&& other) noexcept
    : m_wide(std::exchange(other.m_wide, nullptr)),
      m_narrow(std::exchange(other.m_narrow, nullptr)),
      m_length(std::exchange(other.m_length, 0))
{
}

Kit_string::~Kit_string() { clear(); }

Kit_string& Kit_string::operator=(const Kit_string& other)
{
    if (this != &other) {
        // The copy is complete before this object is touched, so a failed allocation leaves the
        // old text in place.
        Kit_string copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Kit_string& Kit_string::operator=(Kit_string&& other) noexcept
{
    if (this != &other) {
        clear();
        m_wide = std::exchange(other.m_wide, nullptr);
        m_narrow = std::exchange(other.m_narrow, nullptr);
        m_length = std::exchange(other.m_length, 0);
    }
    return *this;
}

Kit_string& Kit_string::operator=(const char* narrow)
{
    *this = Kit_string(narrow);
    return *this;
}

// Widens byte by byte without the conversion that the narrow constructor uses. Bytes from 0x80 up
// are sign-extended, so 0xE9 becomes 0xFFE9. A negative n means that bytes is zero-terminated and
// is measured here.
void Kit_string::assign(const char* bytes, int n)
{
    if (bytes == nullptr) {
        clear();
        return;
    }
    int length = n < 0 ? static_cast<int>(std::strlen(bytes)) : n;
    char16_t* buffer = NewBuffer(length);
    for (int i = 0; i < length; ++i) {
        buffer[i] = static_cast<char16_t>(static_cast<short>(static_cast<signed char>(bytes[i])));
    }
    Adopt(buffer, length);
}

void Kit_string::FromInt(int value, bool isUnsigned)
{
    char text[16];
    // With isUnsigned set, the same bits are read as unsigned: -1 gives "4294967295". The longest
    // result, "-2147483648", has 11 characters.
    auto result = isUnsigned ? std::to_chars(text, text + 15, static_cast<unsigned>(value))
                             : std::to_chars(text, text + 15, value);
    *result.ptr = '\0';
    assign(text);
}

// The storage must be large enough and aligned for a Kit_string, and whatever it held is
// overwritten without being destroyed.
Kit_string* Kit_string::ConstructEmpty(void* storage) { return new (storage) Kit_string(); }

std::string Kit_string::Utf8() const
{
    const char* narrow = c_str();
    // Null becomes an empty std::string, so the caller can no longer tell the two apart.
    return narrow != nullptr ? std::string(narrow) : std::string();
}

// Frees the narrow copy made by the previous call, so an earlier pointer dies with each new call,
// including those made inside Utf8(), CopyNarrowTo() and ToInt(). Although const, it writes to the
// object, so two threads must not call it on one string at once.
const char* Kit_string::c_str() const
{
    delete[] m_narrow;
    // Reset before the allocation below; if that throws, the destructor would otherwise free the
    // old copy twice.
    m_narrow = nullptr;
    if (m_wide == nullptr) return nullptr;
    // The first call, without a destination, only asks for the size; the second fills the buffer.
    int bytes = Kit_ConvertWideToNarrow(nullptr, m_wide, 0);
    m_narrow = new char[static_cast<std::size_t>(bytes) + 1];
    Kit_ConvertWideToNarrow(m_narrow, m_wide, bytes + 1);
    return m_narrow;
}

char16_t& Kit_string::CheckedAt(int index)
{
    // The unsigned comparison rejects negative indices as well. The terminator at m_length is out
    // of range, and a null text has no valid index.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(m_length)) Kit_ThrowOutOfRange();
    return m_wide[index];
}

const char16_t& Kit_string::CheckedAt(int index) const
{
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(m_length)) Kit_ThrowOutOfRange();
    return m_wide[index];
}

// dest needs room for the length plus one unit. For a null text it is left untouched, without even
// a terminator.
void Kit_string::copyTo(char16_t* dest) const
{
    if (m_wide != nullptr) {
        std::memcpy(dest, m_wide, sizeof(char16_t) * (static_cast<std::size_t>(m_length) + 1));
    }
}

void Kit_string::CopyNarrowTo(char* dest) const
{
    const char* narrow = c_str();
    if (narrow != nullptr) std::strcpy(dest, narrow);
}

int Kit_string::compare(const Kit_string& other) const
{
    int result = 0;
    if (CompareNulls(m_wide, other.m_wide, result)) return result;
    // The largest size_t serves as the limit, so the comparison is not cut short by a count.
    return Kit_WideCompareN(m_wide, other.m_wide, static_cast<std::size_t>(-1));
}

int Kit_string::CompareN(const Kit_string& other, int n) const
{
    int result = 0;
    if (CompareNulls(m_wide, other.m_wide, result)) return result;
    // A negative n becomes a very large count, -1 being 4294967295, and so in practice compares
    // the whole texts.
    return Kit_WideCompareN(m_wide, other.m_wide, static_cast<unsigned>(n));
}

int Kit_string::CompareNoCase(const Kit_string& other) const
{
    return UpperCopy(*this).compare(UpperCopy(other));
}

int Kit_string::CompareNoCase(const Kit_string& other, int n) const
{
    return Sign(UpperCopy(*this).CompareN(UpperCopy(other), n));
}

Kit_string& Kit_string::append(const Kit_string& other)
{
    int total = m_length + other.m_length;
    // Two texts without units give null, even if one of them was empty rather than null.
    if (total == 0) {
        clear();
        return *this;
    }
    char16_t* buffer = NewBuffer(total);
    if (m_length > 0) std::memcpy(buffer, m_wide, sizeof(char16_t) * m_length);
    if (other.m_length > 0) {
        std::memcpy(buffer + m_length, other.m_wide, sizeof(char16_t) * other.m_length);
    }
    Adopt(buffer, total);
    return *this;
}

// Changes this string as well and returns a separate copy of the result.
Kit_string Kit_string::appendCopy(const Kit_string& other)
{
    append(other);
    return *this;
}

Kit_string& Kit_string::operator+=(const Kit_string& other)
{
    *this = *this + other;
    return *this;
}

void Kit_string::append_int(int value, bool isUnsigned)
{
    Kit_string number;
    number.FromInt(value, isUnsigned);
    append(number);
}

Kit_string operator+(const Kit_string& left, const Kit_string& right)
{
    // A null left side returns right unchanged, so null + empty is empty, while append() would
    // give null.
    if (left.IsNull()) return right;
    Kit_string result(left);
    result.append(right);
    return result;
}

int Kit_string::find(const Kit_string& pattern) const
{
    if (m_wide == nullptr || pattern.m_length == 0) return -1;
    for (int i = 0; i + pattern.m_length <= m_length; ++i) {
        if (Kit_WideCompareN(m_wide + i, pattern.m_wide, pattern.m_length) == 0) return i;
    }
    return -1;
}

int Kit_string::CountOccurrences(const Kit_string& pattern) const
{
    // The pattern must not be empty, as the loop would then advance by 0 and never end. The answer
    // is -1 here, not 0.
    if (m_wide == nullptr || pattern.m_length == 0) return -1;
    int count = 0;
    for (int i = 0; i + pattern.m_length <= m_length;) {
        if (Kit_WideCompareN(m_wide + i, pattern.m_wide, pattern.m_length) == 0) {
            ++count;
            // Skips the whole match, so overlapping matches are not counted: "aaa" holds "aa"
            // once.
            i += pattern.m_length;
        } else {
            ++i;
        }
    }
    return count;
}

int Kit_string::find(char16_t c) const
{
    for (int i = 0; i < m_length; ++i) {
        if (m_wide[i] == c) return i;
    }
    return -1;
}

int Kit_string::rfind(char16_t c) const
{
    for (int i = m_length - 1; i >= 0; --i) {
        if (m_wide[i] == c) return i;
    }
    return -1;
}

// Does no range check; callers ensure that start and count lie inside a non-null text. A count of
// 0 gives empty text, not null.
Kit_string Kit_string::Slice(int start, int count) const
{
    Kit_string result;
    result.Adopt(CopyUnits(m_wide + start, count), count);
    return result;
}

// The four cutting methods differ in whether unit i is kept. For "a.b" and i = 1, left gives "a.",
// left_excl "a", right ".b" and mid "b". An index out of range, such as the -1 of a failed find(),
// gives null.
Kit_string Kit_string::left(int i) const
{
    return (i < 0 || i >= m_length) ? Kit_string() : Slice(0, i + 1);
}

Kit_string Kit_string::left_excl(int i) const
{
    return (i < 0 || i >= m_length) ? Kit_string() : Slice(0, i);
}

Kit_string Kit_string::right(int i) const
{
    return (i < 0 || i >= m_length) ? Kit_string() : Slice(i, m_length - i);
}

Kit_string Kit_string::mid(int i) const
{
    return (i < 0 || i >= m_length) ? Kit_string() : Slice(i + 1, m_length - i - 1);
}

// The part is cut before out is assigned, so out may be this string.
void Kit_string::LeftOf(int i, Kit_string& out) const { out = left_excl(i); }

void Kit_string::RightOf(int i, Kit_string& out) const { out = mid(i); }

Kit_string Kit_string::Substring(unsigned pos, unsigned n) const
{
    // Added in 64 bits so that pos + n cannot wrap. The end may pass the text by one unit: for
    // "abc" and pos 1, n = 3 gives "bc" and n = 4 gives null.
    unsigned long long end = static_cast<unsigned long long>(pos) + n;
    if (m_wide == nullptr || pos > static_cast<unsigned>(m_length) ||
        end > static_cast<unsigned long long>(m_length) + 1) {
        return Kit_string();
    }
    int count = static_cast<int>(end > static_cast<unsigned>(m_length) ? m_length - pos : n);
    return Slice(static_cast<int>(pos), count);
}

void Kit_string::Split(const Kit_string& delimiters, Kit_tab<Kit_string>& tokens) const
{
    tokens.clear();
    if (m_wide == nullptr || delimiters.m_wide == nullptr) return;
    int start = 0;
    // Runs one step past the last unit so that the final token is stored too. Empty tokens are
    // dropped: "a,,b" split at "," gives "a" and "b".
    for (int i = 0; i <= m_length; ++i) {
        if (i < m_length && delimiters.find(m_wide[i]) < 0) continue;
        if (i > start) tokens.push_back(Slice(start, i - start));
        start = i + 1;
    }
}

// Works in place and returns 1 whether or not a unit was changed.
int Kit_string::replace(char16_t from, char16_t to)
{
    for (int i = 0; i < m_length; ++i) {
        if (m_wide[i] == from) m_wide[i] = to;
    }
    return 1;
}

int Kit_string::RemoveChar(char16_t c)
{
    if (m_length == 0) return 0;
    // Sized for the case that nothing is removed. If every unit goes, the result is empty, not
    // null.
    char16_t* buffer = NewBuffer(m_length);
    int kept = 0;
    for (int i = 0; i < m_length; ++i) {
        if (m_wide[i] != c) buffer[kept++] = m_wide[i];
    }
    buffer[kept] = 0;
    Adopt(buffer, kept);
    return 0;
}

void Kit_string::clear() noexcept
{
    delete[] m_wide;
    delete[] m_narrow;
    m_wide = nullptr;
    m_narrow = nullptr;
    m_length = 0;
}

// Fails only for null, leaving out untouched. Text without leading digits succeeds with 0, and
// digits stop at the first other character, so "12abc" gives 12.
Kit_StatusValue Kit_string::ToInt(int& out) const
{
    if (m_wide == nullptr) return Kit_StatusValue(-1);
    const char* s = c_str();
    while (IsCSpace(*s)) ++s;
    bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    long long value = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        // Saturate rather than overflow on absurdly long digit runs.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*s - '0');
    }
    if (negative) value = -value;
    // Clamps to the int range: "99999999999" ends as INT_MAX, while "-2147483648" fits exactly.
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    out = static_cast<int>(value);
    return Kit_StatusValue::ok();
}

// Takes ownership of a terminated buffer made with new[]. It must not be the string's current
// buffer, which clear() frees first.
void Kit_string::Adopt(char16_t* buffer, int length) noexcept
{
    clear();
    m_wide = buffer;
    m_length = length;
}
