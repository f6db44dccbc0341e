/*
 * Manages the data of a product component and the state shared by everything that reads a product.
 * A component owns its placement, graphics, representations and connection trees; CopyInto
 * duplicates or shares them and ReleaseMembers gives them up. The match functions are callbacks
 * for searching a product tree, as g5r_asm_find_node does by key name. The remaining functions
 * work on the single g5r_ProductReadState, whose tree pointers are borrowed: resetting the state
 * forgets the trees, while g5r_asm_free_product_tree deletes one and clears the pointers to it.
 */
#include "kit/product/g5r_v5_component.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "kit/product/g5r_connection_tree.h"
#include "kit/product/g5r_representations.h"
#include "kit/product/g5r_spec_access.h"
#include "kit/spec/g5r_spec_object.h"

namespace {

std::string Slashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

}  // namespace

V5_Component::V5_Component() : graphics_(std::make_unique<g5r_ComponentGraphics>()) {}

V5_Component::~V5_Component() { ReleaseMembers(); }

// An index out of range, negative ones included, gives null. The pointer leads into the
// component's own list, so it holds only until that list changes.
const std::string* V5_Component::GetRemovedFile(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= removedFiles.size()) return nullptr;
    return &removedFiles[static_cast<std::size_t>(i)];
}

void V5_Component::SetTransfo(const Kit_transfo& transfo)
{
    // The object is allocated once and then assigned to, so a pointer from GetTransfo stays valid
    // across later calls, until ReleaseMembers.
    if (!transfo_) transfo_ = std::make_unique<Kit_transfo>();
    *transfo_ = transfo;
}

// The component keeps ownership of the result, and writing through it changes the placement.
// Status -1 goes with null.
Kit_transfo* V5_Component::GetTransfo(int& status) const
{
    status = transfo_ ? 0 : -1;
    return transfo_.get();
}

// Takes ownership: the record must come from new, and the caller must not delete it.
void V5_Component::AddRepresentation(g5r_Representation* representation)
{
    representations_.emplace_back(representation);
}

void V5_Component::CopyGraphicsTo(V5_Component& other, bool keepOwnShowAndColour) const
{
    if (!graphics_) return;
    // The target may have lost its graphics through ReleaseMembers, so they are made again on
    // demand.
    if (!other.graphics_) other.graphics_ = std::make_unique<g5r_ComponentGraphics>();
    g5r_ComponentGraphics& to = *other.graphics_;
    if (!keepOwnShowAndColour) {
        to.colour = graphics_->colour;
        to.activated = graphics_->activated;
        to.auxValue = graphics_->auxValue;
        to.shown = graphics_->shown;
    }
    // These three are copied whatever the flag says; it protects just the group above.
    to.bomActive = graphics_->bomActive;
    to.graphicValueA = graphics_->graphicValueA;
    to.graphicValueB = graphics_->graphicValueB;
}

// Run by the destructor, but also usable on a component that lives on. Afterwards there are no
// graphics until a copy recreates them, which is why users of Graphics() check for null. Plain
// fields such as keyName and linkPath keep their values.
void V5_Component::ReleaseMembers()
{
    userProperties.clear();
    removedFiles.clear();
    transfo_.reset();
    graphics_.reset();
    for (g5r_ConnectionTree*& tree : connectionTrees_) g5r_conn_tree_free(tree);
    connectionTrees_.clear();
    for (std::unique_ptr<g5r_Representation>& record : representations_)
        if (record) record->release();
    representations_.clear();
    link_ = g5r_ComponentLink();
}

namespace {

// A tree of the same shape holding the same nodes, each with one more hold.
g5r_ConnectionTree* ShareTree(const g5r_ConnectionTree& source)
{
    auto* copy = new g5r_ConnectionTree(source);
    copy->visit([](g5r_ConnectionNode** node) {
        // The copied tree points to the same nodes as the source, so each filled slot counts as a
        // further holder of its node.
        if (*node != nullptr) ++(*node)->useCount;
    });
    return copy;
}

}  // namespace

