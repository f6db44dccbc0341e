// The direct road from CGM objects to a Kit_Body: the cube's topology is
// shared the way the stream shares it, geometry lands where the records put
// it, and every object that cannot be converted is reported while the rest
// of the body survives.
#include "kit/cgm/g5r_cgm_geom_decoder.h"

#include <gtest/gtest.h>

#include <set>

#include "kit/cgm/g5r_cgm_geom_nurbs.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_line.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/model/kit_volume.h"
#include "kit/surfaces/kit_surface.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_compressed_writer.h"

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
            EXPECT_EQ(curve->InvertPoint(p, s), kitNoError) << "p-curve image off its edge";
        }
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
    };
    const std::vector<Case> cases = {
        {"fin missing", Without(cube, K::fin + 5), 5, g5r_CgmFailure::missingObject, K::fin + 5},
        {"fin cut short", WithData(cube, K::fin, {1, 2, 3}), 5, g5r_CgmFailure::unreadable, K::fin},
        {"fin of a type without conversion",
         [&] {
             auto r = cube;
             for (CgmRecord& x : r) {
                 if (x.key == K::fin + 9) x.type = 153;
             }
             return r;
         }(),
         5, g5r_CgmFailure::unsupportedType, K::fin + 9},
        // A face without its surface stays in the shell, reported.
        {"plane cut short", WithData(cube, K::plane + 2, {0, 0}), 6, g5r_CgmFailure::unreadable,
         K::plane + 2},
        {"loop flags cut short", WithData(cube, K::loop + 4, {0}), 5, g5r_CgmFailure::unreadable,
         K::loop + 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Converted c = Convert(test.records, K::body);
        EXPECT_EQ(c.status, kitNoError);
        EXPECT_EQ(ShellFaces(*c.body).size(), static_cast<std::size_t>(test.faces));
        EXPECT_EQ(c.report.facesDecoded + c.report.facesRefused, 6);
        bool found = false;
        for (const g5r_CgmDiagnostic& d : c.report.diagnostics) {
            found = found || (d.kind == test.kind && d.key == test.key);
        }
        EXPECT_TRUE(found) << "no diagnostic of the expected kind for the key";
    }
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
        Kit_tab<double> out;
        std::string why;
        EXPECT_EQ(g5r_cgm_expand_knots(test.knots, test.multiplicities, test.degree, test.points,
                                       out, why),
                  test.ok);
        if (test.ok) {
            EXPECT_EQ(out.size(), static_cast<std::uint32_t>(test.points + test.degree + 1));
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

}  // namespace
