/*
 * Holds the texts of an annotation by value and derives their joint boxes on demand, so nothing
 * needs refreshing after a text is edited through GetText. The axis setters, MirrorAnchors,
 * Translate and ApplyScale pass the change on to each text. The minimum width shapes the joint
 * inner box and is not written back to the texts. The place methods measure the joint box once and
 * then shift the chosen texts by one vector, which keeps the arrangement among them.
 */
#include "kit/annotations/kit_annotation_text_list.h"

#include <cmath>

#include "kit/base/kit_transfo.h"

struct Kit_AnnotationTextList::Record {
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    Kit_tab<Kit_AnnotationText> texts;
    double minWidth = 0.0;
};

namespace {

constexpr int kJustifyLeft = 1;
constexpr int kJustifyRight = 2;
constexpr int kJustifyCentre = 3;

// Reads the alignment code from the text's attribute map. A missing map, a missing attribute or a
// value that is not a valid integer gives 0, which GetInnerBox does not count.
int justification_of(const Kit_AnnotationText& text)
{
    const Kit_SmartPtr<Kit_Info>& info = text.GetInfo();
    if (!info) return 0;
    Kit_Val value;
    if (info->GetValue(Kit_string("Justification"), value) != 0) return 0;
    Kit_StatusValue status;
    const int justification = value.GetInt(status);
    return status.isValid() ? justification : 0;
}

}  // namespace

Kit_AnnotationTextList::Kit_AnnotationTextList() : m_record(std::make_unique<Record>()) {}

Kit_AnnotationTextList::Kit_AnnotationTextList(const Kit_AnnotationText& text)
    : Kit_AnnotationTextList()
{
    // The delegated constructor has already made the record that AddText writes to.
    AddText(text);
}

Kit_AnnotationTextList::Kit_AnnotationTextList(const Kit_AnnotationTextList& other)
    : m_record(std::make_unique<Record>(*other.m_record))
{
}

Kit_AnnotationTextList& Kit_AnnotationTextList::operator=(const Kit_AnnotationTextList& other)
{
    if (this != &other) m_record = std::make_unique<Record>(*other.m_record);
    return *this;
}

Kit_AnnotationTextList::~Kit_AnnotationTextList() = default;

void Kit_AnnotationTextList::Clear() { m_record = std::make_unique<Record>(); }

int Kit_AnnotationTextList::GetNumTexts() const
{
    return static_cast<int>(m_record->texts.size());
}

Kit_AnnotationText& Kit_AnnotationTextList::GetText(int i) { return m_record->texts[i]; }

const Kit_AnnotationText& Kit_AnnotationTextList::GetText(int i) const
{
    return m_record->texts[i];
}

void Kit_AnnotationTextList::AddText(const Kit_AnnotationText& text)
{
    m_record->texts.push_back(text);
}

double& Kit_AnnotationTextList::MinWidth() { return m_record->minWidth; }

Kit_SmartPtr<Kit_Info>& Kit_AnnotationTextList::GetInfo() { return m_record->info; }

Kit_AnnotationTextList Kit_AnnotationTextList::Append(Kit_AnnotationTextList& target,
                                                      const Kit_AnnotationTextList& source)
{
    // Counted first: the source may be the target itself.
    const int count = source.GetNumTexts();
    for (int i = 0; i < count; ++i) {
        // The local copy matters when source and target are the same list: push_back may move the
        // array that GetText refers into. Appending a list of 2 to itself gives 4, since the count
        // was fixed beforehand.
        const Kit_AnnotationText copy = source.GetText(i);
        target.AddText(copy);
    }
    return target;
}

Kit_string Kit_AnnotationTextList::GetString() const
{
    Kit_string joined("");
    for (const Kit_AnnotationText& text : m_record->texts) joined.append(text.GetString());
    return joined;
}

int Kit_AnnotationTextList::SetOuterBoxAxes(const Kit_vec& xAxis, const Kit_vec& yAxis)
{
    for (Kit_AnnotationText& text : m_record->texts) text.SetOuterBoxAxes(xAxis, yAxis);
    return 0;
}

int Kit_AnnotationTextList::SetInnerBoxAxes(const Kit_vec& xAxis, const Kit_vec& yAxis)
{
    for (Kit_AnnotationText& text : m_record->texts) text.SetInnerBoxAxes(xAxis, yAxis);
    return 0;
}

int Kit_AnnotationTextList::SetOuterXAxis(const Kit_vec& xAxis)
{
    for (Kit_AnnotationText& text : m_record->texts) text.SetOuterXAxis(xAxis);
    return 0;
}

int Kit_AnnotationTextList::SetOuterYAxis(const Kit_vec& yAxis)
{
    for (Kit_AnnotationText& text : m_record->texts) text.SetOuterYAxis(yAxis);
    return 0;
}

int Kit_AnnotationTextList::SetInnerXAxis(const Kit_vec& xAxis)
{
    for (Kit_AnnotationText& text : m_record->texts) text.SetInnerXAxis(xAxis);
    return 0;
}

int Kit_AnnotationTextList::SetInnerYAxis(const Kit_vec& yAxis)
{
    for (Kit_AnnotationText& text : m_record->texts) text.SetInnerYAxis(yAxis);
    return 0;
}

int Kit_AnnotationTextList::MirrorAnchors()
{
    for (Kit_AnnotationText& text : m_record->texts) text.MirrorAnchor();
    return 0;
}

int Kit_AnnotationTextList::Translate(const Kit_vec& vector)
{
    for (Kit_AnnotationText& text : m_record->texts) text.Translate(vector);
    return 0;
}

