#pragma once
// Hand-made dimensions, texts and leaders for the tests of the text
// placement: axis-aligned (or turned) text boxes, polyline and arc leaders,
// and the work keys the line layouts would have written.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_text_type.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_placement_leaders.h"

namespace dim_place_test {

inline void ExpectPoint(const Kit_pnt& actual, const Kit_pnt& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A box with its bottom-left corner at (x, y), reading along the direction.
inline Kit_OrientedBox Box(double x, double y, double width, double height,
                           const Kit_vec& direction = Kit_vec(1, 0, 0))
{
    Kit_OrientedBox box;
    box.Set(Kit_pnt(x, y, 0), width, height, direction, Kit_vec(0, 0, 1));
    return box;
}

// A text of the type whose inner and outer boxes are the same rectangle.
inline Kit_AnnotationText Text(int type, double x, double y, double width, double height,
                               const Kit_vec& direction = Kit_vec(1, 0, 0))
{
    const Kit_OrientedBox box = Box(x, y, width, height, direction);
    Kit_AnnotationText text;
    text.Set(Kit_string("t"), box, box, 0, type, Kit_SmartPtr<Kit_Info>(), Kit_TextStyle());
    return text;
}

// A text whose outer box is its inner box with a margin all round.
inline Kit_AnnotationText FramedText(int type, double x, double y, double width, double height,
                                     double margin)
{
    const Kit_OrientedBox inner = Box(x, y, width, height);
    Kit_OrientedBox outer = inner;
    outer.AddMargins(margin, margin, margin, margin);
    Kit_AnnotationText text;
    text.Set(Kit_string("t"), outer, inner, 0, type, Kit_SmartPtr<Kit_Info>(), Kit_TextStyle());
    return text;
}

inline Kit_AnnotationTextList List(std::initializer_list<Kit_AnnotationText> texts)
{
    Kit_AnnotationTextList list;
    for (const Kit_AnnotationText& text : texts) list.AddText(text);
    return list;
}

// The outer box corner of text i (anchor code: 6 bottom-left, 2 top-right).
inline Kit_pnt Corner(const Kit_AnnotationTextList& texts, int i, int code)
{
    Kit_pnt corners[9];
    texts.GetText(i).GetOuterBoxCorners(corners);
    return corners[code];
}

inline Kit_SmartPtr<Kit_Dimension> NewDimension()
{
    return Kit_Dimension::Create(0, Kit_AnnotationTextList());
}

inline void Key(Kit_Dimension& dimension, const char* key, const Kit_Val& value)
{
    dimension.GetRecord()->info->SetValue(Kit_string(key), value);
}

inline bool HasKey(const Kit_Dimension& dimension, const char* key)
{
    Kit_Val value;
    return dimension.GetRecord()->info->GetValue(Kit_string(key), value) == kitNoError;
}

inline int CountKeysContaining(const Kit_Dimension& dimension, const char* part)
{
    Kit_tab<Kit_string> keys;
    dimension.GetRecord()->info->GetKeys(keys);
    int n = 0;
    for (const Kit_string& key : keys)
        if (key.find(Kit_string(part)) != -1) ++n;
    return n;
}

// A polyline leader anchor, points..., terminator type 1 of size 2.
inline Kit_SmartPtr<Kit_Leader> Polyline(const Kit_pnt& anchor,
                                         std::initializer_list<Kit_pnt> points, int type = 1)
{
    Kit_tab<Kit_pnt> table;
    for (const Kit_pnt& p : points) table.push_back(p);
    return Kit_Leader::CreateFromPoints(2.0, 1.0, anchor, type, table);
}

// An arc leader about the centre from the anchor to the end.
inline Kit_SmartPtr<Kit_Leader> Arc(const Kit_pnt& centre, double radius, const Kit_pnt& anchor,
                                    const Kit_pnt& end, int sense, int type = 1)
{
    return Kit_Leader::CreateWithTerminator(2.0, 1.0, anchor, radius, type, end, centre, sense);
}

inline void AddLeader(Kit_Dimension& dimension, const Kit_SmartPtr<Kit_Leader>& leader)
{
    dimension.AddPolyline(leader, Kit_tab<Kit_pnt>());
}

// The path of leader i: anchor, then its points.
inline Kit_tab<Kit_pnt> Path(const Kit_Dimension& dimension, int i)
{
    g5r_DimLeaderData data;
    g5r_dim_read_leader(dimension, i, data);
    Kit_tab<Kit_pnt> path;
    path.push_back(data.anchor);
    for (const Kit_pnt& p : data.points) path.push_back(p);
    return path;
}

inline Kit_pnt Polar(double radius, double angle)
{
    return Kit_pnt(radius * std::cos(angle), radius * std::sin(angle), 0.0);
}

}  // namespace dim_place_test
