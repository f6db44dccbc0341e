/*
 * Keeps the registered objects of a kinematics model and the process-wide pointer to the current
 * one. The Add methods go through Register, which uses FindSameId to reject a second object with a
 * known id; the Find methods mostly share that search, and the Get methods share a bounds-checked
 * lookup. Entries are only ever appended, so an index found once keeps naming the same object. The
 * two static file-name methods work on the current model, so SetCurrent has to come before them or
 * they do nothing.
 */
#include "kit/model/kit_kinematic.h"

namespace {

// The one process-wide kinematics object (Release is its reset).
struct KinematicState {
    // A counted reference: it keeps the model alive until Release or another SetCurrent replaces
    // it.
    Kit_SmartPtr<Kit_Kinematic> current;
};

KinematicState& State()
{
    // Created on first use, so it does not depend on the order in which other static objects are
    // initialised.
    static KinematicState state;
    return state;
}

// Bounds-checked read behind the Get methods. A negative index becomes a huge unsigned value and
// fails the same test as one past the end. The -1 of a failed Find can therefore be passed
// straight in and yields null.
template <class T>
Kit_SmartPtr<T> Entry(const Kit_tab<Kit_SmartPtr<T>>& list, int i)
{
    if (static_cast<unsigned>(i) >= list.size()) return {};
    return list[static_cast<std::uint32_t>(i)];
}

// Index of the first entry with the object's id, -1 when none.
template <class T>
int FindSameId(const Kit_tab<Kit_SmartPtr<T>>& list, const Kit_SmartPtr<T>& object)
{
    // Tested before the loop, so a null object is rejected even when the list is empty. Register
    // relies on this, since it dereferences the object afterwards.
    if (!object) Kit_ThrowNullPointer();
    for (std::uint32_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->HasSameId(object)) return static_cast<int>(i);
    return -1;
}

// Registers the object unless one with its id is there; the first stays.
template <class T>
void Register(Kit_tab<Kit_SmartPtr<T>>& list, const Kit_SmartPtr<T>& object, bool addUse)
{
    // Leaves before the use count is raised, so a rejected duplicate gains no use. With ids 5 and
    // 7 listed, adding another object with id 5 keeps two entries, and the caller's object is not
    // the one in the list; the matching Find and Get return the registered one.
    if (FindSameId(list, object) >= 0) return;
    if (addUse) object->AddUse();
    list.push_back(object);
}

Kit_string WithSlashes(const Kit_string& name)
{
    // Works on a copy so that the caller's name, or the one stored in a part, keeps its own
    // separators: "parts\arm" compares as "parts/arm".
    Kit_string copy = name;
    copy.replace(u'\\', u'/');
    return copy;
}

}  // namespace

Kit_SmartPtr<Kit_Kinematic> Kit_Kinematic::Create()
{
    return Kit_SmartPtr<Kit_Kinematic>(new Kit_Kinematic);
}

Kit_Kinematic* Kit_Kinematic::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Kinematic>(object);
}

Kit_SmartPtr<Kit_Kinematic> Kit_Kinematic::GetCurrent() { return State().current; }

void Kit_Kinematic::SetCurrent(const Kit_SmartPtr<Kit_Kinematic>& kinematic)
{
    // Passing null leaves no model current, as Release does.
    State().current = kinematic;
}

Kit_StatusValue Kit_Kinematic::Release()
{
    // Drops only the process-wide reference; code still holding a pointer from GetCurrent keeps
    // its model.
    State().current.Clear();
    return 0;
}

bool Kit_Kinematic::IsKindOf(const int& classId) const
{
    // Base class ids are left to Kit_Entity, so they need no mention here.
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

// Returns a bare pointer to a new object, which the caller has to take over.
Kit_Entity* Kit_Kinematic::Clone() const { return new Kit_Kinematic(*this); }

void Kit_Kinematic::AddPart(const Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    Register(m_parts, part, true);
}

Kit_SmartPtr<Kit_ConnectorPart> Kit_Kinematic::GetPart(int i) const { return Entry(m_parts, i); }

int Kit_Kinematic::FindPart(const Kit_SmartPtr<Kit_ConnectorPart>& part) const
{
    // Parts are matched here by key, not through FindSameId. The key is read before the loop, so
    // the part must not be null even when the list is empty.
    const int key = part->Key();
    for (std::uint32_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i] && m_parts[i]->Key() == key) return static_cast<int>(i);
    return -1;
}

Kit_SmartPtr<Kit_ConnectorPart> Kit_Kinematic::FindPartByKey(int key) const
{
    // Same key test as FindPart, but it hands back the part itself and needs only the number.
    for (const Kit_SmartPtr<Kit_ConnectorPart>& part : m_parts)
        if (part && part->Key() == key) return part;
    return {};
}

Kit_SmartPtr<Kit_ConnectorPart> Kit_Kinematic::FindPartByInstanceName(const Kit_string& name) const
{
    // When several parts share the name, the one registered first is returned.
    for (const Kit_SmartPtr<Kit_ConnectorPart>& part : m_parts)
        if (part && part->GetInstanceName() == name) return part;
    return {};
}

void Kit_Kinematic::AddConstraint(const Kit_SmartPtr<Kit_KinConstraint>& constraint)
{
    Register(m_constraints, constraint, true);
}

bool Kit_Kinematic::HasConstraint(const Kit_SmartPtr<Kit_KinConstraint>& constraint) const
{
    return FindSameId(m_constraints, constraint) >= 0;
}

int Kit_Kinematic::FindConstraint(const Kit_SmartPtr<Kit_KinConstraint>& constraint) const
{
    // The index fits GetConstraint, which then gives the registered object; that may be a
    // different object with the same id as the argument.
    return FindSameId(m_constraints, constraint);
}

