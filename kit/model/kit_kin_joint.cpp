/*
 * Implements kinematic joints, the constraints they hold and the record that fixes a part.
 * Attribute setters of joints and constraints note a name in m_setAttributes, from which
 * HasAttribute tells a value that was set from a default. Besides the smart pointers, shared
 * objects carry a use count: storing one usually calls AddUse, and the destructors give back the
 * uses taken on constraints through ReleaseUse. Joints can be coupled to two further joints, and
 * each new link is checked first so that the couplings never form a loop.
 */
#include "kit/model/kit_kin_joint.h"

#include <unordered_set>
#include <vector>

namespace {

bool ListHas(const Kit_tab<Kit_string>& list, const Kit_string& name)
{
    for (const Kit_string& entry : list)
        if (entry == name) return true;
    return false;
}

// Keeps a name once, in the order of first setting, so repeated calls to a setter do not grow the
// list.
void Record(Kit_tab<Kit_string>& list, const Kit_string& name)
{
    if (!ListHas(list, name)) list.push_back(name);
}

template <class T>
Kit_SmartPtr<T> Entry(const Kit_tab<Kit_SmartPtr<T>>& list, int i)
{
    // The cast turns a negative index into a very large one, so -1 and an index past the end both
    // give a null pointer.
    if (static_cast<unsigned>(i) >= list.size()) return {};
    return list[static_cast<std::uint32_t>(i)];
}

// Compares through HasSameId and not by pointer, so another object with a listed id counts as
// present. Null entries are passed over.
bool HasConnectorWithId(const Kit_tab<Kit_SmartPtr<Kit_Connector>>& list,
                        const Kit_SmartPtr<Kit_Connector>& connector)
{
    for (const Kit_SmartPtr<Kit_Connector>& entry : list)
        if (entry && entry->HasSameId(connector)) return true;
    return false;
}

}  // namespace

// ---- Kit_KinConstraint

Kit_SmartPtr<Kit_KinConstraint> Kit_KinConstraint::Create()
{
    return Kit_SmartPtr<Kit_KinConstraint>(new Kit_KinConstraint);
}

Kit_KinConstraint* Kit_KinConstraint::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_KinConstraint>(object);
}

// True for the class itself and for the root class Kit_Object.
bool Kit_KinConstraint::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

void Kit_KinConstraint::SetValue(const Kit_SmartPtr<Kit_KinParameter>& value)
{
    // Recorded whatever is passed, so HasAttribute("_value") tells that the setter was called, not
    // that the value is non-null.
    Record(m_setAttributes, "_value");
    m_value = value;
}

void Kit_KinConstraint::SetOrientation(const Kit_SmartPtr<Kit_KinParameter>& orientation)
{
    Record(m_setAttributes, "_orientation");
    m_orientation = orientation;
}

void Kit_KinConstraint::SetModeInteger(const int& mode)
{
    Record(m_setAttributes, "_modeInteger");
    m_mode = mode;
}

void Kit_KinConstraint::SetReference(const Kit_SmartPtr<Kit_KinParameter>& reference)
{
    Record(m_setAttributes, "_reference");
    m_reference = reference;
}

void Kit_KinConstraint::SetPosition(const Kit_transfo& position)
{
    Record(m_setAttributes, "_position");
    m_position = position;
}

void Kit_KinConstraint::AddConnector(const Kit_SmartPtr<Kit_Connector>& connector)
{
    if (!connector) Kit_ThrowNullPointer();
    // Returning before AddUse means that adding the same connector twice takes one use and one
    // entry.
    if (HasConnector(connector)) return;
    connector->AddUse();
    m_connectors.push_back(connector);
}

Kit_SmartPtr<Kit_Connector> Kit_KinConstraint::GetConnector(int i) const
{
    return Entry(m_connectors, i);
}

