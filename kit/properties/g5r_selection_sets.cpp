#include "kit/properties/g5r_selection_sets.h"

#include <string>

#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/features/g5r_spec_alias.h"
#include "kit/features/g5r_spec_params.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_data_set.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_publication.h"
#include "kit/model/kit_reading_context.h"
#include "kit/product/g5r_node_connector_ids.h"
#include "kit/properties/g5r_material_values.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v4_services.h"

using namespace g5r_material_values;

namespace {

constexpr std::int32_t kSelectionSetStream = 17;
constexpr std::int32_t kProductStream = 2;
constexpr std::int32_t kRootObject = 2;
constexpr int kNotStarted = -1006;
constexpr int kNoStream = -1003;
constexpr int kNotCurrent = -1001;
// The category of the connectors each reader makes.
constexpr int kSetCategory = 3;
constexpr int kPublicationCategory = 5;
constexpr int kProductMode = 1;

Kit_string Alias(const g5r_SpecObject* object)
{
    int status = 0;
    Kit_string text;
    g5r_spec_get_alias_text(status, object, text);
    return status == 0 ? text : Kit_string("");
}

// The first object the member's link list leads to.
const g5r_SpecObject* FirstLinked(const g5r_SpecObject* object)
{
    for (const auto& attribute : object->linkAttributes) {
        if (!attribute) continue;
        for (const g5r_SpecValue& value : attribute->values)
            if (value.kind == g5r_kValueObjectLink && value.object != nullptr) return value.object;
    }
    return nullptr;
}

Kit_string ReferenceText(const g5r_SpecReference& reference)
{
    return Kit_string((reference.hasText ? reference.text : reference.linkName).c_str());
}

// The references of "SetObject": its reference values, else the
// attribute's own reference list.
std::vector<const g5r_SpecReference*> References(const g5r_SpecAttribute& attribute)
{
    std::vector<const g5r_SpecReference*> out;
    for (const g5r_SpecValue& value : attribute.values)
        if (value.kind == g5r_kValueReference && value.reference) out.push_back(value.reference.get());
    if (out.empty())
        for (const g5r_SpecReference& reference : attribute.references) out.push_back(&reference);
    return out;
}

g5r_ElementPointer FromSetObject(const g5r_SpecObject* member, const g5r_SpecAttribute& attribute,
                                 int mode)
{
    g5r_ElementPointer pointer;
    const g5r_SpecObject* target = FirstLinked(member);
    // Each reference replaces the one before: the last decides.
    for (const g5r_SpecReference* reference : References(attribute)) {
        pointer.kind = g5r_ElementPointer::ByIds;
        pointer.objectId = reference->objectNumber;
        pointer.document = reference->uuid;
        pointer.name = Kit_string("");
        if (target == nullptr) continue;
        if (mode == 1) {
            Kit_string instance;
            if (Text(target, "_InstanceName", instance)) pointer.name = instance;
        } else {
            pointer.name = Alias(target);
        }
    }
    return pointer;
}

g5r_ElementPointer FromSetPath(const g5r_SpecAttribute& attribute, int mode)
{
    g5r_ElementPointer pointer;
    for (const g5r_SpecValue& value : attribute.values) {
        if (value.kind != g5r_kValueNested || !value.nested) continue;
        const g5r_SpecReference* chosen = nullptr;
        for (const g5r_SpecValue& inner : value.nested->values) {
            if (inner.kind != g5r_kValueReference || !inner.reference) continue;
            chosen = inner.reference.get();
            // A part's member is named by the first link of its path, a
            // product's by the last.
            if (mode == 0) break;
        }
        if (chosen == nullptr) continue;
        pointer.objectId = chosen->objectNumber;
        pointer.document = chosen->uuid;
        if (chosen->objectNumber == -1) {
            pointer.kind = g5r_ElementPointer::ByKey;
            pointer.name = ReferenceText(*chosen);
        } else {
            pointer.kind = g5r_ElementPointer::ByIds;
        }
        break;
    }
    return pointer;
}


// The alias the annotation engine reads for an object; "" without one.
Kit_string EngineAlias(const g5r_SpecObject* object)
{
    Kit_string name("");
    if (object == nullptr || g5r_FdtEngine::read_alias_attributes(object, name).code() != 0)
        return Kit_string("");
    return name;
}

// The identifier of the first reference of an object's reference list.
bool FirstReferenceKey(const g5r_SpecObject* object, Kit_UUID& key)
{
    if (object == nullptr || object->references.empty()) return false;
    key = object->references.front().uuid;
    return true;
}

// Whether the object is one of the connectors the product structure's root
// lists ("_Connectors" of object 2 of the current reader).
bool IsProductConnector(const g5r_SpecObject* object)
{
    const g5r_SpecAttribute* connectors = Attribute(Object(kRootObject), "_Connectors");
    if (object == nullptr || connectors == nullptr) return false;
    for (const g5r_SpecValue& value : connectors->values)
        if (value.kind == g5r_kValueObjectLink && value.object == object) return true;
    return false;
}

// The object a publication's "_Pointage" names. Older catalogue parts write
// that line in the object-list form (marker 127, a leading 1, one skipped
// number, one value) with the connector's position, from 1, in the
// "_Connectors" list of the product root: read as an id, position 1 or 2
// names the catalogue manager or the root itself. (Each entry of that list
// also carries the number that the pointing attribute bears, which ties the
// two in every such file.) So a target that neither carries a link text nor
// is one of the root's connectors is taken as that position when the list
// has one there; a target that does is taken as it stands.
const g5r_SpecObject* PointedObject(const g5r_SpecObject* publication)
{
    const g5r_SpecAttribute* pointed = AttributeOf(publication, "_Pointage", g5r_kValueObjectLink);
    const g5r_SpecObject* target = pointed ? pointed->values.front().object : nullptr;
    if (target == nullptr || Attribute(target, "_TechnoLinkAttr") != nullptr ||
        IsProductConnector(target))
        return target;
    const g5r_SpecAttribute* connectors = Attribute(Object(kRootObject), "_Connectors");
    const std::int32_t position = target->objectId;
    if (connectors == nullptr || position < 1 || position > connectors->ValueCount()) return target;
    const g5r_SpecValue& entry = connectors->values[static_cast<std::size_t>(position - 1)];
    return entry.kind == g5r_kValueObjectLink && entry.object != nullptr ? entry.object : target;
}

Kit_SmartPtr<Kit_Component> ContextComponent()
{
    Kit_ReadingContext* context = kit_reading_context_peek();
    return context != nullptr ? context->currentComponent : Kit_SmartPtr<Kit_Component>();
}

bool StartsWith(const std::string& text, const char* lead)
{
    return text.compare(0, std::char_traits<char>::length(lead), lead) == 0;
}

std::string WithoutAll(std::string text, char c)
{
    std::string out;
    for (char k : text)
        if (k != c) out += k;
    return out;
}

// The leading decimal integer of a text, 0 when none.
std::int32_t LeadingInt(const std::string& text)
{
    std::int64_t value = 0;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 0x7FFFFFFF; ++i)
        value = value * 10 + (text[i] - '0');
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    return static_cast<std::int32_t>(negative ? -value : value);
}

