/*
 * Formats text in the manner of printf from a checked argument list, into a buffer of fixed size.
 * The main function loads the number settings, switches to the C locale and walks the format:
 * plain text goes straight to Output, and a conversion is split into flags, an optional size
 * letter and a type letter. Converter takes the next argument, checks its kind and passes a
 * rebuilt pattern to snprintf. The extra letters r and k use the precision kept in the shared
 * model state. A conversion that does not fit adds no text, and formatting goes on.
 */
#include "kit/model/kit_number_format.h"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/model/kit_model_state.h"
#include "kit/model/kit_read_options.h"

namespace {

// Widths and precisions beyond this come from no sensible format.
constexpr long kMaxFieldNumber = 400;
constexpr std::size_t kMaxSpec = 24;
// Room for one converted piece with its terminator. A double printed with f has at most 309 digits
// before the point, so with 400 decimals, sign and point it comes to 711 characters.
constexpr std::size_t kPieceSize = 1024;

// Number formatting follows the C locale whatever the process locale is.
class CLocaleScope {
public:
    // uselocale changes the calling thread only. If newlocale fails, c_ is null and formatting
    // goes on in the current locale.
    CLocaleScope() : c_(newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
    {
        if (c_) previous_ = uselocale(c_);
    }
    ~CLocaleScope()
    {
        if (!c_) return;
        // The old locale must be back in use before c_ is freed, as freeing a locale still in use
        // is undefined.
        uselocale(previous_);
        freelocale(c_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t c_;
    locale_t previous_ = locale_t(nullptr);
};

// Appends to the caller's buffer and keeps it terminated; text beyond the room is dropped. With
// capacity 8, appending five and then five characters stores 7 and the terminator.
class Output {
public:
    Output(char* out, std::size_t capacity) : out_(out), capacity_(capacity)
    {
        if (capacity_ > 0) out_[0] = '\0';
    }
    void Append(std::string_view text)
    {
        // Without this test, capacity_ - 1 would wrap round to a huge room.
        if (capacity_ == 0) return;
        const std::size_t room = capacity_ - 1 - length_;
        const std::size_t n = text.size() < room ? text.size() : room;
        std::memcpy(out_ + length_, text.data(), n);
        length_ += n;
        out_[length_] = '\0';
    }
    std::size_t length() const { return length_; }

private:
    char* out_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

// Flags, width and precision only: no '*' that would read an argument.
bool spec_is_safe(std::string_view spec)
{
    if (spec.size() > kMaxSpec) return false;
    long number = 0;
    for (char c : spec) {
        if (c >= '0' && c <= '9') {
            number = number * 10 + (c - '0');
            // Refusing inside the loop also keeps number from overflowing on a long run of digits.
            if (number > kMaxFieldNumber) return false;
            continue;
        }
        number = 0;
        if (!std::strchr("-+ #.", c)) return false;
    }
    return true;
}

// The type of the value must be the one the pattern names, which Convert ensures with its casts. A
// result longer than 1023 characters is cut.
template <class T>
std::string format_one(const std::string& pattern, T value)
{
    char piece[kPieceSize];
    std::snprintf(piece, sizeof piece, pattern.c_str(), value);
    return piece;
}

std::string with_precision(const char* pattern, int precision, double value)
{
    char format[32];
    // The first pass writes the precision into the pattern: %%.%dlf with 10 becomes %.10lf, which
    // is then applied to the value.
    std::snprintf(format, sizeof format, pattern, precision);
    return format_one(format, value);
}

// 1.5e+005 becomes 1.5e+05: a three-digit exponent loses its leading zero.
std::string drop_exponent_zero(std::string text)
{
    const std::size_t e = text.find_first_of("eE");
    if (e == std::string::npos || e + 2 >= text.size()) return text;
    const std::size_t digits = e + 2;
    // In 1.5e+005 three digits follow the sign and the first is 0, so it goes; 1.5e+05 has only
    // two and 1.5e+100 starts with 1, so both stay.
    if (text.size() - digits > 2 && text[digits] == '0') text.erase(digits, 1);
    return text;
}

std::string format_r(double value)
{
    const Kit_ModelState& state = kit_model_state();
    if (state.numberFormatFlag != 0)
        return drop_exponent_zero(with_precision("%%.%de", state.numberFormatPrecision, value));
    return with_precision("%%.%dlf", state.numberFormatPrecision, value);
}

std::string format_k(double value)
{
    std::string text = with_precision("%%.%dlf", kit_model_state().numberFormatPrecision, value);
    // With precision 10, 1234567890.5 gives 21 characters and comes out as 1.234568e+09. The
    // number is read back from the rounded text, and strtod needs the C locale to accept its
    // point.
    if (text.size() > 20) return format_one("%e", std::strtod(text.c_str(), nullptr));
    const std::size_t dot = text.find('.');
    const bool exponent = text.find_first_of("eE") != std::string::npos;
    if (dot != std::string::npos && !exponent) {
        // One digit stays after the point: 2.5000000000 becomes 2.5 and 3.0000000000 becomes 3.0.
        std::size_t end = text.size();
        while (end > dot + 2 && text[end - 1] == '0') --end;
        text.resize(end);
    }
    // At precision 10, -1e-12 is printed as -0.0000000000 and trimmed to -0.0; the sign is dropped
    // here.
    if (text == "-0.0") text = "0.0";
    return text;
}

void load_number_settings()
{
    Kit_ModelState& state = kit_model_state();
    // A precision other than 0 means the settings are loaded, and later changes to the options go
    // unseen until reset puts the 0 back. A configured precision of 0 is read again on every call.
    if (state.numberFormatPrecision != 0) return;
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    state.numberFormatPrecision = options ? options->numberFormatPrecision : 10;
    state.numberFormatFlag = options ? options->numberFormatFlag : 0;
}

class Converter {
public:
    explicit Converter(std::span<const Kit_FormatArg> args) : args_(args) {}

    // Formats one conversion; the empty text when the argument does not fit.
    std::string Convert(std::string_view spec, std::string_view letters)
    {
        const std::string head = "%" + std::string(spec);
        // Taken before any check, so an argument of the wrong kind is used up and the following
        // conversions keep their places.
        const Kit_FormatArg* arg = Next();
        if (!arg) return {};
        const char last = letters.back();
        const char size = letters.size() == 2 ? letters.front() : '\0';
        switch (last) {
            case 'd':
            case 'i':
                if (!arg->IsInteger()) return {};
                if (size == 'h') return format_one(head + "hd", short(arg->AsSigned()));
                if (size == 'l') return format_one(head + "ld", long(arg->AsSigned()));
                return format_one(head + "d", int(arg->AsSigned()));
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                if (!arg->IsInteger()) return {};
                const std::string conv(1, last);
                if (size == 'h')
                    return format_one(head + "h" + conv, static_cast<unsigned short>(arg->AsUnsigned()));
                if (size == 'l')
                    return format_one(head + "l" + conv, static_cast<unsigned long>(arg->AsUnsigned()));
                return format_one(head + conv, unsigned(arg->AsUnsigned()));
            }
            case 'f':
            case 'e':
            case 'g': {
                if (arg->kind() != Kit_FormatArg::Kind::Floating) return {};
                if (size == 'L') return format_one(head + "L" + last, arg->AsFloating());
                return format_one(head + last, double(arg->AsFloating()));
            }
            case 's':
                if (arg->kind() != Kit_FormatArg::Kind::Text) return {};
                return format_one(head + "s", std::string(arg->AsText()).c_str());
            case 'c':
                if (!arg->IsInteger()) return {};
                return std::string(1, char(arg->AsSigned()));
            case 'p':
                if (arg->kind() != Kit_FormatArg::Kind::Pointer) return {};
                return format_one("%p", arg->AsPointer());
            case 'r':
                if (arg->kind() != Kit_FormatArg::Kind::Floating) return {};
                return format_r(double(arg->AsFloating()));
            case 'k':
                if (arg->kind() != Kit_FormatArg::Kind::Floating) return {};
                return format_k(double(arg->AsFloating()));
            default:
                // Any other letter prints an integer argument as one character; flags and width
                // are ignored, as for c, p, r and k.
                if (!arg->IsInteger()) return {};
                return std::string(1, char(int32_t(arg->AsSigned())));
        }
    }

private:
    const Kit_FormatArg* Next() { return next_ < args_.size() ? &args_[next_++] : nullptr; }

    std::span<const Kit_FormatArg> args_;
    std::size_t next_ = 0;
};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The letter pairs that a size prefix may form; any other pair formats nothing.
bool sized_pair_known(char size, char letter)
{
    switch (size) {
        case 'h':
            return std::strchr("dihou", letter) != nullptr;
        case 'l':
            return std::strchr("dufeg", letter) != nullptr;
        case 'L':
            return std::strchr("efg", letter) != nullptr;
        default:
            return false;
    }
}

}  // namespace

std::size_t kit_format_number_args(char* out, std::size_t capacity, const char* format,
                                   std::span<const Kit_FormatArg> args)
{
    // Built before the null test, so that a buffer with room holds an empty string even then.
    Output output(out, capacity);
    if (!format) return 0;
    load_number_settings();
    CLocaleScope cLocale;
    Converter converter(args);
    const std::string_view text(format);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t percent = text.find('%', i);
        output.Append(text.substr(i, percent == std::string_view::npos ? text.npos : percent - i));
        if (percent == std::string_view::npos) break;
        if (percent + 1 < text.size() && text[percent + 1] == '%') {
            output.Append("%");
            i = percent + 2;
            continue;
        }
        std::size_t letter = percent + 1;
        while (letter < text.size() && !is_letter(text[letter])) ++letter;
        // A percent sign with no letter after it ends the output: a format of 50% gives 50.
        if (letter >= text.size()) break;
        const std::string_view spec = text.substr(percent + 1, letter - percent - 1);
        std::string_view letters = text.substr(letter, 1);
        i = letter + 1;
        const char first = text[letter];
        if (first == 'h' || first == 'l' || first == 'L') {
            if (i >= text.size()) break;
            letters = text.substr(letter, 2);
            ++i;
            if (!sized_pair_known(first, letters[1])) continue;
        }
        if (!spec_is_safe(spec)) {
            converter.Convert("", "c");  // the argument is still used up
            continue;
        }
        output.Append(converter.Convert(spec, letters));
    }
    // The length after any cutting, without the terminator; unlike snprintf it does not tell how
    // long the full text would be.
    return output.length();
}
