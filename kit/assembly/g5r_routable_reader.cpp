/*
 * Turns spec objects into the routable run model and finds the points that place its nodes. The
 * run reader first scans the stream for connectors to fill the lookup tables, then follows each
 * run's segment links, which bring in nodes, neighbouring segments and sections. These objects
 * belong to the shared routing state, keyed by object id, and the model holds plain pointers to
 * them, so a pointer lasts only as long as its registry entry. Run ends and node points are looked
 * up in the connector tables, so the runs must be read first; a node point also needs a current
 * geometry reader.
 */
#include "kit/assembly/g5r_routable_reader.h"

#include <algorithm>
#include <deque>
#include <string>
#include <utility>

#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_trace.h"
#include "kit/records/st_header.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_conversion_codes.h"
#include "kit/v5/g5r_stream_types.h"

namespace {

// Reports a warning and lets reading go on. A null object is reported under id -1, for problems
// that have no object to point at.
void Report(const g5r_SpecObject* object, std::string why)
{
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "routable runs", 0,
                                     object != nullptr ? object->objectId : -1, std::move(why));
}

// A registry key is the object id with its sign dropped, so id 7 gives key 7. Keys say nothing of
// the stream, which is why links are checked against the current one before they are used.
std::uint32_t KeyOf(const g5r_SpecObject& object)
{
    return static_cast<std::uint32_t>(object.objectId);
}

// The lookup's return value is not needed: the pointer starts null, and null means the attribute
// is absent. Most callers hand the result straight to the value check without testing it.
const g5r_SpecAttribute* Attribute(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    g5r_spec_find_attribute(object, name, attribute);
    return attribute;
}

// The object value `index` links, when it is an object of the current
// stream; a link to anything else is refused (reported) and reads as absent.
const g5r_SpecObject* LinkAt(const g5r_SpecObject* owner, const g5r_SpecAttribute* attribute,
                             int index, const char* name)
{
    // The kind check has to come first, because the entry is dereferenced on the next line without
    // a null test.
    if (g5r_spec_attribute_get_value(attribute, index, g5r_kValueObjectLink) != 1) return nullptr;
    const g5r_SpecObject* target = g5r_spec_attribute_get_entry(attribute, index)->object;
    g5r_SpecObject* inStream = nullptr;
    // Finding the id is not enough: an object of another stream may carry the same number.
    // Comparing the pointers shows whether the object under that id is the linked one.
    if (g5r_spec_get_object(inStream, target->objectId) != 1 || inStream != target) {
        Report(owner, std::string("\"") + name + "\" links an object outside the stream; ignored");
        return nullptr;
    }
    return target;
}

// Follows the first value only; attributes that link several objects go through LinkAt with an
// index.
const g5r_SpecObject* Link(const g5r_SpecObject* object, const char* name)
{
    return LinkAt(object, Attribute(object, name), 0, name);
}

// On failure `out` keeps its value, so a caller may preset a default and ignore the result, as the
// segment reader does with its set point.
bool Integer(const g5r_SpecObject* object, const char* name, std::int32_t& out)
{
    const g5r_SpecAttribute* attribute = Attribute(object, name);
    if (g5r_spec_attribute_get_value(attribute, 0, g5r_kValueInteger) != 1) return false;
    out = g5r_spec_attribute_get_entry(attribute, 0)->integer;
    return true;
}

// A length parameter: the first value of the last attribute of the linked
// parameter, accepted when real (3) or dimensioned (8).
void Length(const g5r_SpecObject* object, const char* name, double& out)
{
    // Each early return leaves `out` as it was, so a missing or unusable parameter keeps the value
    // the model object already had.
    const g5r_SpecObject* parameter = Link(object, name);
    if (parameter == nullptr || parameter->attributes.empty() || !parameter->attributes.back())
        return;
    // Two kinds are accepted, so the entry is fetched without a prior kind check and must be
    // tested for null instead.
    const g5r_SpecValue* value =
        g5r_spec_attribute_get_entry(parameter->attributes.back().get(), 0);
    if (value == nullptr) return;
    if (value->kind == g5r_kValueReal || value->kind == g5r_kValueNamedReal) out = value->real;
}

