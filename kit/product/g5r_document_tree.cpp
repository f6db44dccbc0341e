#include "kit/product/g5r_document_tree.h"

#include <algorithm>
#include <filesystem>

#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_reading_session.h"
#include "kit/product/g5r_instance_readers.h"
#include "kit/product/g5r_linked_documents.h"
#include "kit/product/g5r_product_components.h"
#include "kit/product/g5r_product_paths.h"
#include "kit/product/g5r_representations.h"
#include "kit/product/g5r_spec_access.h"
#include "kit/product/g5r_spec_extensions.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_file_kind.h"

namespace {

using namespace g5r_product_path;

namespace fs = std::filesystem;

constexpr int kSpecProduct = 2;
constexpr int kSpecPart = 0;
constexpr int kNotSupported = -27;
// Documents open one inside another, and documents met in one read: a
// file cannot make the walk go deeper or longer.
constexpr std::size_t kMaxOpenDocuments = 32;
constexpr std::int32_t kMaxDocuments = 20000;

enum class Group { ProductLike, PartLike, Other };

Group GroupOf(const std::string& path)
{
    switch (g5r_file_type_from_name(path)) {
        case 1:    // product
        case 4:    // tessellated
        case 12:   // navigation representation
        case 101:  // V4 model
        case 102:  // IGES
        case 129:  // STEP
        case 130:
        case 133:  // VRML
            return Group::ProductLike;
        case 2:  // part
        case 7:  // shape
            return Group::PartLike;
        default:
            return Group::Other;
    }
}

bool SameDocument(const std::string& a, const std::string& b)
{
    return !a.empty() && g5r_product_same_no_case(Slashes(a), Slashes(b));
}

// The node the walk continues from: that of the key when it holds the
// document's record (its link is the document's, as linked or as opened),
// else below it the one whose link path is the document's, else the key's.
g5r_ProductTree* DocumentNode(g5r_ProductTree* tree, const std::string& nodeKey,
                              const std::string& documentPath, const std::string& linkedAs)
{
    g5r_ProductTree* keyed = g5r_asm_find_node(tree, nodeKey);
    if (keyed == nullptr) return nullptr;
    if (keyed->value != nullptr && (SameDocument(keyed->value->linkPath, linkedAs) ||
                                    SameDocument(keyed->value->linkPath, documentPath)))
        return keyed;
    std::string path = documentPath;
    g5r_ProductTree* linked = keyed->Visit(g5r_match_link_path, &path, false);
    return linked != nullptr ? linked : keyed;
}

// The root product object of the current spec reader: the first flagged
// entry, else the first object.
std::int32_t RootObject()
{
    std::int32_t id = -1;
    g5r_find_first_flagged_entry(id);
    if (id <= 0) g5r_spec_first_object_id(0, id);
    return id;
}

// The other V5 documents the current document's link table names (link 0
// is the document itself).
int LinkedDocumentCount()
{
    int count = 0;
    for (const std::int32_t number : g5r_docref_collect_ids()) {
        Kit_UUID uuid;
        const std::int32_t kind = g5r_file_type_from_name(g5r_docref_get_name(number, uuid));
        if (number != 0 && kind >= 1 && kind <= 13) ++count;
    }
    return count;
}

// An opened product whose structure did not read is no product without
// instances: what it links is listed instead, unplaced, and the read is
// not whole.
void ReportStructureNotRead(const std::string& path, const std::string& why)
{
    kit_reading_diagnostics().Report(Kit_Severity::Error, "product structure", 0, -1,
                                     "the product structure of " + path + " did not read: " + why);
}

}  // namespace

int g5r_DocumentFiles::OpenStructure()
{
    int status = -1;
    int error = 0;
    int kind = kSpecProduct;
    g5r_spec_select_document_reader(status, kind, error);
    if (status != 0) {
        kind = kSpecPart;
        g5r_spec_select_document_reader(status, kind, error);
    }
    if (status != 0) return kNotSupported;
    if (g5r_spec_open_document_reader(kind) == 0) return 1;
    if (g5r_spec_select_main_reader(kind) != 0) return kNotSupported;
    return 0;
}

