// Wireframe built from spec objects' numbers: the records of each kind,
// the trims of arcs, closed polylines, splines through construction
// points, and what is refused.
#include "kit/features/g5r_spec_wireframe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/model/kit_read_options.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/spec/g5r_graphic_props.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::SetName;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;
using rivu_test::SpecReal;

// Builds spec objects in an in-memory store and turns them into records by object id. Tests keep
// the references that Wire returns across later Wire calls, so the store has to leave earlier
// objects where they are when it grows.
class SpecWireframeTest : public ::testing::Test {
protected:
    SpecObjectStore store{64};

    // The type name and the numbers are all the builder gets from here. An empty list still adds a
    // "DataBloc" attribute, only without values, so such a case tests missing numbers and not a
    // missing attribute.
    g5r_SpecObject& Wire(const std::string& type, const std::vector<double>& data)
    {
        g5r_SpecObject& object = store.Add();
        SetName(object, type);
        std::vector<g5r_SpecValue> values;
        for (const double v : data) values.push_back(SpecReal(v));
        AddAttributeValues(object, "DataBloc", std::move(values));
        return object;
    }
    // The built record, released at the end of the test.
    St_select* Curve(const g5r_SpecObject& object, std::int32_t support = -1)
    {
        // Starts at -1, which is neither accepted answer, so a builder that forgets to set the
        // kind fails on both paths: a null record must come with 0 and a curve with 120.
        std::int32_t kind = -1;
        void* record = g5r_build_wireframe_from_spec(object.objectId, support, kind, 0);
        if (record == nullptr) {
            EXPECT_EQ(kind, 0);
            return nullptr;
        }
        EXPECT_EQ(kind, 120);
        // The cast holds for curves only. Points come back as St_coords of kind 30 with a release
        // function of their own, so tests that expect a point call the builder directly instead of
        // this helper.
        built.push_back(static_cast<St_select*>(record));
        return built.back();
    }
    void TearDown() override
    {
        // Freeing the outer St_select under kind 120 is the only release a curve gets, so a test
        // must not free a record from Curve itself.
        for (St_select* record : built) st_free_entity(120, record);
    }
    std::vector<St_select*> built;
};

TEST_F(SpecWireframeTest, KindsAndManagedPoints)
{
    struct Case {
        const char* type;
        int kind;
    };
    // The objects carry no numbers, so the kind follows from the type name alone. Lower-case
    // "line" gives 0 like the foreign "Pad": names are matched with their case.
    for (const Case c : {Case{"Circle", 3}, Case{"Nurbs", 7}, Case{"Connect", 8},
                         Case{"Polyline", 9}, Case{"Pad", 0}, Case{"line", 0}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(g5r_wire_kind(&Wire(c.type, {})), c.kind);
    }
    // A point is managed by its type. A line is not until it has a "MngFlgs" value, here 2, and a
    // null object answers false instead of being read.
    EXPECT_TRUE(g5r_wire_is_managed(&Wire("Point", {})));
    g5r_SpecObject& line = Wire("Line", {});
    EXPECT_FALSE(g5r_wire_is_managed(&line));
    AddAttribute(line, "MngFlgs", rivu_test::SpecChar(2));
    EXPECT_TRUE(g5r_wire_is_managed(&line));
    EXPECT_FALSE(g5r_wire_is_managed(nullptr));
}

TEST_F(SpecWireframeTest, LinesAndPoints)
{
    // The values are a point, a direction and two distances along it. Direction (3, 4) has length
    // 5 and becomes (0.6, 0.8), so the start is (1, 1) + 2 * (0.6, 0.8) = (2.2, 2.6), the end is
    // (1, 1) + 5 * (0.6, 0.8) = (4, 5), and the magnitude is 5 - 2 = 3.
    const St_select* line = Curve(Wire("Line", {1, 1, 3, 4, 2, 5, 0}));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->kind, 100);
    const auto* l = static_cast<const St_line*>(line->item);
    EXPECT_NEAR(l->start->x, 2.2, 1e-12);
    EXPECT_NEAR(l->start->y, 2.6, 1e-12);
    EXPECT_NEAR(l->end->x, 4.0, 1e-12);
    EXPECT_NEAR(l->end->y, 5.0, 1e-12);
    EXPECT_NEAR(l->direction->magnitude, 3.0, 1e-12);

    // Refused: too few values, a value of another kind, a direction of zero
    // length, a line a million long; a hidden line.
    g5r_SpecObject& mixed = Wire("Line", {1, 1, 3, 4, 2, 5});
    AddAttribute(mixed, "Other", SpecReal(0));
    g5r_SpecAttribute* data = nullptr;
    g5r_spec_find_attribute(&mixed, "DataBloc", data);
    // The integer brings the six reals up to the seven values a line needs, so the count no longer
    // refuses this line and only the kind of the last value can.
    data->values.push_back(rivu_test::SpecInt(1));
    // Seven good values that would build a line of length 1; the blanked flag is the only ground
    // for refusing it.
    g5r_SpecObject& hidden = Wire("Line", {0, 0, 1, 0, 0, 1, 0});
    hidden.Graphics().blanked = 1;
    for (const g5r_SpecObject* refused :
         {&Wire("Line", {1, 1, 3, 4, 2, 5}), &mixed, &Wire("Line", {0, 0, 0, 0, 0, 1, 0}),
          &Wire("Line", {0, 0, 1, 0, 0, 2e6, 0}), &hidden}) {
        EXPECT_EQ(Curve(*refused), nullptr);
    }

    // A hidden point is still built; a point far away is not.
    g5r_SpecObject& point = Wire("Point", {3, 4});
    point.Graphics().blanked = 1;
    std::int32_t kind = 0;
    // Two numbers are enough for a point, and z is then 0. The call bypasses Curve because the
    // result is of kind 30, and the test releases it itself.
    auto* coords =
        static_cast<St_coords*>(g5r_build_wireframe_from_spec(point.objectId, -1, kind, 0));
    ASSERT_NE(coords, nullptr);
    EXPECT_EQ(kind, 30);
    EXPECT_EQ(coords->x, 3);
    EXPECT_EQ(coords->z, 0);
    st_release_coords(coords);
    // The variable still holds 30 from the point before, so the check for 0 below shows that a
    // refusal resets the kind.
    EXPECT_EQ(g5r_build_wireframe_from_spec(Wire("Point", {3e5, 0}).objectId, -1, kind, 0),
              nullptr);
    EXPECT_EQ(kind, 0);
}