// Runs the look-up with the part's main spec reader current, then makes
// the reader found current again.
template <class LookUp>
void InPartReader(LookUp lookUp)
{
    const std::int32_t noted = g5r_spec_get_current_document();
    if (g5r_spec_select_main_reader(0) == 0) lookUp();
    if (noted >= 0) g5r_spec_select_reader(noted, -1);
}

void ParameterElement(const Kit_SmartPtr<Kit_Component>& component, const g5r_SpecObject* object,
                      Kit_SmartPtr<Kit_NodeConnector>& element, int mode)
{
    if (object == nullptr) return;
    int status = 0;
    Kit_string name, value, type;
    g5r_spec_parameter_to_text(status, object, name, value, type);
    if (status == -1) return;
    g5r_set_v5_ids_with_path(element, component, type, name, value, nullptr, mode,
                             kPublicationCategory);
}

}  // namespace

const std::vector<g5r_SelectionSetRecord>& g5r_selection_sets_last_read()
{
    return g5r_properties_state().selectionSets;
}

const std::vector<g5r_PublicationRecord>& g5r_publications_last_read()
{
    return g5r_properties_state().publications;
}

g5r_ElementPointer g5r_selection_member_read(const g5r_SpecObject* member, int mode)
{
    if (member == nullptr) return {};
    if (const g5r_SpecAttribute* setObject = Attribute(member, "SetObject"))
        return FromSetObject(member, *setObject, mode);
    if (const g5r_SpecAttribute* setPath = Attribute(member, "SetPath"))
        return FromSetPath(*setPath, mode);
    return {};
}

