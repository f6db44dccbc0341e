#pragma once
// Kit_MaterialLibrary: a library of materials (a .CATMaterial document):
// its own parameters ("CurrentTabPage") and its families, the tab pages of
// the library, each an ordered map of materials keyed by their position in
// the family.

#include <map>
#include <vector>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/model/kit_material.h"

class Kit_MaterialLibrary : public Kit_Object {
public:
    static constexpr int kClassId = kitClassMaterialLibrary;

    using Family = std::map<int, Kit_SmartPtr<Kit_material>>;

    Kit_MaterialLibrary();
    ~Kit_MaterialLibrary() override;
    Kit_MaterialLibrary(const Kit_MaterialLibrary&) = delete;
    Kit_MaterialLibrary& operator=(const Kit_MaterialLibrary&) = delete;

    static Kit_SmartPtr<Kit_MaterialLibrary> Create();
    static Kit_MaterialLibrary* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    Kit_string name;
    std::vector<g5r_MaterialParam> params;
    // Only families that hold at least one material.
    std::vector<Family> families;
};
