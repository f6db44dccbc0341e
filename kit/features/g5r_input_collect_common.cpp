// The collectors' shared steps and the common collector.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kit/catalog/g5r_catalog_name.h"
#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/features/g5r_input_collect_support.h"
#include "kit/features/g5r_input_collectors.h"
#include "kit/features/g5r_spec_params.h"
#include "kit/model/kit_file_utils.h"
#include "kit/spec/g5r_spec_registry.h"

namespace g5r_collect {

g5r_SpecObject* ObjectOf(std::int32_t id) { return g5r_spec_object_at(id); }

// Null stands for a null object, a missing attribute and a failed lookup alike. The other helpers
// build on this, which is why they accept a null holder.
g5r_SpecAttribute* Attribute(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    return object != nullptr && g5r_spec_find_attribute(object, name, attribute) == 1 ? attribute
                                                                                      : nullptr;
}

// Reads value 0 only. If an attribute holds an integer first and a link second, the result is
// null, although LinkedAll would return that link.
g5r_SpecObject* Linked(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecAttribute* attribute = Attribute(object, name);
    return g5r_spec_attribute_get_value(attribute, 0, g5r_kValueObjectLink) == 1
               ? attribute->values.front().object
               : nullptr;
}

// Keeps the order of the values and skips those that are not object links: link, integer, link
// gives two objects. Positions in the result therefore need not match value indexes.
std::vector<g5r_SpecObject*> LinkedAll(const g5r_SpecAttribute* attribute)
{
    std::vector<g5r_SpecObject*> objects;
    if (attribute == nullptr) return objects;
    for (int i = 0; i < attribute->ValueCount(); ++i) {
        if (g5r_spec_attribute_get_value(attribute, i, g5r_kValueObjectLink) == 1) {
            objects.push_back(attribute->values[static_cast<std::size_t>(i)].object);
        }
    }
    return objects;
}

std::vector<g5r_SpecObject*> LinkedAll(const g5r_SpecObject* object, const char* name)
{
    return LinkedAll(Attribute(object, name));
}

// Compares the front of the owner list only. With ownerIds 12 and 40 the answer is true for holder
// 12 and false for holder 40.
bool FirstRefIs(const g5r_SpecObject* x, const g5r_SpecObject* holder)
{
    return x != nullptr && holder != nullptr && !x->ownerIds.empty() &&
           x->ownerIds.front() == holder->objectId;
}

g5r_SpecObject* FirstRef(const g5r_SpecObject* x)
{
    return x != nullptr && !x->ownerIds.empty() ? ObjectOf(x->ownerIds.front()) : nullptr;
}

// Takes the id that the registry call reports instead of reading the front of ownerIds as FirstRef
// does. The two are separate lookups, so do not exchange them.
g5r_SpecObject* Owner(const g5r_SpecObject* x)
{
    std::int32_t id = -1;
    return g5r_spec_object_has_ref_id(x, id) == 1 ? ObjectOf(id) : nullptr;
}

// Ignoring null on either side lets the steps pass lookup results straight in.
void Add(g5r_SpecObject* list, const g5r_SpecObject* object)
{
    if (list != nullptr && object != nullptr) g5r_spec_object_add_link(*list, object->objectId);
}

void AddId(g5r_SpecObject* list, std::int32_t id)
{
    if (list != nullptr) g5r_spec_object_add_link(*list, id);
}

void Remove(g5r_SpecObject* list, const g5r_SpecObject* object)
{
    if (list != nullptr && object != nullptr) list->RemoveLink(object->objectId);
}

void Empty(g5r_SpecObject* list)
{
    // The list keeps its allocation: a later common collector leaves it.
    if (list != nullptr) list->childIds.clear();
}

bool Literal(const g5r_SpecObject* object) { return g5r_spec_is_literal_parameter(object, false); }

// In this and the following steps the holder is read and the feature's list is written. They are
// often the same object, but need not be.
void LinkStep(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name)
{
    Add(feature, Linked(holder, name));
}

void AllStep(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name)
{
    for (const g5r_SpecObject* object : LinkedAll(holder, name)) Add(feature, object);
}

// Only value 0 is considered; use AllLiteralStep where the attribute can hold several literals.
void LiteralStep(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name)
{
    const g5r_SpecObject* object = Linked(holder, name);
    if (Literal(object)) Add(feature, object);
}

void AllLiteralStep(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name)
{
    for (const g5r_SpecObject* object : LinkedAll(holder, name)) {
        if (Literal(object)) Add(feature, object);
    }
}

void SolidsStep(g5r_SpecObject* feature, const char* name)
{
    for (const g5r_SpecObject* object : LinkedAll(feature, name)) {
        if (g5r_is_Solid(object)) Add(feature, object);
    }
}

void OwnStep(g5r_SpecObject* feature, const char* name)
{
    for (const g5r_SpecObject* object : LinkedAll(feature, name)) {
        if (FirstRefIs(object, feature)) Add(feature, object);
    }
}

// The object must be a hybrid shape and have the holder, not the receiving feature, as its first
// reference.
void OwnedHybridStep(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name)
{
    const g5r_SpecObject* object = Linked(holder, name);
    if (FirstRefIs(object, holder) && g5r_is_feature_of_CATHybridShape(object)) {
        Add(feature, object);
    }
}

void ToolsStep(g5r_SpecObject* feature)
{
    // The second operand is tried only when ToolList is missing or has no values. A ToolList with
    // entries returns 0, even if none of them could be added, and so blocks the fallback.
    if (g5r_collect_owned_links(feature, "ToolList") == -1001) {
        g5r_collect_owned_links(feature, "SecondOperand");
    }
}

void ProfilesStep(g5r_SpecObject* feature)
{
    g5r_collect_take_from_owner(feature, "Profile", "ProfileList");
}

}  // namespace g5r_collect

