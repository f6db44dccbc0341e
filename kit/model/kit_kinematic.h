#pragma once
// Kit_Kinematic: the kinematics model of the product being read, one per
// process, made current by the kinematics readers and handed out by the
// kinematics node of the root component. The kit reads no mechanism yet, so
// nothing makes one current in a read: a kinematics node finds none.

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_Kinematic : public Kit_Entity {
public:
    static constexpr int kClassId = kitClassKinematic;

    static Kit_SmartPtr<Kit_Kinematic> Create();
    // The current object, null when none.
    static Kit_SmartPtr<Kit_Kinematic> GetCurrent();
    static void SetCurrent(const Kit_SmartPtr<Kit_Kinematic>& kinematic);
    // Forgets the current object; 0 (also when none was current).
    static Kit_StatusValue Release();

    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    // A kinematics model is not placed.
    Kit_ErrorStatus Transform(const Kit_transfo&) override { return kitNoError; }
    Kit_Entity* Clone() const override { return new Kit_Kinematic(*this); }
};
