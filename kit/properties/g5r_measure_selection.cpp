/*
 * Turns the selection attributes of a measure into connectors, and later finds those connectors
 * and takes their texts apart again. g5r_measure_read_selection spreads an attribute's values over
 * parallel lists, and g5r_measure_fill_selection_connector condenses the lists into one element
 * name text and a part reference. g5r_measure_find_connectors searches the registered list by key
 * and splits that text, so the two must agree on its separators. The registered connectors, the
 * document references and the current product tree are shared state that has to be set up
 * beforehand. The remaining functions match documents and feature nodes and name geometry kinds.
 */
#include "kit/properties/g5r_measure_selection.h"

#include <string>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_node.h"
#include "kit/product/g5r_v5_component.h"
#include "kit/properties/g5r_measure_spec.h"
#include "kit/properties/g5r_measure_values.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_path_resolver.h"
#include "kit/v5/g5r_v4_services.h"

namespace {

using namespace g5r_measure_spec;

constexpr std::int32_t kProductStructureStream = 2;

Kit_string Decimal(long long value) { return Kit_string(std::to_string(value).c_str()); }

// The name of a document reference; empty (and a null identifier) when the
// number names none. Looking never adds a reference.
Kit_string DocumentName(std::int32_t number, Kit_UUID& identifier)
{
    identifier = Kit_UUID();
    const auto& refs = g5r_spec_state().documentRefs;
    const auto found = refs.find(number);
    if (found == refs.end()) return Kit_string("");
    identifier = found->second.uuid;
    return Kit_string(found->second.name.c_str());
}

// The instance name of the product-structure component with that id.
Kit_string InstanceName(std::int32_t productId)
{
    g5r_ProductTree* tree = g5r_asm_get_current_tree();
    if (tree == nullptr) return Kit_string("");
    std::int32_t wanted = productId;
    // The callback reports a match as 0 and anything else as 1, like a comparison. No tree or no
    // match gives an empty string, and the caller then keeps its NONE.
    g5r_ProductTree* found = tree->Visit(
        [](V5_Component** value, void* data) {
            return value != nullptr && *value != nullptr &&
                           (*value)->objectId == *static_cast<std::int32_t*>(data)
                       ? 0
                       : 1;
        },
        &wanted, false);
    if (found == nullptr || found->value == nullptr) return Kit_string("");
    return Kit_string(found->value->instanceName.c_str());
}

// The "_PartNumber" of a product object, read through the product's spec
// reader; the part's reader is made current again (the measure reader
// selects its own stream again after each measure, so a part without a main
// reader loses nothing).
void PartNumber(std::int32_t objectId, Kit_string& partNumber)
{
    if (g5r_spec_select_main_reader(2) == 0) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, objectId) == 1) {
            const Kit_string text = FirstText(object, "_PartNumber");
            // Overwritten by a non-empty text alone, so the caller's NONE survives a missing
            // reader, object or attribute.
            if (text.len() > 0) partNumber = text;
        }
    }
    // Reached on success and on failure alike; an early return above it would leave the product's
    // reader current.
    g5r_spec_select_main_reader(0);
}

}  // namespace

int g5r_measure_selection_reset(g5r_MeasureSelection& lists)
{
    lists.elementIds.clear();
    lists.documentIds.clear();
    lists.elementNames.clear();
    lists.documentNumbers.clear();
    lists.links.clear();
    return 0;
}

