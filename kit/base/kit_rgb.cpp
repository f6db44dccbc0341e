/*
 * Gives bounds-checked access to the four colour components and compares colours component by
 * component.
 */
#include "kit/base/kit_rgb.h"

#include "kit/base/kit_exception.h"

std::int32_t& Kit_RGB::operator[](int i)
{
    // The unsigned cast turns -1 into 4294967295, so one comparison rejects negative indices too.
    if (static_cast<unsigned>(i) > 3u) Kit_ThrowOutOfRange();
    return m_parts[i];
}

std::int32_t Kit_RGB::operator[](int i) const
{
    if (static_cast<unsigned>(i) > 3u) Kit_ThrowOutOfRange();
    return m_parts[i];
}

bool Kit_RGB::IsEqual(const Kit_RGB& other) const
{
    if (this == &other) return true;
    for (int i = 0; i < 4; ++i) {
        if (m_parts[i] != other.m_parts[i]) return false;
    }
    return true;
}

bool Kit_RGB::IsUnset() const { return IsEqual(Kit_RGB()); }