int g5r_selection_element_read(const Kit_SmartPtr<Kit_Component>& component,
                               const g5r_SpecObject* member,
                               Kit_SmartPtr<Kit_NodeConnector>& element, int mode)
{
    element.Clear();
    if (member == nullptr) return 0;
    const bool product = mode == kProductMode;
    if (const g5r_SpecAttribute* setObject = Attribute(member, "SetObject")) {
        const g5r_SpecObject* target = FirstLinked(member);
        int status = 0;
        // Each reference makes a new element: the last one decides.
        for (const g5r_SpecReference* reference : References(*setObject)) {
            Kit_string name("");
            const std::int32_t number = g5r_v4_services_entity_of(reference->uuid);
            Kit_SmartPtr<Kit_Component> owner = component;
            Kit_UUID key;
            const Kit_UUID* identifier = nullptr;
            // A reference to no known document matches no stream.
            const bool known = number >= 0;
            if (product && known && number == g5r_spec_get_document_stream(2)) {
                if (target != nullptr) Text(target, "_InstanceName", name);
                if (FirstReferenceKey(target, key)) identifier = &key;
                owner.Clear();
            } else if (product && known && number == g5r_spec_get_document_stream(4)) {
                name = EngineAlias(target);
            } else if (!product && known && number == g5r_spec_get_document_stream(0)) {
                name = EngineAlias(target);
            }
            status = g5r_set_v5_block_ids(element, owner, name, reference->objectNumber, number,
                                          identifier, mode, kSetCategory);
        }
        return status;
    }
    const g5r_SpecAttribute* setPath = Attribute(member, "SetPath");
    if (setPath == nullptr) return 0;
    for (const g5r_SpecValue& value : setPath->values) {
        if (value.kind != g5r_kValueNested || !value.nested) continue;
        const g5r_SpecReference* chosen = nullptr;
        for (const g5r_SpecValue& inner : value.nested->values) {
            if (inner.kind != g5r_kValueReference || !inner.reference) continue;
            chosen = inner.reference.get();
            // A part's member is named by the first link of its path, a
            // product's by the last.
            if (!product) break;
        }
        if (chosen == nullptr) continue;
        const std::int32_t number = g5r_v4_services_entity_of(chosen->uuid);
        const Kit_string text = ReferenceText(*chosen);
        if (product) {
            const Kit_UUID key = chosen->uuid;
            if (chosen->objectNumber == -1)
                return g5r_set_v5_block_uuid(element, {}, text, &key, mode, kSetCategory);
            return g5r_set_v5_block_ids(element, {}, Kit_string(""), chosen->objectNumber, -1, &key,
                                        mode, kSetCategory);
        }
        if (chosen->objectNumber == -1)
            return g5r_set_v5_block_uuid(element, component, g5r_brep_make_reference_key(text, number),
                                         nullptr, mode, kSetCategory);
        return g5r_set_v5_block_ids(element, component, Kit_string(""), chosen->objectNumber, number,
                                    nullptr, mode, kSetCategory);
    }
    return 0;
}