// Copies this component into t, which must be a different one, since the loops append to t's lists
// while walking this one's. Connection trees, representations and user properties are added to
// what t has; removed files replace its list. With keep, t retains its own placement if it has
// one, as well as its name, object key, component count, material and colour.
void V5_Component::CopyInto(V5_Component& t, bool keep) const
{
    t.objectId = objectId;
    t.readOrdinal = readOrdinal;
    t.referenceId = referenceId;
    t.rootObjectId = rootObjectId;
    t.instanceNumber = instanceNumber;
    t.nodeInstanceNumber = nodeInstanceNumber;
    t.subProductId = subProductId;
    t.underReadParent = underReadParent;
    t.isAssembly = isAssembly;
    t.keyName = keyName;
    t.linkPath = linkPath;
    t.filePath = filePath;
    t.instanceName = instanceName;
    for (const g5r_ConnectionTree* tree : connectionTrees_)
        if (tree != nullptr) t.AddConnectionTree(ShareTree(*tree));
    for (const std::unique_ptr<g5r_Representation>& record : representations_) {
        if (!record) continue;
        // Records have a single owner, so each is duplicated rather than shared as the connection
        // nodes are.
        auto* copy = new g5r_Representation();
        copy->shapePaths = record->shapePaths;
        copy->name = record->name;
        copy->isActivated = record->isActivated;
        copy->isDefault = record->isDefault;
        t.AddRepresentation(copy);
    }
    // An empty link is not copied, so a link that t already has survives.
    if (!link_.table.objects.empty()) t.SetLink(link_);
    if (keep) {
        // Under keep the placement just fills a gap: t's own is not overwritten.
        if (!t.transfo_ && transfo_) t.SetTransfo(*transfo_);
        t.documentUuid = documentUuid;
    } else {
        if (transfo_) t.SetTransfo(*transfo_);
        t.componentCount = componentCount;
        t.documentUuid = documentUuid;
        t.objectKey = objectKey;
        t.materialId = materialId;
        t.name = name;
        if (graphics_) {
            if (!t.graphics_) t.graphics_ = std::make_unique<g5r_ComponentGraphics>();
            t.graphics_->colour = graphics_->colour;
        }
    }
    t.referenceProductName = referenceProductName;
    t.mergedObjectId = mergedObjectId;
    t.ownKeyName = ownKeyName;
    t.partNumber = partNumber;
    t.revision = revision;
    t.definition = definition;
    t.nomenclature = nomenclature;
    t.source = source;
    t.descriptionRef = descriptionRef;
    t.descriptionInst = descriptionInst;
    // Appended, so copying twice into the same component lists the properties twice.
    t.userProperties.insert(t.userProperties.end(), userProperties.begin(), userProperties.end());
    t.removedFiles = removedFiles;
    CopyGraphicsTo(t, keep);
}

// The object's own graphic record takes precedence; without one, colour and line values are
// inherited from the component of the parent node. With neither, or when the component has no
// graphics, nothing changes.
void SetGraphicsFromSpec(V5_Component& component, const g5r_SpecObject* object,
                         const g5r_ProductTree* parentNode)
{
    g5r_ComponentGraphics* to = component.Graphics();
    if (to == nullptr) return;
    if (object != nullptr && object->graphicProps) {
        // Our graphic record keeps the colour and the two line values the
        // stored record's flag bits select; unset ones stay -1 / 255. Its
        // alpha is the stored byte as it stands: an opacity, 255 on the
        // instances real products show opaque, not a transparency to
        // complement.
        const g5r_GraphicProps& g = *object->graphicProps;
        to->hasColour = 1;
        // A negative channel means no usable colour, so the colour is set just when all three are
        // present.
        if (g.red >= 0 && g.green >= 0 && g.blue >= 0)
            to->colour = Kit_RGB(g.red, g.green, g.blue, g.alpha);
        if (g.lineType >= 0) to->graphicValueA = g.lineType;
        if (g.thickness != 255) to->graphicValueB = g.thickness;
        return;
    }
    // The parent's values are copied as they are now, so the parent has to get its graphics before
    // its children do.
    if (parentNode == nullptr || parentNode->value == nullptr) return;
    const g5r_ComponentGraphics* from = parentNode->value->Graphics();
    if (from == nullptr) return;
    to->colour = from->colour;
    to->hasColour = from->hasColour;
    to->graphicValueA = from->graphicValueA;
    to->graphicValueB = from->graphicValueB;
}