// Adds one row to each of the five lists for every value, whatever its kind, so that one index
// fits them all; a value of an unhandled kind gets -1 for document and element. An absent or empty
// attribute returns -1007 with the lists cleared.
int g5r_measure_read_selection(const g5r_SpecObject* measure, const char* selectionName,
                               g5r_MeasureSelection& lists)
{
    g5r_measure_selection_reset(lists);
    const g5r_SpecAttribute* attribute = Attribute(measure, selectionName);
    if (attribute == nullptr || attribute->ValueCount() == 0) return -1007;
    const bool specObject = Same(Kit_string(selectionName), "_SpecObject");
    // Declared outside the loop, so a value without a reference repeats the last reference's data:
    // after a reference to A, an integer 7 gives a row with element 7 and A's identifier, name and
    // link. For _SpecObject they stay at their initial values.
    Kit_UUID identifier;
    Kit_string name("");
    g5r_MeasureLink link;
    link.name = Kit_string("");
    for (const g5r_SpecValue& value : attribute->values) {
        std::int32_t document = -1, element = -1;
        if (value.kind == g5r_kValueReference && value.reference) {
            document = value.reference->documentReference;
            element = value.reference->objectNumber;
        } else if (value.kind == g5r_kValueObjectLink && value.object != nullptr) {
            element = value.object->objectId;
        } else if (value.kind == g5r_kValueObjectNumber || value.kind == g5r_kValueInteger) {
            element = value.integer;
        }
        lists.documentNumbers.push_back(document);
        lists.elementIds.push_back(element);
        if (!specObject && value.kind == g5r_kValueReference && value.reference) {
            const g5r_SpecReference& reference = *value.reference;
            identifier = reference.uuid;
            name = Kit_string(
                (reference.hasText && !reference.text.empty() ? reference.text : reference.linkName)
                    .c_str());
            link.key = reference.uuid;
            link.name = Kit_string(reference.linkName.c_str());
        }
        lists.documentIds.push_back(identifier);
        lists.elementNames.push_back(name);
        lists.links.push_back(link);
    }
    return 0;
}

// Reduces the rows to one product id, one element id and one document number; for each of them the
// last positive one wins. Rows are told apart by the type of the stream their link key leads to. A
// mode other than 1 or a null connector changes nothing and still returns 0.
int g5r_measure_fill_selection_connector(const Kit_SmartPtr<Kit_Connector>& connector,
                                         const char* selectionName,
                                         const g5r_MeasureSelection& lists, int mode)
{
    if (mode != 1 || !connector) return 0;
    std::int32_t productId = 0, elementId = 0, firstElementId = 0, documentNumber = -1;
    Kit_string elementName("NONE"), partNumber("NONE"), productName("NONE");
    const std::uint32_t count = lists.elementIds.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        // -2 stands for a row whose link leads to no stream, and such a row is handled as an
        // element.
        std::int32_t blockType = -2;
        if (lists.links.size() > 0 && i < lists.links.size()) {
            const int stream = g5r_v4_services_entity_of(lists.links[i].key);
            const g5r_ContainerStream* block =
                g5r_container_find_stream_by_id(g5r_container_get_current(), stream);
            if (block != nullptr) blockType = block->streamType;
        }
        const std::int32_t document = i < lists.documentNumbers.size() ? lists.documentNumbers[i] : -1;
        if (blockType == kProductStructureStream) {
            if (lists.elementIds[i] > 0) productId = lists.elementIds[i];
            if (document > 0) documentNumber = document;
            continue;
        }
        // Takes the first row of the list, not the current one. With rows product 12 and element
        // 45 it becomes 12 while elementId becomes 45, so the part number is looked up on the
        // product object; with element rows alone it is the first element.
        firstElementId = lists.elementIds[0];
        if (lists.elementIds[i] > 0) elementId = lists.elementIds[i];
        if (i < lists.elementNames.size() && lists.elementNames[i].len() > 0)
            elementName = lists.elementNames[i];
        // Number 0 is the document being read, as g5r_measure_resolve_document_path uses it, so a
        // selection inside that document sets no document number here.
        if (document > 0) documentNumber = document;
    }
    const Kit_string selection(selectionName);
    if (Same(selection, "_Selection") || Same(selection, "Selection1") ||
        Same(selection, "Selection2")) {
        if (productId > 0) {
            const Kit_string instance = InstanceName(productId);
            if (instance.len() > 0) productName = instance;
        }
        if (firstElementId > 0) PartNumber(firstElementId, partNumber);
    }
    // Product 12, element 45 and name Face give "12 45 Face", then the part number and the product
    // name, each after a separator; without a product the text starts with -1.
    // g5r_measure_find_connectors relies on both separators being there.
    if (elementId != 0) {
        Kit_string text = Decimal(productId > 0 ? productId : -1);
        text += Kit_string(" ");
        text += Decimal(elementId);
        text += Kit_string(" ");
        text += elementName;
        const char16_t separator[2] = {g5r_kMeasureSeparator, 0};
        text += Kit_string(separator);
        text += partNumber;
        text += Kit_string(separator);
        text += productName;
        connector->SetElementName(text);
    } else if (productId != 0) {
        connector->SetElementName(Decimal(productId));
    }
    Kit_UUID identifier;
    const Kit_string name = DocumentName(documentNumber, identifier);
    if (name.len() > 0) {
        Kit_string resolved;
        g5r_measure_resolve_document_path(name, resolved);
        const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
        part->SetFileName(Slashes(resolved.len() > 0 ? resolved : name));
        part->SetUuid(identifier);
        connector->SetPartCopy(part);
    }
    return 0;
}

