/*
 * Turns a product's spec objects into representation records on its component, or into a reference
 * to a document. ReadBagReps picks the object to read from: the type object behind the bag, the
 * bag itself, or the product's first owner. g5r_rep_read_reps then builds the records, and
 * g5r_rep_read_shapes fills in their shape numbers. Where a search comes up empty,
 * SetReferenceFromSpec can supply the reference instead. Of the three reading functions offered to
 * callers, only g5r_rep_read_reps tells by its result whether something was found.
 */
#include "kit/product/g5r_representations.h"
#include "kit/product/g5r_spec_access.h"

#include <string>

#include "kit/product/g5r_v5_component.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// A bag leads to its type object and back to a product; deeper chains of
// products through their first ids are cut here (a file can make them
// circular).
constexpr int kMaxProductHops = 16;

std::string SecondName(const g5r_SpecObject* object)
{
    return object != nullptr && object->earlyTypeName ? object->earlyTypeName->text : std::string();
}

// The bag's type object when it is the "3DIC" one, else null.
const g5r_SpecObject* TypeObject(const g5r_SpecObject* bag)
{
    if (bag == nullptr || bag->ownerIds.size() != 2) return nullptr;
    const g5r_SpecObject* type = g5r_product_object(bag->ownerIds[0]);
    return type != nullptr && g5r_product_same_no_case(g5r_product_object_name(type), "3DIC")
               ? type
               : nullptr;
}

// Representations through the bag: true when the type object gave them.
bool FromTypeObject(V5_Component& component, const g5r_SpecObject* product,
                    const g5r_SpecObject* type)
{
    const std::size_t own = product->ownerIds.size();
    const std::size_t typeIds = type->ownerIds.size();
    // Product and type must share an owner. A single type id is compared with the product's first:
    // product {40, 41} and type {40} match.
    if (typeIds == 1 && own == 2) {
        if (product->ownerIds[0] != type->ownerIds[0] ||
            g5r_product_object(type->ownerIds[0]) == nullptr)
            return false;
    } else if (typeIds == 1) {
        // Without exactly two owner ids on the product there is no id to compare by position, so
        // its name is compared with that of the type's owner.
        const g5r_SpecObject* document = g5r_product_object(type->ownerIds[0]);
        if (document == nullptr || !g5r_product_same_no_case(g5r_product_object_name(product),
                                                             g5r_product_object_name(document)))
            return false;
    } else if (typeIds == 2 && own == 2) {
        // Of two type ids the second counts: product {40, 41} and type {7, 40} match.
        if (product->ownerIds[0] != type->ownerIds[1] ||
            g5r_product_object(type->ownerIds[1]) == nullptr)
            return false;
    } else {
        return false;
    }
    // The result is not looked at: once ids or names agree the type object settles the matter,
    // even if it lists no representation.
    g5r_rep_read_reps(component, type);
    return true;
}

int ReadBagReps(V5_Component& component, const g5r_SpecObject* product, int hops)
{
    if (product == nullptr) return 0;
    const g5r_SpecObject* fallback = nullptr;
    if (const g5r_SpecAttribute* bagList = g5r_product_attribute(product, "_BagRepsList")) {
        const g5r_SpecObject* bag = g5r_product_linked(bagList, 0);
        if (bag != nullptr) {
            fallback = bag;
            const g5r_SpecObject* type = TypeObject(bag);
            if (type != nullptr && FromTypeObject(component, product, type)) return 0;
        }
    } else if (product->ownerIds.size() == 2) {
        const g5r_SpecObject* document = g5r_product_object(product->ownerIds[0]);
        if (product->references.empty()) {
            // Cleared first, so that an id set earlier does not survive when the owner chain ends
            // here.
            component.referenceId = 0;
            // The comparison with product stops an object that owns itself; a longer circle, such
            // as 5 to 6 to 5, runs until the hop limit.
            if (document != nullptr && document != product && hops < kMaxProductHops)
                ReadBagReps(component, document, hops + 1);
            return 0;
        }
        if (document != nullptr) {
            // When all four names are set, or the product and document names agree, the component
            // is left as it is: it gets neither records nor a reference.
            const std::string names[4] = {g5r_product_object_name(product), SecondName(product),
                                          g5r_product_object_name(document), SecondName(document)};
            if (!names[0].empty() && !names[1].empty() && !names[2].empty() && !names[3].empty())
                return 0;
            if (!names[0].empty() && !names[2].empty() &&
                g5r_product_same_no_case(names[0], names[2]))
                return 0;
            fallback = document;
        }
    }
    if (fallback == nullptr) {
        // Also reached when the bag list links no object or the first owner id leads to none.
        SetReferenceFromSpec(component, product);
    } else if (g5r_rep_read_reps(component, fallback) == 1) {
        SetReferenceFromSpec(component, fallback);
    }
    return 0;
}

}  // namespace

