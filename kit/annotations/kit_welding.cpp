/*
 * Keeps a welding sign's codes, flags and texts in a private heap record and places the texts
 * around one reference point. LayOut does the placing from a record and two axes: Relayout runs it
 * on the live record, GetAnchorPoints on a copy. The setters of texts and codes store their value
 * and go through Replace to SetPosition, which lays out, measures where the anchor landed and
 * shifts everything by the difference. MoveTo and Transform work on the boxes as they stand, and
 * the flag setters only store.
 */
#include "kit/annotations/kit_welding.h"

#include <algorithm>

#include "kit/annotations/kit_anchor_bounds.h"
#include "kit/annotations/kit_annotation_records.h"
#include "kit/base/kit_transfo.h"

// Plain values throughout, so copying a Record copies the whole sign; the copy constructor and
// GetAnchorPoints rely on this. Codes and flags are numbered from 1 outside, so flag 3 is flags[2]
// and flag 7 is flags[6].
struct Kit_Welding::Record {
    int codes[6] = {0, 0, 0, 0, 0, 0};
    unsigned char flags[7] = {0, 0, 0, 0, 0, 0, 0};
    Kit_AnnotationText text1, text2, text3;
    Kit_AnnotationTextList textList;
    Kit_AnnotationText text4;
    Kit_pnt referencePoint;
};

namespace {

// Places an upper and a lower text on either side of the line at p and
// gives the line's end under the wider of the two.
Kit_pnt place_pair(Kit_AnnotationText& upper, Kit_AnnotationText& lower, bool upperIsFirst,
                   const Kit_pnt& p) {
    // The upper text meets p with its anchor 6 and the lower one with its anchor 0. Anchors 8 and
    // 2 below are the matching far ends on the line.
    upper.PlaceOuterBox(p, 6);
    lower.PlaceOuterBox(p, 0);
    upper.PlaceInnerBox(p, 6);
    lower.PlaceInnerBox(p, 0);
    // The first text (text1 or text3) wins unless it is narrower.
    const Kit_AnnotationText& first = upperIsFirst ? upper : lower;
    const Kit_AnnotationText& second = upperIsFirst ? lower : upper;
    // Negating the comparison gives a tie to the first text. With both widths 10 and upperIsFirst
    // false, firstWins is true, upperWins is false, and the end comes from the lower text, which
    // is the first one here.
    const bool firstWins = !(first.GetWidth() < second.GetWidth());
    const bool upperWins = firstWins == upperIsFirst;
    return upperWins ? upper.GetInnerBox().GetAnchorPoint(8) : lower.GetInnerBox().GetAnchorPoint(2);
}

}  // namespace

Kit_SmartPtr<Kit_Welding> Kit_Welding::Create() { return Kit_SmartPtr<Kit_Welding>(new Kit_Welding()); }

Kit_Welding::Kit_Welding() : m_record(new Record()) {}

// Each welding owns its record and deletes it in the destructor, so a copy must get a new one;
// sharing the pointer would free it twice.
Kit_Welding::Kit_Welding(const Kit_Welding& other)
    : Kit_Annotation(other), m_record(new Record(*other.m_record)) {}

Kit_Welding::~Kit_Welding() { delete m_record; }

Kit_Welding* Kit_Welding::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Kit_Welding>(object); }

bool Kit_Welding::IsKindOf(const int& classId) const {
    return classId == kClassId || Kit_Annotation::IsKindOf(classId);
}

Kit_Entity* Kit_Welding::Clone() const { return new Kit_Welding(*this); }

Kit_ErrorStatus Kit_Welding::Transform(const Kit_transfo& transfo) {
    Record& r = *m_record;
    // Texts, reference point and frame all take the same transformation, so they stay together
    // without a new layout. Anything added to the record that has a place on the drawing belongs
    // here and in MoveAll.
    r.text1.ApplyScale(transfo);
    r.text2.ApplyScale(transfo);
    r.text3.ApplyScale(transfo);
    r.textList.ApplyScale(transfo);
    r.text4.ApplyScale(transfo);
    r.referencePoint = Kit_transfo::applyToPoint(transfo, r.referencePoint);
    TransformFrame(transfo);
    return kitNoError;
}