// Objects are stored in their registry when first linked and read from a
// work list afterwards: the mutual links of nodes and segments end on the
// registry, and a run of any length reads without recursion.
class Reader {
public:
    // Returns a stable pointer at once, though the segment's links are read only in Drain. If
    // segment 5 links node 9 and node 9 links segment 5 back, reading 5 queues 9, and reading 9
    // finds 5 in the registry and queues nothing.
    g5r_RoutableSegment* Segment(const g5r_SpecObject& object)
    {
        auto& slot = g5r_routable_state().segments[KeyOf(object)];
        if (!slot) {
            slot = std::make_unique<g5r_RoutableSegment>(KeyOf(object));
            // Queued only when the slot was just filled, so a stored segment is never read twice.
            // The queue borrows the pointer; the registry owns the segment.
            m_pending.push_back({&object, slot.get(), nullptr});
        }
        return slot.get();
    }
    // Counterpart of Segment for nodes, with the same rule: store first, queue once, read later.
    g5r_RoutableNode* Node(const g5r_SpecObject& object)
    {
        auto& slot = g5r_routable_state().nodes[KeyOf(object)];
        if (!slot) {
            slot = std::make_unique<g5r_RoutableNode>(KeyOf(object));
            m_pending.push_back({&object, nullptr, slot.get()});
        }
        return slot.get();
    }
    // Must run before the reader goes out of scope, or the queued objects stay in their registries
    // with their links unread.
    void Drain()
    {
        while (!m_pending.empty()) {
            // Copied before the pop, which destroys the queue's element; the reads below may also
            // append to the queue.
            const Pending next = m_pending.front();
            m_pending.pop_front();
            if (next.segment != nullptr)
                ReadSegment(*next.object, *next.segment);
            else
                ReadNode(*next.object, *next.node);
        }
    }

private:
    // Exactly one of `segment` and `node` is set, and Drain picks the read method by testing
    // `segment`.
    struct Pending {
        const g5r_SpecObject* object;
        g5r_RoutableSegment* segment;
        g5r_RoutableNode* node;
    };

    g5r_RoutableConnector* Connector(const g5r_SpecObject* object)
    {
        g5r_RoutableConnector* connector = nullptr;
        if (object != nullptr) g5r_routable_read_connector(object, connector);
        return connector;
    }

    // A field is assigned only when its link or value is found, so whatever is missing keeps the
    // value from construction.
    void ReadSegment(const g5r_SpecObject& object, g5r_RoutableSegment& segment)
    {
        if (g5r_RoutableConnector* c = Connector(Link(&object, "SupportLine")))
            segment.m_supportLine = c;
        if (const g5r_SpecObject* linked = Link(&object, "Section")) {
            // Segments sharing a section get the same object. A section of no known type is not
            // kept in the registry, so each segment linking it tries again and reports again.
            g5r_RoutableSection* section = g5r_routable_find_section(KeyOf(*linked));
            if (section == nullptr) g5r_routable_read_section(linked, section);
            if (section != nullptr) segment.m_section = section;
        }
        Integer(&object, "SetPoint", segment.m_setPoint);
        const g5r_SpecAttribute* position = Attribute(&object, "SectionPosition");
        // All three values must be real before any is copied, so the position changes as a whole.
        // With real, real and integer values, nothing is copied.
        if (g5r_spec_attribute_get_value(position, 0, g5r_kValueReal) == 1 &&
            g5r_spec_attribute_get_value(position, 1, g5r_kValueReal) == 1 &&
            g5r_spec_attribute_get_value(position, 2, g5r_kValueReal) == 1)
            for (int i = 0; i < 3; ++i)
                segment.m_sectionPosition[i] = g5r_spec_attribute_get_entry(position, i)->real;
        if (g5r_RoutableConnector* c = Connector(Link(&object, "OrientationPlane")))
            segment.m_orientationPlane = c;
        // The node pointer can be stored now although the node's own fields may still wait in the
        // queue.
        if (const g5r_SpecObject* linked = Link(&object, "Node1"))
            segment.m_firstNode = Node(*linked);
        if (const g5r_SpecObject* linked = Link(&object, "Node2"))
            segment.m_secondNode = Node(*linked);
    }

