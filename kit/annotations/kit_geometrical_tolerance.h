#pragma once
// A feature control frame: characteristic compartments (containers), each
// with a characteristic cell and rows; a row holds the tolerance text and a
// datum reference frame of up to three datum compartments (blocks), each
// with its datum labels. Children are shared, not copied, when a parent is
// cloned. The geometry of the frame (boxes, anchors, placement and drawing)
// lives in kit_tolerance_frame.cpp.

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/records/st_curve_records.h"

class Kit_transfo;

// The line records a frame is drawn with; the receiver owns them.
using Kit_FrameLines = Kit_tab<St_curve_entity*>;

// One datum compartment: its label text box (outer), its cell (inner) and
// the labels of a single or common datum.
class Kit_ReferenceBlock : public Kit_Object {
public:
    static constexpr int kClassId = 1009;

    static Kit_SmartPtr<Kit_ReferenceBlock> Create(const Kit_OrientedBox& outerBox,
                                                   const Kit_OrientedBox& innerBox);
    static Kit_ReferenceBlock* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    Kit_SmartPtr<Kit_ReferenceBlock> Clone() const;

    Kit_OrientedBox GetOuterBox() const { return m_outerBox; }
    Kit_OrientedBox GetInnerBox() const { return m_innerBox; }
    int GetInnerBoxAnchorPoints(Kit_pnt points[9]) const;

    // Appends the label with its material modifier: 1 maximum, 2 least,
    // 3 regardless of feature size; any other value adds nothing.
    int AddDatumLabel(const Kit_string& label, int modifier, const Kit_SmartPtr<Kit_Object>& attachment);
    int GetNumDatumLabels() const { return static_cast<int>(m_labels.size()); }
    Kit_string GetDatumLabel(int index) const { return m_labels[static_cast<std::size_t>(index)]; }
    // The labels joined with "-".
    Kit_string GetLabelText() const;

    int Translate(const Kit_vec& vector);
    int Transform(const Kit_transfo& transfo);

private:
    Kit_ReferenceBlock() = default;
    Kit_OrientedBox m_outerBox;
    Kit_OrientedBox m_innerBox;
    Kit_tab<Kit_string> m_labels;
    Kit_tab<Kit_SmartPtr<Kit_Object>> m_attachments;
};

// The datum reference frame of a row: primary, secondary, tertiary.
class Kit_ReferenceFrame : public Kit_Object {
public:
    static constexpr int kClassId = 1010;

    static Kit_SmartPtr<Kit_ReferenceFrame> Create();
    static Kit_ReferenceFrame* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    Kit_SmartPtr<Kit_ReferenceFrame> Clone() const;

    // The first free slot; -1001 when all three are taken.
    int AddReferenceBlock(const Kit_SmartPtr<Kit_ReferenceBlock>& block);
    int GetNumReferenceBlocks() const;
    // Slot 0, 1 or 2 (possibly null); any other index throws "Out Of Range".
    Kit_SmartPtr<Kit_ReferenceBlock> GetReferenceBlock(int index) const;
    int Translate(const Kit_vec& vector);
    int Transform(const Kit_transfo& transfo);

    // The union of the blocks' cells; -1003 (box untouched) without blocks.
    int GetBox(Kit_OrientedBox& box) const;
    // The enclosing anchors of the blocks' cells; -1001 without blocks.
    int GetAnchorPoints(Kit_pnt points[9]) const;

private:
    Kit_ReferenceFrame() = default;
    Kit_SmartPtr<Kit_ReferenceBlock> m_blocks[3];
};

// One row: the tolerance value text and its datum reference frame.
class Kit_ToleranceSpecification : public Kit_Object {
public:
    static constexpr int kClassId = 1011;

    static Kit_SmartPtr<Kit_ToleranceSpecification> Create(
        const Kit_AnnotationText& text, const Kit_SmartPtr<Kit_ReferenceFrame>& frame);
    static Kit_ToleranceSpecification* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    Kit_SmartPtr<Kit_ToleranceSpecification> Clone() const;

    Kit_AnnotationText GetText() const { return m_text; }
    Kit_OrientedBox GetTextInnerBox() const { return m_text.GetInnerBox(); }
    double GetTextWidth() const { return m_text.GetWidth(); }
    const Kit_SmartPtr<Kit_ReferenceFrame>& GetReferenceFrame() const { return m_frame; }
    int GetNumReferenceBlocks() const;
    // Throws "NULL Pointer" for a row without frame.
    Kit_SmartPtr<Kit_ReferenceBlock> GetReferenceBlock(int index) const;
    int Translate(const Kit_vec& vector);
    int Transform(const Kit_transfo& transfo);

