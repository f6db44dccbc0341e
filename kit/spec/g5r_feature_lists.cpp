/*
 * Builds child-id lists from the object links that features hold in their attributes, and fills in
 * the layer and mesh colour that list members lack. The pass visits the registry's objects, turns
 * "_FtrList" values into child ids, hands the graphics down and then runs the operand step, which
 * can move a child from its previous owner to the object at hand. The layer propagation waits
 * until the loop is done, because it has to see the finished lists.
 */
#include "kit/spec/g5r_feature_lists.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_object_links.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// Members of a feature's list that are features themselves keep their own
// graphic properties.
bool IsFeatureType(const g5r_SpecObject& object)
{
    // An object without a late type name counts as a feature, so nothing is handed to it. Only the
    // first seven characters decide; a shorter text simply compares unequal.
    return !object.lateTypeName || object.lateTypeName->text.compare(0, 7, "Feature") == 0;
}

// The owner must have graphic properties, since they are dereferenced without a test; the caller
// checks this first.
void HandDownGraphics(g5r_SpecObject& owner, const g5r_SpecAttribute& list)
{
    const g5r_GraphicProps& from = *owner.graphicProps;
    // The values at positions below the number of children: every value
    // when each links a different object.
    const std::size_t count = std::min(owner.childIds.size(), list.values.size());
    for (std::size_t i = 0; i < count; ++i) {
        const g5r_SpecValue& value = list.values[i];
        if (value.kind != g5r_kValueObjectLink || value.object == nullptr ||
            IsFeatureType(*value.object)) {
            continue;
        }
        g5r_GraphicProps& to = value.object->Graphics();
        if (to.layer == -1) {
            to.layer = from.layer;
        }
        // Red alone tells whether the colour is unset, and the three components are copied
        // together so that two colours are not mixed.
        if (to.meshRed == -1) {
            to.meshRed = from.meshRed;
            to.meshGreen = from.meshGreen;
            to.meshBlue = from.meshBlue;
        }
    }
}

}  // namespace

int g5r_spec_link_feature_lists()
{
    if (g5r_spec_get_current_version() < 7) {
        return 0;
    }
    g5r_SpecObject* first = nullptr;
    std::int32_t id = 1;
    while (g5r_spec_first_object_id(id, id) == 1) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, id) != 1) {
            continue;
        }
        if (first == nullptr) {
            first = object;
        }
        // Children that are already there win: such an object keeps its list, and its operands are
        // not collected either.
        if (!object->childIds.empty()) {
            continue;
        }
        g5r_SpecAttribute* list = nullptr;
        if (g5r_spec_find_attribute(object, "_FtrList", list) == 1) {
            // Each id once, in list order; the set keeps a long list from
            // being searched once per entry.
            std::unordered_set<std::int32_t> linked;
            for (int i = 0; i < list->ValueCount(); ++i) {
                if (g5r_spec_attribute_get_value(list, i, g5r_kValueObjectLink) != 1) continue;
                const std::int32_t child = g5r_spec_attribute_get_entry(list, i)->object->objectId;
                if (linked.insert(child).second) object->childIds.push_back(child);
                object->childListAllocated = true;
            }
            // Graphics go down only after the list is complete, because the number of children
            // bounds the values visited.
            if (object->graphicProps && !object->childIds.empty()) {
                HandDownGraphics(*object, *list);
            }
        }
        g5r_spec_collect_operand_children(object);
    }
    if (first != nullptr) {
        g5r_spec_propagate_layer(first);
    }
    return 1;
}

int g5r_spec_collect_operand_children(g5r_SpecObject* object)
{
    if (object == nullptr) {
        return 0;
    }
    for (std::size_t a = 0; a < object->attributes.size(); ++a) {
        const g5r_SpecAttribute* attribute = object->attributes[a].get();
        if (attribute == nullptr || !attribute->name) {
            continue;
        }
        const std::string& name = attribute->name->text;
        const bool operand = name == "SecondOperand" || name == "ToolList";
        if (operand || name == "OtherSide") {
            for (const g5r_SpecValue& value : attribute->values) {
                if (value.kind != g5r_kValueObjectLink || value.object == nullptr) {
                    continue;
                }
                const std::int32_t target = value.object->objectId;
                // An "OtherSide" target is linked without being taken from the object that owns
                // it, unlike an operand.
                if (!operand) {
                    g5r_spec_object_add_link(*object, target);
                    continue;
                }
                // Example: object 5 names object 9 as an operand and 9 refers to object 3. Then 5
                // gains the link to 9 and 3 loses it. Had 9 referred to 5 already, nothing would
                // change.
                std::int32_t previous = -1;
                g5r_spec_object_has_ref_id(value.object, previous);
                if (previous == object->objectId) {
                    continue;
                }
                g5r_spec_object_add_link(*object, target);
                g5r_SpecObject* owner = nullptr;
                if (g5r_spec_get_object(owner, previous) == 1) {
                    owner->RemoveLink(target);
                }
            }
        } else if (name == "Profile") {
            g5r_spec_adopt_linked_children(object, attribute, "ProfileList");
        }
    }
    return 1;
}

std::int32_t g5r_docref_count()
{
    return static_cast<std::int32_t>(g5r_spec_state().documentRefs.size());
}