// A curve comes with its object's colour, layer, thickness and line type,
// on the curve and on every record inside it, where the drawing and
// annotation readers look for them.
TEST_F(SpecWireframeTest, CurvesCarryTheirObjectsDisplay)
{
    // Nine numbers describe the support plane: X direction (1, 0, 0), Y direction (0, 1, 0) and
    // origin (10, 20, 30).
    g5r_SpecObject& support = Wire("Sketch", {1, 0, 0, 0, 1, 0, 10, 20, 30});
    // Changes the stored object in place and hands the same reference back, so the call can be
    // nested inside Curve.
    const auto shown = [](g5r_SpecObject& object) -> g5r_SpecObject& {
        g5r_GraphicProps& g = object.Graphics();
        g.red = 200, g.green = 10, g.blue = 20;
        g.layer = 7;
        g.thickness = 2;
        g.lineType = 3;
        return object;
    };
    const St_select* line = Curve(shown(Wire("Line", {1, 1, 3, 4, 2, 5, 0})));
    // The range 0 to 3.14 is less than a full turn, so the circle is wrapped in a trimmed curve.
    // That gives the deepest nesting here: entity, trimmed curve, basis entity, conic.
    const St_select* arc = Curve(shown(Wire("Circle", {1, 2, 0.5, 7, 0, 3.14, 1})), support.objectId);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(arc, nullptr);
    ASSERT_EQ(arc->kind, 130);
    const auto* trimmed = static_cast<const St_trimmed_curve*>(arc->item);
    // Both levels of the line and all four levels of the arc. A header missed at one level would
    // lose the display for a reader that starts there.
    const St_header* headers[] = {
        &line->header,
        &static_cast<const St_line*>(line->item)->header,
        &arc->header,
        &trimmed->header,
        &trimmed->basis_curve->header,
        &static_cast<const St_conic*>(trimmed->basis_curve->item)->header,
    };
    // Colour and line type are compared with the line's own ids, as the records hold an id and not
    // the values set above. Layer and thickness are stored as given and can be compared with 7 and
    // 2.
    for (const St_header* header : headers) {
        EXPECT_EQ(header->color_id, line->header.color_id);
        EXPECT_EQ(header->layer, 7);
        EXPECT_EQ(header->thickness, 2);
        EXPECT_EQ(header->line_type, line->header.line_type);
        EXPECT_EQ(header->blanked, 0);
    }
    // Same geometry without display settings. Without this comparison, a builder that gave every
    // record the default colour would pass the loop above.
    const St_select* plain = Curve(Wire("Line", {1, 1, 3, 4, 2, 5, 0}));
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(line->header.color_id, plain->header.color_id) << "red, not the default";
    EXPECT_EQ(plain->header.layer, 0);
}

