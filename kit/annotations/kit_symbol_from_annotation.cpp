// Symbols built from dimensions, geometrical tolerances, roughness signs,
// datum targets and tables: their texts become the symbol's texts and their
// drawn parts become curve records, so the host draws them all one way.

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/annotations/kit_datum_target.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_roughness.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_table.h"
#include "kit/base/kit_transfo.h"
#include "kit/records/st_conic_eval.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_header.h"

namespace {

// The X axis is the reading direction that wants_mirror compares against.
const Kit_vec kWorldX(1.0, 0.0, 0.0);
const Kit_vec kWorldZ(0.0, 0.0, 1.0);

St_conic* new_circle(const Kit_pnt& centre, double radius, const Kit_vec& direction, const Kit_vec& normal) {
    const double c[3] = {centre.x, centre.y, centre.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    const double n[3] = {normal.x, normal.y, normal.z};
    return st_new_circle_from_frame(c, d, n, radius);
}

// Kind 111 tags the record as a circle, the same tag arc_select puts on its basis curve.
St_curve_entity* circle_select(const Kit_pnt& centre, double radius, const Kit_vec& direction,
                               const Kit_vec& normal) {
    return kit_ann_curve_select(111, new_circle(centre, radius, direction, normal));
}

// An arc of the circle from one point to another, each end given as a
// point and as its parameter on the circle.
St_curve_entity* arc_select(const Kit_pnt& centre, double radius, const Kit_vec& direction,
                            const Kit_vec& normal, const Kit_pnt& from, const Kit_pnt& to) {
    // The same circle record serves as basis curve and for computing both parameters, so the trims
    // are measured on the curve they cut.
    St_conic* circle = new_circle(centre, radius, direction, normal);
    auto* arc = st_make<St_trimmed_curve>();
    arc->basis_curve = kit_ann_curve_select(111, circle);
    St_coords* start = st_new_coords_xyz(from.x, from.y, from.z);
    St_coords* stop = st_new_coords_xyz(to.x, to.y, to.z);
    arc->trim1[0].set_point(start);
    // Each end is stored twice, and the parameter is derived from the very point stored beside it
    // so that the two agree. Callers should pass points that lie on the circle.
    arc->trim1[1].set_parameter(st_circle_point_parameter(circle, start));
    arc->trim2[0].set_point(stop);
    arc->trim2[1].set_parameter(st_circle_point_parameter(circle, stop));
    return kit_ann_curve_select(kStKindTrimmedCurve, arc);
}

void add_line(Kit_Symbol& symbol, const Kit_pnt& from, const Kit_pnt& to) {
    symbol.AddGeometry(kit_ann_line_select(from, to));
}

// Works on a copy because Normalize changes the vector it is called on.
Kit_vec unit(const Kit_vec& v) {
    Kit_vec u = v;
    u.Normalize();
    return u;
}

// The readable flag: texts of a sign facing against the world X axis get
// their anchors mirrored.
bool wants_mirror(const std::uint8_t* flag, const Kit_vec& xAxis) {
    // A null or zero flag turns mirroring off. The test is strict: an X axis of (-1, 0, 0) gives
    // -1 and mirrors, while a vertical one such as (0, 1, 0) gives 0 and does not.
    return flag != nullptr && *flag != 0 && xAxis.Dot(kWorldX) < 0.0;
}

void mirror_texts(Kit_AnnotationTextList& texts) { texts.MirrorAnchors(); }

// The frame of a dimension's value around the texts' box.
void add_dimension_frame(Kit_Symbol& symbol, int frameType, const Kit_AnnotationTextList& texts) {
    // The nine points run row by row: 0 to 2 along the top, 3 to 5 through the middle, 6 to 8
    // along the bottom, with 4 at the centre. The axes are taken from these corners, so the frame
    // follows a rotated text box.
    Kit_pnt c[9];
    texts.GetInnerBoxCorners(c);
    const Kit_vec x = unit(c[2] - c[0]);
    const Kit_vec y = unit(c[2] - c[8]);
    const Kit_vec z = x.Cross(y);
    const double h = (c[6] - c[0]).Norm();
    switch (frameType) {
    case 1:
        add_line(symbol, c[0], c[2]);
        add_line(symbol, c[2], c[8]);
        add_line(symbol, c[8], c[6]);
        add_line(symbol, c[6], c[0]);
        break;
    case 2:
        // The radius reaches from the centre to a corner, so the circle encloses the whole box. A
        // box 8 wide and 6 high gets a radius of 5.
        symbol.AddGeometry(circle_select(c[4], (c[8] - c[4]).Norm(), x, z));
        break;
    case 3: {
        // The tip lies beyond the middle of the right side by 0.4 of the box height, so a height
        // of 10 puts it 4 outside. It replaces the straight right side with two slanted lines.
        const Kit_pnt point = c[5] + x * (0.4 * h);
        add_line(symbol, c[0], c[2]);
        add_line(symbol, c[2], point);
        add_line(symbol, point, c[8]);
        add_line(symbol, c[8], c[6]);
        add_line(symbol, c[6], c[0]);
        break;
    }
    case 4: {
        // Half the height is exactly the distance from the middle of a side to its corners, so the
        // arc ends meet the two straight lines.
        const double r = h / 2.0;
        add_line(symbol, c[0], c[2]);
        // The order of the ends picks the half circle: counter-clockwise about z, going from the
        // lower right corner to the upper right one passes through +x, outside the box. The left
        // arc runs from top to bottom for the same reason.
        symbol.AddGeometry(arc_select(c[5], r, x, z, c[8], c[2]));
        add_line(symbol, c[8], c[6]);
        symbol.AddGeometry(arc_select(c[3], r, x, z, c[0], c[6]));
        break;
    }
    default:
        break;
    }
}

}  // namespace

// Dimensions are recognised by IsKindOf and handled first, without the flag. Anything else is cast
// to an annotation and dispatched on its exact type; a null cast result ends in a null symbol
// there.
Kit_SmartPtr<Kit_Symbol> Kit_Symbol::CreateFromAnnotation(const Kit_SmartPtr<Kit_2dEntity>& entity,
                                                          const std::uint8_t* flag) {
    if (entity.IsNull()) return Kit_SmartPtr<Kit_Symbol>();
    if (entity->IsKindOf(Kit_Dimension::kClassId)) {
        Kit_Dimension* dimension = Kit_Dimension::CheckedCast(entity.get());
        if (dimension != nullptr) return CreateFromDimension(Kit_SmartPtr<Kit_Dimension>(dimension));
        return Kit_SmartPtr<Kit_Symbol>();
    }
    return CreateFromAnnotationByType(Kit_SmartPtr<Kit_Annotation>(Kit_Annotation::CheckedCast(entity.get())),
                                      flag);
}

Kit_SmartPtr<Kit_Symbol> Kit_Symbol::CreateFromAnnotationByType(
    const Kit_SmartPtr<Kit_Annotation>& annotation, const std::uint8_t* flag) {
    if (annotation.IsNull()) return Kit_SmartPtr<Kit_Symbol>();
    Kit_Annotation* a = annotation.get();
    switch (a->GetType()) {
    case Kit_Symbol::kClassId:
        // A symbol is handed back as the same object, not a copy, so changes to the result also
        // reach the source.
        return Kit_SmartPtr<Kit_Symbol>(Kit_Symbol::CheckedCast(a));
    case Kit_DatumTarget::kClassId:
        return CreateFromDatumTarget(Kit_SmartPtr<Kit_DatumTarget>(Kit_DatumTarget::CheckedCast(a)), flag);
    case Kit_GeometricalTolerance::kClassId:
        return CreateFromGeometricalTolerance(
            Kit_SmartPtr<Kit_GeometricalTolerance>(Kit_GeometricalTolerance::CheckedCast(a)), flag);
    case Kit_Roughness::kClassId:
        return CreateFromRoughness(Kit_SmartPtr<Kit_Roughness>(Kit_Roughness::CheckedCast(a)), flag);
    case Kit_Table::kClassId:
        return CreateFromTable(Kit_SmartPtr<Kit_Table>(Kit_Table::CheckedCast(a)), flag);
    default:
        return Kit_SmartPtr<Kit_Symbol>();
    }
}

namespace {

// The annotation part of a symbol copied from its source: position, anchor
// code, axes, leaders (shared), reference height and attributes (shared).
Kit_SmartPtr<Kit_Symbol> symbol_like(const Kit_Annotation& source) {
    // Texts and the symbol kind are not set here; each caller fills them in from its own source.
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::CreateAt(source.GetPosition(), source.GetAnchor());
    // The source's frame, set through a placement that carries the world
    // axes onto it, before any leader is there to be carried too.
    const Kit_vec x = source.GetXAxis(), y = source.GetYAxis();
    // The qualified call runs the base class version directly. The angle has to be zero first,
    // because the transform below turns whatever frame is already there.
    symbol->Kit_Annotation::SetAngle(0.0);
    symbol->TransformFrame(Kit_transfo(x, y, x.Cross(y), Kit_pnt(), 1.0));
    for (int i = 0; i < source.GetNumLeaders(); ++i) symbol->AddLeader(source.GetLeader(i));
    symbol->SetSymbolHeight(source.GetSymbolHeight());
    symbol->GetRecord()->info = source.info();
    return symbol;
}

}  // namespace

// Starts from a plain symbol instead of symbol_like: the leaders are turned into curves here, so
// they are not attached as leader objects as well.
Kit_SmartPtr<Kit_Symbol> Kit_Symbol::CreateFromDimension(const Kit_SmartPtr<Kit_Dimension>& dimension) {
    if (dimension.IsNull()) return Kit_SmartPtr<Kit_Symbol>();
    const Kit_Dimension& d = *dimension;
    Kit_SmartPtr<Kit_Symbol> symbol = Create();
    symbol->GetKind() = kitSymbolDimension;
    symbol->GetTexts() = d.GetTexts();

    for (int i = 0; i < d.GetNumLeaders(); ++i) {
        const Kit_SmartPtr<Kit_Leader> leader = d.GetLeader(i);
        if (leader.IsNull()) continue;
        // The call with a null array only asks for the number of records; the second call fills an
        // array of that size.
        const int count = leader->BuildGeometry(nullptr);
        if (count <= 0) continue;
        std::vector<St_curve_entity*> records(static_cast<std::size_t>(count), nullptr);
        const int made = leader->BuildGeometry(records.data());
        // The smaller of the two counts bounds the loop, so a second call reporting more than the
        // first cannot lead past the array.
        for (int k = 0; k < std::min(count, made); ++k)
            if (records[static_cast<std::size_t>(k)] != nullptr) symbol->AddGeometry(records[static_cast<std::size_t>(k)]);
    }
    for (int i = 0; i < d.GetNumGeometryRecords(); ++i) {
        std::vector<St_polyline*> pieces;
        // One stored record may yield several polylines, and each becomes a curve of its own,
        // tagged 101.
        d.SplitPolylineRecord(i, pieces);
        for (St_polyline* piece : pieces) symbol->AddGeometry(kit_ann_curve_select(101, piece));
    }
    add_dimension_frame(*symbol, const_cast<Kit_Dimension&>(d).GetFrameType(), d.GetTexts());
    for (int i = 0; i < d.GetGeometricSetCount(); ++i) {
        const St_kind_select* item = d.GetGeometricSetItem(i);
        if (item == nullptr) continue;
        auto* copy = st_make<St_kind_select>();
        // The source item stays with the dimension, so the symbol gets a curve made from a copy.
        st_copy_geometric_set_select(copy, item);
        // The set's selects put the kind first; the symbol's, the header.
        St_curve_entity* record = kit_ann_curve_select(copy->kind, copy->item);
        // The payload now belongs to the new curve record. Clearing the pointer first lets the
        // wrapper be freed without releasing that payload too.
        copy->item = nullptr;
        st_free_geometric_set_select(copy);
        symbol->AddGeometry(record);
    }
    symbol->GetRecord()->info = d.info();
    Kit_IndexedTab list;
    d.GetEntityList(list);
    symbol->SetEntityList(list.kind, list.entities);
    return symbol;
}

Kit_SmartPtr<Kit_Symbol> Kit_Symbol::CreateFromGeometricalTolerance(
    const Kit_SmartPtr<Kit_GeometricalTolerance>& tolerance, const std::uint8_t* flag) {
    if (tolerance.IsNull()) return Kit_SmartPtr<Kit_Symbol>();
    Kit_SmartPtr<Kit_Symbol> symbol = symbol_like(*tolerance);
    Kit_FrameLines lines;
    // Each container appends its texts straight to the symbol, while its lines collect in a
    // separate list that is added at the end.
    for (int i = 0; i < tolerance->GetNumContainers(); ++i) {
        const Kit_SmartPtr<Kit_ToleranceSpecificationContainer> container = tolerance->GetContainer(i);
        if (!container.IsNull()) container->BuildGeometry(symbol->GetTexts(), lines);
    }
    symbol->GetKind() = kitSymbolGeometricalTolerance;
    // Has to come after the container loop, since it works on the texts already in the list. The
    // frame lines are not mirrored.
    if (wants_mirror(flag, tolerance->GetXAxis())) mirror_texts(symbol->GetTexts());
    for (std::uint32_t i = 0; i < lines.size(); ++i) symbol->AddGeometry(lines[i]);
    return symbol;
}

Kit_SmartPtr<Kit_Symbol> Kit_Symbol::CreateFromRoughness(const Kit_SmartPtr<Kit_Roughness>& roughness,
                                                         const std::uint8_t* flag) {
    if (roughness.IsNull()) return Kit_SmartPtr<Kit_Symbol>();
    const Kit_Roughness& r = *roughness;
    Kit_SmartPtr<Kit_Symbol> symbol = symbol_like(r);
    Kit_AnnotationTextList& texts = symbol->GetTexts();
    // The mode text goes in even when it is empty, so it is always the first text of the symbol.
    // The texts below are added only if they have characters, so their indices depend on which
    // ones are filled.
    texts.AddText(r.GetModeText());
    for (const Kit_AnnotationText& text : {r.GetText1(), r.GetText2(), r.GetText3(), r.GetText4(), r.GetText5(),
                                           r.GetText6(), r.GetContactAreaText(), r.GetTypeText()})
        if (text.GetString().len() > 0) texts.AddText(text);

    Kit_tab<Kit_pnt> p;
    double radius = 0.0;
    // Fills both the points and the circle radius. The code below reads indices up to 5, so any
    // change to the point list must keep these positions.
    r.BuildSymbolPoints(p, radius);
    // Point 1 is where the two basic strokes meet; they are drawn for every mode.
    add_line(*symbol, p[1], p[0]);
    add_line(*symbol, p[1], p[2]);
    // Mode 1 adds a line and mode 2 a circle; any other mode leaves just the two strokes.
    if (r.GetMode() == 1) add_line(*symbol, p[4], p[0]);
    if (r.GetMode() == 2) symbol->AddGeometry(circle_select(p[5], radius, kWorldX, kWorldZ));
    const int type = r.GetRoughnessType();
    // Type 0 gives the line, type 1 the circle and type 3 both; other values add neither.
    if (type == 0 || type == 3) add_line(*symbol, p[2], p[3]);
    if (type == 1 || type == 3) symbol->AddGeometry(circle_select(p[2], radius, kWorldX, kWorldZ));

    symbol->GetKind() = kitSymbolRoughness;
    // The direction is taken from the box of the third text, not from the roughness axes, and that
    // text is consulted even if it was empty and not added.
    if (wants_mirror(flag, r.GetText3().GetInnerBoxXAxis())) mirror_texts(texts);
    return symbol;
}

Kit_SmartPtr<Kit_Symbol> Kit_Symbol::CreateFromDatumTarget(const Kit_SmartPtr<Kit_DatumTarget>& target,
                                                           const std::uint8_t* flag) {
    if (target.IsNull()) return Kit_SmartPtr<Kit_Symbol>();
    Kit_SmartPtr<Kit_Symbol> symbol = symbol_like(*target);
    // A private copy: mirroring must not touch the source.
    Kit_SmartPtr<Kit_DatumTarget> copy = Kit_DatumTarget::CreateCopy(*target);
    const double radius = copy->GetRadius();
    const Kit_pnt centre = copy->GetCenter();
    const Kit_vec x = symbol->GetXAxis(), y = symbol->GetYAxis();
    const Kit_vec n = x.Cross(y);
    // Must happen before the texts are read from the copy, or the symbol would receive them
    // unmirrored.
    if (wants_mirror(flag, x)) copy->MirrorAnchor();
    // The assignment replaces the list with the upper texts, and the others are appended behind
    // them, so the upper texts keep the first indices.
    symbol->GetTexts() = copy->GetUpperTexts();
    Kit_AnnotationTextList::Append(symbol->GetTexts(), copy->GetTexts());
    // A zero flag gives a symbol with texts only.
    if (copy->GetFlag() != 0) {
        symbol->AddGeometry(circle_select(centre, radius, x, n));
        // The dividing line is a full diameter along the symbol's X axis: with radius 5 it runs
        // from 5 before the centre to 5 after it.
        add_line(*symbol, centre - x * radius, centre + x * radius);
    }
    symbol->GetKind() = kitSymbolDatumTarget;
    return symbol;
}

Kit_SmartPtr<Kit_Symbol> Kit_Symbol::CreateFromTable(const Kit_SmartPtr<Kit_Table>& table,
                                                     const std::uint8_t* flag) {
    if (table.IsNull()) return Kit_SmartPtr<Kit_Symbol>();
    Kit_Table& t = *table;
    Kit_SmartPtr<Kit_Symbol> symbol = symbol_like(t);
    const std::uint32_t rows = t.GetRowCount(), columns = t.GetColumnCount();
    // An empty grid gives a symbol without texts or lines rather than null. Leaving here also
    // protects the reads of row 0 and column 0 and the rows - 1 below from an empty grid.
    if (rows == 0 || columns == 0) return symbol;

    // Texts are gathered row by row from filled cells only, so a text's index in the symbol is not
    // a cell number.
    for (std::uint32_t i = 0; i < rows; ++i)
        for (std::uint32_t j = 0; j < columns; ++j)
            if (t.GetCell(i, j).HasTexts()) Kit_AnnotationTextList::Append(symbol->GetTexts(), t.GetCell(i, j).GetTexts());

    const double g = t.GetSymbolHeight();
    std::vector<double> h(rows), w(columns);
    double totalH = 0.0, totalW = 0.0;
    // Row heights are read from column 0 and column widths from row 0, each with the margin on
    // both sides: height 8 with margin 1.5 gives a step of 11. The step is stored first and then
    // added to the total. Kit_Table::ComputeLayout uses the same sums, so keep the two alike or
    // texts and lines drift apart.
    for (std::uint32_t i = 0; i < rows; ++i) totalH += h[i] = t.GetCell(i, 0).GetRowHeight() + 2.0 * g;
    for (std::uint32_t j = 0; j < columns; ++j) totalW += w[j] = t.GetCell(0, j).GetColumnWidth() + 2.0 * g;
    // Extents: a cell spanning merged rows or columns reaches as far as its
    // own size says; otherwise the grid steps are used.
    const auto vertical = [&](std::uint32_t i, std::uint32_t j) {
        // A column whose count is below the number of rows uses the cell's own height. Negative
        // counts are raised to 0 first, because cast directly to unsigned they would become huge
        // and fail the comparison.
        return static_cast<std::uint32_t>(std::max(t.GetColumnPointer(j), 0)) < rows ? t.GetCell(i, j).GetCellHeight()
                                                                                  : h[i];
    };
    const auto horizontal = [&](std::uint32_t i, std::uint32_t j) {
        // The cell width applies only where it exceeds the grid step: with a step of 12, a width
        // of 30 gives 30 and a width of 10 gives 12.
        return static_cast<std::uint32_t>(std::max(t.GetRowPointer(i), 0)) < columns
                   ? std::max(t.GetCell(i, j).GetCellWidth(), w[j])
                   : w[j];
    };

    const Kit_vec x = t.GetXAxis(), y = t.GetYAxis();
    const int k = t.GetAnchor();
    Kit_pnt top = t.GetPosition();
    // Moves from the anchor to the top left corner. Code / 3 is the vertical place and code % 3
    // the horizontal one: for a table 30 wide and 20 high, code 4 goes up 10 and left 15, code 8
    // up 20 and left 30, and code 0 stays put.
    if (k >= 3 && k <= 5) top += y * (totalH / 2.0);
    if (k >= 6 && k <= 8) top += y * totalH;
    if (k == 1 || k == 4 || k == 7) top -= x * (totalW / 2.0);
    if (k == 2 || k == 5 || k == 8) top -= x * totalW;

    // Horizontal lines, column by column, walking down the visible cells.
    Kit_pnt left = top;
    for (std::uint32_t j = 0; j < columns; ++j) {
        Kit_pnt p = left;
        std::uint32_t i = 0;
        while (i < rows) {
            // Draws the top edge of the cell, then steps down by its height. Both steps need the
            // current row, so i may only advance after them. With row spans 2, 1, 1 in four rows,
            // i takes the values 0, 2 and 3.
            add_line(*symbol, p, p + x * horizontal(i, j));
            p -= y * vertical(i, j);
            // A span below 1 still steps on, so the walk always ends.
            i += static_cast<std::uint32_t>(std::max(t.GetCell(i, j).GetRowSpan(), 1));
        }
        const int visible = t.GetColumnPointer(j);
        // Turns the count into the index of a row for the closing line: 3 of 4 rows gives index 2.
        // A count below 1 or above the number of rows falls back to the last row.
        const std::uint32_t last = visible >= 1 && static_cast<std::uint32_t>(visible) <= rows
                                       ? static_cast<std::uint32_t>(visible) - 1
                                       : rows - 1;
        add_line(*symbol, p, p + x * horizontal(last, j));
        // The next column starts one grid step further, even if a wider cell was drawn in this
        // one.
        left += x * w[j];
    }
    // Vertical lines, row by row, walking along the visible cells.
    Kit_pnt rowTop = top;
    for (std::uint32_t i = 0; i < rows; ++i) {
        Kit_pnt p = rowTop;
        std::uint32_t j = 0;
        while (j < columns) {
            // The left edge of the cell. As in the column walk, the position moves on before j
            // does, and a column span of 2 skips the covered cell's edge.
            add_line(*symbol, p, p - y * vertical(i, j));
            p += x * horizontal(i, j);
            j += static_cast<std::uint32_t>(std::max(t.GetCell(i, j).GetColumnSpan(), 1));
        }
        // Closes the row at its right end, using the grid step of this row as the length.
        add_line(*symbol, p, p - y * h[i]);
        rowTop -= y * h[i];
    }

    symbol->GetKind() = kitSymbolTable;
    // Only the text anchors change; the grid lines stay as drawn.
    if (wants_mirror(flag, x)) mirror_texts(symbol->GetTexts());
    return symbol;
}
