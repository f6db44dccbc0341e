// Vertices of the direct road sit where the curves of their edges meet,
// for the free edges of a wire body as for the edges of faces, whatever
// the direction each curve runs in and whatever sense its edge stores.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_line.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_vertex.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "tests/support/cgm_body_writer.h"

namespace {

using rivu_test::CgmRecord;
using rivu_test::CgmValues;

constexpr std::int32_t kBody = 1, kWire = 2, kVertex = 10, kPoint = 20, kCurve = 30, kEdge = 40;

// A vertex and its point (positions come from the curves).
void AddVertex(std::vector<CgmRecord>& records, std::int32_t i)
{
    CgmValues vertex;
    vertex.Tagged(0);
    records.push_back({13, kPoint + i, {}, {}});
    records.push_back({510, kVertex + i, {kPoint + i}, vertex.Take()});
}

// A free edge from vertex a to vertex b over the curve, its record's
// sense byte 1 (along the curve) or 2 (against it).
void AddEdge(std::vector<CgmRecord>& records, std::int32_t i, std::int32_t a, std::int32_t b,
             bool along)
{
    CgmValues sense;
    sense.Byte(along ? 1 : 2);
    records.push_back({511, kEdge + i, {kCurve + i, kVertex + a, kVertex + b}, sense.Take()});
}

// The body of one wire holding the edges 0 .. count - 1.
void AddWireBody(std::vector<CgmRecord>& records, std::int32_t count)
{
    std::vector<std::int32_t> edges;
    for (std::int32_t i = 0; i < count; ++i) edges.push_back(kEdge + i);
    records.push_back({502, kWire, edges, {}});
    CgmValues body;
    body.Int(1).Byte(0).Short(0);
    records.push_back({500, kBody, {kWire}, body.Take()});
}

struct Decoded {
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
};

Decoded Decode(const std::vector<CgmRecord>& records)
{
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    Decoded out;
    EXPECT_EQ(g5r_convert_cgm_body(*stream.reader, kBody, *out.body, out.report), kitNoError);
    return out;
}

// Every edge of the body starts at its start vertex and ends at its end
// vertex; each vertex (by its key) at its expected place.
void ExpectVerticesOnCurveEnds(const Kit_Body& body, const std::vector<Kit_pnt>& expected)
{
    int edges = 0;
    for (std::uint32_t i = 0; i < body.GetEntities().size(); ++i) {
        const auto& entity = body.GetEntities()[i];
        if (entity && entity->IsKindOf(Kit_Vertex::kClassId)) {
            Kit_SmartPtr<Kit_Vertex> vertex = Kit_SmartPtr<Kit_Vertex>::CheckedCast(entity);
            const auto index = static_cast<std::size_t>(vertex->info()->GetId() - kVertex);
            ASSERT_LT(index, expected.size());
            ASSERT_TRUE(vertex->HasPosition());
            EXPECT_TRUE(vertex->GetPosition().IsEqual(expected[index], 1e-9)) << "vertex " << index;
        }
        if (!entity || !entity->IsKindOf(Kit_Edge::kClassId)) continue;
        ++edges;
        Kit_SmartPtr<Kit_Edge> edge = Kit_SmartPtr<Kit_Edge>::CheckedCast(entity);
        Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
        Kit_SmartPtr<Kit_Vertex> start, end;
        ASSERT_TRUE(curve);
        ASSERT_EQ(edge->GetStartVertex(start), kitNoError);
        ASSERT_EQ(edge->GetEndVertex(end), kitNoError);
        EXPECT_TRUE(curve->GetStartPoint().IsEqual(start->GetPosition(), 1e-9))
            << "edge " << edge->info()->GetId();
        EXPECT_TRUE(curve->GetEndPoint().IsEqual(end->GetPosition(), 1e-9))
            << "edge " << edge->info()->GetId();
    }
    EXPECT_GT(edges, 0);
}

// A square of four free edges, edge k from vertex k to vertex k + 1. A
// curve may run against its edge (its record says so, or says wrongly that
// it does not): the vertices stay at the corners where the curves meet.
TEST(CgmGeomEdgesTest, FreeEdgesMeetAtTheirCorners)
{
    const std::array<Kit_pnt, 4> corner = {Kit_pnt(0, 0, 0), Kit_pnt(2, 0, 0), Kit_pnt(2, 2, 0),
                                           Kit_pnt(0, 2, 0)};
    struct Case {
        const char* name;
        std::array<bool, 4> against;  // the curve runs from vertex k + 1 to k
        std::array<bool, 4> stored;   // the edge record says it runs along
    };
    const Case cases[] = {
        {"every curve along its edge", {false, false, false, false}, {true, true, true, true}},
        {"every curve against its edge", {true, true, true, true}, {false, false, false, false}},
        {"mixed senses", {true, false, true, false}, {false, true, false, true}},
        {"senses stored wrongly", {true, false, false, true}, {true, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CgmRecord> records;
        for (std::int32_t k = 0; k < 4; ++k) {
            const Kit_pnt& from = corner[c.against[k] ? (k + 1) % 4 : k];
            const Kit_pnt& to = corner[c.against[k] ? k : (k + 1) % 4];
            const double origin[3] = {from.x, from.y, from.z};
            const double direction[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
            records.push_back(
                {100, kCurve + k, {}, rivu_test::CgmLineData(origin, direction, 0, 1)});
            AddVertex(records, k);
            AddEdge(records, k, k, (k + 1) % 4, c.stored[k]);
        }
        AddWireBody(records, 4);
        Decoded d = Decode(records);
        EXPECT_TRUE(d.report.diagnostics.empty());
        ExpectVerticesOnCurveEnds(*d.body, {corner.begin(), corner.end()});
    }
}

// Two half circles between the same two vertices meet at both of them
// equally well: each vertex takes the end its edges' stored senses give,
// not one place for both.
TEST(CgmGeomEdgesTest, HalvesOfACircleKeepTwoVertices)
{
    constexpr double r = 3, pi = std::numbers::pi;
    struct Case {
        const char* name;
        double start[2];  // each half's angle range
        bool along[2];
    };
    const Case cases[] = {
        {"both halves along their edges", {0, pi}, {true, true}},
        {"the second half against its edge", {0, pi}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CgmRecord> records;
        for (std::int32_t k = 0; k < 2; ++k) {
            CgmValues circle;
            circle.Doubles({1, 2, 0, 1, 0, 0, 0, 1, 0});  // centre, first and second axes
            // The range runs along the arc.
            circle.Doubles({r, r * c.start[k], r * (c.start[k] + pi), 1, 0});
            records.push_back({101, kCurve + k, {}, circle.Take()});
            AddVertex(records, k);
        }
        // Edge 0 from vertex 0 to 1 over the upper half; edge 1 over the
        // lower half, from 1 back to 0 (or stored from 0 to 1, against it).
        AddEdge(records, 0, 0, 1, c.along[0]);
        if (c.along[1]) {
            AddEdge(records, 1, 1, 0, true);
        } else {
            AddEdge(records, 1, 0, 1, false);
        }
        AddWireBody(records, 2);
        Decoded d = Decode(records);
        EXPECT_TRUE(d.report.diagnostics.empty());
        ExpectVerticesOnCurveEnds(*d.body, {Kit_pnt(1 + r, 2, 0), Kit_pnt(1 - r, 2, 0)});
    }
}

// An edge's curve is its fin's image over the fin's parameter: it ends where
// the fin does, also when the fin's range rounds (t0 + (t1 - t0) is not t1
// for this range), and follows the image between.
TEST(CgmGeomEdgesTest, ImageOfAFinEndsWhereTheFinDoes)
{
    Kit_SmartPtr<Kit_Surface> cylinder = Kit_CylindricalSurface::Create(
        Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 6.75, Kit_vec(0, 1, 0));
    ASSERT_TRUE(cylinder);
    const double ranges[][2] = {{-1.5707963267948966, 7.89492e-16}, {0.1, 0.7}, {-2, 3}};
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({});
    for (const auto& range : ranges) {
        SCOPED_TRACE(range[0]);
        Kit_SmartPtr<Kit_Curve> fin = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_vec(1, 0.5, 0));
        ASSERT_EQ(fin->SetTrimParameters(range[0], range[1]), kitNoError);
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
        Kit_SmartPtr<Kit_Curve> image = decoder.MapPCurve(cylinder, fin);
        ASSERT_TRUE(image);
        for (const bool end : {false, true}) {
            Kit_pnt uv, expected, atParameter;
            ASSERT_EQ(fin->EvaluatePoint(range[end ? 1 : 0], uv), kitNoError);
            ASSERT_EQ(cylinder->EvaluatePoint(uv.x, uv.y, expected), kitNoError);
            const double t = end ? image->GetEndParameter() : image->GetStartParameter();
            ASSERT_EQ(image->EvaluatePoint(t, atParameter), kitNoError);
            EXPECT_TRUE(atParameter.IsEqual(expected, 1e-9)) << (end ? "end" : "start");
            EXPECT_TRUE(
                (end ? image->GetEndPoint() : image->GetStartPoint()).IsEqual(expected, 1e-9));
        }
        // Any parameter from start to end stays on the cylinder within 1e-4
        // (chords through 33 samples stray by their sag, 0.02 here) and at
        // the fin's point there.
        const double t0 = image->GetStartParameter(), t1 = image->GetEndParameter();
        for (int i = 0; i <= 200; ++i) {
            const double t = t0 + (t1 - t0) * (i + 0.37) / 201;
            Kit_pnt p, uv, want;
            ASSERT_EQ(image->EvaluatePoint(t, p), kitNoError);
            ASSERT_EQ(fin->EvaluatePoint(t, uv), kitNoError);
            ASSERT_EQ(cylinder->EvaluatePoint(uv.x, uv.y, want), kitNoError);
            EXPECT_NEAR(std::hypot(p.x, p.y), 6.75, 1e-4) << i;
            EXPECT_LE((p - want).Norm(), 1e-4) << i;
        }
    }
}

}  // namespace
