/*
 * Builds routable segments, nodes, sections, connectors and runs as plain spec objects in a store,
 * reads them through the g5r_routable and g5r_piping functions, and checks the models that come
 * out. The tests follow one path: add objects, link them by attributes, read a section, a segment
 * or a list of runs, then look at the models reached by pointers or by key. What has been read is
 * kept in one shared state, which the fixture empties around each test, so a lookup by key finds a
 * model only after a read has reached that object. Runs are then walked with ResetWalk followed by
 * Step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/assembly/g5r_routable_model.h"
#include "kit/assembly/g5r_routable_reader.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecMagnitude;
using rivu_test::SpecReal;
using rivu_test::SpecText;

// The name and the type number together tell an object's kind. RunObjectOfAnArrangementRun, for
// example, uses number 3 under two names, and only one of them has a run object.
constexpr char kRoutable[] = "CATRoutable.feat";
constexpr char kProduct[] = "ProductModel.feat";

// The models read live in global state, not in the fixture, so the fixture is what keeps one
// test's nodes and diagnostics out of the next.
class RoutableRuns : public ::testing::Test {
protected:
    // The capacity is a parameter so that a derived fixture can ask for a larger store than the
    // default of 256.
    explicit RoutableRuns(int capacity = 256) : store(capacity)
    {
        // Tests compare exact counts, such as 3 nodes and 2 segments, and check that a diagnostic
        // was raised, so both the state and the diagnostics must start empty.
        g5r_routable_state().reset();
        kit_reading_diagnostics().Clear();
    }
    ~RoutableRuns() override
    {
        // A destructor's body runs before the members go, so the models are dropped while the spec
        // objects in the store still exist.
        g5r_routable_state().reset();
        kit_reading_diagnostics().Clear();
    }

    // A parameter object whose last attribute holds the value.
    g5r_SpecObject& Parameter(g5r_SpecValue value)
    {
        g5r_SpecObject& parameter = store.Add();
        AddAttribute(parameter, "value", std::move(value));
        return parameter;
    }
    // Lengths are not stored on the object itself: the attribute links to a separate parameter
    // object that holds the real, so each call adds one more object to the store.
    void SetLength(g5r_SpecObject& object, const char* name, double value)
    {
        AddAttribute(object, name, SpecLink(Parameter(SpecReal(value))));
    }

    // Nodes 0..n (n segments; a ring joins the last segment to node 0):
    // segment i runs from node i to node i+1; node i has segment i-1 as
    // its first segment and segment i as its second.
    void Chain(int n, bool ring)
    {
        // An open chain has one node more than it has segments, a ring has as many: 3 segments
        // give 4 nodes when open and 3 in a ring.
        const int nodeCount = ring ? n : n + 1;
        // Nodes and segments are appended here but indexed from 0 below, so both vectors must be
        // empty on entry; a test that calls Chain twice clears them first. The objects are all
        // made before any link, since nodes and segments point at each other.
        for (int i = 0; i < nodeCount; ++i) nodes.push_back(&store.Add());
        for (int i = 0; i < n; ++i) segments.push_back(&store.Add());
        for (int i = 0; i < n; ++i) {
            AddAttribute(*segments[i], "Node1", SpecLink(*nodes[i]));
            // The modulo wraps only in a ring: with 3 segments, segment 2 ends on node 3 % 3 = 0
            // in a ring, but on node 3 % 4 = 3 in an open chain.
            AddAttribute(*segments[i], "Node2", SpecLink(*nodes[(i + 1) % nodeCount]));
        }
        for (int i = 0; i < nodeCount; ++i) {
            // Node 0 of an open chain has nothing before it and gets no "Segment1". Otherwise the
            // index is the segment before the node: in a ring of 3, node 0 gets (0 + 2) % 3 = 2,
            // and the last node of an open chain of 3 gets (3 + 2) % 3 = 2 too.
            if (i > 0 || ring)
                AddAttribute(*nodes[i], "Segment1", SpecLink(*segments[(i + n - 1) % n]));
            // The last node of an open chain has i equal to n and so no "Segment2". In a ring i
            // stays below n, and every node gets both links.
            if (i < n) AddAttribute(*nodes[i], "Segment2", SpecLink(*segments[i]));
        }
    }
    // Makes a run over the segments in chain order. The order matters, because the walk test
    // compares the segments taken with the run's own list by index.
    g5r_SpecObject& Run(int visuMode)
    {
        g5r_SpecObject& run = store.Add();
        std::vector<g5r_SpecValue> links;
        for (g5r_SpecObject* segment : segments) links.push_back(SpecLink(*segment));
        rivu_test::AddAttributeValues(run, "HasSegments", std::move(links));
        // A negative mode leaves the attribute out altogether, which is a different case from any
        // stored value: RunDisplayColourNameAndRefusals expects no run from it.
        if (visuMode >= 0) AddAttribute(run, "VisuMode", SpecInt(visuMode));
        return run;
    }
    // Object ids are signed, while the routable lookups take an unsigned key; the cast is kept in
    // one place so that the tests and the lookups agree.
    static std::uint32_t Key(const g5r_SpecObject& object)
    {
        return static_cast<std::uint32_t>(object.objectId);
    }
    // This only looks the node up and reads nothing, so a segment or run that leads to node i has
    // to be read first.
    g5r_RoutableNode* ModelNode(int i) { return g5r_routable_find_node(Key(*nodes[i])); }

    // The store holds the objects; the two vectors below only point at them. Those addresses are
    // used after many more objects have been added, so the store must not move an object once it
    // is made.
    rivu_test::SpecObjectStore store;
    std::vector<g5r_SpecObject*> nodes;
    std::vector<g5r_SpecObject*> segments;
};

// Gives every object the same full set of dimensions and changes only its type number, so what
// differs between the sections comes from the type alone.
TEST_F(RoutableRuns, EachSectionKindTakesItsParameters)
{
    // The type is what the spec object carries, the code is what GetSectionType must answer, and
    // the radius is what GetOutsideRadius must answer.
    struct Case {
        std::int32_t type;
        int code;
        double radius;
    };
    // Only the round section has an outside radius: half of its outside diameter, 20 / 2 = 10. The
    // other kinds answer 0 although their objects carry a diameter as well.
    const Case cases[] = {{25, g5r_kRoutableRound, 10.0},
                          {26, g5r_kRoutableRect, 0.0},
                          {40, g5r_kRoutableFlatOval, 0.0},
                          {42, g5r_kRoutableDoubleRidge, 0.0},
                          {41, g5r_kRoutableRadiusCorner, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g5r_SpecObject& object = store.Add(kRoutable, c.type);
        // Dimensioned values count like plain reals.
        AddAttribute(object, "CATRouOutsideDiameter",
                     SpecLink(Parameter(SpecMagnitude("LENGTH", 20.0))));
        SetLength(object, "CATRouInsideDiameter", 16.0);
        SetLength(object, "CATRouOutsideHeight", 30.0);
        SetLength(object, "CATRouInsideHeight", 26.0);
        SetLength(object, "CATRouOutsideWidth", 50.0);
        SetLength(object, "CATRouInsideWidth", 46.0);
        SetLength(object, "InsideRadiusCorner", 3.0);
        SetLength(object, "RadiusCorner", 5.0);
        g5r_RoutableSection* section = nullptr;
        ASSERT_TRUE(g5r_routable_read_section(&object, section).isValid());
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->GetSectionType(), c.code);
        EXPECT_DOUBLE_EQ(section->GetOutsideRadius(), c.radius);
        // Reading also files the section under its object's key, and the lookup must give back
        // that same model, not an equal one.
        EXPECT_EQ(g5r_routable_find_section(Key(object)), section);
        // The member m_outsideSize has two sources: the outside diameter, 20, in a round section,
        // and the outside height, 30, in the others. The distinct numbers would show a mix-up.
        if (auto* round = dynamic_cast<g5r_RoutableRoundSection*>(section)) {
            EXPECT_DOUBLE_EQ(round->m_outsideSize, 20.0);
            EXPECT_DOUBLE_EQ(round->m_insideDiameter, 16.0);
        } else {
            auto* rect = dynamic_cast<g5r_RoutableRectBaseSection*>(section);
            ASSERT_NE(rect, nullptr);
            EXPECT_DOUBLE_EQ(rect->m_outsideSize, 30.0);
            EXPECT_DOUBLE_EQ(rect->m_insideHeight, 26.0);
            EXPECT_DOUBLE_EQ(rect->m_outsideWidth, 50.0);
            EXPECT_DOUBLE_EQ(rect->m_insideWidth, 46.0);
        }
        // This stands apart from the branches above, so a section with corner radii has its height
        // and width checked first and then its radii, 3 inside and 5 outside.
        if (auto* corner = dynamic_cast<g5r_RoutableRadiusCornerSection*>(section)) {
            EXPECT_DOUBLE_EQ(corner->m_insideRadiusCorner, 3.0);
            EXPECT_DOUBLE_EQ(corner->m_radiusCorner, 5.0);
        }
    }
}

// Checks both sides of a refusal: the direct read fails, leaves no model behind and reports it,
// while a segment linking to the same object is still read.
TEST_F(RoutableRuns, SectionOfAnotherTypeIsRefusedAndLeavesTheSegmentWithout)
{
    g5r_SpecObject& other = store.Add(kRoutable, 10);
    g5r_RoutableSection* section = nullptr;
    EXPECT_FALSE(g5r_routable_read_section(&other, section).isValid());
    EXPECT_EQ(section, nullptr);
    // A refused object must not be filed, or a later lookup by key would find a section that was
    // never made.
    EXPECT_EQ(g5r_routable_find_section(Key(other)), nullptr);
    EXPECT_FALSE(kit_reading_diagnostics().Empty());

    g5r_SpecObject& segment = store.Add();
    AddAttribute(segment, "Section", SpecLink(other));
    g5r_RoutableSegment* model = nullptr;
    g5r_routable_read_segment(&segment, model);
    ASSERT_NE(model, nullptr);
    // The refused section costs the segment only this one pointer; the segment model itself
    // exists.
    EXPECT_EQ(model->m_section, nullptr);
}

// Attributes of the wrong shape do not make the read fail: it stays valid and the members
// concerned keep what they start with.
TEST_F(RoutableRuns, MissingOrMistypedAttributesLeaveDefaults)
{
    g5r_SpecObject& segment = store.Add();
    // Two reals are too few for a position; a text set point is no integer.
    AddAttribute(segment, "SectionPosition", SpecReal(1.0), SpecReal(2.0));
    AddAttribute(segment, "SetPoint", SpecText("4"));
    g5r_SpecObject& node = store.Add();
    // The link leads to a parameter, but it holds the integer 12 and a turn radius wants a real.
    // The radius therefore stays at -1.
    AddAttribute(node, "TurnRadius", SpecLink(Parameter(SpecInt(12))));
    AddAttribute(segment, "Node1", SpecLink(node));

    g5r_RoutableSegment* model = nullptr;
    ASSERT_TRUE(g5r_routable_read_segment(&segment, model).isValid());
    ASSERT_NE(model, nullptr);
    for (double v : model->m_sectionPosition) EXPECT_EQ(v, -1.0);
    EXPECT_EQ(model->m_setPoint, 4);
    EXPECT_EQ(model->m_secondNode, nullptr);
    EXPECT_EQ(model->m_section, nullptr);
    ASSERT_NE(model->m_firstNode, nullptr);
    EXPECT_EQ(model->m_firstNode->m_turnRadius, -1.0);
    // The segment names this node, but the node has no "Segment1" of its own. The back pointer
    // comes from the node's attributes and is not filled in from the segment's side.
    EXPECT_EQ(model->m_firstNode->m_firstSegment, nullptr);
}

// Reads segment 0 alone and expects the rest of the chain to follow through the links, with each
// object turned into one model however many links lead to it.
TEST_F(RoutableRuns, SegmentReadsItsLinksAndSharesNodes)
{
    Chain(2, false);
    g5r_SpecObject& line = store.Add(kRoutable, 10);
    // One object serves both as the support line of segment 0 and as the orientation plane of
    // segment 1. Both pointers must end on one shared model, which is why a single connector is
    // counted at the end.
    AddAttribute(*segments[0], "SupportLine", SpecLink(line));
    AddAttribute(*segments[1], "OrientationPlane", SpecLink(line));
    AddAttribute(*segments[0], "SetPoint", SpecInt(2));
    rivu_test::AddAttributeValues(*segments[0], "SectionPosition",
                                  rivu_test::SpecReals({1, 2, 3, 9}));
    // Only the middle node gets a radius, so finding 15 through the first segment's second node
    // shows that the right node was reached.
    SetLength(*nodes[1], "TurnRadius", 15.0);

    g5r_RoutableSegment* first = nullptr;
    g5r_routable_read_segment(segments[0], first);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_setPoint, 2);
    EXPECT_EQ(first->m_sectionPosition[0], 1.0);
    EXPECT_EQ(first->m_sectionPosition[2], 3.0);
    ASSERT_NE(first->m_supportLine, nullptr);
    EXPECT_EQ(first->m_supportLine->m_key, Key(line));
    // The middle node is read once and shared by both segments.
    g5r_RoutableNode* middle = first->m_secondNode;
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->m_turnRadius, 15.0);
    EXPECT_EQ(middle->m_firstSegment, first);
    g5r_RoutableSegment* second = middle->m_secondSegment;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_firstNode, middle);
    EXPECT_EQ(second->m_orientationPlane, first->m_supportLine);
    // Nobody asked for segment 1 or node 2 directly; they are counted because the read went on
    // from segment 0 to node 1 and beyond.
    EXPECT_EQ(g5r_routable_state().nodes.size(), 3u);
    EXPECT_EQ(g5r_routable_state().segments.size(), 2u);
    EXPECT_EQ(g5r_routable_state().connectors.size(), 1u);
}

// Covers links that cannot be followed as a plain chain: one to an object outside the stream, and
// a node and segment that lead only to each other.
TEST_F(RoutableRuns, LinksOutsideTheStreamOrLoopingAreRefusedOrEnd)
{
    g5r_SpecObject& segment = store.Add();
    // An object of no reader: its link reads as absent.
    std::unique_ptr<g5r_SpecObject> stray = g5r_spec_object_new();
    // The stray object takes the id of an object that is in the stream, so a link resolved by id
    // alone would wrongly find the segment. It must be refused for belonging to no reader.
    stray->objectId = segment.objectId;
    AddAttribute(segment, "Node1", SpecLink(*stray));
    // A node whose both segments are this segment, which ends on it twice.
    g5r_SpecObject& node = store.Add();
    AddAttribute(segment, "Node2", SpecLink(node));
    AddAttribute(node, "Segment1", SpecLink(segment));
    AddAttribute(node, "Segment2", SpecLink(segment));

    g5r_RoutableSegment* model = nullptr;
    g5r_routable_read_segment(&segment, model);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->m_firstNode, nullptr);
    EXPECT_FALSE(kit_reading_diagnostics().Empty());
    g5r_RoutableNode* end = model->m_secondNode;
    ASSERT_NE(end, nullptr);
    // The loop of links ends because the node's segment is the very model being read, not a second
    // copy of it.
    EXPECT_EQ(end->m_firstSegment, model);
    EXPECT_EQ(end->m_secondSegment, model);

    g5r_RoutableNode* last = nullptr;
    bool closed = false;
    // From this node the only way out leads straight back to it, so the test ends where it began
    // and the run counts as closed.
    g5r_routable_run_is_closed(end, last, closed);
    EXPECT_EQ(last, end);
    EXPECT_TRUE(closed);

    g5r_Piping run;
    // ResetWalk sets where the walk stands and must come before the first Step.
    run.ResetWalk(end);
    g5r_RoutableNode* next = nullptr;
    g5r_RoutableSegment* taken = nullptr;
    g5r_RoutableSegment* following = nullptr;
    // A segment with this node at both ends leads nowhere else, so the step is refused and the
    // outputs are null. The closed test above still answers for the same loop.
    EXPECT_FALSE(run.Step(next, taken, following).isValid());
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(taken, nullptr);
}

// Follows an open run of three segments from its start node to its far end, then asks the closed
// test from each of its four nodes.
TEST_F(RoutableRuns, OpenRunIsWalkedNodeToNodeFromAnEnd)
{
    Chain(3, false);
    AddAttribute(*nodes[0], "unused", SpecInt(0));
    g5r_SpecObject& object = Run(2);
    g5r_PipingRuns runs;
    ASSERT_TRUE(g5r_routable_read_runs(runs, {object.objectId}).isValid());
    // Checked before the entry is used, because indexing a map with a missing key would add an
    // empty entry and the dereference below would then fail.
    ASSERT_EQ(runs.count(object.objectId), 1u);
    g5r_Piping& run = *runs[object.objectId];
    EXPECT_EQ(run.m_displayMode, g5r_kPipingTube);
    EXPECT_EQ(run.m_closed, 0);
    ASSERT_EQ(run.m_segments.size(), 3u);
    // The test starts at the first segment's first node, an end already.
    ASSERT_EQ(run.m_startNode, ModelNode(0));

    // Step i must arrive at node i over segment i - 1 and announce segment i as the next. The
    // third step arrives at node 3 over segment 2 and announces none.
    run.ResetWalk(run.m_startNode);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        g5r_RoutableNode* next = nullptr;
        g5r_RoutableSegment* taken = nullptr;
        g5r_RoutableSegment* following = nullptr;
        ASSERT_TRUE(run.Step(next, taken, following).isValid());
        EXPECT_EQ(next, ModelNode(i));
        EXPECT_EQ(taken, run.m_segments[i - 1]);
        EXPECT_EQ(following, i < 3 ? run.m_segments[i] : nullptr);
    }
    g5r_RoutableNode* next = nullptr;
    g5r_RoutableSegment* taken = nullptr;
    g5r_RoutableSegment* following = nullptr;
    // Node 3 has no segment left to take, so a fourth step fails instead of turning back.
    EXPECT_FALSE(run.Step(next, taken, following).isValid());

    // Open whatever node the test starts from.
    for (int i = 0; i < 4; ++i) {
        g5r_RoutableNode* last = nullptr;
        // Preset to true so that the false expected below has to come from the call.
        bool closed = true;
        g5r_routable_run_is_closed(ModelNode(i), last, closed);
        EXPECT_FALSE(closed) << i;
        // From a middle node the test may run to either end, so both are accepted; a caller must
        // not count on one direction.
        EXPECT_TRUE(last == ModelNode(0) || last == ModelNode(3)) << i;
    }
}

// Closes the chain on itself and expects the run to be marked closed. It still gets a start node,
// though which one is left open here.
TEST_F(RoutableRuns, RingOfThreeSegmentsIsClosed)
{
    Chain(3, true);
    g5r_SpecObject& object = Run(0);
    g5r_PipingRuns runs;
    g5r_routable_read_runs(runs, {object.objectId});
    ASSERT_EQ(runs.count(object.objectId), 1u);
    const g5r_Piping& run = *runs[object.objectId];
    EXPECT_EQ(run.m_displayMode, g5r_kPipingCentreLine);
    EXPECT_EQ(run.m_closed, 1);
    EXPECT_NE(run.m_startNode, nullptr);
}

TEST_F(RoutableRuns, StepEdgeCases)
{
    // Two nodes, one segment: each end steps to the other, then stops.
    Chain(1, false);
    g5r_RoutableSegment* segment = nullptr;
    g5r_routable_read_segment(segments[0], segment);
    ASSERT_NE(segment, nullptr);
    for (int from = 0; from < 2; ++from) {
        SCOPED_TRACE(from);
        // A new walk for each end, so the second pass carries over nothing from the first.
        g5r_Piping run;
        run.ResetWalk(ModelNode(from));
        g5r_RoutableNode* next = nullptr;
        g5r_RoutableSegment* taken = nullptr;
        g5r_RoutableSegment* following = nullptr;
        ASSERT_TRUE(run.Step(next, taken, following).isValid());
        // With two nodes, 1 - from is the opposite end: 1 from node 0, and 0 from node 1.
        EXPECT_EQ(next, ModelNode(1 - from));
        EXPECT_EQ(taken, segment);
        EXPECT_EQ(following, nullptr);
        EXPECT_FALSE(run.Step(next, taken, following).isValid());
        // The failed step clears the node that the successful one had set, so callers need not
        // reset it themselves.
        EXPECT_EQ(next, nullptr);
    }
    // Node 0 holds its only segment as second: the walk starts on it.
    EXPECT_EQ(ModelNode(0)->m_firstSegment, nullptr);
    EXPECT_EQ(ModelNode(0)->m_secondSegment, segment);
}

// Puts three runs on the same segment that differ in their display mode, to tell which ones become
// models and what a shown run takes from its object.
TEST_F(RoutableRuns, RunDisplayColourNameAndRefusals)
{
    Chain(1, false);
    // Mode 1 and a missing mode give no run, while mode 2 does.
    g5r_SpecObject& hidden = Run(1);
    g5r_SpecObject& unset = Run(-1);
    g5r_SpecObject& shown = Run(2);
    rivu_test::SetName(shown, "Run-001");
    shown.Graphics().red = 10;
    shown.Graphics().green = 20;
    shown.Graphics().blue = 30;
    shown.Graphics().alpha = 40;
    AddAttribute(shown, "VisuCenterlineMode", SpecInt(0));

    g5r_PipingRuns runs;
    // An empty list of ids is a failure in itself, unlike a list in which some ids give no run.
    EXPECT_FALSE(g5r_routable_read_runs(runs, {}).isValid());
    // The list mixes two runs not to be shown, an id with no object behind it and one good run.
    // The call is still valid and keeps only the good one.
    ASSERT_TRUE(g5r_routable_read_runs(runs, {hidden.objectId, unset.objectId, 999, shown.objectId})
                    .isValid());
    EXPECT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs.count(shown.objectId), 1u);
    const g5r_Piping& run = *runs[shown.objectId];
    EXPECT_EQ(run.m_colour, Kit_RGB(10, 20, 30, 40));
    EXPECT_EQ(run.m_name, Kit_string(u"Run-001"));
    EXPECT_EQ(run.m_centreLine, 0);
    EXPECT_EQ(run.m_id, shown.objectId);

    // A second run of the same component gives no run.
    std::unique_ptr<g5r_Piping> again;
    // Reading the run twice is not an error: the call is valid but hands back nothing. Once the
    // routable state is reset the same id gives a run again, so that state is what remembers it.
    EXPECT_TRUE(g5r_piping_read_run(shown.objectId, again).isValid());
    EXPECT_EQ(again, nullptr);
    g5r_routable_state().reset();
    EXPECT_TRUE(g5r_piping_read_run(shown.objectId, again).isValid());
    EXPECT_NE(again, nullptr);
}

// The run links to no connector, yet reading it must fill the tables that lead from nodes and
// segments to the connectors naming them.
TEST_F(RoutableRuns, ConnectorTablesAndNodePositions)
{
    Chain(1, false);
    g5r_SpecObject& tagged = store.Add(kRoutable, 10);
    AddAttribute(tagged, "CGMTag", SpecInt(77));
    AddAttribute(tagged, "FromNode", SpecLink(*nodes[0]));
    AddAttribute(tagged, "FromSegment", SpecLink(*segments[0]));
    g5r_SpecObject& untagged = store.Add(kRoutable, 10);
    AddAttribute(untagged, "FromNode", SpecLink(*nodes[1]));
    g5r_SpecObject& run = Run(2);
    g5r_PipingRuns runs;
    g5r_routable_read_runs(runs, {run.objectId});

    const g5r_RoutableState& state = g5r_routable_state();
    EXPECT_EQ(state.connectorTags.at(tagged.objectId), 77);
    EXPECT_EQ(state.nodeConnectors.at(Key(*nodes[0])), tagged.objectId);
    EXPECT_EQ(state.nodeConnectors.at(Key(*nodes[1])), untagged.objectId);
    EXPECT_EQ(state.segmentConnectors.at(Key(*segments[0])), tagged.objectId);
    // A connector without "CGMTag" has no entry at all, rather than one with a made-up tag, though
    // its node is still listed above.
    EXPECT_EQ(state.connectorTags.count(untagged.objectId), 0u);

    // No tag, no geometry reader, or no connector at all: no position.
    Kit_pnt p(1, 2, 3);
    // The three keys fail for different reasons: node 0 has tag 77 but no geometry to look in,
    // node 1 has a connector without a tag, and 4000 has no connector.
    for (const std::uint32_t key : {Key(*nodes[0]), Key(*nodes[1]), 4000u}) {
        EXPECT_EQ(g5r_routable_node_coordinates(key, p), -1001) << key;
        EXPECT_FALSE(g5r_routable_node_point(key)) << key;
    }
    // The point keeps the value it was given, so a failed lookup does not overwrite the caller's
    // coordinates.
    EXPECT_EQ(p.x, 1.0);
}

// The parts a run routes: each end of an open run, through the connector
// placing it, to the product instance owning that connector (directly, or
// through a product connector the instance owns).
TEST_F(RoutableRuns, RunEndsReachTheInstancesOwningTheirConnectors)
{
    // The product state is not among those the fixture resets, so this test clears it both here
    // and after its cases.
    g5r_product_spec_state().reset();
    g5r_SpecObject& root = store.Add(kProduct, 2);
    g5r_asm_set_root_product_id(root.objectId);
    g5r_SpecObject& flange = store.Add(kProduct, 2);
    AddAttribute(flange, "_InstanceName", SpecText("Flange.1"));
    g5r_SpecObject& pump = store.Add(kProduct, 2);
    rivu_test::SetName(pump, "Pump");
    g5r_SpecObject& pumpPort = store.Add(kProduct, 14);
    rivu_test::SetOwners(pumpPort, {3, pump.objectId});
    // Two connectors that own each other: climbing from owner to owner would never end unless the
    // search notices it has come back.
    g5r_SpecObject& loopA = store.Add(kProduct, 14);
    g5r_SpecObject& loopB = store.Add(kProduct, 14);
    rivu_test::SetOwners(loopA, {1, loopB.objectId});
    rivu_test::SetOwners(loopB, {1, loopA.objectId});

    // The order must match the owners array in the loop, which is indexed by these values.
    enum Owner { kNone, kFlange, kPumpPort, kRoot, kLoop };
    struct Case {
        const char* what;
        Owner owner;
        std::int32_t instance;  // 0: none
        const char* name;
    };
    const Case cases[] = {
        {"owned by an instance", kFlange, flange.objectId, "Flange.1"},
        {"owned by a connector of an instance", kPumpPort, pump.objectId, "Pump"},
        {"owned by the root product", kRoot, 0, ""},
        {"owners that come back on themselves", kLoop, 0, ""},
        {"owned by nothing", kNone, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Chain indexes its vectors from 0, so they are emptied along with the models. The store
        // keeps the objects of earlier cases.
        g5r_routable_state().reset();
        nodes.clear();
        segments.clear();
        Chain(2, false);
        // The first end's connector is owned as the case says; the second
        // end has no connector; the middle node's connector is no end.
        g5r_SpecObject& connector = store.Add(kRoutable, 10);
        AddAttribute(connector, "FromNode", SpecLink(*nodes[0]));
        const std::int32_t owners[] = {0, flange.objectId, pumpPort.objectId, root.objectId,
                                       loopA.objectId};
        // The entry for kNone is only a filler: that case sets no owners, so the 0 is never used.
        if (c.owner != kNone) rivu_test::SetOwners(connector, {2, owners[c.owner]});
        g5r_SpecObject& middle = store.Add(kRoutable, 10);
        AddAttribute(middle, "FromNode", SpecLink(*nodes[1]));
        // The middle connector belongs to the flange on purpose, so that a search taking in every
        // connector of the run would show up as a third end or a wrong instance.
        rivu_test::SetOwners(middle, {2, flange.objectId});
        g5r_SpecObject& run = Run(2);
        g5r_PipingRuns runs;
        g5r_routable_read_runs(runs, {run.objectId});
        ASSERT_EQ(runs.count(run.objectId), 1u);
        const std::vector<g5r_RoutableRunEnd>& ends = runs[run.objectId]->m_ends;
        ASSERT_EQ(ends.size(), 2u);
        // The start node is the end the closed test stopped at: node 0.
        EXPECT_EQ(ends[0].node, Key(*nodes[0]));
        EXPECT_EQ(ends[0].connector, connector.objectId);
        // The table writes 0 for no instance, while the run end holds -1.
        EXPECT_EQ(ends[0].instance, c.instance != 0 ? c.instance : -1);
        EXPECT_EQ(ends[0].instanceName.Utf8(), c.name);
        EXPECT_EQ(ends[1].node, Key(*nodes[2]));
        // An end without a connector is still listed, with -1 for both the connector and the
        // instance.
        EXPECT_EQ(ends[1].connector, -1);
        EXPECT_EQ(ends[1].instance, -1);
    }
    g5r_product_spec_state().reset();

    // A ring has no ends.
    g5r_routable_state().reset();
    nodes.clear();
    segments.clear();
    Chain(3, true);
    g5r_SpecObject& ring = Run(2);
    g5r_PipingRuns runs;
    g5r_routable_read_runs(runs, {ring.objectId});
    ASSERT_EQ(runs.count(ring.objectId), 1u);
    EXPECT_TRUE(runs[ring.objectId]->m_closed);
    EXPECT_TRUE(runs[ring.objectId]->m_ends.empty());
}

// The run object is the first child, 42 and not 43. An arrangement without children, an object of
// another name with the same type number, and an unknown id each give -1.
TEST_F(RoutableRuns, RunObjectOfAnArrangementRun)
{
    g5r_SpecObject& arrangement = store.Add("CATArrangement.feat", 3);
    g5r_spec_object_append_child(arrangement, 42);
    g5r_spec_object_append_child(arrangement, 43);
    g5r_SpecObject& empty = store.Add("CATArrangement.feat", 3);
    g5r_SpecObject& other = store.Add(kRoutable, 3);
    g5r_spec_object_append_child(other, 42);
    EXPECT_EQ(g5r_piping_run_object(arrangement.objectId), 42);
    EXPECT_EQ(g5r_piping_run_object(empty.objectId), -1);
    EXPECT_EQ(g5r_piping_run_object(other.objectId), -1);
    EXPECT_EQ(g5r_piping_run_object(9999), -1);
}

class LongRoutableRun : public RoutableRuns {
protected:
    // The test needs 20000 segments and 20001 nodes, 40001 objects in all, far above the default
    // capacity.
    LongRoutableRun() : RoutableRuns(45000) {}
};

TEST_F(LongRoutableRun, ReadsWithoutDeepRecursion)
{
    // Links are followed from a work list: a chain this long would overflow
    // the stack if each link were read inside the one before.
    constexpr int kSegments = 20000;
    Chain(kSegments, false);
    g5r_RoutableSegment* model = nullptr;
    // Starting in the middle means the links have to be followed in both directions to reach the
    // full counts below.
    g5r_routable_read_segment(segments[kSegments / 2], model);
    EXPECT_EQ(g5r_routable_state().segments.size(), static_cast<std::size_t>(kSegments));
    EXPECT_EQ(g5r_routable_state().nodes.size(), static_cast<std::size_t>(kSegments + 1));
    g5r_RoutableNode* last = nullptr;
    bool closed = true;
    g5r_routable_run_is_closed(model->m_firstNode, last, closed);
    EXPECT_FALSE(closed);
}

}  // namespace
