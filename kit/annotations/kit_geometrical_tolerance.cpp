/*
 * Builds and moves the tree behind a feature control frame: a tolerance holds containers, a
 * container holds rows, a row holds a text and a datum frame, and a datum frame holds blocks.
 * Translate and Transform start at the tolerance and pass down through each level, skipping null
 * children, until they reach the boxes and texts that carry the coordinates. Clones copy boxes and
 * texts by value but share their child objects, so moving a clone's children also moves those of
 * the original. Rows are placed as they are added, so their order of insertion fixes the layout.
 */
#include "kit/annotations/kit_geometrical_tolerance.h"

#include "kit/base/kit_exception.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_transfo.h"

namespace {
// The source named by the frame's exceptions.
constexpr const char* kSource = "util\\kit_2dgeomtol";
}  // namespace

// Datum compartments ------------------------------------------------------

Kit_SmartPtr<Kit_ReferenceBlock> Kit_ReferenceBlock::Create(const Kit_OrientedBox& outerBox,
                                                            const Kit_OrientedBox& innerBox) {
    Kit_SmartPtr<Kit_ReferenceBlock> block(new Kit_ReferenceBlock());
    block->m_outerBox = outerBox;
    block->m_innerBox = innerBox;
    return block;
}

Kit_ReferenceBlock* Kit_ReferenceBlock::CheckedCast(Kit_Object* object) {
    return Kit_CheckedCastTo<Kit_ReferenceBlock>(object);
}

bool Kit_ReferenceBlock::IsKindOf(const int& classId) const {
    return classId == kClassId || Kit_Object::kClassId == classId;
}

Kit_SmartPtr<Kit_ReferenceBlock> Kit_ReferenceBlock::Clone() const {
    Kit_SmartPtr<Kit_ReferenceBlock> copy = Create(m_outerBox, m_innerBox);
    // The labels are copied, while the attachments still point to the same objects as in the
    // original.
    copy->m_labels = m_labels;
    copy->m_attachments = m_attachments;
    return copy;
}

int Kit_ReferenceBlock::GetInnerBoxAnchorPoints(Kit_pnt points[9]) const {
    return m_innerBox.GetAnchorPoints(points);
}

int Kit_ReferenceBlock::AddDatumLabel(const Kit_string& label, int modifier,
                                      const Kit_SmartPtr<Kit_Object>& attachment) {
    Kit_string text = label;
    const char16_t* sign = nullptr;
    // The sign becomes part of the stored label: "A" with modifier 1 is kept as A followed by a
    // circled M, and GetLabelText later returns it that way.
    switch (modifier) {
    case 1: sign = u"\u24C2"; break;
    case 2: sign = u"\u24C1"; break;
    case 3: sign = u"\u24C8"; break;
    default: break;
    }
    if (sign != nullptr) text.append(Kit_string(sign));
    m_labels.push_back(text);
    // Pushed for every label, even when null, so that index i means the same datum in both tables.
    m_attachments.push_back(attachment);
    return 0;
}

Kit_string Kit_ReferenceBlock::GetLabelText() const {
    Kit_string text(u"");
    for (std::uint32_t i = 0; i < m_labels.size(); ++i) {
        // The separator goes before each label but the first: "A" and "B" give "A-B", one label
        // stands alone, and a block without labels gives an empty text.
        if (i > 0) text.append(Kit_string(u"-"));
        text.append(m_labels[i]);
    }
    return text;
}

int Kit_ReferenceBlock::Translate(const Kit_vec& vector) {
    // Both boxes move by the same vector, which keeps the cell in place around its label; the
    // attached objects are not moved.
    m_outerBox.Translate(vector);
    m_innerBox.Translate(vector);
    return 0;
}

int Kit_ReferenceBlock::Transform(const Kit_transfo& transfo) {
    m_outerBox.ApplyTransfo(transfo);
    m_innerBox.ApplyTransfo(transfo);
    return 0;
}

// Datum reference frames --------------------------------------------------

Kit_SmartPtr<Kit_ReferenceFrame> Kit_ReferenceFrame::Create() {
    return Kit_SmartPtr<Kit_ReferenceFrame>(new Kit_ReferenceFrame());
}

Kit_ReferenceFrame* Kit_ReferenceFrame::CheckedCast(Kit_Object* object) {
    return Kit_CheckedCastTo<Kit_ReferenceFrame>(object);
}

bool Kit_ReferenceFrame::IsKindOf(const int& classId) const {
    return classId == kClassId || Kit_Object::kClassId == classId;
}

