// One measure object of the spec stream, read in the pass that asks for it:
// its key and selection connectors, its measure node and shown values, or
// the annotation set that holds its display and connectors.
#include <cmath>
#include <string>

#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_node.h"
#include "kit/properties/g5r_measure_display.h"
#include "kit/properties/g5r_measure_selection.h"
#include "kit/properties/g5r_measure_spec.h"
#include "kit/properties/g5r_measure_stream.h"
#include "kit/properties/g5r_measure_values.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

using namespace g5r_measure_spec;

// What the graphic properties give the display.
struct Graphics {
    Kit_RGB lineColor{-1, -1, -1, -1};
    Kit_RGB annotationColor{-1, -1, -1, -1};
    int thickness = 0;
    std::uint8_t blanked = 0;
};

// Starts from the defaults, so a null object or one without graphic properties yields colours of
// -1, thickness 0 and a shown state.
Graphics GraphicsOf(const g5r_SpecObject* object)
{
    Graphics graphics;
    if (object == nullptr || !object->graphicProps) return graphics;
    const g5r_GraphicProps& g = *object->graphicProps;
    graphics.annotationColor = Kit_RGB(g.meshRed, g.meshGreen, g.meshBlue, g.layer);
    graphics.lineColor = Kit_RGB(g.red, g.green, g.blue, g.alpha);
    graphics.thickness = static_cast<std::int8_t>(g.thickness);
    // An unset blanked state is shown.
    graphics.blanked = g.blanked == 255 ? 0 : g.blanked;
    return graphics;
}

// The connector of one selection, from its attributes in order.
Kit_SmartPtr<Kit_Connector> SelectionConnector(const g5r_SpecObject* measure,
                                               std::initializer_list<const char*> attributes,
                                               const Kit_string& documentPath,
                                               const Kit_string& key)
{
    // All the attributes fill this one connector. A later attribute that yields an element or
    // product id overwrites the element name set by an earlier one, and an absent attribute leaves
    // empty lists, from which the fill sets no element name.
    Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
    g5r_MeasureSelection lists;
    for (const char* name : attributes) {
        g5r_measure_selection_reset(lists);
        g5r_measure_read_selection(measure, name, lists);
        g5r_measure_fill_selection_connector(connector, name, lists, 1);
    }
    g5r_ConnectorList& list = *g5r_measure_state().connectors;
    connector->SetName(documentPath);
    // Taken before the add, so the first connector in the list gets 1; ReadWhole gives the
    // connectors it finds new ids from 0.
    connector->SetId(list.size() + 1);
    connector->SetPublicationPath(key);
    list.add(connector);
    return connector;
}

void Register(const g5r_SpecObject* measure, const Kit_string& documentPath,
              const Kit_UUID& documentId, int documentKind, const Kit_string& measureKind,
              int number)
{
    // The counter moves for every object registered, before the kind is tested, so a kind that
    // gets no connector still uses up a sequence number. The sequence goes into the key by which
    // ReadWhole finds the connectors again.
    g5r_measure_counter_next();
    const int sequence = g5r_measure_counter_get();
    // The tables exist once a registration pass has begun.
    if (!g5r_measure_state().connectors) g5r_measure_tables_init();
    const bool between = Same(measureKind, "MEASURE");
    if (!between && !Same(measureKind, "MEASURE_INERTIA")) return;
    Kit_string key("");
    g5r_measure_make_key(documentId, documentKind, measureKind, number, sequence, key);
    if (between) {
        // Both selections get the same key, so their order in the list is what tells first from
        // second: g5r_measure_find_connectors walks the list from the front and returns the first
        // selection first.
        SelectionConnector(measure, {"SpecObject1", "SpecObjList1", "Selection1"}, documentPath,
                           key);
        SelectionConnector(measure, {"SpecObject2", "SpecObjList2", "Selection2"}, documentPath,
                           key);
    } else {
        SelectionConnector(measure, {"_SpecObject", "_Selection"}, documentPath, key);
    }
}

