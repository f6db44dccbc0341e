#include "kit/assembly/g5r_kin_connectors.h"

#include "kit/model/kit_connector.h"

void g5r_asm_read_connector(int& status, const g5r_SpecObject*, const Kit_SmartPtr<Kit_Kinematic>&,
                            std::int32_t, Kit_SmartPtr<Kit_Connector>& connector)
{
    connector.Clear();
    status = -1;
}

void g5r_asm_read_publications(int& status, const g5r_SpecObject*,
                               const Kit_SmartPtr<Kit_Kinematic>&, int,
                               Kit_SmartPtr<Kit_Connector>&, const Kit_string&)
{
    status = -1;
}
