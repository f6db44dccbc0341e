#include "plugin/import_v5/cat5_record_surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_tab.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_to_kit.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_domain.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "kit/surfaces/kit_revolution_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"
#include "platform/host/host_eval.h"
#include "plugin/import_v5/cat5_face_trim.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_shell_import.h"
#include "plugin/import_v5/cat5_surface_translate.h"
#include "tests/plugin/import_v5/host_compare.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/surface_record_samples.h"

namespace {

using RecordSurfaces = ImportTest;

St_kind_select* Select(int32_t kind, void* item) { return rivu_test::SurfaceSelect(kind, item); }

// A NURBS surface record (kind 236) of degree 1 x 1 over the square
// [0, size] x [0, size] of the plane z = 0, parameters [0, 1] x [0, 1];
// u_mult and v_mult write the knots out differently when given.
St_bspline_surface* Square(double size, std::vector<double> u_knots = {0, 1},
                           std::vector<int32_t> u_mult = {2, 2}, int32_t u_degree = 1)
{
    auto* s = st_new_bspline_surface_knots();
    s->u_degree = u_degree;
    s->v_degree = 1;
    int64_t total = 0;
    for (int32_t m : u_mult) total += m;
    s->u_count = static_cast<int32_t>(total) - u_degree - 1;
    s->v_count = 2;
    s->grid = st_new_ptr_array<St_coords*>(s->u_count);
    for (int32_t i = 0; i < s->u_count; ++i) {
        s->grid[i] = st_new_ptr_array<St_coords>(2);
        const double x = size * i / (s->u_count - 1);
        for (int32_t j = 0; j < 2; ++j) s->grid[i][j] = st_new_coords_xyz(x, size * j, 0);
    }
    s->u_knot_count = static_cast<int32_t>(u_knots.size());
    s->u_knots = st_dup_values(u_knots.data(), s->u_knot_count);
    s->u_multiplicities = st_dup_values(u_mult.data(), s->u_knot_count);
    const double v_knots[2] = {0, 1};
    const int32_t v_mult[2] = {2, 2};
    s->v_knot_count = 2;
    s->v_knots = st_dup_values(v_knots, 2);
    s->v_multiplicities = st_dup_values(v_mult, 2);
    return s;
}

St_curve_entity* UVLine(double u0, double v0, double u1, double v1)
{
    St_curve_entity* curve = st_new_curve_entity();
    curve->kind = 100;
    const double a[3] = {u0, v0, 0}, b[3] = {u1, v1, 0};
    curve->item = st_new_line_from_points(a, b);
    return curve;
}

// A host surface's trim points, (u, v) each.
std::vector<std::array<double, 2>> TrimPoints(const ent& trimmed)
{
    const double* uv = reinterpret_cast<const double*>(trimmed.surf.trim.trim);
    std::vector<std::array<double, 2>> out;
    for (int i = 0; uv != nullptr && i < trimmed.surf.trim.n_pts; ++i)
        out.push_back({uv[2 * i], uv[2 * i + 1]});
    return out;
}

// The area a closed loop of (u, v) points bounds, whichever way it runs.
double LoopArea(const std::vector<std::array<double, 2>>& loop)
{
    double twice = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const std::array<double, 2>& a = loop[i];
        const std::array<double, 2>& b = loop[(i + 1) % loop.size()];
        twice += a[0] * b[1] - b[0] * a[1];
    }
    return std::fabs(twice) / 2;
}

// The face over the surface bounded by the outer loop.
St_curve_bounded_surface* FaceOver(St_kind_select* surface, St_composite_curve_163* outer)
{
    auto* face = st_new_curve_bounded_surface();
    face->basis_surface = surface;
    face->count = 1;
    face->boundaries = st_new_ptr_array<St_composite_curve_162>(1);
    face->boundaries[0] = st_new_composite_curve_162();
    face->boundaries[0]->form = kStBoundaryOuter;
    face->boundaries[0]->boundary = outer;
    return face;
}

// A face over the surface whose outer boundary is made of the given
// parameter-plane lines (u0, v0, u1, v1), in the order given.
St_curve_bounded_surface* FaceOfLines(St_kind_select* surface,
                                      const std::vector<std::array<double, 4>>& lines)
{
    const auto n = static_cast<int32_t>(lines.size());
    auto* outer = st_new_composite_curve_163();
    EXPECT_TRUE(st_build_pcurve_boundary(n, outer));
    for (int32_t i = 0; i < n; ++i) {
        auto* curve = static_cast<St_surface_curve*>(outer->segments[i]->parent->item);
        auto* pcurve = static_cast<St_pcurve*>(curve->geometry[0]->item);
        St_kind_select* slot = pcurve->reference->items[0];
        const std::array<double, 4>& l = lines[static_cast<std::size_t>(i)];
        St_curve_entity* line = UVLine(l[0], l[1], l[2], l[3]);
        slot->kind = line->kind;
        slot->item = line->item;
        line->item = nullptr;
        st_free_curve_entity(line);
    }
    return FaceOver(surface, outer);
}

// A face over the surface whose outer boundary is the square [lo, hi]^2 in
// the parameter plane, run counter-clockwise: each segment a surface curve
// whose p-curve is the side, as the reader gives them, and whose 3D curve
// (never to be read as parameters) lies far off.
St_curve_bounded_surface* Face(St_kind_select* surface, double lo, double hi)
{
    auto* outer = st_new_composite_curve_163();
    EXPECT_TRUE(st_build_pcurve_boundary(4, outer));
    const double c[5][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}, {lo, lo}};
    for (int32_t i = 0; i < 4; ++i) {
        auto* curve = static_cast<St_surface_curve*>(outer->segments[i]->parent->item);
        auto* pcurve = static_cast<St_pcurve*>(curve->geometry[0]->item);
        St_kind_select* slot = pcurve->reference->items[0];
        slot->kind = 120;
        slot->item = UVLine(c[i][0], c[i][1], c[i + 1][0], c[i + 1][1]);
        curve->curve_3d = UVLine(1000 + i, 1000, 2000 + i, 3000);
    }
    return FaceOver(surface, outer);
}

