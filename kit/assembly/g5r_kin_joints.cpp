/*
 * Turns joint objects of a spec document into Kit_KinJoint objects, following the joints they
 * couple. The entry point packs its arguments into one JointReading, which every nested reading
 * shares together with the stack of joints in progress. In Read mode a joint is looked up by id
 * and, if new, filled and registered; in Complete mode an existing joint of the mechanism is found
 * by name and gets its members. Both modes come back through ReadJoint for coupled joints. Parts,
 * connectors and constraints are taken from references first and from the object's links when
 * those give nothing.
 */
#include "kit/assembly/g5r_kin_joints.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kit/assembly/g5r_asm_constraints.h"
#include "kit/assembly/g5r_kin_access.h"
#include "kit/assembly/g5r_kin_connectors.h"
#include "kit/assembly/g5r_kin_links.h"
#include "kit/assembly/g5r_kin_parts.h"
#include "kit/assembly/g5r_product_positions.h"
#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/model/kit_kinematic.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// One call of g5r_kin_read_joint with the coupled joints it reads: the
// joint objects being read, outermost first, so that a coupling that comes
// back to one of them is refused rather than followed.
struct JointReading {
    Kit_Kinematic& kinematic;
    // The same object as kinematic, held as a smart pointer for the instance and connector
    // readers, which take one.
    Kit_SmartPtr<Kit_Kinematic> held;
    // Looked at when a new joint is read; CompleteJoint reads the members whatever its value.
    bool referenceFlag = false;
    int mode = g5r_kKinJointRead;
    // Searched by CompleteJoint, for the outermost joint and for the coupled ones alike; may be
    // null.
    Kit_KinMechanism* mechanism = nullptr;
    // Compared by address. Its size is also the current coupling depth, the joint being read
    // included.
    std::vector<const g5r_SpecObject*> open;
};

// Declared ahead because the calls form a circle: ReadJoint, ReadNewJoint or CompleteJoint,
// ReadCoupledJoints, ReadCoupled, and ReadJoint again.
Kit_SmartPtr<Kit_KinJoint> ReadJoint(JointReading& reading, const g5r_SpecObject* object);

// The setter runs when a value of the asked kind is found; otherwise the joint keeps what it had,
// so a missing attribute is not turned into 0.
template <class Set>
void ReadInteger(const g5r_SpecObject* object, const char* name, Set set)
{
    if (const g5r_SpecValue* value = g5r_kin_value0(object, name, g5r_kValueInteger)) {
        set(value->integer);
    }
}

template <class Set>
void ReadReal(const g5r_SpecObject* object, const char* name, Set set)
{
    if (const g5r_SpecValue* value = g5r_kin_value0(object, name, g5r_kValueReal)) {
        set(value->real);
    }
}

// A placement is twelve reals; anything else is no placement.
template <class Set>
void ReadPlacement(const g5r_SpecObject* object, const char* name, Set set)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_find_attribute(object, name, attribute) != 1 || attribute == nullptr) return;
    // An attribute with, say, nine values is passed over and the joint's frame stays as it was.
    if (attribute->ValueCount() != 12 || g5r_kin_value0(object, name, g5r_kValueReal) == nullptr) {
        return;
    }
    set(g5r_position_to_transfo(attribute));
}

