// Boxes, anchor points, placement and drawing of a feature control frame.

#include "kit/annotations/kit_anchor_bounds.h"
#include "kit/annotations/kit_annotation_records.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/base/kit_status.h"

#include <optional>

namespace {

void append_line(Kit_FrameLines& lines, const Kit_pnt& from, const Kit_pnt& to) {
    lines.push_back(kit_ann_line_select(from, to));
}

// The closed outline through four corners, in the order given.
void append_outline(Kit_FrameLines& lines, const Kit_pnt& a, const Kit_pnt& b, const Kit_pnt& c,
                    const Kit_pnt& d) {
    append_line(lines, a, b);
    append_line(lines, b, c);
    append_line(lines, c, d);
    append_line(lines, d, a);
}

// Enclosing anchors of several anchor sets, in the frame of the first.
class AnchorUnion {
public:
    // The first set creates the bounds and later sets only widen them, so the order of the calls
    // decides which set's frame the result is expressed in.
    void Add(const Kit_pnt anchors[9]) {
        if (!m_bounds) {
            m_bounds.emplace(Kit_AnchorBounds::FromAnchors(anchors));
        } else {
            m_bounds->WidenByAnchors(anchors);
        }
    }
    bool Empty() const { return !m_bounds; }
    // Needs at least one earlier Add, since it dereferences the optional. Callers either test
    // Empty() first or have added a set unconditionally.
    void Result(Kit_pnt points[9]) const { m_bounds->GetAnchorPoints(points); }

private:
    std::optional<Kit_AnchorBounds> m_bounds;
};

}  // namespace

// Joins the inner boxes of the filled slots. With no filled slot it returns kitErrorNullPointer
// and leaves the caller's box as it was.
int Kit_ReferenceFrame::GetBox(Kit_OrientedBox& box) const {
    bool found = false;
    for (const auto& slot : m_blocks) {
        if (slot.IsNull()) continue;
        if (!found) {
            // The first box is assigned rather than merged, so whatever the caller's box held
            // before does not count.
            box = slot->GetInnerBox();
            found = true;
        } else {
            box.ExtendToBox(slot->GetInnerBox());
        }
    }
    return found ? 0 : kitErrorNullPointer;
}

// Follows the same slot walk as GetBox but reports an empty frame as kitErrorUnspecified, with
// points left unwritten.
int Kit_ReferenceFrame::GetAnchorPoints(Kit_pnt points[9]) const {
    AnchorUnion all;
    Kit_pnt anchors[9];
    for (const auto& slot : m_blocks) {
        if (slot.IsNull()) continue;
        slot->GetInnerBoxAnchorPoints(anchors);
        all.Add(anchors);
    }
    if (all.Empty()) return kitErrorUnspecified;
    all.Result(points);
    return 0;
}

int Kit_ToleranceSpecification::GetBox(Kit_OrientedBox& box) const {
    box = m_text.GetInnerBox();
    Kit_OrientedBox frameBox;
    // The frame's box is merged only on status 0; otherwise frameBox is still default-made and
    // must not stretch the result.
    if (!m_frame.IsNull() && m_frame->GetBox(frameBox) == 0) box.ExtendToBox(frameBox);
    return 0;
}

// A nonzero excludeFrame gives the anchors of the text alone. The text is added first, so its
// frame orients the result and the union is never empty.
int Kit_ToleranceSpecification::GetAnchorPoints(Kit_pnt points[9], int excludeFrame) const {
    AnchorUnion all;
    Kit_pnt anchors[9];
    m_text.GetInnerBoxCorners(anchors);
    all.Add(anchors);
    // An empty frame leaves the text's anchors as they are.
    if (!m_frame.IsNull() && excludeFrame == 0 && m_frame->GetAnchorPoints(anchors) == 0)
        all.Add(anchors);
    all.Result(points);
    return 0;
}

int Kit_ToleranceSpecification::SetPosition(const Kit_pnt& point, int anchorCode) {
    Kit_pnt anchors[9];
    GetAnchorPoints(anchors, 0);
    // Moves the whole specification by the difference between the target and its current anchor.
    // With anchor 6 at (2,1,0) and point (10,5,0) the shift is (8,4,0). A code outside 0 to 8
    // falls back to anchor 6.
    return Translate(point - anchors[anchorCode >= 0 && anchorCode < 9 ? anchorCode : 6]);
}

