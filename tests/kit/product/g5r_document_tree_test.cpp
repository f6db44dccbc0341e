// The component reader and the structure walk over documents held in
// memory: key names, positions, links, and which linked documents are
// opened, skipped, refused or missing.
#include "kit/product/g5r_document_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/product/g5r_product_components.h"
#include "kit/product/g5r_product_tree_queries.h"
#include "kit/product/g5r_spec_extensions.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_doc_context.h"
#include "tests/kit/product/product_read_state.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

using ReadState = ProductReadState;

// A document: its link table and a product whose instances link to it,
// one per entry (placed at x = 10 * number).
struct Document {
    // The map is ordered by number, so instances, and with them the children in the tree, come in
    // number order whatever order a test writes them in.
    std::map<std::int32_t, std::string> links;
    bool product = true;
    // A damaged root record: an object without attributes comes first, and
    // the root product is not flagged as the root.
    bool rootLost = false;
    // The identifier the link table names a linked document by (none when
    // absent), and the document's own.
    std::map<std::int32_t, Kit_UUID> linkUuids = {};
    Kit_UUID own = {};
};

// Object numbers start at 2, and tests rely on the order of the adds here: the root is 2, the
// first instance 3, its bag 4, the next instance 5. With rootLost the stray object takes 2 and the
// root moves to 3.
void Build(SpecObjectStore& store, const Document& document)
{
    // The link table is filled for documents that are not products too. A test can therefore have
    // a table that names documents beside a root that lists none.
    for (const auto& [number, name] : document.links) {
        const auto uuid = document.linkUuids.find(number);
        g5r_docref_set(number, name, uuid != document.linkUuids.end() ? uuid->second : Kit_UUID());
    }
    if (document.rootLost) SetName(store.Add(), "Stray");
    g5r_SpecObject& root = store.Add();
    // The value 4 is what the search for the root object looks for. With 0 no object is flagged,
    // and the reader falls back on object 2, which is then the stray one.
    root.flagByte = document.rootLost ? 0 : 4;
    SetName(root, "Root");
    if (!document.product) return;
    // This reference into the root's attributes is held through the whole loop, so the loop may
    // add attributes to the instance and the bag but not to the root.
    g5r_SpecAttribute& components = AddAttribute(root, "_Component");
    for (const auto& [number, name] : document.links) {
        g5r_SpecObject& instance = store.Add();
        SetName(instance, "Inst" + std::to_string(number));
        AddAttribute(instance, "_InstanceName", SpecText("Inst." + std::to_string(number)));
        // The first owner is the number in the link table, which is how an instance finds the
        // document it stands for. The second is the object's own number.
        SetOwners(instance, {number, instance.objectId});
        g5r_SpecObject& bag = store.Add();
        // The first nine numbers are an identity rotation and the last three the origin, so link 5
        // places its instance at x = 50.
        AddAttributeValues(bag, "_Position",
                           SpecReals({1, 0, 0, 0, 1, 0, 0, 0, 1, 10.0 * number, 0, 0}));
        // The bag names the document the instance stands for.
        SetOwners(bag, {number, bag.objectId});
        AddAttribute(instance, "_BagRepsList", SpecLink(bag));
        components.values.push_back(SpecLink(instance));
    }
}

// Documents by file name; each open builds its objects afresh.
class MemoryFiles final : public g5r_DocumentFiles {
public:
    std::map<std::string, Document> documents;
    // The extension map each document's read loads (none for the others).
    std::map<std::string, g5r_SpecExtensionMap> extensions;
    // Bare file names in the order asked for, including those that were not found. The refused
    // list differs: it keeps the whole link path as the walk passed it.
    std::vector<std::string> reads;
    std::vector<std::string> refused;
    // Documents taken though they do not hold their link's identifier.
    std::set<std::string> adopt;