namespace {

void CloseDocument(g5r_DocumentFiles* files)
{
    if (files != nullptr) files->Close();
}

// The documents being walked, one inside another, while the walk is in
// one of them.
class OpenDocument {
public:
    explicit OpenDocument(const std::string& path)
    {
        g5r_product_read_state().openDocuments.push_back(Slashes(path));
    }
    ~OpenDocument() { g5r_product_read_state().openDocuments.pop_back(); }
    OpenDocument(const OpenDocument&) = delete;
    OpenDocument& operator=(const OpenDocument&) = delete;
};

bool IsOpen(const std::string& path)
{
    const auto& open = g5r_product_read_state().openDocuments;
    return std::any_of(open.begin(), open.end(),
                       [&path](const std::string& o) { return SameDocument(o, path); });
}

// A child of the node, walked by the kind of the document it links.
void WalkChild(g5r_ProductTree* tree, g5r_DocumentFiles* files, const std::string& documentPath,
               const std::string& foundPath, const V5_Component& child, bool countSkipped)
{
    const std::string key = child.keyName;
    const std::string link = child.linkPath;
    const std::string file = child.filePath;
    if (link.empty()) {
        g5r_asm_read_subtree_links(documentPath, foundPath, tree, key, files);
        return;
    }
    switch (GroupOf(link)) {
        case Group::ProductLike:
            if (g5r_product_same_no_case(Stem(link), Stem(documentPath))) {
                g5r_asm_read_subtree_links(documentPath, foundPath, tree, key, files);
            } else {
                // The linked document's root record takes the node's place:
                // the instance keeps its own name.
                const std::string instanceName = child.instanceName;
                g5r_asm_read_document_tree(link, file, tree, files, key);
                g5r_ProductTree* node = g5r_asm_find_node(tree, key);
                if (node != nullptr && node->value != nullptr && !instanceName.empty())
                    node->value->instanceName = instanceName;
            }
            break;
        case Group::PartLike:
            g5r_asm_read_linked_part(link, file, tree, files, key);
            break;
        case Group::Other:
            if (countSkipped) ++g5r_product_read_state().documentsCounter;
            break;
    }
}

}  // namespace

