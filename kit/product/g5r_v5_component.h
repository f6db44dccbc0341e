// The product tree a product read builds before any document component
// exists: one plain V5_Component per product, instance or linked document,
// held in a Kit_tree whose root stands for the opened document. The readers
// fill the records; the reader frame later asks each one for its data.
// Also the process-wide state of one product read (the tree, the read
// depth, the register of components already read) in one place.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_tree.h"
#include "kit/base/kit_uuid.h"

class Kit_Object;
struct g5r_SpecObject;
struct g5r_ConnectionNode;
class g5r_Representation;

// Visibility, activation and colour of a component or a connection.
struct g5r_ComponentGraphics {
    std::uint8_t shown = 0;  // 0 hidden, 1 shown, 255 unset
    std::uint8_t activated = 1;
    std::uint8_t bomActive = 0;
    std::uint8_t hasColour = 0;
    std::int32_t auxValue = -1;
    std::int32_t graphicValueA = -1;
    std::int32_t graphicValueB = -1;
    std::string externalName;
    Kit_RGB colour{-1, -1, -1, -1};
};

// The objects of the spec extension data a component stands for.
struct g5r_PtrTabRecord {
    std::vector<Kit_SmartPtr<Kit_Object>> objects;
    std::int32_t value = 0;
};
struct g5r_ComponentLink {
    std::int32_t id = 0;
    g5r_PtrTabRecord table;
};

using g5r_ConnectionTree = Kit_tree<g5r_ConnectionNode*>;

class V5_Component {
public:
    V5_Component();
    ~V5_Component();
    V5_Component(const V5_Component&) = delete;
    V5_Component& operator=(const V5_Component&) = delete;

    std::uint8_t sceneMarked = 0;
    std::uint8_t underReadParent = 0;
    std::uint8_t isAssembly = 0;
    std::int32_t objectId = 0;
    std::int32_t referenceId = -1;
    std::int32_t subProductId = 0;
    std::int32_t mergedObjectId = 0;
    std::int32_t useCount = 0;
    std::int32_t componentCount = 0;
    std::int32_t rootObjectId = -1;
    std::int32_t instanceNumber = -1;
    std::int32_t nodeInstanceNumber = -1;
    std::int32_t readOrdinal = -1;
    std::int32_t removedFilesState = 0;
    std::int32_t updateError = 0;
    std::array<std::int32_t, 2> objectKey{-1, -1};
    std::int32_t loadStatus = 0;
    std::int32_t specVersion = 0;
    // The key of its material in the product's second material map: its
    // product's spec object id, the element a material of the product is
    // applied to; 0 or less for none.
    std::int32_t materialId = 0;
    Kit_UUID documentUuid;
    std::string keyName;
    std::string linkPath;
    std::string filePath;
    std::string instanceName;
    std::string name;
    std::string referenceProductName;
    std::string ownKeyName;
    std::string partNumber;
    std::string revision;
    std::string definition;
    std::string nomenclature;
    std::string source;
    std::string descriptionRef;
    std::string descriptionInst;
    std::vector<std::string> userProperties;  // "name=value" each
    // Entry i belongs to child i of the component's node.
    std::vector<std::string> removedFiles;

    void AddUse() { ++useCount; }
    void ReleaseUse() { --useCount; }
    int GetUseCount() const { return useCount; }
    void AddUserProperty(const std::string& text) { userProperties.push_back(text); }
    int GetUserPropertyCount() const { return static_cast<int>(userProperties.size()); }
    void AddRemovedFile(const std::string& text) { removedFiles.push_back(text); }
    // Entry i of the removed files; null outside the list.
    const std::string* GetRemovedFile(int i) const;

    // The placement in the parent: allocated on first set, a copy kept.
    void SetTransfo(const Kit_transfo& transfo);
    // Null and status -1 when never set, else status 0.
    Kit_transfo* GetTransfo(int& status) const;

    g5r_ComponentGraphics* Graphics() const { return graphics_.get(); }
    std::string GetLinkedName() const
    {
        return graphics_ ? graphics_->externalName : std::string();
    }
    const g5r_ComponentLink& GetLink() const { return link_; }
    void SetLink(const g5r_ComponentLink& link) { link_ = link; }

    // The trees and records belong to the component from here on.
    void AddConnectionTree(g5r_ConnectionTree* tree) { connectionTrees_.push_back(tree); }
    void AddRepresentation(g5r_Representation* representation);
    const std::vector<g5r_ConnectionTree*>& ConnectionTrees() const { return connectionTrees_; }
    const std::vector<std::unique_ptr<g5r_Representation>>& Representations() const
    {
        return representations_;
    }
    std::vector<std::unique_ptr<g5r_Representation>>& Representations() { return representations_; }

