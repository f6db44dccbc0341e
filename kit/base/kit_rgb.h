#pragma once
// Kit_RGB: a colour of four integers red, green, blue, alpha; all -1 means
// no colour.

#include <cstdint>

class Kit_RGB {
public:
    Kit_RGB() = default;
    Kit_RGB(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha)
        : m_parts{red, green, blue, alpha}
    {
    }

    // Component 0 (red) to 3 (alpha); throws "Out Of Range" for any other.
    std::int32_t& operator[](int i);
    std::int32_t operator[](int i) const;

    std::int32_t red() const { return m_parts[0]; }
    std::int32_t green() const { return m_parts[1]; }
    std::int32_t blue() const { return m_parts[2]; }
    std::int32_t alpha() const { return m_parts[3]; }

    // The same object, or all four components equal.
    bool IsEqual(const Kit_RGB& other) const;
    bool operator==(const Kit_RGB& other) const { return IsEqual(other); }
    // All four components -1.
    bool IsUnset() const;

private:
    std::int32_t m_parts[4] = {-1, -1, -1, -1};
};
