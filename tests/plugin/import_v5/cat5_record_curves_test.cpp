/*
 * Checks that curve, point and entity records become the right host entities, read back through
 * HostRecord. Most tests build a record by hand, set the unit scale or options in the shared
 * import state, translate, and compare the stored entity and the parameter range left in
 * Cat5CurveContext. A table of curve pairs then sends the same geometry through the kit curve path
 * and the record path and expects equal results. The last test takes points from real parts and
 * checks them against a known placement. Translation leaves the records with the test, which frees
 * each one under its matching kind.
 */
#include "plugin/import_v5/cat5_record_curves.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reader.h"
#include "kit/base/kit_tab.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_records.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "kit/v5_reader/g5r_entity_translation.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "tests/plugin/import_v5/host_compare.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/corpus.h"
#include "tests/support/corpus_parts.h"
#include "tests/support/scratch_folder.h"

namespace {

using RecordCurves = ImportTest;

// A circle (kind 111) about axis z through the centre, reference x.
St_conic* Circle(const double centre[3], const double x[3], const double z[3], double radius)
{
    return st_new_circle_from_frame(centre, x, z, radius);
}

// A NURBS record (kind 126) from plain arrays.
St_bspline_curve* Nurbs(int32_t degree, const std::vector<std::vector<double>>& poles,
                        const std::vector<double>& knots, const std::vector<int32_t>& mult)
{
    // Knots are given as distinct values with a multiplicity each: {0, 3} with {3, 3} stands for
    // 0, 0, 0, 3, 3, 3. Nothing is checked here, so a test can build a record whose multiplicities
    // do not fit its poles.
    St_bspline_curve* curve = st_new_bspline_curve_knots();
    curve->degree = degree;
    curve->count = static_cast<int32_t>(poles.size());
    curve->points = st_new_ptr_array<St_coords>(curve->count);
    for (int32_t i = 0; i < curve->count; ++i) {
        // Each pole must have three coordinates, as they are read by index.
        curve->points[i] = st_new_coords_xyz(poles[i][0], poles[i][1], poles[i][2]);
    }
    curve->knot_count = static_cast<int32_t>(knots.size());
    // The record needs its own copies because callers pass temporary vectors that are gone before
    // the translation runs.
    curve->knots = st_dup_values(knots.data(), curve->knot_count);
    // The knot count is used for the multiplicities too, so mult must hold at least as many
    // entries as knots.
    curve->multiplicities = st_dup_values(mult.data(), curve->knot_count);
    return curve;
}

TEST_F(RecordCurves, LinesTakeTheirHeaderAndDropWhenDegenerate)
{
    const double a[3] = {0, 0, 0}, b[3] = {25.4, 0, 0};
    St_line* line = st_new_line_from_points(a, b);
    // The host level is expected to be one more than the record's layer, here 6 + 1 = 7.
    line->header.layer = 6;
    // At this scale the 25.4 long line must end at x = 1.
    cat5_import_state().unit_scale = kInchPerMillimetre;
    Cat5CurveContext ctx;
    cat5_TranslateRecordCurve(ctx, kCat5RecordLine, line);
    ASSERT_NE(ctx.result, nullptr);
    const ent e = HostRecord(ctx.result);
    EXPECT_EQ(e.kind, ENT_LINE);
    EXPECT_NEAR(e.ln.p2[0], 1.0, 1e-12);
    EXPECT_EQ(e.level, 7);  // layer 6

    // Ends 0.00005 apart after scaling: nothing stored, no message.
    cat5_import_state().unit_scale = 1.0;
    const double c[3] = {0.00005, 0, 0};
    St_line* tiny = st_new_line_from_points(a, c);
    Cat5CurveContext none;
    cat5_TranslateRecordCurve(none, kCat5RecordLine, tiny);
    EXPECT_EQ(none.result, nullptr);
    // The range still reads 0 to 1 when no line is stored, so only a null result tells a caller
    // that the curve was dropped.
    EXPECT_EQ(none.t0, 0.0);
    EXPECT_EQ(none.t1, 1.0);
    EXPECT_FALSE(cat5_ErrorLogged());
    st_free_entity(kCat5RecordLine, line);
    st_free_entity(kCat5RecordLine, tiny);
}

TEST_F(RecordCurves, CirclesAndTrimmedCirclesBecomeArcs)
{
    const double o[3] = {0, 0, 0}, x[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    St_conic* circle = Circle(o, x, z, 4.0);
    Cat5CurveContext full;
    cat5_TranslateRecordCurve(full, kCat5RecordCircle, circle);
    ASSERT_NE(full.result, nullptr);
    const ent arc = HostRecord(full.result);
    ASSERT_EQ(arc.kind, ENT_ARC);
    // Start 0 plus the angle of the reference direction; sweep 2 pi.
    EXPECT_NEAR(arc.arc.sa, M_PI / 2, 1e-9);
    EXPECT_NEAR(arc.arc.sweep, 2 * M_PI, 1e-9);
    EXPECT_DOUBLE_EQ(arc.arc.r, 4.0);

    // Sense cleared, trims 0.5 and 1.5: the curve runs from 0.5 backwards
    // to 1.5, the arc of 2 pi - 1 through angle 0.
    const double xa[3] = {1, 0, 0};
    auto* trimmed = st_make<St_trimmed_curve>();
    trimmed->basis_curve = st_new_curve_entity();
    // The curve entity pairs a kind with an untyped item, so the two must agree. The circle then
    // belongs to the trimmed curve, and only the latter is freed at the end.
    trimmed->basis_curve->kind = kCat5RecordCircle;
    trimmed->basis_curve->item = Circle(o, xa, z, 2.0);
    trimmed->trim1[0].set_parameter(0.5);
    // This parameter goes into the second slot of its trim, whereas the first trim uses slot 0.
    // The translation has to find the value in either slot.
    trimmed->trim2[1].set_parameter(1.5);
    trimmed->sense = 0;
    trimmed->header.layer = 2;
    Cat5CurveContext part;
    cat5_TranslateRecordCurve(part, kStKindTrimmedCurve, trimmed);
    ASSERT_NE(part.result, nullptr);
    const ent piece = HostRecord(part.result);
    ASSERT_EQ(piece.kind, ENT_ARC);
    // The end angle is 0.5 - (2 pi - 1) = 1.5 - 2 pi. Adding 4 pi makes it positive before fmod,
    // which would otherwise keep the minus sign and give a value other than 1.5.
    EXPECT_NEAR(std::fmod(piece.arc.sa + piece.arc.sweep + 4 * M_PI, 2 * M_PI), 1.5, 1e-9);
    // Forwards, 0.5 to 1.5 would sweep 1; with the sense cleared the arc covers the rest of the
    // circle, and the negative sign carries the direction.
    EXPECT_NEAR(piece.arc.sweep, -(2 * M_PI - 1.0), 1e-9);
    EXPECT_NEAR(std::fmod(piece.arc.sa, 2 * M_PI), 0.5, 1e-9);
    EXPECT_EQ(piece.level, 3);  // the trimmed curve's attributes

    // A placement that is no axis placement: no circle and no NURBS form,
    // logged.
    St_conic* bad = Circle(o, xa, z, 1.0);
    // Only the kind is changed; the placement it describes stays in the record.
    bad->position->kind = 11;
    // Clearing the log first makes sure that the message looked for below comes from this record.
    cat5_ResetPartLog();
    Cat5CurveContext none;
    cat5_TranslateRecordCurve(none, kCat5RecordCircle, bad);
    EXPECT_EQ(none.result, nullptr);
    EXPECT_NE(PartLog().find("cat5_TranslateCurve - Unknown curve type: 111"), std::string::npos);
    // The kind must match the placement again before the record is freed by kind.
    bad->position->kind = 13;
    st_free_entity(kCat5RecordCircle, circle);
    st_free_entity(kStKindTrimmedCurve, trimmed);
    st_free_entity(kCat5RecordCircle, bad);
}

TEST_F(RecordCurves, NurbsRecordsAndTheirFaults)
{
    // Degree 2 with three poles takes 3 + 2 + 1 = 6 knots, which the multiplicities 3 + 3 supply.
    // The host entity is expected to hold this expanded count, not the two distinct knots.
    St_bspline_curve* cubic = Nurbs(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 3}, {3, 3});
    Cat5CurveContext ctx;
    cat5_TranslateRecordCurve(ctx, kCat5RecordBSpline, cubic);
    ASSERT_NE(ctx.result, nullptr);
    const ent e = HostRecord(ctx.result);
    ASSERT_EQ(e.kind, ENT_NURBS);
    EXPECT_EQ(e.nb.n_knots, 6);
    EXPECT_EQ(e.nb.n_poles, 3);
    EXPECT_EQ(ctx.t0, 0.0);
    // The range follows the record's own knots, 0 to 3, and is not brought to 0 to 1.
    EXPECT_EQ(ctx.t1, 3.0);

    // Every control point the same: a line is tried, which stores nothing.
    St_bspline_curve* point = Nurbs(1, {{1, 1, 1}, {1, 1, 1}}, {0, 1}, {2, 2});
    Cat5CurveContext dot;
    cat5_TranslateRecordCurve(dot, kCat5RecordBSpline, point);
    EXPECT_EQ(dot.result, nullptr);
    EXPECT_EQ(dot.t1, 1.0);

    // Multiplicities that do not match the poles: refused, not read past.
    St_bspline_curve* broken = Nurbs(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 3}, {3, 40});
    cat5_ResetPartLog();
    Cat5CurveContext refused;
    cat5_TranslateRecordCurve(refused, kCat5RecordBSpline, broken);
    EXPECT_EQ(refused.result, nullptr);
    EXPECT_TRUE(cat5_ErrorLogged());
    st_free_entity(kCat5RecordBSpline, cubic);
    st_free_entity(kCat5RecordBSpline, point);
    st_free_entity(kCat5RecordBSpline, broken);
}

