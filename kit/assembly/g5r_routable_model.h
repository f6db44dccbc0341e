// The routable run model: the graph of a piping or tubing run (segments
// joined at nodes, each segment with a cross-section and the connectors
// that tie it to geometry), the registries that model every spec object
// once per component, the run object that gathers a run's segments, the
// step of a walk from node to node and the test that tells whether a run
// closes on itself.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"

class g5r_RoutableSegment;
class g5r_RoutableSection;

// A connector that a segment uses as support line or orientation plane.
class g5r_RoutableConnector {
public:
    explicit g5r_RoutableConnector(std::uint32_t key = 0) : m_key(key) {}

    std::uint32_t m_key;
};

// A point of the run where two segments meet or a run ends.
class g5r_RoutableNode {
public:
    explicit g5r_RoutableNode(std::uint32_t key = 0) : m_key(key) {}

    double m_turnRadius = -1.0;  // -1.0: no bend
    std::uint32_t m_key;
    g5r_RoutableSegment* m_firstSegment = nullptr;
    g5r_RoutableSegment* m_secondSegment = nullptr;
};

// A straight piece of the run between two nodes.
class g5r_RoutableSegment {
public:
    explicit g5r_RoutableSegment(std::uint32_t key = 0) : m_key(key) {}

    g5r_RoutableNode* m_firstNode = nullptr;
    g5r_RoutableNode* m_secondNode = nullptr;
    g5r_RoutableSection* m_section = nullptr;
    g5r_RoutableConnector* m_supportLine = nullptr;
    g5r_RoutableConnector* m_orientationPlane = nullptr;
    double m_sectionPosition[3] = {-1.0, -1.0, -1.0};
    std::int32_t m_setPoint = 4;
    std::uint32_t m_key;
};

// Section type codes of GetSectionType.
enum g5r_RoutableSectionType : int {
    g5r_kRoutableRound = 0,
    g5r_kRoutableRect = 1,
    g5r_kRoutableRadiusCorner = 2,
    g5r_kRoutableDoubleRidge = 3,
    g5r_kRoutableFlatOval = 4,
};

// The cross-section of a segment. Lengths in millimetres, -1.0 when the
// document does not give them.
class g5r_RoutableSection {
public:
    explicit g5r_RoutableSection(std::uint32_t key) : m_key(key) {}
    virtual ~g5r_RoutableSection() = default;
    g5r_RoutableSection(const g5r_RoutableSection&) = delete;
    g5r_RoutableSection& operator=(const g5r_RoutableSection&) = delete;

    // Called once the parameters are read; nothing to derive in any kind.
    virtual void Finalize() {}
    virtual int GetSectionType() const = 0;
    // The radius the tube geometry is swept with.
    virtual double GetOutsideRadius() const = 0;

    std::uint32_t m_key;
    // Outside diameter of a round section, outside height of a rectangular one.
    double m_outsideSize = -1.0;
};

class g5r_RoutableRoundSection : public g5r_RoutableSection {
public:
    using g5r_RoutableSection::g5r_RoutableSection;
    int GetSectionType() const override { return g5r_kRoutableRound; }
    double GetOutsideRadius() const override { return m_outsideSize * 0.5; }

    double m_insideDiameter = -1.0;
};

// Rectangular sections: m_outsideSize is the outside height. They give no
// tube radius (0.0).
class g5r_RoutableRectBaseSection : public g5r_RoutableSection {
public:
    using g5r_RoutableSection::g5r_RoutableSection;
    double GetOutsideRadius() const override { return 0.0; }

    double m_insideHeight = -1.0;
    double m_outsideWidth = -1.0;
    double m_insideWidth = -1.0;
};

class g5r_RoutableRectSection : public g5r_RoutableRectBaseSection {
public:
    using g5r_RoutableRectBaseSection::g5r_RoutableRectBaseSection;
    int GetSectionType() const override { return g5r_kRoutableRect; }
};

class g5r_RoutableRadiusCornerSection : public g5r_RoutableRectBaseSection {
public:
    using g5r_RoutableRectBaseSection::g5r_RoutableRectBaseSection;
    int GetSectionType() const override { return g5r_kRoutableRadiusCorner; }

    double m_insideRadiusCorner = -1.0;
    double m_radiusCorner = -1.0;
};

class g5r_RoutableDoubleRidgeSection : public g5r_RoutableRectBaseSection {
public:
    using g5r_RoutableRectBaseSection::g5r_RoutableRectBaseSection;
    int GetSectionType() const override { return g5r_kRoutableDoubleRidge; }
};

