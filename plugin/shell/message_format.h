// printf-style formatting of texts that come from the message file. A text
// is used as a format only when its conversions are exactly the arguments
// the caller passes, in number and kind; otherwise it is shown as it stands
// with the arguments after it, so a wrong text can never read memory that
// was not passed. Numbers are formatted in the C locale.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

class FormatArg {
public:
    FormatArg(const char* text) : value_(std::string(text != nullptr ? text : "")) {}
    FormatArg(std::string text) : value_(std::move(text)) {}
    FormatArg(std::string_view text) : value_(std::string(text)) {}
    FormatArg(double number) : value_(number) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    FormatArg(T number) : value_(static_cast<std::int64_t>(number))
    {
    }

    const std::variant<std::int64_t, double, std::string>& Value() const { return value_; }

private:
    std::variant<std::int64_t, double, std::string> value_;
};

// True when format's conversions match args one to one (%% aside).
bool FormatMatches(std::string_view format, std::initializer_list<FormatArg> args);

std::string FormatMessageText(std::string_view format, std::initializer_list<FormatArg> args);