    // The document must already be in the map, since at() throws for an unknown name. Changes made
    // to the map afterwards do not reach the objects built here.
    void OpenRoot(const std::string& name)
    {
        store_ = std::make_unique<SpecObjectStore>();
        Build(*store_, documents.at(name));
    }
    int Read(const std::string& linkPath, const std::string&, std::string& opened) override
    {
        // Links may use either separator. Without one, find_last_of gives npos, and adding 1 wraps
        // to 0, so the whole text is the name.
        const std::string name = linkPath.substr(linkPath.find_last_of("/\\") + 1);
        // Recorded before the lookup, so that a missing document such as Gone.CATProduct still
        // shows up as an attempt.
        reads.push_back(name);
        const auto found = documents.find(name);
        // Leaving here keeps the current document, its extension map and the adopted flag as they
        // were.
        if (found == documents.end()) return 1;
        store_ = std::make_unique<SpecObjectStore>();
        Build(*store_, found->second);
        // The extension map is shared state outside this class. A document without one has to
        // clear it, or it would be read with the entries of the document opened before it.
        const auto map = extensions.find(name);
        if (map != extensions.end())
            g5r_spec_extensions_set(map->second);
        else
            g5r_spec_extensions_free();
        g5r_doc_context_create();
        // Set on every read, also when the document has no identifier: the default value then
        // replaces whatever an earlier document left.
        g5r_doc_set_uuid(found->second.own);
        // Assigned on each successful read and not only when true, so that one adopted document
        // does not mark the next one as adopted.
        adopted = adopt.count(name) != 0;
        opened = "/d/" + name;
        return 0;
    }
    void Close() override { store_.reset(); }
    int OpenStructure() override { return store_ ? 0 : 1; }
    void Refused(const std::string& linkPath, const std::string&) override
    {
        refused.push_back(linkPath);
    }

private:
    std::unique_ptr<SpecObjectStore> store_;
};

// Null stands for a null node, a missing child and a child without a component alike. Calls can
// therefore be chained, and one ASSERT_NE covers all three.
V5_Component* ChildOf(g5r_ProductTree* node, int i)
{
    g5r_ProductTree* child = node != nullptr ? node->get_child(i) : nullptr;
    return child != nullptr ? child->value : nullptr;
}

TEST(ProductComponents, RootProductAndInstanceGetKeysPositionsAndLinks)
{
    ReadState read;
    SpecObjectStore store;
    Build(store, {{{5, "E:\\parts\\Bolt.CATPart"}}});
    // The counter holds the last ordinal given out. Starting at -1 makes the root's ordinal 0.
    std::int32_t counter = -1;
    int merge = 0;
    std::string text;
    // An empty parent key with index -1 reads the object as the root of the tree. The later calls
    // pass a parent key and a child index instead.
    ASSERT_EQ(g5r_product_read_components(read.tree, "/d/Top.CATProduct", "", 2, "", -1, counter,
                                          merge, text),
              0);
    const V5_Component& root = *read.tree->value;
    EXPECT_EQ(root.readOrdinal, 0);
    EXPECT_EQ(root.rootObjectId, 2);
    EXPECT_EQ(root.keyName, "200");  // object 2, depth 0, first component
    EXPECT_EQ(root.componentCount, 1);
    const V5_Component* bolt = ChildOf(read.tree, 0);
    ASSERT_NE(bolt, nullptr);
    // The leading 3 is the object number of the instance, which Build adds directly after the
    // root.
    EXPECT_EQ(bolt->keyName, "301");
    EXPECT_EQ(bolt->instanceName, "Inst.5");
    // The link was written with backslashes; the stored path has forward slashes.
    EXPECT_EQ(bolt->linkPath, "E:/parts/Bolt.CATPart");
    EXPECT_EQ(bolt->rootObjectId, 2);
    int status = 0;
    const Kit_transfo* position = bolt->GetTransfo(status);
    ASSERT_NE(position, nullptr);
    // The instance was built from link number 5, and Build places it at 10 times that number.
    EXPECT_DOUBLE_EQ(position->GetOrigin().x, 50.0);

    // The same object for the same parent and document is read once.
    EXPECT_EQ(g5r_product_read_components(read.tree, "/d/Top.CATProduct", "", 3, root.keyName, 1,
                                          counter, merge, text),
              1);
    // A missing object, and a parent key naming no node.
    EXPECT_EQ(g5r_product_read_components(read.tree, "/d/Top.CATProduct", "", 60, root.keyName, 2,
                                          counter, merge, text),
              1);
    // Unlike the two calls before it, a parent key that names no node gives 0 although nothing is
    // added. The status alone does not tell that a component was stored.
    EXPECT_EQ(g5r_product_read_components(read.tree, "/d/Top.CATProduct", "", 4, "nokey", 0,
                                          counter, merge, text),
              0);
    // Three further calls were made, and the tree still has only the child from the first read.
    EXPECT_EQ(read.tree->GetNumChildren(), 1);
}

