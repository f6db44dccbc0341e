// Small readers of what the dimension builder makes, for its tests: leader
// points, arcs, the lines and circles of geometric sets, and a text list of
// one axis-aligned box.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tab.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"
#include "kit/records/st_vector.h"

namespace dim_entry_test {

// Compares each axis on its own, so tol bounds the difference in x, y and z separately and not the
// distance: with tol 1, (0, 0, 0) and (1, 1, 1) still match. A difference equal to tol passes, and
// a NaN coordinate fails because its comparison is false.
inline ::testing::AssertionResult Near(const Kit_pnt& a, const Kit_pnt& b, double tol = 1e-9)
{
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Order matters: point i of one list is held against point i of the other, and the first mismatch
// ends the check. Two empty lists match.
inline ::testing::AssertionResult NearAll(const std::vector<Kit_pnt>& got,
                                          const std::vector<Kit_pnt>& want, double tol = 1e-9)
{
    // Must come before the loop, which indexes want by the size of got.
    if (got.size() != want.size())
        return ::testing::AssertionFailure()
               << got.size() << " points where " << want.size() << " were expected";
    for (std::size_t i = 0; i < got.size(); ++i) {
        const ::testing::AssertionResult r = Near(got[i], want[i], tol);
        // Carries the coordinates from Near's message along with the index of the failing point.
        if (!r) return ::testing::AssertionFailure() << "point " << i << ": " << r.message();
    }
    return ::testing::AssertionSuccess();
}

// Turns a table into the vector form that NearAll takes; Tab goes the other way, from listed
// points to a table.
inline std::vector<Kit_pnt> Of(const Kit_tab<Kit_pnt>& table)
{
    std::vector<Kit_pnt> out;
    for (std::uint32_t i = 0; i < table.size(); ++i) out.push_back(table[i]);
    return out;
}

inline Kit_tab<Kit_pnt> Tab(std::initializer_list<Kit_pnt> points)
{
    Kit_tab<Kit_pnt> table;
    for (const Kit_pnt& p : points) table.push_back(p);
    return table;
}

// A straight leader's polyline: its anchor, then its points.
inline std::vector<Kit_pnt> LeaderPoints(const Kit_SmartPtr<Kit_Leader>& leader)
{
    std::vector<Kit_pnt> points;
    // A null leader is treated like a null record: the result is an empty list, which NearAll then
    // reports as a wrong count if points were expected.
    const St_polyline* line = leader ? leader->GetPolylineRecord() : nullptr;
    for (int i = 0; line != nullptr && i < line->count; ++i)
        points.emplace_back(line->points[i]->x, line->points[i]->y, line->points[i]->z);
    return points;
}

// The points of a polyline record.
inline std::vector<Kit_pnt> RecordPoints(const St_polyline* line)
{
    std::vector<Kit_pnt> points;
    for (int i = 0; line != nullptr && i < line->count; ++i)
        points.emplace_back(line->points[i]->x, line->points[i]->y, line->points[i]->z);
    return points;
}

// The leader is dereferenced unchecked, so it must not be null.
inline int TerminatorOf(const Kit_SmartPtr<Kit_Leader>& leader)
{
    double width = 0.0, height = 0.0;
    Kit_pnt anchor;
    int type = -1;
    leader->GetTerminatorInfo(width, height, anchor, type);
    return type;
}

// Filled by ArcOf; radius and sense start at -1 until it copies them from the records.
struct Arc {
    Kit_pnt anchor;
    Kit_pnt end;
    Kit_pnt centre;
    double radius = -1.0;
    int sense = -1;
};

// Needs a non-null leader. The result is empty unless the arc record has a basis curve of kind 111
// with a conic whose placement yields a frame, so check it before reading the fields.
inline std::optional<Arc> ArcOf(const Kit_SmartPtr<Kit_Leader>& leader)
{
    const St_trimmed_curve* arc = leader->GetArcRecord();
    if (!arc || !arc->basis_curve || arc->basis_curve->kind != 111) return std::nullopt;
    // The kind test above is what justifies this cast of the untyped item.
    const auto* circle = static_cast<const St_conic*>(arc->basis_curve->item);
    St_frame frame;
    if (!circle || !st_placement_frame(circle->position, &frame)) return std::nullopt;
    Arc a;
    a.anchor = leader->GetAnchorPoint();
    // Only the first entry of trim2 is consulted; if it holds no point, end keeps its default
    // value.
    if (const St_coords* p = arc->trim2[0].point()) a.end = Kit_pnt(p->x, p->y, p->z);
    a.centre = Kit_pnt(frame.origin[0], frame.origin[1], frame.origin[2]);
    a.radius = circle->first;
    a.sense = arc->sense;
    return a;
}

struct Segment {
    Kit_pnt from;
    Kit_pnt to;
};

// Item i of a set as a line (type code 100), or nothing.
inline std::optional<Segment> LineItem(const St_kind262* set, int i)
{
    // The tests run in this order so that members[i] is read only for a valid index: with count 2,
    // i = 2 gives nothing. The kind is settled before the cast below.
    if (set == nullptr || i < 0 || i >= set->count || set->members[i]->kind != 100)
        return std::nullopt;
    const auto* line = static_cast<const St_line*>(set->members[i]->item);
    return Segment{Kit_pnt(line->start->x, line->start->y, line->start->z),
                   Kit_pnt(line->end->x, line->end->y, line->end->z)};
}

// A list of one text whose boxes are the axis-aligned rectangle with that
// bottom-left corner.
inline Kit_AnnotationTextList TextBox(const Kit_pnt& bottomLeft, double width, double height)
{
    Kit_AnnotationText text;
    const Kit_vec x(1.0, 0.0, 0.0);
    const Kit_vec z(0.0, 0.0, 1.0);
    // Both boxes get the same rectangle, so there is no margin between them. A corner at (1, 2)
    // with width 4 and height 3 reaches to (5, 5).
    text.GetInnerBox().Set(bottomLeft, width, height, x, z);
    text.GetOuterBox().Set(bottomLeft, width, height, x, z);
    Kit_AnnotationTextList list;
    list.AddText(text);
    return list;
}

}  // namespace dim_entry_test