// Type, frames, values, limits, ratio and compound type, in the order the
// product lists them.
void ReadValues(const g5r_SpecObject* object, Kit_KinJoint& joint)
{
    // These values are read for new joints. Complete mode does not come here, so a joint keeps the
    // values that the parent product's reading gave it.
    ReadInteger(object, "_type", [&](int v) { joint.SetType(v); });
    ReadPlacement(object, "_localframe1", [&](const Kit_transfo& t) { joint.SetLocalFrame1(t); });
    ReadPlacement(object, "_localframe2", [&](const Kit_transfo& t) { joint.SetLocalFrame2(t); });
    ReadReal(object, "_parameter1", [&](double v) { joint.SetParameter1(v); });
    ReadReal(object, "_parameter2", [&](double v) { joint.SetParameter2(v); });
    ReadPlacement(object, "_absolutepos1", [&](const Kit_transfo& t) { joint.SetAbsolutePos1(t); });
    ReadPlacement(object, "_absolutepos2", [&](const Kit_transfo& t) { joint.SetAbsolutePos2(t); });
    ReadPlacement(object, "_localframe3", [&](const Kit_transfo& t) { joint.SetLocalFrame3(t); });
    ReadPlacement(object, "_localframe4", [&](const Kit_transfo& t) { joint.SetLocalFrame4(t); });
    ReadReal(object, "_upperlimit1", [&](double v) { joint.SetUpperLimit1(v); });
    ReadReal(object, "_lowerlimit1", [&](double v) { joint.SetLowerLimit1(v); });
    ReadReal(object, "_upperlimit2", [&](double v) { joint.SetUpperLimit2(v); });
    ReadReal(object, "_lowerlimit2", [&](double v) { joint.SetLowerLimit2(v); });
    ReadReal(object, "_ratio", [&](double v) { joint.SetRatio(v); });
    ReadInteger(object, "_compoundType", [&](int v) { joint.SetCompoundType(v); });
}

// The object reference value `index` of the attribute designates, with its
// document current and its number; null (reported) when it designates
// nothing readable.
const g5r_SpecObject* ResolveReference(const g5r_SpecObject* object, const char* name,
                                       const g5r_SpecAttribute* attribute, int index,
                                       std::int32_t& document)
{
    // Set first so that each early return leaves the caller with -1 rather than an old number.
    document = -1;
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(attribute, index);
    // An entry that is no reference is skipped without a report; the report below is for a
    // reference that could not be followed.
    if (value == nullptr || value->kind != g5r_kValueReference || !value->reference) {
        return nullptr;
    }
    // Receives the name of the document looked for, which goes into the report when there is one.
    std::string wanted;
    int status = -1;
    g5r_SpecObject* target = g5r_spec_read_linked_objects(attribute, index, false, wanted, status);
    if (status != 0 || target == nullptr) {
        g5r_kin_report(object->objectId, std::string("value ") + std::to_string(index) + " of " +
                                             name + " designates no object of its document" +
                                             (wanted.empty() ? "" : " (" + wanted + ")") +
                                             "; not followed");
        return nullptr;
    }
    document = g5r_kin_reference_document(*value);
    return target;
}

// Link `index` of the object, when its target has the kind: the target,
// with its document current and its number.
const g5r_SpecObject* LinkedOfKind(const g5r_SpecObject* object, int index, int kind,
                                   std::int32_t& document)
{
    int status = -1;
    g5r_SpecObject* target = g5r_spec_get_linked_object_at(object, index, true, status);
    // A target of another kind is no error and is not reported: the callers scan all links of the
    // object and pick out the kind they need.
    if (status != 0 || target == nullptr || g5r_classify_product_spec(target) != kind) {
        return nullptr;
    }
    document = g5r_spec_link_document(object, index);
    // Makes the target's document current before the caller reads from it. A negative number
    // leaves the selected reader as it is.
    if (document >= 0) g5r_spec_select_reader(document, 0);
    return target;
}

Kit_SmartPtr<Kit_ConnectorPart> ReadInstance(JointReading& reading, const g5r_SpecObject* instance,
                                             std::int32_t document)
{
    // Starts as a failure, so a part is handed on only if the reader reports success itself.
    int status = -1;
    Kit_SmartPtr<Kit_ConnectorPart> part;
    g5r_asm_read_instance(status, instance, reading.held, document, part);
    return status == 0 ? part : nullptr;
}

// One row for each part of a joint. The accessors are member pointers, so a single loop in
// ReadParts serves the three parts.
struct PartSlot {
    const char* name;
    // Which product-instance link stands in when the references give none.
    int fallbackLink;
    Kit_SmartPtr<Kit_ConnectorPart> (Kit_KinJoint::*get)() const;
    void (Kit_KinJoint::*set)(const Kit_SmartPtr<Kit_ConnectorPart>&);
};

