/*
 * Builds piping runs by hand and checks what the body builder and the feature builder make of
 * them, then checks the entry functions that look runs up by object id. RunFixture links nodes and
 * segments, has g5r_routable_run_is_closed work out the start node, and supplies node positions
 * through a callback; both builders take the run, an output handle and that callback. The last two
 * tests bypass the fixture and plant runs in the shared g5r_routable_state, which
 * g5r_piping_release empties. Reports go to the shared kit_reading_diagnostics, cleared again
 * after a builder was made to fail.
 */
#include "kit/assembly/g5r_piping_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_feat_records.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "tests/support/spec_objects_builder.h"

namespace {

// A run built by hand: nodes at given points, segments between consecutive
// nodes (closing back to the first for a ring), one section for all.
class RunFixture {
public:
    // Takes one radius per point, since radii is indexed alongside points. Node keys count from
    // 100 and segment keys from 200, so a point index plus 100 is the key the position callback
    // looks up. The section is shared by the segments and may be null.
    RunFixture(const std::vector<Kit_pnt>& points, const std::vector<double>& radii, bool ring,
               std::unique_ptr<g5r_RoutableSection> section, int display)
        : m_section(std::move(section))
    {
        for (std::size_t i = 0; i < points.size(); ++i) {
            m_nodes.push_back(std::make_unique<g5r_RoutableNode>(std::uint32_t(100 + i)));
            m_nodes.back()->m_turnRadius = radii[i];
            m_positions[std::uint32_t(100 + i)] = points[i];
        }
        // Four points give three segments when open and four as a ring; the modulo below then
        // links the last segment from node 3 back to node 0.
        const std::size_t count = ring ? points.size() : points.size() - 1;
        for (std::size_t i = 0; i < count; ++i) {
            auto s = std::make_unique<g5r_RoutableSegment>(std::uint32_t(200 + i));
            g5r_RoutableNode* a = m_nodes[i].get();
            g5r_RoutableNode* b = m_nodes[(i + 1) % points.size()].get();
            s->m_firstNode = a;
            s->m_secondNode = b;
            s->m_section = m_section.get();
            // A segment is its first node's second segment and its second node's first segment. In
            // an open run this leaves the outer link of both end nodes unassigned here.
            a->m_secondSegment = s.get();
            b->m_firstSegment = s.get();
            // The run gets the raw pointer before ownership moves into m_segments; after the move,
            // s is null.
            run.m_segments.push_back(s.get());
            m_segments.push_back(std::move(s));
        }
        run.m_displayMode = display;
        bool closed = false;
        // Runs after the links are complete because the answer depends on them. It receives the
        // run's start node and the closed flag as outputs, so the fixture does not itself decide
        // from which end the walk starts.
        g5r_routable_run_is_closed(m_nodes.front().get(), run.m_startNode, closed);
        run.m_closed = closed ? 1 : 0;
    }

    g5r_PipingPositions Positions()
    {
        // Captures this, so the callback must not outlive the fixture. A key without a position
        // answers -1001 and leaves out unchanged.
        return [this](std::uint32_t key, Kit_pnt& out) {
            auto it = m_positions.find(key);
            if (it == m_positions.end()) return -1001;
            out = it->second;
            return 0;
        };
    }
    // Drops the position but keeps the node linked, so a builder meets the node and then fails to
    // place it.
    void Forget(std::size_t node) { m_positions.erase(std::uint32_t(100 + node)); }

