/*
 * Turns the entries of a measure into one annotation. g5r_measure_build_display hands each entry
 * to a display picked by its type; these append text lines and leaders to one shared build and
 * overwrite its placement. The displays use the helpers here: first the frame is set and the
 * points are moved into it, then texts and leaders are made from the moved points. At the end the
 * collected pieces go into one dimension, which gets its colours and is wrapped with the last
 * placement.
 */
#include "kit/properties/g5r_measure_display.h"

#include <cmath>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/properties/g5r_measure_display_between.h"
#include "kit/properties/g5r_measure_display_build.h"
#include "kit/properties/g5r_measure_display_item.h"

namespace {

bool Same(const Kit_string& a, const char* b) { return g5r_measure_type_is(a, b); }

Kit_pnt Unit(Kit_pnt v) { return g5r_measure_unit(v); }

}  // namespace

void g5r_measure_points_to_frame(Kit_tab<Kit_pnt>& points, const Kit_transfo& placement)
{
    if (points.size() == 0) return;
    // The placement takes frame coordinates to model coordinates, so points go into the frame by
    // its inverse; the copy leaves the caller's placement as it was.
    Kit_transfo inverse(placement);
    inverse.invert();
    for (Kit_pnt& p : points) p = Kit_transfo::applyToPoint(inverse, p);
}

void g5r_measure_display_frame(const Kit_pnt frame[3], Kit_tab<Kit_pnt>* lists[5],
                               Kit_transfo& placement, Kit_pnt& textOrigin)
{
    Kit_pnt x = Unit(frame[0] - frame[1]);
    Kit_pnt y = Unit(frame[2] - frame[1]);
    // The second direction need not be square to the first: z comes from both, then y is rebuilt
    // from z and x. With frame[1] at the origin, frame[0] = (10, 0, 0) and frame[2] = (5, 5, 0), y
    // ends as (0, 1, 0) and z as (0, 0, 1).
    Kit_pnt z = x.Cross(y);
    y = z.Cross(x);
    y.Normalize();
    z.Normalize();
    // Normalising leaves a near-zero vector as it is, so the length still tells that the points
    // lie on one line or coincide.
    if (z.Norm() < 1e-8) {
        // The point q cancels out: x becomes (-1, 0, 0), y (0, -1, 0) and z (0, 0, 1), wherever q
        // lies.
        const Kit_pnt q = lists[0] != nullptr && lists[0]->size() > 0 ? (*lists[0])[0] : Kit_pnt();
        x = Unit(q - (q + Kit_pnt(100, 0, 0)));
        y = Unit(q - (q + Kit_pnt(0, 100, 0)));
        z = x.Cross(y);
        y = z.Cross(x);
        y.Normalize();
        z.Normalize();
    }
    placement = Kit_transfo(Kit_vec(x), Kit_vec(y), Kit_vec(z), frame[1], 1.0);
    for (int k = 0; k < 5; ++k)
        if (lists[k] != nullptr) g5r_measure_points_to_frame(*lists[k], placement);
    Kit_tab<Kit_pnt> origin;
    origin.push_back(textOrigin);
    g5r_measure_points_to_frame(origin, placement);
    textOrigin = origin[0];
}

void g5r_measure_add_text_line(const Kit_string& text, Kit_pnt& position, int spacing,
                               Kit_AnnotationTextList& texts)
{
    // Returning before the step down means an empty text leaves no gap. From y = 20, spacings 0
    // and 5 give lines at 20 and 15.
    if (text.len() < 1) return;
    position.y -= spacing;
    texts.AddText(g5r_measure_make_text(text, position));
}

void g5r_measure_add_leader(const Kit_tab<Kit_pnt>& points, const Kit_tab<Kit_pnt>& second,
                            bool arrow, bool straight, std::uint8_t arcSide, double radius,
                            const Kit_pnt& centre, Kit_tab<Kit_SmartPtr<Kit_Leader>>& leaders)
{
    if (points.size() < 2 || (points[1] - points[0]).Norm() <= 0.0001) return;
    const int terminator = arrow ? 4 : 0;
    Kit_SmartPtr<Kit_Leader> leader =
        straight ? Kit_Leader::Create(1.0, 1.0, points[1], terminator, points)
                 : Kit_Leader::CreateWithArrow(1.0, 1.0, points[1], radius, terminator, points[0],
                                               centre, arcSide);
    if (!leader) return;
    if (second.size() >= 2 && (second[1] - second[0]).Norm() > 1e-8) leader->SetSecondPoints(second);
    leaders.push_back(leader);
}

int g5r_measure_build_display(const g5r_MeasureDisplayInput& input, Kit_SmartPtr<Kit_Fdt>& out)
{
    g5r_MeasureDisplayBuild build(input);
    // This runs before the entries because the cylinder display prints build.radius; a repeated
    // name keeps its last value.
    for (std::uint32_t k = 0; k < input.resultNames.size() && k < input.resultValues.size(); ++k) {
        if (Same(input.resultNames[k], "Angle")) build.angle = input.resultValues[k];
        if (Same(input.resultNames[k], "Radius")) build.radius = input.resultValues[k];
    }
    for (std::uint32_t i = 0; i < input.points.size(); ++i) {
        // An entry without a type gets an empty one, which matches no display and so adds nothing.
        const Kit_string type = i < input.types.size() ? input.types[i] : Kit_string("");
        if (Same(type, "Distance between") || Same(type, "Thickness")) {
            g5r_measure_display_distance(i, build);
        } else if (Same(type, "Angle Between")) {
            // A zero angle is skipped whole, so it does not touch the placement either.
            if (std::abs(g5r_measure_entry_value(input.values, i)) >= 1e-8)
                g5r_measure_display_angle_between(i, build);
        } else {
            g5r_measure_display_item(i, build);
        }
    }
    Kit_SmartPtr<Kit_Dimension> dimension = Kit_Dimension::Create(1, build.texts);
    const int lineColour = kit_color_table_get_id(input.lineColor);
    for (const Kit_SmartPtr<Kit_Leader>& leader : build.leaders) {
        if (!leader->GetInfo()) leader->GetInfo() = Kit_Info::create();
        leader->GetInfo()->SetColorId(lineColour);
        leader->GetInfo()->SetCurveThickNess(input.lineThickness);
        dimension->AddLeader(leader, nullptr);
    }
    if (!dimension->info()) dimension->GetRecord()->info = Kit_Info::create();
    dimension->info()->SetColorId(kit_color_table_get_id(input.annotationColor));
    dimension->info()->SetBlankedStatus(static_cast<std::int8_t>(input.blanked));
    out = Kit_Fdt::CreateWithTransfo(build.placement, dimension);
    if (out) {
        if (!out->info()) out->GetRecord()->info = Kit_Info::create();
        out->info()->SetValue(Kit_string("KitDisplayParallelToScreen"), Kit_Val(1));
    }
    return 0;
}
