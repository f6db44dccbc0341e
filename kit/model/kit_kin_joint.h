#pragma once
// Kinematic joints (two or three connector parts moved relative to each
// other), the assembly constraints they are built from, and the fixed part
// of a mechanism. Joints and constraints remember which attributes were
// given to them; holders register uses on what they store.

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_kin_values.h"

// One assembly constraint as the joints use it.
class Kit_KinConstraint : public Kit_Object {
public:
    static constexpr int kClassId = kitClassKinConstraint;

    static Kit_SmartPtr<Kit_KinConstraint> Create();
    static Kit_KinConstraint* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    Kit_string GetName() const { return m_name; }
    void SetName(const Kit_string& name) { m_name = name; }
    int GetId() const { return m_id; }
    void SetId(const int& id) { m_id = id; }

    // Each setter records its attribute ("_value", "_orientation",
    // "_modeInteger", "_reference", "_position") before it stores.
    Kit_SmartPtr<Kit_KinParameter> GetValue() const { return m_value; }
    void SetValue(const Kit_SmartPtr<Kit_KinParameter>& value);
    Kit_SmartPtr<Kit_KinParameter> GetOrientation() const { return m_orientation; }
    void SetOrientation(const Kit_SmartPtr<Kit_KinParameter>& orientation);
    int GetModeInteger() const { return m_mode; }
    void SetModeInteger(const int& mode);
    Kit_SmartPtr<Kit_KinParameter> GetReference() const { return m_reference; }
    void SetReference(const Kit_SmartPtr<Kit_KinParameter>& reference);
    Kit_transfo GetPosition() const { return m_position; }
    void SetPosition(const Kit_transfo& position);

    // Registers a use on the connector and appends it, unless one with its
    // id is there.
    void AddConnector(const Kit_SmartPtr<Kit_Connector>& connector);
    int GetNumConnectors() const { return static_cast<int>(m_connectors.size()); }
    // Null outside the list.
    Kit_SmartPtr<Kit_Connector> GetConnector(int i) const;
    // Replaces the i-th connector (no use counts change); ignored outside
    // the list.
    void SetConnector(int i, const Kit_SmartPtr<Kit_Connector>& connector);
    bool HasConnector(const Kit_SmartPtr<Kit_Connector>& connector) const;

    Kit_tab<Kit_string> GetSetAttributes() const { return m_setAttributes; }
    void AddSetAttribute(const Kit_string& name);
    bool HasAttribute(const Kit_string& name) const;
    bool HasSameId(const Kit_SmartPtr<Kit_KinConstraint>& other) const;

    void AddUse() { ++m_useCount; }
    int GetUseCount() const { return m_useCount; }
    // Lowers the given constraint's use count; the pointer back while still
    // positive, else null (the holder stores the result where it came from).
    Kit_SmartPtr<Kit_KinConstraint> ReleaseUse(Kit_SmartPtr<Kit_KinConstraint> self);

private:
    Kit_KinConstraint() = default;
    int m_useCount = 0;
    Kit_string m_name;
    int m_id = 0;
    Kit_tab<Kit_SmartPtr<Kit_Connector>> m_connectors;
    Kit_tab<Kit_string> m_setAttributes;
    Kit_SmartPtr<Kit_KinParameter> m_value;
    Kit_SmartPtr<Kit_KinParameter> m_orientation;
    int m_mode = 0;
    Kit_SmartPtr<Kit_KinParameter> m_reference;
    Kit_transfo m_position;
};

// A joint of a mechanism.
class Kit_KinJoint : public Kit_Object {
public:
    static constexpr int kClassId = kitClassKinJoint;

    static Kit_SmartPtr<Kit_KinJoint> Create();
    static Kit_KinJoint* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    ~Kit_KinJoint() override;

    // The code itself when it is 1, 2 or 10 to 23, else 0.
    static int CheckType(unsigned int code);

    Kit_string GetName() const { return m_name; }
    void SetName(const Kit_string& name) { m_name = name; }
    int GetId() const { return m_id; }
    void SetId(const int& id) { m_id = id; }
    int GetType() const { return m_type; }
    // Stores CheckType of the code and returns what it stored.
    int SetType(const int& code);