TEST(ProductComponents, ExtensionDataLinkTheComponentOfTheirObject)
{
    // Found in the first pass and used as a map key in the second. This works because Build
    // numbers its objects the same way each time, and it needs the pass without extension data to
    // come first.
    std::int32_t instanceObject = 0;
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "extension data loaded" : "none loaded");
        ReadState read;
        SpecObjectStore store;
        Build(store, {{{5, "E:\\parts\\Bolt.CATPart"}}});
        if (loaded) {
            g5r_PtrTabRecord described;
            described.objects.push_back(Kit_Info::create());
            // The second entry is for object 2, the root. It holds no objects, so the root's link
            // table must stay empty even though its number is in the map.
            described.value = 7;
            // An entry without objects links nothing.
            g5r_spec_extensions_set({{instanceObject, described}, {2, g5r_PtrTabRecord()}});
        }
        std::int32_t counter = -1;
        int merge = 0;
        std::string text;
        ASSERT_EQ(g5r_product_read_components(read.tree, "/d/Top.CATProduct", "", 2, "", -1,
                                              counter, merge, text),
                  0);
        const V5_Component* bolt = ChildOf(read.tree, 0);
        ASSERT_NE(bolt, nullptr);
        instanceObject = bolt->objectId;
        EXPECT_EQ(bolt->GetLink().table.objects.size(), loaded ? 1u : 0u);
        // The link id is the number of the object whose entry was taken, and 0 when none was.
        EXPECT_EQ(bolt->GetLink().id, loaded ? instanceObject : 0);
        EXPECT_EQ(bolt->GetLink().table.value, loaded ? 7 : 0);
        EXPECT_TRUE(read.tree->value->GetLink().table.objects.empty());
        // The map outlives the read state of the pass, so it is freed by hand. The check after the
        // loop relies on this: with no map loaded, the getter gives null and a status of -1.
        g5r_spec_extensions_free();
    }
    int status = 0;
    EXPECT_EQ(g5r_spec_extensions_get(status), nullptr);
    EXPECT_EQ(status, -1);
}

TEST(ProductComponents, ALinkToAnotherProductIsSplitIntoTheInstanceAndItsDocument)
{
    ReadState read;
    SpecObjectStore store;
    // Link 2 names Top in "C:\old" while the document being read is in "/d". They still count as
    // the same document, so the file name decides and not the directory.
    Build(store, {{{1, "C:\\old\\Sub.CATProduct"}, {2, "C:\\old\\Top.CATProduct"}}});
    std::int32_t counter = -1;
    int merge = 0;
    std::string text;
    ASSERT_EQ(g5r_product_read_components(read.tree, "/d/Top.CATProduct", "", 2, "", -1, counter,
                                          merge, text),
              0);
    // The instance of Sub holds, below it, the link to Sub's document.
    const V5_Component* instance = ChildOf(read.tree, 0);
    ASSERT_NE(instance, nullptr);
    // The instance belongs to the document that lists it, so it carries Top's path. Sub's own path
    // appears one level further down.
    EXPECT_EQ(instance->linkPath, "/d/Top.CATProduct");
    const V5_Component* link = ChildOf(read.tree->get_child(0), 0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->linkPath, "C:/old/Sub.CATProduct");
    // A link to the document itself is the document.
    const V5_Component* self = ChildOf(read.tree, 1);
    // A link to the document itself is not expected to be split: its node carries the path of the
    // document being read.
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->linkPath, "/d/Top.CATProduct");
}

