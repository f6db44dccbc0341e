#include "kit/assembly/g5r_kin_product_tree.h"

#include "kit/model/kit_component.h"
#include "kit/model/kit_kinematic.h"

// Stubs until the kinematics classes land: nothing is attached.
void g5r_asm_read_product_tree(int& status, const Kit_SmartPtr<Kit_Component>& /*root*/)
{
    status = Kit_Kinematic::GetCurrent() ? -1 : 0;
}

int g5r_kin_prune_mechanism_laws(Kit_Kinematic& /*kinematics*/) { return 0; }

int g5r_kin_mark_model_connectors(const std::string& /*path*/) { return 0; }