int g5r_selection_set_read(const Kit_SmartPtr<Kit_Component>& component,
                           const g5r_SpecObject* setObject, Kit_SelectionSet& set, int mode)
{
    if (setObject == nullptr) return 0;
    Kit_string alias;
    int status = 0;
    g5r_spec_get_alias_text(status, setObject, alias);
    if (status == 0 && alias.len() > 0) set.SetName(alias);
    for (const auto& attribute : setObject->linkAttributes) {
        if (!attribute) continue;
        for (const g5r_SpecValue& value : attribute->values) {
            if (value.kind != g5r_kValueObjectLink || value.object == nullptr) continue;
            Kit_SmartPtr<Kit_NodeConnector> element;
            if (g5r_selection_element_read(component, value.object, element, mode) == 0 && element)
                set.AddElement(Kit_SmartPtr<Kit_Entity>(element.get()));
        }
    }
    return 0;
}

int g5r_selection_sets_read(int mode, Kit_SmartPtr<Kit_SelectionDataSet>& sets,
                            const Kit_SmartPtr<Kit_Component>& component)
{
    sets.Clear();
    std::vector<g5r_SelectionSetRecord>& records = g5r_properties_state().selectionSets;
    records.clear();
    g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kSelectionSetStream);
    if (stream == nullptr) return kNoStream;
    if (g5r_spec_select_reader(stream->id, -1) != 0) return kNotCurrent;
    Kit_SmartPtr<Kit_SelectionDataSet> dataSet = Kit_SelectionDataSet::Create();
    g5r_SpecObject* object = nullptr;
    // Each search resumes after the object found last, so the walk ends.
    for (std::int32_t index = 0;
         g5r_spec_find_object_by_name(object, "CATEarlySelSetSpec", index) == 1 && object != nullptr;
         ++index) {
        g5r_SelectionSetRecord record;
        record.name = Alias(object);
        for (const auto& attribute : object->linkAttributes) {
            if (!attribute) continue;
            for (const g5r_SpecValue& value : attribute->values) {
                if (value.kind != g5r_kValueObjectLink) continue;
                const g5r_ElementPointer member = g5r_selection_member_read(value.object, mode);
                if (member.kind != g5r_ElementPointer::None) record.members.push_back(member);
            }
        }
        Kit_SmartPtr<Kit_SelectionSet> set = Kit_SelectionSet::Create();
        if (g5r_selection_set_read(component, object, *set, mode) == 0)
            dataSet->FindOrAddElement(Kit_SmartPtr<Kit_Object>(set));
        records.push_back(std::move(record));
    }
    if (dataSet->GetNumElements() > 0) sets = dataSet;
    return 0;
}

int g5r_read_selection_sets_in(const Kit_SmartPtr<Kit_Component>& component, int mode)
{
    if (!Kit_API::IsStarted()) return kNotStarted;
    Kit_SmartPtr<Kit_SelectionDataSet> sets;
    const int status = g5r_selection_sets_read(mode, sets, component);
    if (status == 0 && sets && component) component->SetSelectionDataSet(sets);
    return status;
}

int g5r_read_selection_sets_all(const Kit_SmartPtr<Kit_Component>& component)
{
    return g5r_read_selection_sets_in(component, 1);
}

int g5r_read_selection_sets()
{
    if (!Kit_API::IsStarted()) return kNotStarted;
    return g5r_read_selection_sets_in(ContextComponent(), 0);
}

g5r_ElementPointer g5r_publication_pointing_read(const g5r_SpecObject* publication)
{
    g5r_ElementPointer pointer;
    if (publication == nullptr) return pointer;
    Kit_string text;
    if (Text(publication, "_PointageTechno", text)) {
        pointer.kind = g5r_ElementPointer::Parameter;
        pointer.name = text;
        return pointer;
    }
    const g5r_SpecObject* target = PointedObject(publication);
    if (target != nullptr && Text(target, "_TechnoLinkAttr", text) && text.len() > 0) {
        pointer.kind = g5r_ElementPointer::ByKey;
        pointer.objectId = target->objectId;
        pointer.name = text;
    } else if (target != nullptr && Attribute(target, "_TechnoLinkAttr") == nullptr &&
               IsProductConnector(target)) {
        pointer.kind = g5r_ElementPointer::ByIds;
        pointer.objectId = target->objectId;
        pointer.name = Alias(target);
    }
    return pointer;
}