// Parallel columns: index i in each table belongs to the same component, so a row has to be added
// to all five at once.
struct Results {
    Kit_tab<Kit_string> names, comments, labels;
    Kit_tab<double> values;
    Kit_tab<int> ids;
};

Kit_tab<std::uint8_t> Customisation(const g5r_SpecObject* measure)
{
    Kit_tab<std::uint8_t> bytes;
    const g5r_SpecAttribute* a = Attribute(measure, "Customization");
    if (a == nullptr) a = Attribute(measure, "_Customization");
    if (a == nullptr) return bytes;
    // Keeps the low byte of each value, so 1 stays 1 and 257 (0x101) also becomes 1.
    for (const g5r_SpecValue& value : a->values)
        bytes.push_back(static_cast<std::uint8_t>(value.integer & 0xff));
    return bytes;
}

Results ResultsOf(const g5r_SpecObject* measure)
{
    Results results;
    const g5r_SpecAttribute* a = Attribute(measure, "Components");
    if (a == nullptr) return results;
    for (const g5r_SpecValue& value : a->values) {
        const g5r_SpecObject* component = Linked(&value);
        // Entries that link no object are dropped, so row i of the results is the i-th linked
        // component and not necessarily the i-th value of Components.
        if (component == nullptr) continue;
        Kit_string name, early, comment, label, magnitude;
        double number = 0.0;
        g5r_measure_read_component(component->objectId, name, early, comment, label, magnitude,
                                   number);
        results.names.push_back(name);
        results.comments.push_back(comment);
        results.labels.push_back(label);
        results.values.push_back(number);
        results.ids.push_back(component->objectId);
    }
    return results;
}

// The kind the value filter goes by: the name of the measure's dimension,
// or of its first angle among several.
Kit_string KindText(const g5r_SpecObject* measure)
{
    Kit_string kind("");
    const g5r_SpecAttribute* a = Attribute(measure, "Dims");
    if (a == nullptr || g5r_spec_attribute_get_value(a, 0, g5r_kValueObjectLink) != 1) return kind;
    // Each pass overwrites the kind, so without an angle the last name stays: Length, Radius gives
    // Radius, while Length, Angle, Radius stops at Angle.
    for (const g5r_SpecValue& value : a->values) {
        kind = LateName(Linked(&value));
        if (a->ValueCount() > 1 && (Same(kind, "Angle") || Same(kind, "Angle Between"))) break;
    }
    return kind;
}

void AddNodes(const Kit_SmartPtr<Kit_Component>& component, const g5r_SpecObject* measure,
              const Graphics& graphics, const Kit_tab<std::uint8_t>& customisation,
              const Results& results, int number, int sequence,
              const Kit_SmartPtr<Kit_Node>& groupNode)
{
    Kit_string name = LateName(measure);
    if (name.len() == 0 && HasEarlyName(measure)) name = EarlyName(measure);
    if (Number(measure) != -1) {
        name += Kit_string(".");
        name += Kit_string(std::to_string(Number(measure)).c_str());
    }
    Kit_SmartPtr<Kit_Node> node;
    g5r_measure_create_node(component, name, groupNode, sequence, number,
                            static_cast<char>(graphics.blanked), node);
    const Kit_string kind = KindText(measure);
    for (std::uint32_t i = 0; i < results.names.size(); ++i) {
        Kit_string line("");
        // The filter gets the line by reference and may write its own text into it; the default
        // format is used for a line it leaves empty.
        if (g5r_measure_value_is_hidden(kind, customisation, results.names[i], results.values[i],
                                        results.labels[i], line))
            continue;
        if (line.len() == 0)
            g5r_measure_format_value(Kit_string(""), results.names[i], results.values[i],
                                     results.labels[i], line);
        g5r_measure_add_value_node(component, line, results.comments[i], results.ids[i], node);
    }
}

