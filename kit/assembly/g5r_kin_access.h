#pragma once
// What every reader of a product's assembly features and kinematics shares:
// the reading state of one import (the component being read, the streams
// of the mechanisms and product containers, the entity key table; the root
// product's id is kept with the product kinds), the selection of those
// containers' spec readers, the search for the n-th mechanism or sensor,
// the entity keys that give every kinematics entity its id, the naming
// step each reader starts with, the path of a product component by its
// pre-order index, and the kind check of connectors that designate their
// own part.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"

struct g5r_SpecObject;
class Kit_Connector;
class Kit_ConnectorPart;

// Container stream types of the two containers the readers work on.
inline constexpr std::int32_t g5r_kMechanismsStreamType = 12;  // "BLOCK_MECHANISMS_CONT"
inline constexpr std::int32_t g5r_kProductStreamType = 2;      // "BLOCK_PROD_CONT"

// Product kinds of g5r_classify_product_spec that this file searches for.
inline constexpr int g5r_kKindMechanism = 1;
inline constexpr int g5r_kKindSensor = 24;

// Connector kinds set by the readers: the connector designates its own
// part (10), or the object of its first link (13).
inline constexpr int g5r_kConnectorOwnPart = 10;

// At most this many entity keys in one import; a key beyond gets id -1
// (reported), which callers take as unset.
inline constexpr int g5r_kKinKeyTableCap = 1 << 20;

// The reading state of one import, from the first kinematics read until
// g5r_kin_release.
struct g5r_KinReadState {
    // Pre-order index of the product component whose document is read; 0
    // is the root product.
    int componentIndex = 0;
    // Stream numbers stored by the last successful selections; -1 before.
    std::int32_t mechanismsStream = -1;
    std::int32_t productStream = -1;
    // The entity key table: keys by position, and positions by key. Absent
    // until g5r_kin_key_table_create.
    bool keyTableMade = false;
    std::vector<std::u16string> keys;
    std::unordered_map<std::u16string, int> keyPositions;
    int keyCap = g5r_kKinKeyTableCap;  // lowered by tests
    // The product node tree has been attached to the kinematics object.
    bool treeDone = false;

    void reset();
};

g5r_KinReadState& g5r_kin_state();

// A new, empty key table (the former one dropped); clears the tree flag.
void g5r_kin_key_table_create();

// Makes the spec reader of the current container's first stream of type 12
// (2) current and stores its number: 0, or -1 (nothing changed) when the
// container has no such stream or its spec data does not read (reported).
int g5r_kin_select_mechanisms_reader();
int g5r_asm_select_product_reader();

// The objects of the mechanisms container of product kind 1 (mechanism) or
// 24 (sensor), in id order, from one walk of the container, whose spec
// reader is made current; empty without such a container. Readers take the
// list once and go through it: a search for each n-th object would walk the
// container again for every n.
std::vector<g5r_SpecObject*> g5r_kin_mechanisms_objects_of_kind(int kind);

// The root product: the second object of the product container; its id
// becomes g5r_asm_root_product_id (kept with the product kinds). 0 and the
// object, or -1 and null.
int g5r_asm_read_root_product_id(g5r_SpecObject*& object);

// "<component index>_<document>_<object id>_".
Kit_string g5r_kin_make_entity_key(std::int32_t objectId, std::int32_t documentNumber);
// The key's position in the key table, appended when new; -1 when there is
// no table or the table is full.
int g5r_kin_key_index(const Kit_string& key);
// The key text at a position; a null text outside the table.
Kit_string g5r_kin_key_at(int position);
// The object-id field of the key at the part's id; empty when the part or
// its key is missing or the key has fewer fields.
Kit_string g5r_kin_key_object_id(const Kit_SmartPtr<Kit_ConnectorPart>& part);

// The naming step every reader starts with: the entity's id from the key
// of (object id, document number) and its name from the object's alias
// (empty without one). 0, or -1 (name empty, id -1) for a null object.
int g5r_kin_name_entity(const g5r_SpecObject* object, std::int32_t documentNumber, Kit_string& name,
                        int& id);

// The index of the n-th link (n from 1) of the object whose target resolves
// and has the product kind, with the target; -1 and null when none. The
// current spec document is the one before.
int g5r_spec_find_linked_object_of_kind(int kind, int n, const g5r_SpecObject* object,
                                        g5r_SpecObject*& target);
// The document number of link `index` of the object (the container its
// identifier names); -1 when there is no such link or container.
std::int32_t g5r_spec_link_document(const g5r_SpecObject* object, int index);

// The key names of the product tree's components from the root down to the
// component of that pre-order index; empty for an index outside the tree.
Kit_tab<Kit_string> g5r_asm_component_path(int index);
// The instance names of that path after the root, each followed by "/";
// empty for index 0 or an index outside the tree.
Kit_string g5r_asm_instance_path(int index);

// Gives the connector kind 10 when its shape id, in decimal, is the
// object-id field of its part's key, or when shapeId is not -1 and equals
// the connector's shape id. Always 0.
Kit_StatusValue g5r_kin_check_part_connector(const Kit_SmartPtr<Kit_Connector>& connector,
                                             int shapeId);

// Leaves a warning about a spec object the kinematics readers gave up on.
void g5r_kin_report(std::int64_t objectId, const std::string& reason);
