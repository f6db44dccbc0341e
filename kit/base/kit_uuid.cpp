/*
 * Clears, tests and orders four-part identifiers; the first differing component decides, so (0, 5,
 * 0, 0) sorts above (0, -1, 9, 9).
 */
#include "kit/base/kit_uuid.h"

int Kit_UUID::SetNull()
{
    for (std::int32_t& part : m_parts) part = 0;
    return 0;
}

bool Kit_UUID::IsNull() const
{
    return m_parts[0] == 0 && m_parts[1] == 0 && m_parts[2] == 0 && m_parts[3] == 0;
}

int Kit_UUID::compare(const Kit_UUID& other) const
{
    for (int i = 0; i < 4; ++i) {
        if (m_parts[i] != other.m_parts[i]) return m_parts[i] < other.m_parts[i] ? -1 : 1;
    }
    return 0;
}