constexpr PartSlot kPartSlots[] = {
    {"_part1", 1, &Kit_KinJoint::GetPart1, &Kit_KinJoint::SetPart1},
    {"_part2", 2, &Kit_KinJoint::GetPart2, &Kit_KinJoint::SetPart2},
    {"_part3", 3, &Kit_KinJoint::GetPart3, &Kit_KinJoint::SetPart3},
};

void ReadParts(JointReading& reading, const g5r_SpecObject* object, Kit_KinJoint& joint)
{
    for (const PartSlot& slot : kPartSlots) {
        g5r_SpecAttribute* attribute = nullptr;
        // Without the attribute the slot is skipped altogether, link fallback included. An
        // attribute that is present but empty does reach the fallback.
        if (g5r_spec_find_attribute(object, slot.name, attribute) != 1 || attribute == nullptr) {
            continue;
        }
        for (int i = 0; i < attribute->ValueCount(); ++i) {
            std::int32_t document = -1;
            const g5r_SpecObject* instance =
                ResolveReference(object, slot.name, attribute, i, document);
            if (instance == nullptr) continue;
            // A later value replaces an earlier one.
            if (auto part = ReadInstance(reading, instance, document)) (joint.*slot.set)(part);
        }
        // Asks the joint, not this loop, whether a part is there. In Complete mode a part set by
        // an earlier reading therefore also stops the fallback.
        if ((joint.*slot.get)()) continue;
        g5r_SpecObject* instance = nullptr;
        // Returns the index of the link, while fallbackLink says which of the product links is
        // wanted. The document has to be asked for with the returned index.
        const int link = g5r_spec_find_linked_object_of_kind(g5r_kProductKindProduct,
                                                             slot.fallbackLink, object, instance);
        if (link < 0) continue;
        const std::int32_t document = g5r_spec_link_document(object, link);
        // The instance is read from its own document, so that document's reader is selected before
        // ReadInstance.
        if (document >= 0) g5r_spec_select_reader(document, 0);
        if (auto part = ReadInstance(reading, instance, document)) (joint.*slot.set)(part);
    }
}

void AttachConnector(JointReading& reading, const g5r_SpecObject* connectorObject,
                     std::int32_t document, Kit_KinJoint& joint)
{
    int status = -1;
    Kit_SmartPtr<Kit_Connector> connector;
    g5r_asm_read_connector(status, connectorObject, reading.held, document, connector);
    // A connector that cannot be read is left out and the joint keeps the others.
    if (status == 0 && connector) joint.AddConnector(connector);
}

void ReadConnectors(JointReading& reading, const g5r_SpecObject* object, Kit_KinJoint& joint)
{
    g5r_SpecAttribute* attribute = nullptr;
    // As with the parts, the link scan further down needs the attribute to exist, even if it has
    // no values.
    if (g5r_spec_find_attribute(object, "_connectors", attribute) != 1 || attribute == nullptr) {
        return;
    }
    for (int i = 0; i < attribute->ValueCount(); ++i) {
        std::int32_t document = -1;
        const g5r_SpecObject* connector =
            ResolveReference(object, "_connectors", attribute, i, document);
        if (connector != nullptr) AttachConnector(reading, connector, document, joint);
    }
    // Counts what the joint holds, so connectors from an earlier reading also keep the links from
    // being scanned. Without this test, connectors given by reference could be attached again
    // through links.
    if (joint.GetNumConnectors() > 0) return;
    for (std::size_t i = 0; i < object->references.size(); ++i) {
        std::int32_t document = -1;
        if (const g5r_SpecObject* connector =
                LinkedOfKind(object, static_cast<int>(i), g5r_kProductKindConnector, document)) {
            AttachConnector(reading, connector, document, joint);
        }
    }
}

