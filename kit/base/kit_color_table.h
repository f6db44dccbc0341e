#pragma once
// Kit_ColorTable: numbers the colours of a document. Ids count from 1 and stay
// unique; a colour added twice keeps its first id.

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_tab.h"

class Kit_ColorTable {
public:
    static constexpr int kNotFound = -9999;

    Kit_ColorTable() = default;

    void reset();
    // The id of the first equal colour in insertion order, or kNotFound.
    int Find(const Kit_RGB& colour) const;
    // The colour's id, adding it with the first free id from the next id on
    // when it is new.
    int AddRGB(const Kit_RGB& colour);
    // 0 and the colour of the id; kitErrorCannotCompute (output untouched)
    // when the table does not hold the id.
    Kit_ErrorStatus GetRGB(int id, Kit_RGB& colour) const;
    int GetCount() const { return static_cast<int>(m_ids.size()); }

private:
    Kit_tab<int> m_ids;
    Kit_tab<Kit_RGB> m_colours;
    Kit_tab<int> m_marks;
    int m_nextId = 1;
};
