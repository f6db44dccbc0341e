#pragma once
// Kit_AnnotationText: one visible string of an annotation with its style,
// outer box (with margins) and inner box (around the glyphs), anchor code,
// text type, sub-type flags, attribute map and attached geometry. A
// one-word handle owning one record: copies copy the record and share the
// attribute map and the attached entities.

#include <cstdint>
#include <memory>

#include "kit/annotations/kit_indexed_tab.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/annotations/kit_text_style.h"
#include "kit/annotations/kit_text_type.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"

class Kit_transfo;
struct St_select;

class Kit_AnnotationText {
public:
    Kit_AnnotationText();
    Kit_AnnotationText(const Kit_AnnotationText& other);
    Kit_AnnotationText& operator=(const Kit_AnnotationText& other);
    ~Kit_AnnotationText();

    // Resets to the defaults, then stores the values; the string is taken
    // through the symbol code page when fontNumber is 1002 or 1003. The
    // attribute map becomes a copy of the given one (a new empty map for
    // null). flag is stored as 0 or 1.
    Kit_AnnotationText& Init(const Kit_string& text, const Kit_OrientedBox& outerBox,
                             const Kit_OrientedBox& innerBox, int anchor, int textType,
                             int flag, const Kit_SmartPtr<Kit_Info>& info,
                             const Kit_TextStyle& style, int fontNumber);
    // Resets to the defaults and stores the values as they are; anchor and
    // sub-type keep their defaults.
    Kit_AnnotationText& Set(const Kit_string& text, const Kit_OrientedBox& outerBox,
                            const Kit_OrientedBox& innerBox, std::uint8_t flag, int textType,
                            const Kit_SmartPtr<Kit_Info>& info, const Kit_TextStyle& style);
    // Fills the text from a text-literal select (kind 844); a missing select
    // or one of another kind leaves the default text.
    Kit_AnnotationText& InitFromTextLiteral(const St_select* record);

    Kit_string& GetString();
    const Kit_string& GetString() const;
    int& GetTextType();
    int GetTextType() const;
    Kit_TextSubType& GetSubType();
    Kit_TextStyle& GetStyle();
    const Kit_TextStyle& GetStyle() const;
    int& GetAnchor();
    int GetAnchor() const;
    std::uint8_t& GetFlag();
    Kit_SmartPtr<Kit_Info>& GetInfo();
    const Kit_SmartPtr<Kit_Info>& GetInfo() const;
    Kit_OrientedBox& GetOuterBox();
    const Kit_OrientedBox& GetOuterBox() const;
    Kit_OrientedBox& GetInnerBox();
    const Kit_OrientedBox& GetInnerBox() const;
    Kit_vec GetOuterBoxXAxis() const;
    Kit_vec GetOuterBoxYAxis() const;
    Kit_vec GetInnerBoxXAxis() const;
    Kit_vec GetInnerBoxYAxis() const;
    // The outer box's size.
    double GetWidth() const;
    double GetHeight() const;

    int GetEntityListKind() const;
    void GetEntityList(Kit_IndexedTab& list) const;
    void SetEntityList(int kind, const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities);
    const Kit_IndexedTab& EntityList() const;

    // Store both axes without normalising them.
    void SetOuterBoxAxes(const Kit_vec& xAxis, const Kit_vec& yAxis);
    void SetInnerBoxAxes(const Kit_vec& xAxis, const Kit_vec& yAxis);
    void SetOuterXAxis(const Kit_vec& xAxis);
    void SetOuterYAxis(const Kit_vec& yAxis);
    void SetInnerXAxis(const Kit_vec& xAxis);
    void SetInnerYAxis(const Kit_vec& yAxis);
    // A negative value reverses the axis (Kit_OrientedBox::SetWidth).
    void SetOuterBoxWidth(double width);
    void SetOuterBoxHeight(double height);
    void SetInnerBoxWidth(double width);
    void SetInnerBoxHeight(double height);
    int GetOuterBoxCorners(Kit_pnt points[Kit_OrientedBox::kAnchorCount]) const;
    int GetInnerBoxCorners(Kit_pnt points[Kit_OrientedBox::kAnchorCount]) const;

    int TranslateOuterBox(const Kit_vec& vector);
    int TranslateInnerBox(const Kit_vec& vector);
    // Both boxes and the attached entities.
    int Translate(const Kit_vec& vector);
    // Both boxes, the character sizes and spacings (by |X| times the scale)
    // and the attached entities. Returns 0.
    int ApplyScale(const Kit_transfo& transfo);
    // Anchor k becomes 8 - k (any other code 2) and both boxes take a half
    // turn. Returns 0.
    int MirrorAnchor();
    // Moves only that box so that its anchor of the code lies at the point.
    int PlaceOuterBox(const Kit_pnt& point, int anchorCode);
    int PlaceInnerBox(const Kit_pnt& point, int anchorCode);
    // The angle of the reading direction seen along the viewing direction,
    // from the world X axis as seen there; negative clockwise.
    double AngleTo(const Kit_vec& direction) const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};

// The mirrored anchor code: 8 - k for 0-8, 2 for any other code.
int kit_mirror_anchor_code(int code);
