/*
 * Keeps the texts and settings of a roughness sign in a private record and derives the sign's
 * geometry from the text boxes on request. Transform, SetPosition and GetAnchorPoints walk the
 * nine texts through ForEachText, while BuildSymbolPoints reads selected boxes and appends points
 * whose order GetSymbolBox relies on. Since the V is not stored, text placement must be up to date
 * before its points are asked for.
 */
#include "kit/annotations/kit_roughness.h"

#include <cmath>

#include "kit/annotations/kit_anchor_bounds.h"
#include "kit/base/kit_transfo.h"

// Each roughness owns one record, allocated in its constructors and deleted in its destructor. A
// text added here must also be added to both ForEachText lists and to GetSymbolBox, or it will be
// left out of moves, transforms and bounds.
struct Kit_Roughness::Record {
    int mode = 0;
    int type = 0;
    Kit_AnnotationText text1, text2, text3, text4, text5, text6;
    Kit_AnnotationText modeText;
    Kit_AnnotationText typeText;
    Kit_AnnotationText contactAreaText;
    Kit_pnt referencePoint;
};

template <class F>
void Kit_Roughness::ForEachText(F f) const {
    const Record& r = *m_record;
    for (const Kit_AnnotationText* t : {&r.modeText, &r.text1, &r.text2, &r.text3, &r.text4,
                                        &r.text5, &r.text6, &r.typeText, &r.contactAreaText})
        f(*t);
}

template <class F>
void Kit_Roughness::ForEachText(F f) {
    Record& r = *m_record;
    for (Kit_AnnotationText* t : {&r.modeText, &r.text1, &r.text2, &r.text3, &r.text4, &r.text5,
                                  &r.text6, &r.typeText, &r.contactAreaText})
        f(*t);
}

Kit_SmartPtr<Kit_Roughness> Kit_Roughness::Create() {
    return Kit_SmartPtr<Kit_Roughness>(new Kit_Roughness());
}

Kit_Roughness::Kit_Roughness() : m_record(new Record()) {}

// The record is duplicated rather than shared, because both objects will delete the one they hold.
Kit_Roughness::Kit_Roughness(const Kit_Roughness& other)
    : Kit_Annotation(other), m_record(new Record(*other.m_record)) {}

Kit_Roughness::~Kit_Roughness() { delete m_record; }

// Gives null for a null object or one of another kind; the static cast is reached only after
// IsKindOf has accepted the class id.
Kit_Roughness* Kit_Roughness::CheckedCast(Kit_Object* object) {
    return object != nullptr && object->IsKindOf(kClassId) ? static_cast<Kit_Roughness*>(object)
                                                            : nullptr;
}

bool Kit_Roughness::IsKindOf(const int& classId) const {
    return classId == kClassId || Kit_Annotation::IsKindOf(classId);
}

Kit_ErrorStatus Kit_Roughness::Transform(const Kit_transfo& transfo) {
    ForEachText([&](Kit_AnnotationText& t) { t.ApplyScale(transfo); });
    m_record->referencePoint = Kit_transfo::applyToPoint(transfo, m_record->referencePoint);
    TransformFrame(Kit_transfo(transfo));
    return kitNoError;
}

Kit_Entity* Kit_Roughness::Clone() const { return new Kit_Roughness(*this); }

int Kit_Roughness::GetAnchorPoints(Kit_pnt points[9]) {
    Kit_pnt corners[9];
    m_record->modeText.GetInnerBoxCorners(corners);
    // The bounds start from entries 6 and 2 of the mode text's corners, along the annotation's own
    // axes, and are then widened by each text in turn. The V itself is not taken in.
    Kit_AnchorBounds bounds(corners[6], GetXAxis(), GetYAxis(), corners[6], corners[2]);
    ForEachText([&](const Kit_AnnotationText& t) {
        t.GetInnerBoxCorners(corners);
        bounds.WidenByAnchors(corners);
    });
    bounds.GetAnchorPoints(points);
    return 0;
}