using namespace g5r_collect;

namespace {

// Compared in place: a copy of the literal per test cost more than the
// collector's own work.
bool Is(const Kit_string& catalogue, const char16_t* name)
{
    return g5r_catalog_name_is(catalogue, name);
}

// Children of "_FtrList" that the tree does not show under their holder.
bool HeldBack(const Kit_string& catalogue, int type)
{
    const auto among = [type](std::initializer_list<int> types) {
        return std::find(types.begin(), types.end(), type) != types.end();
    };
    if (Is(catalogue, u"CATSmNewCatalogueStartUps.feat")) return among({7, 52, 58});
    if (Is(catalogue, u"CATSmaCatalogueStartUps.feat")) return among({8, 9, 13, 14, 15, 21, 23});
    if (Is(catalogue, u"ElectricalDictionary.feat")) return type == 615;
    if (Is(catalogue, u"MechMod.feat")) {
        // Both ends of the range count: types 18 and 26 are held back, while 27 is not.
        return (type >= 18 && type <= 26) || among({55, 56, 59, 60, 71, 74, 76});
    }
    // Every sketch element is held back here, so that the common collector decides by the
    // element's flags instead.
    if (Is(catalogue, u"WF2D.feat")) return true;
    if (Is(catalogue, u"TechnoResult.feat")) return type == 1;
    if (Is(catalogue, u"PartDesign.feat")) return type == 18;
    return false;
}

// A held-back sketch element still shows when its management flags say so.
bool ShownSketchElement(const g5r_SpecObject* child)
{
    const g5r_SpecAttribute* flags = Attribute(child, "MngFlgs");
    // No flags at all means shown, but flags whose value 0 is not a character mean hidden.
    if (flags == nullptr) return true;
    if (g5r_spec_attribute_get_value(flags, 0, g5r_kValueCharacter) != 1) return false;
    // The mask keeps the low byte, so a character stored as a negative integer still matches: -128
    // becomes 0x80, which is in the list. The whole byte is compared, not single bits, so 0x0A
    // shows and 0x0B does not.
    const int byte = flags->values.front().integer & 0xFF;
    for (const int shown : {0x00, 0x01, 0x02, 0x08, 0x0A, 0x22, 0x48, 0x4A, 0x6A, 0x80}) {
        if (byte == shown) return true;
    }
    return false;
}

}  // namespace

int g5r_collect_inputs_common(g5r_SpecObject* feature)
{
    // A list that is already allocated is left alone. This makes repeated calls harmless and keeps
    // the common pass from undoing what a collector has emptied or moved.
    if (feature == nullptr || feature->childListAllocated) return 0;
    for (g5r_SpecObject* child : LinkedAll(feature, "_FtrList")) {
        Kit_string catalogue;
        int type = -1;
        // Without a late type there is no catalogue to test, so the early type name decides; a
        // child that has no early name either is added.
        if (g5r_catalog_object_late_type(child, catalogue, type) != 0) {
            const char* early = nullptr;
            g5r_spec_object_get_early_type_name(child, early);
            if (early == nullptr || kit_str_equal_nocase(early, "CATMmrRGE") != 0) {
                Add(feature, child);
            }
            continue;
        }
        if (!HeldBack(catalogue, type)) {
            Add(feature, child);
        } else if (Is(catalogue, u"WF2D.feat")) {
            if (ShownSketchElement(child)) Add(feature, child);
        } else if (Is(catalogue, u"CATSmaCatalogueStartUps.feat") && type == 8) {
            // The held-back child stays hidden, but the limit elements that this feature made move
            // from the surrounding body to the feature. Outside a mechanical tool nothing is
            // moved.
            g5r_SpecObject* owner = Owner(feature);
            if (!g5r_is_MechanicalTool(owner)) continue;
            for (const g5r_SpecObject* element : LinkedAll(child, "LimitsElt_Elements")) {
                if (!FirstRefIs(element, feature)) continue;
                Add(feature, element);
                Remove(owner, element);
            }
        }
    }
    return 0;
}

