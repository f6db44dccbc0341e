/*
 * Creates measures behind a smart pointer, answers class-id queries for itself and its base, and
 * empties both element tables on destruction.
 */
#include "kit/properties/kit_measure.h"

#include "kit/model/kit_node.h"

Kit_Measure::~Kit_Measure()
{
    elementNodes.clear();
    elementKinds.clear();
}

Kit_SmartPtr<Kit_Measure> Kit_Measure::Create() { return Kit_SmartPtr<Kit_Measure>(new Kit_Measure); }

bool Kit_Measure::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Object::IsKindOf(classId);
}