void g5r_measure_resolve_document_path(const Kit_string& path, Kit_string& resolved)
{
    // The project's one resolver of stored paths: next to the document
    // being read first, then the folder of the document opened first.
    Kit_UUID ignored;
    const Kit_string self = DocumentName(0, ignored);
    std::vector<std::string> folders;
    if (const std::string* root = g5r_root_dir_get(); root != nullptr && !root->empty())
        folders.push_back(*root);
    resolved = Kit_string(g5r_resolve_linked_path(path.Utf8(), self.Utf8(), folders).c_str());
}

// If either identifier is null the whole names have to match, ignoring case. If both are set, file
// name and extension decide, so the same file name in another folder still matches.
bool g5r_measure_same_document(Kit_string nameA, Kit_UUID idA, Kit_string nameB, Kit_UUID idB)
{
    if (idA.IsNull() || idB.IsNull()) return nameA.CompareNoCase(nameB) == 0;
    const auto file = [](const Kit_string& name) {
        Kit_string slashed = Slashes(name);
        return slashed.FileName() + slashed.FileExtension();
    };
    return file(nameA).CompareNoCase(file(nameB)) == 0;
}

// Clears result first, so a null component, another document or an unknown id all leave it null.
// The first node with the id wins. A component without info has a null identifier, which makes the
// comparison go by the whole path.
void g5r_measure_find_feature_node(Kit_SmartPtr<Kit_Node>& result,
                                   const Kit_SmartPtr<Kit_Component>& component,
                                   std::int32_t featureId, const Kit_string& documentName,
                                   const Kit_UUID& documentId)
{
    result.Clear();
    if (!component) return;
    const Kit_UUID own = component->GetInfo() ? component->GetInfo()->GetUuid() : Kit_UUID();
    if (!g5r_measure_same_document(Slashes(component->GetFullPathName()), own, documentName,
                                   documentId))
        return;
    for (int i = 0; i < component->GetNumNodes(); ++i) {
        Kit_SmartPtr<Kit_Node> node = component->GetNode(i);
        if (!node || !node->GetInfo()) continue;
        Kit_Val value;
        if (node->GetInfo()->GetValue(Kit_string("Kit_FeatureID"), value) != 0) continue;
        Kit_StatusValue status = 0;
        const int id = value.GetInt(status);
        if (status == 0 && id == featureId) {
            result = node;
            return;
        }
    }
}

