/*
 * Builds and tears down the object graph of a kinematic mechanism. Joints and commands carry a use
 * count beside the smart pointer: holders raise it when they store one, and their destructors
 * lower it through ReleaseUse and put the result back in the slot. Laws, sensors and product parts
 * are held by smart pointer alone. The mechanism's lists skip an object whose id is already
 * listed, so ids need to be set before adding. A law keeps parameters and curves in one input list
 * and tells them apart by checked casts. Product nodes are searched for loops before each link is
 * made.
 */
#include "kit/model/kit_kin_mechanism.h"

#include <unordered_set>
#include <vector>

namespace {

// The cast to unsigned lets one comparison cover both ends: -1 becomes 4294967295 and fails the
// size test like an index past the end.
template <class T>
Kit_SmartPtr<T> Entry(const Kit_tab<Kit_SmartPtr<T>>& list, int i)
{
    if (static_cast<unsigned>(i) >= list.size()) return {};
    return list[static_cast<std::uint32_t>(i)];
}

// The same-id scan every de-duplicating list uses.
template <class T>
bool HasSameIdIn(const Kit_tab<Kit_SmartPtr<T>>& list, const Kit_SmartPtr<T>& object)
{
    // Null is refused here, before the scan, so the Add methods that call this first can use the
    // pointer afterwards without a test of their own.
    if (!object) Kit_ThrowNullPointer();
    for (const Kit_SmartPtr<T>& entry : list)
        if (entry && entry->HasSameId(object)) return true;
    return false;
}

}  // namespace

// ---- Kit_KinCommand

Kit_SmartPtr<Kit_KinCommand> Kit_KinCommand::Create()
{
    return Kit_SmartPtr<Kit_KinCommand>(new Kit_KinCommand);
}

Kit_KinCommand* Kit_KinCommand::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_KinCommand>(object);
}

// Answers for this class and the root class only; a class put between them would have to be added
// to the test.
bool Kit_KinCommand::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_KinCommand::~Kit_KinCommand()
{
    if (m_joint) {
        // The local copy keeps the joint alive while its own ReleaseUse runs and m_joint is
        // overwritten.
        Kit_SmartPtr<Kit_KinJoint> joint = m_joint;
        m_joint = joint->ReleaseUse(joint);
    }
    if (m_parameter) m_parameter->ForgetOwner(this);
}

void Kit_KinCommand::SetJoint(const Kit_SmartPtr<Kit_KinJoint>& joint)
{
    joint->AddUse();
    m_joint = joint;
}

void Kit_KinCommand::SetParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter)
{
    m_parameter = parameter;
}

bool Kit_KinCommand::HasSameId(const Kit_SmartPtr<Kit_KinCommand>& other) const
{
    return other->GetId() == m_id;
}

// Works on self, not on this, so callers pass the object they call it on. With two holders the
// count goes 2 to 1 and the pointer comes back; the next release goes 1 to 0 and returns null,
// which clears the holder's slot. The object itself lives until its last smart pointer is gone.
Kit_SmartPtr<Kit_KinCommand> Kit_KinCommand::ReleaseUse(Kit_SmartPtr<Kit_KinCommand> self)
{
    if (--self->m_useCount > 0) return self;
    return {};
}

// ---- Kit_KinLaw

Kit_SmartPtr<Kit_KinLaw> Kit_KinLaw::Create() { return Kit_SmartPtr<Kit_KinLaw>(new Kit_KinLaw); }

Kit_KinLaw* Kit_KinLaw::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_KinLaw>(object);
}

bool Kit_KinLaw::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_KinLaw::~Kit_KinLaw()
{
    // Curves in the mixed list fail the cast and are passed over. A parameter listed twice is told
    // twice.
    for (const Kit_SmartPtr<Kit_Object>& input : m_inputs)
        if (Kit_KinParameter* parameter =
                input ? Kit_KinParameter::CheckedCast(input.get()) : nullptr)
            parameter->ForgetOwner(this);
    for (const Kit_SmartPtr<Kit_KinParameter>& output : m_outputs)
        if (output) output->ForgetOwner(this);
}

void Kit_KinLaw::AddParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter)
{
    // Keeping nulls out here and in the curve overload is what lets the readers below cast each
    // input without testing it.
    if (parameter) m_inputs.push_back(Kit_SmartPtr<Kit_Object>(parameter));
}