// Gathers the dimensions and selection texts first, builds the display from them, and last wraps
// display and connectors in a new annotation set. The connectors are found by kind, number and
// sequence, so the registration pass must have run before with the same numbering.
void ReadWhole(const g5r_SpecObject* measure, const Kit_string& measureKind, int documentKind,
               int number, int sequence, const Graphics& graphics,
               const Kit_tab<std::uint8_t>& customisation, const Results& results,
               Kit_SmartPtr<Kit_FdtAnnotationSet>& result)
{
    g5r_MeasureDisplayInput input;
    if (const g5r_SpecAttribute* dims = Attribute(measure, "Dims")) {
        // Kept outside the loop, so a dimension whose read leaves the reference point alone gets
        // the one of the entry before it; the tables below start empty for each entry.
        Kit_pnt reference;
        for (const g5r_SpecValue& value : dims->values) {
            const g5r_SpecObject* dimension = Linked(&value);
            Kit_tab<Kit_pnt> points, offsets, entityPoints;
            Kit_string type, early;
            double entryValue = 1e50, entryValue2 = 0.0;
            g5r_measure_read_dimension(dimension != nullptr ? dimension->objectId : -1, points,
                                       reference, offsets, type, early, input.initialDirection,
                                       entryValue, entryValue2, entityPoints);
            input.points.push_back(points);
            input.refPoints.push_back(reference);
            input.offsets.push_back(offsets);
            input.types.push_back(type);
            // 1e50 marks a value that was not read. Such an entry adds no row here, so values can
            // hold fewer rows than types or points.
            if (std::abs(entryValue - 1e50) > 1e-8) input.values.push_back(entryValue);
            input.values2.push_back(entryValue2);
            input.entityPoints.push_back(entityPoints);
        }
    }
    const Kit_string product = FirstText(measure, "Product");
    const Kit_string product2 = FirstText(measure, "ProductName2");
    Kit_tab<Kit_SmartPtr<Kit_Connector>> connectors;
    Kit_tab<Kit_string> firstNames, secondNames;
    // The last two tables come back as part numbers and product names, in that order. The result
    // code is not needed, since no match just leaves the three tables empty.
    g5r_measure_find_connectors(measureKind, number, sequence, connectors, firstNames, secondNames);
    Kit_tab<Kit_string> kinds;
    g5r_measure_selection_texts(sequence, kinds, product2, product, documentKind, firstNames,
                                secondNames, input.selectionText1, input.selectionText2);
    Kit_SmartPtr<Kit_Fdt> display;
    if (Same(measureKind, "MEASURE")) {
        input.resultNames = results.names;
        input.resultValues = results.values;
        input.customization = customisation;
        input.lineColor = graphics.lineColor;
        input.lineThickness = graphics.thickness;
        input.annotationColor = graphics.annotationColor;
        input.blanked = graphics.blanked;
        g5r_measure_build_display(input, display);
    }
    result = Kit_FdtAnnotationSet::Create(Kit_string("Unknown"));
    if (!result) return;
    // A group still at 0 after the call counts as none, and the connector ids are then not linked
    // to it.
    int group = 0;
    result->AddGroupForEntity(Kit_SmartPtr<Kit_Entity>(display), group);
    Kit_tab<int> ids;
    for (std::uint32_t i = 0; i < connectors.size(); ++i) {
        // Replaces the id given at registration by the position in this set, so that the ids
        // handed to the group name the set's own connectors. The connector is shared with the
        // registered list, whose entry changes with it.
        connectors[i]->SetId(static_cast<int>(i));
        ids.push_back(static_cast<int>(i));
        result->AddConnector(connectors[i]);
    }
    if (group != 0) result->AddGroupIds2(group, ids);
    if (Same(measureKind, "MEASURE_INERTIA") && input.selectionText1.len() > 0) {
        if (!result->info()) result->GetRecord()->info = Kit_Info::create();
        result->info()->SetValue(Kit_string("FeatureName"), Kit_Val(input.selectionText1));
    }
}

}  // namespace