Kit_SmartPtr<Kit_ReferenceFrame> Kit_ReferenceFrame::Clone() const {
    Kit_SmartPtr<Kit_ReferenceFrame> copy = Create();
    // Only the pointers are copied, so a block moved through the copy is moved in the original
    // too. A block added to a free slot of one frame does not appear in the other.
    for (int i = 0; i < 3; ++i) copy->m_blocks[i] = m_blocks[i];
    return copy;
}

int Kit_ReferenceFrame::AddReferenceBlock(const Kit_SmartPtr<Kit_ReferenceBlock>& block) {
    for (auto& slot : m_blocks) {
        // Slots fill from the front, so the first block added is the primary datum and the order
        // of the calls matters. A null block also returns 0 but leaves the slot free for the next
        // call.
        if (slot.IsNull()) {
            slot = block;
            return 0;
        }
    }
    return kitErrorUnspecified;
}

int Kit_ReferenceFrame::GetNumReferenceBlocks() const {
    int count = 0;
    for (const auto& slot : m_blocks) count += slot.IsNull() ? 0 : 1;
    return count;
}

Kit_SmartPtr<Kit_ReferenceBlock> Kit_ReferenceFrame::GetReferenceBlock(int index) const {
    // Checked against the three slots, not against the number of blocks: with one block, index 2
    // returns a null pointer and index 3 throws.
    if (index < 0 || index > 2) Kit_ThrowOutOfRange(kSource, __LINE__);
    return m_blocks[index];
}

int Kit_ReferenceFrame::Translate(const Kit_vec& vector) {
    for (const auto& slot : m_blocks)
        if (!slot.IsNull()) slot->Translate(vector);
    return 0;
}

int Kit_ReferenceFrame::Transform(const Kit_transfo& transfo) {
    for (const auto& slot : m_blocks)
        if (!slot.IsNull()) slot->Transform(transfo);
    return 0;
}

// Rows --------------------------------------------------------------------

Kit_SmartPtr<Kit_ToleranceSpecification> Kit_ToleranceSpecification::Create(
    const Kit_AnnotationText& text, const Kit_SmartPtr<Kit_ReferenceFrame>& frame) {
    Kit_SmartPtr<Kit_ToleranceSpecification> row(new Kit_ToleranceSpecification());
    row->m_text = text;
    row->m_frame = frame;
    return row;
}

Kit_ToleranceSpecification* Kit_ToleranceSpecification::CheckedCast(Kit_Object* object) {
    return Kit_CheckedCastTo<Kit_ToleranceSpecification>(object);
}

bool Kit_ToleranceSpecification::IsKindOf(const int& classId) const {
    return classId == kClassId || Kit_Object::kClassId == classId;
}

Kit_SmartPtr<Kit_ToleranceSpecification> Kit_ToleranceSpecification::Clone() const {
    // The copy has its own text but shares the datum frame, so translating the copy moves the
    // frame of both rows.
    return Create(m_text, m_frame);
}

int Kit_ToleranceSpecification::GetNumReferenceBlocks() const {
    // A row without a frame counts 0 blocks, so a loop up to this count never reaches the throw in
    // GetReferenceBlock.
    return m_frame.IsNull() ? 0 : m_frame->GetNumReferenceBlocks();
}

Kit_SmartPtr<Kit_ReferenceBlock> Kit_ToleranceSpecification::GetReferenceBlock(int index) const {
    if (m_frame.IsNull()) Kit_ThrowNullPointer(kSource, __LINE__);
    return m_frame->GetReferenceBlock(index);
}

int Kit_ToleranceSpecification::Translate(const Kit_vec& vector) {
    m_text.Translate(vector);
    if (!m_frame.IsNull()) m_frame->Translate(vector);
    return 0;
}

int Kit_ToleranceSpecification::Transform(const Kit_transfo& transfo) {
    // The text takes the transformation through ApplyScale, while the boxes of the datum blocks
    // below take it through ApplyTransfo.
    m_text.ApplyScale(transfo);
    if (!m_frame.IsNull()) m_frame->Transform(transfo);
    return 0;
}

// Compartments ------------------------------------------------------------

