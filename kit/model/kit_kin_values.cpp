/*
 * Bodies for the leaf objects that the kinematics model is assembled from. Parameters, curves and
 * sensors live behind smart pointers; parameters and sensors are told apart by id rather than by
 * address. A sensor holds its measure parameters in numbered slots, while each parameter refers
 * back to its owner through a plain pointer, so the sensor's destructor has to break that link.
 * Index and slot lookups answer out-of-range input with an empty result instead of failing.
 */
#include "kit/model/kit_kin_values.h"

namespace {

bool ListHas(const Kit_tab<Kit_string>& list, const Kit_string& name)
{
    for (const Kit_string& entry : list)
        if (entry == name) return true;
    return false;
}

}  // namespace

Kit_SmartPtr<Kit_KinNamedValue> Kit_KinNamedValue::Create()
{
    // The default constructor is private, so outside code gets a new object here, already held by
    // a smart pointer.
    return Kit_SmartPtr<Kit_KinNamedValue>(new Kit_KinNamedValue);
}

Kit_KinNamedValue* Kit_KinNamedValue::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_KinNamedValue>(object);
}

bool Kit_KinNamedValue::IsKindOf(const int& classId) const
{
    // Only the class itself and the root are tested, with no call to a base version; a class
    // inserted between the two would need its id added here.
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_SmartPtr<Kit_KinFormula> Kit_KinFormula::Create()
{
    return Kit_SmartPtr<Kit_KinFormula>(new Kit_KinFormula);
}

Kit_KinFormula* Kit_KinFormula::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_KinFormula>(object);
}

bool Kit_KinFormula::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

const Kit_string& Kit_KinParameter::RangeAttributeName()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const Kit_string name("_range");
    return name;
}

Kit_SmartPtr<Kit_KinParameter> Kit_KinParameter::Create()
{
    return Kit_SmartPtr<Kit_KinParameter>(new Kit_KinParameter);
}

Kit_KinParameter* Kit_KinParameter::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_KinParameter>(object);
}

bool Kit_KinParameter::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

void Kit_KinParameter::ForgetOwner(const Kit_Object* owner)
{
    // The comparison matters when SetOwner has since named another object: the old owner's
    // destruction must not wipe the new one. The owner kind is left as it was.
    if (m_owner == owner) m_owner = nullptr;
}

void Kit_KinParameter::SetRange(const std::array<double, 4>& range)
{
    // Lets HasAttribute tell a range explicitly set to four zeros from one never set. Repeated
    // calls still leave a single entry.
    AddSetAttribute(RangeAttributeName());
    m_range = range;
}

void Kit_KinParameter::AddSetAttribute(const Kit_string& name)
{
    if (!ListHas(m_setAttributes, name)) m_setAttributes.push_back(name);
}

bool Kit_KinParameter::HasAttribute(const Kit_string& name) const
{
    return ListHas(m_setAttributes, name);
}

bool Kit_KinParameter::HasSameId(const Kit_SmartPtr<Kit_KinParameter>& other) const
{
    // The other pointer must not be null. Ids start at 0, so two parameters whose ids were never
    // set count as the same one.
    return other->GetId() == m_id;
}

Kit_SmartPtr<Kit_KinCurve> Kit_KinCurve::Create()
{
    return Kit_SmartPtr<Kit_KinCurve>(new Kit_KinCurve);
}

Kit_KinCurve* Kit_KinCurve::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_KinCurve>(object);
}

bool Kit_KinCurve::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

void Kit_KinCurve::AddRecord(const std::shared_ptr<void>& record, int kind)
{
    // The two lists must grow together: position i in both describes one record.
    m_records.push_back(record);
    m_kinds.push_back(kind);
}

std::shared_ptr<void> Kit_KinCurve::GetRecord(int i) const
{
    // The cast turns a negative index into a huge one, so a single test covers both ends: with 3
    // records, 3 and -1 both return null.
    if (static_cast<unsigned>(i) >= m_records.size()) return nullptr;
    return m_records[static_cast<std::uint32_t>(i)];
}

int Kit_KinCurve::GetRecordKind(int i) const
{
    // A record stored with kind 0 gives the same answer, so compare the index with GetNumRecords
    // to tell the cases apart.
    if (static_cast<unsigned>(i) >= m_kinds.size()) return 0;
    return m_kinds[static_cast<std::uint32_t>(i)];
}

Kit_string Kit_KinSpeedAcceleration::MeasureAttribute(int slot)
{
    // Indexed by the Measure enum, so both orders must change together: slot 6 is kLinSpd and
    // gives "_LinSpd", slot 21 is kCirZ and gives "_CirZ".
    static const char* const kNames[kNumMeasures] = {
        "_CoorPtX", "_CoorPtY", "_CoorPtZ", "_LinSpdX", "_LinSpdY", "_LinSpdZ",
        "_LinSpd",  "_LinAccX", "_LinAccY", "_LinAccZ", "_LinAcc",  "_AngSpdX",
        "_AngSpdY", "_AngSpdZ", "_AngSpd",  "_AngAccX", "_AngAccY", "_AngAccZ",
        "_AngAcc",  "_CirX",    "_CirY",    "_CirZ"};
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(kNumMeasures)) return Kit_string();
    return Kit_string(kNames[slot]);
}

Kit_SmartPtr<Kit_KinSpeedAcceleration> Kit_KinSpeedAcceleration::Create()
{
    return Kit_SmartPtr<Kit_KinSpeedAcceleration>(new Kit_KinSpeedAcceleration);
}

Kit_KinSpeedAcceleration* Kit_KinSpeedAcceleration::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_KinSpeedAcceleration>(object);
}

bool Kit_KinSpeedAcceleration::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

// Runs while the slots still hold their parameters. A parameter also held elsewhere, such as in
// the model's list, outlives the sensor and must not keep pointing at it.
Kit_KinSpeedAcceleration::~Kit_KinSpeedAcceleration()
{
    // Measures name the sensor as their owner; it goes with it.
    for (const Kit_SmartPtr<Kit_KinParameter>& measure : m_measures)
        if (measure) measure->ForgetOwner(this);
}

void Kit_KinSpeedAcceleration::SetRefProduct(const Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    // The part must not be null. Each call adds a use, even when the same part is set again.
    part->AddUse();
    m_refProduct = part;
}

void Kit_KinSpeedAcceleration::SetPoint(const Kit_SmartPtr<Kit_Connector>& point)
{
    point->AddUse();
    m_point = point;
}

Kit_SmartPtr<Kit_KinParameter> Kit_KinSpeedAcceleration::GetMeasure(int slot) const
{
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(kNumMeasures)) return {};
    return m_measures[static_cast<std::size_t>(slot)];
}

void Kit_KinSpeedAcceleration::SetMeasure(int slot, const Kit_SmartPtr<Kit_KinParameter>& parameter)
{
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(kNumMeasures)) return;
    // Only the slot changes; the parameter's owner and use count are not touched here.
    m_measures[static_cast<std::size_t>(slot)] = parameter;
}

bool Kit_KinSpeedAcceleration::HasSameId(const Kit_SmartPtr<Kit_KinSpeedAcceleration>& other) const
{
    return other->GetId() == m_id;
}
