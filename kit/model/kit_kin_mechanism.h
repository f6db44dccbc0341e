#pragma once
// Mechanisms (joints driven by commands, with laws, a fixed part, a time
// parameter and sensors), the command that drives one joint, the law (a
// formula over input and output parameters) and the product tree of the
// kinematics model.

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_kin_joint.h"
#include "kit/model/kit_kin_values.h"

// A command driving one joint.
class Kit_KinCommand : public Kit_Object {
public:
    static constexpr int kClassId = kitClassKinCommand;

    static Kit_SmartPtr<Kit_KinCommand> Create();
    static Kit_KinCommand* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    ~Kit_KinCommand() override;

    Kit_string GetName() const { return m_name; }
    void SetName(const Kit_string& name) { m_name = name; }
    int GetId() const { return m_id; }
    void SetId(const int& id) { m_id = id; }
    int GetType() const { return m_type; }
    void SetType(const int& type) { m_type = type; }
    double GetValue() const { return m_value; }
    void SetValue(const double& value) { m_value = value; }
    // Raises the joint's use count, then stores it; the use is given back
    // when the command goes.
    Kit_SmartPtr<Kit_KinJoint> GetJoint() const { return m_joint; }
    void SetJoint(const Kit_SmartPtr<Kit_KinJoint>& joint);
    // Stored without a use.
    Kit_SmartPtr<Kit_KinParameter> GetParameter() const { return m_parameter; }
    void SetParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter);

    bool HasSameId(const Kit_SmartPtr<Kit_KinCommand>& other) const;
    void AddUse() { ++m_useCount; }
    int GetUseCount() const { return m_useCount; }
    // Lowers the given command's use count; the pointer back while still
    // positive, else null.
    Kit_SmartPtr<Kit_KinCommand> ReleaseUse(Kit_SmartPtr<Kit_KinCommand> self);

private:
    Kit_KinCommand() = default;
    int m_useCount = 0;
    Kit_string m_name;
    int m_id = 0;
    int m_type = 0;
    double m_value = 0.0;
    Kit_SmartPtr<Kit_KinJoint> m_joint;
    Kit_SmartPtr<Kit_KinParameter> m_parameter;
};

// A law: a formula over input parameters (a Kit_KinParameter, or a
// Kit_KinCurve for an input defined in another document) and output
// parameters.
class Kit_KinLaw : public Kit_Object {
public:
    static constexpr int kClassId = kitClassKinLaw;

    static Kit_SmartPtr<Kit_KinLaw> Create();
    static Kit_KinLaw* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    ~Kit_KinLaw() override;

    Kit_string GetName() const { return m_name; }
    void SetName(const Kit_string& name) { m_name = name; }
    int GetId() const { return m_id; }
    void SetId(const int& id) { m_id = id; }
    Kit_string GetComment() const { return m_comment; }
    void SetComment(const Kit_string& comment) { m_comment = comment; }
    int GetSynchrone() const { return m_synchrone; }
    void SetSynchrone(const int& value) { m_synchrone = value; }
    Kit_SmartPtr<Kit_KinFormula> GetFormula() const { return m_formula; }
    void SetFormula(const Kit_SmartPtr<Kit_KinFormula>& formula) { m_formula = formula; }

    // Append an input (a parameter or a curve); one given twice is listed
    // twice. A null input is not listed.
    void AddParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter);
    void AddParameter(const Kit_SmartPtr<Kit_KinCurve>& curve);
    void AddCurve(const Kit_SmartPtr<Kit_KinCurve>& curve) { AddParameter(curve); }
    int GetNumInputParameters() const { return static_cast<int>(m_inputs.size()); }
    // The i-th input (a Kit_KinParameter or a Kit_KinCurve); null outside
    // the list.
    Kit_SmartPtr<Kit_Object> GetInputParameter(int i) const;
    // The inputs that are parameters, in order.
    Kit_tab<Kit_SmartPtr<Kit_KinParameter>> GetParameters() const;
    // The inputs that are curves: their count and the i-th of them (null
    // outside).
    int GetNumCurves() const;
    Kit_SmartPtr<Kit_KinCurve> GetCurve(int i) const;

    // Appends an output; one given twice is listed twice.
    void AddOutputParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter);
    Kit_tab<Kit_SmartPtr<Kit_KinParameter>> GetOutputParameters() const { return m_outputs; }

    int GetActive() const { return m_active; }
    void SetActive(const int& value) { m_active = value; }
    int GetAlgorithmConfiguration() const { return m_algorithmConfiguration; }
    void SetAlgorithmConfiguration(const int& value) { m_algorithmConfiguration = value; }
    bool HasSameId(const Kit_SmartPtr<Kit_KinLaw>& other) const;

private:
    Kit_KinLaw() = default;
    Kit_string m_name;
    int m_id = 0;
    Kit_string m_comment;
    int m_synchrone = 0;
    Kit_SmartPtr<Kit_KinFormula> m_formula;
    Kit_tab<Kit_SmartPtr<Kit_Object>> m_inputs;
    Kit_tab<Kit_SmartPtr<Kit_KinParameter>> m_outputs;
    int m_active = 0;
    int m_algorithmConfiguration = 0;
};

// A mechanism of the product.
class Kit_KinMechanism : public Kit_Object {
public:
    static constexpr int kClassId = kitClassKinMechanism;

    static Kit_SmartPtr<Kit_KinMechanism> Create();
    static Kit_KinMechanism* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    ~Kit_KinMechanism() override;

