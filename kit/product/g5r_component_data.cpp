/*
 * Copies one product tree component, found by key name, into the flat g5r_ComponentData and adds
 * its description rows. The lookup also changes the component: a missing placement is filled in
 * and its two paths are rewritten in place. The link path must be rewritten before the rows are
 * made, because g5r_product_dump_description takes the converted copy to decide whether the
 * component gets any.
 */
#include "kit/product/g5r_component_data.h"

#include <algorithm>

#include "kit/product/g5r_product_properties.h"
#include "kit/v5/g5r_file_kind.h"

namespace {

constexpr std::int32_t kKindProduct = 1;

// Changes the caller's string and returns that same string, so the assignments below copy text
// already converted: "dir\part" becomes "dir/part" in the component and in the answer.
std::string& Slashes(std::string& text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

}  // namespace

bool g5r_asm_convert_component(const std::string& keyName, g5r_ComponentData& out)
{
    // Set before the lookup so that a failed one still answers a placement; the other fields of
    // out then keep what the caller had in them.
    out.position = Kit_transfo();
    g5r_ProductTree* node = g5r_asm_find_node(g5r_get_product_tree(), keyName);
    if (node == nullptr || node->value == nullptr) return false;
    V5_Component& c = *node->value;
    int status = 0;
    // The dereference on the next line needs a placement to exist.
    if (c.GetTransfo(status) == nullptr) c.SetTransfo(Kit_transfo());
    out.position = *c.GetTransfo(status);
    out.linkPath = Slashes(c.linkPath);
    out.referenceProductName = c.referenceProductName;
    out.instanceName = c.instanceName;
    if (const g5r_ComponentGraphics* g = c.Graphics()) {
        const std::int32_t shown = static_cast<std::int8_t>(g->shown);
        // A byte of 0xFF reads as -1 and becomes 0, while 1 stays 1.
        out.shown = shown == -1 ? 0 : shown;
        out.activated = static_cast<std::int8_t>(g->activated);
        out.graphicValueA = g->graphicValueA;
        out.graphicValueB = g->graphicValueB;
        out.colour = g->colour;
    }
    out.isAssembly = c.isAssembly;
    out.filePath = Slashes(c.filePath);
    out.documentUuid = c.documentUuid;
    out.readOrdinal = c.readOrdinal;
    out.nodeInstanceNumber = c.nodeInstanceNumber;
    out.underReadParent = static_cast<std::int8_t>(c.underReadParent);
    out.objectId = c.objectId;
    // An empty table leaves the previous extensionObjects in place, which matters when out is
    // reused.
    if (!c.GetLink().table.objects.empty()) out.extensionObjects = c.GetLink().table;
    out.loadStatus = c.loadStatus;
    out.objectKey = c.objectKey;
    // The null component makes the callee take node->value. Its result is dropped, so a component
    // without rows still counts as converted.
    g5r_product_dump_description(keyName, nullptr, node, c.isAssembly != 0, out.linkPath,
                                 out.referenceProductName, out.labels, out.values);
    return true;
}

int g5r_product_dump_description(const std::string& keyName, const V5_Component* component,
                                 const g5r_ProductTree* node, bool isAssembly,
                                 const std::string& linkPath,
                                 const std::string& referenceProductName,
                                 std::vector<std::string>& labels, std::vector<std::string>& values)
{
    if (keyName.empty()) return -1;
    // An assembly gets rows whatever its link names; the file type is tested only for the rest.
    if (!isAssembly && g5r_file_type_from_name(linkPath) != kKindProduct) return -1;
    if (component == nullptr && node != nullptr) component = node->value;
    if (component == nullptr) return -1;
    g5r_ProductProperties properties;
    properties.revision = component->revision;
    properties.definition = component->definition;
    properties.nomenclature = component->nomenclature;
    properties.source = component->source;
    properties.descriptionRef = component->descriptionRef;
    properties.descriptionInst = component->descriptionInst;
    properties.userProperties = component->userProperties;
    for (auto& [label, value] : g5r_product_description(properties, referenceProductName)) {
        labels.push_back(label);
        values.push_back(value);
    }
    return 0;
}