void Kit_KinConstraint::SetConnector(int i, const Kit_SmartPtr<Kit_Connector>& connector)
{
    // Only an existing slot can be replaced; an index out of range is ignored and the list does
    // not grow.
    if (static_cast<unsigned>(i) >= m_connectors.size()) return;
    m_connectors[static_cast<std::uint32_t>(i)] = connector;
}

bool Kit_KinConstraint::HasConnector(const Kit_SmartPtr<Kit_Connector>& connector) const
{
    return HasConnectorWithId(m_connectors, connector);
}

// Marks a name without storing a value. It must be spelled as the setters spell theirs, with the
// leading underscore, to stand for the same attribute.
void Kit_KinConstraint::AddSetAttribute(const Kit_string& name) { Record(m_setAttributes, name); }

bool Kit_KinConstraint::HasAttribute(const Kit_string& name) const
{
    return ListHas(m_setAttributes, name);
}

bool Kit_KinConstraint::HasSameId(const Kit_SmartPtr<Kit_KinConstraint>& other) const
{
    // other must not be null, since its id is read without a test.
    return other->GetId() == m_id;
}

// Gives back one use and returns what the caller's slot should hold from then on: self while uses
// remain, null after the last. With two uses, the first call returns self and the second null.
// Passing self by value keeps the object alive during the call, even when the slot held the last
// other pointer.
Kit_SmartPtr<Kit_KinConstraint> Kit_KinConstraint::ReleaseUse(Kit_SmartPtr<Kit_KinConstraint> self)
{
    if (--self->m_useCount > 0) return self;
    return {};
}

// ---- Kit_KinJoint

Kit_SmartPtr<Kit_KinJoint> Kit_KinJoint::Create()
{
    return Kit_SmartPtr<Kit_KinJoint>(new Kit_KinJoint);
}

Kit_KinJoint* Kit_KinJoint::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_KinJoint>(object);
}

bool Kit_KinJoint::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_KinJoint::~Kit_KinJoint()
{
    // The joint gives back its uses on the constraints it was built from
    // and on its fix-together constraint; the other uses stay.
    for (Kit_SmartPtr<Kit_KinConstraint>& slot : m_constraints)
        if (slot) slot = slot->ReleaseUse(slot);
    if (m_fixTogether) {
        // A second pointer holds the constraint while the member is overwritten, possibly with
        // null.
        Kit_SmartPtr<Kit_KinConstraint> fix = m_fixTogether;
        m_fixTogether = fix->ReleaseUse(fix);
    }
    // The parameter is shared and may outlive this joint, so it is told that this owner is going.
    if (m_ratioParameter) m_ratioParameter->ForgetOwner(this);
}

// Accepts 1, 2 and 10 to 23 and turns any other code into 0, so 9 and 24 both give 0.
int Kit_KinJoint::CheckType(unsigned int code)
{
    if (code == 1 || code == 2 || (code >= 10 && code <= 23)) return static_cast<int>(code);
    return 0;
}

int Kit_KinJoint::SetType(const int& code)
{
    // A negative code becomes a large unsigned one and so ends as 0. The stored result is
    // returned, which lets the caller see a refusal.
    m_type = CheckType(static_cast<unsigned int>(code));
    return m_type;
}

void Kit_KinJoint::SetPart1(const Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    Record(m_setAttributes, "_part1");
    // part must not be null, as the use is counted on it directly; SetPart2 and SetPart3 ask the
    // same.
    part->AddUse();
    m_part1 = part;
}

void Kit_KinJoint::SetPart2(const Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    Record(m_setAttributes, "_part2");
    part->AddUse();
    m_part2 = part;
}

void Kit_KinJoint::SetPart3(const Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    Record(m_setAttributes, "_part3");
    part->AddUse();
    m_part3 = part;
}

void Kit_KinJoint::SetCompoundType(const int& type)
{
    Record(m_setAttributes, "_compoundType");
    m_compoundType = type;
}

void Kit_KinJoint::SetParameter1(const double& value)
{
    Record(m_setAttributes, "_parameter1");
    m_parameter1 = value;
}

