#pragma once
// The value-like pieces of the kinematics model: named values, law formulas,
// parameters (a numeric input of a mechanism with its range and owner), law
// inputs defined in another document (curves) and speed/acceleration
// sensors. The kinematics readers fill them; the container keeps one
// parameter per id.

#include <array>
#include <cstdint>
#include <memory>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/model/kit_connector.h"

// A named double: the current value of a parameter.
class Kit_KinNamedValue : public Kit_Object {
public:
    static constexpr int kClassId = kitClassKinNamedValue;

    static Kit_SmartPtr<Kit_KinNamedValue> Create();
    static Kit_KinNamedValue* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    Kit_string GetName() const { return m_name; }
    void SetName(const Kit_string& name) { m_name = name; }
    // 0.0 until set.
    double GetValue() const { return m_value; }
    void SetValue(const double& value) { m_value = value; }

private:
    Kit_KinNamedValue() = default;
    Kit_string m_name;
    double m_value = 0.0;
};

// The text of a law's expression.
class Kit_KinFormula : public Kit_Object {
public:
    static constexpr int kClassId = kitClassKinFormula;

    static Kit_SmartPtr<Kit_KinFormula> Create();
    static Kit_KinFormula* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    Kit_string GetName() const { return m_name; }
    void SetName(const Kit_string& name) { m_name = name; }
    int GetId() const { return m_id; }
    void SetId(const int& id) { m_id = id; }
    Kit_string GetComment() const { return m_comment; }
    void SetComment(const Kit_string& comment) { m_comment = comment; }
    Kit_string GetBody() const { return m_body; }
    void SetBody(const Kit_string& body) { m_body = body; }
    Kit_string GetParameterName() const { return m_parameterText; }
    void SetParameterName(const Kit_string& text) { m_parameterText = text; }

private:
    Kit_KinFormula() = default;
    Kit_string m_name;
    int m_id = 0;
    Kit_string m_comment;
    Kit_string m_body;
    Kit_string m_parameterText;
};

// Kinds of the object a parameter belongs to.
enum Kit_KinOwnerKind : int {
    kitKinOwnerNone = 0,
    kitKinOwnerJoint = 1,
    kitKinOwnerCommand = 2,
    kitKinOwnerMechanism = 3,
    kitKinOwnerLaw = 4,
    kitKinOwnerSensor = 5,
};

// A numeric input of a mechanism. Parameters with equal ids are the same
// parameter. The owner is named, not held: the owning object clears it when
// it goes (for the parameters it holds), so it never dangles from them.
class Kit_KinParameter : public Kit_Object {
public:
    static constexpr int kClassId = kitClassKinParameter;
    // The attribute name recorded when the range is set.
    static const Kit_string& RangeAttributeName();

    static Kit_SmartPtr<Kit_KinParameter> Create();
    static Kit_KinParameter* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    Kit_string GetName() const { return m_name; }
    void SetName(const Kit_string& name) { m_name = name; }
    int GetId() const { return m_id; }
    void SetId(const int& id) { m_id = id; }
    Kit_SmartPtr<Kit_KinNamedValue> GetValue() const { return m_value; }
    void SetValue(const Kit_SmartPtr<Kit_KinNamedValue>& value) { m_value = value; }
    int GetOwnerKind() const { return m_ownerKind; }
    void SetOwnerKind(const int& kind) { m_ownerKind = kind; }
    // Not counted; null when none (or once the owner has gone).
    Kit_Object* GetOwner() const { return m_owner; }
    void SetOwner(Kit_Object* owner) { m_owner = owner; }
    // Clears the owner when it is the object given (its destruction).
    void ForgetOwner(const Kit_Object* owner);

    // The four values in the order the product stores them; all 0.0 at start.
    std::array<double, 4> GetRange() const { return m_range; }
    // Records "_range" as a set attribute, then copies the values.
    void SetRange(const std::array<double, 4>& range);

    Kit_tab<Kit_string> GetSetAttributes() const { return m_setAttributes; }
    // Appends the name unless it is there already (whole, case-sensitive).
    void AddSetAttribute(const Kit_string& name);
    bool HasAttribute(const Kit_string& name) const;
    bool HasSameId(const Kit_SmartPtr<Kit_KinParameter>& other) const;

    // Raised by each holder that registers the parameter; never lowered.
    void AddUse() { ++m_useCount; }
    int GetUseCount() const { return m_useCount; }

private:
    Kit_KinParameter() = default;
    int m_useCount = 0;
    Kit_string m_name;
    int m_id = 0;
    Kit_SmartPtr<Kit_KinNamedValue> m_value;
    Kit_tab<Kit_string> m_setAttributes;
    int m_ownerKind = kitKinOwnerNone;
    Kit_Object* m_owner = nullptr;
    std::array<double, 4> m_range{0.0, 0.0, 0.0, 0.0};
};

// A law input defined in another document: that document's file name, the
// id of the defining object there, and the geometry built from it as
// neutral records (each with its entity kind, freed by its deleter when the
// curve goes).
class Kit_KinCurve : public Kit_Object {
public:
    static constexpr int kClassId = kitClassKinCurve;