int Kit_AnnotationTextList::ApplyScale(const Kit_transfo& transfo)
{
    for (Kit_AnnotationText& text : m_record->texts) text.ApplyScale(transfo);
    m_record->minWidth *= transfo.GetScale();
    return 0;
}

Kit_OrientedBox Kit_AnnotationTextList::GetOuterBox() const
{
    const Kit_tab<Kit_AnnotationText>& texts = m_record->texts;
    if (texts.size() == 0) return Kit_OrientedBox();
    // Starting from the first text's box keeps the default box out of the union.
    Kit_OrientedBox box = texts[0].GetOuterBox();
    for (std::uint32_t i = 1; i < texts.size(); ++i) box.ExtendToBox(texts[i].GetOuterBox());
    return box;
}

Kit_OrientedBox Kit_AnnotationTextList::GetInnerBox() const
{
    const Kit_tab<Kit_AnnotationText>& texts = m_record->texts;
    if (texts.size() == 0) return Kit_OrientedBox();
    Kit_OrientedBox box = texts[0].GetInnerBox();
    for (std::uint32_t i = 1; i < texts.size(); ++i) box.ExtendToBox(texts[i].GetInnerBox());

    // Indexed by the justification code, so slot 0 stays unused; the range check below keeps other
    // codes from writing outside the array.
    int counts[4] = {0, 0, 0, 0};
    for (const Kit_AnnotationText& text : texts) {
        const int justification = justification_of(text);
        if (justification >= kJustifyLeft && justification <= kJustifyCentre)
            ++counts[justification];
    }
    // Both points are read before the widening, because SetWidth keeps the origin and so moves
    // them.
    const Kit_pnt centre = box.GetAnchorPoint(4);
    const Kit_pnt middleRight = box.GetAnchorPoint(5);
    if (box.GetWidth() < m_record->minWidth) {
        // Widening keeps the origin: the box stays left-aligned unless the
        // texts ask for another alignment.
        box.SetWidth(m_record->minWidth);
        // One left-justified text is enough to keep the box left-aligned; failing that, centre
        // wins over right. For a box from x = 0 to 4 widened to 10, left gives 0 to 10, centre -3
        // to 7 and right -6 to 4.
        if (counts[kJustifyLeft] == 0) {
            if (counts[kJustifyCentre] > 0)
                box.SetCenter(centre);
            else if (counts[kJustifyRight] > 0)
                box.SetMiddleRight(middleRight);
        }
    }
    return box;
}

namespace {

// -1001 for an empty list (the corners are the default box's), -1 when a
// text's box gives a corner that is not finite, else 0.
int CornersStatus(int texts, const Kit_pnt points[Kit_OrientedBox::kAnchorCount])
{
    if (texts == 0) return -1001;
    for (int i = 0; i < Kit_OrientedBox::kAnchorCount; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) ||
            !std::isfinite(points[i].z))
            return -1;
    return 0;
}

}  // namespace

int Kit_AnnotationTextList::GetOuterBoxCorners(Kit_pnt points[Kit_OrientedBox::kAnchorCount]) const
{
    GetOuterBox().GetAnchorPoints(points);
    return CornersStatus(GetNumTexts(), points);
}

int Kit_AnnotationTextList::GetInnerBoxCorners(Kit_pnt points[Kit_OrientedBox::kAnchorCount]) const
{
    GetInnerBox().GetAnchorPoints(points);
    return CornersStatus(GetNumTexts(), points);
}

double Kit_AnnotationTextList::GetOuterWidth() const
{
    const Kit_OrientedBox box = GetOuterBox();
    // The distance between anchors 6 and 8, the two ends of one side, so the result cannot be
    // negative. The height is taken the same way from 6 to 0.
    return (box.GetAnchorPoint(8) - box.GetAnchorPoint(6)).Norm();
}

double Kit_AnnotationTextList::GetOuterHeight() const
{
    const Kit_OrientedBox box = GetOuterBox();
    return (box.GetAnchorPoint(0) - box.GetAnchorPoint(6)).Norm();
}

int Kit_AnnotationTextList::PlaceOuterBoxes(const Kit_pnt& point, int anchorCode, int first,
                                            int count)
{
    return PlaceBoxes(GetOuterBox(), true, point, anchorCode, first, count);
}

int Kit_AnnotationTextList::PlaceInnerBoxes(const Kit_pnt& point, int anchorCode, int first,
                                            int count)
{
    // The joint inner box includes the widening to minWidth, so the anchor belongs to the widened
    // and aligned box, not to the bare union of the texts.
    return PlaceBoxes(GetInnerBox(), false, point, anchorCode, first, count);
}

int Kit_AnnotationTextList::PlaceBoxes(const Kit_OrientedBox& listBox, bool outer,
                                       const Kit_pnt& point, int anchorCode, int first, int count)
{
    const int number = GetNumTexts();
    if (number == 0) return -1001;
    if (first < 0 || first >= number) first = 0;
    int end = number;
    // With 5 texts and first 3, count 1 moves text 3, while count 2 or -1 moves 3 and 4. Count 0
    // moves nothing and still returns 0. Comparing count with number - first avoids an overflow of
    // first + count when count is huge.
    if (count >= 0 && count < number - first) end = first + count;
    // The vector comes from the box of the whole list even when just a part of the texts moves. It
    // is fixed before the loop, so earlier shifts do not affect later ones.
    const Kit_vec v = point - listBox.GetAnchorPoint(anchorCode);
    for (int i = first; i < end; ++i) {
        if (outer)
            m_record->texts[i].TranslateOuterBox(v);
        else
            m_record->texts[i].TranslateInnerBox(v);
    }
    return 0;
}