// A product kept in the document, as files store one: the instance's first
// id is its reference product, whose bag (named 3DIC) the instance's bag
// names first and which it owns; the reference product's name is not the
// instance's. The instance takes its name from the reference product; an
// instance whose bag names anything else stands for a linked document.
TEST(ProductComponents, AnInstanceOfAProductKeptInTheDocumentIsNamedByIt)
{
    // The two varied fields are the conditions for a product kept in the document: the name of the
    // reference product's bag and the owner of that bag. The remaining fields are the expected
    // results.
    struct Case {
        const char* what;
        const char* shapeName;
        bool shapeOwnedByReference;
        int assembly;
        const char* referenceName;
    };
    // The first row meets both conditions. Each of the others breaks just one of them, so a reader
    // that checks only the name or only the owner fails a row.
    const Case cases[] = {
        {"kept in the document", "3DIC", true, 1, "ComponentReference"},
        {"bag of another owner", "3DIC", false, 0, ""},
        {"a document's shape", "Shape 1", true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadState read;
        SpecObjectStore store;
        g5r_SpecObject& root = store.Add();
        root.flagByte = 4;
        SetName(root, "Top");
        g5r_SpecObject& reference = store.Add();
        SetName(reference, "ComponentReference");
        AddAttribute(reference, "_PartNumber", SpecText("ComponentReference"));
        AddAttribute(reference, "_Component");
        g5r_SpecObject& referenceBag = store.Add();
        SetName(referenceBag, c.shapeName);
        // The second owner is the one that counts here. In the row with another owner it is the
        // root, so the bag no longer belongs to the reference product.
        SetOwners(referenceBag,
                  {root.objectId, c.shapeOwnedByReference ? reference.objectId : root.objectId});
        AddAttribute(reference, "_BagRepsList", SpecLink(referenceBag));
        AddAttribute(reference, "_RefProduct", SpecLink(reference));
        g5r_SpecObject& instance = store.Add();
        // The object's own name differs from both "_InstanceName" and the reference product's
        // name, so the checks below show which of the three was used.
        SetName(instance, "Product1", 1);
        AddAttribute(instance, "_InstanceName", SpecText("ComponentReference.1"));
        AddAttribute(instance, "_Component");
        // The first owner is the reference product and not a link table number as in Build. That
        // is why the bags have to be looked at to tell the two kinds of instance apart.
        SetOwners(instance, {reference.objectId, root.objectId});
        g5r_SpecObject& bag = store.Add();
        SetName(bag, "3DIC");
        // The instance's bag names the reference bag first, then the instance it belongs to.
        // Following that first number leads to the shape whose name and owner are tested.
        SetOwners(bag, {referenceBag.objectId, instance.objectId});
        AddAttribute(instance, "_BagRepsList", SpecLink(bag));
        AddAttribute(root, "_Component", SpecLink(instance));

        std::int32_t referenceId = 0;
        // The decision is checked on its own before the full read, which separates a wrong
        // decision from a wrong use of it.
        EXPECT_EQ(g5r_product_read_assembly(&instance, referenceId), c.assembly);
        EXPECT_EQ(referenceId, c.assembly == 1 ? reference.objectId : 0);
        std::int32_t counter = -1;
        int merge = 0;
        std::string text;
        ASSERT_EQ(g5r_product_read_components(read.tree, "/d/Top.CATProduct", "", root.objectId, "",
                                              -1, counter, merge, text),
                  0);
        const V5_Component* placed = ChildOf(read.tree, 0);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->isAssembly, c.assembly);
        // The same in all rows: whatever the instance stands for, its own name comes from
        // "_InstanceName".
        EXPECT_EQ(placed->instanceName, "ComponentReference.1");
        EXPECT_EQ(placed->referenceProductName, c.referenceName);
    }
}

// Were both self links followed without a limit, the nodes would double at each level, so coming
// to an end at all is part of what is tested.
TEST(ProductComponents, AProductListingItselfIsReadToABoundedDepth)
{
    ReadState read;
    SpecObjectStore store;
    g5r_SpecObject& root = store.Add();
    AddAttribute(root, "_Component", SpecLink(root), SpecLink(root));
    std::int32_t counter = -1;
    int merge = 0;
    std::string text;
    EXPECT_EQ(g5r_product_read_components(read.tree, "/d/Loop.CATProduct", "", root.objectId, "",
                                          -1, counter, merge, text),
              0);
    int depth = 0;
    // Follows first children only. That is enough to measure the depth, because the root is its
    // own first entry at each level.
    for (g5r_ProductTree* node = read.tree; node->GetNumChildren() > 0; node = node->get_child(0))
        ++depth;
    EXPECT_GT(depth, 0);
    EXPECT_LE(depth, 64);
    // The nesting count lives in the shared read state. Every level that raised it has to lower it
    // again, also where the limit stopped the read, or the next read would start part of the way
    // to the limit.
    EXPECT_EQ(g5r_product_read_state().componentNesting, 0);
}