TEST_F(RecordSurfaces, NurbsRecordsWriteTheirKnotsOut)
{
    // u knots 0, 1, 2 with multiplicities 4, 1, 4: nine u knots.
    St_bspline_surface* s = Square(10, {0, 1, 2}, {4, 1, 4}, 3);
    St_kind_select* reference = Select(236, s);
    mc::CDomain builder;
    cat5_TranslateRecordSurf(builder, reference);
    ASSERT_NE(builder.base, nullptr);
    const ent e = HostRecord(builder.base);
    ASSERT_EQ(e.surf.type, SURF_NURBS);
    ASSERT_EQ(e.surf.nurbs.n_u_knots, 9);
    const std::vector<double> knots(e.surf.nurbs.knots, e.surf.nurbs.knots + 9);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2}));
    double u0, u1, v0, v1;
    ASSERT_TRUE(builder.GetDomain(&u0, &u1, &v0, &v1));
    EXPECT_EQ(u1, 2.0);

    // Multiplicities that promise more knots than the poles allow: refused.
    s->u_multiplicities[2] = 40;
    mc::CDomain refused;
    cat5_ResetPartLog();
    cat5_TranslateRecordSurf(refused, reference);
    EXPECT_EQ(refused.base, nullptr);
    EXPECT_TRUE(cat5_ErrorLogged());
    st_free_entity(237, reference);
}

TEST_F(RecordSurfaces, FacesAreTrimmedAndTheirSenseReversesTheNormal)
{
    for (int32_t sense : {0, 1}) {
        cat5_ClearErrorLogged();
        St_curve_bounded_surface* face = Face(Select(236, Square(10)), 0.2, 0.8);
        face->header.sense = sense;
        db_list_ent_type* out = cat5_TranslateRecordFace(face, nullptr);
        ASSERT_NE(out, nullptr) << sense;
        const ent e = HostRecord(out);
        ASSERT_EQ(e.surf.type, SURF_TRIMMED);
        EXPECT_EQ((e.surf.flags & SURF_FLAG_REVERSED) != 0, sense == 0);
        EXPECT_EQ(e.surf.trim.n_bnd, 1);
        // The four lines (three points each) share their joints.
        EXPECT_GE(e.surf.trim.n_pts, 8);
        st_free_entity(222, face);
    }
    // Only the trimmed surfaces stay at the top level.
    EXPECT_EQ(HostEntities(ENT_SURFACE).size(), 2u);
}

TEST_F(RecordSurfaces, BadLoopsRemoveTheBaseSurface)
{
    St_curve_bounded_surface* face = Face(Select(236, Square(10)), 0.2, 0.8);
    // A segment against the sense of its curve.
    face->boundaries[0]->boundary->segments[2]->same_sense = 0;
    cat5_ResetPartLog();
    EXPECT_EQ(cat5_TranslateRecordFace(face, nullptr), nullptr);
    EXPECT_NE(PartLog().find("cat5_TranslateFace - Bad linearization end process face"),
              std::string::npos);
    EXPECT_TRUE(HostEntities(ENT_SURFACE).empty());

    // No outer boundary at all.
    face->boundaries[0]->form = 162;
    cat5_ClearErrorLogged();
    EXPECT_EQ(cat5_TranslateRecordFace(face, nullptr), nullptr);
    EXPECT_TRUE(HostEntities(ENT_SURFACE).empty());
    st_free_entity(222, face);
}

// An extrusion of a straight NURBS profile (kind 126) along z.
St_kind_select* Extrusion(const std::vector<double>& knots, const std::vector<int32_t>& mult)
{
    St_bspline_curve* profile = st_new_bspline_curve_knots();
    profile->degree = 1;
    profile->count = 2;
    profile->points = st_new_ptr_array<St_coords>(2);
    profile->points[0] = st_new_coords_xyz(0, 0, 0);
    profile->points[1] = st_new_coords_xyz(10, 0, 0);
    profile->knot_count = static_cast<int32_t>(knots.size());
    profile->knots = st_dup_values(knots.data(), profile->knot_count);
    profile->multiplicities = st_dup_values(mult.data(), profile->knot_count);
    auto* extrusion = st_make<St_linear_extrusion_surface>();
    extrusion->swept_curve = st_new_curve_entity();
    extrusion->swept_curve->kind = 126;
    extrusion->swept_curve->item = profile;
    extrusion->extrusion_axis = st_make<St_vector>();
    extrusion->extrusion_axis->orientation = st_new_cartesian_point_xyz(0, 0, 1);
    extrusion->extrusion_axis->magnitude = 5;
    return Select(211, extrusion);
}

TEST_F(RecordSurfaces, ExtrusionsKeepTheirProfileAndVector)
{
    cat5_import_state().unit_scale = kInchPerMillimetre;
    St_curve_bounded_surface* face = Face(Extrusion({0, 1}, {2, 2}), 0.2, 0.8);
    face->header.sense = 1;
    db_list_ent_type* out = cat5_TranslateRecordFace(face, nullptr);
    ASSERT_NE(out, nullptr);
    const ent base = HostRecord(HostRecord(out).surf.trim.base);
    ASSERT_EQ(base.surf.type, SURF_EXTRUSION);
    EXPECT_NEAR(base.surf.extr.vec[2], 5 / 25.4, 1e-12);
    EXPECT_EQ(base.surf.u1, 1.0);
    EXPECT_EQ(base.surf.v1, 1.0);
    // Only the trimmed surface is left at the top level.
    EXPECT_EQ(HostEntities().size(), 1u);
    st_free_entity(222, face);

    // A profile whose parameters come back equal: logged, still made.
    cat5_ResetPartLog();
    St_kind_select* flat = Extrusion({1, 1}, {2, 2});
    mc::CDomain builder;
    cat5_TranslateRecordSurf(builder, flat);
    EXPECT_NE(builder.base, nullptr);
    EXPECT_FALSE(cat5_ErrorLogged());
    EXPECT_NE(PartLog().find("cat5_TranslateSurfExtrusion - Bad curve domain"), std::string::npos);
    st_free_entity(237, flat);

    // One knot only is no curve at all: refused, logged, nothing stored.
    St_kind_select* single = Extrusion({1}, {4});
    mc::CDomain none;
    cat5_TranslateRecordSurf(none, single);
    EXPECT_EQ(none.base, nullptr);
    EXPECT_TRUE(cat5_ErrorLogged());
    EXPECT_NE(PartLog().find("cat5_TranslateSurfAsNURBS - Unknown surf type: 211"),
              std::string::npos);
    st_free_entity(237, single);
}