    static Kit_SmartPtr<Kit_KinCurve> Create();
    static Kit_KinCurve* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    Kit_string GetName() const { return m_name; }
    void SetName(const Kit_string& name) { m_name = name; }
    // 0 until set.
    int GetId() const { return m_id; }
    void SetId(const int& id) { m_id = id; }

    // Appends the record and its kind at the same position.
    void AddRecord(const std::shared_ptr<void>& record, int kind);
    int GetNumRecords() const { return static_cast<int>(m_records.size()); }
    // Null / 0 outside the list.
    std::shared_ptr<void> GetRecord(int i) const;
    int GetRecordKind(int i) const;
    const Kit_tab<int>& GetRecordKinds() const { return m_kinds; }
    const Kit_tab<std::shared_ptr<void>>& GetRecords() const { return m_records; }

private:
    Kit_KinCurve() = default;
    Kit_string m_name;
    int m_id = 0;
    Kit_tab<int> m_kinds;
    Kit_tab<std::shared_ptr<void>> m_records;
};

// A speed and acceleration sensor: a point of a product part, its reference
// product and 22 measure parameters.
class Kit_KinSpeedAcceleration : public Kit_Object {
public:
    static constexpr int kClassId = kitClassKinSpeedAcceleration;

    // The measure slots, in the order of their attributes.
    enum Measure : int {
        kCoorPtX,
        kCoorPtY,
        kCoorPtZ,
        kLinSpdX,
        kLinSpdY,
        kLinSpdZ,
        kLinSpd,
        kLinAccX,
        kLinAccY,
        kLinAccZ,
        kLinAcc,
        kAngSpdX,
        kAngSpdY,
        kAngSpdZ,
        kAngSpd,
        kAngAccX,
        kAngAccY,
        kAngAccZ,
        kAngAcc,
        kCirX,
        kCirY,
        kCirZ,
        kNumMeasures
    };
    // The attribute a slot is read from ("_CoorPtX" ... "_CirZ"); empty
    // outside the slots.
    static Kit_string MeasureAttribute(int slot);

    static Kit_SmartPtr<Kit_KinSpeedAcceleration> Create();
    static Kit_KinSpeedAcceleration* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    ~Kit_KinSpeedAcceleration() override;

    Kit_string GetName() const { return m_name; }
    void SetName(const Kit_string& name) { m_name = name; }
    int GetId() const { return m_id; }
    void SetId(const int& id) { m_id = id; }
    Kit_SmartPtr<Kit_ConnectorPart> GetRefProduct() const { return m_refProduct; }
    // Stores the part and registers a use on it.
    void SetRefProduct(const Kit_SmartPtr<Kit_ConnectorPart>& part);
    Kit_SmartPtr<Kit_Connector> GetPoint() const { return m_point; }
    // Stores the connector and registers a use on it.
    void SetPoint(const Kit_SmartPtr<Kit_Connector>& point);

    // The parameter of a slot (no use registered); null outside the slots.
    Kit_SmartPtr<Kit_KinParameter> GetMeasure(int slot) const;
    // Ignored outside the slots.
    void SetMeasure(int slot, const Kit_SmartPtr<Kit_KinParameter>& parameter);
    void SetCoorPtX(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kCoorPtX, p); }
    void SetCoorPtY(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kCoorPtY, p); }
    void SetCoorPtZ(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kCoorPtZ, p); }
    void SetLinSpdX(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kLinSpdX, p); }
    void SetLinSpdY(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kLinSpdY, p); }
    void SetLinSpdZ(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kLinSpdZ, p); }
    void SetLinSpd(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kLinSpd, p); }
    void SetLinAccX(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kLinAccX, p); }
    void SetLinAccY(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kLinAccY, p); }
    void SetLinAccZ(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kLinAccZ, p); }
    void SetLinAcc(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kLinAcc, p); }
    void SetAngSpdX(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kAngSpdX, p); }
    void SetAngSpdY(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kAngSpdY, p); }
    void SetAngSpdZ(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kAngSpdZ, p); }
    void SetAngSpd(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kAngSpd, p); }
    void SetAngAccX(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kAngAccX, p); }
    void SetAngAccY(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kAngAccY, p); }
    void SetAngAccZ(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kAngAccZ, p); }
    void SetAngAcc(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kAngAcc, p); }
    void SetCirX(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kCirX, p); }
    void SetCirY(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kCirY, p); }
    void SetCirZ(const Kit_SmartPtr<Kit_KinParameter>& p) { SetMeasure(kCirZ, p); }

    bool HasSameId(const Kit_SmartPtr<Kit_KinSpeedAcceleration>& other) const;

private:
    Kit_KinSpeedAcceleration() = default;
    Kit_string m_name;
    int m_id = 0;
    Kit_SmartPtr<Kit_ConnectorPart> m_refProduct;
    Kit_SmartPtr<Kit_Connector> m_point;
    std::array<Kit_SmartPtr<Kit_KinParameter>, kNumMeasures> m_measures;
};