    // Following both segment links makes one starting object bring in the whole connected chain. A
    // link that is absent or refused leaves its pointer alone, and a null there marks the node as
    // an open end.
    void ReadNode(const g5r_SpecObject& object, g5r_RoutableNode& node)
    {
        Length(&object, "TurnRadius", node.m_turnRadius);
        if (const g5r_SpecObject* linked = Link(&object, "Segment1"))
            node.m_firstSegment = Segment(*linked);
        if (const g5r_SpecObject* linked = Link(&object, "Segment2"))
            node.m_secondSegment = Segment(*linked);
    }

    std::deque<Pending> m_pending;
};

// Shared by the four section types built on the rectangular base. The outside height goes into
// m_outsideSize, the member that takes the outside diameter for a round section.
void ReadRectangular(const g5r_SpecObject& object, g5r_RoutableRectBaseSection& section)
{
    Length(&object, "CATRouOutsideHeight", section.m_outsideSize);
    Length(&object, "CATRouInsideHeight", section.m_insideHeight);
    Length(&object, "CATRouOutsideWidth", section.m_outsideWidth);
    Length(&object, "CATRouInsideWidth", section.m_insideWidth);
}

// Builds three tables: connector to geometry tag, segment to connector, and node to connector. If
// two connectors name the same node, the one with the higher index wins, since later assignments
// overwrite earlier ones.
void ReadConnectorTables()
{
    g5r_RoutableState& state = g5r_routable_state();
    const std::int32_t count = g5r_spec_get_object_count();
    for (std::int32_t index = 0; index < count; ++index) {
        g5r_SpecObject* object = nullptr;
        // Indexes without an object are skipped, so gaps in the numbering do not end the scan.
        if (g5r_spec_get_object(object, index) != 1 || object == nullptr) continue;
        if (!g5r_is_RoutableConnector(object)) continue;
        std::int32_t tag = 0;
        // A connector without a tag is still entered for its segment and node. Its node can then
        // have a connector and an owning instance but no point.
        if (Integer(object, "CGMTag", tag)) state.connectorTags[index] = tag;
        if (const g5r_SpecObject* segment = Link(object, "FromSegment"))
            state.segmentConnectors[KeyOf(*segment)] = index;
        if (const g5r_SpecObject* node = Link(object, "FromNode"))
            state.nodeConnectors[KeyOf(*node)] = index;
    }
}

// True for a node with one segment or none; a node joining two segments is interior.
bool OpenEnd(const g5r_RoutableNode& node)
{
    return node.m_firstSegment == nullptr || node.m_secondSegment == nullptr;
}

// The product instance owning the connector object: the object its owner
// climb stops at, when that is a product (kind 8); null otherwise.
const g5r_SpecObject* OwningInstance(const g5r_SpecObject* connector)
{
    const g5r_SpecObject* reached = g5r_climb_to_product(connector);
    // The climb can find nothing or stop at the connector itself; neither gives an owning
    // instance.
    if (reached == nullptr || reached == connector ||
        g5r_classify_product_spec(reached) != g5r_kProductKindProduct)
        return nullptr;
    return reached;
}

// Tries the instance name attribute, then the late type name, and falls back to an empty string.
Kit_string InstanceName(const g5r_SpecObject& instance)
{
    const g5r_SpecAttribute* name = Attribute(&instance, "_InstanceName");
    if (g5r_spec_attribute_get_value(name, 0, g5r_kValueString) == 1) {
        const g5r_SpecValue* value = g5r_spec_attribute_get_entry(name, 0);
        // A value of string kind may still hold no string, in which case the type name is tried.
        if (value->string) return Kit_string(value->string->wide.c_str());
    }
    if (instance.lateTypeName) return Kit_string(instance.lateTypeName->wide.c_str());
    return Kit_string("");
}

}  // namespace