int Kit_Roughness::SetPosition(const Kit_pnt& point, int anchorCode) {
    Kit_pnt anchors[9];
    GetAnchorPoints(anchors);
    // The shift is measured from where the anchor lies now, so this must come before the texts
    // move. A code outside 0-8 measures from the bottom left. If the chosen anchor is at (10,5)
    // and the point is (12,5), texts and reference point both shift by (2,0).
    const Kit_pnt v = point - anchors[anchorCode >= 0 && anchorCode < 9 ? anchorCode : 6];
    SetPositionAndAnchor(point, anchorCode);
    m_record->referencePoint += v;
    TranslateTexts(v);
    return 0;
}

int Kit_Roughness::MoveTo(const Kit_pnt& point) {
    // Keeps the current anchor code and, unlike SetPosition, does not shift the texts or the
    // reference point here.
    SetPositionAndAnchor(point, GetAnchor());
    return 0;
}

int Kit_Roughness::SetSymbolHeight(double height) {
    SetStoredSymbolHeight(height);
    return 0;
}

int Kit_Roughness::SetAngle(double angle) { return Kit_Annotation::SetAngle(angle); }

int Kit_Roughness::SetText1(const Kit_AnnotationText& t) { m_record->text1 = t; return 0; }
int Kit_Roughness::SetText2(const Kit_AnnotationText& t) { m_record->text2 = t; return 0; }
int Kit_Roughness::SetText3(const Kit_AnnotationText& t) { m_record->text3 = t; return 0; }
int Kit_Roughness::SetText4(const Kit_AnnotationText& t) { m_record->text4 = t; return 0; }
int Kit_Roughness::SetText5(const Kit_AnnotationText& t) { m_record->text5 = t; return 0; }
int Kit_Roughness::SetText6(const Kit_AnnotationText& t) { m_record->text6 = t; return 0; }
int Kit_Roughness::SetModeText(const Kit_AnnotationText& t) { m_record->modeText = t; return 0; }
int Kit_Roughness::SetTypeText(const Kit_AnnotationText& t) { m_record->typeText = t; return 0; }
int Kit_Roughness::SetContactAreaText(const Kit_AnnotationText& t) {
    m_record->contactAreaText = t;
    return 0;
}
int Kit_Roughness::SetMode(const int& mode) { m_record->mode = mode; return 0; }
int Kit_Roughness::SetType(const int& type) { m_record->type = type; return 0; }

Kit_AnnotationText Kit_Roughness::GetText1() const { return m_record->text1; }
Kit_AnnotationText Kit_Roughness::GetText2() const { return m_record->text2; }
Kit_AnnotationText Kit_Roughness::GetText3() const { return m_record->text3; }
Kit_AnnotationText Kit_Roughness::GetText4() const { return m_record->text4; }
Kit_AnnotationText Kit_Roughness::GetText5() const { return m_record->text5; }
Kit_AnnotationText Kit_Roughness::GetText6() const { return m_record->text6; }
Kit_AnnotationText Kit_Roughness::GetModeText() const { return m_record->modeText; }
Kit_AnnotationText Kit_Roughness::GetTypeText() const { return m_record->typeText; }
Kit_AnnotationText Kit_Roughness::GetContactAreaText() const { return m_record->contactAreaText; }
int Kit_Roughness::GetMode() const { return m_record->mode; }
int Kit_Roughness::GetRoughnessType() const { return m_record->type; }
// A reference into the record, valid as long as this roughness exists and showing later moves; the
// text getters return by value.
const Kit_pnt& Kit_Roughness::GetReferencePoint() const { return m_record->referencePoint; }

int Kit_Roughness::TranslateTexts(const Kit_pnt& vector) {
    ForEachText([&](Kit_AnnotationText& t) { t.Translate(vector); });
    return 0;
}