namespace {

// A zero code counts as not set.
int code_count(const int (&codes)[6]) {
    return static_cast<int>(std::count_if(std::begin(codes), std::end(codes), [](int c) { return c != 0; }));
}

}  // namespace

// This height serves as the unit of spacing: the gap for the weld symbol, the gap before the tail
// list and part of the length in BuildGeometry.
double Kit_Welding::TallestHeight(const Record& r) {
    double tallest = std::max({r.text1.GetInnerBox().GetHeight(), r.text2.GetInnerBox().GetHeight(),
                               r.text3.GetInnerBox().GetHeight(), r.text4.GetInnerBox().GetHeight()});
    for (int i = 0; i < r.textList.GetNumTexts(); ++i)
        tallest = std::max(tallest, r.textList.GetText(i).GetInnerBox().GetHeight());
    return tallest;
}

double Kit_Welding::GetTallestTextHeight() const { return TallestHeight(*m_record); }

// Works along x from the reference point: first pair, symbol gap, second pair, tail list. With
// pair widths 30 and 10, a tallest text of 5 and a code set, the pairs start at 0 and 35 and the
// list goes to 50. It touches nothing but the record passed in, which lets GetAnchorPoints use it
// on a copy.
void Kit_Welding::LayOut(Record& r, const Kit_vec& x, const Kit_vec& y) {
    for (Kit_AnnotationText* t : {&r.text1, &r.text2, &r.text3, &r.text4}) {
        t->SetOuterBoxAxes(x, y);
        t->SetInnerBoxAxes(x, y);
    }
    r.textList.SetOuterBoxAxes(x, y);
    r.textList.SetInnerBoxAxes(x, y);
    const double tallest = TallestHeight(r);
    const bool swapped = r.flags[2] == 1;

    // When swapped, text2 is the upper one, but false still names text1 as first, so text1 keeps
    // its precedence on equal widths.
    Kit_pnt a = swapped ? place_pair(r.text2, r.text1, false, r.referencePoint)
                        : place_pair(r.text1, r.text2, true, r.referencePoint);
    if (code_count(r.codes) > 0) a += x * tallest;  // room for the weld symbol
    const Kit_pnt b = swapped ? place_pair(r.text4, r.text3, false, a)
                              : place_pair(r.text3, r.text4, true, a);
    if (r.textList.GetNumTexts() > 0) {
        // With flag 7 set the list goes before the reference point, at -5 in a layout with a
        // tallest text of 5, and hangs on its anchor 5 instead of 3.
        const bool back = r.flags[6] == 1;
        const Kit_pnt tail = back ? r.referencePoint - x * tallest : b + x * tallest;
        const int anchor = back ? 5 : 3;
        r.textList.PlaceOuterBoxes(tail, anchor, 0, -1);
        r.textList.PlaceInnerBoxes(tail, anchor, 0, -1);
    }
}

// The reference point stays put, so the stored anchor may no longer lie on the stored position;
// SetPosition corrects that.
int Kit_Welding::Relayout() {
    LayOut(*m_record, GetXAxis(), GetYAxis());
    return 0;
}

int Kit_Welding::GetAnchorPoints(Kit_pnt points[9]) {
    // On a copy of the texts: the layout runs first and this welding stays
    // as it is.
    Record r = *m_record;
    LayOut(r, GetXAxis(), GetYAxis());
    // Begins at the reference point alone and is widened by the corners of each text, the list
    // only when it has entries.
    Kit_AnchorBounds bounds(r.referencePoint, GetXAxis(), GetYAxis(), r.referencePoint,
                            r.referencePoint);
    Kit_pnt corners[9];
    for (const Kit_AnnotationText* t : {&r.text1, &r.text2, &r.text3}) {
        t->GetInnerBoxCorners(corners);
        bounds.WidenByAnchors(corners);
    }
    if (r.textList.GetNumTexts() > 0) {
        r.textList.GetInnerBoxCorners(corners);
        bounds.WidenByAnchors(corners);
    }
    r.text4.GetInnerBoxCorners(corners);
    bounds.WidenByAnchors(corners);
    bounds.GetAnchorPoints(points);
    return 0;
}

