/*
 * Builds display texts from printf-style formats whose conversions are checked at run time. Parse
 * cuts a format into conversions, and Matching accepts them only if they agree with the arguments
 * in count and kind. FormatMessageText then prints the conversions one at a time, each with its
 * own snprintf call, and copies the literal pieces between them. When Matching gives nothing, the
 * format is kept unchanged and the arguments are appended as plain text.
 */
#include "plugin/shell/message_format.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "plugin/shell/c_locale_scope.h"

namespace {

// Widths and precisions beyond this are not a text's business.
constexpr int kMaxWidth = 512;

enum class ArgKind { Integer, Double, String };

struct Conversion {
    std::size_t begin = 0;  // the '%'
    std::size_t end = 0;    // one past the conversion character
    std::string spec;       // flags, width and precision, without length
    char conversion = 0;
    ArgKind kind = ArgKind::Integer;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads digits at pos; false when they exceed the limit.
bool Digits(std::string_view format, std::size_t& pos, std::string& spec)
{
    int value = 0;
    while (pos < format.size() && IsDigit(format[pos])) {
        value = value * 10 + (format[pos] - '0');
        // Checking after each digit keeps value small, so a long run of digits cannot overflow the
        // int: "513" fails at its third digit. No digits at all is accepted, which lets "%d" and
        // "%.f" through.
        if (value > kMaxWidth) return false;
        spec += format[pos++];
    }
    return true;
}

// The conversions of format, or nothing when one is not allowed.
std::optional<std::vector<Conversion>> Parse(std::string_view format)
{
    std::vector<Conversion> conversions;
    std::size_t pos = 0;
    while ((pos = format.find('%', pos)) != std::string_view::npos) {
        Conversion c;
        c.begin = pos++;
        // A doubled percent sign yields no conversion and takes no argument; Unescape reduces it
        // later.
        if (pos < format.size() && format[pos] == '%') {
            ++pos;
            continue;
        }
        while (pos < format.size() &&
               std::string_view("-+ #0").find(format[pos]) != std::string_view::npos) {
            c.spec += format[pos++];
        }
        if (!Digits(format, pos, c.spec)) return std::nullopt;
        if (pos < format.size() && format[pos] == '.') {
            c.spec += format[pos++];
            if (!Digits(format, pos, c.spec)) return std::nullopt;
        }
        // Length modifiers are skipped and left out of spec, because Convert adds the one that
        // fits the stored 64-bit number.
        while (pos < format.size() &&
               std::string_view("hlLqjzt").find(format[pos]) != std::string_view::npos) {
            ++pos;
        }
        // A text that ends inside a conversion, such as "100%", is refused as a whole.
        if (pos >= format.size()) return std::nullopt;
        c.conversion = format[pos++];
        switch (c.conversion) {
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
            case 'o':
            case 'c':
                c.kind = ArgKind::Integer;
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
                c.kind = ArgKind::Double;
                break;
            case 's':
                c.kind = ArgKind::String;
                break;
            default:
                return std::nullopt;  // %n, %p, '*' and the like
        }
        c.end = pos;
        conversions.push_back(std::move(c));
    }
    return conversions;
}

ArgKind KindOf(const FormatArg& arg)
{
    // The indexes follow the order of the variant's alternatives in FormatArg; reordering those
    // means changing this switch too.
    switch (arg.Value().index()) {
        case 0:
            return ArgKind::Integer;
        case 1:
            return ArgKind::Double;
        default:
            return ArgKind::String;
    }
}

std::optional<std::vector<Conversion>> Matching(std::string_view format,
                                                std::initializer_list<FormatArg> args)
{
    std::optional<std::vector<Conversion>> conversions = Parse(format);
    if (!conversions || conversions->size() != args.size()) return std::nullopt;
    auto arg = args.begin();
    for (const Conversion& c : *conversions) {
        // The counts were compared above, so arg cannot run past the end here.
        if (c.kind != KindOf(*arg++)) return std::nullopt;
    }
    return conversions;
}

template <typename T>
std::string Print(const std::string& format, T value)
{
    // The first call only measures. The buffer gets one more byte for the terminating zero, which
    // the final resize drops again.
    const int size = std::snprintf(nullptr, 0, format.c_str(), value);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), value);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// The C type handed to Print must fit the rebuilt format: int for 'c', long long after "ll". For
// "%-5ld" and 42, spec is "-5", the format becomes "%-5lld" and the result is "42" with three
// blanks after it.
std::string Convert(const Conversion& c, const FormatArg& arg)
{
    const std::string head = "%" + c.spec;
    if (const auto* number = std::get_if<std::int64_t>(&arg.Value())) {
        if (c.conversion == 'c') return Print(head + "c", static_cast<int>(*number));
        return Print(head + "ll" + c.conversion, static_cast<long long>(*number));
    }
    if (const auto* number = std::get_if<double>(&arg.Value())) {
        return Print(head + c.conversion, *number);
    }
    return Print(head + "s", std::get<std::string>(arg.Value()).c_str());
}

std::string Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Skips the second sign of a pair, so "50%% done" becomes "50% done".
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
    return out;
}

std::string Plain(const FormatArg& arg)
{
    if (const auto* number = std::get_if<std::int64_t>(&arg.Value())) {
        return std::to_string(*number);
    }
    // With %g a double shows six significant digits: 0.1234567 becomes "0.123457".
    if (const auto* number = std::get_if<double>(&arg.Value())) return Print("%g", *number);
    return std::get<std::string>(arg.Value());
}

}  // namespace

bool FormatMatches(std::string_view format, std::initializer_list<FormatArg> args)
{
    return Matching(format, args).has_value();
}

std::string FormatMessageText(std::string_view format, std::initializer_list<FormatArg> args)
{
    // Declared before the branch so that it covers Plain in the fallback as well as Convert.
    CLocaleScope c_locale;
    const std::optional<std::vector<Conversion>> conversions = Matching(format, args);
    // In this fallback "%d files" with the text "abc" gives "%d files abc", and doubled percent
    // signs stay doubled.
    if (!conversions) {
        std::string out(format);
        for (const FormatArg& arg : args) out += " " + Plain(arg);
        return out;
    }
    std::string out;
    std::size_t done = 0;
    auto arg = args.begin();
    for (const Conversion& c : *conversions) {
        // For "Layer %s: %d%%" with "A" and 3, the literal pieces are "Layer ", ": " and, after
        // the loop, "%%", giving "Layer A: 3%".
        out += Unescape(format.substr(done, c.begin - done));
        out += Convert(c, *arg++);
        done = c.end;
    }
    out += Unescape(format.substr(done));
    return out;
}