class g5r_RoutableFlatOvalSection : public g5r_RoutableRectBaseSection {
public:
    using g5r_RoutableRectBaseSection::g5r_RoutableRectBaseSection;
    int GetSectionType() const override { return g5r_kRoutableFlatOval; }
};

// An end of an open run and the part it is attached to: the end node, the
// connector that places it ("FromNode") and the product instance that owns
// that connector, climbing the connector's owners.
struct g5r_RoutableRunEnd {
    std::uint32_t node = 0;
    std::int32_t connector = -1;  // -1: the node has no connector
    std::int32_t instance = -1;   // -1: no product instance owns the connector
    Kit_string instanceName;      // its "_InstanceName", else its name
};

// Display modes of a run.
enum g5r_PipingDisplay : std::int32_t {
    g5r_kPipingHidden = 0,
    g5r_kPipingTube = 1,
    g5r_kPipingCentreLine = 2,
};

// One run of the document. It refers to its segments; the registries own
// them.
class g5r_Piping {
public:
    g5r_Piping() { m_segments.reserve(1); }
    virtual ~g5r_Piping() = default;
    g5r_Piping(const g5r_Piping&) = delete;
    g5r_Piping& operator=(const g5r_Piping&) = delete;

    // Starts a walk at the node: current node = start, no previous node.
    void ResetWalk(g5r_RoutableNode* start)
    {
        m_currentNode = start;
        m_previousNode = nullptr;
    }
    // One step from the current node: the next node, the segment taken to
    // reach it and the segment that follows it there (null at an end). A
    // valid status after a step; -1 with all three null at the end of the
    // run. Each step moves the walk state; the caller bounds the walk.
    Kit_StatusValue Step(g5r_RoutableNode*& next, g5r_RoutableSegment*& taken,
                         g5r_RoutableSegment*& following);

    // The run identifier it was read under; -1 when not read from a stream.
    std::int32_t m_id = -1;
    std::vector<g5r_RoutableSegment*> m_segments;
    g5r_RoutableNode* m_startNode = nullptr;
    // The ends of an open run (its start node first) with the parts they
    // are attached to; none for a closed run.
    std::vector<g5r_RoutableRunEnd> m_ends;
    std::int32_t m_centreLine = 1;
    std::int32_t m_displayMode = g5r_kPipingHidden;
    std::uint8_t m_closed = 0;
    Kit_RGB m_colour{128, 128, 128, 255};
    Kit_string m_name;
    Kit_string m_secondText;
    g5r_RoutableNode* m_currentNode = nullptr;
    g5r_RoutableNode* m_previousNode = nullptr;
};

// The closed-run test from a node: follows one path of not yet visited
// neighbours. `last` is the node where the path stops (where geometry walks
// start); `closed` is true when it stops at a node whose neighbours are all
// visited, false at a node that lacks a segment. A null node gives null and
// false. Bounded by the number of distinct nodes.
void g5r_routable_run_is_closed(g5r_RoutableNode* start, g5r_RoutableNode*& last, bool& closed);

// Registries own their objects; entries never move while they exist.
template <class T>
using g5r_RoutableRegistry = std::map<std::uint32_t, std::unique_ptr<T>>;
using g5r_PipingRuns = std::map<std::int32_t, std::unique_ptr<g5r_Piping>>;

// The routing model of the component being read: the objects keyed by the
// identifier of the spec object each was read from, the tables that lead a
// node to the geometric point placing it, and the runs. Made by the
// inventory of a component, emptied at its end (reset).
struct g5r_RoutableState {
    bool created = false;
    g5r_RoutableRegistry<g5r_RoutableNode> nodes;
    g5r_RoutableRegistry<g5r_RoutableSegment> segments;
    g5r_RoutableRegistry<g5r_RoutableConnector> connectors;
    g5r_RoutableRegistry<g5r_RoutableSection> sections;
    // Connector index (its spec object id) -> geometry tag ("CGMTag").
    std::map<std::int32_t, std::int32_t> connectorTags;
    // Segment key -> connector index ("FromSegment").
    std::map<std::uint32_t, std::int32_t> segmentConnectors;
    // Node key -> connector index ("FromNode").
    std::map<std::uint32_t, std::int32_t> nodeConnectors;
    // Runs by run identifier (filled by the component's piping inventory).
    g5r_PipingRuns runs;

    void reset();
};

g5r_RoutableState& g5r_routable_state();

// Lookups that never insert: null when the key is not modelled.
g5r_RoutableNode* g5r_routable_find_node(std::uint32_t key);
g5r_RoutableSegment* g5r_routable_find_segment(std::uint32_t key);
g5r_RoutableConnector* g5r_routable_find_connector(std::uint32_t key);
g5r_RoutableSection* g5r_routable_find_section(std::uint32_t key);
