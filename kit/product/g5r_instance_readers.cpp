#include "kit/product/g5r_instance_readers.h"
#include "kit/product/g5r_spec_access.h"

#include <cctype>

#include "kit/spec/g5r_spec_object.h"

namespace {

bool IsReference(const g5r_SpecAttribute* attribute, int index)
{
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(attribute, index);
    return value != nullptr && value->kind == g5r_kValueReference;
}

// The file name of a stored path (after its last separator).
std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with its extension replaced.
std::string WithExtension(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.find_last_of("/\\:");
    const std::size_t dot = path.rfind('.');
    const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasDot ? path.substr(0, dot) : path) + extension;
}

std::string Extension(const std::string& path)
{
    const std::string name = FileName(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string NameWithNumber(const V5_Component& component)
{
    if (component.name.empty()) return {};
    return component.instanceNumber > 0
               ? component.name + "." + std::to_string(component.instanceNumber)
               : component.name;
}

}  // namespace

int g5r_product_read_instances(const g5r_SpecAttribute* components, g5r_InstanceRead& read)
{
    g5r_asm_set_merge_level(0);
    int localMerge = 0;
    int& merge = read.mergeIntoNode != nullptr ? *read.mergeIntoNode : localMerge;
    std::vector<std::string> namesRead;
    const int n = components != nullptr ? components->ValueCount() : 0;
    int countdown = n - 1;
    for (int i = 0; i < n; ++i, --countdown) {
        if (IsReference(components, i)) {
            if (read.node != nullptr && read.node->value != nullptr)
                read.node->value->componentCount = countdown;
            continue;
        }
        const g5r_SpecObject* object = g5r_product_linked(components, i);
        std::string name;
        if (object != nullptr && merge == 0) name = g5r_product_object_name(object);
        if (object != nullptr && read.readComponent)
            read.readComponent(object->objectId, read.keyText, i, merge);
        namesRead.push_back(name);
    }
    g5r_product_mark_removed_files(read.expectedNames, namesRead, merge, read.keyText, read.tree,
                                   read.node, read.expectedDocumentName);
    return 0;
}

int g5r_product_reread_instances(const g5r_SpecAttribute* components, g5r_InstanceRead& read)
{
    if (read.node == nullptr || read.node->value == nullptr) return 0;
    V5_Component& product = *read.node->value;
    int localMerge = 0;
    int& merge = read.mergeIntoNode != nullptr ? *read.mergeIntoNode : localMerge;
    const std::vector<std::string> removed = product.removedFiles;
    const int saved = merge;
    std::vector<std::string> namesRead;
    const int valueCount = components != nullptr ? components->ValueCount() : 0;
    const int n = std::min(product.componentCount, valueCount);
    for (int i = 0; i < n; ++i) {
        g5r_ProductTree* child = read.node->get_child(i);
        if (child == nullptr || child->value == nullptr) continue;
        if (IsReference(components, i)) continue;
        const g5r_SpecObject* object = g5r_product_linked(components, i);
        std::string name;
        if (object != nullptr && (merge == 0 || removed.empty()))
            name = g5r_product_object_name(object);
        if (removed.empty() && !name.empty()) product.AddRemovedFile(name);
        if (object != nullptr && read.readComponent)
            read.readComponent(object->objectId, child->value->keyName, i, merge);
        merge = saved;
        namesRead.push_back(name);
    }
    g5r_product_mark_removed_files(read.expectedNames, namesRead, merge, read.keyText, read.tree,
                                   read.node, read.expectedDocumentName);
    return 0;
}

void g5r_product_mark_removed_files(const std::vector<std::string>& expectedNames,
                                    std::vector<std::string>& namesRead, int mergeIntoNode,
                                    const std::string& keyText, g5r_ProductTree* tree,
                                    g5r_ProductTree* node, const std::string& expectedDocumentName)
{
    V5_Component* t = tree != nullptr ? tree->value : nullptr;
    V5_Component* n = node != nullptr ? node->value : nullptr;
    const bool versionsDiffer = t != nullptr && n != nullptr && t->specVersion != 0 &&
                                n->specVersion != 0 && t->specVersion != n->specVersion;
    V5_Component* holder = nullptr;
    if (node == nullptr) holder = t;
    for (std::size_t d = 0; d < namesRead.size(); ++d) {
        std::string& b = namesRead[d];
        bool expected = false;
        for (const std::string& e : expectedNames)
            expected = expected || g5r_product_same_no_case(b, e);
        if (!expected && versionsDiffer) {
            const std::string& e = expectedDocumentName;
            bool removed = e.empty();
            if (!e.empty() && b != e) {
                // A document renamed with another suffix after its "-" is
                // still the expected one.
                std::string renamed = e;
                const std::size_t eDash = e.find('-');
                const std::size_t bDash = b.find('-');
                if (eDash != std::string::npos && bDash != std::string::npos && eDash > 0 &&
                    bDash + 1 < b.size())
                    renamed = e.substr(0, eDash) + "-" + b.substr(bDash + 1);
                removed = b != renamed;
            }
            if (removed) {
                b += g5r_kRemovedFileSuffix;
                n->removedFilesState = 1;
            }
        }
        if (node != nullptr && d == 0 && mergeIntoNode == 0) {
            std::string key = keyText;
            g5r_ProductTree* child = node->Visit(g5r_match_key_name, &key, false);
            holder = child != nullptr ? child->value : nullptr;
        }
        if (holder == nullptr) continue;
        holder->AddRemovedFile(b);
        if (b.size() > std::string(g5r_kRemovedFileSuffix).size() &&
            Extension(b) == g5r_kRemovedFileSuffix)
            holder->removedFilesState = 1;
    }
}

bool g5r_asm_mark_removed_child(const V5_Component& product, int index, V5_Component& child)
{
    if (product.removedFilesState != 1) return false;
    const std::string* entry = product.GetRemovedFile(index);
    if (entry == nullptr || Extension(*entry) != g5r_kRemovedFileSuffix) return false;
    if (child.referenceProductName.empty()) child.referenceProductName = FileName(child.linkPath);
    if (child.instanceName.empty()) child.instanceName = NameWithNumber(child);
    if (!child.filePath.empty())
        child.filePath = WithExtension(child.filePath, g5r_kRemovedFileSuffix);
    if (!child.linkPath.empty())
        child.linkPath = WithExtension(child.linkPath, g5r_kRemovedFileSuffix);
    return true;
}
