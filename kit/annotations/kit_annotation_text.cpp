/*
 * Keeps one annotation string with its style, two boxes, anchor and attached geometry in a single
 * heap record. Init and InitFromTextLiteral replace that record before filling it, Init by way of
 * Set, so values from earlier use do not survive. Many getters hand out references into the
 * record, and the movers change the boxes in place. The outer and inner box are independent: a
 * caller that wants both to move along with the attached entities uses Translate.
 */
#include "kit/annotations/kit_annotation_text.h"

#include <cstring>

#include "kit/annotations/kit_symbol_code_page.h"
#include "kit/base/kit_transfo.h"
#include "kit/records/st_text_literal.h"

// The member initialisers are the defaults that a reset returns to. Copying a text relies on this
// struct's implicit copy constructor, so a new member is copied without further code, but one held
// by pointer is shared between the copies.
struct Kit_AnnotationText::Record {
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    Kit_OrientedBox outerBox;
    Kit_OrientedBox innerBox;
    int textType = kit_text_type_undefined;
    Kit_TextSubType subType;
    Kit_IndexedTab entityList;
    Kit_string text;
    Kit_TextStyle style;
    int anchor = 6;
    std::uint8_t flag = 0;
};

namespace {

// A margin around zero for the facing test in AngleTo, so that rounding noise in an edge-on view
// does not flip the reading direction.
constexpr double kFacing = 1e-8;
// Characters of a literal are spaced by this share of their width.
constexpr double kLiteralSpacing = 0.2;

Kit_SmartPtr<Kit_Info> copy_of(const Kit_SmartPtr<Kit_Info>& info)
{
    return info ? Kit_Info::create(*info) : Kit_Info::create();
}

}  // namespace

// The codes run row by row over a 3 by 3 grid, so 8 - k is the point opposite through the centre:
// 0 goes to 8, 5 to 3, and 4 stays. An invalid code is answered like the default 6, whose opposite
// is 2.
int kit_mirror_anchor_code(int code) { return code >= 0 && code <= 8 ? 8 - code : 2; }

Kit_AnnotationText::Kit_AnnotationText() : m_record(std::make_unique<Record>()) {}

Kit_AnnotationText::Kit_AnnotationText(const Kit_AnnotationText& other)
    : m_record(std::make_unique<Record>(*other.m_record))
{
}

// The copy is complete before the old record is released, so a failed allocation leaves this text
// unchanged. Declaring the copy operations also suppresses the implicit moves, so a text is not
// left with a null m_record.
Kit_AnnotationText& Kit_AnnotationText::operator=(const Kit_AnnotationText& other)
{
    if (this != &other) m_record = std::make_unique<Record>(*other.m_record);
    return *this;
}

// Defined here because unique_ptr needs the complete Record type to delete it, and the header has
// just the forward declaration.
Kit_AnnotationText::~Kit_AnnotationText() = default;

Kit_AnnotationText& Kit_AnnotationText::Init(const Kit_string& text,
                                             const Kit_OrientedBox& outerBox,
                                             const Kit_OrientedBox& innerBox, int anchor,
                                             int textType, int flag,
                                             const Kit_SmartPtr<Kit_Info>& info,
                                             const Kit_TextStyle& style, int fontNumber)
{
    // Set has to run first: it replaces the record, which would discard a converted string or an
    // anchor stored earlier.
    Set(text, outerBox, innerBox, flag != 0 ? 1 : 0, textType, info, style);
    if (fontNumber == kit_symbol_font_1002 || fontNumber == kit_symbol_font_1003)
        kit_symbol_convert(m_record->text, fontNumber);
    m_record->anchor = anchor;
    return *this;
}

Kit_AnnotationText& Kit_AnnotationText::Set(const Kit_string& text,
                                            const Kit_OrientedBox& outerBox,
                                            const Kit_OrientedBox& innerBox, std::uint8_t flag,
                                            int textType, const Kit_SmartPtr<Kit_Info>& info,
                                            const Kit_TextStyle& style)
{
    m_record = std::make_unique<Record>();
    Record& r = *m_record;
    r.text = text;
    r.textType = textType;
    r.flag = flag;
    r.style = style;
    r.info = copy_of(info);
    r.outerBox = outerBox;
    r.innerBox = innerBox;
    return *this;
}

