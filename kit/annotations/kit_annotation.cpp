/*
 * Implements the state and default behaviour shared by annotations. Placement lives in a private
 * Record, while the attribute map sits in the entity's own record, reached through GetRecord(), so
 * every copy has to handle the two separately. Derived classes supply positioning and sizing and
 * write back through the protected setters.
 */
#include "kit/annotations/kit_annotation.h"

#include "kit/annotations/kit_annotation_text.h"
#include "kit/base/kit_transfo.h"

Kit_2dEntity::Kit_2dEntity() = default;

// The source is deliberately not passed on to Kit_Entity, so nothing of its entity state comes
// along.
Kit_2dEntity::Kit_2dEntity(const Kit_2dEntity&) : Kit_Entity() {}

Kit_2dEntity::~Kit_2dEntity() = default;

Kit_2dEntity* Kit_2dEntity::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_2dEntity>(object);
}

bool Kit_2dEntity::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

std::ostream& Kit_2dEntity::Print(std::ostream& stream) const
{
    return stream << "Kit_2dEntity Base class";
}

struct Kit_Annotation::Record {
    Kit_pnt position;
    int anchor = 6;
    Kit_tab<Kit_SmartPtr<Kit_Leader>> leaders;
    int value = 0;
    Kit_vec xAxis{1.0, 0.0, 0.0};
    Kit_vec yAxis{0.0, 1.0, 0.0};
    double symbolHeight = 0.0;
};

Kit_Annotation::Kit_Annotation() : m_record(std::make_unique<Record>())
{
    GetRecord()->info = Kit_Info::create();
}

Kit_Annotation::Kit_Annotation(const Kit_pnt& position, const Kit_SmartPtr<Kit_Info>& info,
                               const Kit_tab<Kit_SmartPtr<Kit_Leader>>& leaders, double angle,
                               double symbolHeight, int anchor, int value)
    : Kit_Annotation()
{
    m_record->position = position;
    // A null map leaves the empty one made by the delegated constructor in place, so the
    // annotation still has its own.
    if (info) GetRecord()->info = Kit_Info::create(*info);
    m_record->leaders = leaders;
    m_record->anchor = anchor;
    m_record->value = value;
    m_record->symbolHeight = symbolHeight;
    // Not the virtual: derived classes may refuse a new angle.
    Kit_Annotation::SetAngle(angle);
}

// Copying the Record copies leader handles, not leaders. The map needs its own line because the
// base copy constructor starts afresh.
Kit_Annotation::Kit_Annotation(const Kit_Annotation& other)
    : Kit_2dEntity(other), m_record(std::make_unique<Record>(*other.m_record))
{
    GetRecord()->info = other.GetRecord()->info;
}

Kit_Annotation::~Kit_Annotation() = default;

Kit_Annotation* Kit_Annotation::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Annotation>(object);
}

bool Kit_Annotation::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_2dEntity::IsKindOf(classId);
}

Kit_pnt Kit_Annotation::GetPosition() const { return m_record->position; }

// Changing the anchor and reversing the axes together keeps the box where it is. With anchor 6 the
// box extends along +x and +y from the position; after the call it is anchor 2, extending against
// the reversed axes, which covers the same area turned by half a turn.
int Kit_Annotation::MirrorAnchor()
{
    m_record->anchor = kit_mirror_anchor_code(m_record->anchor);
    m_record->xAxis = -m_record->xAxis;
    m_record->yAxis = -m_record->yAxis;
    return 0;
}

// The default touches neither argument, so a caller has to give the radius a value beforehand.
int Kit_Annotation::BuildFrameLines(Kit_tab<Kit_pnt>&, double&) const
{
    return 0;
}

int Kit_Annotation::SetAngle(double angle)
{
    const Kit_vec normal(0.0, 0.0, 1.0);
    m_record->xAxis.set(1.0, 0.0, 0.0);
    m_record->yAxis.set(0.0, 1.0, 0.0);
    m_record->xAxis.Rotate(normal, angle);
    m_record->yAxis.Rotate(normal, angle);
    return 0;
}

int Kit_Annotation::SetPositionAndAnchor(const Kit_pnt& point, int anchorCode)
{
    m_record->position = point;
    m_record->anchor = anchorCode;
    return 0;
}

// The reference allows the code to be changed in place, without any adjustment of position or
// axes.
int& Kit_Annotation::GetAnchor() { return m_record->anchor; }
int Kit_Annotation::GetAnchor() const { return m_record->anchor; }
Kit_vec Kit_Annotation::GetXAxis() const { return m_record->xAxis; }
Kit_vec Kit_Annotation::GetYAxis() const { return m_record->yAxis; }
double Kit_Annotation::GetSymbolHeight() const { return m_record->symbolHeight; }
int Kit_Annotation::GetValue() const { return m_record->value; }

int Kit_Annotation::AddLeader(const Kit_SmartPtr<Kit_Leader>& leader)
{
    if (leader) m_record->leaders.push_back(leader);
    return 0;
}

int Kit_Annotation::GetNumLeaders() const { return static_cast<int>(m_record->leaders.size()); }

Kit_SmartPtr<Kit_Leader> Kit_Annotation::GetLeader(int i) const { return m_record->leaders[i]; }

void Kit_Annotation::RemoveLeaders() { m_record->leaders.clear(false); }

void Kit_Annotation::SetAxes(const Kit_vec& xAxis, const Kit_vec& yAxis)
{
    m_record->xAxis = xAxis;
    m_record->yAxis = yAxis;
}

void Kit_Annotation::CopyAnnotationPart(const Kit_Annotation& source)
{
    // Without this check a self-copy would assign the Record to itself for nothing.
    if (&source == this) return;
    *m_record = *source.m_record;
    GetRecord()->info = source.GetRecord()->info;
}

// Normalising removes any scaling the transform brings into the axes. Leaders are changed in
// place, so one shared with a copied annotation moves for both. Position and symbol height are
// left to the derived class.
int Kit_Annotation::TransformFrame(const Kit_transfo& transfo)
{
    Kit_vec x = Kit_transfo::applyToDir(transfo, m_record->xAxis);
    Kit_vec y = Kit_transfo::applyToDir(transfo, m_record->yAxis);
    x.Normalize();
    y.Normalize();
    m_record->xAxis = x;
    m_record->yAxis = y;
    for (auto& leader : m_record->leaders)
        if (leader) leader->Transform(transfo);
    return 0;
}

void Kit_Annotation::SetStoredPosition(const Kit_pnt& point) { m_record->position = point; }

void Kit_Annotation::RotateAxes(const Kit_vec& normal, double angle)
{
    m_record->xAxis.Rotate(normal, angle);
    m_record->yAxis.Rotate(normal, angle);
    // Renormalising after each turn stops rounding errors from building up in the axis lengths.
    m_record->xAxis.Normalize();
    m_record->yAxis.Normalize();
}

void Kit_Annotation::SetStoredSymbolHeight(double height) { m_record->symbolHeight = height; }