// Takes the last owner id but one as the reference: {5, 9, 14} gives 9 and {5, 9} gives 5. With
// fewer than two ids, or without references, the matching field keeps its old value, so a caller
// that needs a clean start clears it first.
int SetReferenceFromSpec(V5_Component& component, const g5r_SpecObject* object)
{
    if (object == nullptr) return 0;
    if (object->ownerIds.size() >= 2)
        component.referenceId = object->ownerIds[object->ownerIds.size() - 2];
    if (!object->references.empty()) component.documentUuid = object->references.front().uuid;
    return 0;
}

// Like the other match functions, this returns 0 for a match and 1 otherwise. An empty slot or a
// missing key counts as no match, so a search can pass over nodes without a component. The untyped
// argument must point to a std::string.
int g5r_match_key_name(V5_Component* const* value, void* keyName)
{
    if (value == nullptr || *value == nullptr || keyName == nullptr) return 1;
    return g5r_product_same_no_case((*value)->keyName, *static_cast<const std::string*>(keyName))
               ? 0
               : 1;
}

// Compares without regard to case or kind of slash. The component's stored path is rewritten with
// forward slashes on the way, so a search changes the components it visits, even those that do not
// match.
int g5r_match_link_path(V5_Component* const* value, void* linkPath)
{
    if (value == nullptr || *value == nullptr || linkPath == nullptr) return 1;
    V5_Component& component = **value;
    component.linkPath = Slashes(component.linkPath);
    return g5r_product_same_no_case(component.linkPath,
                                    Slashes(*static_cast<const std::string*>(linkPath)))
               ? 0
               : 1;
}

// Normalises the stored instance name in place, as g5r_match_link_path does with the path.
int g5r_match_instance_name(V5_Component* const* value, void* name)
{
    if (value == nullptr || *value == nullptr || name == nullptr) return 1;
    V5_Component& component = **value;
    component.instanceName = Slashes(component.instanceName);
    return g5r_product_same_no_case(component.instanceName,
                                    Slashes(*static_cast<const std::string*>(name)))
               ? 0
               : 1;
}

// Compares just the first element of the object key; the untyped argument must point to a
// std::int32_t, not to a string.
int g5r_match_object_key(V5_Component* const* value, void* id)
{
    if (value == nullptr || *value == nullptr || id == nullptr) return 1;
    return (*value)->objectKey[0] == *static_cast<const std::int32_t*>(id) ? 0 : 1;
}

int g5r_match_reference_id(V5_Component* const* value, void* id)
{
    if (value == nullptr || *value == nullptr || id == nullptr) return 1;
    return (*value)->referenceId == *static_cast<const std::int32_t*>(id) ? 0 : 1;
}

g5r_ProductTree* g5r_asm_find_node(g5r_ProductTree* tree, const std::string& keyName)
{
    if (tree == nullptr) return nullptr;
    // The callback takes a non-const untyped pointer, so it is given a local copy instead of the
    // caller's const string.
    std::string key = keyName;
    return tree->Visit(g5r_match_key_name, &key, true);
}

void g5r_uuid_swap(Kit_UUID& a, Kit_UUID& b) { std::swap(a, b); }

void g5r_ProductReadState::reset()
{
    // The two trees are forgotten, not deleted. Their owner has to free them first or keep its own
    // pointer.
    productTree = nullptr;
    currentTree = nullptr;
    readDepth = 0;
    mergeLevel = 0;
    documentsCounter = 0;
    assemblyRootPath.reset();
    searchRoot.reset();
    rootDirectory.reset();
    register_.reset();
    parameterText = nullptr;
    componentNesting = 0;
    nameCache.reset();
    componentsRead = 0;
    openDocuments.clear();
}

g5r_ProductReadState& g5r_product_read_state()
{
    // Built on the first call and kept until the process ends, so reads that follow each other
    // meet the same state unless reset runs between them.
    static g5r_ProductReadState state;
    return state;
}

g5r_ProductTree* g5r_get_product_tree() { return g5r_product_read_state().productTree; }
void g5r_set_product_tree(g5r_ProductTree* tree) { g5r_product_read_state().productTree = tree; }
g5r_ProductTree* g5r_asm_get_current_tree() { return g5r_product_read_state().currentTree; }
void g5r_asm_set_current_tree(g5r_ProductTree* tree)
{
    g5r_product_read_state().currentTree = tree;
}
void g5r_asm_set_read_depth(std::int32_t value) { g5r_product_read_state().readDepth = value; }
void g5r_asm_set_merge_level(std::int32_t value) { g5r_product_read_state().mergeLevel = value; }
void g5r_asm_reset_read_depth() { g5r_product_read_state().readDepth = 0; }