void Kit_KinLaw::AddParameter(const Kit_SmartPtr<Kit_KinCurve>& curve)
{
    if (curve) m_inputs.push_back(Kit_SmartPtr<Kit_Object>(curve));
}

Kit_SmartPtr<Kit_Object> Kit_KinLaw::GetInputParameter(int i) const { return Entry(m_inputs, i); }

Kit_tab<Kit_SmartPtr<Kit_KinParameter>> Kit_KinLaw::GetParameters() const
{
    Kit_tab<Kit_SmartPtr<Kit_KinParameter>> parameters;
    for (const Kit_SmartPtr<Kit_Object>& input : m_inputs)
        if (Kit_KinParameter* parameter = Kit_KinParameter::CheckedCast(input.get()))
            parameters.push_back(Kit_SmartPtr<Kit_KinParameter>(parameter));
    return parameters;
}

int Kit_KinLaw::GetNumCurves() const
{
    int count = 0;
    for (const Kit_SmartPtr<Kit_Object>& input : m_inputs)
        if (Kit_KinCurve::CheckedCast(input.get()) != nullptr) ++count;
    return count;
}

// Counts curves only, so the index differs from GetInputParameter's. With inputs parameter, curve
// A, parameter, curve B, GetCurve(1) returns B while GetInputParameter(1) returns A.
Kit_SmartPtr<Kit_KinCurve> Kit_KinLaw::GetCurve(int i) const
{
    if (i < 0) return {};
    int seen = 0;
    for (const Kit_SmartPtr<Kit_Object>& input : m_inputs) {
        Kit_KinCurve* curve = Kit_KinCurve::CheckedCast(input.get());
        if (curve == nullptr) continue;
        if (seen++ == i) return Kit_SmartPtr<Kit_KinCurve>(curve);
    }
    return {};
}

void Kit_KinLaw::AddOutputParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter)
{
    if (parameter) m_outputs.push_back(parameter);
}

bool Kit_KinLaw::HasSameId(const Kit_SmartPtr<Kit_KinLaw>& other) const
{
    return other->GetId() == m_id;
}

// ---- Kit_KinMechanism

Kit_SmartPtr<Kit_KinMechanism> Kit_KinMechanism::Create()
{
    return Kit_SmartPtr<Kit_KinMechanism>(new Kit_KinMechanism);
}

Kit_KinMechanism* Kit_KinMechanism::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_KinMechanism>(object);
}

bool Kit_KinMechanism::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_KinMechanism::~Kit_KinMechanism()
{
    // The slots are taken by reference so that the released result lands in the list. A joint held
    // by this mechanism and by one command has count 2: this loop takes it to 1, and the command's
    // destructor takes it to 0 when the command goes.
    for (Kit_SmartPtr<Kit_KinJoint>& slot : m_joints)
        if (slot) slot = slot->ReleaseUse(slot);
    for (Kit_SmartPtr<Kit_KinCommand>& slot : m_commands)
        if (slot) slot = slot->ReleaseUse(slot);
    if (m_timeParameter) m_timeParameter->ForgetOwner(this);
}

// Brackets are replaced, not removed, so the length stays the same: "<ab>" is stored as " ab "
// with a blank at each end.
void Kit_KinMechanism::SetRefUuid(const Kit_string& text)
{
    Kit_string stored = text;
    stored.replace(u'<', u' ');
    stored.replace(u'>', u' ');
    m_refUuid = stored;
}

void Kit_KinMechanism::AddJoint(const Kit_SmartPtr<Kit_KinJoint>& joint)
{
    // Leaving before AddUse keeps one use per listed joint, matching the single release per slot
    // in the destructor.
    if (HasJoint(joint)) return;
    joint->AddUse();
    m_joints.push_back(joint);
}

bool Kit_KinMechanism::HasJoint(const Kit_SmartPtr<Kit_KinJoint>& joint) const
{
    return HasSameIdIn(m_joints, joint);
}

Kit_SmartPtr<Kit_KinJoint> Kit_KinMechanism::GetJoint(int i) const { return Entry(m_joints, i); }

// A new command has id 0, so a second one added before its id is set counts as a duplicate and is
// left out without notice.
void Kit_KinMechanism::AddCommand(const Kit_SmartPtr<Kit_KinCommand>& command)
{
    if (HasCommand(command)) return;
    command->AddUse();
    m_commands.push_back(command);
}

