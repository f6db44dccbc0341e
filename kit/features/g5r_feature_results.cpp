/*
 * Collects the geometry keys behind spec objects. An object's geometry id is looked up in the
 * current CGM reader; a body found there becomes one group with a pair of keys per child, and the
 * body is marked as referenced in the reader. The feature readers first take name, ids and
 * activity, then follow links to decide which objects' bodies fill the input, output, own and
 * typed lists. Collecting by key restarts a list, so a later source with geometry replaces what an
 * earlier one left in it.
 */
#include "kit/features/g5r_feature_results.h"

#include <cstring>

#include "kit/base/st_memory.h"
#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_show.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/features/g5r_feature_kind.h"
#include "kit/features/g5r_input_collect_support.h"
#include "kit/features/g5r_spec_alias.h"

using namespace g5r_collect;

namespace {

const g5r_CgmObject* CgmObject(std::int32_t key)
{
    const g5r_CgmReader* reader = g5r_current_cgm_reader();
    return reader != nullptr ? reader->FindObject(key) : nullptr;
}

void Mark(std::int32_t key)
{
    if (g5r_CgmReader* reader = g5r_current_cgm_reader()) {
        g5r_cgm_mark_object_referenced(*reader, key);
    }
}

// Keys of the objects below a child of a body, by the child's type.
class Leaves {
public:
    explicit Leaves(bool marking) : marking_(marking) {}

    void Of(const g5r_CgmObject& child, g5r_FeatEntityList::Pair& keys)
    {
        switch (g5r_CgmType{child.type}) {
            case g5r_CgmType::Wire:
            case g5r_CgmType::Shell:
                LeafItems(child, keys);
                break;
            case g5r_CgmType::VertexInVolume:
                Type524(child, keys);
                break;
            case g5r_CgmType::Lump:
                // Descends from lump to volume, then to shell or vertex container; objects of
                // another type on the way are passed over.
                for (const std::int32_t key : child.children) {
                    const g5r_CgmObject* volume = CgmObject(key);
                    if (volume != nullptr && volume->type == g5r_CgmType::Volume)
                        Type513(*volume, keys);
                }
                break;
            default:
                break;
        }
    }

private:
    void Append(const std::vector<std::int32_t>& from, g5r_FeatEntityList::Pair& keys)
    {
        // A damaged table cannot make the lists grow without bound.
        for (const std::int32_t key : from) {
            // The bound holds for one pair, 1 << 22 = 4194304 keys; further keys are dropped
            // without a sign to the caller.
            if (static_cast<int>(keys.size()) >= g5r_kResultCollectMaxItems) return;
            keys.push_back(key);
        }
    }
    void LeafItems(const g5r_CgmObject& object, g5r_FeatEntityList::Pair& keys)
    {
        Append(object.children, keys);
        if (marking_) Mark(object.key);
    }
    void Type524(const g5r_CgmObject& object, g5r_FeatEntityList::Pair& keys)
    {
        // One level deeper than for shells: the keys come from the children of each vertex found,
        // not from the vertices themselves.
        for (const std::int32_t key : object.children) {
            const g5r_CgmObject* vertex = CgmObject(key);
            if (vertex != nullptr && vertex->type == g5r_CgmType::Vertex)
                Append(vertex->children, keys);
        }
        if (marking_) Mark(object.key);
    }
    void Type513(const g5r_CgmObject& volume, g5r_FeatEntityList::Pair& keys)
    {
        for (const std::int32_t key : volume.children) {
            const g5r_CgmObject* child = CgmObject(key);
            if (child == nullptr) continue;
            if (child->type == g5r_CgmType::Shell) LeafItems(*child, keys);
            if (child->type == g5r_CgmType::VertexInVolume) Type524(*child, keys);
        }
    }