    g5r_Piping run;

private:
    std::unique_ptr<g5r_RoutableSection> m_section;
    std::vector<std::unique_ptr<g5r_RoutableNode>> m_nodes;
    std::vector<std::unique_ptr<g5r_RoutableSegment>> m_segments;
    std::map<std::uint32_t, Kit_pnt> m_positions;
};

std::unique_ptr<g5r_RoutableSection> Round(double diameter)
{
    auto s = std::make_unique<g5r_RoutableRoundSection>(300);
    s->m_outsideSize = diameter;
    return s;
}

struct Counts {
    int faces = 0;
    int wires = 0;
};

Counts Count(const Kit_Body& body)
{
    Counts c;
    Kit_SmartPtr<Kit_Shell> shell;
    if (body.GetNumShells() > 0 && body.GetShell(0, shell) == kitNoError) {
        c.faces = shell->GetNumFaces(kitShellBoundedFaces);
        c.wires = shell->GetNumWireframeFaces();
    }
    return c;
}

const double kNone = -1.0;

}  // namespace

TEST(PipingRunBody, PiecesPerDisplayModeSectionAndTurnRadius)
{
    // An L of two 100 segments; a U of three; faces come in halves (two per
    // tube piece). The end node has no turn radius, so the last piece is a
    // centre line also in tube mode.
    const std::vector<Kit_pnt> l = {{100, 0, 0}, {0, 0, 0}, {0, 100, 0}};
    const std::vector<Kit_pnt> u = {{100, 0, 0}, {0, 0, 0}, {0, 100, 0}, {100, 100, 0}};
    auto rect = [] {
        auto s = std::make_unique<g5r_RoutableRectSection>(301);
        s->m_outsideSize = 20;
        return std::unique_ptr<g5r_RoutableSection>(std::move(s));
    };
    struct Case {
        const char* what;
        std::vector<Kit_pnt> points;
        std::vector<double> radii;
        std::unique_ptr<g5r_RoutableSection> section;
        int display;
        Counts expected;
    };
    // In tube mode the counts fit a rule by the node a piece ends at: with a turn radius there a
    // round section gives a tube, without one a line. That is why radius 500, whose tangent points
    // would lie 500 along segments of 100, loses its bend but still has a tube for the first
    // segment: 2 faces, 1 wire. The U has straight, bent, straight and bent tubes and then a line:
    // 4 x 2 faces, 1 wire.
    Case cases[] = {
        {"sharp middle node, tube mode: two centre lines",
         l,
         {kNone, kNone, kNone},
         Round(20),
         g5r_kPipingTube,
         {0, 2}},
        {"bent middle node, tube mode: straight, bent, straight tube; last piece a line",
         l,
         {kNone, 50, kNone},
         Round(20),
         g5r_kPipingTube,
         {4, 1}},
        {"bent middle node, centre-line mode: line, arc, line",
         l,
         {kNone, 50, kNone},
         Round(20),
         g5r_kPipingCentreLine,
         {0, 3}},
        {"rectangular section in tube mode: centre lines only",
         l,
         {kNone, 50, kNone},
         rect(),
         g5r_kPipingTube,
         {0, 3}},
        {"two bends of a U", u, {kNone, 20, 20, kNone}, Round(10), g5r_kPipingTube, {8, 1}},
        {"bend too wide for its segments: a sharp straight tube, then the last line",
         l,
         {kNone, 500, kNone},
         Round(20),
         g5r_kPipingTube,
         {2, 1}},
    };
    // Not const, because the section is moved out of the case into the fixture, which owns it from
    // then on.
    for (Case& c : cases) {
        RunFixture f(c.points, c.radii, false, std::move(c.section), c.display);
        Kit_SmartPtr<Kit_Body> body;
        g5r_piping_build_body(f.run, body, f.Positions());
        ASSERT_TRUE(body) << c.what;
        const Counts got = Count(*body);
        EXPECT_EQ(got.faces, c.expected.faces) << c.what;
        EXPECT_EQ(got.wires, c.expected.wires) << c.what;
    }
}

