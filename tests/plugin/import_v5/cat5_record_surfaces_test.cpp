#include "plugin/import_v5/cat5_record_surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_tab.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"
#include "plugin/import_v5/cat5_face_trim.h"
#include "plugin/import_v5/cat5_import_state.h"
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

// A face over the surface whose outer boundary is the square [lo, hi]^2 in
// the parameter plane, run counter-clockwise.
St_curve_bounded_surface* Face(St_kind_select* surface, double lo, double hi)
{
    auto* outer = st_new_composite_curve_163();
    outer->count = 4;
    outer->segments = st_new_ptr_array<St_composite_curve_segment>(4);
    const double c[5][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}, {lo, lo}};
    for (int32_t i = 0; i < 4; ++i) {
        outer->segments[i] = st_new_composite_curve_segment();
        outer->segments[i]->parent = UVLine(c[i][0], c[i][1], c[i + 1][0], c[i + 1][1]);
    }
    auto* face = st_new_curve_bounded_surface();
    face->basis_surface = surface;
    face->count = 1;
    face->boundaries = st_new_ptr_array<St_composite_curve_162>(1);
    face->boundaries[0] = st_new_composite_curve_162();
    face->boundaries[0]->form = kStBoundaryOuter;
    face->boundaries[0]->boundary = outer;
    return face;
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

// The extrusion of a line record or of a kit line by (0, 0, 4).
St_kind_select* RecordLineExtrusion()
{
    const double a[3] = {1, 0, 0}, b[3] = {1, 6, 0};
    St_kind_select* extrusion = rivu_test::LineExtrusionRecord(a, b, 4);
    auto* item = static_cast<St_linear_extrusion_surface*>(extrusion->item);
    item->header.color_id = 6;
    item->header.layer = 2;
    return extrusion;
}

Kit_SmartPtr<Kit_LinearExtrusionSurface> KitLineExtrusion()
{
    return Kit_LinearExtrusionSurface::Create(Kit_Line::create(Kit_pnt(1, 0, 0), Kit_pnt(1, 6, 0)),
                                              Kit_vec(0, 0, 4));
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
    {"extrusion of a line",
     [] { return Kit_SmartPtr<Kit_Surface>(WithAttributes(KitLineExtrusion())); },
     [] { return RecordLineExtrusion(); }},
    {"trimmed extrusion of a line",
     [] {
         auto extrusion = WithAttributes(KitLineExtrusion());
         extrusion->SetTrimUVBox(kBox);
         return Kit_SmartPtr<Kit_Surface>(extrusion);
     },
     [] { return Select(221, RectTrim(RecordLineExtrusion(), kBox)); }},
    {"extrusion of a NURBS curve",
     [] {
         return Kit_SmartPtr<Kit_Surface>(
             WithAttributes(Kit_LinearExtrusionSurface::Create(KitProfile(), Kit_vec(0, 0, 5))));
     },
     [] {
         St_kind_select* extrusion = Extrusion({0, 1}, {2, 2});
         auto* item = static_cast<St_linear_extrusion_surface*>(extrusion->item);
         item->header.color_id = 6;
         item->header.layer = 2;
         return extrusion;
     }},
    {"offset of a NURBS surface",
     [] {
         auto offset = WithAttributes(Kit_OffsetSurface::create(WithAttributes(KitNet()), 1.5));
         return Kit_SmartPtr<Kit_Surface>(offset);
     },
     [] {
         auto* offset = st_new_offset_surface();
         offset->basis_surface = Record(236, RecordNet());
         offset->distance = 1.5;
         return Record(240, offset);
     }},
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

}  // namespace