TEST_F(RecordCurves, PointRecords)
{
    // Plain coordinates are expected to take the import's point colour and the host's main level;
    // the point record further down takes its level from its own header.
    V5().color_point = 9;
    St_coords* coords = st_new_coords_xyz(1, 2, 3);
    db_list_ent_type* plain = cat5_TranslatePoint(*coords);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(HostRecord(plain).color, 9);
    EXPECT_EQ(HostRecord(plain).level, host_state().main_level);

    // A point record is held as an St_direction whose x, y and z are the position, which is why it
    // is freed under the point kind.
    St_direction* point = st_new_direction_xyz(4, 5, 6);
    point->header.layer = 4;
    db_list_ent_type* own = cat5_TranslatePoint(*point);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(HostRecord(own).level, 5);
    EXPECT_DOUBLE_EQ(HostRecord(own).pt.x[2], 6.0);

    // The same record was accepted just before, so the dimension alone causes the refusal.
    point->dimension = 2;
    cat5_ResetPartLog();
    EXPECT_EQ(cat5_TranslatePoint(*point), nullptr);
    EXPECT_NE(PartLog().find("cat5_TranslatePoint - Point not in 3d space"), std::string::npos);
    st_free_entity(kCat5RecordCoords, coords);
    st_free_entity(kCat5RecordPoint, point);
}