TEST_F(SpecWireframeTest, CirclesAndArcs)
{
    g5r_SpecObject& support = Wire("Sketch", {1, 0, 0, 0, 1, 0, 10, 20, 30});
    struct Case {
        const char* name;
        std::vector<double> data;
        int inner;
        double trim1, trim2;
    };
    const double pi2 = 6.283185307179586;
    // The values are the centre, an angle offset, the radius, the start and end angles, and the
    // sense. The offset is added to both angles: 0.5 + 0 = 0.5 and 0.5 + 3.14 = 3.64. Sense -1
    // swaps the two trims, and a full turn gives the bare circle 111, for which the trims in the
    // row are not read.
    const std::vector<Case> cases = {
        {"whole circle", {1, 2, 0.5, 7, 0, pi2, 1}, 111, 0, 0},
        {"arc", {1, 2, 0.5, 7, 0, 3.14, 1}, 130, 0.5, 3.64},
        {"reversed arc", {1, 2, 0.5, 7, 0, 3.14, -1}, 130, 3.64, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const St_select* curve = Curve(Wire("Circle", c.data), support.objectId);
        ASSERT_NE(curve, nullptr);
        ASSERT_EQ(curve->kind, c.inner);
        const St_conic* circle = nullptr;
        if (c.inner == 130) {
            const auto* arc = static_cast<const St_trimmed_curve*>(curve->item);
            EXPECT_NEAR(arc->trim1[0].parameter(), c.trim1, 1e-12);
            EXPECT_NEAR(arc->trim2[0].parameter(), c.trim2, 1e-12);
            ASSERT_EQ(arc->basis_curve->kind, 111);
            circle = static_cast<const St_conic*>(arc->basis_curve->item);
        } else {
            circle = static_cast<const St_conic*>(curve->item);
        }
        EXPECT_EQ(circle->first, 7);
        const auto* placement = static_cast<const St_axis2_placement_3d*>(circle->position->item);
        // The centre takes x and y from the circle's own numbers and z from the support's origin;
        // the origin's 10 and 20 are not added.
        EXPECT_EQ(placement->location->x, 1);
        EXPECT_EQ(placement->location->y, 2);
        EXPECT_EQ(placement->location->z, 30);
    }
    // Without support the "Center" point places it; without either, nothing.
    g5r_SpecObject& centred = Wire("Circle", {0, 0, 0, 2, 0, pi2, 1});
    EXPECT_EQ(Curve(centred), nullptr);
    AddAttribute(centred, "Center", SpecLink(Wire("Point", {5, 6})));
    const St_select* circle = Curve(centred);
    ASSERT_NE(circle, nullptr);
    const auto* placement = static_cast<const St_axis2_placement_3d*>(
        static_cast<const St_conic*>(circle->item)->position->item);
    EXPECT_EQ(placement->location->x, 5);
    // Conics other than circles need their support.
    EXPECT_EQ(Curve(Wire("Ellipse", {0, 0, 0, 4, 2, 0, 1, 1})), nullptr);
    // The same numbers with a support are accepted. The result is of kind 126, the kind that
    // splines get, and not a conic record like the circle.
    const St_select* ellipse = Curve(Wire("Ellipse", {0, 0, 0, 4, 2, 0, 1, 1}), support.objectId);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->kind, 126);
}