void g5r_asm_root_path_create()
{
    auto& text = g5r_product_read_state().searchRoot;
    // A text that already exists is kept with its content; the free function has to run first to
    // start empty.
    if (!text) text = std::make_unique<std::string>();
}

void g5r_asm_root_path_free() { g5r_product_read_state().searchRoot.reset(); }

// Writes assemblyRootPath, not the searchRoot that g5r_asm_root_path_create makes. No separator is
// added between the parts, so the directory must begin with one if it is needed.
void g5r_asm_set_root_path(const std::string& drive, const std::string& directory)
{
    auto& text = g5r_product_read_state().assemblyRootPath;
    if (!text) text = std::make_unique<std::string>();
    *text = drive + directory;
}

// Counterpart of g5r_asm_set_root_path, whose text it frees.
void g5r_asm_name_string_free() { g5r_product_read_state().assemblyRootPath.reset(); }

void g5r_root_dir_create()
{
    auto& text = g5r_product_read_state().rootDirectory;
    if (!text) text = std::make_unique<std::string>();
}

// Null until g5r_root_dir_create has run and again after g5r_root_dir_free.
std::string* g5r_root_dir_get() { return g5r_product_read_state().rootDirectory.get(); }

void g5r_root_dir_free() { g5r_product_read_state().rootDirectory.reset(); }

void g5r_asm_component_map_create()
{
    auto& map = g5r_product_read_state().register_;
    if (!map)
        map = std::make_unique<
            std::map<std::string, std::map<std::int32_t, std::set<std::string>>>>();
}

void g5r_asm_component_map_free() { g5r_product_read_state().register_.reset(); }

// Returns 1 only for a combination registered before. Starting empty, ("K", "a", 7) gives 0 and is
// stored, and the same call again gives 1. Then ("K", "b", 7) gives 0 without being stored, while
// ("K", "b", 8) gives 0 and is stored under the new id. Empty texts and id 0 give 0 and leave the
// register alone.
int g5r_asm_register_component(const std::string& keyText, const std::string& documentPath,
                               std::int32_t objectId)
{
    if (keyText.empty() || documentPath.empty() || objectId == 0) return 0;
    g5r_asm_component_map_create();
    auto& keys = *g5r_product_read_state().register_;
    const auto key = keys.find(keyText);
    if (key == keys.end()) {
        keys[keyText][objectId].insert(documentPath);
        return 0;
    }
    const auto id = key->second.find(objectId);
    if (id == key->second.end()) {
        key->second[objectId].insert(documentPath);
        return 0;
    }
    // A known key and id under another document are not added.
    return id->second.count(documentPath) != 0 ? 1 : 0;
}

void g5r_asm_free_component_node(V5_Component** slot)
{
    if (slot == nullptr || *slot == nullptr) return;
    // The count holds the extra users beyond the first, so 0 means the caller is the last one. A
    // component with one added use therefore takes two calls to delete: the first gives up the
    // use, the second deletes it.
    if ((*slot)->GetUseCount() != 0) {
        (*slot)->ReleaseUse();
        return;
    }
    delete *slot;
    *slot = nullptr;
}

void g5r_asm_add_use_to_node(V5_Component** slot)
{
    if (slot != nullptr && *slot != nullptr) (*slot)->AddUse();
}

// Gives up the component of each node before the tree itself goes, since the slots are reached
// through the tree. Components still used elsewhere survive. The caller's pointer ends up null.
void g5r_asm_free_product_tree(g5r_ProductTree*& tree)
{
    if (tree == nullptr) return;
    tree->visit([](V5_Component** slot) { g5r_asm_free_component_node(slot); });
    g5r_ProductReadState& state = g5r_product_read_state();
    // The shared state may point to this very tree; clearing it here keeps later queries from
    // following a deleted pointer. The name cache is not touched and has to be freed separately.
    if (state.productTree == tree) state.productTree = nullptr;
    if (state.currentTree == tree) state.currentTree = nullptr;
    delete tree;
    tree = nullptr;
}