// With a turn radius at each node no piece falls back to a centre line. Four straights and four
// bends at two faces each make 16.
TEST(PipingRunBody, ClosedRingOfFourBendsGetsFourBentAndFourStraightTubes)
{
    RunFixture f({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, {10, 10, 10, 10}, true,
                 Round(4), g5r_kPipingTube);
    ASSERT_EQ(f.run.m_closed, 1);
    Kit_SmartPtr<Kit_Body> body;
    g5r_piping_build_body(f.run, body, f.Positions());
    ASSERT_TRUE(body);
    EXPECT_EQ(Count(*body).faces, 16);
    EXPECT_EQ(Count(*body).wires, 0);
}

TEST(PipingRunBody, EverySideRunsBetweenTheCornersOfItsOwnFace)
{
    // Each tube half is a face of its own surface, its sides mapped from
    // the corners of its parameter box. Built twice in a row with nothing
    // reset between: a surface one face left behind must not carry the
    // sides of the next face, of this run or of the next one.
    for (const Kit_pnt& shift : {Kit_pnt(0, 0, 0), Kit_pnt(500, 300, 0)}) {
        std::vector<Kit_pnt> points = {{100, 0, 0}, {0, 0, 0}, {0, 100, 0}};
        for (Kit_pnt& p : points) p = p + shift;
        RunFixture f(points, {kNone, 30, kNone}, false, Round(12), g5r_kPipingTube);
        Kit_SmartPtr<Kit_Body> body;
        g5r_piping_build_body(f.run, body, f.Positions());
        ASSERT_TRUE(body);
        Kit_SmartPtr<Kit_Shell> shell;
        ASSERT_EQ(body->GetShell(0, shell), kitNoError);
        const int faces = shell->GetNumFaces(kitShellBoundedFaces);
        // The straight and the bent tube come to two halves each; the last segment is a centre
        // line and adds no face.
        ASSERT_EQ(faces, 4);
        for (int i = 0; i < faces; ++i) {
            Kit_SmartPtr<Kit_Face> face;
            std::uint8_t sense = 0;
            ASSERT_EQ(shell->GetFace(i, face, sense, kitShellBoundedFaces), kitNoError);
            Kit_SmartPtr<Kit_Loop> loop;
            ASSERT_EQ(face->GetLoop(0, loop), kitNoError);
            ASSERT_EQ(loop->GetCoedgeIds().size(), 4u);
            for (int k = 0; k < 4; ++k) {
                Kit_SmartPtr<Kit_Coedge> coedge;
                Kit_SmartPtr<Kit_Edge> edge;
                std::uint8_t orientation = 0;
                ASSERT_EQ(loop->GetCoedge(k, coedge, orientation), kitNoError);
                ASSERT_EQ(coedge->GetEdge(edge), kitNoError);
                // Curve and vertices are both taken from the edge in its own direction, so the
                // coedge's orientation does not enter the comparison.
                Kit_SmartPtr<Kit_Vertex> start, end;
                edge->GetStartVertex(start);
                edge->GetEndVertex(end);
                Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve();
                ASSERT_TRUE(curve) << "run at x " << shift.x << ", face " << i << ", side " << k;
                // A side carried over from the matching face of the other run would miss by about
                // 583, the length of the shift, far above the tolerance.
                EXPECT_LT((curve->StartPoint() - start->GetPosition()).Norm(), 1e-4)
                    << "run at x " << shift.x << ", face " << i << ", side " << k;
                EXPECT_LT((curve->EndPoint() - end->GetPosition()).Norm(), 1e-4)
                    << "run at x " << shift.x << ", face " << i << ", side " << k;
            }
        }
    }
}

TEST(PipingRunBody, MissingNodePositionGivesNoBodyAndAReport)
{
    RunFixture f({{100, 0, 0}, {0, 0, 0}, {0, 100, 0}}, {kNone, 10, kNone}, false, Round(4),
                 g5r_kPipingTube);
    f.Forget(1);
    // The report list is shared between tests, so it is emptied first; otherwise an older entry
    // could satisfy the check below.
    kit_reading_diagnostics().Clear();
    Kit_SmartPtr<Kit_Body> body;
    g5r_piping_build_body(f.run, body, f.Positions());
    EXPECT_FALSE(body);
    EXPECT_FALSE(kit_reading_diagnostics().Empty());
    Kit_SmartPtr<Kit_feat> feature;
    g5r_piping_build_feature(f.run, feature, f.Positions());
    EXPECT_FALSE(feature);
    kit_reading_diagnostics().Clear();
}

TEST(PipingRunFeature, RecordsOfAnOpenBentRunAndItsRoundSection)
{
    // Start at (100, 0), corner at the origin with radius 10, end at (0, 100).
    RunFixture f({{100, 0, 0}, {0, 0, 0}, {0, 100, 0}}, {kNone, 10, kNone}, false, Round(20),
                 g5r_kPipingCentreLine);
    Kit_SmartPtr<Kit_feat> feature;
    g5r_piping_build_feature(f.run, feature, f.Positions());
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->TypeCode(), kitFeatRun);
    const Kit_feat_run* data = feature->DataAs<Kit_feat_run>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->first, 2);
    EXPECT_EQ(data->second, 1);
    EXPECT_DOUBLE_EQ(data->values[2], 20.0);
    EXPECT_EQ(data->third, 0);
    // Two segments and one bend become three records: a straight up to one tangent point, the arc,
    // and a straight on from the other tangent point.
    ASSERT_EQ(data->segments.size(), 3u);
    const int kinds[] = {7, 8, 7};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(data->segments[i]->kind, kinds[i]);
    // Whichever end the walk starts from, the arc runs between the points 10
    // from the corner around (10, 10).
    const Kit_feat_run_segment& arc = *data->segments[1];
    EXPECT_NEAR(arc.points[2].x, 10, 1e-5);
    EXPECT_NEAR(arc.points[2].y, 10, 1e-5);
    EXPECT_NEAR(arc.points[0].Norm(), 10, 1e-5);
    EXPECT_NEAR(arc.points[1].Norm(), 10, 1e-5);
    EXPECT_NEAR((data->points[0] - data->segments[0]->points[0]).Norm(), 0, 1e-12);
    // Both run ends lie 100 from the origin, so this holds from whichever end the walk began.
    EXPECT_NEAR(data->points[1].Norm(), 100, 1e-9);
    ASSERT_TRUE(data->firstEntities);
    EXPECT_EQ(data->firstEntities->size(), 3u);
}