TEST(DocumentTree, LinkedDocumentsAreOpenedSkippedRefusedOrMissing)
{
    // The expected order is depth first: Sub's own links come before Gone, the next product Top
    // links. Skipping linked parts removes only Bolt.CATPart from the list.
    struct Case {
        std::uint8_t skipLinkedParts;
        std::vector<std::string> reads;
    };
    for (const Case& c : std::vector<Case>{
             {1, {"Sub.CATProduct", "Top.CATProduct", "Gone.CATProduct"}},
             {0, {"Sub.CATProduct", "Bolt.CATPart", "Top.CATProduct", "Gone.CATProduct"}}}) {
        ReadState read;
        MemoryFiles files;
        files.skipLinkedParts = c.skipLinkedParts;
        // Gone.CATProduct has no entry in the files, so its read returns 1. The walk as a whole
        // must still succeed.
        files.documents["Top.CATProduct"] = {{{1, "C:\\old\\Sub.CATProduct"},
                                              {2, "C:\\old\\Drawing.CATDrawing"},
                                              {3, "C:\\old\\Gone.CATProduct"}}};
        // Sub uses a part and links back to the product that uses it.
        files.documents["Sub.CATProduct"] = {
            {{1, "C:\\old\\Bolt.CATPart"}, {2, "C:\\old\\Top.CATProduct"}}};
        files.documents["Bolt.CATPart"] = {{}, false};
        files.OpenRoot("Top.CATProduct");
        EXPECT_EQ(g5r_asm_read_document_tree("/d/Top.CATProduct", "/d/Top.CATProduct", read.tree,
                                             &files, ""),
                  0);
        EXPECT_EQ(files.reads, c.reads) << int(c.skipLinkedParts);
        // Top is in the list of reads as well as here, so the circular link is found only after
        // the document was opened. It is refused once, and its links are not followed a second
        // time.
        ASSERT_EQ(files.refused.size(), 1u);
        EXPECT_EQ(files.refused[0], "C:/old/Top.CATProduct");
        // The drawing is counted, not opened.
        EXPECT_GE(g5r_product_read_state().documentsCounter, 3);
        // The missing product's node keeps its names.
        g5r_ProductTree* gone = read.tree->get_child(2);
        // Child 2 is the instance of the third link. Its own first child is the node for the
        // linked document, the same two levels as for a product that does open.
        ASSERT_NE(gone, nullptr);
        const V5_Component* goneLink = ChildOf(gone, 0);
        ASSERT_NE(goneLink, nullptr);
        EXPECT_EQ(goneLink->referenceProductName, "Gone.CATProduct");
        EXPECT_EQ(goneLink->instanceName, "Inst.3");
        // Sub's own instances hang below the node of its link.
        const g5r_ProductTree* sub = read.tree->get_child(0)->get_child(0);
        ASSERT_NE(sub, nullptr);
        // Bolt and Top: the refused link back to Top keeps its instance node, and so does the part
        // when it is not opened.
        EXPECT_EQ(sub->GetNumChildren(), 2);
    }
}