void g5r_publication_read_techno_link(const Kit_SmartPtr<Kit_Component>& component,
                                      const g5r_SpecObject* pointed,
                                      Kit_SmartPtr<Kit_NodeConnector>& element, int mode)
{
    element.Clear();
    if (pointed == nullptr) return;
    const bool product = mode == kProductMode;
    Kit_SmartPtr<Kit_Component> owner = product ? Kit_SmartPtr<Kit_Component>() : component;
    Kit_UUID key;
    const Kit_UUID* identifier = nullptr;
    if (product && !pointed->ownerIds.empty() &&
        FirstReferenceKey(Object(pointed->ownerIds.front()), key))
        identifier = &key;
    if (Attribute(pointed, "_TechnoLinkAttr") == nullptr) {
        // A connector of the product that names no shape (the terminations
        // and connection points of an electrical part are such) is itself
        // the published element: it is named by its own ids.
        if (IsProductConnector(pointed))
            g5r_set_v5_block_ids(element, owner, Alias(pointed), pointed->objectId,
                                 g5r_spec_get_current_document(), identifier, mode,
                                 kPublicationCategory);
        return;
    }
    Kit_string text;
    if (!Text(pointed, "_TechnoLinkAttr", text) || text.len() == 0) return;
    const Kit_string stripped = g5r_connector_path_shape_letters(text);
    if (stripped.Utf8().rfind('A', 0) == 0) {
        g5r_set_v5_block_ids(element, owner, Kit_string(""),
                             g5r_brep_parse_reference_name(stripped),
                             g5r_spec_get_document_stream(0), identifier, mode,
                             kPublicationCategory);
    } else {
        g5r_set_v5_block_uuid(element, owner, stripped, identifier, mode, kPublicationCategory);
    }
}

int g5r_publication_read_parameter(const Kit_SmartPtr<Kit_Component>& component,
                                   const Kit_string& linkText,
                                   Kit_SmartPtr<Kit_NodeConnector>& element, int mode)
{
    element.Clear();
    const std::string text = linkText.Utf8();
    // A product parameter: "<id>_<attribute>" after the last "|".
    const auto productParameter = [&] {
        const std::string tail = text.substr(text.rfind('|') + 1);
        const std::size_t underscore = tail.find('_');
        if (underscore == std::string::npos) return;
        const std::int32_t id = LeadingInt(tail.substr(0, underscore));
        const std::string name = WithoutAll(tail.substr(underscore), '!');
        const g5r_SpecObject* object = id > 0 ? Object(id) : nullptr;
        Kit_string value;
        if (object != nullptr && Text(object, name.c_str(), value))
            g5r_set_v5_ids_with_path(element, component, Kit_string("STRING"),
                                     Kit_string(name.c_str()), value, nullptr, mode,
                                     kPublicationCategory);
    };
    if (mode == kProductMode) {
        if (StartsWith(text, "Parameters:CATProdCont|")) productParameter();
        return 0;
    }
    if (!StartsWith(text, "ProdToRep:Shape 1!RepToShape:Shape!Parameters:")) return 0;
    const std::string rest = text.substr(text.rfind(':') + 1);
    if (StartsWith(rest, "AppliCont|CATCompoundCont|CATPrtCont|")) {
        const std::int32_t id = LeadingInt(WithoutAll(text.substr(text.rfind('|') + 1), '!'));
        if (id > 0) InPartReader([&] { ParameterElement(component, Object(id), element, mode); });
    } else if (StartsWith(rest, "AppliCont|CATCompoundCont|CATProdCont|")) {
        productParameter();
    } else {
        std::string name = rest;
        if (name.find('!') != std::string::npos) name = name.substr(0, name.rfind('!'));
        name = WithoutAll(name, '`');
        InPartReader([&] {
            g5r_SpecObject* parameter = nullptr;
            std::int32_t index = 0;
            if (g5r_spec_find_object_by_name_from(parameter, name.c_str(), index) == 0)
                ParameterElement(component, parameter, element, mode);
        });
    }
    return 0;
}

