// The direct road from CGM objects to a Kit_Body: the cube's topology is
// shared the way the stream shares it, geometry lands where the records put
// it, and every object that cannot be converted is reported while the rest
// of the body survives.
#include "kit/cgm/g5r_cgm_geom_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <tuple>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_geom_nurbs.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/model/kit_volume.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_surface.h"
#include "kit/surfaces/kit_transformed_surface.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_compressed_writer.h"
#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using rivu_test::CgmCubeKeys;
using rivu_test::CgmRecord;

struct Converted {
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    Kit_ErrorStatus status = kitNoError;
};

Converted Convert(const std::vector<CgmRecord>& records, std::int32_t key)
{
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    Converted out;
    out.status = g5r_convert_cgm_body(*stream.reader, key, *out.body, out.report);
    return out;
}

template <class T>
std::vector<Kit_SmartPtr<T>> All(const Kit_Body& body)
{
    std::vector<Kit_SmartPtr<T>> out;
    for (std::uint32_t i = 0; i < body.GetEntities().size(); ++i) {
        const Kit_SmartPtr<Kit_TopologicalEntity>& entity = body.GetEntities()[i];
        if (entity && entity->IsKindOf(T::kClassId)) {
            out.push_back(Kit_SmartPtr<T>::CheckedCast(entity));
        }
    }
    return out;
}

// The faces of the body's first shell.
std::vector<Kit_SmartPtr<Kit_Face>> ShellFaces(const Kit_Body& body)
{
    std::vector<Kit_SmartPtr<Kit_Face>> out;
    for (const Kit_SmartPtr<Kit_Shell>& shell : All<Kit_Shell>(body)) {
        for (int f = 0; f < shell->GetNumFaces(kitShellBoundedFaces); ++f) {
            Kit_SmartPtr<Kit_Face> face;
            std::uint8_t orientation = 0;
            if (shell->GetFace(f, face, orientation, kitShellBoundedFaces) == kitNoError) {
                out.push_back(face);
            }
        }
    }
    return out;
}

std::vector<CgmRecord> Without(std::vector<CgmRecord> records, std::int32_t key)
{
    std::erase_if(records, [&](const CgmRecord& r) { return r.key == key; });
    return records;
}

std::vector<CgmRecord> WithData(std::vector<CgmRecord> records, std::int32_t key,
                                std::vector<std::uint8_t> data)
{
    for (CgmRecord& r : records) {
        if (r.key == key) r.data = std::move(data);
    }
    return records;
}