    // Local frames 1 and 2 record no attribute.
    Kit_transfo GetLocalFrame1() const { return m_localFrame1; }
    void SetLocalFrame1(const Kit_transfo& frame) { m_localFrame1 = frame; }
    Kit_transfo GetLocalFrame2() const { return m_localFrame2; }
    void SetLocalFrame2(const Kit_transfo& frame) { m_localFrame2 = frame; }

    // The part setters record "_part1", "_part2", "_part3" and register a
    // use on the part (a null part throws "NULL Pointer").
    Kit_SmartPtr<Kit_ConnectorPart> GetPart1() const { return m_part1; }
    void SetPart1(const Kit_SmartPtr<Kit_ConnectorPart>& part);
    Kit_SmartPtr<Kit_ConnectorPart> GetPart2() const { return m_part2; }
    void SetPart2(const Kit_SmartPtr<Kit_ConnectorPart>& part);
    Kit_SmartPtr<Kit_ConnectorPart> GetPart3() const { return m_part3; }
    void SetPart3(const Kit_SmartPtr<Kit_ConnectorPart>& part);

    int GetCompoundType() const { return m_compoundType; }
    void SetCompoundType(const int& type);
    double GetParameter1() const { return m_parameter1; }
    void SetParameter1(const double& value);
    double GetParameter2() const { return m_parameter2; }
    void SetParameter2(const double& value);
    // Registers a use on the constraint.
    Kit_SmartPtr<Kit_KinConstraint> GetFixTogether() const { return m_fixTogether; }
    void SetFixTogether(const Kit_SmartPtr<Kit_KinConstraint>& constraint);
    Kit_transfo GetAbsolutePos1() const { return m_absolutePos1; }
    void SetAbsolutePos1(const Kit_transfo& position);
    Kit_transfo GetAbsolutePos2() const { return m_absolutePos2; }
    void SetAbsolutePos2(const Kit_transfo& position);
    double GetUpperLimit1() const { return m_upperLimit1; }
    void SetUpperLimit1(const double& value);
    double GetLowerLimit1() const { return m_lowerLimit1; }
    void SetLowerLimit1(const double& value);
    double GetUpperLimit2() const { return m_upperLimit2; }
    void SetUpperLimit2(const double& value);
    double GetLowerLimit2() const { return m_lowerLimit2; }
    void SetLowerLimit2(const double& value);
    Kit_transfo GetLocalFrame3() const { return m_localFrame3; }
    void SetLocalFrame3(const Kit_transfo& frame);
    Kit_transfo GetLocalFrame4() const { return m_localFrame4; }
    void SetLocalFrame4(const Kit_transfo& frame);

    // The two joints the ratio links ("_joint1", "_joint2"); a use is
    // registered on the joint given. A joint that is this one or that leads
    // back to it through its own joints 1 and 2 is refused (false, nothing
    // recorded): such a loop would keep the joints alive for ever.
    Kit_SmartPtr<Kit_KinJoint> GetJoint1() const { return m_joint1; }
    bool SetJoint1(const Kit_SmartPtr<Kit_KinJoint>& joint);
    Kit_SmartPtr<Kit_KinJoint> GetJoint2() const { return m_joint2; }
    bool SetJoint2(const Kit_SmartPtr<Kit_KinJoint>& joint);
    double GetRatio() const { return m_ratio; }
    void SetRatio(const double& ratio);
    // Registers a use on the parameter.
    Kit_SmartPtr<Kit_KinParameter> GetRatioParameter() const { return m_ratioParameter; }
    void SetRatioParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter);

    // Records "_constraints"; registers a use and appends unless one with
    // the same id is there.
    void AddConstraint(const Kit_SmartPtr<Kit_KinConstraint>& constraint);
    int GetNumConstraints() const { return static_cast<int>(m_constraints.size()); }
    // Null outside the list.
    Kit_SmartPtr<Kit_KinConstraint> GetConstraint(int i) const;
    // Records "_connectors"; registers a use and appends unless one with
    // the same id is there.
    void AddConnector(const Kit_SmartPtr<Kit_Connector>& connector);
    int GetNumConnectors() const { return static_cast<int>(m_connectors.size()); }
    // Null outside the list.
    Kit_SmartPtr<Kit_Connector> GetConnector(int i) const;
    bool HasConnector(const Kit_SmartPtr<Kit_Connector>& connector) const;

    Kit_tab<Kit_string> GetSetAttributes() const { return m_setAttributes; }
    void AddSetAttribute(const Kit_string& name);
    bool HasAttribute(const Kit_string& name) const;
    bool HasSameId(const Kit_SmartPtr<Kit_KinJoint>& other) const;

    void AddUse() { ++m_useCount; }
    int GetUseCount() const { return m_useCount; }
    // As Kit_KinConstraint::ReleaseUse.
    Kit_SmartPtr<Kit_KinJoint> ReleaseUse(Kit_SmartPtr<Kit_KinJoint> self);

