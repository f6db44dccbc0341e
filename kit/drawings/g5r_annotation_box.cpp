/*
 * Measures a symbol and moves it, going through the same three parts both times: geometry records,
 * texts and leaders. The box is taken in x and y only and grows from an inverted start, while the
 * move changes the symbol in place. Leader curves are built just for measuring and freed again.
 */
#include "kit/drawings/g5r_annotation_box.h"

#include <algorithm>
#include <vector>

#include "kit/annotations/kit_leader.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_domain.h"
#include "kit/records/st_transform.h"

namespace {

// Start value for boxes that hold nothing yet: the minimum starts at 1e8 and the maximum at -1e8,
// so the first point replaces both.
constexpr double kFar = 1e8;

void Extend(Kit_pnt& minimum, Kit_pnt& maximum, double x, double y)
{
    minimum.x = std::min(minimum.x, x);
    minimum.y = std::min(minimum.y, y);
    maximum.x = std::max(maximum.x, x);
    maximum.y = std::max(maximum.y, y);
}

void ExtendByCurve(Kit_pnt& minimum, Kit_pnt& maximum, const St_curve_entity* curve)
{
    double box[4] = {kFar, -kFar, kFar, -kFar};
    st_curve_bounding_box(curve, box);
    // A box still inverted means the curve gave no extent. Using it would stretch the result to
    // 1e8 on each side.
    if (box[0] > box[1] || box[2] > box[3]) return;
    Extend(minimum, maximum, box[0], box[2]);
    Extend(minimum, maximum, box[1], box[3]);
}

}  // namespace

// The status is 0 in every case. A symbol with nothing to measure is told by its result: the
// minimum stays at 1e8, above the maximum at -1e8. The z values are not set.
void g5r_ann_bounding_box(int& status, const Kit_Symbol& symbol, Kit_pnt& minimum, Kit_pnt& maximum)
{
    status = 0;
    minimum.x = minimum.y = kFar;
    maximum.x = maximum.y = -kFar;
    for (int i = 0; i < symbol.GetNumGeometries(); ++i) {
        const St_curve_entity* select = symbol.GetGeometry(i);
        if (select == nullptr || select->item == nullptr) continue;
        // Kind 30 holds a single point and kind 120 a curve, both one level down in the item;
        // records of other kinds do not add to the box.
        if (select->kind == 30) {
            const auto* point = static_cast<const St_coords*>(select->item);
            Extend(minimum, maximum, point->x, point->y);
        } else if (select->kind == 120) {
            ExtendByCurve(minimum, maximum, static_cast<const St_curve_entity*>(select->item));
        }
    }

    const Kit_AnnotationTextList& texts = symbol.GetTexts();
    Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
    if (texts.GetNumTexts() > 0 && texts.GetInnerBoxCorners(corners) == 0)
        for (const Kit_pnt& corner : corners) Extend(minimum, maximum, corner.x, corner.y);

    for (int i = 0; i < symbol.GetNumLeaders(); ++i) {
        const Kit_SmartPtr<Kit_Leader> leader = symbol.GetLeader(i);
        if (!leader) continue;
        // Called without a table, it gives just the number of curves, which sizes the table for
        // the second call.
        const int count = leader->BuildGeometry(nullptr);
        if (count <= 0) continue;
        // The first call sized the table: the second never writes past it.
        std::vector<St_curve_entity*> records(static_cast<std::size_t>(count), nullptr);
        const int built = std::min(leader->BuildGeometry(records.data()), count);
        for (int j = 0; j < built; ++j) ExtendByCurve(minimum, maximum, records[j]);
        // The curves were built for this measurement alone, so they are freed once the box has
        // taken them in.
        for (St_curve_entity*& record : records) record = st_free_curve_entity(record);
    }
}

int g5r_drw_transform_annotation(Kit_Symbol& symbol, const Kit_transfo& placement)
{
    for (int i = 0; i < symbol.GetNumGeometries(); ++i) {
        St_curve_entity* select = symbol.GetGeometry(i);
        if (select == nullptr) continue;
        // Points and curve entities of drawn wireframe sit one level down;
        // any other record is itself a curve entity.
        if ((select->kind == 30 || select->kind == 120) && select->item != nullptr)
            st_transform_entity_by_transfo(placement, select->kind, select->item, 0);
        else
            st_transform_entity_by_transfo(placement, 120, select, 0);
    }

    Kit_AnnotationTextList& texts = symbol.GetTexts();
    if (texts.GetNumTexts() > 0) {
        Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
        // Only the first corner goes through the placement, and the boxes are then placed from it:
        // with a shift of 100 in x, a corner at (10, 5) leads to (110, 5). Inner and outer boxes
        // are handled separately, each only when its corners can be read.
        if (texts.GetInnerBoxCorners(corners) == 0)
            texts.PlaceInnerBoxes(Kit_transfo::applyToPoint(placement, corners[0]), 0, 0, -1);
        if (texts.GetOuterBoxCorners(corners) == 0)
            texts.PlaceOuterBoxes(Kit_transfo::applyToPoint(placement, corners[0]), 0, 0, -1);
    }

    for (int i = 0; i < symbol.GetNumLeaders(); ++i)
        if (const Kit_SmartPtr<Kit_Leader> leader = symbol.GetLeader(i))
            leader->Transform(placement);
    return 0;
}
