/*
 * Builds a flat table of products from the spec objects of one document, starting at a root
 * product found by elimination. A recursive reader adds a product to the table, then reads its
 * instances; an instance that stands for a product of the same document makes the reader descend
 * into that product and keep its index. The functions for placement, display, activation and
 * document reference each work on one object and serve that recursion.
 */
#include "kit/product/g5r_product_structure.h"
#include "kit/product/g5r_spec_access.h"

#include <cmath>
#include <map>
#include <set>

#include "kit/product/g5r_v5_component.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

constexpr int kPositionValues = 12;
// A product lists its instances one value each; a list longer than any
// real assembly is cut and reported rather than walked for ever.
constexpr std::size_t kMaxInstances = 100000;

// The object value 0 of the attribute links, null when it is no link.
const g5r_SpecObject* FirstLink(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecAttribute* attribute = g5r_product_attribute(object, name);
    if (g5r_spec_attribute_get_value(attribute, 0, g5r_kValueObjectLink) != 1) return nullptr;
    return g5r_spec_attribute_get_entry(attribute, 0)->object;
}

bool ReadPosition(const g5r_SpecObject* holder, double (&values)[kPositionValues])
{
    const g5r_SpecAttribute* position = g5r_product_attribute(holder, "_Position");
    // Twelve values are needed and extra ones are ignored. A failure part way leaves the array
    // partly overwritten, so callers may use it only after true.
    if (position == nullptr || position->ValueCount() < kPositionValues) return false;
    for (int i = 0; i < kPositionValues; ++i) {
        const g5r_SpecValue* value = g5r_spec_attribute_get_entry(position, i);
        if (value->kind != g5r_kValueReal && value->kind != g5r_kValueNamedReal) return false;
        if (!std::isfinite(value->real)) return false;
        values[i] = value->real;
    }
    return true;
}

bool HasLength(const double* axis)
{
    // Compares the squared length, so 1e-24 means a length of 1e-12: an axis (1e-13, 0, 0) squares
    // to 1e-26 and is refused.
    return axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2] > 1e-24;
}

std::int32_t OwnReference(const g5r_SpecObject* object)
{
    // With two or more ids the list alone decides: 7, 12, 40 gives 12, and the references are not
    // looked at even if that id is negative.
    if (object->ownerIds.size() >= 2) return object->ownerIds[object->ownerIds.size() - 2];
    for (const g5r_SpecReference& reference : object->references)
        if (reference.documentReference >= 0) return reference.documentReference;
    return -1;
}

}  // namespace

int g5r_product_read_placement(const g5r_SpecObject* object, Kit_transfo& placement)
{
    if (object == nullptr) return 0;
    double v[kPositionValues] = {};
    const g5r_SpecObject* bag = FirstLink(object, "_BagRepsList");
    // The object's own position is tried only when the bag's cannot be read; success there
    // overwrites all twelve values, so nothing of a half-read bag remains. A bag position with a
    // zero axis ends in 0 without that second try.
    if (!ReadPosition(bag, v) && !ReadPosition(object, v)) return 0;
    if (!HasLength(v) || !HasLength(v + 3) || !HasLength(v + 6)) return 0;
    placement = Kit_transfo();
    placement.SetX(v[0], v[1], v[2]);
    placement.SetY(v[3], v[4], v[5]);
    placement.SetZ(v[6], v[7], v[8]);
    placement.SetOrigin(v[9], v[10], v[11]);
    return 1;
}

void g5r_product_read_display(const g5r_SpecObject* object, g5r_ProductInstance& instance)
{
    if (object == nullptr || !object->graphicProps) return;
    const g5r_GraphicProps& g = *object->graphicProps;
    instance.blanked = g.blanked == 1 ? 1 : 0;
    if (g.red >= 0 && g.green >= 0 && g.blue >= 0)
        instance.colour = Kit_RGB(g.red, g.green, g.blue, g.alpha);
    instance.lineType = g.lineType;
    instance.thickness = g.thickness == 255 ? -1 : g.thickness;
}

