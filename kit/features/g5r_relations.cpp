/*
 * Turns the relations of the feature tree into records with input ids, an output and a readable
 * formula. The tree walk visits each node, publishes it as the current node in the shared link
 * state and has relation nodes read from there. Reading follows the "paramin", "paramout" and
 * "expression" attributes; each parameter gets a path name, built by climbing from its object
 * through the owners and putting each name in front. For a parameter in another document the
 * current reader is switched for the lookup and switched back afterwards.
 */
#include "kit/features/g5r_relations.h"

#include <set>

#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_feature_display_name.h"
#include "kit/features/g5r_spec_params.h"
#include "kit/model/kit_read_options.h"
#include "kit/spec/g5r_relation_text.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

// A single instance, created on first use and returned by reference so that callers can install
// the documentOf hook. As long as that is unset, a relation with a reference among its parameters
// cannot be read.
g5r_RelationServices& g5r_relation_services()
{
    static g5r_RelationServices services;
    return services;
}

std::array<std::uint8_t, 16> g5r_link_uuid_bytes(const Kit_UUID& uuid)
{
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The cast to an unsigned word comes before the shift, so a negative word does not drag
        // sign bits along.
        const auto word = static_cast<std::uint32_t>(uuid[static_cast<int>(i / 4)]);
        // The high byte of each word comes first, whatever the byte order of the machine. A first
        // word of 0x11223344 gives 0x11 at i = 0 (shift 24) and 0x44 at i = 3 (shift 0); i = 5
        // takes word 1 with shift 16.
        bytes[i] = static_cast<std::uint8_t>(word >> (8 * (3 - i % 4)));
    }
    return bytes;
}