    // The text's cell grown by the frame's box.
    int GetBox(Kit_OrientedBox& box) const;
    // Enclosing anchors of the text's cell and (excludeFrame 0) the frame.
    int GetAnchorPoints(Kit_pnt points[9], int excludeFrame = 0) const;
    // Moves the row so that its anchor k lies at the point.
    int SetPosition(const Kit_pnt& point, int anchorCode);
    // Appends the row's texts (value, then datum labels) and its outline
    // with the left edge of each datum cell.
    int BuildGeometry(Kit_AnnotationTextList& texts, Kit_FrameLines& lines) const;

private:
    Kit_ToleranceSpecification() = default;
    Kit_SmartPtr<Kit_ReferenceFrame> m_frame;
    Kit_AnnotationText m_text;
};

// One characteristic compartment with its rows stacked downwards.
class Kit_ToleranceSpecificationContainer : public Kit_Object {
public:
    // Shares its class id with the tolerance.
    static constexpr int kClassId = 906;

    // Characteristic symbols, by type 1-14; anything else is a space.
    static Kit_string SymbolForType(int type);

    static Kit_SmartPtr<Kit_ToleranceSpecificationContainer> Create(
        int type, const Kit_OrientedBox& outerBox, const Kit_OrientedBox& innerBox);
    static Kit_ToleranceSpecificationContainer* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> Clone() const;

    int GetType() const { return m_type; }
    Kit_string GetSymbolText() const { return SymbolForType(m_type); }
    int GetNumToleranceSpecifications() const { return static_cast<int>(m_rows.size()); }
    // A clone of row i.
    Kit_SmartPtr<Kit_ToleranceSpecification> GetToleranceSpecification(int index) const;
    // Appends the row; a later row goes under the previous one, left-aligned.
    int AddToleranceSpecification(const Kit_SmartPtr<Kit_ToleranceSpecification>& row);
    int SetUpperText(const Kit_AnnotationText& text);
    int SetLowerText(const Kit_AnnotationText& text);
    const Kit_AnnotationText& GetUpperText() const { return m_upperText; }
    const Kit_AnnotationText& GetLowerText() const { return m_lowerText; }
    Kit_OrientedBox GetInnerBox() const { return m_innerBox; }
    Kit_OrientedBox GetOuterBox() const { return m_outerBox; }
    int Translate(const Kit_vec& vector);
    int Transform(const Kit_transfo& transfo);

    // -1001 (box untouched) without rows.
    int GetBox(int includeTexts, Kit_OrientedBox& box) const;
    // Enclosing anchors of the rows; the array is left as it is without rows.
    int GetSpecificationAnchorPoints(Kit_pnt points[9]) const;
    // The rows' anchors with the characteristic cell on their left; -1001
    // without rows.
    int GetAnchorPoints(Kit_pnt points[9], int includeTexts) const;
    int BuildGeometry(Kit_AnnotationTextList& texts, Kit_FrameLines& lines) const;

private:
    Kit_ToleranceSpecificationContainer() = default;
    // Upper, lower, fourth, third: the order every walk takes.
    const Kit_AnnotationText* ExtraTexts(int i) const;

    int m_type = 0;
    Kit_OrientedBox m_outerBox;
    Kit_OrientedBox m_innerBox;
    Kit_tab<Kit_SmartPtr<Kit_ToleranceSpecification>> m_rows;
    Kit_AnnotationText m_upperText, m_lowerText, m_thirdText, m_fourthText;
};

class Kit_GeometricalTolerance : public Kit_Annotation {
public:
    static constexpr int kClassId = 906;

    static Kit_SmartPtr<Kit_GeometricalTolerance> Create();
    Kit_GeometricalTolerance() = default;
    Kit_GeometricalTolerance(const Kit_GeometricalTolerance& other);
    Kit_GeometricalTolerance& operator=(const Kit_GeometricalTolerance&) = delete;
    ~Kit_GeometricalTolerance() override;

    static Kit_GeometricalTolerance* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_Entity* Clone() const override;
    int GetAnchorPoints(Kit_pnt points[9]) override;
    int SetPosition(const Kit_pnt& point, int anchorCode) override;
    int MoveTo(const Kit_pnt& point) override;
    int SetSymbolHeight(double height) override;
    // Turns the current axes about their normal; the containers stay.
    int SetAngle(double angle) override;

    // -1001 for a null container; nothing is moved.
    int AddContainer(const Kit_SmartPtr<Kit_ToleranceSpecificationContainer>& container);
    int GetNumContainers() const { return static_cast<int>(m_containers.size()); }
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> GetContainer(int index) const {
        return m_containers[static_cast<std::size_t>(index)];
    }
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> GetContainerAt(int index) const {
        return GetContainer(index);
    }
    int Translate(const Kit_vec& vector);

    // -1001 without containers.
    int GetBox(int includeTexts, Kit_OrientedBox& box) const;
    // Enclosing anchors of the containers; untouched without containers.
    int ComputeAnchorPoints(Kit_pnt points[9], int includeTexts) const;
    // Moves the containers so that anchor k lies at the point, then stores
    // the point and k as position and anchor code.
    int PlaceAt(const Kit_pnt& point, int anchorCode, int includeTexts);

private:
    Kit_tab<Kit_SmartPtr<Kit_ToleranceSpecificationContainer>> m_containers;
};
