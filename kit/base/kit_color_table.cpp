/*
 * Keeps ids, colours and marks in parallel tables, where one index addresses the same entry, so
 * the three must grow and be cleared together.
 */
#include "kit/base/kit_color_table.h"

void Kit_ColorTable::reset()
{
    m_ids.clear();
    m_colours.clear();
    m_marks.clear();
    m_nextId = 1;
}

int Kit_ColorTable::Find(const Kit_RGB& colour) const
{
    for (std::uint32_t i = 0; i < m_colours.size(); ++i) {
        if (m_colours[i].IsEqual(colour)) return m_ids[i];
    }
    return kNotFound;
}

int Kit_ColorTable::AddRGB(const Kit_RGB& colour)
{
    int id = Find(colour);
    if (id != kNotFound) return id;
    id = m_nextId;
    while (m_ids.find(id) >= 0) ++id;
    m_ids.push_back(id);
    m_colours.push_back(colour);
    m_marks.push_back(kNotFound);
    // This is the id just given, not the one after it; the search loop steps past it next time.
    // Starting empty, the first colour gets 1, and the second finds 1 taken and gets 2.
    m_nextId = id;
    return id;
}

Kit_ErrorStatus Kit_ColorTable::GetRGB(int id, Kit_RGB& colour) const
{
    int index = m_ids.find(id);
    if (index < 0) return kitErrorCannotCompute;
    colour = m_colours[static_cast<std::uint32_t>(index)];
    return kitNoError;
}