// The live texts must be laid out before MoveAll shifts them. GetAnchorPoints repeats the layout
// from the same reference point, so its anchors fit. If the chosen anchor lands at x 40 and the
// point is at 100, everything moves by 60. A code outside 0 to 8 is measured as 6 but stored as
// given.
int Kit_Welding::SetPosition(const Kit_pnt& point, int anchorCode) {
    Relayout();
    Kit_pnt anchors[9];
    GetAnchorPoints(anchors);
    const Kit_vec v = point - anchors[anchorCode >= 0 && anchorCode < 9 ? anchorCode : 6];
    SetPositionAndAnchor(point, anchorCode);
    MoveAll(v);
    return 0;
}

int Kit_Welding::MoveTo(const Kit_pnt& point) {
    // Taken before the stored position is overwritten; afterwards the difference would be zero.
    const Kit_vec v = point - GetPosition();
    SetPositionAndAnchor(point, GetAnchor());
    MoveAll(v);
    return 0;
}

// The position is the same but text sizes or gaps may have changed, so the reference point moves
// to keep the anchor in place.
int Kit_Welding::Replace() { return SetPosition(GetPosition(), GetAnchor()); }

int Kit_Welding::SetSymbolHeight(double height) {
    SetStoredSymbolHeight(height);
    return Replace();
}

int Kit_Welding::SetAngle(double angle) {
    // The angle goes in first because Relayout asks for the axes afresh.
    Kit_Annotation::SetAngle(angle);
    Relayout();
    return 0;
}

int Kit_Welding::SetText1(const Kit_AnnotationText& t) { return StoreText(m_record->text1, t); }
int Kit_Welding::SetText2(const Kit_AnnotationText& t) { return StoreText(m_record->text2, t); }
int Kit_Welding::SetText3(const Kit_AnnotationText& t) { return StoreText(m_record->text3, t); }
int Kit_Welding::SetText4(const Kit_AnnotationText& t) { return StoreText(m_record->text4, t); }
int Kit_Welding::SetTextList(const Kit_AnnotationTextList& texts) {
    m_record->textList = texts;
    m_record->textList.SetOuterBoxAxes(GetXAxis(), GetYAxis());
    m_record->textList.SetInnerBoxAxes(GetXAxis(), GetYAxis());
    return Replace();
}

// The slot takes this sign's axes in place of those the caller's text came with.
int Kit_Welding::StoreText(Kit_AnnotationText& slot, const Kit_AnnotationText& text) {
    slot = text;
    slot.SetOuterBoxAxes(GetXAxis(), GetYAxis());
    slot.SetInnerBoxAxes(GetXAxis(), GetYAxis());
    return Replace();
}

// Leaves the stored position and anchor alone; callers update those themselves with
// SetPositionAndAnchor.
void Kit_Welding::MoveAll(const Kit_vec& v) {
    Record& r = *m_record;
    r.referencePoint += v;
    r.text1.Translate(v);
    r.text2.Translate(v);
    r.text3.Translate(v);
    r.textList.Translate(v);
    r.text4.Translate(v);
}
const Kit_AnnotationText& Kit_Welding::GetText1() const { return m_record->text1; }
const Kit_AnnotationText& Kit_Welding::GetText2() const { return m_record->text2; }
const Kit_AnnotationText& Kit_Welding::GetText3() const { return m_record->text3; }
const Kit_AnnotationText& Kit_Welding::GetText4() const { return m_record->text4; }
const Kit_AnnotationTextList& Kit_Welding::GetTextList() const { return m_record->textList; }

