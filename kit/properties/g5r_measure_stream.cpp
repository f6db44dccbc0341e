/*
 * Walks the measure objects of the current container's spec stream, numbers them from 0 and hands
 * the wanted ones to g5r_measure_read_object. The connectors in the shared measure state tie a
 * measure's number to its sequence number: g5r_measure_match_connectors turns them into the
 * selection map, and g5r_measure_read_all also fills the measure table with the element nodes they
 * point at. g5r_measure_read_product_attrs goes the other way, rebuilding the reader's arguments
 * from what a measure node's info holds. Registration creates the tables, so it has to come before
 * any matching.
 */
#include "kit/properties/g5r_measure_stream.h"

#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_node.h"
#include "kit/properties/g5r_measure_selection.h"
#include "kit/properties/g5r_measure_spec.h"
#include "kit/properties/g5r_measure_values.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"

namespace {

using namespace g5r_measure_spec;

constexpr std::int32_t kMeasureStream = 84;

bool Named(const g5r_SpecObject* object, const char* name)
{
    return (object->lateTypeName && object->lateTypeName->text == name) ||
           (object->earlyTypeName && object->earlyTypeName->text == name);
}

// The next object from id on (itself included) whose late or early type
// name is the name; 0 when there is none. A search that found nothing
// finds nothing from any later id either, so it is not run again: the scan
// stays linear in the objects of the stream.
struct Search {
    const char* name;
    bool exhausted = false;

    // Ids must be asked for in rising order, since one failed search makes every later call return
    // 0. An object that cannot be read is passed over and does not end the search.
    std::int32_t From(std::int32_t id)
    {
        if (exhausted) return 0;
        for (std::int32_t at = id; at > 0; ) {
            g5r_SpecObject* object = nullptr;
            if (g5r_spec_get_object(object, at) == 1 && object != nullptr && Named(object, name))
                return at;
            if (g5r_spec_first_object_id(at, at) != 1) break;
        }
        exhausted = true;
        return 0;
    }
};

// The element id and name an element text carries.
void ParseElementText(const Kit_string& text, int& elementId, Kit_string& elementName)
{
    // The preset -1 and "NONE" are what g5r_measure_read_all tests for. A text with both blanks
    // but no separator still goes through the id conversion and keeps "NONE" as its name.
    elementId = -1;
    elementName = Kit_string("NONE");
    const int first = text.find(u' ');
    if (first < 0) return;
    const Kit_string rest = text.mid(first);
    const int second = rest.find(u' ');
    if (second < 0) return;
    rest.left_excl(second).ToInt(elementId);
    const Kit_string tail = rest.mid(second);
    const int separator = tail.find(g5r_kMeasureSeparator);
    if (separator >= 0) elementName = tail.left_excl(separator);
}

template <class T>
bool NodeValue(const Kit_Node& node, const char* key, T& out,
               T (Kit_Val::*get)(Kit_StatusValue&) const)
{
    Kit_Val value;
    // The output is written only after both the lookup and the conversion report 0, so a caller's
    // preset value survives as the default.
    if (!node.GetInfo() || node.GetInfo()->GetValue(Kit_string(key), value) != 0) return false;
    Kit_StatusValue status = 0;
    const T read = (value.*get)(status);
    if (status != 0) return false;
    out = read;
    return true;
}

}  // namespace

void g5r_measure_tables_init()
{
    g5r_MeasureState& state = g5r_measure_state();
    // An existing connector list makes this a no-op, so registering a further document keeps the
    // counter and the measures gathered so far.
    if (state.connectors) return;
    state.counter = 0;
    state.connectors = std::make_unique<g5r_ConnectorList>();
    state.measures = std::make_unique<g5r_MeasureMap>();
}

void g5r_measure_free()
{
    g5r_MeasureState& state = g5r_measure_state();
    // Dropping the connector list is also what lets the next g5r_measure_tables_init start afresh
    // with counter 0.
    state.connectors.reset();
    if (state.measures) {
        for (auto& [sequence, measure] : *state.measures) {
            if (!measure) continue;
            // The lists are emptied before the map goes, so the nodes are released even if a
            // measure is still held elsewhere through its smart pointer.
            measure->elementNodes.clear();
            measure->elementKinds.clear();
        }
        state.measures.reset();
    }
}