TEST_F(RecordSurfaces, FaceLoopsFollowTheHostParametersOfTheirSurface)
{
    // An extrusion of a circle: the host runs the circle over [0, 1], so the
    // loop's angles 0.5 to 2.5 arrive divided by 2 pi.
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    auto* extrusion = st_make<St_linear_extrusion_surface>();
    extrusion->swept_curve = st_new_curve_entity();
    extrusion->swept_curve->kind = 111;
    extrusion->swept_curve->item = st_new_circle_from_frame(o, x, z, 2.0);
    extrusion->extrusion_axis = st_make<St_vector>();
    extrusion->extrusion_axis->orientation = st_new_cartesian_point_xyz(0, 0, 1);
    extrusion->extrusion_axis->magnitude = 4;
    St_curve_bounded_surface* face = Face(Select(211, extrusion), 0.5, 2.5);
    mc::CDomain result;
    db_list_ent_type* out = cat5_TranslateRecordFace(face, &result);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(result.normalise);
    const ent e = HostRecord(out);
    const ent base = HostRecord(e.surf.trim.base);
    ASSERT_EQ(base.surf.type, SURF_EXTRUSION);
    EXPECT_EQ(base.surf.u1, 1.0);
    const double* uv = reinterpret_cast<const double*>(e.surf.trim.trim);
    ASSERT_GE(e.surf.trim.n_pts, 8);
    for (int i = 0; i < e.surf.trim.n_pts; ++i) {
        EXPECT_GE(uv[2 * i], 0.5 / (2 * M_PI) - 1e-9) << i;
        EXPECT_LE(uv[2 * i], 2.5 / (2 * M_PI) + 1e-9) << i;
    }
    st_free_entity(222, face);
}

TEST_F(RecordSurfaces, InfinitePlanesAreSquaresOfThePlaneSize)
{
    auto* plane = st_new_plane();
    plane->position = st_new_axis2_placement_3d();
    plane->position->location = st_new_coords_xyz(0, 0, 0);
    plane->position->ref_direction = st_new_cartesian_point_xyz(1, 0, 0);
    plane->position->axis = st_new_cartesian_point_xyz(0, 0, 1);
    St_curve_bounded_surface* face = st_new_curve_bounded_surface();
    face->basis_surface = Select(201, plane);
    face->flag = 1;
    V5().plane_size = 1.0;
    db_list_ent_type* out = cat5_TranslateRecordFace(face, nullptr);
    ASSERT_NE(out, nullptr);
    const ent e = HostRecord(out);
    ASSERT_EQ(e.surf.type, SURF_PATCHES);
    const std::vector<double> coef(e.surf.patch.coef, e.surf.patch.coef + 12);
    EXPECT_EQ(coef, (std::vector<double>{-0.5, -0.5, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}));

    // A face flagged infinite over another surface: not a plane, no entity.
    St_curve_bounded_surface* other = Face(Select(236, Square(10)), 0.2, 0.8);
    other->flag = 1;
    other->header.source_id = 17;
    cat5_ResetPartLog();
    EXPECT_EQ(cat5_TranslateRecordFace(other, nullptr), nullptr);
    EXPECT_NE(PartLog().find("cat5_TranslateInfinitePlane: face 17 is not an infinite plane"),
              std::string::npos);
    st_free_entity(222, face);
    st_free_entity(222, other);
}

// One geometry in both forms: the kit surface and the surface reference of
// the same surface, with the same attributes (colour 6, layer 2).
struct SurfacePair {
    const char* name;
    std::function<Kit_SmartPtr<Kit_Surface>()> kit;
    std::function<St_kind_select*()> record;
};

template <class T>
Kit_SmartPtr<T> WithAttributes(Kit_SmartPtr<T> entity)
{
    entity->GetRecord()->info = Kit_Info::create();
    entity->info()->SetColorId(6);
    entity->info()->SetLayer(2);
    return entity;
}

template <class T>
St_kind_select* Record(int32_t kind, T* record)
{
    record->header.color_id = 6;
    record->header.layer = 2;
    return Select(kind, record);
}

// A rational biquadratic-by-linear net over [0, 2] x [0, 1], weights 1
// but for one inner pole.
Kit_SmartPtr<Kit_NurbsSurface> KitNet()
{
    Kit_tab<double> uk, vk;
    Kit_tab<std::uint8_t> um, vm;
    for (double k : {0.0, 2.0}) uk.push_back(k);
    for (double k : {0.0, 1.0}) vk.push_back(k);
    um.push_back(3);
    um.push_back(3);
    vm.push_back(2);
    vm.push_back(2);
    Kit_tab<Kit_tab<Kit_pnt>> net;
    Kit_tab<Kit_tab<double>> weights;
    for (int i = 0; i < 3; ++i) {
        Kit_tab<Kit_pnt> row;
        Kit_tab<double> w;
        for (int j = 0; j < 2; ++j) {
            row.push_back(Kit_pnt(5.0 * i, 7.0 * j, i == 1 ? 2.0 : 0.0));
            w.push_back(i == 1 && j == 1 ? 0.5 : 1.0);
        }
        net.push_back(row);
        weights.push_back(w);
    }
    return Kit_NurbsSurface::Create(2, 1, uk, vk, um, vm, net, weights, 0);
}

St_bspline_surface* RecordNet()
{
    St_bspline_surface* s = Square(10, {0, 2}, {3, 3}, 2);
    s->weights = st_new_ptr_array<double>(3);
    for (int32_t i = 0; i < 3; ++i) {
        const double w[2] = {1.0, i == 1 ? 0.5 : 1.0};
        s->weights[i] = st_dup_values(w, 2);
        for (int32_t j = 0; j < 2; ++j) {
            St_coords* q = s->grid[i][j];
            q->x = 5.0 * i;
            q->y = 7.0 * j;
            q->z = i == 1 ? 2.0 : 0.0;
        }
    }
    return s;
}

Kit_SmartPtr<Kit_Curve> KitProfile()
{
    Kit_tab<double> knots;
    Kit_tab<std::uint8_t> mult;
    knots.push_back(0.0);
    knots.push_back(1.0);
    mult.push_back(2);
    mult.push_back(2);
    Kit_tab<Kit_pnt> points;
    points.push_back(Kit_pnt(0, 0, 0));
    points.push_back(Kit_pnt(10, 0, 0));
    return Kit_NurbsCurve::create(1, knots, mult, points, Kit_tab<double>());
}

St_rectangular_trimmed_surface* RectTrim(St_kind_select* basis, const double box[4])
{
    auto* trim = st_new_rectangular_trimmed_surface();
    trim->basis_surface = basis;
    trim->u_start = box[0];
    trim->u_end = box[1];
    trim->v_start = box[2];
    trim->v_end = box[3];
    return trim;
}