// Empties the record but leaves its two flags. V5_Component::ReleaseMembers calls it before
// dropping its records.
void g5r_Representation::release()
{
    shapePaths.clear();
    uuids.clear();
    name = Kit_string();
}

// The reserved argument is the starting hop count: 0 allows sixteen steps along the owner chain, a
// higher value fewer.
int g5r_rep_read_bag_reps(V5_Component& component, const g5r_SpecObject* product, int reserved)
{
    return ReadBagReps(component, product, reserved);
}

int g5r_rep_read_reps(V5_Component& component, const g5r_SpecObject* object)
{
    const g5r_SpecAttribute* reps = g5r_product_attribute(object, "_Reps");
    if (reps == nullptr) return 1;
    bool any = false;
    for (int i = 0; i < reps->ValueCount(); ++i) {
        const g5r_SpecObject* representation = g5r_product_linked(reps, i);
        if (representation == nullptr) continue;
        // An entry that links an existing object counts even if it yields no record, as one with
        // neither name nor shapes does.
        any = true;
        g5r_Representation* record = nullptr;
        const g5r_SpecAttribute* name = g5r_product_attribute(representation, "_Name");
        if (name != nullptr && name->ValueCount() > 0) {
            record = new g5r_Representation();
            if (g5r_spec_attribute_get_value(name, 0, g5r_kValueString) == 1)
                record->name =
                    Kit_string(g5r_spec_attribute_get_entry(name, 0)->string->text.c_str());
        }
        const g5r_SpecAttribute* shapes = g5r_product_attribute(representation, "_Shapes");
        if (shapes != nullptr && shapes->ValueCount() > 0) {
            if (record == nullptr) record = new g5r_Representation();
            // Only the first listed representation is the default and the
            // activated one.
            if (i != 0) record->isActivated = record->isDefault = 0;
            g5r_rep_read_shapes(representation, shapes, component, record);
        } else {
            SetReferenceFromSpec(component, representation);
        }
        // The component owns the record from here on.
        if (record != nullptr) component.AddRepresentation(record);
    }
    return any ? 0 : 1;
}

int g5r_rep_read_shapes(const g5r_SpecObject* representation, const g5r_SpecAttribute* shapes,
                        V5_Component& component, g5r_Representation* record)
{
    std::vector<std::vector<Kit_string>> paths;
    for (int i = 0; shapes != nullptr && i < shapes->ValueCount(); ++i) {
        const g5r_SpecValue* value = g5r_spec_attribute_get_entry(shapes, i);
        // A number such as 57 becomes the one-element list {"57"}. An entry of another kind adds
        // no path, so positions in shapePaths can differ from those in the attribute.
        if (value->kind == g5r_kValueObjectNumber)
            paths.push_back({Kit_string(std::to_string(value->integer).c_str())});
        else
            SetReferenceFromSpec(component, representation);
    }
    if (!paths.empty() && record != nullptr) record->shapePaths = std::move(paths);
    return 0;
}