// Appends to both lists without clearing them, so several rows can collect into the same output.
int Kit_ToleranceSpecification::BuildGeometry(Kit_AnnotationTextList& texts,
                                              Kit_FrameLines& lines) const {
    texts.AddText(m_text);
    if (!m_frame.IsNull()) {
        for (int i = 0; i < 3; ++i) {
            const Kit_SmartPtr<Kit_ReferenceBlock> block = m_frame->GetReferenceBlock(i);
            if (block.IsNull()) continue;
            Kit_AnnotationText label;
            // The label takes the style of the tolerance text, so datum letters are drawn like the
            // row they belong to.
            label.Set(block->GetLabelText(), block->GetOuterBox(), block->GetInnerBox(), 0,
                      kit_text_type_reference, Kit_SmartPtr<Kit_Info>(), m_text.GetStyle());
            texts.AddText(label);
        }
    }
    Kit_OrientedBox box;
    GetBox(box);
    // A box with almost no width or height gets no outline, which would collapse to a line or a
    // point.
    if (box.GetWidth() > 1e-8 && box.GetHeight() > 1e-8) {
        // Anchors 0, 6, 8 and 2 are the corners in walking order, so consecutive ones share an
        // edge. The order 0, 2, 6, 8 would draw diagonals.
        append_outline(lines, box.GetAnchorPoint(0), box.GetAnchorPoint(6), box.GetAnchorPoint(8),
                       box.GetAnchorPoint(2));
    }
    // The left edge of every datum cell, last first.
    for (int i = GetNumReferenceBlocks() - 1; i >= 0; --i) {
        const Kit_SmartPtr<Kit_ReferenceBlock> block = m_frame->GetReferenceBlock(i);
        if (block.IsNull()) continue;
        const Kit_OrientedBox cell = block->GetInnerBox();
        append_line(lines, cell.GetAnchorPoint(0), cell.GetAnchorPoint(6));
    }
    return 0;
}

// Without rows it returns an error before touching box. The status of each row's GetBox can be
// ignored because that method returns 0 on every path.
int Kit_ToleranceSpecificationContainer::GetBox(int includeTexts, Kit_OrientedBox& box) const {
    if (m_rows.size() == 0) return kitErrorUnspecified;
    Kit_OrientedBox rowBox;
    for (std::uint32_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].IsNull()) continue;
        m_rows[i]->GetBox(rowBox);
        if (i == 0) {
            box = rowBox;
        } else {
            box.ExtendToBox(rowBox);
        }
    }
    // The characteristic cell counts here only for a nonzero type, whereas GetAnchorPoints makes
    // room for it regardless.
    if (m_type != 0) box.ExtendToBox(m_innerBox);
    if (includeTexts != 0) {
        for (int i = 0; i < 4; ++i) {
            const Kit_AnnotationText* text = ExtraTexts(i);
            // A text with an empty string is skipped so that its box cannot enlarge the result.
            if (text->GetString().len() > 0) box.ExtendToBox(text->GetInnerBox());
        }
    }
    return 0;
}

// Returns 0 even when no row contributed, in which case points is left unwritten.
int Kit_ToleranceSpecificationContainer::GetSpecificationAnchorPoints(Kit_pnt points[9]) const {
    AnchorUnion all;
    Kit_pnt anchors[9];
    for (std::uint32_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].IsNull()) continue;
        m_rows[i]->GetAnchorPoints(anchors, 0);
        all.Add(anchors);
    }
    if (!all.Empty()) all.Result(points);
    return 0;
}