const double kBox[4] = {0.5, 1.5, 0.25, 0.75};

const SurfacePair kSurfacePairs[] = {
    {"rational NURBS", [] { return Kit_SmartPtr<Kit_Surface>(WithAttributes(KitNet())); },
     [] { return Record(236, RecordNet()); }},
    {"trimmed NURBS",
     [] {
         auto net = WithAttributes(KitNet());
         net->SetTrimUVBox(kBox);
         return Kit_SmartPtr<Kit_Surface>(net);
     },
     [] { return Select(221, RectTrim(Record(236, RecordNet()), kBox)); }},
};

TEST_F(RecordSurfaces, RecordsArriveAsTheKitSurfacesOfTheSameGeometry)
{
    cat5_import_state().unit_scale = kInchPerMillimetre;
    for (const SurfacePair& pair : kSurfacePairs) {
        SCOPED_TRACE(pair.name);
        mc::CDomain from_kit;
        cat5_TranslateSurf(from_kit, pair.kit());
        St_kind_select* record = pair.record();
        mc::CDomain from_record;
        cat5_TranslateRecordSurf(from_record, record);
        EXPECT_FALSE(cat5_ErrorLogged());
        ASSERT_NE(from_kit.base, nullptr);
        EXPECT_TRUE(host_compare::SameEntity(from_kit.base, from_record.base));
        EXPECT_EQ(from_kit.normalise, from_record.normalise);
        EXPECT_EQ(from_kit.exchange, from_record.exchange);
        double a[4] = {0, 0, 0, 0}, b[4] = {1, 1, 1, 1};
        ASSERT_TRUE(from_kit.GetDomain(&a[0], &a[1], &a[2], &a[3]));
        ASSERT_TRUE(from_record.GetDomain(&b[0], &b[1], &b[2], &b[3]));
        EXPECT_TRUE(host_compare::SameValues("domain", a, b, 4));
        EXPECT_EQ(HostRecord(from_record.base).level, 3);  // layer 2
        st_free_entity(237, record);
    }
}

// The ruled surface between (0, 0, 0)-(10, 0, 0) and (0, 6, 3)-(10, 6, 3).
St_kind_select* Ruled()
{
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, c[3] = {0, 6, 3}, d[3] = {10, 6, 3};
    auto* ruled = st_make<St_ruled_surface>();
    ruled->curve1 = rivu_test::RailRecord(a, b, 2, 7);
    ruled->curve2 = rivu_test::RailRecord(c, d, 2, 7);
    return Select(213, ruled);
}

// A 3 x 2 B-spline net with uniform knots (kind 232): degree 2 in u over
// the poles (0, y), (5, y), (10, y) raised 4 in the middle, y 0 and 8.
St_bspline_surface* UniformNet()
{
    auto* s = st_new_bspline_surface();
    s->u_degree = 2;
    s->v_degree = 1;
    s->u_count = 3;
    s->v_count = 2;
    s->grid = st_new_ptr_array<St_coords*>(3);
    for (int32_t i = 0; i < 3; ++i) {
        s->grid[i] = st_new_ptr_array<St_coords>(2);
        for (int32_t j = 0; j < 2; ++j)
            s->grid[i][j] = st_new_coords_xyz(5.0 * i, 8.0 * j, i == 1 ? 4.0 : 0.0);
    }
    return s;
}

std::array<double, 3> HostPoint(const db_list_ent_type* surface, double u, double v)
{
    const ent e = HostRecord(surface);
    double out[9] = {};
    EXPECT_EQ(eval_surf(&e.surf, 0, u, v, out, 0, 0), 0);
    return {out[0], out[1], out[2]};
}

TEST_F(RecordSurfaces, RuledSurfacesRunBetweenTheirCurvesOverTheUnitSquare)
{
    St_curve_bounded_surface* face = Face(Ruled(), 0.25, 0.75);
    mc::CDomain result;
    db_list_ent_type* out = cat5_TranslateRecordFace(face, &result);
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(cat5_ErrorLogged());
    const ent trimmed = HostRecord(out);
    const db_list_ent_type* base = trimmed.surf.trim.base;
    const ent ruled = HostRecord(base);
    ASSERT_EQ(ruled.surf.type, SURF_RULED);
    EXPECT_EQ(ruled.surf.u0, 0.0);
    EXPECT_EQ(ruled.surf.u1, 1.0);
    EXPECT_EQ(ruled.surf.v1, 1.0);
    ASSERT_NE(ruled.surf.ruled.data, nullptr);
    // Each curve over its whole host range, 2 to 7.
    for (const auto& entry : ruled.surf.ruled.data->entry) EXPECT_NEAR(entry.length, 5.0, 1e-12);
    // The record's ranges (the unit square): the face's loop stays as it is.
    double d[4];
    ASSERT_TRUE(result.GetDomain(&d[0], &d[1], &d[2], &d[3]));
    EXPECT_EQ(std::vector<double>(d, d + 4), (std::vector<double>{0, 1, 0, 1}));
    const double* uv = reinterpret_cast<const double*>(trimmed.surf.trim.trim);
    for (int i = 0; i < trimmed.surf.trim.n_pts; ++i) {
        EXPECT_GE(uv[2 * i], 0.25 - 1e-9);
        EXPECT_LE(uv[2 * i + 1], 0.75 + 1e-9);
    }
    const std::array<double, 3> middle = HostPoint(base, 0.5, 0.5);
    EXPECT_NEAR(middle[0], 5.0, 1e-9);
    EXPECT_NEAR(middle[1], 3.0, 1e-9);
    EXPECT_NEAR(middle[2], 1.5, 1e-9);
    // The trimmed surface owns the rest: its curves leave the top level.
    EXPECT_EQ(HostEntities().size(), 1u);
    st_free_entity(222, face);

    // A ruled surface with one curve only: no surface, logged.
    St_kind_select* lone = Ruled();
    auto* item = static_cast<St_ruled_surface*>(lone->item);
    st_free_entity(120, item->curve2);
    item->curve2 = nullptr;
    cat5_ResetPartLog();
    mc::CDomain none;
    cat5_TranslateRecordSurf(none, lone);
    EXPECT_EQ(none.base, nullptr);
    EXPECT_NE(PartLog().find("cat5_TranslateSurfRuled - No generatrix"), std::string::npos);
    EXPECT_EQ(HostEntities().size(), 1u);
    st_free_entity(237, lone);
}