// Serves both the constraint list and the fix-together link, since both end in a
// Kit_KinConstraint.
Kit_SmartPtr<Kit_KinConstraint> ReadConstraint(JointReading& reading,
                                               const g5r_SpecObject* constraintObject)
{
    int status = -1;
    Kit_SmartPtr<Kit_KinConstraint> constraint;
    g5r_asm_read_constraint(status, constraintObject, reading.kinematic, constraint);
    return status == 0 ? constraint : nullptr;
}

void ReadConstraints(JointReading& reading, const g5r_SpecObject* object, Kit_KinJoint& joint)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_find_attribute(object, "_constraints", attribute) != 1 || attribute == nullptr) {
        return;
    }
    for (int i = 0; i < attribute->ValueCount(); ++i) {
        std::int32_t document = -1;
        const g5r_SpecObject* target =
            ResolveReference(object, "_constraints", attribute, i, document);
        if (target == nullptr) continue;
        if (auto constraint = ReadConstraint(reading, target)) joint.AddConstraint(constraint);
    }
    // The same rule as for connectors: links stand in when the joint still has no constraint, for
    // instance when every reference failed to resolve.
    if (joint.GetNumConstraints() > 0) return;
    for (std::size_t i = 0; i < object->references.size(); ++i) {
        std::int32_t document = -1;
        if (const g5r_SpecObject* target =
                LinkedOfKind(object, static_cast<int>(i), g5r_kProductKindConstraint, document)) {
            if (auto constraint = ReadConstraint(reading, target)) joint.AddConstraint(constraint);
        }
    }
}

void ReadFixTogether(JointReading& reading, const g5r_SpecObject* object, Kit_KinJoint& joint)
{
    g5r_SpecAttribute* attribute = nullptr;
    // The attribute's presence is enough, its values are not read; the target comes from the
    // object's links. A joint that has even one constraint gets no fix-together link.
    if (g5r_spec_find_attribute(object, "_fixTogether", attribute) != 1 || attribute == nullptr ||
        joint.GetNumConstraints() > 0) {
        return;
    }
    g5r_SpecObject* target = nullptr;
    if (g5r_spec_find_linked_object_of_kind(g5r_kProductKindFixTogether, 1, object, target) < 0) {
        return;
    }
    if (auto constraint = ReadConstraint(reading, target)) joint.SetFixTogether(constraint);
}

// Parts, connectors, constraints and the fix-together link.
void ReadMembers(JointReading& reading, const g5r_SpecObject* object, Kit_KinJoint& joint)
{
    // ReadFixTogether tests the number of constraints, so it has to stay after ReadConstraints.
    // Run earlier, it would also set the link on joints that are about to get constraints.
    ReadParts(reading, object, joint);
    ReadConnectors(reading, object, joint);
    ReadConstraints(reading, object, joint);
    ReadFixTogether(reading, object, joint);
}

// The ratio parameter, shared with any joint that registered it first.
void ReadRatioParameter(JointReading& reading, const g5r_SpecObject* object,
                        const Kit_SmartPtr<Kit_KinJoint>& joint)
{
    const g5r_SpecValue* link = g5r_kin_value0(object, "_ratioParm", g5r_kValueObjectLink);
    // A joint without this link has no ratio parameter; the plain ratio read by ReadValues is not
    // affected.
    if (link == nullptr) return;
    int status = -1;
    Kit_SmartPtr<Kit_KinParameter> parameter;
    g5r_kin_read_parameter(status, link->object, parameter);
    if (status != 0 || !parameter) return;
    const int registered = reading.kinematic.FindParameter(parameter);
    // Swaps the freshly read parameter for the registered one. This has to happen before
    // SetRatioParameter, or the joint would hold a copy of its own instead of the shared object.
    if (registered >= 0) parameter = reading.kinematic.GetParameter(registered);
    joint->SetRatioParameter(parameter);
    reading.kinematic.AddParameter(parameter);
    // Set on every path, so a parameter shared by two joints names the one read last as its owner.
    parameter->SetOwnerKind(kitKinOwnerJoint);
    parameter->SetOwner(joint.get());
}