private:
    Kit_KinJoint() = default;
    bool Reaches(const Kit_KinJoint* target) const;
    bool SetCoupledJoint(Kit_SmartPtr<Kit_KinJoint>& slot, const Kit_SmartPtr<Kit_KinJoint>& joint,
                         const char* attribute);

    int m_useCount = 0;
    Kit_string m_name;
    int m_id = 0;
    int m_type = 0;
    Kit_SmartPtr<Kit_ConnectorPart> m_part1;
    Kit_SmartPtr<Kit_ConnectorPart> m_part2;
    Kit_transfo m_localFrame1;
    Kit_transfo m_localFrame2;
    int m_compoundType = 0;
    Kit_tab<Kit_string> m_setAttributes;
    Kit_tab<Kit_SmartPtr<Kit_KinConstraint>> m_constraints;
    Kit_tab<Kit_SmartPtr<Kit_Connector>> m_connectors;
    double m_parameter1 = 0.0;
    double m_parameter2 = 0.0;
    Kit_SmartPtr<Kit_KinConstraint> m_fixTogether;
    Kit_transfo m_absolutePos1;
    Kit_transfo m_absolutePos2;
    double m_upperLimit1 = 0.0;
    double m_lowerLimit1 = 0.0;
    double m_upperLimit2 = 0.0;
    double m_lowerLimit2 = 0.0;
    Kit_SmartPtr<Kit_ConnectorPart> m_part3;
    Kit_transfo m_localFrame3;
    Kit_transfo m_localFrame4;
    Kit_SmartPtr<Kit_KinJoint> m_joint1;
    Kit_SmartPtr<Kit_KinJoint> m_joint2;
    double m_ratio = 0.0;
    Kit_SmartPtr<Kit_KinParameter> m_ratioParameter;
};

// The fixed part of a mechanism: its fixing constraint and its part.
class Kit_KinFixPart : public Kit_Object {
public:
    static constexpr int kClassId = kitClassKinFixPart;

    static Kit_SmartPtr<Kit_KinFixPart> Create();
    static Kit_KinFixPart* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    ~Kit_KinFixPart() override;

    Kit_string GetName() const { return m_name; }
    void SetName(const Kit_string& name) { m_name = name; }
    int GetId() const { return m_id; }
    void SetId(const int& id) { m_id = id; }
    // Stores the constraint and raises its use count.
    Kit_SmartPtr<Kit_KinConstraint> GetConstraint() const { return m_constraint; }
    void SetConstraint(const Kit_SmartPtr<Kit_KinConstraint>& constraint);
    // Registers a use on the part, then stores it.
    Kit_SmartPtr<Kit_ConnectorPart> GetPart() const { return m_part; }
    void SetPart(const Kit_SmartPtr<Kit_ConnectorPart>& part);

private:
    Kit_KinFixPart() = default;
    Kit_string m_name;
    int m_id = 0;
    Kit_SmartPtr<Kit_KinConstraint> m_constraint;
    Kit_SmartPtr<Kit_ConnectorPart> m_part;
};