TEST_F(RecordSurfaces, UniformBSplinesAndRectangularTrims)
{
    cat5_import_state().unit_scale = kInchPerMillimetre;
    St_kind_select* uniform = Select(232, UniformNet());
    mc::CDomain builder;
    cat5_TranslateRecordSurf(builder, uniform);
    ASSERT_NE(builder.base, nullptr);
    const ent e = HostRecord(builder.base);
    ASSERT_EQ(e.surf.type, SURF_NURBS);
    EXPECT_EQ(e.surf.nurbs.dim, 3);
    EXPECT_EQ(e.surf.nurbs.rat_flags & 1, 1);
    ASSERT_EQ(e.surf.nurbs.n_u_knots, 6);
    ASSERT_EQ(e.surf.nurbs.n_v_knots, 4);
    EXPECT_EQ(std::vector<double>(e.surf.nurbs.knots, e.surf.nurbs.knots + 10),
              (std::vector<double>{0, 0, 0, 1, 1, 1, 0, 0, 1, 1}));
    double d[4];
    ASSERT_TRUE(builder.GetDomain(&d[0], &d[1], &d[2], &d[3]));
    EXPECT_EQ(std::vector<double>(d, d + 4), (std::vector<double>{0, 1, 0, 1}));
    // The quadratic's middle: half the raised pole's height, in inches.
    const std::array<double, 3> middle = HostPoint(builder.base, 0.5, 1.0);
    EXPECT_NEAR(middle[0], 5 / 25.4, 1e-12);
    EXPECT_NEAR(middle[1], 8 / 25.4, 1e-12);
    EXPECT_NEAR(middle[2], 2 / 25.4, 1e-12);
    st_free_entity(237, uniform);

    // Its rectangle is the domain of the basis.
    const double box[4] = {0.25, 0.5, 0.0, 0.75};
    St_kind_select* trimmed = Select(221, RectTrim(Select(232, UniformNet()), box));
    mc::CDomain limited;
    cat5_TranslateRecordSurf(limited, trimmed);
    ASSERT_NE(limited.base, nullptr);
    ASSERT_TRUE(limited.GetDomain(&d[0], &d[1], &d[2], &d[3]));
    EXPECT_EQ(std::vector<double>(d, d + 4), (std::vector<double>(box, box + 4)));
    EXPECT_EQ(HostRecord(limited.base).surf.u0, 0.25);
    st_free_entity(237, trimmed);

    // A net too small for its degree, and a trim of nothing: logged.
    St_bspline_surface* small = UniformNet();
    small->u_degree = 3;
    St_kind_select* refused = Select(232, small);
    St_kind_select* empty = Select(221, st_new_rectangular_trimmed_surface());
    cat5_ResetPartLog();
    for (St_kind_select* bad : {refused, empty}) {
        mc::CDomain none;
        cat5_TranslateRecordSurf(none, bad);
        EXPECT_EQ(none.base, nullptr);
        st_free_entity(237, bad);
    }
    EXPECT_NE(PartLog().find("cat5_TranslateSurfBSpline - incomplete B-spline surface record"),
              std::string::npos);
    EXPECT_NE(PartLog().find("cat5_TranslateSurfRectTrim - null base surface"), std::string::npos);
}

// The kit's extrusions arrive as their NURBS forms and its offsets as host
// offsets, over the same parameters; the records keep the host's own kinds.
TEST_F(RecordSurfaces, KitSweptSurfacesArriveAsTheirNurbsFormsAndOffsetsAsOffsets)
{
    cat5_import_state().unit_scale = kInchPerMillimetre;
    cat5_ResetPartLog();
    const double faceBox[4] = {0, 1, 0, 1};
    const Kit_SmartPtr<Kit_Surface> kit[] = {
        Kit_SmartPtr<Kit_Surface>(
            Kit_LinearExtrusionSurface::Create(KitProfile(), Kit_vec(0, 0, 5))),
        Kit_SmartPtr<Kit_Surface>(Kit_OffsetSurface::create(KitNet(), 1.5))};
    const int kit_kinds[] = {SURF_NURBS, SURF_OFFSET};
    for (int k = 0; k < 2; ++k) {
        const Kit_SmartPtr<Kit_Surface>& surface = kit[k];
        SCOPED_TRACE(surface->GetType());
        mc::CDomain builder;
        cat5_TranslateSurf(builder, surface, faceBox);
        ASSERT_NE(builder.base, nullptr) << PartLog();
        EXPECT_EQ(HostRecord(builder.base).surf.type, kit_kinds[k]);
        for (const double u : {0.0, 0.5, 1.0}) {
            for (const double v : {0.0, 0.5, 1.0}) {
                Kit_pnt expected;
                ASSERT_EQ(surface->EvaluatePoint(u, v, expected), kitNoError);
                const std::array<double, 3> host = HostPoint(builder.base, u, v);
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(host[c] * 25.4, expected[c], 1e-3);
            }
        }
    }

    // A rectangular trim limits the extrusion it holds.
    const double box[4] = {0.25, 0.75, 0.5, 2.0};
    auto* offset = st_new_offset_surface();
    offset->basis_surface = Select(236, RecordNet());
    offset->distance = 1.5;
    St_kind_select* records[] = {Extrusion({0, 1}, {2, 2}),
                                 Select(221, RectTrim(Extrusion({0, 1}, {2, 2}), box)),
                                 Select(240, offset)};
    const int kinds[] = {SURF_EXTRUSION, SURF_EXTRUSION, SURF_OFFSET};
    for (int k = 0; k < 3; ++k) {
        mc::CDomain builder;
        cat5_TranslateRecordSurf(builder, records[k]);
        ASSERT_NE(builder.base, nullptr);
        const ent e = HostRecord(builder.base);
        EXPECT_EQ(e.surf.type, kinds[k]);
        if (e.surf.type == SURF_OFFSET) {
            EXPECT_NEAR(e.surf.offset.dist, 1.5 / 25.4, 1e-12);
        }
        double d[4];
        ASSERT_TRUE(builder.GetDomain(&d[0], &d[1], &d[2], &d[3]));
        if (k == 1) {
            EXPECT_EQ(std::vector<double>(d, d + 4), std::vector<double>(box, box + 4));
        }
        st_free_entity(237, records[k]);
    }
    EXPECT_FALSE(cat5_ErrorLogged());
}

}  // namespace