TEST(CgmGeomDecoderTest, CompressedSheetTakesAbsentValuesFromTheBoxAndFinRanges)
{
    // Every fin value left out: the lines come from the plane's box, the
    // edges' ends from the points at the start and end of each fin's range.
    using K = rivu_test::CgmSheetKeys;
    const double box[4] = {-2, 6, 1, 4};
    struct Case {
        const char* name;
        const double* box;
        double u0, u1, v0, v1;
    };
    const Case cases[] = {{"boxed plane", box, -2, 6, 1, 4},
                          {"default plane", nullptr, -1e7, 1e7, -1e7, 1e7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        const double height = 3.5;
        rivu_test::CgmTestStream stream =
            rivu_test::ReadCompressedObjects(rivu_test::CgmCompressedSheetRecords(c.box, height));
        Converted out;
        out.status = g5r_convert_cgm_body(*stream.reader, K::body, *out.body, out.report);
        ASSERT_EQ(out.status, kitNoError);
        EXPECT_EQ(out.report.facesDecoded, 1);
        EXPECT_EQ(out.report.facesRefused, 0);
        EXPECT_TRUE(out.report.diagnostics.empty()) << out.report.diagnostics[0].reason;
        // The edge ranges are the fins' ranges, read through the points.
        g5r_CgmGeomDecoder decoder(*stream.reader, *out.body, out.report);
        const double ranges[4][2] = {{c.u0, c.u1}, {c.v0, c.v1}, {-c.u1, -c.u0}, {-c.v1, -c.v0}};
        for (int k = 0; k < 4; ++k) {
            double range[2] = {0, 0};
            ASSERT_TRUE(decoder.EdgeRange(K::edge + k, K::fin + k, range)) << k;
            EXPECT_EQ(range[0], ranges[k][0]) << k;
            EXPECT_EQ(range[1], ranges[k][1]) << k;
        }
        // Four vertices at the box's corners, each where its two edges meet.
        const auto vertices = All<Kit_Vertex>(*out.body);
        ASSERT_EQ(vertices.size(), 4u);
        std::set<std::pair<double, double>> corners;
        for (const Kit_SmartPtr<Kit_Vertex>& vertex : vertices) {
            ASSERT_TRUE(vertex->HasPosition());
            const Kit_pnt& p = vertex->GetPosition();
            EXPECT_EQ(p.z, height);
            corners.insert({p.x, p.y});
        }
        EXPECT_EQ(corners, (std::set<std::pair<double, double>>{
                               {c.u0, c.v0}, {c.u1, c.v0}, {c.u1, c.v1}, {c.u0, c.v1}}));
        const auto edges = All<Kit_Edge>(*out.body);
        ASSERT_EQ(edges.size(), 4u);
        for (const Kit_SmartPtr<Kit_Edge>& edge : edges) {
            Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
            ASSERT_TRUE(curve);
            Kit_SmartPtr<Kit_Vertex> start, end;
            ASSERT_EQ(edge->GetStartVertex(start), kitNoError);
            ASSERT_EQ(edge->GetEndVertex(end), kitNoError);
            EXPECT_TRUE(curve->GetStartPoint().IsEqual(start->GetPosition(), 1e-9));
            EXPECT_TRUE(curve->GetEndPoint().IsEqual(end->GetPosition(), 1e-9));
        }
    }
}

TEST(CgmGeomDecoderTest, CurvesOnSurfacesMapTheirPCurveOverTheirRange)
{
    // On the plane z = 1.5 with the box u -2..6, v 1..4: curve 10 leaves
    // its range to the fin (v = v0, u over the box); the others bound it.
    using K = rivu_test::CgmSheetKeys;
    const double box[4] = {-2, 6, 1, 4};
    const std::vector<std::uint8_t> bounded = [] {
        rivu_test::CgmValues v(true, true);
        v.Byte(0x0f).Byte(0x84).Doubles({0.5, 3});
        return v.Take();
    }();
    struct Case {
        const char* name;
        std::vector<CgmRecord> extra;
        std::int32_t key;
        bool converted;
        Kit_pnt start, end;
    };
    const Case cases[] = {
        {"range of the fin", {}, K::curve, true, Kit_pnt(-2, 1, 1.5), Kit_pnt(6, 1, 1.5)},
        {"own range",
         {{192, 90, {K::fin}, bounded}},
         90,
         true,
         Kit_pnt(0.5, 1, 1.5),
         Kit_pnt(3, 1, 1.5)},
        {"over another curve on a surface",
         {{192, 90, {K::curve}, {0x0f, 0x87}}},
         90,
         true,
         Kit_pnt(-2, 1, 1.5),
         Kit_pnt(6, 1, 1.5)},
        {"over itself", {{192, 90, {90}, {0x0f, 0x87}}}, 90, false, Kit_pnt(), Kit_pnt()},
        {"over a point", {{192, 90, {K::point}, {0x0f, 0x87}}}, 90, false, Kit_pnt(), Kit_pnt()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        std::vector<CgmRecord> records = rivu_test::CgmCompressedSheetRecords(box, 1.5);
        records.insert(records.end(), c.extra.begin(), c.extra.end());
        rivu_test::CgmTestStream stream = rivu_test::ReadCompressedObjects(records);
        Converted out;
        out.status = g5r_convert_cgm_body(*stream.reader, c.key, *out.body, out.report);
        EXPECT_EQ(out.status == kitNoError, c.converted);
        if (!c.converted) {
            EXPECT_FALSE(out.report.diagnostics.empty());
            continue;
        }
        const auto edges = All<Kit_Edge>(*out.body);
        ASSERT_EQ(edges.size(), 1u);
        Kit_SmartPtr<Kit_Curve> curve = edges[0]->GetCurve(false);
        ASSERT_TRUE(curve);
        EXPECT_TRUE(curve->GetStartPoint().IsEqual(c.start, 1e-9));
        EXPECT_TRUE(curve->GetEndPoint().IsEqual(c.end, 1e-9));
    }
}

TEST(CgmGeomDecoderTest, EachBodyLeavesTheKernelBridgeAsASessionStartsIt)
{
    // A small surface held before the body, and the fine starting tolerance
    // it set: neither may reach the body's faces or what comes after.
    kit_iw_init_context();
    const double side = 0.2 / std::sqrt(2.0);
    kit_iw_hold_surface(Kit_SmartPtr<Kit_Surface>(surface_test::Bilinear(
        {0, 0, 0}, {0, side, 0}, {side, 0, 0}, {side, side, 0})));
    ASSERT_NEAR(kit_iw_curve_on_surface_tolerance(), 0.002, 1e-12);
    Converted c = Convert(rivu_test::CgmCubeRecords(3.0), CgmCubeKeys::body);
    EXPECT_EQ(c.report.facesDecoded, 6);
    EXPECT_NE(kit_iw_get_context(), nullptr);
    EXPECT_TRUE(kit_iw_state().heldSurface.IsNull());
    EXPECT_EQ(kit_iw_curve_on_surface_tolerance(), 0.01);
    kit_iw_release_globals();
}

TEST(CgmGeomDecoderTest, CubeSharesEdgesAndVertices)
{
    const double size = 2.0;
    Converted c = Convert(rivu_test::CgmCubeRecords(size), CgmCubeKeys::body);
    ASSERT_EQ(c.status, kitNoError);
    EXPECT_TRUE(c.report.diagnostics.empty()) << c.report.diagnostics[0].reason;
    EXPECT_EQ(c.report.facesDecoded, 6);
    ASSERT_EQ(c.body->GetNumLumps(), 1);
    const auto faces = ShellFaces(*c.body);
    ASSERT_EQ(faces.size(), 6u);

    const auto edges = All<Kit_Edge>(*c.body);
    ASSERT_EQ(edges.size(), 12u);
    for (const Kit_SmartPtr<Kit_Edge>& edge : edges) {
        EXPECT_EQ(edge->GetCoedgeIds().size(), 2u) << "an edge of a closed cube has two coedges";
        Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
        ASSERT_TRUE(curve);
        EXPECT_TRUE(curve->IsKindOf(Kit_Line::kClassId));
        Kit_SmartPtr<Kit_Vertex> start, end;
        ASSERT_EQ(edge->GetStartVertex(start), kitNoError);
        ASSERT_EQ(edge->GetEndVertex(end), kitNoError);
        EXPECT_TRUE(curve->GetStartPoint().IsEqual(start->GetPosition(), 1e-9));
        EXPECT_TRUE(curve->GetEndPoint().IsEqual(end->GetPosition(), 1e-9));
        EXPECT_NEAR((curve->GetEndPoint() - curve->GetStartPoint()).Norm(), size, 1e-9);
    }

    const auto vertices = All<Kit_Vertex>(*c.body);
    ASSERT_EQ(vertices.size(), 8u);
    std::set<std::tuple<double, double, double>> corners;
    for (const Kit_SmartPtr<Kit_Vertex>& vertex : vertices) {
        ASSERT_TRUE(vertex->HasPosition());
        const Kit_pnt& p = vertex->GetPosition();
        corners.insert({p.x, p.y, p.z});
        EXPECT_EQ(vertex->info()->GetId() - CgmCubeKeys::vertex,
                  static_cast<int>(p.x / size) + 2 * static_cast<int>(p.y / size) +
                      4 * static_cast<int>(p.z / size));
    }
    EXPECT_EQ(corners.size(), 8u);

    // Every coedge's p-curve, on its face's surface, runs along its edge.
    for (const Kit_SmartPtr<Kit_Coedge>& coedge : All<Kit_Coedge>(*c.body)) {
        Kit_SmartPtr<Kit_Face> face;
        Kit_SmartPtr<Kit_Edge> edge;
        ASSERT_EQ(coedge->GetFace(face), kitNoError);
        ASSERT_EQ(coedge->GetEdge(edge), kitNoError);
        Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
        Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
        ASSERT_TRUE(pcurve && curve);
        double t0 = 0, t1 = 0;
        pcurve->GetDomain(t0, t1);
        for (double t : {t0, 0.5 * (t0 + t1), t1}) {
            Kit_pnt uv, p;
            pcurve->EvaluatePoint(t, uv);
            face->GetSurface()->EvaluatePoint(uv.x, uv.y, p);
            double s = 0;
            Kit_pnt foot;
            ASSERT_EQ(curve->InvertPoint(p, s), kitNoError);
            curve->EvaluatePoint(s, foot);
            EXPECT_LT((foot - p).Norm(), 0.001) << "p-curve image off its edge";
        }
    }
}

// A vertex is where its edges' curves meet: a sense the edge record gets
// wrong (here every edge's) turns the edge, it does not move the corners.
TEST(CgmGeomDecoderTest, VerticesSitWhereTheirEdgesMeet)
{
    using K = CgmCubeKeys;
    std::vector<CgmRecord> records = rivu_test::CgmCubeRecords(2.0);
    for (std::int32_t e = 0; e < 12; ++e) {
        rivu_test::CgmValues sense;
        sense.Byte(0).Byte(0);
        records = WithData(records, K::edge + e, sense.Take());
    }
    Converted c = Convert(records, K::body);
    ASSERT_EQ(c.status, kitNoError);
    std::set<std::tuple<double, double, double>> corners;
    for (const Kit_SmartPtr<Kit_Vertex>& vertex : All<Kit_Vertex>(*c.body)) {
        ASSERT_TRUE(vertex->HasPosition());
        const Kit_pnt& p = vertex->GetPosition();
        corners.insert({p.x, p.y, p.z});
        EXPECT_EQ(vertex->info()->GetId() - K::vertex, static_cast<int>(p.x / 2) +
                                                           2 * static_cast<int>(p.y / 2) +
                                                           4 * static_cast<int>(p.z / 2));
    }
    EXPECT_EQ(corners.size(), 8u);
    for (const Kit_SmartPtr<Kit_Edge>& edge : All<Kit_Edge>(*c.body)) {
        Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
        Kit_SmartPtr<Kit_Vertex> start, end;
        ASSERT_TRUE(curve);
        ASSERT_EQ(edge->GetStartVertex(start), kitNoError);
        ASSERT_EQ(edge->GetEndVertex(end), kitNoError);
        EXPECT_TRUE(curve->GetStartPoint().IsEqual(start->GetPosition(), 1e-9));
        EXPECT_TRUE(curve->GetEndPoint().IsEqual(end->GetPosition(), 1e-9));
    }
}

// Distance from p to the curve over its trim, through 256 chords.
double DistanceToCurve(Kit_Curve& curve, const Kit_pnt& p)
{
    const double t0 = curve.GetStartParameter(), t1 = curve.GetEndParameter();
    double best = HUGE_VAL;
    Kit_pnt previous;
    for (int i = 0; i <= 256; ++i) {
        Kit_pnt q;
        curve.EvaluatePoint(t0 + (t1 - t0) * i / 256, q);
        if (i > 0) {
            const Kit_vec d = q - previous;
            const double s =
                std::clamp((p - previous).Dot(d) / std::max(d.SquareNorm(), 1e-300), 0.0, 1.0);
            best = std::min(best, (previous + d * s - p).Norm());
        }
        previous = q;
    }
    return best;
}

// A quarter cylinder over a quarter disc sharing one arc. The cylinder's u
// runs along the arc (angle times r); the edge's ends give parameters for
// one fin only, the other fin is trimmed where its image meets the edge.
TEST(CgmGeomDecoderTest, FinImagesLieOnTheirSharedEdge)
{
    using K = rivu_test::CgmArcKeys;
    const double r = 3.0, quarter = r * 1.5707963267948966, turn = 4 * quarter;
    struct Case {
        const char* name;
        bool lineListed;
        double lineRange[2];
        double circleRange[2];
        double circleScale = 1;
        rivu_test::CgmArcFin fin = rivu_test::CgmArcFin::circle;
        rivu_test::CgmArcSide side = rivu_test::CgmArcSide::cylinder;
    };
    const Case cases[] = {
        {"line listed, whole circle stored", true, {0, quarter}, {0, turn}},
        {"line listed, circle stored from its far side",
         true,
         {0, quarter},
         {quarter, quarter + turn}},
        {"circle listed, longer line stored", false, {-r, 2 * quarter}, {0, turn}},
        // One line fin serving several edges round the cylinder stores the
        // range of another of them.
        {"circle listed, line stored for the next quarter",
         false,
         {quarter, 2 * quarter},
         {0, turn}},
        {"circle listed, line stored a turn on", false, {turn, turn + quarter}, {0, turn}},
        // One fin of a closed curve serving both halves of a split edge
        // stores the other half's range.
        {"line listed, circle stored over the rest of the turn",
         true,
         {0, quarter},
         {quarter, turn}},
        {"line listed, spline over one turn stored over the rest of it",
         true,
         {0, quarter},
         {quarter, turn},
         1,
         rivu_test::CgmArcFin::hermite},
        // A surface built between curves stands a few ten-thousandths off
        // its edges.
        {"line listed, circle 3e-4 off the edge", true, {0, quarter}, {0, turn}, 1.0003},
        // A fillet along the arc, and the same fillet in a mirrored part:
        // its frame is left-handed and still turns from its first
        // direction towards its second, its profile towards its third.
        {"circle listed, torus",
         false,
         {0, quarter},
         {0, turn},
         1,
         rivu_test::CgmArcFin::circle,
         rivu_test::CgmArcSide::torus},
        {"circle listed, mirrored torus",
         false,
         {0, quarter},
         {0, turn},
         1,
         rivu_test::CgmArcFin::circle,
         rivu_test::CgmArcSide::mirroredTorus},
        {"line listed, mirrored torus",
         true,
         {0, quarter},
         {0, turn},
         1,
         rivu_test::CgmArcFin::circle,
         rivu_test::CgmArcSide::mirroredTorus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Converted out =
            Convert(rivu_test::CgmArcRecords(r, c.lineListed, c.lineRange, c.circleRange,
                                             c.circleScale, c.fin, c.side),
                    K::body);
        ASSERT_EQ(out.status, kitNoError);
        EXPECT_TRUE(out.report.diagnostics.empty()) << out.report.diagnostics[0].reason;
        EXPECT_EQ(out.report.facesDecoded, 2);
        const auto edges = All<Kit_Edge>(*out.body);
        ASSERT_EQ(edges.size(), 1u);
        Kit_SmartPtr<Kit_Curve> curve = edges[0]->GetCurve(false);
        ASSERT_TRUE(curve);
        // The arc from (r, 0, 0) to (0, r, 0) through its middle.
        const Kit_pnt a(r, 0, 0), b(0, r, 0), middle(r / std::sqrt(2.0), r / std::sqrt(2.0), 0);
        const Kit_pnt s = curve->GetStartPoint(), e = curve->GetEndPoint();
        EXPECT_TRUE((s.IsEqual(a, 1e-9) && e.IsEqual(b, 1e-9)) ||
                    (s.IsEqual(b, 1e-9) && e.IsEqual(a, 1e-9)))
            << "(" << s.x << " " << s.y << " " << s.z << ") to (" << e.x << " " << e.y << " " << e.z
            << ")";
        EXPECT_LT(DistanceToCurve(*curve, middle), 1e-3 * r);
        Kit_SmartPtr<Kit_Vertex> start, end;
        ASSERT_EQ(edges[0]->GetStartVertex(start), kitNoError);
        ASSERT_EQ(edges[0]->GetEndVertex(end), kitNoError);
        EXPECT_TRUE(start->GetPosition().IsEqual(s, 1e-9));
        EXPECT_TRUE(end->GetPosition().IsEqual(e, 1e-9));

        const auto coedges = All<Kit_Coedge>(*out.body);
        ASSERT_EQ(coedges.size(), 2u);
        for (const Kit_SmartPtr<Kit_Coedge>& coedge : coedges) {
            Kit_SmartPtr<Kit_Face> face;
            ASSERT_EQ(coedge->GetFace(face), kitNoError);
            Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
            ASSERT_TRUE(pcurve);
            const double t0 = pcurve->GetStartParameter(), t1 = pcurve->GetEndParameter();
            Kit_pnt ends[2];
            for (int i = 0; i <= 8; ++i) {
                Kit_pnt uv, p;
                pcurve->EvaluatePoint(t0 + (t1 - t0) * i / 8, uv);
                face->GetSurface()->EvaluatePoint(uv.x, uv.y, p);
                EXPECT_LT(DistanceToCurve(*curve, p), (c.circleScale - 1 + 1e-6) * r)
                    << "fin of face " << face->GetId() << " at " << i << "/8";
                if (i == 0) ends[0] = p;
                if (i == 8) ends[1] = p;
            }
            EXPECT_GT((ends[1] - ends[0]).Norm(), r) << "the fin covers the whole arc";
        }
    }
}

// An edge's curve is the image of one of its fins on that fin's face: it
// stays on the arc it stands for between the points sampled of it too,
// whichever fin makes it (the line on the cylinder, the circle on the
// plane). Straight between 33 samples, a quarter turn of radius 91.5
// strays 0.028 mm inside its arc, more than a 0.1 mm fillet beside it
// allows the host.
TEST(CgmGeomDecoderTest, EdgeCurvesStayOnTheirArcBetweenSamples)
{
    using K = rivu_test::CgmArcKeys;
    const double r = 91.5, quarter = r * std::numbers::pi / 2;
    const double lineRange[2] = {0, quarter}, circleRange[2] = {0, 4 * quarter};
    for (const bool lineListed : {true, false}) {
        SCOPED_TRACE(lineListed ? "made from the line" : "made from the circle");
        Converted out =
            Convert(rivu_test::CgmArcRecords(r, lineListed, lineRange, circleRange), K::body);
        ASSERT_EQ(out.status, kitNoError);
        const auto edges = All<Kit_Edge>(*out.body);
        ASSERT_EQ(edges.size(), 1u);
        Kit_SmartPtr<Kit_Curve> curve = edges[0]->GetCurve(false);
        ASSERT_TRUE(curve);
        const double t0 = curve->GetStartParameter(), t1 = curve->GetEndParameter();
        double worst = 0;
        for (int i = 0; i <= 1000; ++i) {
            Kit_pnt p;
            ASSERT_EQ(curve->EvaluatePoint(t0 + (t1 - t0) * i / 1000, p), kitNoError);
            worst = std::max({worst, std::fabs(std::hypot(p.x, p.y) - r), std::fabs(p.z)});
        }
        EXPECT_LT(worst, 1e-4);
    }
}

// An edge's curve is trimmed again to its vertices on its way to the host,
// and a vertex may lie a few thousandths off it (placed where a
// neighbouring edge's curve ends, inside the modeller's tolerance): then
// the trim falls back to the curve's own domain. The curve must therefore
// run over the edge only, however it is made. A spline fin on the plane
// that holds the whole turn, carried there whole, ran on past the quarter
// to the end of its turn (4.59 mm past its vertex on an R21 base plate's
// outline).
TEST(CgmGeomDecoderTest, EdgeCurvesEndAtVerticesBesideThem)
{
    using K = rivu_test::CgmArcKeys;
    using Fin = rivu_test::CgmArcFin;
    const double r = 91.5, quarter = r * std::numbers::pi / 2;
    const double lineRange[2] = {0, quarter}, turn[2] = {0, 4 * quarter};
    const double rest[2] = {quarter, 4 * quarter};
    struct Case {
        const char* name;
        bool lineListed;
        Fin fin;
        const double* circleRange;
    };
    const Case cases[] = {
        {"made from a NURBS fin over the whole turn", false, Fin::nurbs, turn},
        {"made from a spline fin over the whole turn", false, Fin::hermite, turn},
        {"made from a circle fin over the whole turn", false, Fin::circle, turn},
        {"made from the line, the NURBS fin storing the rest of the turn", true, Fin::nurbs, rest},
    };
    // Off the arc in its plane, past the inversion's reach.
    const double off = 0.002;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CgmRecord> records =
            rivu_test::CgmArcRecords(r, c.lineListed, lineRange, c.circleRange, 1, c.fin);
        // The plane's face first: its fin makes the edge's curve.
        for (CgmRecord& record : records) {
            if (record.key == K::shell)
                std::reverse(record.children.begin(), record.children.end());
        }
        Converted out = Convert(records, K::body);
        ASSERT_EQ(out.status, kitNoError);
        EXPECT_TRUE(out.report.diagnostics.empty()) << out.report.diagnostics[0].reason;
        const auto edges = All<Kit_Edge>(*out.body);
        ASSERT_EQ(edges.size(), 1u);
        Kit_SmartPtr<Kit_Vertex> start, end;
        ASSERT_EQ(edges[0]->GetStartVertex(start), kitNoError);
        ASSERT_EQ(edges[0]->GetEndVertex(end), kitNoError);
        ASSERT_TRUE(start && end && start->HasPosition() && end->HasPosition());
        const Kit_pnt a(r, 0, 0), b(0, r, 0);
        EXPECT_TRUE(
            (start->GetPosition().IsEqual(a, 1e-9) && end->GetPosition().IsEqual(b, 1e-9)) ||
            (start->GetPosition().IsEqual(b, 1e-9) && end->GetPosition().IsEqual(a, 1e-9)));
        for (const Kit_SmartPtr<Kit_Vertex>& vertex : {start, end}) {
            const Kit_pnt p = vertex->GetPosition();
            const double scale = (r + off) / std::hypot(p.x, p.y);
            vertex->SetPosition(Kit_pnt(p.x * scale, p.y * scale, p.z));
        }
        Kit_SmartPtr<Kit_Curve> trimmed = edges[0]->GetCurve(true);
        ASSERT_TRUE(trimmed);
        Kit_pnt s, e;
        ASSERT_EQ(trimmed->EvaluatePoint(trimmed->GetStartParameter(), s), kitNoError);
        ASSERT_EQ(trimmed->EvaluatePoint(trimmed->GetEndParameter(), e), kitNoError);
        const Kit_pnt from = start->GetPosition(), to = end->GetPosition();
        EXPECT_LT((s - from).Norm() + (e - to).Norm(), 4 * off)
            << "(" << s.x << " " << s.y << " " << s.z << ") to (" << e.x << " " << e.y << " " << e.z
            << ")";
    }
}

// A quintic Hermite p-curve reproduces any cubic exactly from its values
// and derivatives at the nodes, and is trimmed to its stored range.
TEST(CgmGeomDecoderTest, HermitePCurveFollowsItsNodes)
{
    // u = t, v = t^3 - t over nodes 0, 0.5, 2.
    std::vector<rivu_test::CgmHermiteNode> nodes;
    for (double t : {0.0, 0.5, 2.0})
        nodes.push_back({t, t, t * t * t - t, 1, 3 * t * t - 1, 0, 6 * t});
    const std::vector<CgmRecord> records = {
        {160, 7, {}, rivu_test::CgmHermite2DData(nodes, 0.25, 1.5)}};
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
    Kit_SmartPtr<Kit_Curve> curve = decoder.DecodePCurve(7);
    ASSERT_TRUE(curve);
    EXPECT_TRUE(report.diagnostics.empty());
    EXPECT_NEAR(curve->GetStartParameter(), 0.25, 1e-12);
    EXPECT_NEAR(curve->GetEndParameter(), 1.5, 1e-12);
    for (double t : {0.25, 0.4, 0.5, 0.9, 1.5}) {
        Kit_pnt p;
        ASSERT_EQ(curve->EvaluatePoint(t, p), kitNoError);
        EXPECT_NEAR(p.x, t, 1e-9) << t;
        EXPECT_NEAR(p.y, t * t * t - t, 1e-9) << t;
    }
    // The edge's ends trim it; ends that meet (a closed edge) leave it whole.
    const double ends[2] = {1.25, 0.5}, closed[2] = {0.75, 0.75};
    Kit_SmartPtr<Kit_Curve> trimmed = decoder.DecodePCurve(7, ends);
    Kit_SmartPtr<Kit_Curve> whole = decoder.DecodePCurve(7, closed);
    ASSERT_TRUE(trimmed && whole);
    EXPECT_NEAR(trimmed->GetStartParameter(), 0.5, 1e-12);
    EXPECT_NEAR(trimmed->GetEndParameter(), 1.25, 1e-12);
    EXPECT_NEAR(whole->GetStartParameter(), 0, 1e-12);
    EXPECT_NEAR(whole->GetEndParameter(), 2, 1e-12);
    // Nodes that do not increase make no curve, and say why.
    nodes[2].t = 0.5;
    rivu_test::CgmTestStream bad =
        rivu_test::ReadCgmObjects({{160, 7, {}, rivu_test::CgmHermite2DData(nodes, 0, 0.5)}});
    g5r_CgmConversionReport badReport;
    g5r_CgmGeomDecoder badDecoder(*bad.reader, *body, badReport);
    EXPECT_FALSE(badDecoder.DecodePCurve(7));
    ASSERT_EQ(badReport.diagnostics.size(), 1u);
    EXPECT_EQ(badReport.diagnostics[0].kind, g5r_CgmFailure::refusedGeometry);
}

// Surface references stand for their child; a set stands for its last
// child that decodes, an empty last child does not lose an earlier one.
TEST(CgmGeomDecoderTest, SurfaceReferencesStandForTheirChild)
{
    using K = CgmCubeKeys;
    constexpr std::int32_t reference = 200, set = 201, empty = 202, loop = 203;
    std::vector<CgmRecord> records = rivu_test::CgmCubeRecords();
    records.push_back({212, reference, {K::plane}, {}});
    records.push_back({242, empty, {}, {}});
    records.push_back({251, set, {reference, empty}, {}});
    records.push_back({244, loop, {loop}, {}});
    for (CgmRecord& r : records) {
        if (r.key == K::face) r.children[0] = set;
        if (r.key == K::face + 1) r.children[0] = loop;
    }
    Converted c = Convert(records, K::body);
    ASSERT_EQ(c.status, kitNoError);
    // The face on the set keeps the plane; the face on a reference to
    // itself has no surface and says so.
    EXPECT_EQ(c.report.facesDecoded, 5);
    EXPECT_EQ(c.report.facesRefused, 1);
    const auto faces = ShellFaces(*c.body);
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_TRUE(faces[0]->GetSurface());
    EXPECT_FALSE(faces[1]->GetSurface());
    std::set<std::int32_t> reported;
    for (const g5r_CgmDiagnostic& d : c.report.diagnostics) reported.insert(d.key);
    EXPECT_TRUE(reported.count(empty) == 1 && reported.count(loop) == 1);
    // Every edge of the face on the set still runs along its cube edge.
    for (const Kit_SmartPtr<Kit_Edge>& edge : All<Kit_Edge>(*c.body)) {
        Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
        ASSERT_TRUE(curve);
        EXPECT_NEAR((curve->GetEndPoint() - curve->GetStartPoint()).Norm(), 1.0, 1e-9);
    }
}

// Sets whose children are the set itself, twice over, end in bounded work:
// the face on them is refused and reported (it would take 2^32 visits).
TEST(CgmGeomDecoderTest, SetsOfThemselvesEndInBoundedWork)
{
    using K = CgmCubeKeys;
    constexpr std::int32_t set = 200;
    std::vector<CgmRecord> records = rivu_test::CgmCubeRecords();
    records.push_back({251, set, {set, set, set}, {}});
    for (CgmRecord& r : records) {
        if (r.key == K::face) r.children[0] = set;
    }
    Converted c = Convert(records, K::body);
    ASSERT_EQ(c.status, kitNoError);
    EXPECT_EQ(c.report.facesDecoded, 5);
    EXPECT_EQ(c.report.facesRefused, 1);
}

// A linear extrusion (210) sweeps its profile along its direction; the
// profile's parameter is offset + u * scale (the p-curves' map), so the kit
// surface itself runs over the profile's own parameter.
TEST(CgmGeomDecoderTest, ExtrusionSweepsItsProfile)
{
    constexpr std::int32_t profile = 1, extrusion = 2, point = 3;
    const double origin[3] = {1, 2, 0}, along[3] = {1, 0, 0};
    const auto extrusionData = [](double dx, double dy, double dz) {
        rivu_test::CgmValues v;
        v.Doubles({dx, dy, dz, 0, 5, 2, 1, 0, 4}).Int(0).Int(0);
        return v.Take();
    };
    const std::vector<CgmRecord> good = {
        {100, profile, {}, rivu_test::CgmLineData(origin, along, 0, 10)},
        {210, extrusion, {profile}, extrusionData(0, 0, 1)},
    };
    Converted c = Convert(good, extrusion);
    ASSERT_EQ(c.status, kitNoError);
    const auto faces = All<Kit_Face>(*c.body);
    ASSERT_EQ(faces.size(), 1u);
    Kit_SmartPtr<Kit_Surface> surface = faces[0]->GetSurface();
    ASSERT_TRUE(surface);
    Kit_pnt p;
    ASSERT_EQ(surface->EvaluatePoint(3, 2, p), kitNoError);
    EXPECT_NEAR((p - Kit_pnt(4, 2, 2)).Norm(), 0, 1e-9);

    const struct {
        const char* name;
        std::vector<CgmRecord> records;
    } bad[] = {
        {"no direction", {good[0], {210, extrusion, {profile}, extrusionData(0, 0, 0)}}},
        {"no profile", {{210, extrusion, {}, extrusionData(0, 0, 1)}}},
        {"profile not a curve",
         {{13, point, {}, {}}, {210, extrusion, {point}, extrusionData(0, 0, 1)}}},
        {"profile of itself", {{210, extrusion, {extrusion}, extrusionData(0, 0, 1)}}},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        Converted refused = Convert(b.records, extrusion);
        EXPECT_NE(refused.status, kitNoError);
        EXPECT_TRUE(All<Kit_Face>(*refused.body).empty());
    }
}

// The surface `key` of the records, with its parameter map and the report.
struct DecodedSurface {
    Kit_SmartPtr<Kit_Surface> surface;
    g5r_CgmParameterMap map;
    g5r_CgmConversionReport report;
};

DecodedSurface SurfaceOf(const std::vector<CgmRecord>& records, std::int32_t key)
{
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    DecodedSurface out;
    g5r_CgmGeomDecoder decoder(*stream.reader, *body, out.report);
    out.surface = decoder.DecodeSurface(key, &out.map);
    return out;
}

// An extrusion stores its profile's limits, counted span by span as points
// on curves count them. They may reach past the profile curve's own range:
// a wing's skin extruded from a spline that holds the whole section but is
// limited to its upper half, with faces on the lower half too. The surface
// runs over the limits.
TEST(CgmGeomDecoderTest, ExtrusionRunsOverItsStoredProfileLimits)
{
    constexpr std::int32_t plane = 1, spline = 2, wrapper = 3, extrusion = 4;
    // v = u^2 in the plane z = 0 over nodes 0, 1, 2, its stored range 0 .. 1.
    std::vector<rivu_test::CgmHermiteNode> nodes;
    for (double t : {0.0, 1.0, 2.0}) nodes.push_back({t, t, t * t, 1, 2 * t, 0, 2});
    const double origin[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    // No entries, the range 0 .. 1, a tolerance, and the closing integer.
    rivu_test::CgmValues onSurface;
    onSurface.Int(0).Doubles({0, 1, 1e-6}).Int(0);
    const std::vector<std::uint8_t> onSurfaceData = onSurface.Take();
    // Along z over 0 .. 5, the profile from 0 in span 1 to p1 in span1.
    const auto extrusionData = [](double p1, std::int32_t span1) {
        rivu_test::CgmValues values;
        values.Doubles({0, 0, 1, 0, 5, 1, 0, 0, p1}).Int(1).Int(span1);
        return values.Take();
    };
    const struct {
        const char* name;
        double p1;
        std::int32_t span1;
        double at;  // a profile parameter within the limits
    } cases[] = {
        {"limits past the profile's range", 1, 2, 1.5},
        {"limits at the profile's range", 1, 1, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CgmRecord> records = {
            {200, plane, {}, rivu_test::CgmPlaneData(origin, u, v)},
            {160, spline, {plane}, rivu_test::CgmHermite2DData(nodes, 0, 1, 0)},
            {192, wrapper, {spline}, onSurfaceData},
            {210, extrusion, {wrapper}, extrusionData(c.p1, c.span1)},
        };
        const DecodedSurface d = SurfaceOf(records, extrusion);
        ASSERT_TRUE(d.surface);
        EXPECT_TRUE(d.report.diagnostics.empty()) << d.report.diagnostics[0].reason;
        Kit_pnt p;
        ASSERT_EQ(d.surface->EvaluatePoint(d.map.uOffset + c.at * d.map.uScale, 2, p), kitNoError);
        EXPECT_NEAR((p - Kit_pnt(c.at, c.at * c.at, 2)).Norm(), 0, 1e-6)
            << p.x << " " << p.y << " " << p.z;
    }
}

// A surface of revolution (211): the stream keeps the profile's parameter in
// u and the angle in v, a full turn over v in (0, 2 pi n / m); the kit's
// surface has the angle in u. A line at distance 3 from the x axis turned
// about it gives a cylinder of radius 3.
TEST(CgmGeomDecoderTest, RevolutionTurnsItsProfileAboutItsAxis)
{
    constexpr std::int32_t profile = 1, revolution = 2;
    const double origin[3] = {0, 3, 0}, along[3] = {1, 0, 0};
    const auto revolutionData = [](double n, double m) {
        rivu_test::CgmValues v;
        v.Doubles({0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, -1e6, 1e6}).Int(0).Int(0);
        v.Doubles({n, m, 1, 0}).Int(0).Double(0);
        return v.Take();
    };
    const std::vector<CgmRecord> records = {
        {100, profile, {}, rivu_test::CgmLineData(origin, along, 0, 10)},
        {211, revolution, {profile}, revolutionData(3, 1)},
    };
    const DecodedSurface d = SurfaceOf(records, revolution);
    ASSERT_TRUE(d.surface) << (d.report.diagnostics.empty() ? "" : d.report.diagnostics[0].reason);
    EXPECT_TRUE(d.map.swap);
    EXPECT_NEAR(d.map.uScale, 1.0 / 3, 1e-12);
    // A quarter turn (v = 3 pi / 2 in the stream) at 4 along the profile.
    Kit_pnt p;
    ASSERT_EQ(d.surface->EvaluatePoint(std::numbers::pi / 2, 4, p), kitNoError);
    EXPECT_NEAR(p.x, 4, 1e-9);
    EXPECT_NEAR(std::hypot(p.y, p.z), 3, 1e-9);
    EXPECT_NEAR(std::fabs(p.z), 3, 1e-9);

    const std::vector<CgmRecord> flat = {records[0],
                                         {211, revolution, {profile}, revolutionData(0, 1)}};
    EXPECT_FALSE(SurfaceOf(flat, revolution).surface);
}

// A revolution whose profile is a space NURBS curve as 2011Spring writes it
// (a sextic with inner knots, as a real part's half-circle profile): the
// profile reads, so the surface and its faces have geometry. A profile
// that does not read leaves the surface out with the reason.
TEST(CgmGeomDecoderTest, RevolutionOfA2011SpringNurbsProfile)
{
    constexpr std::int32_t profile = 1, revolution = 2;
    // Collinear points: the sextic runs along y = 3 in the xy plane, x from
    // 0 to 4; 19 points for 5 knots (multiplicities 7, 4, 4, 4, 7).
    rivu_test::CgmNurbsCurve2011 curve;
    curve.degree = 6;
    curve.knots = {0, 0.25, 0.5, 0.75, 1};
    for (int i = 0; i < 19; ++i) curve.points.push_back({4.0 * i / 18, 3, 0});
    curve.k1 = 1;
    curve.k2 = 4;
    curve.d2 = 0.25;
    rivu_test::CgmValues turn;  // about the x axis, a full turn
    turn.Doubles({0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, -1e6, 1e6}).Int(0).Int(0);
    turn.Doubles({1, 1, 1, 0}).Int(0).Double(0);
    const std::vector<std::uint8_t> turnData = turn.Take();

    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects2011(
        {{130, profile, {}, rivu_test::CgmNurbsCurveData2011(curve)},
         {211, revolution, {profile}, turnData}});
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
    g5r_CgmParameterMap map;
    const Kit_SmartPtr<Kit_Surface> surface = decoder.DecodeSurface(revolution, &map);
    ASSERT_TRUE(surface) << (report.diagnostics.empty() ? "" : report.diagnostics[0].reason);
    EXPECT_TRUE(report.diagnostics.empty());
    // Every point lies on the cylinder of radius 3 about the x axis, within
    // the profile's x range.
    for (const double u : {0.3, 1.7, 4.0}) {
        for (const double v : {0.1, 0.5, 0.9}) {
            Kit_pnt p;
            ASSERT_EQ(surface->EvaluatePoint(u, v, p), kitNoError);
            EXPECT_NEAR(std::hypot(p.y, p.z), 3, 1e-9) << u << " " << v;
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 4 + 1e-9);
        }
    }

    // The same profile cut short of its last point does not read.
    std::vector<std::uint8_t> cut = rivu_test::CgmNurbsCurveData2011(curve);
    cut.resize(cut.size() - 60);
    rivu_test::CgmTestStream broken = rivu_test::ReadCgmObjects2011(
        {{130, profile, {}, cut}, {211, revolution, {profile}, turnData}});
    g5r_CgmConversionReport brokenReport;
    g5r_CgmGeomDecoder brokenDecoder(*broken.reader, *body, brokenReport);
    EXPECT_FALSE(brokenDecoder.DecodeSurface(revolution, &map));
    EXPECT_FALSE(brokenReport.diagnostics.empty());
}

// A ruled surface (243, or the older 240 without second derivatives) joins
// its two Hermite curves; the stream's v runs from w on the first to z on
// the second, so the fins' v is mapped onto the kit's 0..1. A fillet
// carrier (241) stands for its child 0.
TEST(CgmGeomDecoderTest, RuledSurfaceJoinsItsTwoCurves)
{
    constexpr std::int32_t ruled = 1, carrier = 2, plane = 3, older = 4;
    // Two straight curves along x, 4 apart in y and 1 in z, over t in [0, 2].
    const std::vector<rivu_test::CgmRuledNode> nodes = {
        {0, {0, 0, 0}, {1, 0, 0}, {0, 4, 1}, {1, 0, 0}},
        {1, {1, 0, 0}, {1, 0, 0}, {1, 4, 1}, {1, 0, 0}},
        {2, {2, 0, 0}, {1, 0, 0}, {2, 4, 1}, {1, 0, 0}}};
    const auto data = [&](double w, double z) {
        return rivu_test::CgmRuledSurfaceData(nodes, w, z, false);
    };
    const double origin[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const std::vector<CgmRecord> records = {
        {243, ruled, {}, data(1, 3)},
        {200, plane, {}, rivu_test::CgmPlaneData(origin, u, v)},
        {241, carrier, {ruled, plane, plane, plane, plane}, {}},
        {240, older, {}, rivu_test::CgmRuledSurface240Data(nodes, 1, 3)},
    };
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
    for (const std::int32_t key : {ruled, carrier, older}) {
        SCOPED_TRACE(key);
        g5r_CgmParameterMap map;
        Kit_SmartPtr<Kit_Surface> surface = decoder.DecodeSurface(key, &map);
        ASSERT_TRUE(surface) << (report.diagnostics.empty() ? "" : report.diagnostics[0].reason);
        // The stream's (1.5, 2): halfway between the curves.
        const double kitV = 2 * map.vScale + map.vOffset;
        EXPECT_NEAR(kitV, 0.5, 1e-12);
        Kit_pnt p;
        ASSERT_EQ(surface->EvaluatePoint(1.5, kitV, p), kitNoError);
        EXPECT_NEAR((p - Kit_pnt(1.5, 2, 0.5)).Norm(), 0, 1e-9);
    }
    EXPECT_TRUE(report.diagnostics.empty());

    // Curves at one v, and a break count the nodes do not match, are refused.
    std::vector<std::uint8_t> miscounted = data(1, 3);
    miscounted[0] = 2;
    for (const auto& [name, bad, kind] :
         {std::tuple{"one v", data(2, 2), g5r_CgmFailure::refusedGeometry},
          std::tuple{"miscounted", miscounted, g5r_CgmFailure::unreadable}}) {
        SCOPED_TRACE(name);
        rivu_test::CgmTestStream refused = rivu_test::ReadCgmObjects({{243, ruled, {}, bad}});
        g5r_CgmConversionReport why;
        g5r_CgmGeomDecoder refusing(*refused.reader, *body, why);
        EXPECT_FALSE(refusing.DecodeSurface(ruled));
        ASSERT_EQ(why.diagnostics.size(), 1u);
        EXPECT_EQ(why.diagnostics[0].kind, kind);
    }
}

// An edge end's parameter on a spline (160) counts from the start node of
// its span, in V5R19 streams (span base 0) as from 2011Spring: t 1.5 in span
// 2 of the nodes 0, 2, 5 is 3.5. A span the spline does not have, or an
// older head's span base other than 0, leaves the value as stored.
TEST(CgmGeomDecoderTest, EdgeEndsOnASplineCountFromTheirSpan)
{
    constexpr std::int32_t spline = 1, start = 2, end = 3, edge = 4, plane = 5;
    const double origin[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const std::vector<rivu_test::CgmHermiteNode> nodes = {
        {0, 0, 0, 1, 0, 0, 0}, {2, 2, 0, 1, 0, 0, 0}, {5, 5, 0, 1, 0, 0, 0}};
    // The earlier point on curves: a child count, then (t, span) per child.
    const auto olderPoint = [](double t, std::int32_t span) {
        rivu_test::CgmValues out;
        out.Tagged(1).Double(t).Int(span);
        return out.Take();
    };
    constexpr int kNoBase = -1;  // the 2011Spring head has none
    const struct {
        int base;
        std::int32_t span;
        double expected;
    } cases[] = {{kNoBase, 2, 3.5}, {kNoBase, 1, 1.5}, {kNoBase, 3, 1.5}, {kNoBase, 0, 1.5},
                 {0, 2, 3.5},       {0, 1, 1.5},       {0, 3, 1.5},       {1, 2, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << " span " << c.span);
        const bool r21 = c.base == kNoBase;
        const std::vector<CgmRecord> records = {
            {200, plane, {}, rivu_test::CgmPlaneData(origin, u, v)},
            {160,
             spline,
             {plane},
             r21 ? rivu_test::CgmHermite2DData2011(nodes, 0, 5)
                 : rivu_test::CgmHermite2DData(nodes, 0, 5, c.base)},
            {14,
             start,
             {spline},
             r21 ? rivu_test::CgmPointOnCurvesData2011({{0.5, 1}}) : olderPoint(0.5, 1)},
            {14,
             end,
             {spline},
             r21 ? rivu_test::CgmPointOnCurvesData2011({{1.5, c.span}}) : olderPoint(1.5, c.span)},
            {511, edge, {start, end}, {}},
        };
        rivu_test::CgmTestStream stream =
            r21 ? rivu_test::ReadCgmObjects2011(records) : rivu_test::ReadCgmObjects(records);
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
        double range[2] = {0, 0};
        ASSERT_TRUE(decoder.EdgeRange(edge, spline, range));
        EXPECT_EQ(range[0], 0.5);
        EXPECT_EQ(range[1], c.expected);
    }
}

// Surfaces over their child 0: an offset (215) moves the basis along its
// normal, the basis itself when the distance is 1e-10 or less; a
// transformed surface (246) places it, and a torus scaled alike in every
// direction keeps unit axes with the factor as scale. Both carry the
// basis's fin map; neither decodes without a basis.
TEST(CgmGeomDecoderTest, OffsetAndTransformedSurfacesPlaceTheirBasis)
{
    constexpr std::int32_t plane = 1, torus = 2, placed = 3;
    const double origin[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const auto offsetData = [](double distance) {
        rivu_test::CgmValues d;
        d.Doubles({distance, 0, 0, 0, 0});
        return d.Take();
    };
    const auto placementData = [](double s) {
        rivu_test::CgmValues d;
        d.Doubles({0, 0, 0, 0}).Int(0).Int(0).Int(0).Int(0);
        d.Doubles({s, 0, 0, 0, s, 0, 0, 0, s, 1, 0, 0});
        return d.Take();
    };
    rivu_test::CgmValues torusData;
    torusData.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 1});
    for (int i = 0; i < 11; ++i) torusData.Double(i < 9 ? 0 : 1);
    const Kit_pnt onPlane(0.5, 0.25, 0);
    const struct {
        const char* name;
        int type;
        std::int32_t basis;
        std::vector<std::uint8_t> data;
        int classId;
        Kit_pnt at;  // the surface at the plane's (0.5, 0.25)
    } cases[] = {
        {"offset", 215, plane, offsetData(2), Kit_OffsetSurface::kClassId, Kit_pnt(0.5, 0.25, 2)},
        {"no offset", 215, plane, offsetData(1e-11), Kit_PlaneSurface::kClassId, onPlane},
        {"placed", 246, plane, placementData(2), Kit_TransformedSurface::kClassId,
         Kit_pnt(2, 0.5, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({
            {200, plane, {}, rivu_test::CgmPlaneData(origin, u, v)},
            {c.type, placed, {c.basis}, c.data},
        });
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
        g5r_CgmParameterMap map;
        map.uScale = 7;
        Kit_SmartPtr<Kit_Surface> surface = decoder.DecodeSurface(placed, &map);
        ASSERT_TRUE(surface) << (report.diagnostics.empty() ? "" : report.diagnostics[0].reason);
        EXPECT_TRUE(surface->IsKindOf(c.classId));
        EXPECT_TRUE(map.IsIdentity());
        Kit_pnt p;
        ASSERT_EQ(surface->EvaluatePoint(0.5, 0.25, p), kitNoError);
        EXPECT_NEAR((p - c.at).Norm(), 0, 1e-9);
    }
    for (const double s : {2.0, 1.0}) {
        SCOPED_TRACE(s);
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({
            {204, torus, {}, torusData.Data()},
            {246, placed, {torus}, placementData(s)},
        });
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
        Kit_SmartPtr<Kit_Surface> surface = decoder.DecodeSurface(placed);
        ASSERT_TRUE(surface);
        const Kit_transfo t =
            Kit_SmartPtr<Kit_TransformedSurface>::CheckedCast(surface)->GetTransfo();
        EXPECT_EQ(t.GetScale(), s);
    }
    for (const int type : {215, 246}) {
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(
            {{type, placed, {}, type == 215 ? offsetData(2) : placementData(1)}});
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
        EXPECT_FALSE(decoder.DecodeSurface(placed)) << type;
    }
}

// An ellipse in a parameter plane (152): its parameter is the angle times
// sqrt(a^2 + b^2) times the stored scale; the trim is the edge's range when
// given, else its own. Radii that are not positive are refused.
TEST(CgmGeomDecoderTest, EllipsePCurveRunsOverItsScaledAngle)
{
    constexpr std::int32_t ellipse = 1;
    const double n = std::hypot(2.0, 1.0);
    const auto data = [](double a, double b, double angle, double t0, double t1, double s) {
        rivu_test::CgmValues v;
        v.Doubles({1, 1}).Int(0).Int(0).Doubles({a, b, angle, t0, t1, s, 0});
        return v.Take();
    };
    const double half = std::numbers::pi / 2;
    const double edge[2] = {0, half * n * 3};
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        const double* range;
        Kit_pnt start, end;
    } cases[] = {
        {"own range", data(2, 1, 0, 0, half * n * 3, 3), nullptr, Kit_pnt(3, 1, 0),
         Kit_pnt(1, 2, 0)},
        {"edge range", data(2, 1, 0, 5, 6, 3), edge, Kit_pnt(3, 1, 0), Kit_pnt(1, 2, 0)},
        {"turned a quarter", data(2, 1, half, 0, half * n, 1), nullptr, Kit_pnt(1, 3, 0),
         Kit_pnt(0, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({{152, ellipse, {}, c.data}});
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
        Kit_SmartPtr<Kit_Curve> curve = decoder.DecodePCurve(ellipse, c.range);
        ASSERT_TRUE(curve) << (report.diagnostics.empty() ? "" : report.diagnostics[0].reason);
        EXPECT_NEAR((curve->GetStartPoint() - c.start).Norm(), 0, 1e-9);
        EXPECT_NEAR((curve->GetEndPoint() - c.end).Norm(), 0, 1e-9);
    }
    rivu_test::CgmTestStream flat =
        rivu_test::ReadCgmObjects({{152, ellipse, {}, data(2, 0, 0, 0, 1, 1)}});
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder decoder(*flat.reader, *body, report);
    EXPECT_FALSE(decoder.DecodePCurve(ellipse));
}

// A derived curve (110) of mode 3 is its basis placed by a frame; other
// modes offset it, and a mode the layout does not know is refused.
TEST(CgmGeomDecoderTest, DerivedCurvePlacesItsBasis)
{
    constexpr std::int32_t basis = 1, derived = 2;
    const double origin[3] = {0, 0, 0}, along[3] = {1, 0, 0};
    const auto derivedData = [](std::int32_t mode) {
        rivu_test::CgmValues v;
        v.Doubles({0, 0}).Int(mode);
        v.Doubles({0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 0, 0});
        return v.Take();
    };
    const std::vector<CgmRecord> records = {
        {100, basis, {}, rivu_test::CgmLineData(origin, along, 0, 10)},
        {110, derived, {basis}, derivedData(3)},
    };
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
    Kit_SmartPtr<Kit_Curve> curve = decoder.DecodeSpaceCurve(derived);
    ASSERT_TRUE(curve) << (report.diagnostics.empty() ? "" : report.diagnostics[0].reason);
    // The basis's x runs along the frame's first axis from its origin.
    const Kit_pnt start = curve->GetStartPoint(), end = curve->GetEndPoint();
    EXPECT_NEAR((start - Kit_pnt(5, 0, 0)).Norm(), 0, 1e-9);
    EXPECT_NEAR((end - Kit_pnt(5, 10, 0)).Norm(), 0, 1e-9);

    for (const std::vector<CgmRecord>& bad :
         {std::vector<CgmRecord>{records[0], {110, derived, {basis}, derivedData(4)}},
          std::vector<CgmRecord>{{110, derived, {derived}, derivedData(3)}}}) {
        rivu_test::CgmTestStream refused = rivu_test::ReadCgmObjects(bad);
        g5r_CgmGeomDecoder refusing(*refused.reader, *body, report);
        EXPECT_FALSE(refusing.DecodeSpaceCurve(derived));
    }
}

// A 3D circle's stored range runs along its arc (times its scale k): the
// curve keeps the angles t k / r, and a range of more than a turn (or none)
// leaves it whole.
TEST(CgmGeomDecoderTest, SpaceCircleRangeRunsAlongTheArc)
{
    constexpr double pi = std::numbers::pi;
    const struct {
        const char* name;
        double radius, t0, t1, k;
        bool trimmed;
        double a0, a1;
    } cases[] = {
        {"quarter turn of radius 2", 2, 0, pi, 1, true, 0, pi / 2},
        {"from a start of radius 4", 4, 2 * pi, 4 * pi, 1, true, pi / 2, pi},
        {"scale 2", 2, 0, pi / 2, 2, true, 0, pi / 2},
        {"scale 0 taken as 1", 2, 0, pi, 0, true, 0, pi / 2},
        {"more than a turn", 1, 0, 7, 1, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::CgmValues circle;
        circle.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, c.radius, c.t0, c.t1, c.k, 0});
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({{101, 40, {}, circle.Data()}});
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
        Kit_SmartPtr<Kit_Curve> curve = decoder.DecodeSpaceCurve(40);
        ASSERT_TRUE(curve);
        if (!c.trimmed) {
            EXPECT_NEAR(curve->GetEndParameter() - curve->GetStartParameter(), 2 * pi, 1e-12);
            continue;
        }
        EXPECT_NEAR(curve->GetStartParameter(), c.a0, 1e-12);
        EXPECT_NEAR(curve->GetEndParameter(), c.a1, 1e-12);
        const Kit_pnt end = curve->GetEndPoint();
        EXPECT_NEAR(end.x, c.radius * std::cos(c.a1), 1e-12);
        EXPECT_NEAR(end.y, c.radius * std::sin(c.a1), 1e-12);
    }
}

// A point body: the free vertex (524) becomes a vertex of the wire shell at
// its point, given by coordinates (10) or on a surface (12, evaluated on
// the decoded surface); a vertex without a point is reported, not placed at
// the origin.
TEST(CgmGeomDecoderTest, FreeVertexIsAPointOfTheBody)
{
    constexpr std::int32_t where = 1, point = 2, vertex = 3, free = 4, body = 5, plane = 6;
    rivu_test::CgmValues coordinates;
    coordinates.Doubles({1, 2, 3});
    rivu_test::CgmValues uv;
    uv.Doubles({2, 3});
    const double origin[3] = {0, 0, 5}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const std::vector<CgmRecord> top =
        rivu_test::CgmFreeVertexBodyRecords({where, point, vertex, free, body});
    const struct {
        const char* name;
        std::vector<CgmRecord> geometry;
        bool placed;
        Kit_pnt at;
    } cases[] = {
        {"coordinates", {{10, where, {}, coordinates.Data()}}, true, Kit_pnt(1, 2, 3)},
        {"on a plane",
         {{200, plane, {}, rivu_test::CgmPlaneData(origin, u, v)}, {12, where, {plane}, uv.Data()}},
         true,
         Kit_pnt(2, 3, 5)},
        {"no point", {{12, where, {}, uv.Data()}}, false, Kit_pnt()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CgmRecord> records = c.geometry;
        records.insert(records.end(), top.begin(), top.end());
        Converted out = Convert(records, body);
        const auto vertices = All<Kit_Vertex>(*out.body);
        if (!c.placed) {
            EXPECT_TRUE(vertices.empty());
            ASSERT_EQ(out.report.diagnostics.size(), 1u);
            EXPECT_EQ(out.report.diagnostics[0].kind, g5r_CgmFailure::noVertexPoint);
            EXPECT_EQ(out.report.diagnostics[0].key, free);
            continue;
        }
        EXPECT_TRUE(out.report.diagnostics.empty());
        ASSERT_EQ(vertices.size(), 1u);
        ASSERT_TRUE(vertices[0]->HasPosition());
        EXPECT_NEAR((vertices[0]->GetPosition() - c.at).Norm(), 0, 1e-12);
    }
}

TEST(CgmGeomDecoderTest, BadFacesAreReportedAndTheRestSurvives)
{
    using K = CgmCubeKeys;
    const auto cube = rivu_test::CgmCubeRecords();
    struct Case {
        const char* name;
        std::vector<CgmRecord> records;
        int faces;  // faces in the shell
        g5r_CgmFailure kind;
        std::int32_t key;
        const char* reason = "";  // the start of the reported reason, when given
    };
    // The shell lists the senses of its first two faces only.
    rivu_test::CgmValues twoSenses, unknownKind;
    twoSenses.Tagged(0).Short(3).Short(1).Short(1);
    unknownKind.Tagged(0).Short(2);
    for (int face = 0; face < 6; ++face) unknownKind.Short(1);
    const std::vector<Case> cases = {
        {"fin missing", Without(cube, K::fin + 5), 5, g5r_CgmFailure::missingObject, K::fin + 5},
        {"fin cut short", WithData(cube, K::fin, {1, 2, 3}), 5, g5r_CgmFailure::unreadable, K::fin},
        {"fin of a type without conversion",
         [&] {
             auto r = cube;
             for (CgmRecord& x : r) {
                 if (x.key == K::fin + 9) x.type = 156;
             }
             return r;
         }(),
         5, g5r_CgmFailure::unsupportedType, K::fin + 9},
        // A face without its surface stays in the shell, reported.
        {"plane cut short", WithData(cube, K::plane + 2, {0, 0}), 6, g5r_CgmFailure::unreadable,
         K::plane + 2},
        {"loop flags cut short", WithData(cube, K::loop + 4, {0}), 5, g5r_CgmFailure::unreadable,
         K::loop + 4},
        // The faces stay, taken as forward, and each guess is reported.
        {"face senses cut short", WithData(cube, K::shell, twoSenses.Take()), 6,
         g5r_CgmFailure::unreadable, K::shell, "sense of face 2 (taken as forward): "},
        {"face senses of a kind not known", WithData(cube, K::shell, unknownKind.Take()), 6,
         g5r_CgmFailure::unreadable, K::shell, "sense of face 0 (taken as forward): kind 2"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Converted c = Convert(test.records, K::body);
        EXPECT_EQ(c.status, kitNoError);
        EXPECT_EQ(ShellFaces(*c.body).size(), static_cast<std::size_t>(test.faces));
        EXPECT_EQ(c.report.facesDecoded + c.report.facesRefused, 6);
        // Only the faces the shell does not hold count as left out.
        EXPECT_EQ(c.report.facesLeftOut, 6 - test.faces);
        bool found = false;
        for (const g5r_CgmDiagnostic& d : c.report.diagnostics) {
            found = found || (d.kind == test.kind && d.key == test.key &&
                              d.reason.rfind(test.reason, 0) == 0);
        }
        EXPECT_TRUE(found) << "no diagnostic of the expected kind for the key";
    }
}

// A free edge that lists its vertices first reaches its curve through its
// ends' point-on-curves objects; a curve on surfaces holding a space curve
// stands for it, else it is its p-curve's image; both trimmed to the
// parameters of the edge's ends.
TEST(CgmGeomDecoderTest, FreeEdgeFindsItsCurveThroughItsEnds)
{
    using K = CgmCubeKeys;
    constexpr std::int32_t edge = 300, onSurfaces = 301, line = 302, fin = 303, ends = 304;
    std::vector<CgmRecord> records = rivu_test::CgmCubeRecords();
    const double origin[3] = {1, 2, 3}, direction[3] = {0, 0, 2};
    records.push_back({100, line, {}, rivu_test::CgmLineData(origin, direction, -1e6, 1e6)});
    records.push_back({150, fin, {}, rivu_test::CgmLine2DData(0, 0, 1, 0, 0, 1)});
    records.push_back({192, onSurfaces, {fin, line}, {}});
    records.push_back({14, ends, {onSurfaces, line}, rivu_test::CgmPointOnCurvesData({0.5, 0.5})});
    records.push_back({14, ends + 1, {onSurfaces, line}, rivu_test::CgmPointOnCurvesData({2, 2})});
    records.push_back({511, edge, {K::vertex + 6, K::vertex + 7, ends, ends + 1}, {}});
    Converted wire = Convert(records, edge);
    EXPECT_EQ(wire.status, kitNoError);
    EXPECT_TRUE(wire.report.diagnostics.empty()) << wire.report.diagnostics[0].reason;
    const auto edges = All<Kit_Edge>(*wire.body);
    ASSERT_EQ(edges.size(), 1u);
    Kit_SmartPtr<Kit_Curve> curve = edges[0]->GetCurve(false);
    ASSERT_TRUE(curve);
    EXPECT_TRUE(curve->GetStartPoint().IsEqual(Kit_pnt(1, 2, 4), 1e-9));
    EXPECT_TRUE(curve->GetEndPoint().IsEqual(Kit_pnt(1, 2, 7), 1e-9));
    Kit_SmartPtr<Kit_Vertex> start;
    ASSERT_EQ(edges[0]->GetStartVertex(start), kitNoError);
    EXPECT_TRUE(start->GetPosition().IsEqual(Kit_pnt(1, 2, 4), 1e-9));

    // Without a space curve among its children, the curve on surfaces is
    // the image of its p-curve on the surface that p-curve names.
    constexpr std::int32_t drawn = 310, diagonal = 311, drawnEnds = 312, drawnEdge = 313;
    records.push_back({150, diagonal, {K::plane}, rivu_test::CgmLine2DData(0, 0, 1, 1, 0, 1)});
    records.push_back({192, drawn, {diagonal}, {}});
    for (int i = 0; i < 2; ++i) {
        records.push_back({14,
                           drawnEnds + 2 * i,
                           {drawn, diagonal},
                           rivu_test::CgmPointOnCurvesData({0.25 + 0.5 * i, 0.25 + 0.5 * i})});
    }
    records.push_back(
        {511, drawnEdge, {K::vertex + 4, K::vertex + 5, drawnEnds, drawnEnds + 2}, {}});
    Converted image = Convert(records, drawnEdge);
    EXPECT_EQ(image.status, kitNoError);
    EXPECT_TRUE(image.report.diagnostics.empty()) << image.report.diagnostics[0].reason;
    const auto drawnEdges = All<Kit_Edge>(*image.body);
    ASSERT_EQ(drawnEdges.size(), 1u);
    Kit_SmartPtr<Kit_Curve> onPlane = drawnEdges[0]->GetCurve(false);
    ASSERT_TRUE(onPlane);
    EXPECT_TRUE(onPlane->GetStartPoint().IsEqual(Kit_pnt(0.25, 0.25, 0), 1e-9));
    EXPECT_TRUE(onPlane->GetEndPoint().IsEqual(Kit_pnt(0.75, 0.75, 0), 1e-9));
}

TEST(CgmGeomDecoderTest, ObjectsThatAreNotBodies)
{
    using K = CgmCubeKeys;
    const auto cube = rivu_test::CgmCubeRecords();
    // A free edge is a wire body with its line.
    Converted wire = Convert(cube, K::edge);
    EXPECT_EQ(wire.status, kitNoError);
    ASSERT_EQ(wire.body->GetNumShells() + wire.body->GetNumLumps(), 1);
    EXPECT_EQ(All<Kit_Edge>(*wire.body).size(), 1u);

    // A lone face is a sheet body with one face.
    Converted sheet = Convert(cube, K::face + 3);
    EXPECT_EQ(sheet.status, kitNoError);
    EXPECT_EQ(ShellFaces(*sheet.body).size(), 1u);
    EXPECT_EQ(All<Kit_Edge>(*sheet.body).size(), 4u);

    // No children: null pointer. A type without conversion is reported,
    // not handed back as an empty success.
    EXPECT_EQ(Convert(cube, K::point).status, kitErrorNullPointer);
    EXPECT_EQ(Convert(cube, 9999).status, kitErrorNullPointer);
    Converted loop = Convert(cube, K::loop);
    EXPECT_EQ(loop.status, kitErrorNotYetImplemented);
    ASSERT_EQ(loop.report.diagnostics.size(), 1u);
    EXPECT_EQ(loop.report.diagnostics[0].kind, g5r_CgmFailure::unsupportedType);
}

// A face converted on its own is a sheet body; without its surface it stays
// there marked, with a loop that fails it is left out, its status saying why.
TEST(CgmGeomDecoderTest, LoneFaceKeepsOrRefusesItselfWithItsStatus)
{
    using K = CgmCubeKeys;
    const auto cube = rivu_test::CgmCubeRecords();
    struct Case {
        const char* name;
        std::vector<CgmRecord> records;
        std::size_t faces;
        int status;
    };
    const Case cases[] = {
        {"whole", cube, 1, 0},  // its status is not looked at
        {"without surface", Without(cube, K::plane + 3), 1, 215},
        {"without a fin", Without(cube, K::fin + 12), 0, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Converted sheet = Convert(c.records, K::face + 3);
        EXPECT_EQ(sheet.status, kitNoError);
        EXPECT_EQ(ShellFaces(*sheet.body).size(), c.faces);
        const auto faces = All<Kit_Face>(*sheet.body);
        ASSERT_EQ(faces.size(), 1u);
        if (c.status == 0) continue;
        EXPECT_EQ(faces[0]->GetStatus(), c.status);
        EXPECT_EQ(sheet.body->GetStatus(), c.status);
    }
}

TEST(CgmGeomNurbsTest, KnotExpansionChecksEveryCount)
{
    struct Case {
        const char* name;
        std::vector<double> knots;
        std::vector<std::int32_t> multiplicities;
        int degree;
        int points;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"clamped cubic", {0, 1, 2}, {4, 1, 4}, 3, 5, true},
        {"multiplicity above the degree", {0, 1}, {5, 4}, 3, 5, false},
        // 260 would wrap to 4 in a byte and pass the sum check.
        {"multiplicity beyond a byte", {0, 1, 2}, {4, 260, 4}, 3, 5, false},
        {"counts do not sum", {0, 1}, {4, 4}, 3, 5, false},
        {"decreasing knots", {0, 2, 1}, {4, 1, 4}, 3, 5, false},
        {"unpaired", {0, 1}, {4}, 3, 0, false},
        {"degree zero", {0, 1}, {1, 1}, 0, 1, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<double> out;
        std::string why;
        EXPECT_EQ(g5r_cgm_expand_knots(test.knots, test.multiplicities, test.degree, test.points,
                                       out, why),
                  test.ok);
        if (test.ok) {
            EXPECT_EQ(out.size(), static_cast<std::size_t>(test.points + test.degree + 1));
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

}  // namespace
