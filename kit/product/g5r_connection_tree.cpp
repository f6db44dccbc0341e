/*
 * Builds trees of connection nodes from spec objects, hands them to a component, finds nodes by
 * key and releases them. g5r_conn_read_tree starts the key counter at -1 and reads the root, which
 * passes its accepted entries to the recursive ReadNode; both place their nodes through Head. The
 * one counter runs through the whole read, so keys are unique within a tree, and Head finds a
 * parent again by its key. The readers answer 0 even when nodes were left out, so the result does
 * not tell a partial tree from a full one.
 */
#include "kit/product/g5r_connection_tree.h"
#include "kit/product/g5r_spec_access.h"

#include <cctype>

#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// Connections nest connections; a file can make the nesting circular or
// endless, so a tree stops growing past these.
constexpr int kMaxDepth = 64;
// Limits keys rather than placed nodes: Head gives out 0 to 9999 and then refuses, and a node
// dropped for a taken slot has used up its key too.
constexpr std::int32_t kMaxNodes = 10000;

// The entry's string is reached only after the value check answers 1; otherwise the text is empty.
std::string Text(const g5r_SpecAttribute* attribute)
{
    if (g5r_spec_attribute_get_value(attribute, 0, g5r_kValueString) != 1) return {};
    return g5r_spec_attribute_get_entry(attribute, 0)->string->text;
}

// sizeof counts the closing zero, hence the - 1 and the i + 1: ten letters are compared, ignoring
// case. "Connection.3" matches, "Connect" is too short. The cast keeps toupper defined for bytes
// above 127.
bool StartsWithConnection(const std::string& name)
{
    static const char kPrefix[] = "CONNECTION";
    if (name.size() < sizeof kPrefix - 1) return false;
    for (std::size_t i = 0; i + 1 < sizeof kPrefix; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != kPrefix[i]) return false;
    return true;
}

// Reads the node of the object into the tree; null when the object does not
// exist or the tree is full.
g5r_ConnectionNode* Head(g5r_ConnectionTree& tree, const g5r_SpecObject* object,
                         std::int32_t parentKey, int childIndex, std::int32_t& keyCounter)
{
    if (object == nullptr || keyCounter + 1 >= kMaxNodes) return nullptr;
    ++keyCounter;
    auto* node = new g5r_ConnectionNode();
    // A parentKey of -1 means the tree itself; any other key is searched for from the root, the
    // visitor answering 0 on the match.
    g5r_ConnectionTree* parent = parentKey != -1 ? nullptr : &tree;
    if (parentKey != -1) {
        parent = tree.Visit(
            [](g5r_ConnectionNode** value, void* key) {
                return *value != nullptr && (*value)->key == *static_cast<std::int32_t*>(key) ? 0
                                                                                              : 1;
            },
            &parentKey, true);
    }
    node->name = g5r_product_object_name(object);
    node->key = keyCounter;
    node->objectId = object->objectId;
    node->objectNumber = object->headerNumber;
    if (object->graphicProps) {
        // A negative signed byte, such as 0xFF, leaves shown at 0.
        node->graphics->shown = 0;
        if (static_cast<std::int8_t>(object->graphicProps->blanked) >= 0)
            node->graphics->shown = object->graphicProps->blanked;
        const g5r_GraphicProps& g = *object->graphicProps;
        node->graphics->colour = Kit_RGB(g.red, g.green, g.blue, g.alpha);
    }
    if (!object->nameList.empty()) node->hasExtraNames = 1;
    // The first node read becomes the tree's own value, whatever parentKey and childIndex say.
    // This relies on the counter coming in as -1 for a new tree.
    if (keyCounter == 0) {
        tree.value = node;
    } else if (parent != nullptr && childIndex >= 0) {
        g5r_ConnectionTree* old = parent->get_child(childIndex);
        if (old != nullptr) {
            // A slot taken twice: the node read first keeps it.
            delete node;
            return nullptr;
        }
        parent->set_child(static_cast<std::uint32_t>(childIndex), new g5r_ConnectionTree(node));
    } else {
        delete node;  // no parent to hang it from
        return nullptr;
    }
    return node;
}

// Nothing remembers the objects already read: if A lists B and B lists A, each pass makes new
// nodes with new keys until the depth passes 64 or the keys run out.
int ReadNode(g5r_ConnectionTree& tree, std::int32_t objectId, std::int32_t parentKey,
             int childIndex, std::int32_t& keyCounter, int depth)
{
    g5r_SpecObject* object = nullptr;
    g5r_spec_get_object(object, objectId);
    if (depth > kMaxDepth) return 0;
    g5r_ConnectionNode* node = Head(tree, object, parentKey, childIndex, keyCounter);
    if (node == nullptr) return 0;
    const std::int32_t key = node->key;
    if (const g5r_SpecAttribute* connections = g5r_product_attribute(object, "_Connections")) {
        // Counts the entries, not the children placed. Entry i asks for slot i, so with three
        // entries of which the second links to nothing, childCount is 3 while only slots 0 and 2
        // are asked for.
        node->childCount = connections->ValueCount();
        for (int i = 0; i < connections->ValueCount(); ++i)
            if (const g5r_SpecObject* linked = g5r_product_linked(connections, i))
                ReadNode(tree, linked->objectId, key, i, keyCounter, depth + 1);
    }
    // The node may have moved out of reach of `node` only by deletion,
    // which never happens to a placed node; it is still valid here.
    if (const g5r_SpecAttribute* links = g5r_product_attribute(object, "_Links")) {
        // The two lists do not run in parallel: a linked object without a component path adds its
        // name only, so an index into one must not be used in the other.
        std::vector<std::string> names;
        std::vector<std::string> paths;
        for (int i = 0; i < links->ValueCount(); ++i) {
            const g5r_SpecObject* linked = g5r_product_linked(links, i);
            if (linked == nullptr) continue;
            names.push_back(g5r_product_object_name(linked));
            const std::string path =
                g5r_conn_component_path(Text(g5r_product_attribute(linked, "_TechnoPath")));
            if (!path.empty()) paths.push_back(path);
        }
        if (!paths.empty()) node->componentPaths = std::move(paths);
        if (!names.empty()) node->linkNames = std::move(names);
    }
    if (const g5r_SpecAttribute* alias = g5r_product_attribute(object, "_UserAlias");
        g5r_spec_attribute_get_value(alias, 0, g5r_kValueString) == 1)
        node->alias = Text(alias);
    return 0;
}

}  // namespace