int Kit_ToleranceSpecificationContainer::GetAnchorPoints(Kit_pnt points[9], int includeTexts) const {
    // Leaves before any write to points. ComputeAnchorPoints relies on this when it reuses its
    // array from one container to the next.
    if (m_rows.size() == 0) return kitErrorUnspecified;
    Kit_pnt a[9];
    GetSpecificationAnchorPoints(a);
    // Anchor 6 is the origin corner: 8 lies along the row's X direction and 0 along its Y
    // direction. Both are made unit length so that multiplying by a width gives a true distance.
    Kit_vec x = a[8] - a[6];
    Kit_vec y = a[0] - a[6];
    x.Normalize();
    y.Normalize();
    // The characteristic cell sits left of the rows, whatever the type.
    const Kit_vec shift = x * m_innerBox.GetWidth();
    // Anchors 0, 3 and 6 form the left edge. With that edge at x = 10 and a cell 7 wide, it moves
    // to x = 3.
    a[0] -= shift;
    a[3] -= shift;
    a[6] -= shift;
    if (includeTexts != 0) {
        // Starts from the already shifted corner 6 and its opposite corner 2, so the cell is
        // inside the bounds before the texts widen them.
        Kit_AnchorBounds bounds(a[6], x, y, a[6], a[2]);
        Kit_pnt corners[9];
        for (const Kit_AnnotationText* text : {&m_upperText, &m_lowerText, &m_thirdText, &m_fourthText}) {
            if (text->GetString().len() == 0) continue;
            text->GetInnerBoxCorners(corners);
            bounds.WidenByAnchors(corners);
        }
        bounds.GetAnchorPoints(a);
    }
    for (int i = 0; i < 9; ++i) points[i] = a[i];
    return 0;
}

// Emits the rows, then the characteristic symbol, then the non-empty extra texts. The symbol text
// is added even without rows, but its outline is drawn only when there is at least one.
int Kit_ToleranceSpecificationContainer::BuildGeometry(Kit_AnnotationTextList& texts,
                                                       Kit_FrameLines& lines) const {
    for (std::uint32_t i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].IsNull()) m_rows[i]->BuildGeometry(texts, lines);
    Kit_AnnotationText symbol;
    symbol.Set(GetSymbolText(), m_outerBox, m_innerBox, 0, kit_text_type_text_add,
               Kit_SmartPtr<Kit_Info>(), Kit_TextStyle());
    texts.AddText(symbol);
    if (m_rows.size() > 0) {
        append_outline(lines, m_innerBox.GetAnchorPoint(0), m_innerBox.GetAnchorPoint(2),
                       m_innerBox.GetAnchorPoint(8), m_innerBox.GetAnchorPoint(6));
    }
    for (int i = 0; i < 4; ++i) {
        const Kit_AnnotationText* text = ExtraTexts(i);
        if (text->GetString().len() > 0) texts.AddText(*text);
    }
    return 0;
}

int Kit_GeometricalTolerance::GetBox(int includeTexts, Kit_OrientedBox& box) const {
    if (m_containers.size() == 0) return kitErrorUnspecified;
    if (!m_containers[0].IsNull()) m_containers[0]->GetBox(includeTexts, box);
    Kit_OrientedBox next;
    for (std::uint32_t i = 1; i < m_containers.size(); ++i) {
        // The status is tested because next is reused: after a failed call it would still hold an
        // earlier container's box.
        if (!m_containers[i].IsNull() && m_containers[i]->GetBox(includeTexts, next) == 0)
            box.ExtendToBox(next);
    }
    return 0;
}

int Kit_GeometricalTolerance::ComputeAnchorPoints(Kit_pnt points[9], int includeTexts) const {
    AnchorUnion all;
    // A container without rows repeats the anchors before it (the origin
    // for the first), as the array it did not refresh holds them.
    Kit_pnt anchors[9];
    for (std::uint32_t i = 0; i < m_containers.size(); ++i) {
        if (m_containers[i].IsNull()) continue;
        m_containers[i]->GetAnchorPoints(anchors, includeTexts);
        all.Add(anchors);
    }
    // With no container to measure, points stays as the caller passed it and the result is still
    // 0.
    if (!all.Empty()) all.Result(points);
    return 0;
}

// Moves the tolerance so that the chosen anchor lands on point, then passes the placement to
// SetPositionAndAnchor. Without containers there is nothing to measure, so only that second step
// runs. includeTexts decides whether the extra texts count in the extent being anchored.
int Kit_GeometricalTolerance::PlaceAt(const Kit_pnt& point, int anchorCode, int includeTexts) {
    if (m_containers.size() > 0) {
        Kit_pnt anchors[9];
        ComputeAnchorPoints(anchors, includeTexts);
        Translate(point - anchors[anchorCode >= 0 && anchorCode < 9 ? anchorCode : 6]);
    }
    // Gets the anchor code as given: a code of 12 moves by anchor 6 but is passed on as 12.
    SetPositionAndAnchor(point, anchorCode);
    return 0;
}
