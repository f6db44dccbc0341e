#pragma once
// Kit_Kinematic: the kinematics model of one product: its connector parts,
// constraints, joints, commands, mechanisms and parameters, one per id, and
// the root of its product tree. One object is current for the whole process
// while a document is read: the kinematics readers make it current, the
// kinematics node of the root component hands it out, and the end of the
// document releases it.

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_kin_joint.h"
#include "kit/model/kit_kin_mechanism.h"
#include "kit/model/kit_kin_values.h"

class Kit_Kinematic : public Kit_Entity {
public:
    static constexpr int kClassId = kitClassKinematic;

    static Kit_SmartPtr<Kit_Kinematic> Create();
    static Kit_Kinematic* CheckedCast(Kit_Object* object);
    // The current object, null when none.
    static Kit_SmartPtr<Kit_Kinematic> GetCurrent();
    static void SetCurrent(const Kit_SmartPtr<Kit_Kinematic>& kinematic);
    // Forgets the current object; 0 (also when none was current).
    static Kit_StatusValue Release();

    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    // A kinematics model is not placed.
    Kit_ErrorStatus Transform(const Kit_transfo&) override { return kitNoError; }
    // A fresh attribute record; the lists and root product share the same
    // objects (no use counts change).
    Kit_Entity* Clone() const override;

    // Registering (every Add): unless an entry has the same id, raise the
    // object's use count (not for parameters) and append. The first
    // registered object of an id stays.
    void AddPart(const Kit_SmartPtr<Kit_ConnectorPart>& part);
    int GetNumParts() const { return static_cast<int>(m_parts.size()); }
    // Null outside the list (likewise for every Get by index).
    Kit_SmartPtr<Kit_ConnectorPart> GetPart(int i) const;
    // The first part whose key equals the given part's key; -1 when none.
    int FindPart(const Kit_SmartPtr<Kit_ConnectorPart>& part) const;
    Kit_SmartPtr<Kit_ConnectorPart> FindPartByKey(int key) const;
    Kit_SmartPtr<Kit_ConnectorPart> FindPartByInstanceName(const Kit_string& name) const;

    void AddConstraint(const Kit_SmartPtr<Kit_KinConstraint>& constraint);
    bool HasConstraint(const Kit_SmartPtr<Kit_KinConstraint>& constraint) const;
    int FindConstraint(const Kit_SmartPtr<Kit_KinConstraint>& constraint) const;
    int GetNumConstraints() const { return static_cast<int>(m_constraints.size()); }
    Kit_SmartPtr<Kit_KinConstraint> GetConstraint(int i) const;

    void AddJoint(const Kit_SmartPtr<Kit_KinJoint>& joint);
    int FindJoint(const Kit_SmartPtr<Kit_KinJoint>& joint) const;
    int GetNumJoints() const { return static_cast<int>(m_joints.size()); }
    Kit_SmartPtr<Kit_KinJoint> GetJoint(int i) const;

    void AddCommand(const Kit_SmartPtr<Kit_KinCommand>& command);
    bool HasCommand(const Kit_SmartPtr<Kit_KinCommand>& command) const;
    int FindCommand(const Kit_SmartPtr<Kit_KinCommand>& command) const;
    int GetNumCommands() const { return static_cast<int>(m_commands.size()); }
    Kit_SmartPtr<Kit_KinCommand> GetCommand(int i) const;

    void AddMechanism(const Kit_SmartPtr<Kit_KinMechanism>& mechanism);
    bool HasMechanism(const Kit_SmartPtr<Kit_KinMechanism>& mechanism) const;
    int FindMechanism(const Kit_SmartPtr<Kit_KinMechanism>& mechanism) const;
    int GetNumMechanisms() const { return static_cast<int>(m_mechanisms.size()); }
    Kit_SmartPtr<Kit_KinMechanism> GetMechanism(int i) const;

    void AddParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter);
    bool ContainsParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter) const;
    int FindParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter) const;
    int GetNumParameters() const { return static_cast<int>(m_parameters.size()); }
    Kit_SmartPtr<Kit_KinParameter> GetParameter(int i) const;

    Kit_SmartPtr<Kit_KinProduct> GetRootProduct() const { return m_rootProduct; }
    void SetRootProduct(const Kit_SmartPtr<Kit_KinProduct>& product) { m_rootProduct = product; }

    // The first registered mechanism whose list of that kind holds an entry
    // with the same id; null when none.
    Kit_SmartPtr<Kit_KinMechanism> FindMechanismOfCommand(
        const Kit_SmartPtr<Kit_KinCommand>& command) const;
    Kit_SmartPtr<Kit_KinMechanism> FindMechanismOfJoint(
        const Kit_SmartPtr<Kit_KinJoint>& joint) const;
    Kit_SmartPtr<Kit_KinMechanism> FindMechanismOfSensor(
        const Kit_SmartPtr<Kit_KinSpeedAcceleration>& sensor) const;

    // On the current object (nothing when none): every registered part whose
    // file name equals the name exactly gets the index.
    static void SetFileIndexOfParts(const Kit_string& fileName, int index);
    // On the current object: the connectors of every registered part whose
    // file name equals the name once backslashes are read as slashes, in
    // part order; empty when none is current.
    static Kit_tab<Kit_SmartPtr<Kit_Connector>> GetConnectorsOfFile(const Kit_string& fileName);

private:
    Kit_Kinematic() = default;
    Kit_Kinematic(const Kit_Kinematic& other) = default;

    Kit_tab<Kit_SmartPtr<Kit_ConnectorPart>> m_parts;
    Kit_tab<Kit_SmartPtr<Kit_KinConstraint>> m_constraints;
    Kit_tab<Kit_SmartPtr<Kit_KinJoint>> m_joints;
    Kit_tab<Kit_SmartPtr<Kit_KinCommand>> m_commands;
    Kit_tab<Kit_SmartPtr<Kit_KinMechanism>> m_mechanisms;
    Kit_tab<Kit_SmartPtr<Kit_KinParameter>> m_parameters;
    Kit_SmartPtr<Kit_KinProduct> m_rootProduct;
};