Kit_string Kit_ToleranceSpecificationContainer::SymbolForType(int type) {
    // Entry 0 is a space, so the type serves directly as the index: type 10 gives U+2316, the
    // position symbol. The order of the entries must follow the type numbers.
    static constexpr char16_t kSymbols[15] = {u' ',      u'\u2500', u'\u25B1', u'\u25EF', u'\u232D',
                                              u'\u2312', u'\u2313', u'\u2220', u'\u22A5', u'\u2225',
                                              u'\u2316', u'\u233E', u'\u232F', u'\u2197', u'\u2330'};
    // Types outside 1 to 14, such as 0 or 15, become a space before the table is read. The second
    // element ends the string.
    const char16_t text[2] = {type >= 1 && type <= 14 ? kSymbols[type] : u' ', 0};
    return Kit_string(text);
}

Kit_SmartPtr<Kit_ToleranceSpecificationContainer> Kit_ToleranceSpecificationContainer::Create(
    int type, const Kit_OrientedBox& outerBox, const Kit_OrientedBox& innerBox) {
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> container(
        new Kit_ToleranceSpecificationContainer());
    // Stored without a check; an unknown type is only turned into a space when SymbolForType is
    // asked for its symbol.
    container->m_type = type;
    container->m_outerBox = outerBox;
    container->m_innerBox = innerBox;
    return container;
}

Kit_ToleranceSpecificationContainer* Kit_ToleranceSpecificationContainer::CheckedCast(
    Kit_Object* object) {
    return Kit_CheckedCastTo<Kit_ToleranceSpecificationContainer>(object);
}

bool Kit_ToleranceSpecificationContainer::IsKindOf(const int& classId) const {
    // The tolerance answers true for the same id 906, so that test alone does not tell a container
    // from a tolerance. Unlike the tolerance, a container does not answer for the annotation
    // classes.
    return classId == kClassId || Kit_Object::kClassId == classId;
}

Kit_SmartPtr<Kit_ToleranceSpecificationContainer> Kit_ToleranceSpecificationContainer::Clone()
    const {
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> copy = Create(m_type, m_outerBox, m_innerBox);
    // The table is copied but its rows are shared: a row added to the copy stays out of the
    // original, while moving the copy moves the rows of both.
    copy->m_rows = m_rows;
    copy->m_upperText = m_upperText;
    copy->m_lowerText = m_lowerText;
    copy->m_thirdText = m_thirdText;
    copy->m_fourthText = m_fourthText;
    return copy;
}

Kit_SmartPtr<Kit_ToleranceSpecification> Kit_ToleranceSpecificationContainer::GetToleranceSpecification(
    int index) const {
    // The index is not checked here, so callers keep it between 0 and
    // GetNumToleranceSpecifications() - 1. A null row comes back as a null pointer.
    const auto& row = m_rows[static_cast<std::size_t>(index)];
    return row.IsNull() ? Kit_SmartPtr<Kit_ToleranceSpecification>() : row->Clone();
}

int Kit_ToleranceSpecificationContainer::AddToleranceSpecification(
    const Kit_SmartPtr<Kit_ToleranceSpecification>& row) {
    // Only a row that follows another non-null row is placed. The first row keeps the position it
    // came with, and so does a row added after a null one.
    if (m_rows.size() > 0 && !row.IsNull()) {
        const auto& previous = m_rows[m_rows.size() - 1];
        if (!previous.IsNull()) {
            Kit_pnt anchors[9];
            // The 0 includes the datum frame in the anchors, so the new row starts below the whole
            // previous row and not just below its text.
            previous->GetAnchorPoints(anchors, 0);
            // Anchor 0 of the new row is put on anchor 6 of the previous one, its lower left
            // corner. If that corner is at (5, 10), the new row's upper left corner lands on (5,
            // 10). The caller's own row object is moved, not a copy.
            row->SetPosition(anchors[6], 0);
        }
    }
    m_rows.push_back(row);
    return 0;
}

int Kit_ToleranceSpecificationContainer::SetUpperText(const Kit_AnnotationText& text) {
    m_upperText = text;
    return 0;
}

int Kit_ToleranceSpecificationContainer::SetLowerText(const Kit_AnnotationText& text) {
    m_lowerText = text;
    return 0;
}

const Kit_AnnotationText* Kit_ToleranceSpecificationContainer::ExtraTexts(int i) const {
    // The fourth text comes before the third here, as in the lists in Translate and Transform. The
    // index must be 0 to 3; the pointer returned leads to a member and lasts as long as the
    // container.
    const Kit_AnnotationText* texts[4] = {&m_upperText, &m_lowerText, &m_fourthText, &m_thirdText};
    return texts[i];
}