int g5r_measure_read_stream(const Kit_SmartPtr<Kit_Component>& component,
                            const Kit_string& documentPath, int documentKind,
                            const Kit_UUID& documentId, int readMode,
                            const g5r_MeasureSelectionMap& selection,
                            Kit_SmartPtr<Kit_FdtAnnotationSet>& result,
                            const Kit_SmartPtr<Kit_Node>& parentNode)
{
    const g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kMeasureStream);
    // A document without the stream, or with one of too early a version, counts as having no
    // measures and gives 0, not an error.
    if (stream == nullptr) return 0;
    const std::int32_t streamId = stream->id;
    if (g5r_spec_select_reader(streamId, -1) != 0) return 1;
    if (g5r_spec_get_current_version() < g5r_kFirstMeasureVersion) return 0;
    if (readMode == g5r_kMeasureRegister) {
        g5r_measure_tables_init();
        // A document that already has a connector is not registered a second time.
        if (g5r_measure_document_has_connector(documentPath, documentId)) return 0;
    }
    Kit_SmartPtr<Kit_Node> groupNode;
    if (readMode == g5r_kMeasureNodes && component) {
        // Without a parent node the group is still created and passed on, but it is not attached
        // here.
        groupNode = component->CreateGroupNode(Kit_string("measure"));
        if (parentNode && groupNode) parentNode->AddChildEntity(groupNode);
    }
    const Kit_string path = Slashes(documentPath);
    // Both searches live outside the loop so that they remember being exhausted from one step to
    // the next.
    Search measures{"MEASURE"};
    Search inertias{"MEASURE_INERTIA"};
    int number = -1;
    std::int32_t position = 0;
    std::int32_t id = 0;
    while (g5r_spec_first_object_id(position, id) == 1) {
        position = id;
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, position) != 1 || object == nullptr) {
            // The measure stream's reader is made current again before the loop asks it for the
            // next id.
            g5r_spec_select_reader(streamId, -1);
            continue;
        }
        Kit_string kind;
        if (const std::int32_t found = measures.From(position)) {
            kind = Kit_string("MEASURE");
            // Moving the position to the object found makes the walk resume behind it, so no
            // object is counted twice.
            position = found;
        } else if (const std::int32_t inertia = inertias.From(position)) {
            kind = Kit_string("MEASURE_INERTIA");
            position = inertia;
        } else if (Attribute(object, "Dims") != nullptr) {
            // The attribute tests are reached only when neither name occurs from here to the end
            // of the stream. They look at the object at the unchanged position.
            kind = Kit_string("MEASURE");
        } else if (Attribute(object, "_InertiaMoment") != nullptr) {
            kind = Kit_string("MEASURE_INERTIA");
        } else {
            continue;
        }
        // Counted before the selection is consulted, so skipped measures use up a number too and
        // each pass gives a measure the number it had at registration. With the selection {2: 7},
        // measures 0 and 1 are skipped and measure 2 is read with sequence 7.
        ++number;
        int sequence = -1;
        if (readMode != g5r_kMeasureRegister) {
            const auto mapped = selection.find(number);
            if (mapped == selection.end()) continue;
            sequence = mapped->second;
        }
        g5r_measure_read_object(component, path, documentId, documentKind, kind, position, number,
                                readMode, sequence, groupNode, result);
        g5r_spec_select_reader(streamId, -1);
        // Reading on demand wants a single measure, so the first selected one ends the walk.
        if (readMode == g5r_kMeasureRead) return 0;
    }
    return 0;
}

int g5r_measure_match_connectors(const Kit_string& documentPath, const Kit_UUID& documentId,
                                 g5r_MeasureSelectionMap& selection,
                                 Kit_tab<Kit_SmartPtr<Kit_Connector>>& connectors)
{
    const g5r_ConnectorList* list = g5r_measure_state().connectors.get();
    // Success is judged by growth, so connectors the caller already had in the list do not count
    // as a match.
    const std::uint32_t before = connectors.size();
    for (int i = 0; list != nullptr && i < list->size(); ++i) {
        const Kit_SmartPtr<Kit_Connector> connector = list->at(i);
        if (!connector) continue;
        const g5r_MeasureKey key = g5r_measure_key_of(connector);
        // A connector of kind 1 is taken whatever document it names; any other kind must match the
        // document.
        if (!g5r_measure_same_document(documentPath, documentId, connector->GetName(),
                                       key.identifier) &&
            key.kind != 1)
            continue;
        // Several connectors can carry one number: each is appended to the list, while the map
        // keeps the sequence of the last.
        selection[key.number] = key.sequence;
        connectors.push_back(connector);
    }
    return connectors.size() > before ? 0 : -1003;
}