bool Kit_KinMechanism::HasCommand(const Kit_SmartPtr<Kit_KinCommand>& command) const
{
    return HasSameIdIn(m_commands, command);
}

Kit_SmartPtr<Kit_KinCommand> Kit_KinMechanism::GetCommand(int i) const
{
    return Entry(m_commands, i);
}

void Kit_KinMechanism::SetTimeParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter)
{
    parameter->AddUse();
    m_timeParameter = parameter;
}

void Kit_KinMechanism::AddLaw(const Kit_SmartPtr<Kit_KinLaw>& law)
{
    if (!HasLaw(law)) m_laws.push_back(law);
}

bool Kit_KinMechanism::HasLaw(const Kit_SmartPtr<Kit_KinLaw>& law) const
{
    return HasSameIdIn(m_laws, law);
}

Kit_SmartPtr<Kit_KinLaw> Kit_KinMechanism::GetLaw(int i) const { return Entry(m_laws, i); }

// Matches by id, not by pointer, so another law object with the same id also removes the listed
// one. The list is replaced only after the scan has finished.
void Kit_KinMechanism::RemoveLaw(const Kit_SmartPtr<Kit_KinLaw>& law)
{
    if (!law) Kit_ThrowNullPointer();
    Kit_tab<Kit_SmartPtr<Kit_KinLaw>> kept;
    for (const Kit_SmartPtr<Kit_KinLaw>& entry : m_laws)
        if (entry && !entry->HasSameId(law)) kept.push_back(entry);
    m_laws = std::move(kept);
}

void Kit_KinMechanism::AddSensor(const Kit_SmartPtr<Kit_KinSpeedAcceleration>& sensor)
{
    if (!HasSensor(sensor)) m_sensors.push_back(sensor);
}

bool Kit_KinMechanism::HasSensor(const Kit_SmartPtr<Kit_KinSpeedAcceleration>& sensor) const
{
    return HasSameIdIn(m_sensors, sensor);
}

Kit_SmartPtr<Kit_KinSpeedAcceleration> Kit_KinMechanism::GetSensor(int i) const
{
    return Entry(m_sensors, i);
}

bool Kit_KinMechanism::HasSameId(const Kit_SmartPtr<Kit_KinMechanism>& other) const
{
    return other->GetId() == m_id;
}

// ---- Kit_KinProduct

Kit_SmartPtr<Kit_KinProduct> Kit_KinProduct::Create()
{
    return Kit_SmartPtr<Kit_KinProduct>(new Kit_KinProduct);
}

Kit_KinProduct* Kit_KinProduct::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_KinProduct>(object);
}

bool Kit_KinProduct::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

void Kit_KinProduct::AddPart(const Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    if (part) m_parts.push_back(part);
}

Kit_SmartPtr<Kit_ConnectorPart> Kit_KinProduct::GetPart(int i) const { return Entry(m_parts, i); }

// Depth-first search with its own stack, starting at this node, so a product holds itself. A
// sub-product reached through several parents is expanded once.
bool Kit_KinProduct::Holds(const Kit_KinProduct* target) const
{
    // Sub-products never loop (each link is checked when made); the visited
    // set still bounds the walk whatever it meets.
    std::unordered_set<const Kit_KinProduct*> visited;
    std::vector<const Kit_KinProduct*> pending{this};
    while (!pending.empty()) {
        const Kit_KinProduct* product = pending.back();
        pending.pop_back();
        if (product == target) return true;
        if (!visited.insert(product).second) continue;
        for (const Kit_SmartPtr<Kit_KinProduct>& sub : product->m_subProducts)
            if (sub) pending.push_back(sub.get());
    }
    return false;
}

bool Kit_KinProduct::AddSubProduct(const Kit_SmartPtr<Kit_KinProduct>& product)
{
    // The question is put to the new child: if A holds B and B holds C, adding A under C makes
    // A->Holds(C) true and the link is refused. Adding the same child twice passes, as it does not
    // lead back here.
    if (!product || product->Holds(this)) return false;
    m_subProducts.push_back(product);
    return true;
}

Kit_SmartPtr<Kit_KinProduct> Kit_KinProduct::GetSubProduct(int i) const
{
    return Entry(m_subProducts, i);
}