// Says whether a registered connector belongs to the document; the answer is also false while no
// list has been created.
bool g5r_measure_document_has_connector(const Kit_string& documentPath, const Kit_UUID& documentId)
{
    const g5r_ConnectorList* list = g5r_measure_state().connectors.get();
    if (list == nullptr) return false;
    const Kit_string path = Slashes(documentPath);
    for (int i = 0; i < list->size(); ++i) {
        const Kit_SmartPtr<Kit_Connector> connector = list->at(i);
        if (connector && g5r_measure_same_document(path, documentId, connector->GetName(),
                                                   g5r_measure_key_of(connector).identifier))
            return true;
    }
    return false;
}

// Appends at most one name. Kinds 120 and 222 take the name of their basis, so 222 on 201 gives
// Plane, and the nested call passes -1 so that it cannot go deeper. Without a basis they add
// nothing.
void g5r_geometry_kind_name(int kind, int basisKind, Kit_tab<Kit_string>& names)
{
    const auto add = [&](const char* name) { names.push_back(Kit_string(name)); };
    switch (kind) {
        case 30: case 35: case 37: return add("Point");
        case 100: return add("Line");
        case 101: return add("Polyline");
        case 111: return add("Circle");
        case 112: return add("Ellipse");
        case 113: return add("Hyperbola");
        case 114: return add("Parabola");
        case 121: case 122: case 123: case 124: case 125: case 126: case 127: case 130:
        case 140: case 150: case 151: case 160: case 170: case 181: case 190: case 191:
        case 192:
            return add("Curve");
        case 201: return add("Plane");
        case 202: return add("Cylinder");
        case 203: return add("Conical surface");
        case 204: return add("Spherical surface");
        case 205: return add("Toroidal surface");
        case 211: return add("Tabulated cylinder surface");
        case 212: return add("Revolution surface");
        case 213: return add("Ruled surface");
        case 221: case 230: case 231: case 232: case 233: case 234: case 235: case 236:
        case 237: case 240: case 245: case 250:
            return add("Face");
        case 120:
        case 222:
            // Named after the record they stand on; a basis that names itself
            // again is not followed.
            if (basisKind >= 0 && basisKind != 120 && basisKind != 222)
                g5r_geometry_kind_name(basisKind, -1, names);
            return;
        // These known kinds add no name, unlike an unlisted one, which adds unknown; callers
        // cannot count on a new entry after the call.
        case 22: case 260: case 261: case 262: case 264: case 813: case 816: case 846:
        case 852: case 853: case 854: case 855: case 856: case 857: case 866: case 869:
        case 870: case 900:
            return;
        default:
            return add("unknown");
    }
}

// Returns 0 on a match and also when no list exists, and -1003 when the list holds no match. The
// tables are appended to, not cleared first.
int g5r_measure_find_connectors(const Kit_string& measureKind, int number, int sequence,
                                Kit_tab<Kit_SmartPtr<Kit_Connector>>& connectors,
                                Kit_tab<Kit_string>& partNumbers,
                                Kit_tab<Kit_string>& productNames)
{
    const g5r_ConnectorList* list = g5r_measure_state().connectors.get();
    if (list == nullptr) return 0;
    bool found = false;
    for (int i = 0; i < list->size(); ++i) {
        const Kit_SmartPtr<Kit_Connector> connector = list->at(i);
        if (!connector) continue;
        const g5r_MeasureKey key = g5r_measure_key_of(connector);
        if (key.name.CompareNoCase(measureKind) != 0 || key.number != number ||
            key.sequence != sequence)
            continue;
        connectors.push_back(connector);
        found = true;
        const Kit_string text = connector->GetElementName();
        const int first = text.find(g5r_kMeasureSeparator);
        // The connector is already in the result here. A text with fewer than two separators, such
        // as the bare number of a product, adds no name row, so the name tables can be shorter
        // than connectors.
        if (first < 0) continue;
        const Kit_string rest = text.mid(first);
        const int second = rest.find(g5r_kMeasureSeparator);
        if (second < 0) continue;
        partNumbers.push_back(rest.left_excl(second));
        productNames.push_back(rest.mid(second));
    }
    return found ? 0 : -1003;
}