int g5r_measure_read_all(const Kit_SmartPtr<Kit_Component>& component,
                         g5r_MeasureSelectionMap& selection,
                         Kit_tab<Kit_SmartPtr<Kit_Node>>& elements)
{
    if (!component) return -1003;
    const Kit_string path = Slashes(component->GetFullPathName());
    const Kit_UUID own = component->GetInfo() ? component->GetInfo()->GetUuid() : Kit_UUID();
    Kit_tab<Kit_SmartPtr<Kit_Connector>> connectors;
    if (g5r_measure_match_connectors(path, own, selection, connectors) != 0) return -1003;
    g5r_MeasureState& state = g5r_measure_state();
    for (const Kit_SmartPtr<Kit_Connector>& connector : connectors) {
        Kit_SmartPtr<Kit_Measure> candidate = Kit_Measure::Create();
        const Kit_string text = connector->GetElementName();
        int elementId = -1;
        Kit_string elementName;
        ParseElementText(text, elementId, elementName);
        const g5r_MeasureKey key = g5r_measure_key_of(connector);
        Kit_string documentName = connector->GetName();
        Kit_UUID documentId = key.identifier;
        // For kind 1 the element lies in the document of the connector's part, not in the one the
        // connector itself names. Without a part, the name and identifier are left empty.
        if (key.kind == 1) {
            const Kit_SmartPtr<Kit_ConnectorPart> part = connector->GetPart();
            documentName = part ? part->GetFileName() : Kit_string("");
            documentId = part ? part->GetUuid() : Kit_UUID();
        }
        if (elementId < 0) continue;
        Kit_SmartPtr<Kit_Node> node;
        g5r_measure_find_feature_node(node, component, elementId, documentName, documentId);
        if (!node) continue;
        if (!state.measures) state.measures = std::make_unique<g5r_MeasureMap>();
        // The map is keyed by sequence, so all connectors of one measure collect their nodes in
        // one entry. The candidate is used only when the entry is new and therefore null.
        Kit_SmartPtr<Kit_Measure>& entry = (*state.measures)[key.sequence];
        if (!entry) entry = candidate;
        entry->elementNodes.push_back(node);
        // A kind is added only when an element name was parsed, so elementKinds can be shorter
        // than elementNodes.
        if (text.len() > 0 && elementName.compare(Kit_string("NONE")) != 0)
            entry->elementKinds.push_back(Kit_string("Unknown"));
        elements.push_back(node);
    }
    return 0;
}

bool g5r_measure_is_measure_node(const Kit_Node& node)
{
    Kit_string text;
    // The comparison ignores case, which it must: g5r_measure_create_node writes the value as
    // "measure".
    return NodeValue(node, "measure", text, &Kit_Val::GetString) && Same(text, "Measure");
}

int g5r_measure_read_product_attrs(std::int32_t sequence, const Kit_SmartPtr<Kit_Node>& node,
                                   Kit_SmartPtr<Kit_FdtAnnotationSet>& result)
{
    // Cleared first, so every early return leaves the caller with a null result.
    result.Clear();
    if (!node) return -1003;
    Kit_string path("");
    NodeValue(*node, "V5Name", path, &Kit_Val::GetString);
    const Kit_UUID identifier = node->GetInfo() ? node->GetInfo()->GetUuid() : Kit_UUID();
    // Stays -1, an unknown document kind, when the node carries no "FileType".
    int kind = -1;
    NodeValue(*node, "FileType", kind, &Kit_Val::GetInt);
    g5r_MeasureSelectionMap selection;
    int number = -1;
    // Without a "SuccessorPos" the selection stays empty, and the stream reader then skips every
    // measure and leaves the result null.
    if (NodeValue(*node, "SuccessorPos", number, &Kit_Val::GetInt)) {
        if (number < 0) return -1003;
        selection[number] = sequence;
    }
    return g5r_measure_read_stream(Kit_SmartPtr<Kit_Component>(), path, kind, identifier,
                                   g5r_kMeasureRead, selection, result, Kit_SmartPtr<Kit_Node>());
}