// A coupled joint, read through this same reader unless it leads back to
// a joint being read or the couplings run too deep.
Kit_SmartPtr<Kit_KinJoint> ReadCoupled(JointReading& reading, const g5r_SpecObject* object,
                                       const char* name, const g5r_SpecObject* target)
{
    const auto& open = reading.open;
    // If A couples B and B couples A, the list is A, B when B's link is read. A is found on it and
    // the recursion ends there. Two branches that reach the same joint one after the other are no
    // loop, because a joint leaves the list once it is read.
    if (std::find(open.begin(), open.end(), target) != open.end()) {
        g5r_kin_report(object->objectId, std::string(name) + " leads back to joint object " +
                                             std::to_string(target->objectId) +
                                             ", which is being read; not followed");
        return nullptr;
    }
    // The list already holds the joint whose coupling is followed. With a bound of 32, the 32nd
    // open joint finds 32 entries and its own couplings are refused, so a chain has at most 32
    // joints, the outermost one included.
    if (static_cast<int>(open.size()) >= g5r_kKinCoupledJointDepth) {
        g5r_kin_report(object->objectId, std::string(name) + " couples joints deeper than " +
                                             std::to_string(g5r_kKinCoupledJointDepth) +
                                             " levels; not followed");
        return nullptr;
    }
    return ReadJoint(reading, target);
}

void ReadCoupledJoints(JointReading& reading, const g5r_SpecObject* object, Kit_KinJoint& joint)
{
    // The setter returns false when it refuses the joint, which is what the report below relies
    // on.
    struct Slot {
        const char* name;
        bool (Kit_KinJoint::*set)(const Kit_SmartPtr<Kit_KinJoint>&);
    };
    static constexpr Slot kSlots[] = {{"_joint1", &Kit_KinJoint::SetJoint1},
                                      {"_joint2", &Kit_KinJoint::SetJoint2}};
    for (const Slot& slot : kSlots) {
        const g5r_SpecValue* link = g5r_kin_value0(object, slot.name, g5r_kValueObjectLink);
        if (link == nullptr) continue;
        Kit_SmartPtr<Kit_KinJoint> coupled = ReadCoupled(reading, object, slot.name, link->object);
        // A second test beside the list of open joints. That list knows the joints being read now,
        // while the setter can refuse a coupling because of those already stored, as a registered
        // joint may bring with it. A null joint leaves the slot untouched.
        if (coupled && !(joint.*slot.set)(coupled)) {
            g5r_kin_report(object->objectId, std::string(slot.name) +
                                                 " would close a loop of coupled joints; "
                                                 "left unset");
        }
    }
}

// Keeps the object on the list of joints being read while it is read.
class OpenJoint {
public:
    OpenJoint(JointReading& reading, const g5r_SpecObject* object) : m_reading(reading)
    {
        m_reading.open.push_back(object);
    }
    // Nested readings end before this one, so the last entry is the object pushed here. Doing it
    // in the destructor covers every way out of the reader.
    ~OpenJoint() { m_reading.open.pop_back(); }
    // A copy would remove a second entry from the list when destroyed.
    OpenJoint(const OpenJoint&) = delete;
    OpenJoint& operator=(const OpenJoint&) = delete;

private:
    JointReading& m_reading;
};