TEST(DocumentTree, ALinkedDocumentsNodeTakesItsFirstExtensionEntry)
{
    ReadState read;
    MemoryFiles files;
    files.documents["Top.CATProduct"] = {
        {{1, "C:\\old\\Bolt.CATPart"}, {2, "C:\\old\\Nut.CATPart"}}};
    files.documents["Bolt.CATPart"] = {{}, false};
    files.documents["Nut.CATPart"] = {{}, false};
    // One filled record is copied and only its value changed, so 3 or 4 in the result tells which
    // entry was taken.
    g5r_PtrTabRecord described;
    described.objects.push_back(Kit_Info::create());
    described.value = 3;
    g5r_PtrTabRecord later = described;
    later.value = 4;
    // An entry without objects is passed over; later entries are not taken.
    files.extensions["Bolt.CATPart"] = {{2, g5r_PtrTabRecord()}, {6, described}, {9, later}};
    // Nut's only entry holds no objects, so Nut must end up without any link, and in particular
    // not with the one left by Bolt, which was read before it.
    files.extensions["Nut.CATPart"] = {{5, g5r_PtrTabRecord()}};
    files.OpenRoot("Top.CATProduct");
    ASSERT_EQ(
        g5r_asm_read_document_tree("/d/Top.CATProduct", "/d/Top.CATProduct", read.tree, &files, ""),
        0);
    // File name to the pair of link id and table value, gathered from the whole tree.
    std::map<std::string, std::pair<std::int32_t, std::int32_t>> links;
    // The visitor takes a plain function and a pointer, so the lambda captures nothing and reaches
    // the map through the pointer.
    read.tree->VisitAll(
        [](V5_Component* const* value, void* out) {
            // Nodes with link id 0 are left out. The comparison below is for the exact map, so it
            // also shows that Nut, the root and the others took no entry.
            if (*value == nullptr || (*value)->GetLink().id == 0) return;
            const std::string& path = (*value)->linkPath;
            (*static_cast<decltype(links)*>(out))[path.substr(path.find_last_of("/\\") + 1)] = {
                (*value)->GetLink().id, (*value)->GetLink().table.value};
        },
        &links);
    // Of the entries 2, 6 and 9, entry 2 has no objects and 9 comes too late, which leaves id 6
    // with value 3.
    EXPECT_EQ(
        links,
        (std::map<std::string, std::pair<std::int32_t, std::int32_t>>{{"Bolt.CATPart", {6, 3}}}));
    g5r_spec_extensions_free();
}

// A linked document read says, on the node that links it, what its
// identifiers let be checked: nothing when the link or the document has
// none, or when the document was taken in another's place.
TEST(DocumentTree, LinkedDocumentsLoadStatusSaysWhatTheirIdentifiersLetBeChecked)
{
    const Kit_UUID one(1, 2, 3, 4), other(5, 6, 7, 8);
    // An absent link identifier means that no entry is made for it, while an own identifier of
    // Kit_UUID() is the document's way of having none.
    struct Case {
        const char* name;
        std::optional<Kit_UUID> link;
        Kit_UUID own;
        bool adopted;
        std::int32_t status;
    };
    // Status 0 needs an identifier on both sides and a match. The adopted row has two identifiers
    // that differ, yet gives 30000 like the rows where one is missing.
    const Case cases[] = {
        {"Held.CATProduct", one, one, false, 0},
        {"NoLinkIdentifier.CATProduct", std::nullopt, one, false, 30000},
        {"NoOwnIdentifier.CATProduct", one, Kit_UUID(), false, 30000},
        {"Adopted.CATProduct", one, other, true, 30000},
    };
    ReadState read;
    MemoryFiles files;
    Document top;
    std::int32_t number = 1;
    for (const Case& c : cases) {
        // Each case gets its own link number in one product, so a single walk covers them all. It
        // also shows that the status of one document does not carry over to the next.
        top.links[number] = std::string("C:\\old\\") + c.name;
        if (c.link) top.linkUuids[number] = *c.link;
        // A product with the "_Component" attribute but no instances and no links. It reads
        // without an error, so only the identifiers affect the status.
        files.documents[c.name] = Document{{}, true, false, {}, c.own};
        if (c.adopted) files.adopt.insert(c.name);
        ++number;
    }
    files.documents["Top.CATProduct"] = top;
    files.OpenRoot("Top.CATProduct");
    ASSERT_EQ(
        g5r_asm_read_document_tree("/d/Top.CATProduct", "/d/Top.CATProduct", read.tree, &files, ""),
        0);
    // Keyed by file name, where a later node replaces an earlier one. Instances of products carry
    // Top's path and gather under Top.CATProduct, which leaves each case name to the node of the
    // link itself.
    std::map<std::string, const V5_Component*> nodes;
    read.tree->VisitAll(
        [](V5_Component* const* value, void* out) {
            if (*value == nullptr || (*value)->linkPath.empty()) return;
            const std::string& path = (*value)->linkPath;
            (*static_cast<decltype(nodes)*>(out))[path.substr(path.find_last_of("/\\") + 1)] =
                *value;
        },
        &nodes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(nodes.count(c.name), 1u);
        EXPECT_EQ(nodes[c.name]->loadStatus, c.status);
    }
    // The reads created a document context that would otherwise remain after this test.
    g5r_doc_free();
}