namespace {

using PropertiesPtr = Kit_SmartPtr<Kit_Properties>;

std::u16string Wide(const Kit_string& text)
{
    // Building a u16string from a null pointer is undefined, so a missing text becomes an empty
    // one.
    return text.w_str() != nullptr ? std::u16string(text.w_str()) : std::u16string();
}

Kit_string Text(const std::u16string& text) { return Kit_string(text.c_str()); }

// "name" becomes "head\name", or "head" when name is empty.
void PrependName(Kit_PropertiesRecord& record, const std::u16string& head)
{
    const std::u16string name = Wide(record.name);
    // The path grows from the parameter upwards, so each owner goes in front: "Length" becomes
    // "Pad\Length", then "Body\Pad\Length".
    record.name = Text(name.empty() ? head : head + u"\\" + name);
}

// The type and value of a Literals parameter, a boolean as "true"/"false".
void LiteralTexts(const g5r_SpecObject* object, Kit_PropertiesRecord& record)
{
    int status = 0;
    Kit_string name, value, type;
    g5r_spec_parameter_to_text(status, object, name, value, type);
    record.type = type;
    record.value = value;
    if (record.type == Kit_string("BOOLEAN")) {
        record.value = Text(g5r_parameter_boolean_text(Wide(value)));
    }
}

// One level of the name path: 0 or -1001, and whether (and where) to go on.
int BuildLevel(std::int32_t id, const Kit_string& attribute, int& state, PropertiesPtr& properties,
               int treeFlag, std::int32_t& next)
{
    // Ending the path is the default; only the branches that find an owner set it again.
    next = -1;
    const auto& index = g5r_feature_node_index();
    // The cast turns a negative id into a huge one, so this one test rejects both ends of the
    // range: -1 becomes 4294967295.
    if (static_cast<std::uint32_t>(id) >= index.size()) return -1001;
    const g5r_FeatureTree* element = index[static_cast<std::size_t>(id)];
    g5r_SpecObject* object = g5r_spec_object_at(id);
    std::int32_t owner = -1;
    const bool hasOwner = object != nullptr && object->GetLastRefId(owner) == 0;
    // With a tree flag of 0 the tree is passed over even if the object has a node, and the name
    // comes from the spec object.
    if (element != nullptr && element->value != nullptr && treeFlag != 0) {
        const g5r_TreeNode& node = *element->value;
        const g5r_FeatureTree* parent = element->GetParent();
        // The part itself, and a parameter set directly below it, end the path without adding
        // their name.
        if (node.IsFeat_MechanicalPart() ||
            (node.IsFeat_ParameterSet() && parent != nullptr && parent->value != nullptr &&
             parent->value->IsFeat_MechanicalPart())) {
            state = 1;
            return 0;
        }
        if (properties.get() == nullptr) properties = Kit_Properties::create();
        PrependName(*properties->GetRecord(), Wide(node.GetName()));
        // A tool is the topmost name of a path: its name is added, but its owner is not visited.
        if (node.IsFeat_MechanicalTool()) {
            if (state == -1) state = 0;
            return 0;
        }
        if (object == nullptr) return 0;
        // The state is still -1 only until a level has settled type and value; the owners above
        // then just add their names.
        if (state == -1) {
            state = 1;
            if (g5r_is_feature_of_Literals(object)) {
                LiteralTexts(object, *properties->GetRecord());
            } else {
                properties->GetRecord()->type = Kit_string("GEOMETRY");
            }
        }
        if (hasOwner) next = owner;
        return 0;
    }
    if (object == nullptr) return -1001;
    const bool literal = g5r_is_feature_of_Literals(object);
    // A helper object without a tree node is left out of the name, but the climb goes on. The
    // state stays -1, so the first owner with a node decides the type.
    if (treeFlag == 1 && !literal) {
        if (hasOwner) next = owner;
        return 0;
    }
    std::u16string name = u"Properties";
    if (!g5r_is_BOMManager(object)) {
        g5r_feature_display_name(object, name, nullptr, Kit_ReadOptions::GetLanguage());
    }
    if (state == -1) {
        g5r_SpecAttribute* found = nullptr;
        if (literal) {
            state = 1;
        } else if (attribute.len() == 0 ||
                   g5r_spec_find_attribute(object, attribute.c_str(), found) != 1) {
            state = 0;
        } else {
            if (properties.get() == nullptr) properties = Kit_Properties::create();
            Kit_PropertiesRecord& record = *properties->GetRecord();
            // Gives null for a value that is not a string, so the matching part of the name or
            // value is simply left out.
            const auto text = [&](int i) -> const g5r_SpecValue* {
                return g5r_spec_attribute_get_value(found, i, g5r_kValueString) == 1
                           ? &found->values[static_cast<std::size_t>(i)]
                           : nullptr;
            };
            // Of two values, the second names the property and the first is its value.
            if (found->ValueCount() == 2) {
                if (const g5r_SpecValue* v = text(1)) name += u"\\" + v->string->wide;
                if (const g5r_SpecValue* v = text(0)) record.value = Text(v->string->wide);
            } else if (found->ValueCount() == 3) {
                const std::u16string own = found->name != nullptr ? found->name->wide : u"";
                // The attribute's own name loses its first character. The test for an empty name
                // is needed because substr(1) throws on an empty string.
                name += u"\\" + (own.empty() ? own : own.substr(1));
                if (const g5r_SpecValue* v = text(0)) record.value = Text(v->string->wide);
            } else {
                name += u"\\Part Number";
                const char* lateType = nullptr;
                g5r_spec_object_get_late_type_name(object, lateType);
                record.value = Kit_string(lateType);
            }
            record.type = Kit_string("STRING");
            state = 1;
        }
    }
    // Without a record from the caller or the attribute, the parameter conversion supplies value
    // and type. Its own name is dropped in favour of the display name.
    if (properties.get() == nullptr) {
        properties = Kit_Properties::create();
        int status = 0;
        Kit_string parameterName;
        Kit_PropertiesRecord& record = *properties->GetRecord();
        g5r_spec_parameter_to_text(status, object, parameterName, record.value, record.type);
        record.name = Text(name);
    } else {
        PrependName(*properties->GetRecord(), name);
    }
    // Outside the tree the climb follows the last entry of the owner list; an empty list ends it.
    if (!object->ownerIds.empty()) next = object->ownerIds.back();
    return 0;
}

// A parameter's properties from a fresh record; its name between quotes.
PropertiesPtr ParameterProperties(std::int32_t id, const Kit_string& attribute, int treeFlag,
                                  std::u16string& quoted)
{
    // Created up front, because the name is read below even if the first level fails and builds
    // nothing.
    PropertiesPtr properties = Kit_Properties::create();
    int state = -1;
    g5r_parameter_build_properties(id, attribute, state, properties, treeFlag);
    quoted = u"'" + Wide(properties->GetRecord()->name) + u"'";
    return properties;
}

Kit_string ReferenceText(const g5r_SpecReference& reference)
{
    return Kit_string(reference.text.c_str());
}

// The document of a reference's link, -1 when unknown.
std::int32_t DocumentOf(const g5r_SpecReference& reference)
{
    // An unset hook must not be called, since an empty std::function throws; it counts as an
    // unknown document.
    const auto& documentOf = g5r_relation_services().documentOf;
    return documentOf ? documentOf(reference) : -1;
}

}  // namespace

