#include "kit/product/g5r_brep_reference_decoders.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The byte of the pair at the front of text; false without a full pair.
bool FrontByte(std::u16string_view text, std::uint8_t& byte)
{
    if (text.size() < 2) return false;
    const int value = 16 * (static_cast<int>(text[0]) - 'A') + (static_cast<int>(text[1]) - 'A');
    byte = static_cast<std::uint8_t>(value & 0xFF);
    return true;
}

// Appends the character of the pair at the front of text (nothing for byte
// 0) and drops the pair; a lone last letter is dropped without a character.
void TakeCharacter(std::u16string_view& text, std::u16string& out)
{
    out += g5r_brep_decode_pair_quiet(text);
    text.remove_prefix(text.size() < 2 ? text.size() : 2);
}

std::u16string Decimal(std::int64_t value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The value of the first count pairs: a signed byte for 1, a 32-bit
// little-endian signed integer for 4; missing pairs count as 0.
std::int32_t LetterValue(std::u16string_view text, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        std::uint8_t byte = 0;
        if (text.size() >= 2) FrontByte(text, byte);
        text.remove_prefix(text.size() < 2 ? text.size() : 2);
        value |= static_cast<std::uint32_t>(byte) << (8 * i);
    }
    if (count == 1) return static_cast<std::int8_t>(value & 0xFF);
    return static_cast<std::int32_t>(value);
}

std::u16string LetterInt(std::u16string_view text, int count)
{
    if (count != 1 && count != 4) return {};
    return Decimal(LetterValue(text, count)) + u' ';
}

void Drop(std::u16string_view& text, std::size_t count)
{
    text.remove_prefix(count < text.size() ? count : text.size());
}

// After a "$" of the document-root form: ten integers, or more when the
// third says so, each eight pairs whose characters are themselves a letter
// group. A group cut short by the end of the text still counts (its
// missing bytes 0), and uses the text up.
void TakeDollarIntegers(std::u16string_view& text, std::u16string& out)
{
    std::int64_t count = 10;
    for (std::int64_t index = 0; index < count && !text.empty(); ++index) {
        std::u16string group;
        for (int pair = 0; pair < 8 && !text.empty(); ++pair) TakeCharacter(text, group);
        const std::int32_t value = LetterValue(group, 4);
        out += Decimal(value) + u' ';
        // The third integer counts the entries that follow; the text
        // bounds the loop whatever it says.
        if (index == 2 && value > 2) count += static_cast<std::int64_t>(value) - 2;
    }
}

}  // namespace

std::u16string g5r_brep_decode_pair(std::u16string_view text)
{
    std::uint8_t byte = 0;
    if (!FrontByte(text, byte) || byte == 0) return {};
    return std::u16string(1, static_cast<char16_t>(byte));
}

std::u16string g5r_brep_decode_pair_quiet(std::u16string_view text)
{
    return g5r_brep_decode_pair(text);
}

std::u16string g5r_brep_decode_letter_int(const std::u16string& text, int count)
{
    return LetterInt(text, count);
}

std::u16string g5r_hex_digit_text(int value)
{
    if (value < 0) return Decimal(value);
    if (value > 15) return {};
    return std::u16string(1, static_cast<char16_t>(value < 10 ? '0' + value : 'A' + value - 10));
}

std::u16string g5r_decode_geometry_reference(const std::u16string& letters)
{
    // Ten letters are an element name kept as it is, not a number and text.
    if (letters.size() == 10) return letters;
    if (letters.size() < 9) return {};
    std::u16string_view rest(letters);
    std::u16string result = LetterInt(rest, 4);
    Drop(rest, 8);
    while (!rest.empty()) TakeCharacter(rest, result);
    return result;
}

std::u16string g5r_decode_docroot_reference(const std::u16string& letters)
{
    std::u16string_view rest(letters);
    std::u16string result = LetterInt(rest, 1);
    Drop(rest, 2 + 8);
    if (rest.empty()) return result;
    std::u16string tag;
    for (int pair = 0; pair < 6 && !rest.empty(); ++pair) TakeCharacter(rest, tag);
    result += tag;
    if (tag == u"CATSol") {
        for (int pair = 0; pair < 3 && !rest.empty(); ++pair) TakeCharacter(rest, result);
        result += u' ';
        for (; rest.size() >= 8; Drop(rest, 8)) result += LetterInt(rest, 4);
        return result;
    }
    while (!rest.empty()) {
        const std::size_t before = result.size();
        TakeCharacter(rest, result);
        if (result.size() > before && result.back() == u'$') TakeDollarIntegers(rest, result);
    }
    return result;
}