TEST(DocumentTree, AnUnreadableOpenedDocumentGivesOne)
{
    ReadState read;
    MemoryFiles files;  // nothing current: the structure does not open
    EXPECT_EQ(g5r_asm_read_document_tree("/d/Top.CATProduct", "", read.tree, &files, ""), 1);
    // Without a file provider the walk returns the same status and does not touch the null
    // pointer.
    EXPECT_EQ(g5r_asm_read_document_tree("/d/Top.CATProduct", "", read.tree, nullptr, ""), 1);
}

// An opened product whose root does not read, or lists none of the
// documents its link table names, did not read: said at error severity,
// and the walk fails (the caller lists the link table instead).
TEST(DocumentTree, AProductStructureThatDidNotReadIsAnError)
{
    struct Case {
        const char* name;
        Document top;
        int status;
        const char* error;  // the reason said, or none
    };
    // Link 0 names the document itself and is not counted. This is why the table has three entries
    // while the message speaks of 2 documents.
    const std::map<std::int32_t, std::string> links = {
        {0, "C:\\old\\Top.CATProduct"}, {1, "C:\\old\\Bolt.CATPart"}, {2, "C:\\old\\Nut.CATPart"}};
    // In the row with the lost root the message still says object 2: nothing is flagged, so the
    // stray object without attributes is taken for the root. In the row without instances object 2
    // is the real root, which has no "_Component".
    const Case cases[] = {
        {"whole", {links}, 0, nullptr},
        {"root lost",
         {links, true, true},
         1,
         "its root product (object 2) lists no instances while its link table names 2 "
         "documents"},
        {"no instances",
         {links, false},
         1,
         "its root product (object 2) lists no instances while its link table names 2 "
         "documents"},
        // A product that links nothing and holds nothing is read as it is.
        {"empty", {{{0, "C:\\old\\Top.CATProduct"}}, false}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The diagnostics are shared by all reads. Without this a case would also see the errors
        // of the one before it.
        kit_reading_diagnostics().Clear();
        ReadState read;
        MemoryFiles files;
        files.documents["Top.CATProduct"] = c.top;
        files.documents["Bolt.CATPart"] = {{}, false};
        files.documents["Nut.CATPart"] = {{}, false};
        files.OpenRoot("Top.CATProduct");
        EXPECT_EQ(g5r_asm_read_document_tree("/d/Top.CATProduct", "/d/Top.CATProduct", read.tree,
                                             &files, ""),
                  c.status);
        std::vector<std::string> errors;
        for (const Kit_Diagnostic& report : kit_reading_diagnostics().Kept()) {
            // Other severities and streams are ignored, so a case without an expected error may
            // still report something else.
            if (report.severity == Kit_Severity::Error && report.stream == "product structure")
                errors.push_back(report.message);
        }
        if (c.error == nullptr) {
            // The text after the check is evaluated only when it fails, and then the list has an
            // entry, so front() is not called on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            // The whole list is compared, so the error has to be said once and not again for each
            // link.
            EXPECT_EQ(errors, std::vector<std::string>{
                                  "the product structure of /d/Top.CATProduct did not read: " +
                                  std::string(c.error)});
        }
    }
    kit_reading_diagnostics().Clear();
}

TEST(DocumentTree, FirstFlaggedEntryIsTheRootObject)
{
    SpecObjectStore store;
    // The four objects are numbered 2 to 5, so 3 and 5 below are the second and the fourth one
    // added.
    for (int i = 0; i < 4; ++i) store.Add();
    g5r_SpecObject* third = nullptr;
    g5r_spec_get_object(third, 3);
    ASSERT_NE(third, nullptr);
    third->flagByte = 4;
    g5r_SpecObject* fifth = nullptr;
    g5r_spec_get_object(fifth, 5);
    // A second candidate with one more bit set. It comes later in the order, so the search must
    // stop at object 3.
    fifth->flagByte = 4 | 1;
    // Neither a valid number nor a likely default, so the check shows that the function wrote the
    // result.
    std::int32_t id = -7;
    EXPECT_EQ(g5r_find_first_flagged_entry(id), 0);
    EXPECT_EQ(id, 3);
}

}  // namespace