int g5r_product_read_activation(const g5r_SpecObject* object)
{
    const g5r_SpecAttribute* state = g5r_product_attribute(object, "_ComponentActivationState");
    if (state == nullptr) return 1;
    // Only the low byte counts: 257 gives 1, while 256 gives 0 and so reads as deactivated. A kind
    // that is not a number gives the fallback.
    const auto lowByte = [](const g5r_SpecValue& value, int fallback) {
        const bool number = value.kind == g5r_kValueInteger || value.kind == g5r_kValueBoolean ||
                            value.kind == g5r_kValueCharacter;
        return number ? (value.integer & 0xFF) : fallback;
    };
    // The extra values win over the plain ones, even when the first of them is no number and the
    // answer is the fallback 1.
    if (!state->extraValues.empty()) return lowByte(state->extraValues.front(), 1);
    if (state->ValueCount() > 0) return lowByte(state->values.front(), 1);
    return 1;
}

std::int32_t g5r_product_document_reference(const g5r_SpecObject* object)
{
    if (object == nullptr) return -1;
    const std::int32_t own = OwnReference(object);
    if (own >= 0) return own;
    // The link is followed one step only; the linked product's own "_RefProduct" is not read, so
    // products that link each other cannot loop here.
    const g5r_SpecObject* reference = FirstLink(object, "_RefProduct");
    return reference != nullptr && reference != object ? OwnReference(reference) : -1;
}

namespace {

// Products kept inside products of one document nest no deeper than this.
constexpr int kMaxNesting = 32;

bool IsProduct(const g5r_SpecObject* object)
{
    return g5r_product_attribute(object, "_Component") != nullptr;
}

class StructureReader {
public:
    StructureReader(g5r_ProductStructure& out, const g5r_DocumentLinkTest& isDocumentLink,
                    const g5r_ParameterText& parameterText)
        : out_(out), isDocumentLink_(isDocumentLink), parameterText_(parameterText)
    {
    }

    // The index of the product's definition, read on first use; -1 when
    // the product is nested too deep or inside itself.
    int Product(const g5r_SpecObject& object, int depth)
    {
        const auto known = index_.find(object.objectId);
        if (known != index_.end()) return known->second;
        // Depth is tested first, so a product refused for depth is not left behind in open_. Depth
        // 32 is still read, 33 is not. The refusal is not kept in index_, so the same product can
        // still be read when a shorter path reaches it.
        if (depth > kMaxNesting || !open_.insert(object.objectId).second) {
            out_.problems.push_back("product " + std::to_string(object.objectId) +
                                    " nested too deep or inside itself; left out");
            return -1;
        }
        // The definition enters the table before its instances are read, which puts the root at
        // index 0 and a parent ahead of the products first reached through it.
        const int index = static_cast<int>(out_.products.size());
        g5r_ProductDefinition definition;
        definition.objectId = object.objectId;
        definition.name = g5r_product_object_name(&object);
        g5r_product_read_properties(&object, parameterText_, definition.properties);
        definition.partNumber = definition.properties.partNumber;
        out_.products.push_back(std::move(definition));
        std::vector<g5r_ProductInstance> instances = Instances(object, depth);
        // Reading the instances may have grown the vector and moved its elements, so the entry is
        // looked up again by index; a reference held across that call could dangle.
        out_.products[static_cast<std::size_t>(index)].instances = std::move(instances);
        open_.erase(object.objectId);
        index_[object.objectId] = index;
        return index;
    }

private:
    std::vector<g5r_ProductInstance> Instances(const g5r_SpecObject& product, int depth)
    {
        std::vector<g5r_ProductInstance> instances;
        const g5r_SpecAttribute* components = g5r_product_attribute(&product, "_Component");
        std::set<const g5r_SpecObject*> seen;
        for (int i = 0; components != nullptr && i < components->ValueCount(); ++i) {
            // The limit covers the whole read, not one product; a product used by many instances
            // adds its own instances to the total once.
            if (total_ >= kMaxInstances) {
                out_.problems.push_back(
                    "more instances than the reader takes; the rest are left out");
                break;
            }
            // A reference value names no instance of this product.
            if (g5r_spec_attribute_get_value(components, i, g5r_kValueObjectLink) != 1) continue;
            const g5r_SpecObject* object = g5r_spec_attribute_get_entry(components, i)->object;
            if (object == &product || !seen.insert(object).second) {
                out_.problems.push_back("instance " + std::to_string(object->objectId) +
                                        " listed twice or as its own product; taken once");
                continue;
            }
            ++total_;
            instances.push_back(ReadInstance(*object, depth));
        }
        return instances;
    }

