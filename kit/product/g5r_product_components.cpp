#include "kit/product/g5r_product_components.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "kit/product/g5r_connection_tree.h"
#include "kit/product/g5r_instance_readers.h"
#include "kit/product/g5r_linked_documents.h"
#include "kit/product/g5r_product_paths.h"
#include "kit/product/g5r_product_properties.h"
#include "kit/product/g5r_product_structure.h"
#include "kit/product/g5r_representations.h"
#include "kit/product/g5r_spec_access.h"
#include "kit/product/g5r_spec_extensions.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_path_resolver.h"

namespace {

using namespace g5r_product_path;

constexpr std::int32_t kKindProduct = 1;
constexpr std::int32_t kKindPart = 2;
constexpr std::int32_t kKindTessellated = 4;
constexpr std::int32_t kKindNavRep = 12;
constexpr std::uint8_t kUnset = 255;
// Component readers call one another for each level of instances and for
// reference products; a file cannot make them go deeper, or read more.
constexpr int kMaxNesting = 64;
constexpr std::int32_t kMaxComponents = 200000;

g5r_ComponentGraphics* GraphicsOf(g5r_ProductTree* node)
{
    return node != nullptr && node->value != nullptr ? node->value->Graphics() : nullptr;
}

// Drive and directory of a stored path (up to its last separator).
std::string Folder(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The key name: object id, read depth, the component's number, and the
// read depth again when exactly one of depth and merge level is 0.
std::string KeyName(std::int32_t objectId, std::int32_t counter)
{
    const g5r_ProductReadState& state = g5r_product_read_state();
    std::string key = std::to_string(static_cast<std::uint32_t>(objectId)) +
                      std::to_string(static_cast<std::uint32_t>(state.readDepth)) +
                      std::to_string(static_cast<std::uint32_t>(counter));
    if ((state.readDepth != 0) != (state.mergeLevel != 0))
        key += std::to_string(static_cast<std::uint32_t>(state.readDepth));
    return key;
}

// Records and nodes a reading frame still works on. A reading nested below
// a node can put a record of its own in the node's place, or a new node in
// the node's place, while the frame that made them still uses them (a
// damaged or self-referencing product); what is taken out of the tree then
// is freed once no frame uses it.
struct InUse {
    std::vector<const V5_Component*> records;
    std::vector<const g5r_ProductTree*> nodes;
    std::vector<V5_Component*> releasedRecords;
    std::vector<g5r_ProductTree*> releasedTrees;
};

InUse& FramesAtWork()
{
    thread_local InUse inUse;
    return inUse;
}

template <class T>
bool Holds(const std::vector<const T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T, class U>
void Forget(std::vector<T*>& list, const U* item)
{
    if (const auto at = std::find(list.begin(), list.end(), item); at != list.end()) list.erase(at);
}

void FreeComponent(V5_Component* component)
{
    component->ReleaseMembers();
    delete component;
}

void DeleteComponent(V5_Component*& component)
{
    if (component == nullptr) return;
    InUse& inUse = FramesAtWork();
    if (!Holds(inUse.records, static_cast<const V5_Component*>(component)))
        FreeComponent(component);
    else if (std::find(inUse.releasedRecords.begin(), inUse.releasedRecords.end(), component) ==
             inUse.releasedRecords.end())
        inUse.releasedRecords.push_back(component);
    component = nullptr;
}

bool HoldsNodeOf(const InUse& inUse, g5r_ProductTree* tree)
{
    bool held = false;
    tree->VisitNodes([&](g5r_ProductTree* node, void*) { held = held || Holds(inUse.nodes, node); },
                     nullptr);
    return held;
}

// Frees a subtree taken out of the tree, as the product tree is freed
// (records held elsewhere lose one hold); a subtree a frame still reads
// into waits for the frame's end, and so do the records of frames.
void FreeSubtree(g5r_ProductTree* tree)
{
    InUse& inUse = FramesAtWork();
    if (HoldsNodeOf(inUse, tree)) {
        inUse.releasedTrees.push_back(tree);
        return;
    }
    tree->visit([](V5_Component** slot) {
        if (*slot == nullptr) return;
        if ((*slot)->GetUseCount() != 0) {
            (*slot)->ReleaseUse();
            *slot = nullptr;
        } else {
            DeleteComponent(*slot);
        }
    });
    g5r_asm_free_product_tree(tree);
}

// Puts the child in the node's place; a child already there (a damaged
// product reads two instances into one place) goes with its subtree.
void PlaceChild(g5r_ProductTree* node, int index, g5r_ProductTree* child)
{
    const auto place = static_cast<std::uint32_t>(std::max(index, 0));
    g5r_ProductTree* previous = node->get_child(static_cast<int>(place));
    node->set_child(place, child);
    if (previous != nullptr && previous != child) FreeSubtree(previous);
}

// Keeps a frame's record, and the node it reads its instances into, alive
// for the length of the frame.
class FrameAtWork {
public:
    explicit FrameAtWork(V5_Component* component) : component_(component)
    {
        FramesAtWork().records.push_back(component);
    }
    ~FrameAtWork()
    {
        InUse& inUse = FramesAtWork();
        Forget(inUse.records, component_);
        if (node_ != nullptr) Forget(inUse.nodes, node_);
        // Trees first: freeing one may release records.
        for (std::size_t i = 0; i < inUse.releasedTrees.size();) {
            g5r_ProductTree* tree = inUse.releasedTrees[i];
            if (HoldsNodeOf(inUse, tree)) {
                ++i;
                continue;
            }
            inUse.releasedTrees.erase(inUse.releasedTrees.begin() + static_cast<std::ptrdiff_t>(i));
            FreeSubtree(tree);
        }
        for (std::size_t i = 0; i < inUse.releasedRecords.size();) {
            V5_Component* record = inUse.releasedRecords[i];
            if (Holds(inUse.records, static_cast<const V5_Component*>(record))) {
                ++i;
                continue;
            }
            inUse.releasedRecords.erase(inUse.releasedRecords.begin() +
                                        static_cast<std::ptrdiff_t>(i));
            FreeComponent(record);
        }
    }
    // The node the frame reads its instances into (one per frame).
    void ReadsInto(g5r_ProductTree* node)
    {
        if (node_ != nullptr) Forget(FramesAtWork().nodes, node_);
        node_ = node;
        FramesAtWork().nodes.push_back(node);
    }
    FrameAtWork(const FrameAtWork&) = delete;
    FrameAtWork& operator=(const FrameAtWork&) = delete;

private:
    V5_Component* component_;
    g5r_ProductTree* node_ = nullptr;
};

const g5r_SpecObject* FirstLink(const g5r_SpecObject* object, const char* name)
{
    return g5r_product_linked(g5r_product_attribute(object, name), 0);
}

// Puts the component into the node: a record of the same component count
// is replaced in place, one of another count goes with its subtree and a
// new node takes its place. The node holding the component afterwards.
g5r_ProductTree* ReplaceRecord(g5r_ProductTree* node, V5_Component* component)
{
    if (node->value == nullptr) {
        node->value = component;
        return node;
    }
    V5_Component* old = node->value;
    g5r_asm_take_over_node(node, *component);
    // A linked document's record keeps the link it was read through.
    if (component->linkPath.empty()) {
        component->linkPath = old->linkPath;
        component->filePath = old->filePath;
        if (component->loadStatus == 0) component->loadStatus = old->loadStatus;
    }
    if (old->componentCount == component->componentCount || node->GetParent() == nullptr) {
        DeleteComponent(old);
        node->value = component;
        return node;
    }
    // The removed-file texts go on with the new record.
    if (component->removedFiles.empty()) component->removedFiles = old->removedFiles;
    g5r_ProductTree* parent = node->GetParent();
    const int index = parent->IndexOfChild(node);
    g5r_ProductTree* fresh = new g5r_ProductTree(component);
    parent->set_child(static_cast<std::uint32_t>(index), fresh);
    FreeSubtree(node);
    return fresh;
}

int ReadRepresentationsAndPosition(g5r_ProductTree* node, V5_Component& component,
                                   const g5r_SpecObject* object, const std::string& documentPath,
                                   const std::string& foundPath, bool referenced)
{
    const g5r_ProductReadState& state = g5r_product_read_state();
    V5_Component* nodeComponent = node != nullptr ? node->value : nullptr;
    const g5r_SpecAttribute* bags = g5r_product_attribute(object, "_BagRepsList");
    const bool twoIds = object->ownerIds.size() == 2;
    if (bags != nullptr && g5r_product_linked(bags, 0) != nullptr) {
        Kit_transfo position;
        if (g5r_product_read_placement(object, position) == 1) {
            if (state.readDepth == 0 && nodeComponent != nullptr &&
                nodeComponent->readOrdinal != 0)
                component.underReadParent = 1;
            component.SetTransfo(position);
        }
        if (referenced) component.referenceId = -1;
        g5r_rep_read_bag_reps(component, object);
        g5r_asm_resolve_product_links(node, component, object, documentPath, foundPath, 0);
        if (component.documentUuid.IsNull() && nodeComponent != nullptr)
            component.documentUuid = nodeComponent->documentUuid;
    } else if (bags != nullptr) {
        component.referenceId = -1;
        if (twoIds) {
            component.referenceId = object->ownerIds[0];
            g5r_asm_resolve_product_links(node, component, object, documentPath, foundPath, 1);
        }
    } else if (twoIds) {
        g5r_rep_read_bag_reps(component, object);
        g5r_asm_resolve_product_links(node, component, object, documentPath, foundPath, 1);
    }
    return 0;
}

// What the component reader takes from the instance reader: the instance's
// object read below the product's node at its place.
struct InstanceReading {
    g5r_ProductTree* tree;
    const std::string& documentPath;
    const std::string& foundPath;
    std::int32_t& counter;
    std::string& text;
};

}  // namespace

int g5r_asm_take_over_node(g5r_ProductTree* node, V5_Component& component)
{
    if (node == nullptr || node->value == nullptr) return 0;
    const V5_Component& old = *node->value;
    if (old.underReadParent == 1) component.underReadParent = 1;
    int status = -1;
    if (const Kit_transfo* position = old.GetTransfo(status); position != nullptr)
        component.SetTransfo(*position);
    return 0;
}

int g5r_product_read_assembly(const g5r_SpecObject* product, std::int32_t& referenceId)
{
    referenceId = 0;
    if (product == nullptr) return 0;
    const g5r_SpecAttribute* bags = g5r_product_attribute(product, "_BagRepsList");
    const std::vector<std::int32_t>& ids = product->ownerIds;
    if (bags == nullptr)
        return ids.size() == 2 && product->references.empty() ? (referenceId = ids[0], 1) : 0;
    const g5r_SpecObject* bag = g5r_product_linked(bags, 0);
    if (bag == nullptr || bag->ownerIds.size() != 2 || ids.empty()) return 0;
    const g5r_SpecObject* shape = g5r_product_object(bag->ownerIds[0]);
    if (shape == nullptr || !g5r_product_same_no_case(g5r_product_object_name(shape), "3DIC"))
        return 0;
    const std::vector<std::int32_t>& shapeIds = shape->ownerIds;
    std::int32_t shared = -1;
    if (ids.size() == 2 && shapeIds.size() == 1 && shapeIds[0] == ids[0]) shared = ids[0];
    if (shapeIds.size() == 2 && shapeIds[1] == ids[0]) shared = ids[0];
    const g5r_SpecObject* reference = shared >= 0 ? g5r_product_object(shared) : nullptr;
    if (reference == nullptr) return 0;
    referenceId = reference->objectId;
    return 1;
}

int g5r_asm_resolve_component_link(const std::string& savedPath, const std::string& savedFilePath,
                                   V5_Component& component, const g5r_SpecObject* object)
{
    if (component.isAssembly == 1 && component.referenceId == 0) return 1;
    Kit_UUID uuid;
    const std::string stored = g5r_docref_get_name(component.referenceId, uuid);
    if (!uuid.IsNull()) component.documentUuid = uuid;
    if (stored.empty()) return 1;
    g5r_ProductReadState& state = g5r_product_read_state();
    if (component.referenceId == 0 && g5r_file_type_from_name(stored) == kKindProduct) {
        g5r_asm_root_path_create();
        *state.searchRoot = Folder(Slashes(stored));
    }
    component.linkPath = stored;
    component.filePath = stored;
    // The linked document on disk, from the folder the product was saved
    // in, the folder of the document being read and the opened one's.
    g5r_LinkSearch where;
    where.savedFolder = state.searchRoot ? *state.searchRoot : std::string();
    where.documentFolder = state.rootDirectory ? *state.rootDirectory : std::string();
    where.rootFolder = state.assemblyRootPath ? *state.assemblyRootPath : std::string();
    std::string result = stored;
    std::string found;
    {
        std::string candidate;
        bool exists = false;
        std::string documentRoot = where.documentFolder;
        if (!documentRoot.empty() && documentRoot.back() != '/') documentRoot += '/';
        if (g5r_asm_search_linked_files(where.savedFolder, stored, documentRoot, candidate,
                                        exists) == 1) {
            // The recorded folder re-rooted on the opened document's; a
            // guess is taken only where a file stands.
            std::string second;
            g5r_resolve_linked_doc_path(stored, stored, second, exists);
            if (!second.empty()) candidate = second;
            exists = !candidate.empty() && !g5r_locate_file(candidate).empty();
        }
        if (exists) found = g5r_locate_file(candidate);
    }
    // Relative links and the search folders.
    if (found.empty()) found = g5r_search_linked_document(stored, where).found;
    const std::int32_t foundKind = g5r_file_type_from_name(stored);
    if (foundKind == kKindTessellated || foundKind == kKindNavRep) {
        std::vector<std::string> names;
        for (const std::int32_t number : g5r_docref_collect_ids()) {
            Kit_UUID ignored;
            names.push_back(g5r_docref_get_name(number, ignored));
        }
        const std::string source = g5r_cattemp_source(result, names);
        if (!source.empty()) result = source;
    }
    g5r_normalize_doc_path(result);
    // The link keeps the name the product stores (the builder looks for it
    // again with the link's identifier); the file found goes to the file path.
    if (!found.empty()) component.filePath = found;
    const std::int32_t kind = g5r_file_type_from_name(result);
    const g5r_SpecAttribute* listed = g5r_product_attribute(object, "_Component");
    if ((kind == kKindProduct || kind == kKindPart) && listed != nullptr &&
        listed->ValueCount() > 0) {
        if (kind == kKindPart && !found.empty()) {
            result = savedPath;
            component.filePath = savedFilePath;
            component.referenceId = g5r_docref_find_id_by_name(savedFilePath);
        } else {
            result = WithExtension(result, ".CATProduct");
        }
    }
    component.linkPath = result;
    return 1;
}

int g5r_asm_resolve_product_links(g5r_ProductTree* node, V5_Component& component,
                                  const g5r_SpecObject* object, const std::string& savedPath,
                                  const std::string& savedFilePath, int keepLinkPath)
{
    for (std::unique_ptr<g5r_Representation>& record : component.Representations()) {
        if (!record) continue;
        std::vector<std::vector<Kit_string>> entries;
        std::vector<Kit_UUID> uuids;
        for (const std::vector<Kit_string>& entry : record->shapePaths) {
            if (entry.empty()) continue;
            V5_Component shape;
            shape.referenceId = static_cast<std::int32_t>(std::strtol(entry[0].c_str(), nullptr, 10));
            g5r_asm_resolve_component_link(savedPath, savedFilePath, shape, object);
            entries.push_back({Kit_string(shape.linkPath.c_str()), Kit_string(shape.filePath.c_str())});
            uuids.push_back(shape.documentUuid);
        }
        record->shapePaths = std::move(entries);
        record->uuids = std::move(uuids);
    }
    g5r_asm_resolve_component_link(savedPath, savedFilePath, component, object);
    // A product link goes back to the document being read only when it
    // names that document: a link to another product stays, or no linked
    // product would ever be read.
    const std::int32_t kind = g5r_file_type_from_name(component.linkPath);
    const bool itself = kind == kKindProduct &&
                        g5r_product_same_no_case(Stem(component.linkPath), Stem(savedPath));
    if (keepLinkPath == 0 && (kind == 0 || itself)) {
        component.linkPath = savedPath;
        component.filePath.clear();
    } else if (keepLinkPath != 0 && component.linkPath.empty()) {
        component.linkPath = savedPath;
    }
    if (component.filePath.empty() && node != nullptr && node->value != nullptr)
        component.filePath = node->value->filePath;
    return 0;
}

int g5r_asm_attach_leaf_component(g5r_ProductTree* target, V5_Component* component,
                                  const std::string& documentPath, const std::string& foundPath)
{
    if (target == nullptr || component == nullptr) return 0;
    if (g5r_file_type_from_name(component->linkPath) == kKindProduct && target->value == nullptr &&
        component->referenceId >= 0) {
        // The product's node stands for the instance, a child below it for
        // the product document it links.
        auto* link = new V5_Component();
        link->keyName = component->keyName + std::to_string(component->objectId) +
                        std::to_string(component->referenceId);
        link->linkPath = component->linkPath;
        link->filePath = component->filePath;
        link->loadStatus = component->loadStatus;
        // The identifier of the document goes with its link: the read of
        // that document checks it there.
        link->documentUuid = component->documentUuid;
        link->referenceId = component->referenceId;
        link->referenceProductName = component->referenceProductName;
        link->instanceName = component->instanceName;
        if (g5r_ComponentGraphics* to = link->Graphics(); to != nullptr) {
            if (const g5r_ComponentGraphics* from = component->Graphics(); from != nullptr) {
                to->shown = from->shown;
                to->activated = from->activated;
            }
        }
        int status = -1;
        if (const Kit_transfo* position = component->GetTransfo(status); position != nullptr)
            link->SetTransfo(*position);
        link->objectId = component->objectId;
        link->rootObjectId = component->rootObjectId;
        link->nodeInstanceNumber = component->nodeInstanceNumber;
        PlaceChild(target, 0, new g5r_ProductTree(link));
        component->componentCount = 1;
        component->referenceId = 0;
        component->linkPath = documentPath;
        component->filePath = foundPath;
        target->value = component;
        return 0;
    }
    if (target->value == nullptr) {
        target->value = component;
        return 0;
    }
    V5_Component* old = target->value;
    int status = -1;
    if (const Kit_transfo* position = old->GetTransfo(status); position != nullptr)
        component->SetTransfo(*position);
    // A record read in the referencing document without a link of its own
    // (the copy a product keeps of a linked product's instances) leaves the
    // linked document's link in place.
    if (!old->linkPath.empty() &&
        !g5r_product_same_no_case(Slashes(old->linkPath), Slashes(component->linkPath))) {
        component->linkPath = old->linkPath;
        component->loadStatus = old->loadStatus;
        component->filePath = old->filePath;
    }
    DeleteComponent(old);
    target->value = component;
    return 0;
}

void g5r_product_read_properties(g5r_ProductTree* ownNode, V5_Component& component,
                                 const g5r_SpecObject* object, g5r_ProductTree* parentNode,
                                 const std::string& /*documentPath*/, const int& mergeIntoNode)
{
    const g5r_ProductReadState& state = g5r_product_read_state();
    g5r_ComponentGraphics* graphics = component.Graphics();
    if (graphics == nullptr || object == nullptr) return;
    V5_Component* parent = parentNode != nullptr ? parentNode->value : nullptr;
    const g5r_ComponentGraphics* parentGraphics = GraphicsOf(parentNode);
    // 1. Visibility from the graphic record: its blanked state, unset
    // (255) when it has none.
    if (!object->graphicProps) {
        graphics->shown = kUnset;
        if (state.readDepth != 0 && parentGraphics != nullptr && parentGraphics->shown != kUnset)
            graphics->shown = parentGraphics->shown;
    } else if (mergeIntoNode == 1) {
        if (parentGraphics != nullptr && parentGraphics->shown == 1) graphics->shown = 1;
    } else {
        const std::uint8_t blanked = object->graphicProps->blanked;
        graphics->shown = blanked == kUnset ? kUnset : (blanked == 1 ? 0 : 1);
    }
    // A record without a show state (an assembly colour, no global
    // visualisation item) leaves the component unset, which is shown: real
    // products so coloured show those instances in their stored previews.
    // 2. Colour.
    if (state.readDepth == 0) {
        SetGraphicsFromSpec(component, object, parentNode);
    } else if (parentGraphics != nullptr) {
        if (parentGraphics->hasColour == 1) {
            graphics->colour = parentGraphics->colour;
            graphics->hasColour = parentGraphics->hasColour;
            graphics->graphicValueA = parentGraphics->graphicValueA;
            graphics->graphicValueB = parentGraphics->graphicValueB;
        } else {
            SetGraphicsFromSpec(component, object, parentNode);
        }
    }
    // 3. The name the literals give.
    if (const g5r_SpecObject* literals = FirstLink(object, "_AttrForLiterals")) {
        for (const auto& attribute : literals->attributes)
            if (g5r_spec_attribute_get_value(attribute.get(), 0, g5r_kValueString) == 1)
                graphics->externalName = attribute->values[0].string->text;
    }
    // 4-6. The bill-of-material texts.
    g5r_ProductProperties texts;
    g5r_product_read_properties(object, state.parameterText, texts);
    const auto take = [](std::string& member, const std::string& text) {
        if (!text.empty()) member = text;
    };
    take(component.partNumber, texts.partNumber);
    take(component.revision, texts.revision);
    take(component.definition, texts.definition);
    take(component.nomenclature, texts.nomenclature);
    take(component.source, texts.source);
    take(component.descriptionRef, texts.descriptionRef);
    if (mergeIntoNode != 0 && parent != nullptr) component.descriptionInst = parent->descriptionInst;
    if (mergeIntoNode == 0 || component.descriptionInst.empty())
        take(component.descriptionInst, texts.descriptionInst);
    for (const std::string& property : texts.userProperties) component.AddUserProperty(property);
    // 7. Connections.
    if (const g5r_SpecAttribute* connections = g5r_product_attribute(object, "_RepresentedBy")) {
        for (int i = 0; i < connections->ValueCount(); ++i)
            if (const g5r_SpecObject* linked = g5r_product_linked(connections, i))
                g5r_conn_read_tree(&component, linked->objectId);
    }
    // 8. Visibility from the tree.
    if (ownNode == nullptr || ownNode->value == nullptr) {
        graphics->shown = kUnset;
    } else if (parentGraphics != nullptr && !(parentGraphics->shown == 0 && graphics->shown == 0)) {
        if ((state.readDepth != 0 || mergeIntoNode == 1) && parentGraphics->shown != kUnset)
            graphics->shown = parentGraphics->shown;
    }
    // 9. The update error mark.
    if (g5r_product_attribute(object, "__UpdateError") != nullptr) component.updateError = 1;
    // 10. The bill of material's activation hides a shown component.
    if (const g5r_SpecAttribute* bom = g5r_product_attribute(object, "_ActivateBOM");
        bom != nullptr && bom->ValueCount() > 0) {
        if (bom->ValueCount() == 1) {
            const g5r_SpecValue& value = bom->values[0];
            if (value.kind == g5r_kValueInteger) graphics->bomActive = value.integer & 0xFF;
            if (value.kind == g5r_kValueString) graphics->bomActive = 1;
        }
        if (graphics->shown == 1 && graphics->bomActive == 1) graphics->shown = 0;
    }
    // 11. Activation, else the parent's.
    graphics->activated = 1;
    const g5r_SpecAttribute* activation = g5r_product_attribute(object, "_ComponentActivationState");
    if (activation != nullptr && !activation->extraValues.empty()) {
        graphics->activated = activation->extraValues[0].integer & 0xFF;
    } else if (activation != nullptr && activation->ValueCount() > 0) {
        const g5r_SpecValue& value = activation->values[0];
        if (value.kind == g5r_kValueInteger || value.kind == g5r_kValueBoolean)
            graphics->activated = value.integer & 0xFF;
        if (value.kind == g5r_kValueString) graphics->activated = 1;
    } else if (ownNode != nullptr && ownNode->value != nullptr && parentGraphics != nullptr) {
        graphics->activated = parentGraphics->activated;
    }
    // 12-13. The instance name, else the parent's.
    take(component.instanceName, g5r_product_text(object, "_InstanceName"));
    if (ownNode != nullptr && parent != nullptr) {
        if (state.readDepth != 0) {
            if (parent->instanceName.empty() && component.instanceName.empty()) {
                component.instanceName = parent->name;
                if (!parent->name.empty() && parent->instanceNumber > 0)
                    component.instanceName += "." + std::to_string(parent->instanceNumber);
            } else {
                parent->linkPath = Slashes(parent->linkPath);
                component.linkPath = Slashes(component.linkPath);
                if (parent->linkPath == component.linkPath && !parent->instanceName.empty() &&
                    component.instanceName.empty())
                    component.instanceName = parent->instanceName;
            }
        } else if (ownNode->value != nullptr && mergeIntoNode != 0 &&
                   !parent->instanceName.empty()) {
            component.instanceName = parent->instanceName;
        }
    }
    // 14. The reference product's name, else the part number.
    if (const g5r_SpecObject* reference = FirstLink(object, "_RefProduct"))
        take(component.referenceProductName, g5r_product_object_name(reference));
    take(component.referenceProductName, component.partNumber);
}

int g5r_product_read_components(g5r_ProductTree* tree, const std::string& documentPath,
                                const std::string& foundPath, std::int32_t objectId,
                                std::string parentKey, int childIndex,
                                std::int32_t& componentCounter, int& mergeIntoNode,
                                std::string& text)
{
    g5r_ProductReadState& state = g5r_product_read_state();
    if (tree == nullptr) return 1;
    // 1. Read once per parent, document and object.
    if (g5r_asm_register_component(parentKey, documentPath, objectId) == 1) return 1;
    if (state.componentNesting >= kMaxNesting || state.componentsRead >= kMaxComponents) return 1;
    // 2.
    ++componentCounter;
    g5r_SpecObject* object = g5r_product_object(objectId);
    if (object == nullptr) return 1;
    ++state.componentsRead;
    auto* component = new V5_Component();
    FrameAtWork frame(component);
    // 3.
    int version = 0;
    if (g5r_spec_stream_is_current(2, version) == 1) component->specVersion = version;
    // 4.
    g5r_ProductTree* node = nullptr;
    if (!parentKey.empty()) {
        node = g5r_asm_find_node(tree, parentKey);
        if (node == nullptr) {
            DeleteComponent(component);
            return 0;
        }
    }
    V5_Component* nodeComponent = node != nullptr ? node->value : nullptr;
    const bool merging = mergeIntoNode == 1;
    // 5. Identifiers.
    bool linkHandedOver = false;
    const auto handOver = [&](const V5_Component& from) {
        if (!from.GetLink().table.objects.empty()) {
            component->SetLink(from.GetLink());
            linkHandedOver = true;
        }
    };
    const std::int32_t extension =
        !object->references.empty() ? object->references.front().objectNumber : -1;
    if (state.readDepth == 0 && !merging) {
        component->objectKey = {object->objectId, extension};
        component->materialId = object->objectId;
        if (object->instanceNumber != -1) component->nodeInstanceNumber = object->instanceNumber;
        component->readOrdinal = componentCounter;
    } else if (state.readDepth == 0) {
        if (nodeComponent != nullptr) {
            component->objectKey = nodeComponent->objectKey;
            component->materialId = nodeComponent->materialId;
            component->nodeInstanceNumber = nodeComponent->nodeInstanceNumber;
            if (nodeComponent->isAssembly == 1) handOver(*nodeComponent);
        }
        component->readOrdinal = componentCounter;
    } else if (nodeComponent != nullptr) {
        component->nodeInstanceNumber = nodeComponent->nodeInstanceNumber;
        component->readOrdinal = nodeComponent->readOrdinal;
        component->objectKey = nodeComponent->objectKey;
        component->materialId = nodeComponent->materialId;
        if (g5r_file_type_from_name(documentPath) != kKindProduct) handOver(*nodeComponent);
    }
    // 6.
    int extensionStatus = -1;
    const g5r_SpecExtensionMap* extensions = g5r_spec_extensions_get(extensionStatus);
    if (extensionStatus == 0 && extensions != nullptr && !extensions->empty() &&
        object->objectId > 0 && !linkHandedOver) {
        const auto entry = extensions->find(object->objectId);
        if (entry != extensions->end() && !entry->second.objects.empty())
            component->SetLink({entry->first, entry->second});
    }
    // 7.
    std::int32_t referenceId = 0;
    const int referenced = g5r_product_read_assembly(object, referenceId);
    if (referenced == 1 || merging) component->isAssembly = 1;
    // 8.
    component->objectId = object->objectId;
    if ((merging || (state.readDepth != 0 && state.mergeLevel != 0)) && nodeComponent != nullptr) {
        component->objectId = nodeComponent->mergedObjectId != 0 ? nodeComponent->mergedObjectId
                                                                 : nodeComponent->objectId;
        component->mergedObjectId = object->objectId;
    }
    const V5_Component* given = tree->value;
    if (componentCounter == 0)
        component->rootObjectId = object->objectId;
    else if (given != nullptr)
        component->rootObjectId = given->rootObjectId;
    if (object->instanceNumber != -1) component->instanceNumber = object->instanceNumber;
    // 9.
    component->keyName = KeyName(object->objectId, componentCounter);
    const bool firstLevel = state.readDepth == 0 || state.mergeLevel == 0;
    if ((merging || !firstLevel) && nodeComponent != nullptr) {
        // Read into the node: its key stays the node's.
        component->ownKeyName = component->keyName;
        component->keyName = nodeComponent->keyName;
    }
    component->name = g5r_product_object_name(object);
    // 10.
    if (nodeComponent != nullptr) {
        const std::int32_t status =
            nodeComponent->loadStatus != 0 ? nodeComponent->loadStatus : component->loadStatus;
        nodeComponent->loadStatus = status;
        component->loadStatus = status;
    }
    // 11-12.
    ReadRepresentationsAndPosition(node, *component, object, documentPath, foundPath,
                                   referenced == 1);
    g5r_product_read_properties(tree, *component, object, node, documentPath, mergeIntoNode);
    // 13. The file found for the link counts: the stored path of a product
    // saved elsewhere does not exist here.
    bool readInstances = true;
    if (referenced == 0 && g5r_file_type_from_name(component->linkPath) == kKindProduct)
        readInstances = std::filesystem::is_regular_file(Slashes(component->filePath)) ||
                        std::filesystem::is_regular_file(Slashes(component->linkPath));
    // 14-15. Placing the component.
    const g5r_SpecAttribute* listed = g5r_product_attribute(object, "_Component");
    g5r_ProductTree* placed = nullptr;
    bool replaced = false;
    if (readInstances && listed != nullptr && listed->ValueCount() > 0) {
        component->componentCount = listed->ValueCount();
        if (firstLevel && componentCounter == 0) {
            placed = ReplaceRecord(tree, component);
        } else if (firstLevel && !merging) {
            if (node != nullptr) {
                placed = new g5r_ProductTree(component);
                PlaceChild(node, childIndex, placed);
            }
        } else if (node != nullptr) {
            placed = ReplaceRecord(node, component);
            replaced = true;
        }
        if (placed == nullptr) {
            DeleteComponent(component);
            return 0;
        }
        // The instances, each read by this reader below the product's node.
        frame.ReadsInto(placed);
        ++state.componentNesting;
        g5r_InstanceRead read;
        read.tree = tree;
        read.node = placed;
        read.keyText = component->keyName;
        read.mergeIntoNode = &mergeIntoNode;
        read.readComponent = [&](std::int32_t id, const std::string& key, int index, int& merge) {
            return g5r_product_read_components(tree, documentPath, foundPath, id, key, index,
                                               componentCounter, merge, text);
        };
        const std::int32_t mergeLevel = state.mergeLevel;
        // A replaced record whose node kept its children reads into them;
        // a node made afresh has none to read into.
        if (replaced && placed->GetNumChildren() > 0)
            g5r_product_reread_instances(listed, read);
        else
            g5r_product_read_instances(listed, read);
        if (merging) g5r_asm_set_merge_level(mergeLevel + 1);
        --state.componentNesting;
    } else {
        if (firstLevel && componentCounter == 0) {
            placed = tree;
        } else if (firstLevel && !merging && node != nullptr) {
            placed = new g5r_ProductTree(nullptr);
            PlaceChild(node, childIndex, placed);
        } else {
            placed = node;
        }
        if (placed == nullptr) {
            DeleteComponent(component);
            return 0;
        }
        g5r_asm_attach_leaf_component(placed, component, documentPath, foundPath);
    }
    // 16. The reference product's components, read into this node (which
    // may then hold another record: only the key is used afterwards).
    const std::string keyName = component->keyName;
    component->subProductId = 0;
    if (referenced == 1 && !keyName.empty()) {
        mergeIntoNode = 1;
        if (referenceId > 0) component->subProductId = referenceId;
        ++state.componentNesting;
        g5r_product_read_components(tree, documentPath, foundPath, component->subProductId,
                                    keyName, -1, componentCounter, mergeIntoNode, text);
        --state.componentNesting;
        mergeIntoNode = 0;
    }
    // 17.
    g5r_asm_register_component(keyName, documentPath, objectId);
    return 0;
}