namespace {

// root (key R, placed nowhere) with children A and B; B has child C.
struct NamedTree {
    // The tree is registered in two places, as the product tree and as the current tree, and the
    // queries take no tree argument. Only one such object can therefore be alive at a time.
    g5r_ProductTree* tree = new g5r_ProductTree(new V5_Component());
    NamedTree()
    {
        g5r_product_read_state().reset();
        tree->value->keyName = "R";
        tree->value->linkPath = "D:/asm/Top.CATProduct";
        for (const char* key : {"A", "B"}) {
            auto* child = new g5r_ProductTree(new V5_Component());
            child->value->keyName = key;
            child->value->instanceName = std::string(key) + ".1";
            tree->push(child);
        }
        auto* c = new g5r_ProductTree(new V5_Component());
        c->value->keyName = "C";
        tree->get_child(1)->push(c);
        g5r_set_product_tree(tree);
        g5r_asm_set_current_tree(tree);
    }
    ~NamedTree()
    {
        // The queries must not find the tree once it is freed. The last check of the test, made
        // after the loop, gets an empty root name and so relies on this cleanup.
        g5r_asm_free_product_tree(tree);
        g5r_product_read_state().reset();
    }
};

TEST(ProductTreeQueries, NameKeyedQueriesWalkTheTreeWithOrWithoutTheCache)
{
    for (const bool cached : {false, true}) {
        NamedTree named;
        std::string root;
        // Both calls hand back the root's key, but only the first fills the cache. Everything
        // below is then expected to be the same on both passes.
        if (cached)
            g5r_asm_reset_name_cache(root);
        else
            g5r_asm_get_root_name(root);
        EXPECT_EQ(root, "R");
        EXPECT_EQ(g5r_asm_get_component_child_count_by_name("R"), 2);
        EXPECT_EQ(g5r_asm_get_component_child_count_by_name("b"), 1);  // keys ignore case
        EXPECT_EQ(g5r_asm_get_component_child_count_by_name(""), 0);
        EXPECT_EQ(g5r_asm_get_component_child_count_by_name("nope"), 0);
        std::string name;
        g5r_asm_get_component_name_by_index(name, "B", 0);
        EXPECT_EQ(name, "C");
        // B has one child, so index 3 is out of range. The text must be emptied, not left at "C"
        // from the call before.
        g5r_asm_get_component_name_by_index(name, "B", 3);
        EXPECT_EQ(name, "");
        g5r_asm_get_component_instance_name(name, "A");
        EXPECT_EQ(name, "A.1");
        std::map<std::string, g5r_ProductTree*> map;
        g5r_asm_fill_node_map(map);
        // One entry for each of the keys R, A, B and C, whatever their depth.
        EXPECT_EQ(map.size(), 4u);
        EXPECT_EQ(map["C"], named.tree->get_child(1)->get_child(0));
        // The argument need not name a node: "x" gives the root's path, while an empty text gives
        // nothing. The path comes back with backslashes although it was stored with forward
        // slashes.
        EXPECT_EQ(g5r_asm_get_root_link_path("x"), "D:\\asm\\Top.CATProduct");
        EXPECT_EQ(g5r_asm_get_root_link_path(""), "");
        // The root gets the identity placement when it has none.
        int status = 0;
        EXPECT_EQ(named.tree->value->GetTransfo(status), nullptr);
        // Called for its effect: this getter changes the tree by storing a placement on the root.
        g5r_asm_get_root_transfo("x");
        EXPECT_NE(named.tree->value->GetTransfo(status), nullptr);
        // The cached pass must drop its entries while the tree still exists, since the tree is
        // freed at the end of the loop body.
        g5r_asm_free_name_cache();
    }
    std::string none;
    g5r_asm_get_root_name(none);
    EXPECT_EQ(none, "");
}

}  // namespace