Kit_SmartPtr<Kit_KinConstraint> Kit_Kinematic::GetConstraint(int i) const
{
    return Entry(m_constraints, i);
}

void Kit_Kinematic::AddJoint(const Kit_SmartPtr<Kit_KinJoint>& joint)
{
    Register(m_joints, joint, true);
}

int Kit_Kinematic::FindJoint(const Kit_SmartPtr<Kit_KinJoint>& joint) const
{
    return FindSameId(m_joints, joint);
}

Kit_SmartPtr<Kit_KinJoint> Kit_Kinematic::GetJoint(int i) const { return Entry(m_joints, i); }

void Kit_Kinematic::AddCommand(const Kit_SmartPtr<Kit_KinCommand>& command)
{
    Register(m_commands, command, true);
}

bool Kit_Kinematic::HasCommand(const Kit_SmartPtr<Kit_KinCommand>& command) const
{
    return FindSameId(m_commands, command) >= 0;
}

int Kit_Kinematic::FindCommand(const Kit_SmartPtr<Kit_KinCommand>& command) const
{
    return FindSameId(m_commands, command);
}

Kit_SmartPtr<Kit_KinCommand> Kit_Kinematic::GetCommand(int i) const { return Entry(m_commands, i); }

void Kit_Kinematic::AddMechanism(const Kit_SmartPtr<Kit_KinMechanism>& mechanism)
{
    Register(m_mechanisms, mechanism, true);
}

bool Kit_Kinematic::HasMechanism(const Kit_SmartPtr<Kit_KinMechanism>& mechanism) const
{
    return FindSameId(m_mechanisms, mechanism) >= 0;
}

int Kit_Kinematic::FindMechanism(const Kit_SmartPtr<Kit_KinMechanism>& mechanism) const
{
    return FindSameId(m_mechanisms, mechanism);
}

Kit_SmartPtr<Kit_KinMechanism> Kit_Kinematic::GetMechanism(int i) const
{
    return Entry(m_mechanisms, i);
}

void Kit_Kinematic::AddParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter)
{
    // The false keeps the use count unchanged, so being listed in the model does not count as a
    // use of a parameter.
    Register(m_parameters, parameter, false);
}

bool Kit_Kinematic::ContainsParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter) const
{
    return FindSameId(m_parameters, parameter) >= 0;
}

int Kit_Kinematic::FindParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter) const
{
    return FindSameId(m_parameters, parameter);
}

Kit_SmartPtr<Kit_KinParameter> Kit_Kinematic::GetParameter(int i) const
{
    return Entry(m_parameters, i);
}

Kit_SmartPtr<Kit_KinMechanism> Kit_Kinematic::FindMechanismOfCommand(
    const Kit_SmartPtr<Kit_KinCommand>& command) const
{
    // The search asks each mechanism for its own commands and does not consult m_commands, so the
    // command need not be registered in this model. Mechanisms without commands are skipped before
    // HasCommand is called.
    for (const Kit_SmartPtr<Kit_KinMechanism>& mechanism : m_mechanisms)
        if (mechanism && mechanism->GetNumCommands() > 0 && mechanism->HasCommand(command))
            return mechanism;
    return {};
}

Kit_SmartPtr<Kit_KinMechanism> Kit_Kinematic::FindMechanismOfJoint(
    const Kit_SmartPtr<Kit_KinJoint>& joint) const
{
    for (const Kit_SmartPtr<Kit_KinMechanism>& mechanism : m_mechanisms)
        if (mechanism && mechanism->GetNumJoints() > 0 && mechanism->HasJoint(joint))
            return mechanism;
    return {};
}

Kit_SmartPtr<Kit_KinMechanism> Kit_Kinematic::FindMechanismOfSensor(
    const Kit_SmartPtr<Kit_KinSpeedAcceleration>& sensor) const
{
    // The model has no sensor list of its own, so a sensor can be located only through the
    // mechanisms.
    for (const Kit_SmartPtr<Kit_KinMechanism>& mechanism : m_mechanisms)
        if (mechanism && mechanism->GetNumSensors() > 0 && mechanism->HasSensor(sensor))
            return mechanism;
    return {};
}

void Kit_Kinematic::SetFileIndexOfParts(const Kit_string& fileName, int index)
{
    // The local pointer holds a reference, so the model stays alive throughout the loop.
    const Kit_SmartPtr<Kit_Kinematic> current = GetCurrent();
    if (!current) return;
    // Names are compared as stored: "a/b" does not match a part whose file name is "a\b", although
    // GetConnectorsOfFile would accept it.
    for (const Kit_SmartPtr<Kit_ConnectorPart>& part : current->m_parts)
        if (part && part->GetFileName() == fileName) part->SetFileIndex(index);
}

Kit_tab<Kit_SmartPtr<Kit_Connector>> Kit_Kinematic::GetConnectorsOfFile(const Kit_string& fileName)
{
    Kit_tab<Kit_SmartPtr<Kit_Connector>> connectors;
    const Kit_SmartPtr<Kit_Kinematic> current = GetCurrent();
    if (!current) return connectors;
    // Converted once, outside the loop, because it is the same for each part.
    const Kit_string wanted = WithSlashes(fileName);
    for (const Kit_SmartPtr<Kit_ConnectorPart>& part : current->m_parts) {
        // Both sides must go through WithSlashes, or names differing only in separator would not
        // match.
        if (!part || WithSlashes(part->GetFileName()) != wanted) continue;
        // Connectors are appended without a duplicate check, so one listed by two matching parts
        // appears twice.
        for (const Kit_SmartPtr<Kit_Connector>& connector : part->GetConnectors())
            connectors.push_back(connector);
    }
    return connectors;
}