void Kit_KinJoint::SetParameter2(const double& value)
{
    Record(m_setAttributes, "_parameter2");
    m_parameter2 = value;
}

void Kit_KinJoint::SetFixTogether(const Kit_SmartPtr<Kit_KinConstraint>& constraint)
{
    Record(m_setAttributes, "_fixTogether");
    // This is the use that the destructor gives back; constraint must not be null.
    constraint->AddUse();
    m_fixTogether = constraint;
}

void Kit_KinJoint::SetAbsolutePos1(const Kit_transfo& position)
{
    Record(m_setAttributes, "_absolutepos1");
    m_absolutePos1 = position;
}

void Kit_KinJoint::SetAbsolutePos2(const Kit_transfo& position)
{
    Record(m_setAttributes, "_absolutepos2");
    m_absolutePos2 = position;
}

void Kit_KinJoint::SetUpperLimit1(const double& value)
{
    // Stored without comparison to the lower limit, so the limits can be set in any order.
    Record(m_setAttributes, "_upperlimit1");
    m_upperLimit1 = value;
}

void Kit_KinJoint::SetLowerLimit1(const double& value)
{
    Record(m_setAttributes, "_lowerlimit1");
    m_lowerLimit1 = value;
}

void Kit_KinJoint::SetUpperLimit2(const double& value)
{
    Record(m_setAttributes, "_upperlimit2");
    m_upperLimit2 = value;
}

void Kit_KinJoint::SetLowerLimit2(const double& value)
{
    Record(m_setAttributes, "_lowerlimit2");
    m_lowerLimit2 = value;
}

void Kit_KinJoint::SetLocalFrame3(const Kit_transfo& frame)
{
    Record(m_setAttributes, "_localframe3");
    m_localFrame3 = frame;
}

void Kit_KinJoint::SetLocalFrame4(const Kit_transfo& frame)
{
    Record(m_setAttributes, "_localframe4");
    m_localFrame4 = frame;
}

// Walks depth first through the coupled joints, with its own stack in place of recursion, and
// tells whether target can be met from this joint.
bool Kit_KinJoint::Reaches(const Kit_KinJoint* target) const
{
    // Joints 1 and 2 never loop (every link is checked when made), but the
    // walk still keeps a visited set so that it ends whatever it meets.
    std::unordered_set<const Kit_KinJoint*> visited;
    // Starting with the joint itself means that it reaches itself, which is how SetCoupledJoint
    // refuses to couple a joint to itself.
    std::vector<const Kit_KinJoint*> pending{this};
    while (!pending.empty()) {
        const Kit_KinJoint* joint = pending.back();
        pending.pop_back();
        if (joint == target) return true;
        // A joint met by two paths is expanded once: if A leads to B and C and both lead to D, the
        // links of D are followed a single time.
        if (!visited.insert(joint).second) continue;
        if (joint->m_joint1) pending.push_back(joint->m_joint1.get());
        if (joint->m_joint2) pending.push_back(joint->m_joint2.get());
    }
    return false;
}

bool Kit_KinJoint::SetCoupledJoint(Kit_SmartPtr<Kit_KinJoint>& slot,
                                   const Kit_SmartPtr<Kit_KinJoint>& joint, const char* attribute)
{
    if (!joint) Kit_ThrowNullPointer();
    // The link would close a loop if the other joint already leads here. With A coupled to B,
    // B.SetJoint1(A) finds B from A and returns false. Testing before the record and the use count
    // leaves a refused call without effect.
    if (joint->Reaches(this)) return false;
    Record(m_setAttributes, attribute);
    joint->AddUse();
    slot = joint;
    return true;
}

bool Kit_KinJoint::SetJoint1(const Kit_SmartPtr<Kit_KinJoint>& joint)
{
    return SetCoupledJoint(m_joint1, joint, "_joint1");
}

bool Kit_KinJoint::SetJoint2(const Kit_SmartPtr<Kit_KinJoint>& joint)
{
    return SetCoupledJoint(m_joint2, joint, "_joint2");
}

