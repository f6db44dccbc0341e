#pragma once
// Kit_Measure: the elements one measure of a document measures, as the
// document-tree nodes that stand for them and the geometry kind of each.

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"

class Kit_Node;

class Kit_Measure : public Kit_Object {
public:
    static constexpr int kClassId = 4027;

    Kit_Measure() = default;
    Kit_Measure(const Kit_Measure&) = delete;
    Kit_Measure& operator=(const Kit_Measure&) = delete;
    ~Kit_Measure() override;

    static Kit_SmartPtr<Kit_Measure> Create();
    bool IsKindOf(const int& classId) const override;

    // In selection order; an entry may be null when its element was not found.
    Kit_tab<Kit_SmartPtr<Kit_Node>> elementNodes;
    // The geometry kind name of each element, same order ("Unknown" when
    // none is known).
    Kit_tab<Kit_string> elementKinds;
};
