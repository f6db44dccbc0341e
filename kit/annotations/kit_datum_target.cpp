/*
 * Keeps a datum target as two text lists, a circular flag and a stored centre, on top of the frame
 * held by Kit_Annotation. Moves and transforms must change the lists, the centre and the frame
 * together, or the parts drift apart. The bounds are computed from the inner boxes of the two
 * lists when asked for. The stored centre serves the circular case of GetAnchorPoints and is not
 * derived from the texts.
 */
#include "kit/annotations/kit_datum_target.h"

#include <algorithm>

#include "kit/annotations/kit_anchor_bounds.h"
#include "kit/base/kit_transfo.h"

struct Kit_DatumTarget::Record {
    Kit_AnnotationTextList upperTexts;
    Kit_AnnotationTextList lowerTexts;
    unsigned char circular = 0;
    Kit_pnt center;
};

Kit_SmartPtr<Kit_DatumTarget> Kit_DatumTarget::Create() {
    return Kit_SmartPtr<Kit_DatumTarget>(new Kit_DatumTarget());
}

Kit_SmartPtr<Kit_DatumTarget> Kit_DatumTarget::CreateCopy(const Kit_DatumTarget& source) {
    return Kit_SmartPtr<Kit_DatumTarget>(new Kit_DatumTarget(source));
}

// The object owns m_record: the copy constructor clones it and the destructor deletes it.
Kit_DatumTarget::Kit_DatumTarget() : m_record(new Record()) {}

Kit_DatumTarget::Kit_DatumTarget(const Kit_DatumTarget& other)
    : Kit_Annotation(other), m_record(new Record(*other.m_record)) {}

Kit_DatumTarget::~Kit_DatumTarget() { delete m_record; }

Kit_DatumTarget* Kit_DatumTarget::CheckedCast(Kit_Object* object) {
    return Kit_CheckedCastTo<Kit_DatumTarget>(object);
}

bool Kit_DatumTarget::IsKindOf(const int& classId) const {
    return classId == kClassId || Kit_Annotation::IsKindOf(classId);
}

Kit_ErrorStatus Kit_DatumTarget::Transform(const Kit_transfo& transfo) {
    m_record->upperTexts.ApplyScale(transfo);
    m_record->lowerTexts.ApplyScale(transfo);
    m_record->center = Kit_transfo::applyToPoint(transfo, m_record->center);
    TransformFrame(transfo);
    return kitNoError;
}

Kit_Entity* Kit_DatumTarget::Clone() const { return new Kit_DatumTarget(*this); }

int Kit_DatumTarget::MirrorAnchor() {
    Kit_Annotation::MirrorAnchor();
    m_record->upperTexts.MirrorAnchors();
    m_record->lowerTexts.MirrorAnchors();
    return 0;
}

Kit_OrientedBox Kit_DatumTarget::GetBox() const {
    Kit_OrientedBox box = m_record->upperTexts.GetInnerBox();
    box.ExtendToBox(m_record->lowerTexts.GetInnerBox());
    return box;
}

// Computed from the texts, unlike GetStoredCenter, which returns the kept point.
Kit_pnt Kit_DatumTarget::GetCenter() const { return GetBox().GetAnchorPoint(4); }

double Kit_DatumTarget::GetRadius() const {
    const Kit_OrientedBox box = GetBox();
    return std::max(box.GetWidth(), box.GetHeight()) / 2.0;
}

int Kit_DatumTarget::GetAnchorPoints(Kit_pnt points[9]) {
    if (m_record->circular != 0) {
        const Kit_pnt& c = m_record->center;
        // The anchors of a circular target lie around the stored centre. Texts 6 wide and 4 high
        // give radius 3, and a symbol height of 2 makes rho 5.
        const double rho = GetRadius() + GetSymbolHeight();
        Kit_AnchorBounds::AnchorsAround(c, GetXAxis() * rho, GetYAxis() * rho, points);
        return 0;
    }
    Kit_pnt corners[9];
    m_record->upperTexts.GetInnerBoxCorners(corners);
    Kit_AnchorBounds bounds = Kit_AnchorBounds::FromAnchors(corners);
    m_record->lowerTexts.GetInnerBoxCorners(corners);
    bounds.WidenByAnchors(corners);
    bounds.GetAnchorPoints(points);
    return 0;
}

int Kit_DatumTarget::SetPosition(const Kit_pnt& point, int anchorCode) {
    Kit_pnt anchors[9];
    GetAnchorPoints(anchors);
    // The offset is measured before the frame changes. A code outside 0 to 8 uses anchor 6 here,
    // which also keeps the array index in range.
    const Kit_vec v = point - anchors[anchorCode >= 0 && anchorCode < 9 ? anchorCode : 6];
    SetPositionAndAnchor(point, anchorCode);
    m_record->upperTexts.Translate(v);
    m_record->lowerTexts.Translate(v);
    m_record->center += v;
    return 0;
}

int Kit_DatumTarget::MoveTo(const Kit_pnt& point) {
    // Must be read before SetPositionAndAnchor replaces the stored position, or the offset would
    // be lost.
    const Kit_vec v = point - GetPosition();
    SetPositionAndAnchor(point, GetAnchor());
    m_record->center += v;
    m_record->upperTexts.Translate(v);
    m_record->lowerTexts.Translate(v);
    return 0;
}

int Kit_DatumTarget::SetSymbolHeight(double) { return 0; }

int Kit_DatumTarget::SetAngle(double angle) {
    // The base class takes the angle first, because the axes read next have to reflect it. The
    // outer boxes of the texts keep their axes.
    Kit_Annotation::SetAngle(angle);
    const Kit_vec x = GetXAxis();
    const Kit_vec y = GetYAxis();
    for (Kit_AnnotationTextList* list : {&m_record->upperTexts, &m_record->lowerTexts}) {
        list->SetInnerXAxis(x);
        list->SetInnerYAxis(y);
    }
    return 0;
}

Kit_AnnotationTextList& Kit_DatumTarget::GetUpperTexts() { return m_record->upperTexts; }
Kit_AnnotationTextList& Kit_DatumTarget::GetTexts() { return m_record->lowerTexts; }
void Kit_DatumTarget::SetFlag() { m_record->circular = 1; }
unsigned char& Kit_DatumTarget::GetFlag() { return m_record->circular; }
const Kit_pnt& Kit_DatumTarget::GetStoredCenter() const { return m_record->center; }
