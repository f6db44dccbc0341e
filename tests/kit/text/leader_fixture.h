// Leader objects and boxed texts shared by the leader tests.
#pragma once

#include <utility>
#include <vector>

#include "kit/annotations/kit_annotation_text.h"
#include "tests/support/spec_objects_builder.h"

namespace rivu_test {

// A leader object through the points, tip first.
inline g5r_SpecObject& AddLeaderObject(SpecObjectStore& store,
                                       const std::vector<std::pair<double, double>>& points)
{
    g5r_SpecObject& leader = store.Add();
    std::vector<g5r_SpecValue> xs;
    std::vector<g5r_SpecValue> ys;
    for (const auto& [x, y] : points) {
        xs.push_back(SpecReal(x));
        ys.push_back(SpecReal(y));
    }
    AddAttributeValues(leader, "XList", std::move(xs));
    AddAttributeValues(leader, "YList", std::move(ys));
    return leader;
}

// A text whose two boxes run from `origin` along X.
inline Kit_AnnotationText BoxText(const Kit_pnt& origin, double width, double height)
{
    Kit_OrientedBox box;
    box.Set(origin, width, height, Kit_vec(1.0, 0.0, 0.0), Kit_vec(0.0, 0.0, 1.0));
    Kit_AnnotationText text;
    text.Init("T", box, box, 6, kit_text_type_value, 0, Kit_SmartPtr<Kit_Info>(), Kit_TextStyle(),
              0);
    return text;
}

}  // namespace rivu_test