TEST_F(SpecWireframeTest, PolylinesAndSplines)
{
    // Three points, closed by the value before last (5 >= 3).
    const St_select* closed = Curve(Wire("Polyline", {3, 0, 0, 0, 1, 0, 1, 1, 5, 0}));
    ASSERT_NE(closed, nullptr);
    ASSERT_EQ(closed->kind, 101);
    const auto* polyline = static_cast<const St_polyline*>(closed->item);
    // Closing adds a fourth entry that repeats the first point, so the count is 3 + 1 = 4.
    ASSERT_EQ(polyline->count, 4);
    EXPECT_EQ(polyline->points[3]->x, polyline->points[0]->x);
    EXPECT_EQ(polyline->points[2]->y, 1);
    // A count far beyond the values reads only the pairs there are.
    const St_select* hostile = Curve(Wire("Polyline", {1e300, 0, 0, 0, 1, 0, 1, 1, 0, 0}));
    ASSERT_NE(hostile, nullptr);
    EXPECT_LE(static_cast<const St_polyline*>(hostile->item)->count, 5);
    EXPECT_EQ(Curve(Wire("Polyline", {})), nullptr);

    // Two construction points: a curve of degree 1.
    g5r_SpecObject& spline = Wire("Spline", {0, 0.01});
    g5r_SpecObject& a = Wire("CstPoint", {0, 0});
    g5r_SpecObject& b = Wire("CstPoint", {4, 3});
    // The middle link is not a "CstPoint" and is passed over. Were its (9, 9) taken as well, there
    // would be three points instead of the two that give degree 1.
    AddAttribute(spline, "_FtrList", SpecLink(a), SpecLink(Wire("Other", {9, 9})), SpecLink(b));
    const St_select* curve = Curve(spline);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->kind, 126);
    EXPECT_EQ(static_cast<const St_bspline_curve*>(curve->item)->degree, 1);
    // Without construction points: the line between its end points.
    g5r_SpecObject& connect = Wire("Connect", {});
    EXPECT_EQ(Curve(connect), nullptr);
    AddAttribute(connect, "StartPoint", SpecLink(a));
    AddAttribute(connect, "EndPoint", SpecLink(b));
    const St_select* line = Curve(connect);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->kind, 100);
    EXPECT_NEAR(static_cast<const St_line*>(line->item)->direction->magnitude, 5.0, 1e-12);
}

// A closed spline runs through its points and closes smoothly (its end
// tangent is its start tangent); a spline trimmed by a point on it has its
// basis cut to the trims.
TEST_F(SpecWireframeTest, ClosedAndTrimmedSplines)
{
    const double quad[4][2] = {{0, 0}, {3, 0}, {2, 2}, {0, 1}};
    g5r_SpecObject& closed = Wire("Spline", {0, 0.001});
    std::vector<g5r_SpecValue> corners;
    for (const auto& p : quad) corners.push_back(SpecLink(Wire("CstPoint", {p[0], p[1]})));
    AddAttributeValues(closed, "_FtrList", std::move(corners));
    AddAttribute(closed, "Closed", rivu_test::SpecInt(1));
    const St_select* loop = Curve(closed);
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->kind, 126);
    const auto* nurbs = static_cast<const St_bspline_curve*>(loop->item);
    const double t0 = nurbs->knots[0];
    const double t1 = nurbs->knots[nurbs->knot_count - 1];
    // Four points closed in a loop make four pieces of equal parameter length, so quarter steps
    // land on the corners. At k = 4 the index wraps to 0 and the end must meet the first corner.
    for (int k = 0; k <= 4; ++k) {
        St_coords p;
        ASSERT_EQ(st_curve_eval_point(loop, t0 + (t1 - t0) * k / 4, &p), 0);
        EXPECT_NEAR(p.x, quad[k % 4][0], 1e-9) << k;
        EXPECT_NEAR(p.y, quad[k % 4][1], 1e-9) << k;
    }
    St_coords p;
    St_cartesian_point start;
    St_cartesian_point end;
    ASSERT_EQ(st_curve_entity_eval(loop, t0, &p, &start), 0);
    ASSERT_EQ(st_curve_entity_eval(loop, t1, &p, &end), 0);
    // Each piece runs over its own unit range: the directions agree.
    const double a = std::hypot(start.x, start.y);
    const double b = std::hypot(end.x, end.y);
    // Only directions are compared, so each tangent is divided by its length. These checks come
    // first because a tangent near zero has no usable direction.
    ASSERT_GT(a, 1e-3);
    ASSERT_GT(b, 1e-3);
    EXPECT_NEAR(start.x / a, end.x / b, 1e-9);
    EXPECT_NEAR(start.y / a, end.y / b, 1e-9);

    g5r_SpecObject& open = Wire("Spline", {0, 0.001});
    // Keeps the point objects so that "StartPoint" can link to the very object that is also in the
    // list. The points are (0, 0), (1, 1/3), (2, 4/3) and (3, 3), and the trim starts at the
    // second.
    std::vector<g5r_SpecObject*> along;
    std::vector<g5r_SpecValue> links;
    for (const double x : {0.0, 1.0, 2.0, 3.0}) {
        along.push_back(&Wire("CstPoint", {x, x * x / 3}));
        links.push_back(SpecLink(*along.back()));
    }
    AddAttributeValues(open, "_FtrList", std::move(links));
    AddAttribute(open, "StartPoint", SpecLink(*along[1]));
    const St_select* trimmed = Curve(open);
    ASSERT_NE(trimmed, nullptr);
    ASSERT_EQ(trimmed->kind, 130);
    const auto* t = static_cast<const St_trimmed_curve*>(trimmed->item);
    ASSERT_EQ(t->basis_curve->kind, 126);
    const auto* basis = static_cast<const St_bspline_curve*>(t->basis_curve->item);
    EXPECT_NEAR(basis->knots[0], t->trim1[0].parameter(), 1e-9) << "the basis starts at the trim";
    ASSERT_EQ(st_curve_eval_point(t->basis_curve, basis->knots[0], &p), 0);
    EXPECT_NEAR(p.x, 1.0, 1e-6);
    EXPECT_NEAR(p.y, 1.0 / 3, 1e-6);
}