// Starts by clearing the ends, so a repeated call does not add them twice. A closed run is left
// with none.
void g5r_routable_resolve_run_ends(g5r_Piping& run)
{
    run.m_ends.clear();
    if (run.m_closed != 0) return;
    std::vector<const g5r_RoutableNode*> ends;
    // In an open run A-B-C-D with A as start node, A is added first, B and C are rejected because
    // both their segments are set, the second sight of A is a duplicate, and D follows: the ends
    // are A, D.
    const auto add = [&ends](const g5r_RoutableNode* node) {
        if (node != nullptr && OpenEnd(*node) &&
            std::find(ends.begin(), ends.end(), node) == ends.end())
            ends.push_back(node);
    };
    add(run.m_startNode);
    for (const g5r_RoutableSegment* segment : run.m_segments) {
        if (segment == nullptr) continue;
        add(segment->m_firstNode);
        add(segment->m_secondNode);
    }
    const g5r_RoutableState& state = g5r_routable_state();
    for (const g5r_RoutableNode* node : ends) {
        g5r_RoutableRunEnd end;
        // An open node without a connector is still listed, with its connector and instance fields
        // left at their defaults.
        end.node = node->m_key;
        const auto connector = state.nodeConnectors.find(node->m_key);
        if (connector != state.nodeConnectors.end()) {
            end.connector = connector->second;
            if (const g5r_SpecObject* instance =
                    OwningInstance(g5r_spec_object_at(connector->second))) {
                end.instance = instance->objectId;
                end.instanceName = InstanceName(*instance);
            }
        }
        run.m_ends.push_back(std::move(end));
    }
}

int g5r_routable_create_registries()
{
    // The registries are members of the routing state: creating them marks
    // the state in use until its reset.
    g5r_routable_state().created = true;
    return 0;
}

// The status is valid even for a null object, so callers must test `out`. When the segment was
// stored before, nothing is queued and Drain returns at once.
Kit_StatusValue g5r_routable_read_segment(const g5r_SpecObject* object, g5r_RoutableSegment*& out)
{
    out = nullptr;
    if (object == nullptr) return Kit_StatusValue(0);
    Reader reader;
    out = reader.Segment(*object);
    reader.Drain();
    return Kit_StatusValue(0);
}

Kit_StatusValue g5r_routable_read_node(const g5r_SpecObject* object, g5r_RoutableNode*& out)
{
    out = nullptr;
    if (object == nullptr) return Kit_StatusValue(0);
    Reader reader;
    out = reader.Node(*object);
    reader.Drain();
    return Kit_StatusValue(0);
}

// Stores the key and reads no links; a connector's tag, segment and node are found through the
// tables instead.
Kit_StatusValue g5r_routable_read_connector(const g5r_SpecObject* object,
                                            g5r_RoutableConnector*& out)
{
    out = nullptr;
    if (object == nullptr) return Kit_StatusValue(0);
    auto& slot = g5r_routable_state().connectors[KeyOf(*object)];
    if (!slot) slot = std::make_unique<g5r_RoutableConnector>(KeyOf(*object));
    out = slot.get();
    return Kit_StatusValue(0);
}