// Only the first level decides the status. A failure further up just ends the path, and the names
// gathered so far are kept.
int g5r_parameter_build_properties(std::int32_t id, const Kit_string& attribute, int& state,
                                   Kit_SmartPtr<Kit_Properties>& properties, int treeFlag)
{
    std::int32_t next = -1;
    const int status = BuildLevel(id, attribute, state, properties, treeFlag, next);
    // The owners, upwards; an owner met twice ends the path.
    std::set<std::int32_t> seen{id};
    for (int depth = 0; next != -1 && depth < g5r_kParameterPathMaxDepth; ++depth) {
        // With owners 5, 8, 5 the second 5 is refused, so the path holds each object once.
        if (!seen.insert(next).second) break;
        const std::int32_t at = next;
        BuildLevel(at, Kit_string(), state, properties, treeFlag, next);
    }
    return status;
}

// Works on the current node of the link state, which must be set beforehand. The table is appended
// to, not cleared, and its first entry is taken as the first input, so it has to come in empty.
// Without a spec object the result is still 0, but keep stays 0.
int g5r_relation_read(std::unique_ptr<g5r_ProductProps>& record,
                      std::vector<Kit_SmartPtr<Kit_Properties>>* table, std::uint8_t& keep)
{
    record = std::make_unique<g5r_ProductProps>();
    keep = 0;
    std::vector<PropertiesPtr> local;
    std::vector<PropertiesPtr>& inputs = table != nullptr ? *table : local;
    const Kit_tree<g5r_TreeNode*>* current = g5r_spec_link_state().currentFeatureNode;
    const g5r_SpecObject* object = current != nullptr && current->value != nullptr
                                       ? g5r_spec_object_at(current->value->specObject)
                                       : nullptr;
    std::u16string output;
    std::u16string body;
    std::vector<std::u16string> texts;
    if (object != nullptr) {
        // Remembered so that the reader can be set back after each look into another document.
        const std::int32_t noted = g5r_spec_get_current_document();
        g5r_SpecAttribute* paramin = nullptr;
        if (g5r_spec_find_attribute(object, "paramin", paramin) == 1) {
            for (const g5r_SpecValue& value : paramin->values) {
                std::u16string quoted;
                if (value.kind == g5r_kValueObjectLink && value.object != nullptr) {
                    record->inputIds.push_back(value.object->objectId);
                    inputs.push_back(
                        ParameterProperties(value.object->objectId, Kit_string(), 1, quoted));
                    texts.push_back(quoted);
                } else if (value.kind == g5r_kValueReference && value.reference != nullptr) {
                    const g5r_SpecReference& q = *value.reference;
                    const std::int32_t document = DocumentOf(q);
                    // Leaves before the reader is switched, so nothing has to be restored; the
                    // record may already hold earlier inputs.
                    if (document == -1) return -1001;
                    g5r_spec_select_reader(document, 0);
                    inputs.push_back(
                        ParameterProperties(q.objectNumber, ReferenceText(q), 0, quoted));
                    texts.push_back(quoted);
                    g5r_spec_select_reader(noted, 0);
                    record->inputIds.push_back(q.objectNumber);
                }
            }
        }
        g5r_SpecAttribute* paramout = nullptr;
        if (g5r_spec_find_attribute(object, "paramout", paramout) == 1 &&
            g5r_spec_attribute_get_value(paramout, 0, g5r_kValueReference) == 1) {
            const g5r_SpecReference& q = *paramout->values.front().reference;
            const std::int32_t document = DocumentOf(q);
            if (document == -1) return -1001;
            // Marks a relation that drives a parameter; only these are stored by the tree walk.
            keep = 1;
            g5r_spec_select_reader(document, 0);
            if (const g5r_SpecObject* target = g5r_spec_object_at(q.objectNumber)) {
                int status = 0;
                Kit_string name, value, type;
                g5r_spec_parameter_to_text(status, target, name, value, type);
                if (status == 0) {
                    record->output = Kit_Properties::create();
                    record->output->GetRecord()->type = type;
                    record->output->GetRecord()->name = name;
                }
            }
            // Only the quoted name is wanted here, as the left side of the formula; the properties
            // are dropped.
            ParameterProperties(q.objectNumber, ReferenceText(q), 0, output);
            g5r_spec_select_reader(noted, 0);
            // With a single input the output takes over that input's value, whatever the body
            // says. This runs after the reader is back on the relation's own document.
            if (record->inputIds.size() == 1 && record->output.get() != nullptr) {
                if (const g5r_SpecObject* input = g5r_spec_object_at(record->inputIds.front())) {
                    int status = 0;
                    Kit_string name, value, type;
                    g5r_spec_parameter_to_text(status, input, name, value, type);
                    if (status == 0) record->output->GetRecord()->value = value;
                }
            }
            record->outputId = q.objectNumber;
        }
        const g5r_SpecObject* expression = nullptr;
        g5r_SpecAttribute* attribute = nullptr;
        if (g5r_spec_find_attribute(object, "expression", attribute) == 1 &&
            g5r_spec_attribute_get_value(attribute, 0, g5r_kValueObjectLink) == 1) {
            expression = attribute->values.front().object;
        }
        g5r_SpecAttribute* bodyAttribute = nullptr;
        if (expression != nullptr &&
            g5r_spec_find_attribute(expression, "body", bodyAttribute) == 1 &&
            g5r_spec_attribute_get_value(bodyAttribute, 0, g5r_kValueString) == 1) {
            body = bodyAttribute->values.front().string->wide;
            // A body that only copies its first input gives the output that
            // input's value; without inputs there is nothing to copy.
            const bool outputEmpty =
                record->output.get() == nullptr || record->output->GetRecord()->value.len() == 0;
            if (g5r_relation_copies_first_input(body, inputs.size()) && outputEmpty) {
                if (record->output.get() != nullptr) {
                    record->output->GetRecord()->value = inputs.front()->GetRecord()->value;
                } else {
                    // The pointer is shared, so the output and the first table entry are then the
                    // same properties object.
                    record->output = inputs.front();
                }
            }
        }
    }
    record->formula = Text(g5r_relation_formula_text(output, body, texts));
    return 0;
}

