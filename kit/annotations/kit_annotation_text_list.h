#pragma once
// Kit_AnnotationTextList: the texts of an annotation with their joint boxes
// and the least width of their inner box. A one-word handle owning one
// record; copies copy the texts and share the attribute map.

#include <memory>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/base/kit_tab.h"

class Kit_AnnotationTextList {
public:
    Kit_AnnotationTextList();
    explicit Kit_AnnotationTextList(const Kit_AnnotationText& text);
    Kit_AnnotationTextList(const Kit_AnnotationTextList& other);
    Kit_AnnotationTextList& operator=(const Kit_AnnotationTextList& other);
    ~Kit_AnnotationTextList();

    // Drops the texts and starts an empty list with a new attribute map.
    void Clear();

    int GetNumTexts() const;
    // No bound check: callers stay below the count.
    Kit_AnnotationText& GetText(int i);
    const Kit_AnnotationText& GetText(int i) const;
    void AddText(const Kit_AnnotationText& text);
    double& MinWidth();
    Kit_SmartPtr<Kit_Info>& GetInfo();

    // Appends copies of the source's texts to the target; returns a copy of
    // the target.
    static Kit_AnnotationTextList Append(Kit_AnnotationTextList& target,
                                         const Kit_AnnotationTextList& source);
    // The strings of all texts joined without a separator.
    Kit_string GetString() const;

    int SetOuterBoxAxes(const Kit_vec& xAxis, const Kit_vec& yAxis);
    int SetInnerBoxAxes(const Kit_vec& xAxis, const Kit_vec& yAxis);
    int SetOuterXAxis(const Kit_vec& xAxis);
    int SetOuterYAxis(const Kit_vec& yAxis);
    int SetInnerXAxis(const Kit_vec& xAxis);
    int SetInnerYAxis(const Kit_vec& yAxis);
    int MirrorAnchors();
    int Translate(const Kit_vec& vector);
    // Every text, then minWidth by the transfo's scale alone.
    int ApplyScale(const Kit_transfo& transfo);

    // The union of the outer boxes; the default box for an empty list.
    Kit_OrientedBox GetOuterBox() const;
    // The union of the inner boxes widened to minWidth and aligned by the
    // texts' "Justification" attributes (1 left, 2 right, 3 centre).
    Kit_OrientedBox GetInnerBox() const;
    // The nine anchor points of those boxes: 0, -1001 for an empty list (the
    // default box's points) and -1 when a corner is not finite.
    int GetOuterBoxCorners(Kit_pnt points[Kit_OrientedBox::kAnchorCount]) const;
    int GetInnerBoxCorners(Kit_pnt points[Kit_OrientedBox::kAnchorCount]) const;
    double GetOuterWidth() const;
    double GetOuterHeight() const;

    // Moves the outer (inner) boxes of the texts from first on so that the
    // anchor of the list's box lies at the point: count texts when
    // 0 <= count < the texts left, else all to the end; a first past the end
    // (or negative) starts at 0. -1001 for an empty list, else 0.
    int PlaceOuterBoxes(const Kit_pnt& point, int anchorCode, int first, int count);
    int PlaceInnerBoxes(const Kit_pnt& point, int anchorCode, int first, int count);

private:
    int PlaceBoxes(const Kit_OrientedBox& listBox, bool outer, const Kit_pnt& point,
                   int anchorCode, int first, int count);

    struct Record;
    std::unique_ptr<Record> m_record;
};
