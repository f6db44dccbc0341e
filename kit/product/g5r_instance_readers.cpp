/*
 * Goes through the instance values of a product, hands each linked object to the component reader,
 * and keeps the names of those objects in a component's removed-file list. The first read and the
 * reread both end in the same marking step, which gives a suffix to names the expected document
 * does not account for. The structure walk then asks, child by child, whether the entry at that
 * index carries the suffix, and skips the document if so. The merge flag links the steps: reader
 * and name collection share one int, the caller's when it supplies one.
 */
#include "kit/product/g5r_instance_readers.h"
#include "kit/product/g5r_product_paths.h"
#include "kit/product/g5r_spec_access.h"

#include <cctype>

#include "kit/spec/g5r_spec_object.h"

namespace {

using namespace g5r_product_path;

bool IsReference(const g5r_SpecAttribute* attribute, int index)
{
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(attribute, index);
    return value != nullptr && value->kind == g5r_kValueReference;
}

}  // namespace

int g5r_product_read_instances(const g5r_SpecAttribute* components, g5r_InstanceRead& read)
{
    g5r_asm_set_merge_level(0);
    int localMerge = 0;
    // The reader receives this flag by reference, so what it sets for one instance decides whether
    // the name of the next one is collected.
    int& merge = read.mergeIntoNode != nullptr ? *read.mergeIntoNode : localMerge;
    std::vector<std::string> namesRead;
    const int n = components != nullptr ? components->ValueCount() : 0;
    int countdown = n - 1;
    for (int i = 0; i < n; ++i, --countdown) {
        if (IsReference(components, i)) {
            // A reference at index i stores n - 1 - i, and a later reference overwrites it. With 5
            // values and references at 0 and 1 the count becomes 4, then 3: the values still to
            // come.
            if (read.node != nullptr && read.node->value != nullptr)
                read.node->value->componentCount = countdown;
            continue;
        }
        const g5r_SpecObject* object = g5r_product_linked(components, i);
        std::string name;
        if (object != nullptr && merge == 0) name = g5r_product_object_name(object);
        if (object != nullptr && read.readComponent)
            read.readComponent(object->objectId, read.keyText, i, merge);
        // Pushed even when empty, so a place in this list counts the values that are not
        // references; it equals i only while no reference came before.
        namesRead.push_back(name);
    }
    g5r_product_mark_removed_files(read.expectedNames, namesRead, merge, read.keyText, read.tree,
                                   read.node, read.expectedDocumentName);
    return 0;
}

// Works on children that already exist: the reader gets each child's own key instead of keyText,
// and the loop stops at the smaller of the stored component count and the values present.
int g5r_product_reread_instances(const g5r_SpecAttribute* components, g5r_InstanceRead& read)
{
    if (read.node == nullptr || read.node->value == nullptr) return 0;
    V5_Component& product = *read.node->value;
    int localMerge = 0;
    int& merge = read.mergeIntoNode != nullptr ? *read.mergeIntoNode : localMerge;
    // Copied because the loop adds names to the product's list; the tests for an empty list must
    // keep the answer they had on entry.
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
        // Each instance starts from the flag as it was on entry, unlike in the first read, where a
        // change carries over.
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
    // A version of 0 counts as unknown and marks nothing. True also implies that n is not null,
    // which the marking below relies on.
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
                // With "Wheel-A" expected, "Wheel-B" is compared with "Wheel-" plus its own "B"
                // and stays, while "Axle-B" is compared with "Wheel-B" and is marked. The first
                // dash counts on both sides.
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
        // The record is looked up once, at the first name, and serves all later ones. With a node
        // given but merging on, or no child of that key, the names are suffixed but stored
        // nowhere.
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
    // The names are completed before the paths change, since the reference name is taken from the
    // link path and would otherwise carry the suffix.
    if (child.referenceProductName.empty()) child.referenceProductName = FileName(child.linkPath);
    if (child.instanceName.empty()) child.instanceName = NameWithNumber(child);
    if (!child.filePath.empty())
        child.filePath = WithExtension(child.filePath, g5r_kRemovedFileSuffix);
    if (!child.linkPath.empty())
        child.linkPath = WithExtension(child.linkPath, g5r_kRemovedFileSuffix);
    return true;
}
