#include "kit/model/kit_kinematic.h"

namespace {

// The one process-wide kinematics object (Release is its reset).
struct KinematicState {
    Kit_SmartPtr<Kit_Kinematic> current;
};

KinematicState& State()
{
    static KinematicState state;
    return state;
}

}  // namespace

Kit_SmartPtr<Kit_Kinematic> Kit_Kinematic::Create()
{
    return Kit_SmartPtr<Kit_Kinematic>(new Kit_Kinematic);
}

Kit_SmartPtr<Kit_Kinematic> Kit_Kinematic::GetCurrent() { return State().current; }

void Kit_Kinematic::SetCurrent(const Kit_SmartPtr<Kit_Kinematic>& kinematic)
{
    State().current = kinematic;
}

Kit_StatusValue Kit_Kinematic::Release()
{
    State().current.Clear();
    return 0;
}

bool Kit_Kinematic::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

Kit_Kinematic* Kit_Kinematic::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Kinematic>(object);
}

Kit_Entity* Kit_Kinematic::Clone() const { return new Kit_Kinematic(*this); }