int g5r_asm_read_document_tree(std::string documentPath, std::string foundPath,
                               g5r_ProductTree* tree, g5r_DocumentFiles* readContext,
                               std::string nodeKey)
{
    g5r_ProductReadState& state = g5r_product_read_state();
    if (tree == nullptr) return 1;
    // 1. Our paths keep "/" as separator. The document is the current file
    // while walked, and its folder is where its links are looked for first:
    // they resolve from it, not from the opened document.
    documentPath = Slashes(documentPath);
    const std::string linkedAs = documentPath;
    kit_set_current_file_name(Kit_string(documentPath.c_str()));
    g5r_root_dir_create();
    *g5r_root_dir_get() = fs::path(documentPath).parent_path().string();
    // 2.
    Kit_UUID documentUuid;
    const bool opened = state.readDepth == 0;
    // The file a linked document was read from, which the walk's search
    // may have found away from the link's path.
    std::string readFrom;
    if (opened) {
        documentUuid = g5r_doc_get_uuid();
        state.documentsCounter = 0;
    } else {
        std::string why;
        if (IsOpen(documentPath) || (!foundPath.empty() && IsOpen(foundPath)))
            why = "the document links itself";
        else if (state.openDocuments.size() >= kMaxOpenDocuments)
            why = "documents linked deeper than the reader follows";
        else if (state.documentsCounter >= kMaxDocuments)
            why = "more linked documents than the reader follows";
        std::string actual;
        int status = 1;
        if (why.empty()) {
            CloseDocument(readContext);
            status =
                readContext != nullptr ? readContext->Read(documentPath, foundPath, actual) : 1;
            // Not where the link leads: by name in the search directories
            // and the folders below those that ask for it.
            if (status != 0 && status != kNotSupported && readContext != nullptr) {
                const std::string elsewhere =
                    g5r_search_document(documentPath, false, g5r_document_search_directories());
                if (!elsewhere.empty()) {
                    CloseDocument(readContext);
                    status = readContext->Read(elsewhere, elsewhere, actual);
                }
            }
            if (status == 0 && IsOpen(actual)) {
                why = "the document links itself";
                status = 1;
            }
        }
        if (!why.empty() && readContext != nullptr) readContext->Refused(documentPath, why);
        if (status != 0) {
            g5r_ProductTree* node = g5r_asm_find_node(tree, nodeKey);
            if (node != nullptr && node->value != nullptr) {
                V5_Component& component = *node->value;
                if (component.referenceProductName.empty())
                    component.referenceProductName = FileName(documentPath);
                if (component.instanceName.empty())
                    component.instanceName = NameWithNumber(component);
            }
            CloseDocument(readContext);
            return status == kNotSupported ? kNotSupported : 1;
        }
        if (!actual.empty()) {
            documentPath = Slashes(actual);
            readFrom = documentPath;
            kit_set_current_file_name(Kit_string(documentPath.c_str()));
        }
        documentUuid = g5r_doc_get_uuid();
        // The document read loaded its extension map: the node that links
        // it takes the first entry. What its identifiers let be checked is
        // its load status.
        if (g5r_ProductTree* linking = g5r_asm_find_node(tree, nodeKey);
            linking != nullptr && linking->value != nullptr) {
            g5r_spec_extensions_link_first(*linking->value);
            g5r_match_document_component(*linking->value, documentUuid, readContext->adopted);
        }
    }
    const OpenDocument open(documentPath);
    // 3. The structure the document stores.
    const std::int32_t kind = g5r_file_type_from_name(documentPath);
    if (kind == 1 || kind == 2 || kind == 7) {
        const int selected = readContext != nullptr ? readContext->OpenStructure() : 1;
        if (selected != 0) {
            CloseDocument(readContext);
            return selected;
        }
        const std::int32_t root = RootObject();
        int status = 1;
        if (root > 0) {
            std::int32_t counter = -1;
            int merge = 0;
            std::string text;
            status = g5r_product_read_components(tree, documentPath, foundPath, root,
                                                 opened ? std::string() : nodeKey, -1, counter,
                                                 merge, text);
        }
        // A damaged root record leaves no product to read, or one that
        // lists none of the documents the link table names (looked up, while
        // the document is open, only for a product read empty).
        const bool readEmpty = opened && kind == 1 && status == 0 && tree->GetNumChildren() == 0;
        const int links = readEmpty ? LinkedDocumentCount() : 0;
        CloseDocument(readContext);
        if (opened && kind == 1 && status != 0) {
            ReportStructureNotRead(documentPath, root > 0
                                                     ? "its root product (object " +
                                                           std::to_string(root) + ") does not read"
                                                     : "no root product is found");
        } else if (links > 0) {
            ReportStructureNotRead(documentPath, "its root product (object " +
                                                     std::to_string(root) +
                                                     ") lists no instances while its link "
                                                     "table names " +
                                                     std::to_string(links) + " documents");
            return 1;
        }
        if (status != 0) return 1;
    }
    // 4. The node that stands for this document.
    g5r_ProductTree* node = opened ? tree : DocumentNode(tree, nodeKey, documentPath, linkedAs);
    if (node == nullptr || node->value == nullptr) return 1;
    if (opened) {
        V5_Component& root = *node->value;
        root.documentUuid = documentUuid;
        if (root.readOrdinal == 0) root.underReadParent = 0;
        if (root.linkPath.empty()) root.linkPath = documentPath;
        if (root.filePath.empty() && !foundPath.empty()) root.filePath = foundPath;
    } else if (!readFrom.empty()) {
        // What is read from the document once the walk is over (a linked
        // product's annotation sets and mechanisms) is read from this file,
        // not from the link's path, which may not exist here.
        node->value->filePath = readFrom;
    }
    // 5.
    ++state.documentsCounter;
    g5r_asm_set_read_depth(state.readDepth + 1);
    g5r_asm_set_merge_level(state.readDepth);
    g5r_asm_resolve_representations(node, readContext);
    // 6. Its children; a failing one never stops the others. The node's
    // record and its children may be replaced by the reads below, so each
    // child is looked up again by its place.
    const std::string productKey = node->value->keyName;
    for (int i = 0;; ++i) {
        g5r_ProductTree* product = opened ? tree : g5r_asm_find_node(tree, productKey);
        if (product == nullptr || product->value == nullptr || i >= product->GetNumChildren())
            break;
        g5r_ProductTree* childNode = product->get_child(i);
        if (childNode == nullptr || childNode->value == nullptr) continue;
        V5_Component& child = *childNode->value;
        if (g5r_asm_mark_removed_child(*product->value, i, child)) continue;
        WalkChild(tree, readContext, documentPath, foundPath, child, true);
    }
    return 0;
}