// On return the link state still points to the last node visited. A null element gives an empty
// walk that sets the current node to null.
int g5r_tree_walk_properties(g5r_FeatureTree* element, g5r_RelationMap& map)
{
    // Pre-order with an explicit stack: the tree's depth is not bounded by
    // the call stack.
    std::vector<g5r_FeatureTree*> stack{element};
    g5r_SpecLinkState& link = g5r_spec_link_state();
    while (!stack.empty()) {
        g5r_FeatureTree* at = stack.back();
        stack.pop_back();
        // Must come before g5r_relation_read, which finds its relation only through this field.
        link.currentFeatureNode = at;
        if (at == nullptr) continue;
        if (at->value != nullptr && at->value->IsFeat_RelationExpFct()) {
            std::vector<Kit_SmartPtr<Kit_Properties>> table;
            std::unique_ptr<g5r_ProductProps> record;
            std::uint8_t keep = 0;
            if (g5r_relation_read(record, &table, keep) == 0 && keep == 1) {
                const std::int32_t id = record->outputId;
                // If two relations drive the same parameter, the one met later in the walk
                // replaces the earlier record.
                map[id] = std::move(record);
            }
        }
        // Children are pushed from last to first, because the stack hands back the newest entry:
        // of three children, 2, 1 and 0 go in and 0 comes out first.
        for (int i = at->GetNumChildren(); i-- > 0;) {
            if (at->GetChild(i) != nullptr) stack.push_back(at->GetChild(i));
        }
    }
    return 0;
}