TEST_F(RecordCurves, EntitiesByKindShownWhenAsked)
{
    // A blanked point imported shown; its record keeps its blanked word.
    St_direction* point = st_new_direction_xyz(1, 0, 0);
    point->header.blanked = 1;
    db_list_ent_type* shown = cat5_TranslateRecordEntity(kCat5RecordPoint, point, true);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(HostRecord(shown).status & STATUS_BLANKED, 0);
    EXPECT_EQ(point->header.blanked, 1);
    // Translating the same record again without the shown flag proves that the first call did not
    // lose the blanked state.
    db_list_ent_type* hidden = cat5_TranslateRecordEntity(kCat5RecordPoint, point, false);
    ASSERT_NE(hidden, nullptr);
    EXPECT_NE(HostRecord(hidden).status & STATUS_BLANKED, 0);

    // A geometric set: one point member gives that point; more members are
    // not supported (warned, null).
    auto* set = st_make<St_kind262>();
    set->count = 1;
    // Room for two members is made while count is 1, so the second can be added later without a
    // new array.
    set->members = st_new_ptr_array<St_kind_select>(2);
    set->members[0] = st_make<St_kind_select>();
    set->members[0]->kind = kCat5RecordPoint;
    set->members[0]->item = st_new_direction_xyz(0, 7, 0);
    db_list_ent_type* member = cat5_TranslateRecordEntity(kCat5RecordGeometricSet, set, false);
    ASSERT_NE(member, nullptr);
    EXPECT_DOUBLE_EQ(HostRecord(member).pt.x[1], 7.0);
    // Raising count is what makes the second member part of the set; both slots are filled before
    // the next translation.
    set->count = 2;
    set->members[1] = st_make<St_kind_select>();
    set->members[1]->kind = kCat5RecordPoint;
    set->members[1]->item = st_new_direction_xyz(0, 8, 0);
    cat5_ResetPartLog();
    EXPECT_EQ(cat5_TranslateRecordEntity(kCat5RecordGeometricSet, set, false), nullptr);
    EXPECT_NE(PartLog().find("cat5_TranslateEntity: unsupported geometric set"), std::string::npos);

    // A curve reference; and kinds without a translation give nothing.
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    St_curve_entity* curve = st_new_curve_entity();
    curve->kind = kCat5RecordLine;
    curve->item = st_new_line_from_points(a, b);
    EXPECT_NE(cat5_TranslateRecordEntity(kCat5RecordCurve, curve, false), nullptr);
    // The reference translates as its inner record, with the inner
    // record's attributes.
    curve->header.layer = 8;
    // The two layers differ on purpose: level 4 comes from the inner line, while 9 would mean that
    // the reference's header had been used. A trimmed curve is the opposite case, as its own
    // header wins over that of its basis.
    static_cast<St_line*>(curve->item)->header.layer = 3;
    Cat5CurveContext through;
    cat5_TranslateRecordCurve(through, kCat5RecordCurve, curve);
    ASSERT_NE(through.result, nullptr);
    EXPECT_EQ(HostRecord(through.result).kind, ENT_LINE);
    EXPECT_EQ(HostRecord(through.result).level, 4);  // layer 3
    // The item is the curve translated successfully above, so it is the kind passed in that
    // decides.
    EXPECT_EQ(cat5_TranslateRecordEntity(237, curve, false), nullptr);
    // No reader is current: nothing to translate.
    EXPECT_EQ(cat5_TranslateEntity(5, false), nullptr);
    st_free_entity(kCat5RecordPoint, point);
    st_free_entity(kCat5RecordGeometricSet, set);
    st_free_entity(kCat5RecordCurve, curve);
}