void Kit_KinJoint::SetRatio(const double& ratio)
{
    Record(m_setAttributes, "_ratio");
    m_ratio = ratio;
}

void Kit_KinJoint::SetRatioParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter)
{
    Record(m_setAttributes, "_ratioParm");
    // parameter must not be null. The destructor later calls ForgetOwner on the parameter held at
    // that time.
    parameter->AddUse();
    m_ratioParameter = parameter;
}

void Kit_KinJoint::AddConstraint(const Kit_SmartPtr<Kit_KinConstraint>& constraint)
{
    // Recorded ahead of the tests below, so the attribute counts as set even when the constraint
    // turns out to be a duplicate.
    Record(m_setAttributes, "_constraints");
    if (!constraint) Kit_ThrowNullPointer();
    for (const Kit_SmartPtr<Kit_KinConstraint>& entry : m_constraints)
        if (entry && entry->HasSameId(constraint)) return;
    // One use for each stored entry matches the single ReleaseUse for each slot in the destructor;
    // counting a duplicate would leave a use over.
    constraint->AddUse();
    m_constraints.push_back(constraint);
}

Kit_SmartPtr<Kit_KinConstraint> Kit_KinJoint::GetConstraint(int i) const
{
    return Entry(m_constraints, i);
}

void Kit_KinJoint::AddConnector(const Kit_SmartPtr<Kit_Connector>& connector)
{
    // Unlike Kit_KinConstraint::AddConnector, this one marks an attribute, so
    // HasAttribute("_connectors") can answer for the joint.
    Record(m_setAttributes, "_connectors");
    if (!connector) Kit_ThrowNullPointer();
    if (HasConnector(connector)) return;
    connector->AddUse();
    m_connectors.push_back(connector);
}

Kit_SmartPtr<Kit_Connector> Kit_KinJoint::GetConnector(int i) const
{
    return Entry(m_connectors, i);
}

bool Kit_KinJoint::HasConnector(const Kit_SmartPtr<Kit_Connector>& connector) const
{
    return HasConnectorWithId(m_connectors, connector);
}

void Kit_KinJoint::AddSetAttribute(const Kit_string& name) { Record(m_setAttributes, name); }

bool Kit_KinJoint::HasAttribute(const Kit_string& name) const
{
    return ListHas(m_setAttributes, name);
}

bool Kit_KinJoint::HasSameId(const Kit_SmartPtr<Kit_KinJoint>& other) const
{
    return other->GetId() == m_id;
}

// Works as the constraint's ReleaseUse does: the caller puts the result back into its slot, which
// becomes null when the last use is gone.
Kit_SmartPtr<Kit_KinJoint> Kit_KinJoint::ReleaseUse(Kit_SmartPtr<Kit_KinJoint> self)
{
    if (--self->m_useCount > 0) return self;
    return {};
}

// ---- Kit_KinFixPart

Kit_SmartPtr<Kit_KinFixPart> Kit_KinFixPart::Create()
{
    return Kit_SmartPtr<Kit_KinFixPart>(new Kit_KinFixPart);
}

Kit_KinFixPart* Kit_KinFixPart::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_KinFixPart>(object);
}

bool Kit_KinFixPart::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_KinFixPart::~Kit_KinFixPart()
{
    // The test covers a fix part that was never given a constraint.
    if (m_constraint) {
        Kit_SmartPtr<Kit_KinConstraint> constraint = m_constraint;
        m_constraint = constraint->ReleaseUse(constraint);
    }
}

void Kit_KinFixPart::SetConstraint(const Kit_SmartPtr<Kit_KinConstraint>& constraint)
{
    // Takes the use that the destructor gives back, so constraint must not be null.
    constraint->AddUse();
    m_constraint = constraint;
}

void Kit_KinFixPart::SetPart(const Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    // part must not be null. No attribute name is noted here, unlike in the part setters of the
    // joint.
    part->AddUse();
    m_part = part;
}