namespace {

// Whether P may move from the owner O into F's list.
bool Qualifies(const g5r_SpecObject* owner, const g5r_SpecObject* p, const g5r_SpecObject* feature)
{
    // In a mechanical tool any p may move. In a hybrid body p must have the feature as its first
    // reference, so that geometry standing there in its own right is not pulled away.
    return owner != nullptr &&
           (g5r_is_MechanicalTool(owner) || (g5r_is_HybridBody(owner) && FirstRefIs(p, feature)));
}

}  // namespace

int g5r_collect_take_from_owner(g5r_SpecObject* feature, const char* attribute, const char* inner)
{
    if (feature == nullptr) return -1001;
    g5r_SpecObject* owner = Owner(feature);
    // The owner's list is filled before anything is taken from it. Done later, the common pass
    // could put a moved profile back under the owner.
    if (owner != nullptr && owner != feature) g5r_collect_inputs_common(owner);
    const g5r_SpecAttribute* a = Attribute(feature, attribute);
    if (a == nullptr) return 0;
    const g5r_SpecObject* first = Linked(feature, attribute);
    for (g5r_SpecObject* r : LinkedAll(a)) {
        // An empty inner name, or a linked object without that attribute, leads to the branch
        // below, where the linked object itself is moved if it is a sketch.
        const g5r_SpecAttribute* b = inner[0] != '\0' ? Attribute(r, inner) : nullptr;
        if (b != nullptr) {
            for (g5r_SpecObject* p : LinkedAll(b)) {
                if (Qualifies(owner, p, feature)) {
                    if (!g5r_is_GeometricalSubElement(p)) {
                        Add(feature, p);
                        Remove(owner, p);
                    } else if (g5r_is_FeatureWIREREDGE(p)) {
                        // A wire edge is not moved itself; its support takes its place, unless the
                        // support is the feature, which would then become its own child.
                        const g5r_SpecObject* support = Linked(p, "Support");
                        if (support != nullptr && support->objectId != feature->objectId) {
                            Add(feature, support);
                            Remove(owner, support);
                        }
                    }
                }
                Remove(feature, first);
            }
        } else if (g5r_is_PRTSketch(r) && Qualifies(owner, r, feature)) {
            Add(feature, r);
            Remove(owner, r);
        }
    }
    return 0;
}

int g5r_collect_ratio_inputs(const g5r_SpecObject* holder, const char* attribute,
                             g5r_SpecObject* target)
{
    // A missing attribute returns -1001, while an attribute that links nothing returns 0, so a
    // caller can tell the two apart.
    if (Attribute(holder, attribute) == nullptr) return -1001;
    const g5r_SpecObject* direction = Linked(holder, attribute);
    if (direction == nullptr) return 0;
    for (const char* ratio : {"RatioX", "RatioY", "RatioZ"}) {
        LiteralStep(target, direction, ratio);
    }
    const g5r_SpecObject* element = Linked(direction, "ElementDir");
    // The plane or line must have been made for this direction. One that the direction only refers
    // to keeps its place in the tree.
    if ((g5r_is_GSMPlane(element) || g5r_is_GSMLine(element)) && FirstRefIs(element, direction)) {
        Add(target, element);
    }
    return 0;
}

int g5r_collect_owned_links(g5r_SpecObject* feature, const char* attribute)
{
    const g5r_SpecAttribute* a = Attribute(feature, attribute);
    // ToolsStep relies on -1001 for both a missing and an empty attribute to choose its fallback.
    if (a == nullptr || a->values.empty()) return -1001;
    for (g5r_SpecObject* k : LinkedAll(a)) {
        // This looks at the last owner entry, unlike FirstRefIs. With ownerIds 7 and 12 and
        // feature 12, the object is added and no other list is touched.
        if (!k->ownerIds.empty() && k->ownerIds.back() == feature->objectId) {
            Add(feature, k);
            continue;
        }
        g5r_SpecObject* kOwner = Owner(k);
        const g5r_SpecObject* fOwner = Owner(feature);
        if ((g5r_is_HybridBody(k) && g5r_is_MechanicalTool(fOwner)) ||
            (g5r_is_HybridBody(fOwner) && g5r_is_MechanicalTool(k))) {
            // A body and a geometrical set mixed: the tree cannot show both,
            // so the geometry keeps its own visibility.
            g5r_feature_tree_build_state().severalWalls = 1;
            continue;
        }
        Add(feature, k);
        // The previous owner gives the object up, with one exception: a GSM tool keeps it unless
        // the object is a mechanical tool, so such geometry can appear in both lists.
        if (kOwner != nullptr && !(g5r_is_GSMTool(kOwner) && !g5r_is_MechanicalTool(k))) {
            Remove(kOwner, k);
        }
    }
    return 0;
}

int g5r_collect_drop_solids(g5r_SpecObject* feature)
{
    if (feature == nullptr) return 0;
    // The ids are gathered first because RemoveLink changes childIds, which must not happen while
    // the loop is walking it.
    std::vector<std::int32_t> solids;
    for (const std::int32_t id : feature->childIds) {
        if (g5r_is_Solid(ObjectOf(id))) solids.push_back(id);
    }
    for (const std::int32_t id : solids) feature->RemoveLink(id);
    return 0;
}