// One geometry in both forms: the kit curve and the record of the same
// curve, with the same attributes (colour 6, layer 2).
struct CurvePair {
    const char* name;
    // Both forms are built by a call and not stored, so that no curve or record is made while the
    // static table is set up and each use gets fresh ones.
    std::function<Kit_SmartPtr<Kit_Curve>()> kit;
    // Gives the record with the kind needed to translate it and to free it; the caller must do the
    // latter.
    std::function<std::pair<int32_t, void*>()> record;
};

template <class T>
Kit_SmartPtr<Kit_Curve> WithAttributes(Kit_SmartPtr<T> curve)
{
    // The info has to be in place before the colour and layer are set through it.
    curve->GetRecord()->info = Kit_Info::create();
    curve->info()->SetColorId(6);
    curve->info()->SetLayer(2);
    // Returning the base pointer lets curves of every type share one function signature in the
    // table.
    return Kit_SmartPtr<Kit_Curve>(curve);
}

template <class T>
std::pair<int32_t, void*> Record(int32_t kind, T* record)
{
    // Any record type with a header holding these two fields will do. For a trimmed curve they go
    // on the outer record, and the basis keeps its defaults. The values must stay equal to those
    // in WithAttributes.
    record->header.color_id = 6;
    record->header.layer = 2;
    return {kind, record};
}

