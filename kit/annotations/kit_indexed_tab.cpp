/*
 * Moves a table of shared entities and flattens its curves. Translate wraps the vector in a
 * transfo and goes through Transform, which calls the entities themselves, so holders of the same
 * entities see the move. ToPolylineRecords builds a new record for a curve and appends it to the
 * caller's table, after what is already there.
 */
#include "kit/annotations/kit_indexed_tab.h"

#include "kit/annotations/kit_annotation_records.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_polyline.h"

namespace {

constexpr double kPolylineTolerance = 0.2;

}  // namespace

int Kit_IndexedTab::Transform(const Kit_transfo& transfo)
{
    for (auto& entity : entities)
        if (entity) entity->Transform(transfo);
    return 0;
}

int Kit_IndexedTab::Translate(const Kit_vec& vector)
{
    Kit_transfo translation;
    translation.addTranslation(vector);
    return Transform(translation);
}

int Kit_IndexedTab::CopyTo(Kit_tab<Kit_SmartPtr<Kit_Entity>>& table) const
{
    table = entities;
    return 0;
}

int Kit_IndexedTab::ToPolylineRecords(Kit_tab<St_curve_entity*>& records) const
{
    int added = 0;
    for (const auto& entity : entities) {
        // Null slots and entities that yield no polyline are not counted, so the result can be
        // smaller than the table.
        if (!entity) continue;
        Kit_SmartPtr<Kit_Polyline> polyline;
        if (entity->GetType() == Kit_Polyline::kClassId) {
            polyline = Kit_SmartPtr<Kit_Polyline>(Kit_Polyline::CheckedCast(entity.get()));
        } else if (Kit_Curve* curve = Kit_Curve::CheckedCast(entity.get())) {
            polyline = curve->GetPolyline(0, kPolylineTolerance);
        }
        if (!polyline) continue;
        const int count = polyline->GetNumPoints();
        Kit_tab<Kit_pnt> points;
        for (int i = 0; i < count; ++i) points.push_back(polyline->Point(i));
        St_polyline* record = kit_ann_new_polyline(points.data(), count);
        // Without an info the record keeps the header it was created with.
        if (const Kit_SmartPtr<Kit_Info> info = entity->info()) {
            record->header.line_type = info->GetCurveLineType();
            record->header.color_id = info->GetColorId();
            record->header.thickness = info->GetCurveThickNess();
        }
        records.push_back(kit_ann_curve_select(101, record));
        ++added;
    }
    return added;
}