// Allocated here because Head writes through graphics without a null check.
g5r_ConnectionNode::g5r_ConnectionNode() : graphics(std::make_unique<g5r_ComponentGraphics>()) {}

// "Root/Components:Part1!Face" is cut to "Components:Part1!Face", then "Part1!Face", then "Part1".
// Without a colon the text keeps its "Components" start; without a "!" the answer is empty.
std::string g5r_conn_component_path(const std::string& technoPath)
{
    const std::size_t at = technoPath.find("Components");
    if (at == std::string::npos) return {};
    std::string text = technoPath.substr(at);
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) text = text.substr(colon + 1);
    const std::size_t bang = text.find('!');
    return bang == std::string::npos ? std::string() : text.substr(0, bang);
}

int g5r_conn_read_root(g5r_ConnectionTree& tree, std::int32_t objectId, std::int32_t parentKey,
                       int childIndex, std::int32_t& keyCounter)
{
    g5r_SpecObject* object = nullptr;
    g5r_spec_get_object(object, objectId);
    g5r_ConnectionNode* node = Head(tree, object, parentKey, childIndex, keyCounter);
    if (node == nullptr) return 0;
    const g5r_SpecAttribute* connections = g5r_product_attribute(object, "_hasConnections");
    if (connections == nullptr) return 0;
    int read = 0;
    for (int i = 0; i < connections->ValueCount(); ++i) {
        const g5r_SpecObject* linked = g5r_product_linked(connections, i);
        if (linked == nullptr || StartsWithConnection(g5r_product_object_name(linked))) continue;
        // Children are packed, unlike in ReadNode: a skipped entry takes no slot. Entries Weld,
        // CONNECTION_1, Bolt give Weld slot 0, Bolt slot 1 and a childCount of 2. The index
        // advances even if ReadNode places nothing.
        ReadNode(tree, linked->objectId, node->key, read, keyCounter, 1);
        ++read;
    }
    node->childCount = read;
    return 0;
}

int g5r_conn_read_node(g5r_ConnectionTree& tree, std::int32_t objectId, std::int32_t parentKey,
                       int childIndex, std::int32_t& keyCounter)
{
    return ReadNode(tree, objectId, parentKey, childIndex, keyCounter, 0);
}

// The component receives the tree even when the object was not found; its root value is then null,
// which is why the key visitors test the value first.
int g5r_conn_read_tree(V5_Component* component, std::int32_t objectId)
{
    auto* tree = new g5r_ConnectionTree(nullptr);
    std::int32_t counter = -1;
    g5r_conn_read_root(*tree, objectId, -1, -1, counter);
    if (component != nullptr)
        component->AddConnectionTree(tree);
    else
        g5r_conn_tree_free(tree);
    return 0;
}

g5r_ConnectionNode* g5r_conn_find_node(g5r_ConnectionTree& tree, std::int32_t key)
{
    // The visitor captures nothing, so the key travels as a pointer to the local parameter, valid
    // for the length of the call.
    g5r_ConnectionTree* found = tree.Visit(
        [](g5r_ConnectionNode** value, void* sought) {
            return *value != nullptr && (*value)->key == *static_cast<std::int32_t*>(sought) ? 0
                                                                                             : 1;
        },
        &key, false);
    return found != nullptr ? found->value : nullptr;
}

// useCount holds the extra holds, not the total: with 1, the first release lowers it to 0 and the
// second deletes the node. Only the deletion clears the slot; a dropped hold leaves its pointer as
// it was.
void g5r_conn_node_release(g5r_ConnectionNode** slot)
{
    if (slot == nullptr || *slot == nullptr) return;
    if ((*slot)->useCount > 0) {
        --(*slot)->useCount;
        return;
    }
    delete *slot;
    *slot = nullptr;
}

// Nodes are released before the tree goes, since the slots are reached through it. The caller's
// pointer is cleared, so a second call does nothing.
void g5r_conn_tree_free(g5r_ConnectionTree*& tree)
{
    if (tree == nullptr) return;
    tree->visit([](g5r_ConnectionNode** slot) { g5r_conn_node_release(slot); });
    delete tree;
    tree = nullptr;
}