void g5r_publication_read_element(const Kit_SmartPtr<Kit_Component>& component,
                                  const g5r_SpecObject* object,
                                  Kit_SmartPtr<Kit_NodeConnector>& element, int mode)
{
    element.Clear();
    if (object == nullptr) return;
    Kit_string text;
    if (Text(object, "_PointageTechno", text)) {
        g5r_publication_read_parameter(component, text, element, mode);
        return;
    }
    if (const g5r_SpecObject* pointed = PointedObject(object))
        g5r_publication_read_techno_link(component, pointed, element, mode);
}

int g5r_publication_read(const Kit_SmartPtr<Kit_Component>& component,
                         const g5r_SpecObject* object, Kit_Publication& publication, int mode)
{
    Kit_string name;
    if (!Text(object, "_PubName", name)) name = Alias(object);
    publication.SetName(name);
    Kit_SmartPtr<Kit_NodeConnector> element;
    g5r_publication_read_element(component, object, element, mode);
    if (element) publication.SetEntity(Kit_SmartPtr<Kit_Entity>(element.get()));
    return 0;
}

int g5r_publications_read(int mode, Kit_SmartPtr<Kit_PublicationDataSet>& publications,
                          const Kit_SmartPtr<Kit_Component>& component)
{
    publications.Clear();
    std::vector<g5r_PublicationRecord>& records = g5r_properties_state().publications;
    records.clear();
    g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kProductStream);
    if (stream == nullptr) return kNotStarted;
    if (g5r_spec_select_reader(stream->id, -1) != 0) return kNotCurrent;
    const g5r_SpecObject* root = Object(kRootObject);
    const g5r_SpecAttribute* connectors = root ? Attribute(root, "_PubConnectors") : nullptr;
    if (connectors == nullptr || connectors->ValueCount() <= 0) return kNotStarted;
    Kit_SmartPtr<Kit_PublicationDataSet> dataSet = Kit_PublicationDataSet::Create();
    for (int i = 0; i < connectors->ValueCount(); ++i) {
        if (g5r_spec_attribute_get_value(connectors, i, g5r_kValueObjectLink) != 1) continue;
        const g5r_SpecObject* object = connectors->values[static_cast<std::size_t>(i)].object;
        g5r_PublicationRecord record;
        if (!Text(object, "_PubName", record.name)) record.name = Alias(object);
        record.pointing = g5r_publication_pointing_read(object);
        Kit_SmartPtr<Kit_Publication> publication = Kit_Publication::Create();
        if (g5r_publication_read(component, object, *publication, mode) == 0)
            dataSet->FindOrAddElement(Kit_SmartPtr<Kit_Object>(publication));
        records.push_back(std::move(record));
    }
    if (dataSet->GetNumElements() > 0) publications = dataSet;
    return 0;
}

int g5r_read_publications_in(const Kit_SmartPtr<Kit_Component>& component, int mode)
{
    if (!Kit_API::IsStarted()) return kNotStarted;
    Kit_SmartPtr<Kit_PublicationDataSet> publications;
    const int status = g5r_publications_read(mode, publications, component);
    if (status == 0 && publications && component) component->SetPublicationDataSet(publications);
    return status;
}

int g5r_read_publications()
{
    if (!Kit_API::IsStarted()) return kNotStarted;
    return g5r_read_publications_in(ContextComponent(), 0);
}

int g5r_selection_sets_read(int mode, Kit_SmartPtr<Kit_SelectionDataSet>& sets)
{
    return g5r_selection_sets_read(mode, sets, Kit_SmartPtr<Kit_Component>());
}

int g5r_publications_read(int mode, Kit_SmartPtr<Kit_PublicationDataSet>& publications)
{
    return g5r_publications_read(mode, publications, Kit_SmartPtr<Kit_Component>());
}