Kit_StatusValue g5r_routable_read_section(const g5r_SpecObject* object, g5r_RoutableSection*& out)
{
    out = nullptr;
    // Null is invalid here, unlike in the other three single-object readers, which answer it with
    // a valid status.
    if (object == nullptr) return Kit_StatusValue(-1);
    const std::uint32_t key = KeyOf(*object);
    // Indexing creates an empty entry before the type is known, so the path that finds no type has
    // to erase it.
    auto& slot = g5r_routable_state().sections[key];
    if (slot) {
        out = slot.get();
        return Kit_StatusValue(0);
    }
    // The first test that holds decides the class, and only the lengths of that class are read.
    if (g5r_is_RoutableRoundSection(object)) {
        auto round = std::make_unique<g5r_RoutableRoundSection>(key);
        Length(object, "CATRouOutsideDiameter", round->m_outsideSize);
        Length(object, "CATRouInsideDiameter", round->m_insideDiameter);
        slot = std::move(round);
    } else if (g5r_is_RoutableRectSection(object)) {
        auto rect = std::make_unique<g5r_RoutableRectSection>(key);
        ReadRectangular(*object, *rect);
        slot = std::move(rect);
    } else if (g5r_is_RoutableFlatOvalSection(object)) {
        auto oval = std::make_unique<g5r_RoutableFlatOvalSection>(key);
        ReadRectangular(*object, *oval);
        slot = std::move(oval);
    } else if (g5r_is_RoutableDoubleRidgeSection(object)) {
        auto ridge = std::make_unique<g5r_RoutableDoubleRidgeSection>(key);
        ReadRectangular(*object, *ridge);
        slot = std::move(ridge);
    } else if (g5r_is_RoutableRadiusCornerSection(object)) {
        auto corner = std::make_unique<g5r_RoutableRadiusCornerSection>(key);
        Length(object, "InsideRadiusCorner", corner->m_insideRadiusCorner);
        Length(object, "RadiusCorner", corner->m_radiusCorner);
        ReadRectangular(*object, *corner);
        slot = std::move(corner);
    } else {
        // The erase ends the life of `slot`, so this branch must return without touching it.
        g5r_routable_state().sections.erase(key);
        Report(object, "a segment's section is of no section type; the segment has no section");
        return Kit_StatusValue(-1);
    }
    // Comes after the lengths are set, and runs once per stored section because a section found
    // above returns early.
    slot->Finalize();
    out = slot.get();
    return Kit_StatusValue(0);
}

Kit_StatusValue g5r_routable_read_runs(g5r_PipingRuns& runs,
                                       const std::vector<std::int32_t>& runIds)
{
    if (runIds.empty()) return Kit_StatusValue(-1);
    // Needed before the loop, since each run's ends are resolved through these tables.
    ReadConnectorTables();
    for (const std::int32_t id : runIds) {
        g5r_SpecObject* object = nullptr;
        // A missing run is reported and skipped; the others are still read and the status stays
        // valid.
        if (g5r_spec_get_object(object, id) != 1 || object == nullptr) {
            Report(nullptr, "run " + std::to_string(id) + " is not in the stream");
            continue;
        }
        auto run = std::make_unique<g5r_Piping>();
        run->m_id = id;
        if (const std::shared_ptr<g5r_GraphicProps>& props = object->graphicProps)
            run->m_colour = Kit_RGB(props->red, props->green, props->blue, props->alpha);
        if (object->lateTypeName) run->m_name = Kit_string(object->lateTypeName->wide.c_str());
        const g5r_SpecAttribute* segments = Attribute(object, "HasSegments");
        const int count = segments != nullptr ? segments->ValueCount() : 0;
        for (int i = 0; i < count; ++i) {
            const g5r_SpecObject* linked = LinkAt(object, segments, i, "HasSegments");
            // Refused links are dropped, so the run may hold fewer segments than the attribute has
            // values.
            if (linked == nullptr) continue;
            g5r_RoutableSegment* segment = g5r_routable_find_segment(KeyOf(*linked));
            // Reading one segment also stores those connected to it, so later segments of the run
            // are often found by the lookup above.
            if (segment == nullptr) g5r_routable_read_segment(linked, segment);
            if (segment != nullptr) run->m_segments.push_back(segment);
        }
        std::int32_t mode = 0;
        // Values other than 0 and 1 are ignored and the run keeps its default.
        if (Integer(object, "VisuCenterlineMode", mode) && (mode == 0 || mode == 1))
            run->m_centreLine = mode;
        // 2 selects the tube and 0 the centre line. Another value, or none, leaves the display
        // mode from construction, which decides below whether the run is kept.
        if (Integer(object, "VisuMode", mode)) {
            if (mode == 2)
                run->m_displayMode = g5r_kPipingTube;
            else if (mode == 0)
                run->m_displayMode = g5r_kPipingCentreLine;
        }
        if (!run->m_segments.empty()) {
            const g5r_RoutableSegment* first = run->m_segments.front();
            // The walk may begin at either node of the first segment; the node it gives back, not
            // this one, becomes the run's start node.
            g5r_RoutableNode* from =
                first->m_firstNode != nullptr ? first->m_firstNode : first->m_secondNode;
            g5r_RoutableNode* last = nullptr;
            bool closed = false;
            g5r_routable_run_is_closed(from, last, closed);
            run->m_startNode = last;
            run->m_closed = closed ? 1 : 0;
        }
        // Needs the segments, start node and closed flag set above, and must precede the move
        // below, which empties `run`.
        g5r_routable_resolve_run_ends(*run);
        // A hidden run is dropped here, but its segments, nodes and sections stay in the
        // registries.
        if (run->m_displayMode != g5r_kPipingHidden) runs[id] = std::move(run);
    }
    return Kit_StatusValue(0);
}

