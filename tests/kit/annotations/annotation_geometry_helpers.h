#pragma once
// Small builders and checks shared by the tests of the annotation entities
// whose geometry is worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/records/st_curve_records.h"

namespace annotation_test {

inline void ExpectPoint(const Kit_pnt& actual, const Kit_pnt& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline Kit_OrientedBox Box(double x, double y, double width, double height) {
    Kit_OrientedBox box;
    box.Set(Kit_pnt(x, y, 0), width, height, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    return box;
}

// A text whose inner box is the given rectangle and whose outer box has a
// margin of 0.5 all round.
inline Kit_AnnotationText Text(const char* string, double x, double y, double width, double height) {
    const Kit_OrientedBox inner = Box(x, y, width, height);
    Kit_OrientedBox outer = inner;
    outer.AddMargins(0.5, 0.5, 0.5, 0.5);
    Kit_AnnotationText text;
    text.Set(Kit_string(string), outer, inner, 0, 12, Kit_SmartPtr<Kit_Info>(), Kit_TextStyle());
    return text;
}

inline Kit_AnnotationTextList List(const Kit_AnnotationText& text) { return Kit_AnnotationTextList(text); }

// The two ends of a line select.
inline std::pair<Kit_pnt, Kit_pnt> LineEnds(const St_curve_entity* record) {
    const auto* line = static_cast<const St_line*>(record->item);
    return {Kit_pnt(line->start->x, line->start->y, line->start->z),
            Kit_pnt(line->end->x, line->end->y, line->end->z)};
}

}  // namespace annotation_test