int Kit_Roughness::BuildSymbolPoints(Kit_tab<Kit_pnt>& points, double& radius) const {
    const Record& r = *m_record;
    const bool contact = r.contactAreaText.GetString().len() > 0;
    // The long arm ends at the contact area text if that has characters, otherwise at text 5.
    const Kit_OrientedBox& longArm =
        contact ? r.contactAreaText.GetInnerBox() : r.text5.GetInnerBox();
    // A copy, because it grows over the texts to the right end of the extension line while the
    // long arm's own box must stay unchanged.
    Kit_OrientedBox run = r.text5.GetInnerBox();
    if (contact) run.ExtendToBox(r.contactAreaText.GetInnerBox());
    run.ExtendToBox(r.text6.GetInnerBox());
    run.ExtendToBox(r.text4.GetInnerBox());
    const Kit_OrientedBox& shortArm = r.text3.GetInnerBox();

    const Kit_pnt d = shortArm.GetAnchorPoint(2);
    const Kit_pnt top = longArm.GetAnchorPoint(0);
    Kit_vec along = longArm.GetAnchorPoint(2) - top;
    along.Normalize();

    // The horizontal and vertical reach from d to the long arm's top.
    Kit_OrientedBox reach;
    // A zero-size box at d, extended to one point, ends up with the unsigned distances to it along
    // and across the short arm's X axis.
    reach.Set(d, 0.0, 0.0, shortArm.GetXAxis(), Kit_vec(0.0, 0.0, 1.0));
    reach.ExtendToPoint(top);
    const double w = reach.GetWidth();
    const double h = reach.GetHeight();

    // Both arms at 60 degrees: c is the depth of the vertex below d.
    const double c = (w * std::sqrt(3.0) - h) / 2.0;
    const double s = c / std::sqrt(3.0);
    radius = c / 3.0;
    const Kit_pnt vertex = d + shortArm.GetXAxis() * s - shortArm.GetYAxis() * c;
    // The far corner is projected onto the long arm's top edge, so the extension line stays
    // straight even when the other texts reach higher.
    const Kit_pnt lineEnd = top + along * (run.GetAnchorPoint(2) - top).Dot(along);
    const Kit_pnt barEnd = d + shortArm.GetXAxis() * (2.0 * s);
    // The bar closes an equilateral triangle of height c, whose inscribed circle has radius c / 3
    // and its centre two thirds of the height above the vertex.
    const Kit_pnt centre = vertex + reach.GetYAxis() * (2.0 * radius);

    for (const Kit_pnt& p : {d, vertex, top, lineEnd, barEnd, centre}) points.push_back(p);
    return 0;
}

Kit_OrientedBox& Kit_Roughness::GetSymbolBox(Kit_OrientedBox& box, unsigned char flag) const {
    const Record& r = *m_record;
    // Text 5 sets the box's axes and starting area even when its string is empty; the other texts
    // count only if they have characters.
    box = r.text5.GetInnerBox();
    for (const Kit_AnnotationText* t : {&r.text1, &r.text2, &r.text3, &r.text4, &r.text6,
                                        &r.modeText, &r.typeText, &r.contactAreaText}) {
        if (t->GetString().len() > 0) box.ExtendToBox(t->GetInnerBox());
    }
    if (flag == 1) {
        // The list must start empty, since BuildSymbolPoints appends and the indices below count
        // from 0.
        Kit_tab<Kit_pnt> points;
        double radius = 0.0;
        BuildSymbolPoints(points, radius);
        box.ExtendToPoint(points[0]);
        box.ExtendToPoint(points[1]);
        box.ExtendToPoint(points[2]);
        if (r.type == 0 || r.type == 3) box.ExtendToPoint(points[3]);
        if (r.type == 1 || r.type == 3) box.ExtendToPoint(points[2] + box.GetYAxis() * radius);
    }
    return box;
}