Kit_AnnotationText& Kit_AnnotationText::InitFromTextLiteral(const St_select* record)
{
    // Resetting before the check means that a rejected record also clears what the text held.
    m_record = std::make_unique<Record>();
    if (!record || record->kind != 844) return *this;
    Record& r = *m_record;

    double h = 0.0, w = 0.0, slant = 0.0, angle = 0.0, x = 0.0, y = 0.0, z = 0.0;
    int32_t font = 0, mirror = 0, vertical = 0, colour = 0;
    st_get_text_literal(record, nullptr, 0, &h, &w, &font, &slant, &angle, &mirror, &vertical,
                        &x, &y, &z, &colour);
    // The swap must come before the style and the box are filled, since both use h and w.
    if (vertical == 1) {
        r.flag = 1;
        std::swap(h, w);
    }
    r.anchor = 6;
    r.text = kit_text_literal_string(record);

    r.style.CharHeight() = h;
    const int n = r.text.len();
    // Solves w = n * c + (n - 1) * 0.2 * c for the character width c. With w = 29 and 5
    // characters, c = 29 / 5.8 = 5 and the spacing is 1. An empty string takes w as it is, since
    // the formula would divide by -0.2.
    r.style.CharWidth() = n < 1 ? w : w / (n + kLiteralSpacing * (n - 1));
    r.style.CharSpacing() = kLiteralSpacing * r.style.CharWidth();
    r.style.Slant() = slant;

    const Kit_vec normal(0.0, 0.0, 1.0);
    Kit_vec xAxis(1.0, 0.0, 0.0);
    Kit_vec yAxis(0.0, 1.0, 0.0);
    xAxis.Rotate(normal, angle);
    yAxis.Rotate(normal, angle);
    r.textType = kit_text_literal_type(record);
    // The record layer answers 1 for a second direction of exactly (1,0) and
    // -1 for any other; only the first is known to mean a mirrored text.
    if (mirror == 1) xAxis = -xAxis;
    r.info->SetColorId(colour);
    // The cross product is taken after a possible reversal of X, so a mirrored text gets the
    // opposite normal: at angle 0 that is (-1,0,0) x (0,1,0) = (0,0,-1).
    r.outerBox.Set(Kit_pnt(x, y, z), w, h, xAxis, xAxis.Cross(yAxis));
    r.innerBox = r.outerBox;
    return *this;
}

// References from these getters point into the current record. Init, Set, InitFromTextLiteral and
// assignment replace that record, so a reference must not be kept across them.
Kit_string& Kit_AnnotationText::GetString() { return m_record->text; }
const Kit_string& Kit_AnnotationText::GetString() const { return m_record->text; }
int& Kit_AnnotationText::GetTextType() { return m_record->textType; }
int Kit_AnnotationText::GetTextType() const { return m_record->textType; }
Kit_TextSubType& Kit_AnnotationText::GetSubType() { return m_record->subType; }
Kit_TextStyle& Kit_AnnotationText::GetStyle() { return m_record->style; }
const Kit_TextStyle& Kit_AnnotationText::GetStyle() const { return m_record->style; }
int& Kit_AnnotationText::GetAnchor() { return m_record->anchor; }
int Kit_AnnotationText::GetAnchor() const { return m_record->anchor; }
std::uint8_t& Kit_AnnotationText::GetFlag() { return m_record->flag; }
Kit_SmartPtr<Kit_Info>& Kit_AnnotationText::GetInfo() { return m_record->info; }
const Kit_SmartPtr<Kit_Info>& Kit_AnnotationText::GetInfo() const { return m_record->info; }
Kit_OrientedBox& Kit_AnnotationText::GetOuterBox() { return m_record->outerBox; }
const Kit_OrientedBox& Kit_AnnotationText::GetOuterBox() const { return m_record->outerBox; }
Kit_OrientedBox& Kit_AnnotationText::GetInnerBox() { return m_record->innerBox; }
const Kit_OrientedBox& Kit_AnnotationText::GetInnerBox() const { return m_record->innerBox; }
Kit_vec Kit_AnnotationText::GetOuterBoxXAxis() const { return m_record->outerBox.GetXAxis(); }
Kit_vec Kit_AnnotationText::GetOuterBoxYAxis() const { return m_record->outerBox.GetYAxis(); }
Kit_vec Kit_AnnotationText::GetInnerBoxXAxis() const { return m_record->innerBox.GetXAxis(); }
Kit_vec Kit_AnnotationText::GetInnerBoxYAxis() const { return m_record->innerBox.GetYAxis(); }
double Kit_AnnotationText::GetWidth() const { return m_record->outerBox.GetWidth(); }
double Kit_AnnotationText::GetHeight() const { return m_record->outerBox.GetHeight(); }

int Kit_AnnotationText::GetEntityListKind() const { return m_record->entityList.kind; }

void Kit_AnnotationText::GetEntityList(Kit_IndexedTab& list) const { list = m_record->entityList; }

void Kit_AnnotationText::SetEntityList(int kind, const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities)
{
    m_record->entityList.kind = kind;
    m_record->entityList.entities = entities;
}

const Kit_IndexedTab& Kit_AnnotationText::EntityList() const { return m_record->entityList; }

void Kit_AnnotationText::SetOuterBoxAxes(const Kit_vec& xAxis, const Kit_vec& yAxis)
{
    m_record->outerBox.XAxis() = xAxis;
    m_record->outerBox.YAxis() = yAxis;
}