    Kit_string GetName() const { return m_name; }
    void SetName(const Kit_string& name) { m_name = name; }
    int GetId() const { return m_id; }
    void SetId(const int& id) { m_id = id; }
    Kit_string GetRefUuid() const { return m_refUuid; }
    // Stores the text with every "<" and ">" turned into a blank.
    void SetRefUuid(const Kit_string& text);

    // Joints and commands: raise the use count and append unless one with
    // the same id is there.
    void AddJoint(const Kit_SmartPtr<Kit_KinJoint>& joint);
    bool HasJoint(const Kit_SmartPtr<Kit_KinJoint>& joint) const;
    int GetNumJoints() const { return static_cast<int>(m_joints.size()); }
    // Null outside the list.
    Kit_SmartPtr<Kit_KinJoint> GetJoint(int i) const;
    void AddCommand(const Kit_SmartPtr<Kit_KinCommand>& command);
    bool HasCommand(const Kit_SmartPtr<Kit_KinCommand>& command) const;
    int GetNumCommands() const { return static_cast<int>(m_commands.size()); }
    Kit_SmartPtr<Kit_KinCommand> GetCommand(int i) const;

    Kit_SmartPtr<Kit_KinFixPart> GetFixPart() const { return m_fixPart; }
    void SetFixPart(const Kit_SmartPtr<Kit_KinFixPart>& fixPart) { m_fixPart = fixPart; }
    // Stores the parameter, then raises its use count.
    Kit_SmartPtr<Kit_KinParameter> GetTimeParameter() const { return m_timeParameter; }
    void SetTimeParameter(const Kit_SmartPtr<Kit_KinParameter>& parameter);

    // Laws and sensors: append unless one with the same id is there (no use
    // count).
    void AddLaw(const Kit_SmartPtr<Kit_KinLaw>& law);
    bool HasLaw(const Kit_SmartPtr<Kit_KinLaw>& law) const;
    int GetNumLaws() const { return static_cast<int>(m_laws.size()); }
    Kit_SmartPtr<Kit_KinLaw> GetLaw(int i) const;
    // Drops every law with the given law's id, keeping the others in order.
    void RemoveLaw(const Kit_SmartPtr<Kit_KinLaw>& law);
    void AddSensor(const Kit_SmartPtr<Kit_KinSpeedAcceleration>& sensor);
    bool HasSensor(const Kit_SmartPtr<Kit_KinSpeedAcceleration>& sensor) const;
    int GetNumSensors() const { return static_cast<int>(m_sensors.size()); }
    // Null outside the list.
    Kit_SmartPtr<Kit_KinSpeedAcceleration> GetSensor(int i) const;

    bool HasSameId(const Kit_SmartPtr<Kit_KinMechanism>& other) const;
    // Raised when the container registers the mechanism.
    void AddUse() { ++m_useCount; }
    int GetUseCount() const { return m_useCount; }

private:
    Kit_KinMechanism() = default;
    int m_useCount = 0;
    Kit_string m_name;
    int m_id = 0;
    Kit_string m_refUuid;
    Kit_tab<Kit_SmartPtr<Kit_KinJoint>> m_joints;
    Kit_tab<Kit_SmartPtr<Kit_KinCommand>> m_commands;
    Kit_SmartPtr<Kit_KinFixPart> m_fixPart;
    Kit_SmartPtr<Kit_KinParameter> m_timeParameter;
    Kit_tab<Kit_SmartPtr<Kit_KinLaw>> m_laws;
    Kit_tab<Kit_SmartPtr<Kit_KinSpeedAcceleration>> m_sensors;
};

// One node of the product tree as the kinematics model sees it: a product,
// the connector parts of its leaf components and its sub-assemblies.
class Kit_KinProduct : public Kit_Object {
public:
    static constexpr int kClassId = kitClassKinProduct;

    static Kit_SmartPtr<Kit_KinProduct> Create();
    static Kit_KinProduct* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    // Fields read and written in place.
    Kit_string& Name() { return m_name; }
    int& Id() { return m_id; }
    // The document key (-1 until set).
    int& GetIdRef() { return m_key; }
    Kit_string& InstanceName() { return m_instanceName; }
    Kit_string& FileName() { return m_fileName; }
    Kit_string GetName() const { return m_name; }
    int GetId() const { return m_id; }
    int GetKey() const { return m_key; }
    Kit_string GetInstanceName() const { return m_instanceName; }
    Kit_string GetFileName() const { return m_fileName; }

    // Appended without a duplicate check (a null part is not listed).
    void AddPart(const Kit_SmartPtr<Kit_ConnectorPart>& part);
    int GetNumParts() const { return static_cast<int>(m_parts.size()); }
    // Null outside the list.
    Kit_SmartPtr<Kit_ConnectorPart> GetPart(int i) const;
    // Appended without a duplicate check; a product that is this one or
    // that holds it somewhere below is refused (false): the tree would hold
    // itself. A null product is not listed either.
    bool AddSubProduct(const Kit_SmartPtr<Kit_KinProduct>& product);
    int GetNumSubProducts() const { return static_cast<int>(m_subProducts.size()); }
    Kit_SmartPtr<Kit_KinProduct> GetSubProduct(int i) const;

private:
    Kit_KinProduct() = default;
    bool Holds(const Kit_KinProduct* target) const;
    Kit_string m_name;
    int m_id = -1;
    int m_key = -1;
    Kit_string m_instanceName;
    Kit_string m_fileName;
    Kit_tab<Kit_SmartPtr<Kit_ConnectorPart>> m_parts;
    Kit_tab<Kit_SmartPtr<Kit_KinProduct>> m_subProducts;
};