// The layout only asks whether some code is nonzero: the first one set opens the symbol gap,
// further ones do not widen it.
int Kit_Welding::SetCode1(const int& code) { m_record->codes[0] = code; return Replace(); }
int Kit_Welding::SetCode2(const int& code) { m_record->codes[1] = code; return Replace(); }
int Kit_Welding::SetCode3(const int& code) { m_record->codes[2] = code; return Replace(); }
int Kit_Welding::SetCode4(const int& code) { m_record->codes[3] = code; return Replace(); }
int Kit_Welding::SetCode5(const int& code) { m_record->codes[4] = code; return Replace(); }
int Kit_Welding::SetCode6(const int& code) { m_record->codes[5] = code; return Replace(); }
// A number outside 1 to 6 gives 0, the same as a code that is not set.
int Kit_Welding::GetCode(int number) const {
    return number >= 1 && number <= 6 ? m_record->codes[number - 1] : 0;
}
// These setters do not lay out; a changed flag 3 takes effect at the next layout.
int Kit_Welding::SetFlag1(const unsigned char& f) { m_record->flags[0] = f; return 0; }
int Kit_Welding::SetFlag2(const unsigned char& f) { m_record->flags[1] = f; return 0; }
int Kit_Welding::SetFlag3(const unsigned char& f) { m_record->flags[2] = f; return 0; }
int Kit_Welding::SetFlag4(const unsigned char& f) { m_record->flags[3] = f; return 0; }
int Kit_Welding::SetFlag5(const unsigned char& f) { m_record->flags[4] = f; return 0; }
unsigned char Kit_Welding::GetFlag(int number) const {
    return number >= 1 && number <= 7 ? m_record->flags[number - 1] : 0;
}
unsigned char Kit_Welding::GetFlag7() const { return m_record->flags[6]; }
const Kit_pnt& Kit_Welding::GetReferencePoint() const { return m_record->referencePoint; }

int Kit_Welding::BuildGeometry(Kit_pnt& point) {
    Record& r = *m_record;
    Kit_pnt anchor, end;
    if (GetNumLeaders() > 0) {
        const Kit_SmartPtr<Kit_Leader> leader = GetLeader(0);
        double w = 0.0, h = 0.0;
        int type = 0;
        leader->GetTerminatorInfo(w, h, anchor, type);
        const St_polyline* line = leader->GetPolylineRecord();
        if (line != nullptr && line->count >= 2)
            end = kit_ann_polyline_point(line, line->count - 1);
    }
    const Kit_vec x = GetXAxis();
    // The wider text of each pair plus one tallest height; the tail list is not counted.
    const double length = std::max(r.text1.GetWidth(), r.text2.GetWidth()) +
                          std::max(r.text3.GetWidth(), r.text4.GetWidth()) + TallestHeight(r);
    // The sign runs back when its far end would lie nearer the leader's start than the leader's
    // end does. With the start at x 100, the end at 0 and a length of 40, 100 is greater than 60,
    // so it does; with the start at -100, 100 is less than 140 and nothing changes.
    if ((end - anchor).Norm() > (end + x * length - anchor).Norm()) {
        r.flags[6] = 1;
        const Kit_vec shift = x * length;
        for (int i = 0; i < GetNumLeaders(); ++i) {
            const St_polyline* line = GetLeader(i)->GetPolylineRecord();
            if (line == nullptr || line->count < 2 || line->points == nullptr) continue;
            // The stored polyline is changed in place, and only its last point; the rest of the
            // leader keeps its course.
            St_coords* last = line->points[line->count - 1];
            if (last == nullptr) continue;
            last->x += shift.x;
            last->y += shift.y;
            last->z += shift.z;
        }
        // The caller's point takes the same shift, so it stays with the leaders' ends.
        point += shift;
    }
    return 0;
}