// Handles one object in one of three passes and returns 0 in each case. Registration has to come
// first, because it creates the connectors that the read pass looks up; it returns before
// customisation and components are read, which it has no use for. The node pass fills the
// component's tree, and the read pass alone sets result.
int g5r_measure_read_object(const Kit_SmartPtr<Kit_Component>& component,
                            const Kit_string& documentPath, const Kit_UUID& documentId,
                            int documentKind, const Kit_string& measureKind, std::int32_t objectId,
                            int number, int readMode, int sequence,
                            const Kit_SmartPtr<Kit_Node>& groupNode,
                            Kit_SmartPtr<Kit_FdtAnnotationSet>& result)
{
    g5r_SpecObject* measure = nullptr;
    g5r_spec_get_object(measure, objectId);
    const Graphics graphics = GraphicsOf(measure);
    if (readMode == g5r_kMeasureRegister) {
        Register(measure, documentPath, documentId, documentKind, measureKind, number);
        return 0;
    }
    const Kit_tab<std::uint8_t> customisation = Customisation(measure);
    const Results results = ResultsOf(measure);
    if (readMode == g5r_kMeasureNodes) {
        AddNodes(component, measure, graphics, customisation, results, number, sequence,
                 groupNode);
    } else if (readMode == g5r_kMeasureRead) {
        ReadWhole(measure, measureKind, documentKind, number, sequence, graphics, customisation,
                  results, result);
    }
    return 0;
}

// Gives each selection a text made of the element's kind, its node name and an owning name, and
// falls back on productName2 for the first and product for the second. With the tables ReadWhole
// passes, document kind 2 picks the part numbers and any other kind the product names.
int g5r_measure_selection_texts(int sequence, Kit_tab<Kit_string>& elementKinds,
                                const Kit_string& productName2, const Kit_string& product,
                                int documentKind, const Kit_tab<Kit_string>& firstNames,
                                const Kit_tab<Kit_string>& secondNames, Kit_string& text1,
                                Kit_string& text2)
{
    elementKinds.clear();
    Kit_tab<Kit_SmartPtr<Kit_Node>> nodes;
    if (const g5r_MeasureMap* map = g5r_measure_state().measures.get()) {
        const auto found = map->find(sequence);
        if (found != map->end() && found->second) {
            nodes = found->second->elementNodes;
            elementKinds = found->second->elementKinds;
        }
    }
    const Kit_tab<Kit_string>& names = documentKind == 2 ? firstNames : secondNames;
    const Kit_string name1 = names.size() > 0 ? names[0] : Kit_string("");
    const Kit_string name2 = names.size() > 1 ? names[1] : Kit_string("");
    Kit_string texts[2] = {Kit_string(""), Kit_string("")};
    for (std::uint32_t i = 0; i < nodes.size() && i < 2; ++i) {
        if (!nodes[i] || nodes[i]->GetName().len() == 0) continue;
        // Kinds are used when there is at least one for each node; a shorter list gives the bare
        // node name, which also keeps the index in range.
        if (elementKinds.size() < nodes.size() || Same(elementKinds[i], "Unknown")) {
            texts[i] = nodes[i]->GetName();
        } else {
            texts[i] = elementKinds[i];
            texts[i] += Kit_string(" on ");
            texts[i] += nodes[i]->GetName();
        }
    }
    // An element's text names where it lies; without one, the product.
    const auto finish = [](Kit_string text, const Kit_string& name, const Kit_string& fallback) {
        // Plane on Pad with the name Bracket becomes Plane on Pad...Bracket; an empty name leaves
        // the trailing dots.
        if (text.len() == 0) return fallback;
        text += Kit_string("...");
        text += name;
        return text;
    };
    text1 = finish(texts[0], name1, productName2);
    text2 = finish(texts[1], name2, product);
    return 0;
}