namespace {

// A rectangular trim (kind 221) of the basis over u [u0, u1] and v [v0, v1].
St_kind_select* Trim(St_kind_select* basis, double u0, double u1, double v0, double v1)
{
    auto* trim = st_new_rectangular_trimmed_surface();
    trim->basis_surface = basis;
    trim->u_start = u0;
    trim->u_end = u1;
    trim->v_start = v0;
    trim->v_end = v1;
    return Select(221, trim);
}

// The trim runs against its basis along the profile.
St_kind_select* AgainstAxis(St_kind_select* trim)
{
    static_cast<St_rectangular_trimmed_surface*>(trim->item)->u_sense = 0;
    return trim;
}

St_axis2_placement_3d* ZFrame(double x, double y, double z)
{
    auto* frame = st_new_axis2_placement_3d();
    frame->location = st_new_coords_xyz(x, y, z);
    frame->ref_direction = st_new_cartesian_point_xyz(2, 0, 0);  // not unit on purpose
    frame->axis = st_new_cartesian_point_xyz(0, 0, 3);
    return frame;
}

// A quadric about the z axis through (1, 2, 0): radius 4 (a torus' major
// radius 10, minor 2), a cone's semi-angle a quarter turn's half.
St_kind_select* Quadric(int32_t kind)
{
    St_elementary_surface* quadric = st_new_cylindrical_surface();
    quadric->position = ZFrame(1, 2, 0);
    quadric->radius = kind == 205 ? 10 : 4;
    quadric->second = kind == 203 ? M_PI / 4 : kind == 205 ? 2 : 0;
    return Select(kind, quadric);
}

St_kind_select* Cylinder() { return Quadric(202); }

// The revolution about the z axis through (1, 2, 0) of the straight NURBS
// profile from (5, 2, 0) to (5, 2, 10) over knots 0..1.
St_kind_select* Revolution(uint8_t inverted)
{
    St_bspline_curve* profile = st_new_bspline_curve_knots();
    profile->degree = 1;
    profile->count = 2;
    profile->points = st_new_ptr_array<St_coords>(2);
    profile->points[0] = st_new_coords_xyz(5, 2, 0);
    profile->points[1] = st_new_coords_xyz(5, 2, 10);
    const double knots[2] = {0, 1};
    const int32_t mult[2] = {2, 2};
    profile->knot_count = 2;
    profile->knots = st_dup_values(knots, 2);
    profile->multiplicities = st_dup_values(mult, 2);
    St_revolution_surface* revolution = st_new_revolution_surface();
    revolution->swept_curve = st_new_curve_entity();
    revolution->swept_curve->kind = 126;
    revolution->swept_curve->item = profile;
    revolution->axis = st_make<St_axis1_placement>();
    revolution->axis->location = st_new_coords_xyz(1, 2, 0);
    revolution->axis->axis = st_new_cartesian_point_xyz(0, 0, 1);
    revolution->flag1 = 1;
    revolution->flag2 = inverted;
    return Select(212, revolution);
}

}  // namespace

