// What a product-level spec object stands for: a product, a connector, a
// mechanism, a joint, a command, an assembly constraint, a parameter, a
// relation. The product, kinematics and annotation readers walk the spec
// objects of a product document and sort them with a kind code taken from
// the catalogue name and type number of each object's late type, with two
// fall-backs: an alias that begins "FixTogether", and membership in the
// product's component id list.
//
// Also the process-wide product reading state those readers share: the
// component id list (built from the root product's "_Component" links) and
// the root product id the owner search never returns.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/base/kit_status.h"

struct g5r_SpecObject;

// Kind codes of product-level spec objects; 0 for none. 9 and 16 are never
// given.
inline constexpr int g5r_kProductKindNone = 0;
inline constexpr int g5r_kProductKindMechanism = 1;         // "MechanismFeat"
inline constexpr int g5r_kProductKindJoint = 2;             // "Joint"
inline constexpr int g5r_kProductKindConnection = 3;        // "CONNECTION"
inline constexpr int g5r_kProductKindConnector = 4;         // "CONNECTOR"
inline constexpr int g5r_kProductKindConstraint = 5;        // "ConstraintASM"
inline constexpr int g5r_kProductKindCommand = 6;           // "Command"
inline constexpr int g5r_kProductKindParameter = 7;         // reals, lengths, angles, times
inline constexpr int g5r_kProductKindProduct = 8;           // "ASMPRODUCT", a part's root
inline constexpr int g5r_kProductKindFix = 10;              // "SpecFix"
inline constexpr int g5r_kProductKindJointList = 11;        // "JointList"
inline constexpr int g5r_kProductKindCstOrientation = 12;   // "CstAttr_Orientation"
inline constexpr int g5r_kProductKindConnectorFamily = 13;  // "CONNECTORSFAMILY"
inline constexpr int g5r_kProductKindCstSide = 14;          // "CstAttr_Side"
inline constexpr int g5r_kProductKindCstParallelism = 15;   // "CstAttr_Parallelism"
inline constexpr int g5r_kProductKindCommandList = 17;      // "CmdList"
inline constexpr int g5r_kProductKindCstReference = 18;     // "CstAttr_Reference"
inline constexpr int g5r_kProductKindFixTogether = 19;      // "AsmBloc", "FixTogether..." aliases
inline constexpr int g5r_kProductKindGeometry = 20;         // "ASMGEOMETRY"
inline constexpr int g5r_kProductKindCstMode = 21;          // "CstAttr_Mode"
inline constexpr int g5r_kProductKindBoolean = 22;          // "Boolean"
inline constexpr int g5r_kProductKindRelation = 23;         // "RelationExpFct" (a law)
inline constexpr int g5r_kProductKindSensor = 24;           // "KinematicData"
inline constexpr int g5r_kProductKindRelationSet = 25;      // "RelationSet"

// Process-wide product reading state, cleared by the product and
// kinematics clean-ups.
struct g5r_ProductSpecState {
    // The product's component ids: the root object first, then those the
    // "_Component" links reach, depth first, duplicates kept. Absent
    // (haveComponentIds false) until g5r_product_read_components_block
    // first succeeds.
    bool haveComponentIds = false;
    std::vector<std::int32_t> componentIds;
    // The id of the second object of the product container, set by the
    // product reader; the owner search never answers it. -1 until set.
    std::int32_t rootProductId = -1;

    void reset();
};
g5r_ProductSpecState& g5r_product_spec_state();

// The component id list, null while absent.
const std::vector<std::int32_t>* g5r_product_component_ids();
// Drops the component id list (absent again); the root product id stays.
void g5r_product_component_ids_free();
std::int32_t g5r_asm_root_product_id();
void g5r_asm_set_root_product_id(std::int32_t id);

// The kind code of a spec object (0 for a null object): its late type's
// (catalogue, type number) row, else 19 for an alias beginning
// "FixTogether", else 8 when its id is in the component id list, else 0.
int g5r_classify_product_spec(const g5r_SpecObject* object);

// The owner of an object, in the current spec reader: its owner id when
// that is a product (kind 8) other than the root product or a connector
// (kind 4); -1 otherwise. Real files write an object's owner last in its id
// list, after the number of the owner's attribute that holds it ([4, 16]:
// held by the fourth attribute of object 16), so only the last id names an
// object; reading the leading numbers as objects would hand connectors to
// whichever product happens to bear that id.
std::int32_t g5r_find_owner_product(const g5r_SpecObject* object);
// The same search under the name the constraint and connector readers use.
std::int32_t g5r_find_constraint_owner(const g5r_SpecObject* object);

// Climbs from an object to its product instance: while the object is not
// of kind 8 and has parents, moves to its owner; stops at a product, at an
// object without parents, or when the owner does not resolve or was met
// before on the climb. The object reached (the object itself when it
// cannot climb); null for a null object.
const g5r_SpecObject* g5r_climb_to_product(const g5r_SpecObject* object);

// Rebuilds the component id list from the spec stream of the document that
// holds the constraints container (the main one when there is none): the
// second object's id, then the ids its "_Component" links reach. The spec
// reader current before is current after. 0 (an empty list when the second
// object cannot be fetched); -1 (list untouched) when no main product or
// part reader can be selected; -1 (list emptied) when the stream has fewer
// than two objects.
Kit_StatusValue g5r_product_read_components_block();

// The ids reached from the object through "_Component" links, depth first,
// each target before its own components; an object's own links are not
// followed again below itself (a link that loops back is listed, not
// followed), the depth and the list length are bounded.
std::vector<std::int32_t> g5r_collect_component_ids(const g5r_SpecObject* object);