Kit_StatusValue g5r_piping_read_run(std::int32_t runId, std::unique_ptr<g5r_Piping>& out)
{
    out.reset();
    // The test is on nodes of any run, not on this id. A valid status with a null run can thus
    // mean that nodes are already held, that the id is missing or that the run is hidden.
    if (!g5r_routable_state().nodes.empty()) return Kit_StatusValue(0);
    g5r_PipingRuns runs;
    const Kit_StatusValue status = g5r_routable_read_runs(runs, {runId});
    if (!status.isValid()) return status;
    const auto found = runs.find(runId);
    if (found != runs.end()) out = std::move(found->second);
    return status;
}

Kit_StatusValue g5r_piping_open_geometry()
{
    static constexpr char kProblem[] = "Problem during inventory \nEnd of treatment";
    g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), BLOCK_CGM_OTHER_CONT);
    std::unique_ptr<g5r_CgmReader> reader =
        stream != nullptr ? g5r_cgm_create_reader(stream) : nullptr;
    if (reader == nullptr) {
        kit_trace_print(kProblem);
        return Kit_StatusValue(-1);
    }
    const int header = g5r_cgm_check_header(*reader, 1);
    // Two results let the reading go on: 0 and the accepted-header code.
    if (header != 0 && header != g5r_kConvertHeaderAccepted) {
        kit_trace_print(kProblem);
        return Kit_StatusValue(-1);
    }
    // Taken before the move, because `reader` is null afterwards while the inventory still has to
    // run on the same object.
    g5r_CgmReader& current = *reader;
    g5r_doc_set_cgm_reader(std::move(reader));
    if (current.ReadInventory() != 0) {
        kit_trace_print("Problem during inventory (2) \nEnd of treatment");
        return Kit_StatusValue(-1);
    }
    return Kit_StatusValue(0);
}

std::int32_t g5r_piping_run_object(std::int32_t specId)
{
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, specId) != 1 || object == nullptr) return -1;
    // An object of another type and a run with an empty id list give the same -1 as a missing
    // object.
    if (!g5r_is_ArrRun(object) || object->childIds.empty()) return -1;
    return object->childIds.front();
}

// Goes from node to connector to tag to point: node 12 may lead to connector 30, whose tag 4 names
// the point in the geometry stream. A break at any step gives null.
Kit_SmartPtr<Kit_Point> g5r_routable_node_point(std::uint32_t nodeKey)
{
    const g5r_RoutableState& state = g5r_routable_state();
    const auto connector = state.nodeConnectors.find(nodeKey);
    if (connector == state.nodeConnectors.end()) return nullptr;
    const auto tag = state.connectorTags.find(connector->second);
    if (tag == state.connectorTags.end()) return nullptr;
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    // The tag comes from the spec stream, so it is checked against the geometry reader's objects
    // before the point is read.
    if (reader == nullptr || reader->FindObject(tag->second) == nullptr) return nullptr;
    St_coords coords;
    if (g5r_cgm_read_point_geometry(*reader, tag->second, &coords) != 0) return nullptr;
    return Kit_Point::create(coords.x, coords.y, coords.z);
}

int g5r_routable_node_coordinates(std::uint32_t nodeKey, Kit_pnt& out)
{
    const Kit_SmartPtr<Kit_Point> point = g5r_routable_node_point(nodeKey);
    if (!point) return -1001;
    // Read into a local first, so `out` is written only once a point has been found.
    Kit_pnt coordinates;
    point->GetCoordinates(coordinates);
    out = coordinates;
    return 0;
}