int Kit_ToleranceSpecificationContainer::Translate(const Kit_vec& vector) {
    for (std::uint32_t i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].IsNull()) m_rows[i]->Translate(vector);
    // The container's own boxes and the four extra texts have to follow the rows, or the symbol
    // cell would be left behind.
    m_outerBox.Translate(vector);
    m_innerBox.Translate(vector);
    for (Kit_AnnotationText* t : {&m_upperText, &m_lowerText, &m_fourthText, &m_thirdText})
        t->Translate(vector);
    return 0;
}

int Kit_ToleranceSpecificationContainer::Transform(const Kit_transfo& transfo) {
    for (std::uint32_t i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].IsNull()) m_rows[i]->Transform(transfo);
    m_outerBox.ApplyTransfo(transfo);
    m_innerBox.ApplyTransfo(transfo);
    for (Kit_AnnotationText* t : {&m_upperText, &m_lowerText, &m_fourthText, &m_thirdText})
        t->ApplyScale(transfo);
    return 0;
}

// Tolerances --------------------------------------------------------------

Kit_SmartPtr<Kit_GeometricalTolerance> Kit_GeometricalTolerance::Create() {
    return Kit_SmartPtr<Kit_GeometricalTolerance>(new Kit_GeometricalTolerance());
}

Kit_GeometricalTolerance::Kit_GeometricalTolerance(const Kit_GeometricalTolerance& other)
    : Kit_Annotation(other), m_containers(other.m_containers) {}

Kit_GeometricalTolerance::~Kit_GeometricalTolerance() { m_containers.clear(); }

Kit_GeometricalTolerance* Kit_GeometricalTolerance::CheckedCast(Kit_Object* object) {
    return Kit_CheckedCastTo<Kit_GeometricalTolerance>(object);
}

bool Kit_GeometricalTolerance::IsKindOf(const int& classId) const {
    return classId == kClassId || Kit_Annotation::IsKindOf(classId);
}

Kit_Entity* Kit_GeometricalTolerance::Clone() const { return new Kit_GeometricalTolerance(*this); }

int Kit_GeometricalTolerance::AddContainer(
    const Kit_SmartPtr<Kit_ToleranceSpecificationContainer>& container) {
    // Null is refused here, whereas AddToleranceSpecification accepts a null row and keeps it in
    // its table.
    if (container.IsNull()) return kitErrorUnspecified;
    m_containers.push_back(container);
    return 0;
}

// Moves the containers only; the stored position stays as it was. MoveTo is the method that keeps
// the two in step.
int Kit_GeometricalTolerance::Translate(const Kit_vec& vector) {
    for (std::uint32_t i = 0; i < m_containers.size(); ++i)
        if (!m_containers[i].IsNull()) m_containers[i]->Translate(vector);
    return 0;
}

Kit_ErrorStatus Kit_GeometricalTolerance::Transform(const Kit_transfo& transfo) {
    for (std::uint32_t i = 0; i < m_containers.size(); ++i)
        if (!m_containers[i].IsNull()) m_containers[i]->Transform(transfo);
    // The stored position gets the same transformation as the containers, and the anchor code is
    // kept because it names a place on the frame, not a coordinate.
    SetPositionAndAnchor(Kit_transfo::applyToPoint(transfo, GetPosition()), GetAnchor());
    TransformFrame(transfo);
    return kitNoError;
}

int Kit_GeometricalTolerance::GetAnchorPoints(Kit_pnt points[9]) {
    // The 1 counts the extra texts in, as SetPosition does below, so both speak of the same
    // anchors. Without containers the array is left untouched and the result is still 0.
    ComputeAnchorPoints(points, 1);
    return 0;
}

int Kit_GeometricalTolerance::SetPosition(const Kit_pnt& point, int anchorCode) {
    return PlaceAt(point, anchorCode, 1);
}

int Kit_GeometricalTolerance::MoveTo(const Kit_pnt& point) {
    // The shift is taken from the old position, so it must come before the new one is stored: from
    // (10, 5) to (12, 5) the containers move by (2, 0). With the order reversed the shift would be
    // zero.
    Translate(point - GetPosition());
    SetPositionAndAnchor(point, GetAnchor());
    return 0;
}

int Kit_GeometricalTolerance::SetSymbolHeight(double height) {
    // Containers, boxes and texts already built are not resized here.
    SetStoredSymbolHeight(height);
    return 0;
}

int Kit_GeometricalTolerance::SetAngle(double angle) {
    // X cross Y gives the turning axis, for instance (0, 0, 1) for the usual X and Y. Swapping the
    // operands would reverse the direction of the turn.
    Kit_vec normal = GetXAxis().Cross(GetYAxis());
    normal.Normalize();
    RotateAxes(normal, angle);
    return 0;
}