// The basis is handed over to the trimmed curve and is not freed separately. Its type is lost in
// the void pointer, so kind must name what it really is.
St_trimmed_curve* TrimmedRecord(int32_t kind, void* basis, double t0, double t1)
{
    auto* trimmed = st_new_trimmed_curve();
    trimmed->basis_curve = st_new_curve_entity();
    trimmed->basis_curve->kind = kind;
    trimmed->basis_curve->item = basis;
    trimmed->trim1[0].set_parameter(t0);
    trimmed->trim2[0].set_parameter(t1);
    return trimmed;
}

// The reference direction has length 1 (0.36 + 0.64) and is square to z. Being off the origin and
// turned by about 0.927 radians, the frame would show up a lost centre or start angle. The kit
// curves below repeat these numbers as literals, so change both together.
const double kO[3] = {1, 2, 3}, kX[3] = {0.6, 0.8, 0}, kZ[3] = {0, 0, 1};
// The four poles do not lie in one plane, so an error in any coordinate can show. The polyline
// pair uses them as its vertices.
const std::vector<std::vector<double>> kPoles = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 1}};

Kit_SmartPtr<Kit_NurbsCurve> KitNurbs(bool rational)
{
    Kit_tab<double> knots;
    Kit_tab<std::uint8_t> mult;
    for (double k : {0.0, 1.5, 3.0}) knots.push_back(k);
    // The multiplicities 3 + 1 + 3 make 7 knots, as four poles of degree 2 require. RecordNurbs
    // must keep the same knots and weights.
    for (int m : {3, 1, 3}) mult.push_back(static_cast<std::uint8_t>(m));
    Kit_tab<Kit_pnt> points;
    Kit_tab<double> weights;
    for (const auto& p : kPoles) points.push_back(Kit_pnt(p[0], p[1], p[2]));
    // Without weights the table stays empty and the curve is not rational.
    if (rational) {
        for (double w : {1.0, 0.5, 2.0, 1.0}) weights.push_back(w);
    }
    return Kit_NurbsCurve::create(2, knots, mult, points, weights);
}

St_bspline_curve* RecordNurbs(bool rational)
{
    St_bspline_curve* curve = Nurbs(2, kPoles, {0, 1.5, 3}, {3, 1, 3});
    if (rational) {
        // One weight for each pole; the copy length of 4 has to follow kPoles.
        const double weights[4] = {1.0, 0.5, 2.0, 1.0};
        curve->weights = st_dup_values(weights, 4);
    }
    return curve;
}