void Kit_AnnotationText::SetInnerBoxAxes(const Kit_vec& xAxis, const Kit_vec& yAxis)
{
    m_record->innerBox.XAxis() = xAxis;
    m_record->innerBox.YAxis() = yAxis;
}

void Kit_AnnotationText::SetOuterXAxis(const Kit_vec& xAxis) { m_record->outerBox.XAxis() = xAxis; }
void Kit_AnnotationText::SetOuterYAxis(const Kit_vec& yAxis) { m_record->outerBox.YAxis() = yAxis; }
void Kit_AnnotationText::SetInnerXAxis(const Kit_vec& xAxis) { m_record->innerBox.XAxis() = xAxis; }
void Kit_AnnotationText::SetInnerYAxis(const Kit_vec& yAxis) { m_record->innerBox.YAxis() = yAxis; }
void Kit_AnnotationText::SetOuterBoxWidth(double width) { m_record->outerBox.SetWidth(width); }
void Kit_AnnotationText::SetOuterBoxHeight(double height) { m_record->outerBox.SetHeight(height); }
void Kit_AnnotationText::SetInnerBoxWidth(double width) { m_record->innerBox.SetWidth(width); }
void Kit_AnnotationText::SetInnerBoxHeight(double height) { m_record->innerBox.SetHeight(height); }

int Kit_AnnotationText::GetOuterBoxCorners(Kit_pnt points[Kit_OrientedBox::kAnchorCount]) const
{
    return m_record->outerBox.GetAnchorPoints(points);
}

int Kit_AnnotationText::GetInnerBoxCorners(Kit_pnt points[Kit_OrientedBox::kAnchorCount]) const
{
    return m_record->innerBox.GetAnchorPoints(points);
}

int Kit_AnnotationText::TranslateOuterBox(const Kit_vec& vector)
{
    m_record->outerBox.Translate(vector);
    return 0;
}

int Kit_AnnotationText::TranslateInnerBox(const Kit_vec& vector)
{
    m_record->innerBox.Translate(vector);
    return 0;
}

int Kit_AnnotationText::Translate(const Kit_vec& vector)
{
    m_record->outerBox.Translate(vector);
    m_record->innerBox.Translate(vector);
    m_record->entityList.Translate(vector);
    return 0;
}

int Kit_AnnotationText::ApplyScale(const Kit_transfo& transfo)
{
    Record& r = *m_record;
    r.innerBox.ApplyTransfo(transfo);
    r.outerBox.ApplyTransfo(transfo);
    // Character height and line spacing use the length of the X axis too, so the lettering keeps
    // its proportions. With |X| = 2 and scale 3 the sizes grow by 6; the slant is left alone.
    const double s = transfo.GetX().Norm() * transfo.GetScale();
    r.style.CharWidth() *= s;
    r.style.CharHeight() *= s;
    r.style.LineSpacing() *= s;
    r.style.CharSpacing() *= s;
    r.entityList.Transform(transfo);
    return 0;
}

int Kit_AnnotationText::MirrorAnchor()
{
    m_record->anchor = kit_mirror_anchor_code(m_record->anchor);
    m_record->innerBox.Mirror();
    m_record->outerBox.Mirror();
    return 0;
}

int Kit_AnnotationText::PlaceOuterBox(const Kit_pnt& point, int anchorCode)
{
    Kit_OrientedBox& box = m_record->outerBox;
    // Moves by the gap between the target and the current anchor: an anchor at (2,1) sent to (5,5)
    // shifts the box by (3,4). The inner box and the attached entities stay where they are.
    box.Translate(point - box.GetAnchorPoint(anchorCode));
    return 0;
}

int Kit_AnnotationText::PlaceInnerBox(const Kit_pnt& point, int anchorCode)
{
    Kit_OrientedBox& box = m_record->innerBox;
    box.Translate(point - box.GetAnchorPoint(anchorCode));
    return 0;
}

// Measures the box's X axis against the world X axis about the unit vector r. The double cross
// product also drops the part of world X that lies along r. For direction (0,0,1) and box axes
// along world X and Y, s is (-1,0,0) and x is turned to (-1,0,0) as well, so the two coincide.
double Kit_AnnotationText::AngleTo(const Kit_vec& direction) const
{
    Kit_vec r = direction;
    r.Normalize();
    // The world X axis as seen along r, reversed.
    const Kit_vec s = r.Cross(r.Cross(Kit_vec(1.0, 0.0, 0.0)));
    const Kit_OrientedBox& box = m_record->outerBox;
    Kit_vec x = box.GetXAxis();
    // Seen from behind, the text reads the other way.
    if (r.Dot(box.GetXAxis().Cross(box.GetYAxis())) > kFacing) x = -x;
    return s.SignedAngle(x, r);
}
