/*
 * Keeps bits packed in a byte vector whose size stays at count / 8 + 1 through every change of the
 * count.
 */
#include "kit/base/kit_bit_array.h"

#include "kit/base/kit_exception.h"

Kit_BitArray::Kit_BitArray(std::uint32_t count) : m_bytes(count / 8 + 1, 0), m_count(count) {}

void Kit_BitArray::resize(std::uint32_t count)
{
    m_count = count;
    m_bytes.resize(count / 8 + 1, 0);
}

int Kit_BitArray::test(std::uint32_t i) const
{
    if (i >= m_count) Kit_ThrowOutOfRange();
    return (m_bytes[i / 8] >> (i % 8)) & 1;
}

void Kit_BitArray::set(std::uint32_t i, int value)
{
    if (i >= m_count) Kit_ThrowOutOfRange();
    auto mask = static_cast<std::uint8_t>(1u << (i % 8));
    if (value != 0) {
        m_bytes[i / 8] |= mask;
    } else {
        m_bytes[i / 8] &= static_cast<std::uint8_t>(~mask);
    }
}

void Kit_BitArray::push_back(int value)
{
    // Going from 7 to 8 bits needs 8 / 8 + 1 = 2 bytes, so the byte is added here.
    if (m_count % 8 == 7) m_bytes.push_back(0);
    // The count grows first because set rejects an index at or above it.
    ++m_count;
    set(m_count - 1, value);
}