const CurvePair kCurvePairs[] = {
    {"line", [] { return WithAttributes(Kit_Line::create(Kit_pnt(1, 2, 3), Kit_pnt(4, 6, 3))); },
     [] {
         const double a[3] = {1, 2, 3}, b[3] = {4, 6, 3};
         return Record(kCat5RecordLine, st_new_line_from_points(a, b));
     }},
    {"circle",
     [] {
         // The kit takes the normal before the reference direction, while Circle takes the
         // reference first. Swapping them on one side would compare two different circles.
         return WithAttributes(Kit_Ellipse::createCircle(Kit_pnt(1, 2, 3), Kit_vec(0, 0, 1),
                                                         Kit_vec(0.6, 0.8, 0), 2.5));
     },
     [] { return Record(kCat5RecordCircle, Circle(kO, kX, kZ, 2.5)); }},
    {"circle arc",
     [] {
         auto circle = Kit_Ellipse::createCircle(Kit_pnt(1, 2, 3), Kit_vec(0, 0, 1),
                                                 Kit_vec(0.6, 0.8, 0), 2.5);
         // A kit curve carries its trims itself, whereas the record form needs a trimmed curve
         // wrapped around the full circle.
         circle->SetTrimParameters(0.5, 2.0);
         return WithAttributes(circle);
     },
     [] {
         return Record(kStKindTrimmedCurve,
                       TrimmedRecord(kCat5RecordCircle, Circle(kO, kX, kZ, 2.5), 0.5, 2.0));
     }},
    {"ellipse",
     [] {
         return WithAttributes(Kit_Ellipse::create(Kit_pnt(1, 2, 3), Kit_vec(0, 0, 1),
                                                   Kit_vec(0.6, 0.8, 0), 3.0, 1.0));
     },
     [] {
         // The ellipse starts as a circle of radius 3 in the same frame; overwriting the second
         // radius gives the axes 3 and 1. It then has to travel under kind 112, not the circle's.
         St_conic* ellipse = Circle(kO, kX, kZ, 3.0);
         ellipse->second = 1.0;
         return Record(112, ellipse);
     }},
    {"rational NURBS", [] { return WithAttributes(KitNurbs(true)); },
     [] { return Record(kCat5RecordBSpline, RecordNurbs(true)); }},
    {"trimmed NURBS",
     [] {
         auto nurbs = KitNurbs(false);
         // The trims lie inside the knot range 0 to 3 and on either side of the inner knot 1.5, so
         // the piece still spans two segments.
         nurbs->SetTrimParameters(0.5, 2.5);
         return WithAttributes(nurbs);
     },
     [] {
         return Record(kStKindTrimmedCurve,
                       TrimmedRecord(kCat5RecordBSpline, RecordNurbs(false), 0.5, 2.5));
     }},
    {"polyline",
     [] {
         Kit_tab<Kit_pnt> points;
         for (const auto& p : kPoles) points.push_back(Kit_pnt(p[0], p[1], p[2]));
         return WithAttributes(Kit_Polyline::create(points));
     },
     [] {
         auto* polyline = st_make<St_polyline>();
         polyline->count = static_cast<int32_t>(kPoles.size());
         polyline->points = st_new_ptr_array<St_coords>(polyline->count);
         for (int32_t i = 0; i < polyline->count; ++i) {
             polyline->points[i] = st_new_coords_xyz(kPoles[i][0], kPoles[i][1], kPoles[i][2]);
         }
         return Record(101, polyline);
     }},
};

TEST_F(RecordCurves, RecordsArriveAsTheKitCurvesOfTheSameGeometry)
{
    // A scale other than 1 is needed here: with 1, a path that forgot to scale would still match.
    cat5_import_state().unit_scale = kInchPerMillimetre;
    for (const CurvePair& pair : kCurvePairs) {
        SCOPED_TRACE(pair.name);
        Cat5CurveContext from_kit;
        cat5_TranslateCurve(from_kit, pair.kit());
        const auto [kind, record] = pair.record();
        Cat5CurveContext from_record;
        cat5_TranslateRecordCurve(from_record, kind, record);
        // One check covers both translations. The log is not reset between pairs, so look first at
        // the earliest pair that fails here.
        EXPECT_FALSE(cat5_ErrorLogged());
        ASSERT_NE(from_kit.result, nullptr);
        EXPECT_TRUE(host_compare::SameEntity(from_kit.result, from_record.result));
        // The ranges are compared exactly, without a tolerance, so both paths must arrive at the
        // very same numbers.
        EXPECT_EQ(from_kit.t0, from_record.t0);
        EXPECT_EQ(from_kit.t1, from_record.t1);
        EXPECT_EQ(HostRecord(from_record.result).level, 3);  // layer 2
        st_free_entity(kind, record);
    }
}