    bool marking_;
};

void BodyGroup(const g5r_CgmObject& body, g5r_FeatEntityList& list)
{
    // Sized in advance so that pair i belongs to child i; a child the reader lacks keeps an empty
    // pair instead of shifting the rest. Pairs of 3, 0 and 2 keys add 5 to total.
    g5r_FeatEntityList::Group group(body.children.size());
    // Children are marked as referenced only for a body the reader marked.
    Leaves leaves(g5r_cgm_spec_table().GetMark(body.key) != 0);
    for (std::size_t i = 0; i < body.children.size(); ++i) {
        const g5r_CgmObject* child = CgmObject(body.children[i]);
        if (child == nullptr) continue;
        leaves.Of(*child, group[i]);
        list.total += static_cast<std::int32_t>(group[i].size());
    }
    // Added even for a body without children, so a list can hold a group while Empty() is true.
    list.groups.push_back(std::move(group));
    Mark(body.key);
}

// The results of the object's geometry into list, when it has a geometry id.
void ResultsOf(const g5r_SpecObject* object, g5r_FeatEntityList& list, int n)
{
    // Without geometry the list keeps its content, which lets callers try one source after
    // another; n only sizes a reservation.
    if (object != nullptr && object->geometryId != -1) {
        g5r_cgm_collect_result_entities(object->geometryId, list, n);
    }
}

int ValueCount(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecAttribute* a = Attribute(object, name);
    return a != nullptr ? a->ValueCount() : 0;
}

// Name, ids and activity common to the MechMod and sheet-metal readers.
void Identity(const g5r_SpecObject* object, g5r_FeatureResults& feat)
{
    char16_t* alias = nullptr;
    if (g5r_spec_get_alias_wide(object, alias) != 0 && alias != nullptr) {
        feat.name = Kit_string(alias);
        st_free(alias);
    }
    feat.id = object->objectId;
    std::int32_t owner = -1;
    if (g5r_spec_object_has_ref_id(object, owner) == 1) feat.parentId = owner;
    // Inactivity shows as a link whose target has no geometry; a missing link leaves active as it
    // was.
    const g5r_SpecObject* inactive = Linked(object, "_MechModInactiveResultOUT");
    if (inactive != nullptr && inactive->geometryId == -1) feat.active = 0;
}

void InputResults(const g5r_SpecObject* object, g5r_FeatureResults& feat)
{
    const g5r_SpecObject* in = Linked(object, "ResultIN");
    if (in != nullptr && in->geometryId != -1) {
        ResultsOf(in, feat.inputs, ValueCount(object, "ResultIN"));
    } else {
        // The linked input has no geometry of its own, so its ResultOUT supplies the body, one
        // step and no further.
        ResultsOf(Linked(in, "ResultOUT"), feat.inputs, ValueCount(in, "ResultOUT"));
    }
}

// Exactly one value in the attribute; the object it links, or null.
bool Single(const g5r_SpecObject* object, const char* name, const g5r_SpecObject*& linked)
{
    const g5r_SpecAttribute* a = Attribute(object, name);
    // The answer can be true with linked null, when the one value leads to no object, so a caller
    // that dereferences it needs its own test.
    if (a == nullptr || a->ValueCount() != 1) return false;
    linked = Linked(object, name);
    return true;
}

int Unfold(const g5r_SpecObject* object, g5r_FeatureResults& feat)
{
    const g5r_SpecObject* folded = nullptr;
    // The folded body goes to outputs and the flat one to typed. The answer 1 says that both
    // attributes hold exactly one value, not that the lists have keys; outputs may already be
    // filled when the flat attribute makes the answer 0.
    if (!Single(object, "ResultOUT_ShmUMFD", folded)) return 0;
    ResultsOf(folded, feat.outputs, 1);
    const g5r_SpecObject* flat = nullptr;
    if (!Single(object, "ResultOUT_ShmUMFP", flat)) return 0;
    ResultsOf(flat, feat.typed, 1);
    return 1;
}

int UnfoldThrough(const g5r_SpecObject* object, g5r_FeatureResults& feat)
{
    const g5r_SpecObject* component = nullptr;
    if (!Single(object, "ShmComponentFP", component)) return 0;
    return component != nullptr ? Unfold(component, feat) : 0;
}

int Component(const g5r_SpecObject* object, g5r_FeatureResults& feat)
{
    InputResults(object, feat);
    switch (feat.componentKind) {
        case 1:
        case 3:
        case 4: {
            const g5r_SpecObject* result = Linked(object, "ResultOUT");
            if (result == nullptr) return 0;
            const std::vector<g5r_SpecObject*> list = LinkedAll(result, "_FtrList");
            // Searched from the end: the last member of kind 52 decides, and its failure is the
            // answer, as earlier members are not tried.
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                // Must start at 0, since the kind call leaves it untouched for a member without
                // late type.
                int kind = 0;
                g5r_spec_object_feature_kind(*it, &kind);
                if (kind == 52) return UnfoldThrough(*it, feat);
            }
            return 0;
        }
        case 28:
            return Unfold(object, feat);
        default:
            return Attribute(object, "ShmComponentFP") != nullptr ? UnfoldThrough(object, feat)
                                                                  : Unfold(object, feat);
    }
}

int TopologyStorage(const g5r_SpecObject* object, g5r_FeatureResults& feat)
{
    const g5r_SpecAttribute* list = Attribute(object, "_FtrList");
    if (list == nullptr) return 0;
    // From last to first: the first storage that yields keys fills typed, the next one outputs.
    // With storages A, B and C that all have keys, C goes to typed, B to outputs and A is not
    // read. If typed was filled by an earlier call, C goes straight to outputs. A value that is no
    // object link ends the search with 0.
    for (int i = list->ValueCount(); i-- > 0;) {
        if (g5r_spec_attribute_get_value(list, i, g5r_kValueObjectLink) != 1) return 0;
        const g5r_SpecObject* storage = list->values[static_cast<std::size_t>(i)].object;
        const char* lateType = nullptr;
        g5r_spec_object_get_late_type_name(storage, lateType);
        if (storage->geometryId == -1 || lateType == nullptr ||
            std::strcmp(lateType, "CATSHM_FeatForTopoStorage") != 0) {
            continue;
        }
        if (feat.typed.Empty()) {
            ResultsOf(storage, feat.typed, 1);
            continue;
        }
        ResultsOf(storage, feat.outputs, 1);
        if (!feat.outputs.Empty()) return 1;
    }
    return 0;
}

}  // namespace