    // Copies colour, activation, aux value and visibility unless keepOwn is
    // set; the BOM flag and the two graphic values always.
    void CopyGraphicsTo(V5_Component& other, bool keepOwnShowAndColour) const;
    // Releases all the component owns; its connection nodes lose one hold.
    void ReleaseMembers();
    // This component's data into the target. With keep set the target keeps
    // its placement (when it has one), key identity, name and display.
    void CopyInto(V5_Component& target, bool keep) const;

private:
    std::unique_ptr<Kit_transfo> transfo_;
    std::unique_ptr<g5r_ComponentGraphics> graphics_;
    g5r_ComponentLink link_;
    std::vector<g5r_ConnectionTree*> connectionTrees_;
    std::vector<std::unique_ptr<g5r_Representation>> representations_;
};

using g5r_ProductTree = Kit_tree<V5_Component*>;

// Colour and graphic values from the object's graphic record, else from the
// parent node's component.
void SetGraphicsFromSpec(V5_Component& component, const g5r_SpecObject* object,
                         const g5r_ProductTree* parentNode);
// The reference the object's id list gives (its second-to-last id) and the
// identifier of its first extension record. 0.
int SetReferenceFromSpec(V5_Component& component, const g5r_SpecObject* object);

// Tree predicates for Kit_tree::Visit: 0 for the node sought, 1 otherwise.
// The text ones ignore case; the path one reads "\\" as "/" and leaves the
// component's link path in that form.
int g5r_match_key_name(V5_Component* const* value, void* keyName /* std::string* */);
int g5r_match_link_path(V5_Component* const* value, void* linkPath /* std::string* */);
int g5r_match_instance_name(V5_Component* const* value, void* name /* std::string* */);
int g5r_match_object_key(V5_Component* const* value, void* id /* std::int32_t* */);
int g5r_match_reference_id(V5_Component* const* value, void* id /* std::int32_t* */);

// The node of the tree (searched from its root) whose component has this
// key name; null when none.
g5r_ProductTree* g5r_asm_find_node(g5r_ProductTree* tree, const std::string& keyName);

struct g5r_EntityList {
    // Position of the pointer in the table; -1 when absent.
    template <class T>
    static int IndexOf(const std::vector<T*>& list, const T* pointer)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == pointer) return static_cast<int>(i);
        return -1;
    }
};
void g5r_uuid_swap(Kit_UUID& a, Kit_UUID& b);

// The state of one product read.
struct g5r_ProductReadState {
    g5r_ProductTree* productTree = nullptr;
    g5r_ProductTree* currentTree = nullptr;
    std::int32_t readDepth = 0;
    std::int32_t mergeLevel = 0;
    std::int32_t documentsCounter = 0;
    std::unique_ptr<std::string> assemblyRootPath;
    std::unique_ptr<std::string> searchRoot;
    // The folder of the document opened first.
    std::unique_ptr<std::string> rootDirectory;
    // Key text -> object id -> document paths of the components read.
    std::unique_ptr<std::map<std::string, std::map<std::int32_t, std::set<std::string>>>> register_;
    // The name and value texts of a parameter, for user properties; none
    // are read without it.
    std::function<bool(const g5r_SpecObject* parameter, std::string& name, std::string& value)>
        parameterText;
    // Bounds on what one file can make the walk do: component readers
    // running inside one another, components read, and the documents open
    // one inside another (a document met again there is refused).
    int componentNesting = 0;
    // Nodes by key name, filled by the name-keyed queries while it exists.
    std::unique_ptr<std::map<std::string, g5r_ProductTree*>> nameCache;
    std::int32_t componentsRead = 0;
    std::vector<std::string> openDocuments;

    // Forgets everything; the trees are not freed (they belong to the read).
    void reset();
};
g5r_ProductReadState& g5r_product_read_state();

g5r_ProductTree* g5r_get_product_tree();
void g5r_set_product_tree(g5r_ProductTree* tree);
g5r_ProductTree* g5r_asm_get_current_tree();
void g5r_asm_set_current_tree(g5r_ProductTree* tree);
void g5r_asm_set_read_depth(std::int32_t value);
void g5r_asm_set_merge_level(std::int32_t value);
void g5r_asm_reset_read_depth();
void g5r_asm_root_path_create();
void g5r_asm_root_path_free();
void g5r_asm_set_root_path(const std::string& drive, const std::string& directory);
void g5r_asm_name_string_free();
// The folder of the document opened first: created empty once, kept.
void g5r_root_dir_create();
std::string* g5r_root_dir_get();
void g5r_root_dir_free();

void g5r_asm_component_map_create();
void g5r_asm_component_map_free();
// 1 when the triple was registered before; 0 otherwise (and for an empty
// text or id 0, which are never registered).
int g5r_asm_register_component(const std::string& keyText, const std::string& documentPath,
                               std::int32_t objectId);

// Drops one hold on the node's component; frees it when none is left.
void g5r_asm_free_component_node(V5_Component** slot);
void g5r_asm_add_use_to_node(V5_Component** slot);
// Frees every component of the tree (holds counted), then the tree.
void g5r_asm_free_product_tree(g5r_ProductTree*& tree);