TEST_F(RecordSurfaces, TrimLoopsChainSegmentsRunningAgainstThemAndKeepCornersAcrossGaps)
{
    // The square (1, 1)..(5, 5) on a cylinder's face, its sides given in
    // the loop's order but some run against it, or one side left out (an
    // edge at an apex or a pole has no segment): the trim still bounds the
    // square (area 16).
    using Lines = std::vector<std::array<double, 4>>;
    const struct {
        const char* name;
        Lines lines;
    } cases[] = {
        {"chained", {{1, 1, 5, 1}, {5, 1, 5, 5}, {5, 5, 1, 5}, {1, 5, 1, 1}}},
        {"one against", {{1, 1, 5, 1}, {5, 5, 5, 1}, {5, 5, 1, 5}, {1, 5, 1, 1}}},
        {"first against", {{5, 1, 1, 1}, {5, 1, 5, 5}, {5, 5, 1, 5}, {1, 5, 1, 1}}},
        {"every one against", {{5, 1, 1, 1}, {5, 5, 5, 1}, {1, 5, 5, 5}, {1, 1, 1, 5}}},
        {"a side left out", {{1, 1, 5, 1}, {5, 5, 1, 5}, {1, 5, 1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cat5_ResetPartLog();
        St_curve_bounded_surface* face =
            FaceOfLines(Trim(Cylinder(), 0.5, 6, 0, 2 * M_PI), c.lines);
        face->header.sense = 1;
        mc::CDomain result;
        db_list_ent_type* out = cat5_TranslateRecordFace(face, &result);
        ASSERT_NE(out, nullptr) << PartLog();
        const std::vector<std::array<double, 2>> uv = TrimPoints(HostRecord(out));
        ASSERT_GE(uv.size(), 3u);
        EXPECT_NEAR(LoopArea(uv), 16, 1e-9);
        // The sides along v are arcs of 4 radians on the cylinder: sampled
        // along them, not by their ends and middle alone.
        EXPECT_GT(uv.size(), 4u * 3);
        st_free_entity(222, face);
        dbinit();
    }
}

TEST_F(RecordSurfaces, StraightSplineSidesAreSampledAlongTheSurface)
{
    // The square (1, 1)..(5, 5) on a cylinder's face, each side a NURBS
    // p-curve of two points: straight in the parameters, the sides along v
    // are arcs of 4 radians on the cylinder. The trim follows them within
    // the chordal tolerance, not by their ends alone (whose chord the host
    // would make the face's edge).
    const double corners[5][3] = {{1, 1, 0}, {5, 1, 0}, {5, 5, 0}, {1, 5, 0}, {1, 1, 0}};
    std::vector<std::array<double, 4>> sides;
    for (int i = 0; i < 4; ++i)
        sides.push_back({corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1]});
    cat5_ResetPartLog();
    St_curve_bounded_surface* face = FaceOfLines(Trim(Cylinder(), 0.5, 6, 0, 2 * M_PI), sides);
    auto* outer = face->boundaries[0]->boundary;
    for (int32_t i = 0; i < 4; ++i) {
        auto* curve = static_cast<St_surface_curve*>(outer->segments[i]->parent->item);
        St_kind_select* slot =
            static_cast<St_pcurve*>(curve->geometry[0]->item)->reference->items[0];
        st_free_entity(slot->kind, slot->item);
        St_curve_entity* spline = rivu_test::RailRecord(corners[i], corners[i + 1]);
        slot->kind = spline->kind;
        slot->item = spline->item;
        spline->item = nullptr;
        st_free_curve_entity(spline);
    }
    face->header.sense = 1;
    mc::CDomain result;
    db_list_ent_type* out = cat5_TranslateRecordFace(face, &result);
    ASSERT_NE(out, nullptr) << PartLog();
    const std::vector<std::array<double, 2>> uv = TrimPoints(HostRecord(out));
    ASSERT_GE(uv.size(), 3u);
    double widest = 0;
    for (std::size_t i = 0; i < uv.size(); ++i)
        widest = std::max(widest, std::fabs(uv[(i + 1) % uv.size()][1] - uv[i][1]));
    EXPECT_NEAR(LoopArea(uv), 16, 1e-9);
    // On radius 4 a step of 0.5 radians already leaves its arc by 0.12.
    EXPECT_LT(widest, 0.5);
    st_free_entity(222, face);
    dbinit();
}

TEST_F(RecordSurfaces, ARightHandedTorusHasItsSideTurnedWithItsProfile)
{
    // Its trims run the minor angle away from the axis, the other way from
    // the torus the file gives: the face's side turns with the normal. A
    // left-handed one (u_sense 0) runs as the file's.
    for (const uint8_t sense : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(static_cast<int>(sense));
        cat5_ResetPartLog();
        St_kind_select* surface = Trim(Quadric(205), 0, 2, 0, 2 * M_PI);
        static_cast<St_rectangular_trimmed_surface*>(surface->item)->u_sense = sense;
        St_curve_bounded_surface* face = Face(surface, 0.2, 1.2);
        face->header.sense = 1;
        EXPECT_EQ(cat5_RecordFaceProfileTurned(face), sense != 0);
        mc::CDomain result;
        db_list_ent_type* out = cat5_TranslateRecordFace(face, &result);
        ASSERT_NE(out, nullptr) << PartLog();
        const ent trimmed = HostRecord(out);
        EXPECT_EQ((trimmed.surf.flags & SURF_FLAG_REVERSED) != 0, sense != 0);
        st_free_entity(222, face);
        dbinit();
    }
    EXPECT_FALSE(cat5_RecordFaceProfileTurned(nullptr));
}

// The unit normal of a host surface at (u, v), turned when the entity
// holding it (the surface or a trimmed surface over it) is reversed.
std::array<double, 3> HostNormal(const db_list_ent_type* handle, const ent& base, double u,
                                 double v, std::array<double, 3>* at)
{
    double d[9] = {};
    EXPECT_EQ(eval_surf(&base.surf, 1, u, v, d, 0, 0), 0);
    std::array<double, 3> n = {d[4] * d[8] - d[5] * d[7], d[5] * d[6] - d[3] * d[8],
                               d[3] * d[7] - d[4] * d[6]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double side = (HostRecord(handle).surf.flags & SURF_FLAG_REVERSED) != 0 ? -1.0 : 1.0;
    for (double& c : n) c *= side / length;
    *at = {d[0], d[1], d[2]};
    return n;
}

TEST_F(RecordSurfaces, AFaceOfAGeneralRevolutionPointsWhereTheKitsDoes)
{
    // When the side turns: with the kit's surface type, on a revolution
    // record bare or trimmed, and on a torus whose profile runs turned.
    struct Case {
        const char* what;
        std::function<St_kind_select*()> surface;
        int kit_type;
        bool turned;
    };
    const std::vector<Case> cases = {
        {"revolution", [] { return Trim(Revolution(0), 0, 1, 0, M_PI); }, kitClassRevolutionSurface,
         true},
        {"revolution without a trim", [] { return Revolution(0); }, kitClassRevolutionSurface,
         true},
        {"revolution the kit gives as a NURBS surface",
         [] { return Trim(Revolution(0), 0, 1, 0, M_PI); }, kitClassNurbsSurface, false},
        {"cylinder", [] { return Trim(Cylinder(), 0.5, 6, 0, 2 * M_PI); },
         kitClassCylindricalSurface, false},
        {"right-handed torus", [] { return Trim(Quadric(205), 0, 2, 0, 2 * M_PI); },
         kitClassToroidalSurface, true},
        {"left-handed torus", [] { return AgainstAxis(Trim(Quadric(205), 0, 2, 0, 2 * M_PI)); },
         kitClassToroidalSurface, false},
    };
    for (const Case& c : cases) {
        St_curve_bounded_surface* face = Face(c.surface(), 0.2, 0.8);
        EXPECT_EQ(cat5_RecordFaceSideTurned(face, c.kit_type), c.turned) << c.what;
        st_free_entity(222, face);
    }
    EXPECT_FALSE(cat5_RecordFaceSideTurned(nullptr, kitClassRevolutionSurface));

    // The kit's surface of the same profile and axis arrives angle first
    // (its NURBS form); for either side the shell gives, the record road's
    // face points where the kit road's does.
    St_kind_select* record = Revolution(0);
    const auto* revolution = static_cast<const St_revolution_surface*>(record->item);
    Kit_SmartPtr<Kit_Surface> kit(Kit_RevolutionSurface::Create(
        Kit_CurveFromRecordOfKind(126, revolution->swept_curve->item), Kit_pnt(1, 2, 0),
        Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), Kit_vec(0, 1, 0)));
    ASSERT_TRUE(kit);
    ASSERT_EQ(kit->GetType(), kitClassRevolutionSurface);
    st_free_entity(237, record);
    for (const std::uint8_t orientation : {std::uint8_t{1}, std::uint8_t{0}}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        cat5_ResetPartLog();
        mc::CDomain from_kit;
        cat5_TranslateSurf(from_kit, kit);
        ASSERT_NE(from_kit.base, nullptr) << PartLog();
        cat5_SetFaceOrientation(from_kit.base, orientation, kitClassRevolutionSurface);
        const ent kit_base = HostRecord(from_kit.base);
        std::array<double, 3> q{};
        const std::array<double, 3> expected = HostNormal(
            from_kit.base, kit_base, kit_base.surf.u0 + 0.1 * (kit_base.surf.u1 - kit_base.surf.u0),
            (kit_base.surf.v0 + kit_base.surf.v1) / 2, &q);

        St_curve_bounded_surface* face = Face(Trim(Revolution(0), 0, 1, 0, M_PI), 0.2, 0.8);
        db_list_ent_type* out = cat5_TranslateRecordFace(face, nullptr);
        ASSERT_NE(out, nullptr) << PartLog();
        const bool turned = cat5_RecordFaceSideTurned(face, kitClassRevolutionSurface);
        const std::uint8_t side = turned ? static_cast<std::uint8_t>(1 - orientation) : orientation;
        cat5_SetFaceOrientation(out, side, kitClassRevolutionSurface);
        // The same point of the record's surface: its height along the
        // profile and its angle about the axis.
        std::array<double, 3> p{};
        const std::array<double, 3> normal =
            HostNormal(out, HostRecord(HostRecord(out).surf.trim.base), q[2] / 10,
                       std::atan2(q[1] - 2, q[0] - 1), &p);
        // The kit's NURBS form is fitted to its surface.
        double along = 0;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(p[k], q[k], 1e-3) << k;
            along += normal[k] * expected[k];
        }
        EXPECT_GT(along, 0.999);
        st_free_entity(222, face);
        dbinit();
    }
}

TEST_F(RecordSurfaces, QuadricsAndRevolutionsTurnTheirProfileAboutTheirAxis)
{
    // The face's (u, v): height (cylinder), length along the line (cone),
    // angle toward the axis (sphere) or away from it (torus), or profile
    // parameter (revolution), then the angle from the reference direction;
    // a point of the face and where it lies.
    // A sphere's or torus' profile is an arc, which the host runs over
    // [0, 1]: those faces' first parameter is scaled from the trim's range.
    struct Case {
        const char* what;
        std::function<St_kind_select*()> surface;
        double lo, hi;  // the face's square in its parameters
        bool normalised;
        double u, v;  // in the host's parameters
        std::array<double, 3> at;
    };
    const double quarter = M_PI / 2;
    const double cu = std::cos(0.5), su = std::sin(0.5), cv = std::cos(1.0), sv = std::sin(1.0);
    const std::vector<Case> cases = {
        {"cylinder", [] { return Trim(Cylinder(), 0.5, 6, 0, 2 * M_PI); }, 1, 5, false, 3,
         quarter, {1, 6, 3}},
        // Along its line: the radius grows by 2 sin(pi / 4), the height by
        // 2 cos(pi / 4).
        {"cone", [] { return Trim(Quadric(203), 0, 4, 0, 2 * M_PI); }, 1, 3, false, 2, quarter,
         {1, 6 + M_SQRT2, M_SQRT2}},
        {"sphere", [] { return Trim(Quadric(204), 0, 1.5, 0, 2 * M_PI); }, 0.2, 1.2, true,
         0.5 / 1.5, 1.0, {1 + 4 * cu * cv, 2 + 4 * cu * sv, 4 * su}},
        // Lines or latitudes running against the axis: mirrored along it.
        {"cone against its axis", [] { return AgainstAxis(Trim(Quadric(203), 0, 4, 0, 2 * M_PI)); },
         1, 3, false, 2, quarter, {1, 6 + M_SQRT2, -M_SQRT2}},
        {"sphere against its axis",
         [] { return AgainstAxis(Trim(Quadric(204), 0, 1.5, 0, 2 * M_PI)); }, 0.2, 1.2, true,
         0.5 / 1.5, 1.0, {1 + 4 * cu * cv, 2 + 4 * cu * sv, -4 * su}},
        {"torus", [] { return Trim(Quadric(205), 0, 2, 0, 2 * M_PI); }, 0.2, 1.2, true, 0.25, 1.0,
         {1 + (10 + 2 * cu) * cv, 2 + (10 + 2 * cu) * sv, -2 * su}},
        {"revolution", [] { return Trim(Revolution(0), 0, 1, 0, M_PI); }, 0.2, 0.8, false, 0.5,
         quarter, {1, 6, 5}},
        {"revolution without a trim", [] { return Revolution(0); }, 0.2, 0.8, false, 0.5, M_PI,
         {-3, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cat5_ResetPartLog();
        St_curve_bounded_surface* face = Face(c.surface(), c.lo, c.hi);
        face->header.sense = 1;
        mc::CDomain result;
        db_list_ent_type* out = cat5_TranslateRecordFace(face, &result);
        ASSERT_NE(out, nullptr) << PartLog();
        EXPECT_FALSE(cat5_ErrorLogged());
        EXPECT_FALSE(result.exchange);
        EXPECT_EQ(result.normalise, c.normalised);
        const ent trimmed = HostRecord(out);
        const ent base = HostRecord(trimmed.surf.trim.base);
        ASSERT_EQ(base.surf.type, SURF_REVOLUTION);
        const std::array<double, 3> p = HostPoint(out, c.u, c.v);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.at[k], 1e-9) << k;
        // The trim points are the face's own parameters (scaled when
        // normalised).
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        ASSERT_TRUE(result.GetDomain(&u0, &u1, &v0, &v1));
        const double lo = c.normalised ? (c.lo - u0) / (u1 - u0) : c.lo;
        const double hi = c.normalised ? (c.hi - u0) / (u1 - u0) : c.hi;
        const double* uv = reinterpret_cast<const double*>(trimmed.surf.trim.trim);
        for (int i = 0; i < trimmed.surf.trim.n_pts; ++i) {
            EXPECT_NEAR(uv[2 * i], std::clamp(uv[2 * i], lo, hi), 1e-12) << i;
            EXPECT_NEAR(uv[2 * i + 1], std::clamp(uv[2 * i + 1], c.lo, c.hi), 1e-12) << i;
        }
        // The profile and the axis line went with the base surface.
        EXPECT_EQ(HostEntities().size(), 1u);
        st_free_entity(222, face);
        dbinit();
    }

    // Refused: an inverted profile, and a cylinder under no trim (its
    // heights unknown).
    const std::vector<std::pair<St_kind_select*, const char*>> refused = {
        {Revolution(1), "cat5_TranslateSurfSOR - Inverted profile"},
        {Cylinder(), "cat5_TranslateSurfAsNURBS - Unknown surf type: 202"},
    };
    for (const auto& [surface, message] : refused) {
        SCOPED_TRACE(message);
        cat5_ResetPartLog();
        mc::CDomain builder;
        cat5_TranslateRecordSurf(builder, surface);
        EXPECT_EQ(builder.base, nullptr);
        EXPECT_TRUE(cat5_ErrorLogged());
        EXPECT_NE(PartLog().find(message), std::string::npos) << PartLog();
        EXPECT_TRUE(HostEntities().empty());
        st_free_entity(237, surface);
    }
}