Kit_SmartPtr<Kit_KinJoint> ReadNewJoint(JointReading& reading, const g5r_SpecObject* object)
{
    Kit_SmartPtr<Kit_KinJoint> joint = Kit_KinJoint::Create();
    Kit_string name;
    int id = -1;
    // Name and id have to be set before the search below, which takes this new joint as its key.
    g5r_kin_name_entity(object, g5r_kin_state().mechanismsStream, name, id);
    joint->SetName(name);
    joint->SetId(id);
    // Without an id the joint can be neither found again nor registered.
    const bool keyed = id >= 0;
    if (keyed) {
        // A hit returns the registered joint unchanged and drops the new one, so a joint reached
        // from several couplings is filled once. An id of 0 is a valid key; a negative one is not.
        const int registered = reading.kinematic.FindJoint(joint);
        if (registered >= 0) return reading.kinematic.GetJoint(registered);
    } else {
        g5r_kin_report(object->objectId, "a joint got no entity id; read but not registered");
    }
    // Placed after the early return and before the couplings, so that the list holds just the
    // joints that are really being filled.
    const OpenJoint open(reading, object);
    ReadValues(object, *joint);
    if (!reading.referenceFlag) ReadMembers(reading, object, *joint);
    ReadRatioParameter(reading, object, joint);
    ReadCoupledJoints(reading, object, *joint);
    // Registered last, when it is complete; a joint coupled by this one is therefore registered
    // before it. Until then FindJoint cannot find this joint, and the list of open joints is what
    // stops a coupling that leads back to it.
    if (keyed) reading.kinematic.AddJoint(joint);
    return joint;
}

// The joint of the mechanism that a sub-product's reading completes: the
// first of its joints named as the object.
Kit_SmartPtr<Kit_KinJoint> CompleteJoint(JointReading& reading, const g5r_SpecObject* object)
{
    // An object without a type name gives an empty string, which skips the search and ends in the
    // report below.
    const std::string name = object->lateTypeName ? object->lateTypeName->text : std::string();
    Kit_SmartPtr<Kit_KinJoint> joint;
    if (reading.mechanism != nullptr && !name.empty()) {
        // The search stops at the first match, so of two joints with equal names the later one is
        // not completed.
        for (int i = 0; i < reading.mechanism->GetNumJoints() && !joint; ++i) {
            Kit_SmartPtr<Kit_KinJoint> candidate = reading.mechanism->GetJoint(i);
            if (candidate && candidate->GetName().Utf8() == name) joint = candidate;
        }
    }
    if (!joint) {
        g5r_kin_report(object->objectId,
                       "no joint of the mechanism is named \"" + name + "\"; nothing completed");
        return nullptr;
    }
    const OpenJoint open(reading, object);
    // Values and ratio parameter are not read again, and the joint is not registered again: it
    // already belongs to the mechanism. Its coupled joints are looked up by name in the same
    // mechanism.
    ReadMembers(reading, object, *joint);
    ReadCoupledJoints(reading, object, *joint);
    return joint;
}

Kit_SmartPtr<Kit_KinJoint> ReadJoint(JointReading& reading, const g5r_SpecObject* object)
{
    // Anything but Read is taken as Complete; g5r_kin_read_joint has refused other modes before
    // this point.
    return reading.mode == g5r_kKinJointRead ? ReadNewJoint(reading, object)
                                             : CompleteJoint(reading, object);
}

}  // namespace

void g5r_kin_read_joint(int& status, const g5r_SpecObject* object, Kit_Kinematic& kinematic,
                        Kit_SmartPtr<Kit_KinJoint>& out, bool referenceFlag, int mode,
                        Kit_KinMechanism* mechanism)
{
    // Cleared before the arguments are checked, so a refused call does not leave the caller with
    // an earlier joint.
    out = nullptr;
    if (object == nullptr || (mode != g5r_kKinJointRead && mode != g5r_kKinJointComplete)) {
        status = -1;
        return;
    }
    // Stays 0 even if no joint comes out, for instance when Complete mode finds no name to match.
    // Callers have to test the joint as well as the status.
    status = 0;
    // Following references and links makes other documents current. One guard here covers the
    // whole recursion, so the nested readers need none.
    const g5r_KinDocumentGuard guard;
    JointReading reading{
        kinematic, Kit_SmartPtr<Kit_Kinematic>(&kinematic), referenceFlag, mode, mechanism, {}};
    out = ReadJoint(reading, object);
}