TEST(PipingRunFeature, ClosedRingEndsItsLastStraightAtTheFirstBend)
{
    RunFixture f({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, {10, 10, 10, 10}, true,
                 Round(4), g5r_kPipingCentreLine);
    Kit_SmartPtr<Kit_feat> feature;
    g5r_piping_build_feature(f.run, feature, f.Positions());
    ASSERT_TRUE(feature);
    const Kit_feat_run* data = feature->DataAs<Kit_feat_run>();
    // Four arcs and four straights. Unlike the open run, the list opens with an arc, as the start
    // node itself bends.
    ASSERT_EQ(data->segments.size(), 8u);
    EXPECT_EQ(data->third, 1);
    // The last straight closes on the start of the first arc.
    EXPECT_EQ(data->segments.back()->kind, 7);
    EXPECT_EQ(data->segments.front()->kind, 8);
    EXPECT_NEAR((data->segments.back()->points[1] - data->segments.front()->points[0]).Norm(), 0,
                1e-9);
}

TEST(PipingRunFeature, SectionKindsAndRefusal)
{
    auto corner = std::make_unique<g5r_RoutableRadiusCornerSection>(302);
    corner->m_outsideSize = 30;
    corner->m_outsideWidth = 40;
    corner->m_radiusCorner = 5;
    RunFixture f({{0, 0, 0}, {100, 0, 0}}, {kNone, kNone}, false, std::move(corner),
                 g5r_kPipingTube);
    Kit_SmartPtr<Kit_feat> feature;
    g5r_piping_build_feature(f.run, feature, f.Positions());
    ASSERT_TRUE(feature);
    const Kit_feat_run* data = feature->DataAs<Kit_feat_run>();
    EXPECT_EQ(data->second, 4);
    // Outside size, width and corner radius go to slots 0, 1 and 3; slot 2 held the diameter of
    // the round section.
    EXPECT_DOUBLE_EQ(data->values[0], 30);
    EXPECT_DOUBLE_EQ(data->values[1], 40);
    EXPECT_DOUBLE_EQ(data->values[3], 5);
    ASSERT_EQ(data->segments.size(), 1u);

    // No section at all. The feature handle still holds the previous result, so the check also
    // shows that a refusal empties it.
    RunFixture bare({{0, 0, 0}, {100, 0, 0}}, {kNone, kNone}, false, nullptr, g5r_kPipingTube);
    g5r_piping_build_feature(bare.run, feature, bare.Positions());
    EXPECT_FALSE(feature);
    kit_reading_diagnostics().Clear();
}

TEST(PipingEntries, RefuseWithoutSpecReaderOrInventoryAndReleaseEmptiesTheState)
{
    EXPECT_EQ(g5r_piping_inventory(42), -1);
    Kit_SmartPtr<Kit_Body> body;
    EXPECT_FALSE(g5r_piping_build_run_a(42, body).isValid());
    EXPECT_FALSE(body);
    Kit_SmartPtr<Kit_feat> feature;
    EXPECT_FALSE(g5r_piping_build_run_b(42, feature).isValid());
    // State planted by hand, with a run under key 7, so the release has something to clear without
    // an inventory.
    g5r_routable_state().created = true;
    g5r_routable_state().runs[7] = std::make_unique<g5r_Piping>();
    EXPECT_TRUE(g5r_piping_release().isValid());
    EXPECT_FALSE(g5r_routable_state().created);
    EXPECT_TRUE(g5r_routable_state().runs.empty());
    EXPECT_TRUE(g5r_piping_release().isValid());
}

TEST(PipingEntries, BuildersAnswerForAnInventoriedRunUntilTheRelease)
{
    rivu_test::SpecObjectStore store;
    g5r_SpecObject& arrangement = store.Add("CATArrangement.feat", 3);
    // The child's id, 42, is the key of the run; callers pass the id of the arrangement object
    // instead.
    g5r_spec_object_append_child(arrangement, 42);
    g5r_SpecObject& other = store.Add("CATRoutable.feat", 3);
    g5r_piping_release();
    // Not an arrangement run: refused, nothing created.
    EXPECT_EQ(g5r_piping_inventory(other.objectId), -1);
    EXPECT_FALSE(g5r_routable_state().created);
    // A run already in the map is answered without reading again.
    g5r_routable_state().created = true;
    auto run = std::make_unique<g5r_Piping>();
    run->m_displayMode = g5r_kPipingCentreLine;
    g5r_routable_state().runs[42] = std::move(run);
    EXPECT_EQ(g5r_piping_inventory(arrangement.objectId), 0);
    Kit_SmartPtr<Kit_Body> body;
    EXPECT_TRUE(g5r_piping_build_run_a(arrangement.objectId, body).isValid());
    // A run without a start node gives a body without geometry.
    ASSERT_TRUE(body);
    EXPECT_EQ(body->GetNumShells(), 0);
    Kit_SmartPtr<Kit_feat> feature;
    EXPECT_TRUE(g5r_piping_build_run_b(arrangement.objectId, feature).isValid());
    ASSERT_TRUE(feature);
    // The feature carries the run's id, not the id it was asked for.
    EXPECT_EQ(feature->featureId, 42);
    g5r_piping_release();
    // Emptied so that the last check can tell a refused call from a body left over from the first
    // build.
    body = nullptr;
    EXPECT_FALSE(g5r_piping_build_run_a(arrangement.objectId, body).isValid());
    EXPECT_FALSE(body);
}