// The points of the real parts that FDT references reach through the
// single-entity translation: each comes to the host placed by the part's
// placement, turned and moved (a point of a part placed in a product).
class RecordPointsCorpus : public ImportTest, public testing::WithParamInterface<std::string> {};

TEST_P(RecordPointsCorpus, PointsTakeTheWholePlacement)
{
    namespace fs = std::filesystem;
    const fs::path directory = GetParam();
    // A corpus that is not installed skips the test and does not fail it.
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    int points = 0, parts = 0;
    const bool started = rivu_test::ForEachReadCorpusPart(directory, [&](const fs::path& path) {
        SCOPED_TRACE(path.string());
        std::vector<std::int32_t> keys;
        // The part just read is reached through the current reader. The translation calls below
        // take only a key, so they depend on that reader as well.
        if (g5r_CgmReader* reader = g5r_current_cgm_reader()) {
            for (const auto& object : reader->objects)
                if (object->type == g5r_CgmType::MacroPoint) keys.push_back(object->key);
        }
        parts += keys.empty() ? 0 : 1;
        // Enough of each part's points to see its placement applied.
        if (keys.size() > 25) keys.resize(25);
        // The first pass notes each point's own coordinates, read straight from the reader, as the
        // base for the expected positions.
        std::vector<std::array<double, 3>> local;
        for (const std::int32_t key : keys) {
            std::int32_t kind = 0;
            void* record = nullptr;
            std::array<double, 3> p = {0, 0, 0};
            const bool point = g5r_translate_entity(key, kind, record) == 0 &&
                               kind == kCat5RecordPoint && record != nullptr;
            if (point) {
                const auto* d = static_cast<const St_direction*>(record);
                p = {d->x, d->y, d->z};
            }
            // A record may come back even when it is not a usable point, so it is freed in both
            // cases, after its coordinates have been copied.
            if (record != nullptr) st_free_entity(kind, record);
            // NAN marks an object that gave no point and keeps local in step with keys, since the
            // second pass uses one index for both.
            local.push_back(point ? p : std::array<double, 3>{NAN, NAN, NAN});
        }
        // A quarter turn about z and a move.
        NextImport();
        St_transformation* placement = st_new_identity_transformation();
        // With x going to (0, 1, 0) and y to (-1, 0, 0), a point (x, y, z) lands at (100 - y, 200
        // + x, 300 + z). For example, (10, 20, 30) goes to (80, 210, 330). The unequal offsets
        // reveal swapped axes.
        placement->x_axis->x = 0;
        placement->x_axis->y = 1;
        placement->y_axis->x = -1;
        placement->y_axis->y = 0;
        placement->origin->x = 100;
        placement->origin->y = 200;
        placement->origin->z = 300;
        // The import state takes over the placement, so the test does not free it.
        cat5_import_state().transformation.reset(placement);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::array<double, 3>& p = local[i];
            if (std::isnan(p[0])) continue;
            db_list_ent_type* host = cat5_TranslateEntity(keys[i], true);
            // A failed ASSERT leaves only this callback, so the part's remaining points go
            // unchecked.
            ASSERT_NE(host, nullptr) << keys[i];
            const ent e = HostRecord(host);
            ASSERT_EQ(e.kind, ENT_POINT);
            EXPECT_NEAR(e.pt.x[0], 100 - p[1], 1e-9) << keys[i];
            EXPECT_NEAR(e.pt.x[1], 200 + p[0], 1e-9) << keys[i];
            EXPECT_NEAR(e.pt.x[2], 300 + p[2], 1e-9) << keys[i];
            ++points;
        }
    });
    ASSERT_TRUE(started);
    std::printf("%d point objects of %d parts placed\n", points, parts);
    // Without this, a corpus whose objects all failed to give a point would pass with nothing
    // compared.
    EXPECT_GT(points, 0);
}

// Each corpus directory becomes a test of its own, and is skipped or failed separately.
INSTANTIATE_TEST_SUITE_P(, RecordPointsCorpus, testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
