// What the direct road's topology walk puts on faces, edges and points
// besides their geometry: the parameter domain a face takes by its
// surface's kind, and the graphic values and naming numbers of the
// objects they come from.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_walk.h"
#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "tests/kit/cgm/geom_test_faces.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/read_options_scope.h"

namespace {

using rivu_test::CgmCubeKeys;

TEST(CgmGeomTopologyTest, FaceDomainByTheSurfaceKind)
{
    const double own[4] = {-2, 2, 0, 4};
    const double inside[4] = {-1, 1, 1, 3}, touching[4] = {-1, 2, 1, 3}, around[4] = {-3, 3, -1, 5};
    struct Case {
        const char* name;
        std::int32_t type;
        const double* box;
        double want[4];
    };
    const Case cases[] = {
        // A thousandth of the extent also when the box straddles 0.
        {"NURBS face inside its surface", 231, inside, {-1.002, 1.002, 0.998, 3.002}},
        {"NURBS face reaching its surface's side", 231, touching, {-2, 2, 0, 4}},
        {"fillet reaching past its face", 216, inside, {-2, 2, 0, 4}},
        {"carrier reaching past its face", 241, inside, {-2, 2, 0, 4}},
        {"fillet within its face", 216, around, {-3, 3, -1, 5}},
        {"plane", 200, inside, {-1, 1, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double out[4] = {0, 0, 0, 0};
        g5r_cgm_face_domain(c.type, c.box, own, out);
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(out[i], c.want[i]) << i;
    }
}

int Int(const Kit_Val& value)
{
    Kit_StatusValue status;
    return value.GetInt(status);
}

// A face on a reference (212) to the bilinear NURBS surface over u in
// (5, 7), v in (3, 4), bounded by the four lines of the box (u0, u1, v0, v1).
std::vector<rivu_test::CgmRecord> NurbsFace(const double box[4])
{
    enum : std::int32_t { nurbs = 1, reference, loop, face, fin = 10, edge = 20, vertex = 30 };
    std::vector<rivu_test::CgmRecord> records = {
        {231, nurbs, {}, rivu_test::CgmNurbsSurfaceData()},
        {212, reference, {nurbs}, {}},
        {512, face, {reference, loop}, {}},
    };
    const double corners[4][2] = {
        {box[0], box[2]}, {box[1], box[2]}, {box[1], box[3]}, {box[0], box[3]}};
    rivu_test::CgmValues loopData;
    loopData.Tagged(0).CgmShort(1).CgmShort(1).CgmShort(-1);
    std::vector<std::int32_t> loopChildren;
    for (int k = 0; k < 4; ++k) {
        const double* a = corners[k];
        const double* b = corners[(k + 1) % 4];
        records.push_back({150,
                           fin + k,
                           {nurbs},
                           rivu_test::CgmLine2DData(a[0], a[1], b[0] - a[0], b[1] - a[1], 0, 1)});
        rivu_test::CgmValues sense, none;
        sense.Byte(1).Byte(0);
        none.Tagged(0);
        records.push_back({13, vertex + 10 + k, {}, {}});
        records.push_back({510, vertex + k, {vertex + 10 + k}, none.Take()});
        records.push_back({511, edge + k, {vertex + k, vertex + (k + 1) % 4}, sense.Take()});
        loopChildren.push_back(fin + k);
        loopChildren.push_back(edge + k);
        loopData.Short(0).Short(1).Short(1);
    }
    records.push_back({521, loop, loopChildren, loopData.Take()});
    return records;
}

// The face's support surface is cut to its p-curves' box widened by a tenth
// (u by 0.1, v by 0.06), clamped to the knots (5, 7) x (3, 4); the face
// domain then follows the cut surface. With the extension off the surface
// stays whole.
TEST(CgmGeomTopologyTest, NurbsFaceDomainThroughAReference)
{
    constexpr std::int32_t faceKey = 4;
    const double inside[4] = {5.5, 6.5, 3.2, 3.8}, touching[4] = {5, 6.5, 3.2, 3.8};
    struct Case {
        const char* name;
        const double* box;
        std::uint8_t extension;
        double surface[4];
        double want[4];
    };
    const Case cases[] = {
        {"inside", inside, 1, {5.4, 6.6, 3.14, 3.86}, {5.499, 6.501, 3.1994, 3.8006}},
        {"on the surface's side", touching, 1, {5, 6.65, 3.14, 3.86}, {5, 6.65, 3.14, 3.86}},
        {"inside, extension off", inside, 0, {5, 7, 3, 4}, {5.499, 6.501, 3.1994, 3.8006}},
        {"on the side, extension off", touching, 0, {5, 7, 3, 4}, {5, 7, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::ReadOptionsScope options;
        options->nurbsSurfaceExtraStep = c.extension;
        const rivu_test::ConvertedFace converted =
            rivu_test::ConvertFace(NurbsFace(c.box), faceKey);
        ASSERT_EQ(converted.status, kitNoError);
        const Kit_SmartPtr<Kit_Face>& face = converted.face;
        ASSERT_TRUE(face && face->GetSurface()) << converted.Why();
        double own[4];
        ASSERT_EQ(face->GetSurface()->GetDomain(own), kitNoError);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(own[i], c.surface[i], 1e-12) << i;
        Kit_UVBox domain;
        ASSERT_EQ(face->GetDomain(domain), kitNoError);
        EXPECT_NEAR(domain.umin, c.want[0], 1e-12);
        EXPECT_NEAR(domain.umax, c.want[1], 1e-12);
        EXPECT_NEAR(domain.vmin, c.want[2], 1e-12);
        EXPECT_NEAR(domain.vmax, c.want[3], 1e-12);
        // The cut surface is the same surface: the face's corners lie where
        // the whole one has them (the bilinear net is the plane z = 0 with
        // x = (u - 5) / 2, y = v - 3).
        Kit_pnt corner;
        ASSERT_EQ(face->GetSurface()->EvaluatePoint(c.box[1], c.box[3], corner), kitNoError);
        EXPECT_NEAR(corner.x, (c.box[1] - 5) / 2, 1e-12);
        EXPECT_NEAR(corner.y, c.box[3] - 3, 1e-12);
    }
}

// A bicubic surface over the knots (u0, u1) x (v0, v1), one span each way.
Kit_SmartPtr<Kit_NurbsSurface> Bicubic(double u0, double u1, double v0, double v1)
{
    Kit_tab<double> u, v;
    for (int i = 0; i < 8; ++i) {
        u.push_back(i < 4 ? u0 : u1);
        v.push_back(i < 4 ? v0 : v1);
    }
    Kit_tab<Kit_pnt> points;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) points.push_back(Kit_pnt(i, j, (i * j) % 3));
    }
    return Kit_NurbsSurface::CreateFromStream(3, 3, u, v, points, Kit_tab<double>(), 231);
}

// Widening, snapping to knots and cutting a face's support surface.
TEST(CgmGeomTopologyTest, SupportSurfacesAreCutAroundTheirFace)
{
    struct Case {
        const char* name;
        double knots[4];
        double face[4];
        std::uint8_t extension;
        double want[4];
    };
    const Case cases[] = {
        // A tenth of 0.6 and of 1.0; no knot within 1e-4.
        {"widened by a tenth", {0, 1, 0, 2}, {0.2, 0.8, 0.5, 1.5}, 1, {0.14, 0.86, 0.4, 1.6}},
        // (0.99994, 1.00006) would snap to the width 0: kept, then clamped.
        {"a sliver at the last knot", {0, 1, 0, 2}, {0.99995, 1.00005, 0.5, 1.5}, 1,
         {0.99994, 1, 0.4, 1.6}},
        // Symmetric about 0: no growth, and both ends snap to the knots.
        {"ends near the knots", {-1, 1, 0, 2}, {-0.99995, 0.99995, 0.5, 1.5}, 1,
         {-1, 1, 0.4, 1.6}},
        {"extension off", {0, 1, 0, 2}, {0.2, 0.8, 0.5, 1.5}, 0, {0, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::ReadOptionsScope options;
        options->nurbsSurfaceExtraStep = c.extension;
        Kit_SmartPtr<Kit_NurbsSurface> surface =
            Bicubic(c.knots[0], c.knots[1], c.knots[2], c.knots[3]);
        ASSERT_TRUE(surface);
        Kit_SmartPtr<Kit_NurbsSurface> whole = Kit_NurbsSurface::CreateCopy(*surface);
        const std::vector<double> knots[2] = {{c.knots[0], c.knots[1]}, {c.knots[2], c.knots[3]}};
        double domain[4];
        g5r_cgm_extend_support(*surface, knots, c.face, domain);
        double own[4];
        ASSERT_EQ(surface->GetDomain(own), kitNoError);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(domain[i], c.want[i], 1e-12) << i;
            EXPECT_NEAR(own[i], c.want[i], 1e-12) << i;
        }
        // Cut, not changed: the face's middle is where it was.
        const double u = (c.face[0] + c.face[1]) / 2, v = (c.face[2] + c.face[3]) / 2;
        Kit_pnt a, b;
        ASSERT_EQ(surface->EvaluatePoint(u, v, a), kitNoError);
        ASSERT_EQ(whole->EvaluatePoint(u, v, b), kitNoError);
        EXPECT_NEAR((a - b).Norm(), 0, 1e-9);
    }
}

class CgmGeomAttributesTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        g5r_cgm_set_current_reader(nullptr);
        g5r_cgm_spec_table().reset();
        g5r_spec_link_state().reset();
        g5r_cgm_state().reset();
    }
    static Kit_SmartPtr<Kit_Face> FaceOf(const Kit_Body& body, std::int32_t key)
    {
        for (std::uint32_t i = 0; i < body.GetEntities().size(); ++i) {
            const auto& entity = body.GetEntities()[i];
            if (entity && entity->IsKindOf(Kit_Face::kClassId) && entity->info() &&
                entity->info()->GetId() == key) {
                return Kit_SmartPtr<Kit_Face>::CheckedCast(entity);
            }
        }
        return {};
    }
    static int Naming(const Kit_Entity& entity)
    {
        Kit_Val value;
        if (!entity.info() ||
            entity.info()->GetValue(Kit_string("IdNaming"), value) != kitNoError) {
            return -2;
        }
        return Int(value);
    }
};

TEST_F(CgmGeomAttributesTest, FacesCarryTheirFeatureValuesAndNamingNumbers)
{
    using K = CgmCubeKeys;
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(rivu_test::CgmCubeRecords());
    g5r_cgm_set_current_reader(stream.reader.get());
    g5r_spec_link_state().specLoaded = true;
    g5r_GraphicProps red;
    red.red = 200;
    red.green = 10;
    red.blue = 20;
    red.layer = 7;
    g5r_cgm_spec_table().ApplyGraphicProps(K::face, red);
    g5r_cgm_apply_graphic_values(*stream.reader, K::face, 0, 4, 2, 3);
    auto corresp = std::make_unique<g5r_CorrespReader>();
    corresp->cellNumbers[K::face] = 17;
    corresp->edgeNumbers[K::edge] = 23;
    g5r_spec_link_state().corresp = std::move(corresp);

    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    ASSERT_EQ(g5r_convert_cgm_body(*stream.reader, K::body, *body, report), kitNoError);
    Kit_SmartPtr<Kit_Face> coloured = FaceOf(*body, K::face);
    Kit_SmartPtr<Kit_Face> plain = FaceOf(*body, K::face + 1);
    ASSERT_TRUE(coloured && plain);
    const Kit_Info& info = *coloured->info();
    EXPECT_EQ(info.GetColor(), Kit_RGB(200, 10, 20, 255));
    EXPECT_EQ(info.GetLayer(), 7);
    Kit_Val style;
    ASSERT_EQ(info.GetValue(Kit_string("PointType"), style), kitNoError);
    EXPECT_EQ(Int(style), 4);
    EXPECT_EQ(info.GetCurveLineType(), 2);
    EXPECT_EQ(info.GetCurveThickNess(), 3);
    EXPECT_EQ(Naming(*coloured), 17);
    // A face the feature data says nothing of keeps the defaults.
    EXPECT_EQ(plain->info()->GetLayer(), -1);
    EXPECT_EQ(plain->info()->GetColorId(), -1);
    EXPECT_EQ(Naming(*plain), -1);

    int named = 0, unnamed = 0;
    for (std::uint32_t i = 0; i < body->GetEntities().size(); ++i) {
        const auto& entity = body->GetEntities()[i];
        if (!entity || !entity->IsKindOf(Kit_Edge::kClassId)) continue;
        const int number = Naming(*entity);
        if (entity->info()->GetId() == K::edge) {
            EXPECT_EQ(number, 23);
            ++named;
        } else {
            EXPECT_EQ(number, -1);
            ++unnamed;
        }
    }
    EXPECT_EQ(named, 1);
    EXPECT_EQ(unnamed, 11);
}

// A face whose surface does not read stays in its shell, and the face, its
// shell and the body all say so; a face whose surface reads is left as is.
TEST_F(CgmGeomAttributesTest, FaceWithoutSurfaceStaysInItsShellMarked)
{
    using K = CgmCubeKeys;
    std::vector<rivu_test::CgmRecord> records = rivu_test::CgmCubeRecords();
    for (rivu_test::CgmRecord& record : records) {
        if (record.key == K::plane) record.data = {0, 0};  // cut short: no plane
    }
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    g5r_cgm_set_current_reader(stream.reader.get());
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    ASSERT_EQ(g5r_convert_cgm_body(*stream.reader, K::body, *body, report), kitNoError);

    Kit_SmartPtr<Kit_Face> bare = FaceOf(*body, K::face);
    Kit_SmartPtr<Kit_Face> whole = FaceOf(*body, K::face + 1);
    ASSERT_TRUE(bare && whole);
    EXPECT_FALSE(bare->GetSurface());
    EXPECT_EQ(bare->GetStatus(), 215);
    EXPECT_NE(whole->GetStatus(), 215);
    EXPECT_EQ(body->GetStatus(), 215);
    int shellsMarked = 0;
    std::size_t faces = 0;
    for (std::uint32_t i = 0; i < body->GetEntities().size(); ++i) {
        const auto& entity = body->GetEntities()[i];
        if (!entity || !entity->IsKindOf(Kit_Shell::kClassId)) continue;
        const auto shell = Kit_SmartPtr<Kit_Shell>::CheckedCast(entity);
        faces += g5r_cgm_shell_faces(shell).size();
        if (shell->GetStatus() == 215) ++shellsMarked;
    }
    EXPECT_EQ(faces, 6u);
    EXPECT_EQ(shellsMarked, 1);
}

TEST_F(CgmGeomAttributesTest, FreeVertexPointIsItsVertex)
{
    constexpr std::int32_t where = 1, point = 2, vertex = 3, free = 4, body = 5;
    rivu_test::CgmValues coordinates;
    coordinates.Doubles({1, 2, 3});
    std::vector<rivu_test::CgmRecord> records =
        rivu_test::CgmFreeVertexBodyRecords({where, point, vertex, free, body});
    records.push_back({10, where, {}, coordinates.Data()});
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    g5r_cgm_set_current_reader(stream.reader.get());
    g5r_spec_link_state().specLoaded = true;
    g5r_cgm_apply_graphic_values(*stream.reader, vertex, 0, 5, 0, -1);
    Kit_SmartPtr<Kit_Body> converted = Kit_Body::Create();
    g5r_CgmConversionReport report;
    ASSERT_EQ(g5r_convert_cgm_body(*stream.reader, body, *converted, report), kitNoError);
    // The shell's wireframe vertex holds the point and its attributes.
    Kit_SmartPtr<Kit_Info> info;
    int vertices = 0;
    for (std::uint32_t i = 0; i < converted->GetEntities().size(); ++i) {
        const auto& entity = converted->GetEntities()[i];
        if (entity && entity->IsKindOf(Kit_Vertex::kClassId)) {
            info = entity->info();
            ++vertices;
        }
    }
    ASSERT_EQ(vertices, 1);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetId(), vertex);
    Kit_Val style;
    ASSERT_EQ(info->GetValue(Kit_string("PointType"), style), kitNoError);
    EXPECT_EQ(Int(style), 5);
}

// A point object converted on its own is a wire body of one point; one
// whose position cannot be found is reported, not an empty success.
TEST_F(CgmGeomAttributesTest, PointObjectIsAPointBody)
{
    constexpr std::int32_t where = 1, point = 2, plane = 3;
    rivu_test::CgmValues coordinates;
    coordinates.Doubles({1, 2, 3});
    rivu_test::CgmValues uv;
    uv.Doubles({2, 3});
    const double origin[3] = {0, 0, 5}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    struct Case {
        const char* name;
        std::vector<rivu_test::CgmRecord> records;
        bool placed;
        Kit_pnt at;
    };
    const std::vector<Case> cases = {
        {"coordinates", {{10, where, {}, coordinates.Data()}}, true, Kit_pnt(1, 2, 3)},
        {"on a plane",
         {{200, plane, {}, rivu_test::CgmPlaneData(origin, u, v)}, {12, where, {plane}, uv.Data()}},
         true,
         Kit_pnt(2, 3, 5)},
        {"on a missing surface", {{12, where, {plane}, uv.Data()}}, false, Kit_pnt()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<rivu_test::CgmRecord> records = c.records;
        records.push_back({13, point, {where}, {}});
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        const Kit_ErrorStatus status = g5r_convert_cgm_body(*stream.reader, point, *body, report);
        std::vector<Kit_SmartPtr<Kit_Vertex>> vertices;
        for (std::uint32_t i = 0; i < body->GetEntities().size(); ++i) {
            const auto& entity = body->GetEntities()[i];
            if (entity && entity->IsKindOf(Kit_Vertex::kClassId)) {
                vertices.push_back(Kit_SmartPtr<Kit_Vertex>::CheckedCast(entity));
            }
        }
        if (!c.placed) {
            EXPECT_NE(status, kitNoError);
            EXPECT_TRUE(vertices.empty());
            EXPECT_FALSE(report.diagnostics.empty());
            continue;
        }
        EXPECT_EQ(status, kitNoError);
        EXPECT_EQ(body->GetNumShells(), 1);
        ASSERT_EQ(vertices.size(), 1u);
        ASSERT_TRUE(vertices[0]->HasPosition());
        EXPECT_NEAR((vertices[0]->GetPosition() - c.at).Norm(), 0, 1e-12);
        ASSERT_TRUE(vertices[0]->info());
        EXPECT_EQ(vertices[0]->info()->GetId(), point);
    }
}

// Two halves of a closed curve between vertices A and B: first runs A to B,
// second B to A; range is the curve's (0 to 10, both ends at A).
// The object converted is the document's current one (the tessellation's
// edge points are looked up under it), whichever caller converts it; an
// object with nothing below it still says whether it is shown.
TEST_F(CgmGeomAttributesTest, TheConvertedObjectIsCurrentAndAnEmptyOneKeepsItsBlankedStatus)
{
    using K = CgmCubeKeys;
    std::vector<rivu_test::CgmRecord> records = rivu_test::CgmCubeRecords();
    constexpr std::int32_t kEmptyBody = 200;
    records.push_back({500, kEmptyBody, {}, rivu_test::CgmValues().Tagged(0).Take()});
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    g5r_cgm_set_current_reader(stream.reader.get());
    g5r_cgm_set_current_object(7);
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    ASSERT_EQ(g5r_convert_cgm_body(*stream.reader, K::body, *body, report), kitNoError);
    EXPECT_EQ(g5r_cgm_get_current_object(), K::body);

    stream.reader->FindObject(kEmptyBody)->visibility = g5r_kCgmHidden;
    Kit_SmartPtr<Kit_Body> empty = Kit_Body::Create();
    EXPECT_EQ(g5r_convert_cgm_body(*stream.reader, kEmptyBody, *empty, report),
              kitErrorNullPointer);
    ASSERT_TRUE(empty->info());
    EXPECT_EQ(empty->info()->GetBlankedStatus(), 1);
    EXPECT_EQ(empty->info()->GetId(), kEmptyBody);
}

TEST(CgmSplitHalfTest, EachHalfTakesItsOwnHalfOfTheClosedCurve)
{
    const double range[2] = {0, 10};
    struct Case {
        const char* name;
        g5r_CgmHalfEnds own, other;
        bool crossed, first;
        bool complete;
        double t0, t1;  // own's ends afterwards
    };
    const Case cases[] = {
        {"halves of their own stay", {{0, 4}, {true, true}}, {{4, 10}, {true, true}}, true, true,
         true, 0, 4},
        {"the second of two halves at the range start moves its seam end",
         {{4, 0}, {true, true}}, {{0, 4}, {true, true}}, true, false, true, 4, 10},
        {"the first of them stays", {{0, 4}, {true, true}}, {{4, 0}, {true, true}}, true, true,
         true, 0, 4},
        {"an end not listed takes the other half's at that vertex", {{0, 0}, {true, false}},
         {{4, 0}, {true, false}}, true, true, true, 0, 4},
        {"the half whose left-out end falls at the seam moves it", {{4, 0}, {true, false}},
         {{0, 0}, {true, false}}, true, false, true, 4, 10},
        {"at the range end the seam moves to the start", {{4, 10}, {true, false}},
         {{10, 0}, {true, false}}, true, false, true, 4, 0},
        {"edges the same way over the same parameters are left alone (duplicates)",
         {{0, 4}, {false, true}}, {{0, 4}, {true, true}}, false, false, true, 0, 4},
        {"ends outside the range are left alone", {{27, 0}, {true, true}},
         {{0, 27}, {true, true}}, true, false, true, 27, 0},
        {"nothing listed at an end stays incomplete", {{0, 0}, {true, false}},
         {{0, 0}, {true, false}}, false, true, false, 0, 0},
        {"a half over the whole range is left alone", {{0, 10}, {true, true}},
         {{10, 0}, {true, true}}, true, false, true, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_CgmHalfEnds own = c.own;
        EXPECT_EQ(g5r_cgm_complete_split_half(own, c.other, c.crossed, range, c.first), c.complete);
        if (!c.complete) continue;
        EXPECT_DOUBLE_EQ(own.t[0], c.t0);
        EXPECT_DOUBLE_EQ(own.t[1], c.t1);
    }
}

// A disc whose circle is split in two halves: however the halves' ends
// list the circle, the first coedge's p-curve runs over the upper half and
// the second's over the lower one (read naively, both took the same half).
TEST(CgmSplitHalfTest, DirectRoadGivesEachCoedgeItsHalf)
{
    using K = rivu_test::CgmSplitDiscKeys;
    using rivu_test::CgmSplitListing;
    for (const CgmSplitListing listing :
         {CgmSplitListing::own, CgmSplitListing::seamAsStart, CgmSplitListing::oneEndEach}) {
        SCOPED_TRACE(static_cast<int>(listing));
        g5r_cgm_state().reset();
        rivu_test::ConvertedFace c =
            rivu_test::ConvertFace(rivu_test::CgmSplitDiscRecords(2.0, listing), K::body);
        ASSERT_TRUE(c.face) << c.Why();
        const auto coedges = g5r_cgm_face_coedges(c.face);
        ASSERT_EQ(coedges.size(), 2u);
        double sides[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            Kit_SmartPtr<Kit_Curve> pcurve = coedges[k]->GetPCurve();
            ASSERT_TRUE(pcurve);
            Kit_pnt lo, hi;
            ASSERT_EQ(pcurve->GetBoundingBox(lo, hi), kitNoError);
            sides[k] = lo.y + hi.y;  // +2 over the upper half, -2 over the lower
        }
        EXPECT_NEAR(sides[0], 2.0, 1e-6);
        EXPECT_NEAR(sides[1], -2.0, 1e-6);
    }
    g5r_cgm_state().reset();
}

}  // namespace
