#include "kit/assembly/g5r_kin_access.h"

#include "kit/model/kit_connector.h"

void g5r_KinReadState::reset() { *this = g5r_KinReadState{}; }

g5r_KinReadState& g5r_kin_state()
{
    static g5r_KinReadState state;
    return state;
}

// TODO(kin-access): bodies follow the headers.
void g5r_kin_key_table_create() {}
int g5r_kin_select_mechanisms_reader() { return -1; }
int g5r_asm_select_product_reader() { return -1; }
int g5r_kin_find_mechanism_object(int, g5r_SpecObject*& object)
{
    object = nullptr;
    return -1;
}
int g5r_kin_find_sensor_object(int, g5r_SpecObject*& object)
{
    object = nullptr;
    return -1;
}
int g5r_asm_read_root_product_id(g5r_SpecObject*& object)
{
    object = nullptr;
    return -1;
}
Kit_string g5r_kin_make_entity_key(std::int32_t, std::int32_t) { return Kit_string(); }
int g5r_kin_key_index(const Kit_string&) { return -1; }
Kit_string g5r_kin_key_at(int) { return Kit_string(); }
Kit_string g5r_kin_key_object_id(const Kit_SmartPtr<Kit_ConnectorPart>&) { return Kit_string(); }
int g5r_kin_name_entity(const g5r_SpecObject*, std::int32_t, Kit_string& name, int& id)
{
    name = Kit_string("");
    id = -1;
    return -1;
}
int g5r_spec_find_linked_object_of_kind(int, int, const g5r_SpecObject*, g5r_SpecObject*& target)
{
    target = nullptr;
    return -1;
}
std::int32_t g5r_spec_link_document(const g5r_SpecObject*, int) { return -1; }
Kit_tab<Kit_string> g5r_asm_component_path(int) { return Kit_tab<Kit_string>(); }
Kit_string g5r_asm_instance_path(int) { return Kit_string(""); }
Kit_StatusValue g5r_kin_check_part_connector(const Kit_SmartPtr<Kit_Connector>&, int) { return 0; }
void g5r_kin_report(std::int64_t, const std::string&) {}