int g5r_asm_read_subtree_links(std::string documentPath, std::string foundPath,
                               g5r_ProductTree* tree, std::string nodeKey,
                               g5r_DocumentFiles* readContext)
{
    g5r_ProductReadState& state = g5r_product_read_state();
    if (tree == nullptr) return 0;
    g5r_ProductTree* node =
        state.readDepth == 0 ? tree : DocumentNode(tree, nodeKey, documentPath, documentPath);
    if (node == nullptr || node->value == nullptr) return 0;
    g5r_asm_set_read_depth(state.readDepth + 1);
    g5r_asm_resolve_representations(node, readContext);
    const std::string productKey = node->value->keyName;
    for (int i = 0;; ++i) {
        g5r_ProductTree* product = g5r_asm_find_node(tree, productKey);
        if (product == nullptr || i >= product->GetNumChildren()) break;
        g5r_ProductTree* childNode = product->get_child(i);
        // A child that is the node itself (a key met twice) is not walked
        // again.
        if (childNode == nullptr || childNode->value == nullptr || childNode == product) continue;
        WalkChild(tree, readContext, documentPath, foundPath, *childNode->value, false);
    }
    return 0;
}

int g5r_asm_read_linked_part(std::string linkPath, std::string filePath, g5r_ProductTree* tree,
                             g5r_DocumentFiles* readContext, std::string nodeKey)
{
    if (readContext != nullptr && readContext->skipLinkedParts != 0) return 0;
    // The read options may keep the product to its own document.
    if (Kit_ReadOptions::Get(&Kit_ReadOptions::skipLinkedDocuments, std::uint8_t{0}) != 0) return 0;
    g5r_ProductTree* node = g5r_asm_find_node(tree, nodeKey);
    if (node == nullptr || node->value == nullptr) return 0;
    const std::string instanceName = node->value->instanceName;
    const std::string referenceName = node->value->referenceProductName;
    if (readContext != nullptr && readContext->keepLinkedPartInstanceData != 0) {
        g5r_asm_read_document_tree(linkPath, filePath, tree, readContext, nodeKey);
        // The read may have replaced the node's record.
        node = g5r_asm_find_node(tree, nodeKey);
        if (node != nullptr && node->value != nullptr) {
            if (!instanceName.empty()) node->value->instanceName = instanceName;
            if (!referenceName.empty()) node->value->referenceProductName = referenceName;
        }
    } else if (instanceName.empty() || referenceName.empty()) {
        g5r_asm_read_document_tree(linkPath, filePath, tree, readContext, nodeKey);
    }
    return 0;
}

int g5r_asm_resolve_representations(g5r_ProductTree* node, g5r_DocumentFiles* readContext)
{
    if (node == nullptr || node->value == nullptr) return 0;
    V5_Component& component = *node->value;
    if (component.Representations().empty()) return 0;
    g5r_ProductReadState& state = g5r_product_read_state();
    g5r_ProductTree* saved = g5r_get_product_tree();
    const std::string key = component.keyName;
    auto& records = component.Representations();
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (!records[r]) continue;
        std::vector<std::vector<Kit_string>> resolved;
        for (const std::vector<Kit_string>& entry : records[r]->shapePaths) {
            auto* temporary = new V5_Component();
            temporary->keyName = key + std::to_string(r);
            temporary->linkPath = !entry.empty() ? entry[0].c_str() : "";
            temporary->filePath = entry.size() > 1 ? entry[1].c_str() : "";
            auto* tree = new g5r_ProductTree(temporary);
            g5r_set_product_tree(tree);
            const std::int32_t kind = g5r_file_type_from_name(temporary->linkPath);
            if ((kind >= 4 && kind <= 7) || kind == 12 || (kind >= 101 && kind <= 138))
                g5r_asm_read_document_tree(temporary->linkPath, temporary->filePath, tree,
                                           readContext, temporary->keyName);
            else
                ++state.documentsCounter;
            const V5_Component* root = tree->value;
            resolved.push_back({Kit_string(root != nullptr ? root->linkPath.c_str() : ""),
                                Kit_string(root != nullptr ? root->filePath.c_str() : "")});
            g5r_asm_free_product_tree(tree);
        }
        // The walk below may have replaced the node's record.
        if (node->value != &component || r >= component.Representations().size()) break;
        records[r]->shapePaths = std::move(resolved);
    }
    g5r_set_product_tree(saved);
    return 0;
}

int g5r_find_first_flagged_entry(std::int32_t& id)
{
    if (g5r_spec_has_current_reader() == 0) return 1;
    const std::int32_t count = g5r_spec_get_object_count();
    for (std::int32_t k = 1; k <= count; ++k) {
        const g5r_SpecObject* object = g5r_product_object(k);
        if (object != nullptr && (object->flagByte & 4) != 0) {
            id = k;
            return 0;
        }
    }
    return 0;
}
