#pragma once
// Kit_BitArray: a growable array of bits, least significant bit first in each
// byte. It always holds at least count / 8 + 1 bytes.

#include <cstdint>
#include <vector>

class Kit_BitArray {
public:
    explicit Kit_BitArray(std::uint32_t count = 0);

    void resize(std::uint32_t count);
    // Bit i as 0 or 1. Throws "Out Of Range" unless i is below the count.
    int test(std::uint32_t i) const;
    // Sets bit i when value is non-zero, clears it otherwise. Throws "Out Of
    // Range" unless i is below the count.
    void set(std::uint32_t i, int value);
    void push_back(int value);

    std::uint32_t count() const { return m_count; }
    std::uint32_t byteCount() const { return static_cast<std::uint32_t>(m_bytes.size()); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_count;
};