// The geometry stream's translation of a spline it keeps, the point option,
// and a point without numbers taken from the geometry stream.
TEST_F(SpecWireframeTest, GeometryStreamAndPointOption)
{
    // Stands in for the geometry stream and knows key 77 only. The services are shared by the
    // whole program, which is why the test resets them before going on.
    g5r_wireframe_services().translateEntity = [](std::int32_t key, std::int32_t& kind) -> void* {
        kind = 0;
        if (key != 77) return nullptr;
        kind = 120;
        // A new record for each call, because Curve takes it over and frees it at the end of the
        // test.
        St_select* line = st_new_curve_entity();
        line->kind = 100;
        const double a[3] = {0, 0, 0};
        const double b[3] = {0, 0, 7};
        line->item = st_new_line_from_points(a, b);
        return line;
    };
    g5r_SpecObject& kept = Wire("Nurbs", {});
    kept.geometryId = 77;
    const St_select* line = Curve(kept);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->kind, 100);
    EXPECT_EQ(static_cast<const St_line*>(line->item)->end->z, 7);
    kept.geometryId = 78;  // not in the stream: built from its spec data
    // The stream answers null, and the empty "DataBloc" has nothing to build from either, so the
    // result is null.
    EXPECT_EQ(Curve(kept), nullptr);
    g5r_wireframe_services().reset();

    // Current gives the address of the global pointer. It is aimed at a local object here, so the
    // old value must be put back before that object goes out of scope.
    Kit_ReadOptions options{};
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    Kit_ReadOptions* saved = *current;
    *current = &options;
    // With the option at 0 the point is refused with kind 0; with 1 it is built as kind 30. The
    // kind is set to -1 again in each pass so that nothing carries over.
    for (const std::uint8_t option : {0, 1}) {
        options.wireframeSecondBuild = option;
        std::int32_t kind = -1;
        void* point = g5r_build_wireframe_from_spec(Wire("Point", {1, 2}).objectId, -1, kind, 0);
        EXPECT_EQ(point != nullptr, option == 1);
        EXPECT_EQ(kind, option == 1 ? 30 : 0);
        if (point != nullptr) st_release_coords(static_cast<St_coords*>(point));
    }
    *current = saved;
}

TEST_F(SpecWireframeTest, Placements)
{
    St_axis2_placement_3d* placement = st_new_axis2_placement_3d();
    // Returns 1 when all nine numbers are there. The last three, (7, 8, 9), become the location,
    // and the axis is computed from the two directions: (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
    EXPECT_EQ(g5r_wire_read_databloc_points(&Wire("View", {1, 0, 0, 0, 1, 0, 7, 8, 9}), *placement),
              1);
    EXPECT_EQ(placement->location->z, 9);
    EXPECT_EQ(placement->axis->z, 1) << "X cross Y";
    // Three numbers give only one direction, so the reader returns 0.
    EXPECT_EQ(g5r_wire_read_databloc_points(&Wire("View", {1, 0, 0}), *placement), 0);
    st_free_axis2_placement_3d(placement);
}

}  // namespace