    g5r_ProductInstance ReadInstance(const g5r_SpecObject& object, int depth)
    {
        g5r_ProductInstance instance;
        instance.objectId = object.objectId;
        instance.instanceName = g5r_product_text(&object, "_InstanceName");
        if (instance.instanceName.empty()) instance.instanceName = g5r_product_object_name(&object);
        instance.referenceProductName = g5r_product_text(&object, "_PartNumber");
        const g5r_SpecObject* reference = FirstLink(&object, "_RefProduct");
        if (instance.referenceProductName.empty()) {
            instance.referenceProductName = g5r_product_text(reference, "_PartNumber");
            if (instance.referenceProductName.empty())
                instance.referenceProductName = g5r_product_object_name(reference);
        }
        const std::int32_t number = g5r_product_document_reference(&object);
        // The link test comes first because a number may fit both a link entry and an object id;
        // the linked document then wins. An object that is no product leaves the number as a
        // document reference.
        const g5r_SpecObject* local =
            isDocumentLink_(number) ? nullptr : g5r_product_object(number);
        if (local != nullptr && local != &object && IsProduct(local)) {
            instance.subProduct = Product(*local, depth + 1);
            if (instance.referenceProductName.empty())
                instance.referenceProductName = g5r_product_object_name(local);
        } else {
            instance.documentReference = number;
        }
        instance.hasPlacement = g5r_product_read_placement(&object, instance.placement) == 1;
        instance.activated = g5r_product_read_activation(&object);
        g5r_product_read_display(&object, instance);
        V5_Component reps;
        g5r_rep_read_bag_reps(reps, &object);
        for (const auto& record : reps.Representations())
            if (record) instance.representations.push_back(*record);
        return instance;
    }

    g5r_ProductStructure& out_;
    const g5r_DocumentLinkTest& isDocumentLink_;
    const g5r_ParameterText& parameterText_;
    // Finished products by object id. An id enters only after its instances are read, so a cycle
    // is caught by open_, which holds the products on the current path.
    std::map<std::int32_t, int> index_;
    std::set<std::int32_t> open_;
    std::size_t total_ = 0;
};

// The root product: the first product, in id order, that lists instances
// and is neither an instance nor a product that instances stand for.
const g5r_SpecObject* RootProduct(const g5r_DocumentLinkTest& isDocumentLink)
{
    const std::int32_t count = g5r_spec_get_object_count();
    std::set<std::int32_t> used;
    std::vector<const g5r_SpecObject*> listing;
    for (std::int32_t id = 0; id <= count; ++id) {
        const g5r_SpecObject* object = g5r_product_object(id);
        const g5r_SpecAttribute* components = g5r_product_attribute(object, "_Component");
        if (components == nullptr || components->ValueCount() == 0) continue;
        listing.push_back(object);
        for (int i = 0; i < components->ValueCount(); ++i) {
            if (g5r_spec_attribute_get_value(components, i, g5r_kValueObjectLink) != 1) continue;
            const g5r_SpecObject* instance = g5r_spec_attribute_get_entry(components, i)->object;
            used.insert(instance->objectId);
            const std::int32_t number = g5r_product_document_reference(instance);
            if (!isDocumentLink(number) && number != instance->objectId) used.insert(number);
        }
    }
    // Tested only after the whole scan, since a later object can use an earlier one. If 3 lists 8,
    // and 8 stands for product 5, used holds 5 and 8, and 3 is the root.
    for (const g5r_SpecObject* object : listing)
        if (used.count(object->objectId) == 0) return object;
    // When products use each other in a ring and none is free, the first one listing instances is
    // taken.
    return listing.empty() ? nullptr : listing.front();
}

}  // namespace

int g5r_product_read_structure(g5r_ProductStructure& out,
                               const g5r_DocumentLinkTest& isDocumentLink,
                               const g5r_ParameterText& parameterText)
{
    out = g5r_ProductStructure();
    const g5r_SpecObject* root = RootProduct(isDocumentLink);
    if (root == nullptr) return -1;
    // The returned index can be dropped: at depth 0 with nothing open yet, the root is not
    // refused.
    StructureReader(out, isDocumentLink, parameterText).Product(*root, 0);
    return 0;
}