int g5r_cgm_collect_result_entities(std::int32_t key, g5r_FeatEntityList& list, int n)
{
    // -1 returns before the list is restarted, whereas an unknown key returns after it and leaves
    // the list empty.
    if (key == -1) return 0;
    list = g5r_FeatEntityList{};
    // Reserves n groups for n from 1 to 4095 and one otherwise, so 5000 reserves one; the
    // collected keys do not depend on it.
    list.groups.reserve(static_cast<std::size_t>(n > 0 && n < 4096 ? n : 1));
    const g5r_CgmObject* object = CgmObject(key);
    if (object == nullptr) return 0;
    if (object->type != g5r_CgmType::Body) return 1;
    BodyGroup(*object, list);
    list.groups.shrink_to_fit();
    return 1;
}

int g5r_cgm_collect_body_children(std::int32_t key, g5r_FeatEntityList& list)
{
    const g5r_CgmObject* object = CgmObject(key);
    if (object == nullptr) return 0;
    if (object->type == g5r_CgmType::Body) BodyGroup(*object, list);
    return 1;
}

int g5r_feature_read_mechmod_results(const g5r_SpecObject* object, g5r_FeatureResults& feat)
{
    if (object == nullptr) return 0;
    Identity(object, feat);
    // Read after the identity, so a Boolean here overrides the activity derived from the inactive
    // result link.
    if (const g5r_SpecAttribute* activity = Attribute(object, "NewActivity")) {
        if (!activity->extraValues.empty() &&
            activity->extraValues.front().kind == g5r_kValueBoolean) {
            feat.active = static_cast<std::uint8_t>(activity->extraValues.front().integer & 0xFF);
        }
    }
    ResultsOf(object, feat.own, 1);
    InputResults(object, feat);
    const g5r_SpecObject* out = Linked(object, "ResultOUT");
    if (out != nullptr && out->geometryId != -1) {
        ResultsOf(out, feat.outputs, ValueCount(object, "ResultOUT"));
    } else {
        ResultsOf(object, feat.outputs, 1);
    }
    // Last resort for an active feature without output keys, except with type code 48: the first
    // Solid member with geometry is taken, and the search stops there even if its body gives no
    // keys.
    if (feat.active != 0 && feat.outputs.Empty() && feat.typeCode != 48) {
        for (const g5r_SpecObject* member : LinkedAll(object, "_FtrList")) {
            const char* lateType = nullptr;
            g5r_spec_object_get_late_type_name(member, lateType);
            if (lateType != nullptr && std::strcmp(lateType, "Solid") == 0 &&
                member->geometryId != -1) {
                ResultsOf(member, feat.outputs, ValueCount(object, "_FtrList"));
                break;
            }
        }
    }
    return 1;
}

int g5r_feature_read_sheetmetal_results(const g5r_SpecObject* object, g5r_FeatureResults& feat)
{
    if (object == nullptr) return 0;
    Identity(object, feat);
    switch (feat.sheetMetalKind) {
        case 0:
            return Component(object, feat);
        case 2:
        case 3:
        case 4: {
            // The object's own storages come first; failing these, the last relay leads through
            // SHM_TowardFeature to the feature whose storages are read instead. Typed keys found
            // by the first attempt are kept.
            if (TopologyStorage(object, feat) == 1 && !feat.outputs.Empty()) return 1;
            const g5r_SpecAttribute* relays = Attribute(object, "SHM_RelayList");
            if (relays == nullptr || relays->values.empty()) return 0;
            const g5r_SpecValue& last = relays->values.back();
            if (last.kind != g5r_kValueObjectLink || last.object == nullptr) return 0;
            const g5r_SpecObject* toward = nullptr;
            if (!Single(last.object, "SHM_TowardFeature", toward) || toward == nullptr) return 0;
            return TopologyStorage(toward, feat);
        }
        default:
            return 0;
    }
}

int g5r_feature_collect_result_entities(const g5r_SpecObject* object, g5r_FeatureResults& feat)
{
    if (object == nullptr) return 0;
    // An object without geometry counts as success and leaves typed unchanged; an id the reader
    // does not know gives 0.
    if (object->geometryId == -1) return 1;
    return g5r_cgm_collect_result_entities(object->geometryId, feat.typed, 1);
}
