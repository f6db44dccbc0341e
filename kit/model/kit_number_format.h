#pragma once
// printf-like formatting of numbers and texts into a bounded buffer, with two
// conversions of the kit's own: %r (fixed or exponent form by the read
// options) and %k (shortest fixed form). Formats come from the program; each
// argument carries its type, so a conversion never reads what was not given.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Kit_FormatArg {
public:
    enum class Kind { Signed, Unsigned, Floating, Text, Pointer };

    template <std::integral T>
    Kit_FormatArg(T value)  // NOLINT(google-explicit-constructor)
    {
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            signed_ = value;
        } else {
            kind_ = Kind::Unsigned;
            unsigned_ = value;
        }
    }
    template <std::floating_point T>
    Kit_FormatArg(T value) : kind_(Kind::Floating), floating_(static_cast<long double>(value))
    {
    }
    Kit_FormatArg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}
    Kit_FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
    Kit_FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    Kit_FormatArg(const void* pointer) : kind_(Kind::Pointer), pointer_(pointer) {}

    Kind kind() const { return kind_; }
    bool IsInteger() const { return kind_ == Kind::Signed || kind_ == Kind::Unsigned; }
    int64_t AsSigned() const { return kind_ == Kind::Unsigned ? int64_t(unsigned_) : signed_; }
    uint64_t AsUnsigned() const { return kind_ == Kind::Signed ? uint64_t(signed_) : unsigned_; }
    long double AsFloating() const { return floating_; }
    std::string_view AsText() const { return text_; }
    const void* AsPointer() const { return pointer_; }

private:
    Kind kind_;
    int64_t signed_ = 0;
    uint64_t unsigned_ = 0;
    long double floating_ = 0;
    std::string_view text_;
    const void* pointer_ = nullptr;
};

// Formats into out (capacity bytes, always terminated when capacity > 0) and
// returns the length written. A conversion whose argument is missing or of
// another kind appends nothing.
std::size_t kit_format_number_args(char* out, std::size_t capacity, const char* format,
                                   std::span<const Kit_FormatArg> args);

template <class... Args>
std::size_t kit_format_number(char* out, std::size_t capacity, const char* format,
                              const Args&... args)
{
    const std::array<Kit_FormatArg, sizeof...(Args)> list{Kit_FormatArg(args)...};
    return kit_format_number_args(out, capacity, format, list);
}

template <std::size_t N, class... Args>
std::size_t kit_format_number(char (&out)[N], const char* format, const Args&... args)
{
    return kit_format_number(out, N, format, args...);
}
