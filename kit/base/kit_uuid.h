#pragma once
// Kit_UUID: an identifier of four 32-bit integers; all zero means none.

#include <cstdint>

class Kit_UUID {
public:
    Kit_UUID() = default;
    Kit_UUID(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) : m_parts{a, b, c, d}
    {
    }

    // Component i; an index above 3 (compared unsigned) gives component 3.
    std::int32_t& operator[](int i) { return m_parts[Clamp(i)]; }
    std::int32_t operator[](int i) const { return m_parts[Clamp(i)]; }

    int SetNull();
    bool IsNull() const;
    // The components compared in order as signed integers: -1, 0 or 1.
    int compare(const Kit_UUID& other) const;
    bool operator<(const Kit_UUID& other) const { return compare(other) < 0; }
    bool operator==(const Kit_UUID& other) const { return compare(other) == 0; }

private:
    static unsigned Clamp(int i)
    {
        return static_cast<unsigned>(i) > 3u ? 3u : static_cast<unsigned>(i);
    }

    std::int32_t m_parts[4] = {0, 0, 0, 0};
};
