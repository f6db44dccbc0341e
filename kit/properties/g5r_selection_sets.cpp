#include "kit/properties/g5r_selection_sets.h"

#include "kit/features/g5r_spec_alias.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_data_set.h"
#include "kit/model/kit_publication.h"
#include "kit/properties/g5r_material_values.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"

using namespace g5r_material_values;

namespace {

constexpr std::int32_t kSelectionSetStream = 17;
constexpr std::int32_t kProductStream = 2;
constexpr std::int32_t kRootObject = 2;
constexpr int kNotStarted = -1006;
constexpr int kNoStream = -1003;
constexpr int kNotCurrent = -1001;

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

int g5r_selection_sets_read(int mode, Kit_SmartPtr<Kit_SelectionDataSet>& sets)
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
        Kit_SmartPtr<Kit_SelectionSet> set = Kit_SelectionSet::Create();
        if (record.name.len() > 0) set->SetName(record.name);
        for (const auto& attribute : object->linkAttributes) {
            if (!attribute) continue;
            for (const g5r_SpecValue& value : attribute->values) {
                if (value.kind != g5r_kValueObjectLink) continue;
                const g5r_ElementPointer member = g5r_selection_member_read(value.object, mode);
                if (member.kind != g5r_ElementPointer::None) record.members.push_back(member);
            }
        }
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
    const int status = g5r_selection_sets_read(mode, sets);
    if (status == 0 && sets && component) component->SetSelectionDataSet(sets);
    return status;
}

int g5r_read_selection_sets_all(const Kit_SmartPtr<Kit_Component>& component)
{
    return g5r_read_selection_sets_in(component, 1);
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
    const g5r_SpecAttribute* pointed = AttributeOf(publication, "_Pointage", g5r_kValueObjectLink);
    const g5r_SpecObject* target = pointed ? pointed->values.front().object : nullptr;
    if (target != nullptr && Text(target, "_TechnoLinkAttr", text) && text.len() > 0) {
        pointer.kind = g5r_ElementPointer::ByKey;
        pointer.objectId = target->objectId;
        pointer.name = text;
    }
    return pointer;
}

int g5r_publications_read(int mode, Kit_SmartPtr<Kit_PublicationDataSet>& publications)
{
    (void)mode;  // the pointing's parameter texts are told apart by mode when resolved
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
        publication->SetName(record.name);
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
    const int status = g5r_publications_read(mode, publications);
    if (status == 0 && publications && component) component->SetPublicationDataSet(publications);
    return status;
}
