// The document read of a product: the container component of the file,
// holding the product's prototype, whose children are instances of the
// documents it links. The links are the document references the product
// stores; each is looked for through the path resolver only, checked
// against the identifier the link gives, and a link whose document is not
// found stays in the tree as a missing component, never read.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/assembly/g5r_kin_drivers.h"
#include "kit/assembly/g5r_scene_apply.h"
#include "kit/assembly/g5r_scene_reading.h"
#include "kit/assembly/g5r_scenes.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_preview.h"
#include "kit/base/kit_properties.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/fdt/g5r_fdt_assembly_connectors.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/features/g5r_relations.h"
#include "kit/features/g5r_spec_params.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_material.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_reading_session.h"
#include "kit/product/g5r_component_data.h"
#include "kit/product/g5r_document_tree.h"
#include "kit/product/g5r_instance_readers.h"
#include "kit/product/g5r_linked_documents.h"
#include "kit/product/g5r_product_paths.h"
#include "kit/product/g5r_product_tree_queries.h"
#include "kit/product/g5r_representations.h"
#include "kit/product/g5r_spec_access.h"
#include "kit/properties/g5r_extensions.h"
#include "kit/records/st_record_tables.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_links.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_path_resolver.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_v5_state.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "kit/v5_reader/g5r_component_attributes.h"
#include "kit/v5_reader/g5r_read_session.h"

namespace {

namespace fs = std::filesystem;

// Products nest products; deeper nesting (or a product that links itself
// through others) is cut and reported.
constexpr int kMaxProductDepth = 16;
constexpr std::size_t kMaxLinks = 4096;
constexpr std::int32_t kKindProduct = 1;
constexpr std::int32_t kLastV5Kind = 13;
constexpr std::int32_t kKindTessellated = 4;
constexpr std::int32_t kKindNavRep = 12;
constexpr int kSpecKindProduct = 2;

bool IsLinkedDocument(const std::string& name)
{
    const std::int32_t kind = g5r_file_type_from_name(name);
    return kind >= 1 && kind <= kLastV5Kind;
}

// The folders the session searches for linked documents (none when the read
// options turn the search off).
std::vector<std::string> SearchFolders()
{
    std::vector<std::string> searchFolders;
    if (Kit_ReadOptions::Get(&Kit_ReadOptions::searchLinkedDocuments, std::uint8_t{1}) != 1)
        return searchFolders;
    if (Kit_API* api = Kit_API::GetInstance()) {
        Kit_tab<Kit_string> folders;
        Kit_tab<std::uint8_t> flags;
        api->GetSearchDirectories(folders, flags);
        for (std::uint32_t i = 0; i < folders.size(); ++i)
            searchFolders.push_back(folders[i].c_str());
    }
    return searchFolders;
}

// A parameter's name and value as the host takes texts (UTF-8): through the
// wide form, as the narrow one hands out the file's own bytes.
bool ParameterText(const g5r_SpecObject* parameter, std::string& name, std::string& value)
{
    int status = -1;
    Kit_string nameText, valueText, typeText;
    g5r_spec_parameter_to_text(status, parameter, nameText, valueText, typeText);
    name = nameText.c_str();
    value = valueText.c_str();
    return status == 0;
}

// The V5 documents of the link table, in reference order, without repeats.
std::vector<g5r_DocumentRef> LinkedDocuments(
    const std::map<std::int32_t, g5r_DocumentRef>& references)
{
    std::vector<g5r_DocumentRef> links;
    std::set<std::string> seen;
    for (const auto& [number, reference] : references) {
        // Link 0 is the document itself.
        if (number == 0) continue;
        if (!IsLinkedDocument(reference.name) || !seen.insert(reference.name).second) continue;
        if (links.size() >= kMaxLinks) break;
        links.push_back(reference);
    }
    return links;
}

// The folder a product was saved in: that of its own link (link 0) when
// that names a product.
std::string SavedFolder(const std::map<std::int32_t, g5r_DocumentRef>& references)
{
    const auto self = references.find(0);
    if (self == references.end() || g5r_file_type_from_name(self->second.name) != kKindProduct)
        return {};
    const std::size_t slash = self->second.name.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : self->second.name.substr(0, slash + 1);
}

// What a V5 document found for a link tells of it: whether it is the one
// the link names (the link's identifier is that of one of the document's
// containers: its product container for the document itself, others for
// what in it the product points at; a document that does not tell, with
// no container table, is taken), and its own identifier.
struct DocumentIdentity {
    bool holds = true;
    Kit_UUID own;
};

DocumentIdentity IdentityOf(const std::string& path, const Kit_UUID& uuid)
{
    DocumentIdentity identity;
    g5r_reader_free_paths();
    g5r_doc_context_create();
    if (g5r_doc_file_open(path) == 0 && g5r_container_open(g5r_doc_file(), g5r_kOpenFile) == 0 &&
        g5r_v4_part_get() != nullptr) {
        identity.holds = g5r_v4_entity_of(g5r_link_uuid_bytes(uuid)) >= 0;
        identity.own = g5r_doc_get_uuid();
    }
    g5r_reader_free_paths();
    return identity;
}

bool DocumentHolds(const std::string& path, const Kit_UUID& uuid)
{
    return IdentityOf(path, uuid).holds;
}

bool AdoptsDocuments()
{
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    return options != nullptr && options->adoptDocumentUuid != 0;
}

// A document found under a link's name that does not hold the link's
// identifier, taken all the same as the read options ask: said.
void ReportAdopted(const std::string& linkPath, const std::string& found)
{
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "product structure", 0, -1,
                                     "linked document " + linkPath + ": " + found +
                                         " does not hold the link's identifier; taken in its "
                                         "place, as the read options adopt such documents");
}

// The document a link stands for: a tessellated copy cached in a CATTemp
// folder is looked for as the document it was made from, when the link
// table names that.
g5r_DocumentRef LinkedDocument(const g5r_DocumentRef& link,
                               const std::map<std::int32_t, g5r_DocumentRef>& references)
{
    const std::int32_t kind = g5r_file_type_from_name(link.name);
    if (kind != kKindTessellated && kind != kKindNavRep) return link;
    std::vector<std::string> names;
    for (const auto& [number, reference] : references) names.push_back(reference.name);
    const std::string source = g5r_cattemp_source(link.name, names);
    if (source.empty()) return link;
    for (const auto& [number, reference] : references) {
        std::string name = reference.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        if (name == source) return reference;
    }
    return link;
}

// The last part of a stored (Windows) path, for display only: a form the
// resolver refuses keeps its name but is never opened.
std::string DisplayName(const std::string& stored)
{
    const std::string name = stored.substr(stored.find_last_of("/\\:") + 1);
    return name.empty() || name == "." || name == ".." ? std::string("?") : name;
}

Kit_string Stem(const std::string& stored)
{
    return Kit_string(fs::path(DisplayName(stored)).stem().string().c_str());
}

void SetAttribute(const Kit_Component& component, const char* key, const Kit_Val& value)
{
    if (component.GetInfo()) component.GetInfo()->SetValue(Kit_string(key), value);
}

// The link table of the document at path (empty when it does not open).
std::map<std::int32_t, g5r_DocumentRef> LinkTable(const std::string& path)
{
    std::map<std::int32_t, g5r_DocumentRef> references;
    if (path.empty()) return references;
    g5r_reader_free_paths();
    g5r_doc_context_create();
    if (g5r_doc_file_open(path) == 0 && g5r_container_open(g5r_doc_file(), g5r_kOpenFile) == 0)
        g5r_load_doc_links(references);
    g5r_reader_free_paths();
    return references;
}

// The identifier the walked tree gives the document a link names: that of
// the first node linking it.
Kit_UUID LinkedUuid(const std::string& linkPath)
{
    g5r_ProductTree* tree = g5r_get_product_tree();
    std::string path = linkPath;
    const g5r_ProductTree* node =
        tree != nullptr ? tree->Visit(g5r_match_link_path, &path, false) : nullptr;
    return node != nullptr && node->value != nullptr ? node->value->documentUuid : Kit_UUID();
}

// The documents of the structure walk, opened as a product's are above:
// the file the walk resolved when it is a local one, else the link looked
// for from the opened document's folder and the search folders.
class WalkFiles final : public g5r_DocumentFiles {
public:
    WalkFiles(std::string rootFolder, std::vector<std::string> searchFolders)
        : rootFolder_(std::move(rootFolder)), searchFolders_(std::move(searchFolders))
    {
    }

    // The linked document as the import finds it: from the folders of the
    // document that links it (where it stands, where it was saved), the
    // opened one's and the search folders, a namesake that does not hold
    // the link's identifier passed over.
    int Read(const std::string& linkPath, const std::string& filePath, std::string& opened) override
    {
        const std::vector<std::string>& open = g5r_product_read_state().openDocuments;
        const std::string linking = open.empty() ? std::string() : open.back();
        g5r_LinkSearch where;
        where.savedFolder = SavedFolder(LinkTable(linking));
        where.documentFolder =
            linking.empty() ? rootFolder_ : fs::path(linking).parent_path().string();
        where.rootFolder = rootFolder_;
        where.searchFolders = searchFolders_;
        const Kit_UUID uuid = LinkedUuid(linkPath);
        const auto isLinked = [&uuid](const std::string& candidate) {
            return uuid.IsNull() || DocumentHolds(candidate, uuid);
        };
        adopted = false;
        // The linked document's own model tables, freed with it.
        st_free_current_model_tables();
        st_current_model_tables(true);
        const g5r_LinkSearchResult search = g5r_search_linked_document(linkPath, where, isLinked);
        std::string path = search.found;
        if (path.empty() && !filePath.empty() && filePath != linkPath)
            path = g5r_search_linked_document(filePath, where, isLinked).found;
        if (path.empty() && !search.refused.empty() && AdoptsDocuments()) {
            path = search.refused;
            adopted = true;
            ReportAdopted(linkPath, path);
        }
        if (path.empty() || !Open(path)) return 1;
        g5r_doc_set_path(path);
        g5r_doc_detect_file_type();
        g5r_check_last_save_version();
        g5r_probe_document_file(path);
        // Its piping or tubing data (a product's), for the walk to link its
        // node to.
        g5r_spec_extensions_load();
        opened = path;
        return 0;
    }

    void Close() override
    {
        st_free_current_model_tables();
        g5r_reader_free_paths();
    }

    void Refused(const std::string& linkPath, const std::string& why) override
    {
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "product structure", 0, -1,
                                         linkPath + ": " + why + "; not read again");
    }

    // The document made current, its link table as the spec layer's
    // document references.
    static bool Open(const std::string& path)
    {
        g5r_reader_free_paths();
        g5r_doc_context_create();
        if (g5r_doc_file_open(path) != 0 ||
            g5r_container_open(g5r_doc_file(), g5r_kOpenFile) != 0) {
            g5r_reader_free_paths();
            return false;
        }
        std::map<std::int32_t, g5r_DocumentRef> references;
        g5r_load_doc_links(references);
        for (const auto& [number, reference] : references)
            g5r_docref_set(number, reference.name, reference.uuid);
        g5r_doc_build_stream_sets(1);
        return true;
    }

private:
    std::string rootFolder_;
    std::vector<std::string> searchFolders_;
};

// The product tree of the opened document, walked level by level through
// the products it links (its parts are loaded by the builder below, once).
// What the walk found that the import does not bring is reported; the tree
// lives for the read.
bool WalkProductStructure(const std::string& path, const std::vector<std::string>& searchFolders)
{
    g5r_ProductReadState& state = g5r_product_read_state();
    state.reset();
    g5r_asm_component_map_create();
    g5r_asm_root_path_create();
    const std::string folder = fs::path(path).parent_path().string();
    g5r_asm_set_root_path("", folder.empty() ? std::string() : folder + "/");
    state.parameterText = ParameterText;
    auto* tree = new g5r_ProductTree(new V5_Component());
    g5r_set_product_tree(tree);
    g5r_asm_set_current_tree(tree);
    WalkFiles files(folder, searchFolders);
    files.skipLinkedParts = 1;
    int status = 1;
    if (WalkFiles::Open(path)) {
        // The scenes of the product, read from its own container before its
        // structure; the scene reader keeps the product read state as it is.
        const int selected = g5r_spec_select_main_reader(kSpecKindProduct);
        g5r_scene_set_current(-1);
        if (selected == 0) g5r_scene_read_all(path);
        // Its piping or tubing data, for the walk to link its components to,
        // as a linked product's read loads its own.
        g5r_doc_set_path(path);
        g5r_doc_detect_file_type();
        g5r_spec_extensions_load();
        // The walk makes each document it reads the current file; the
        // conversion that follows reads the opened one.
        const Kit_string opened = kit_current_file_name();
        status = g5r_asm_read_document_tree(path, path, tree, &files, "");
        kit_set_current_file_name(opened);
    }
    g5r_reader_free_paths();
    int components = 0;
    std::vector<std::string> removed;
    tree->visit([&](V5_Component** slot) {
        if (*slot == nullptr) return;
        ++components;
        const std::string& link = (*slot)->linkPath;
        const std::string suffix = g5r_kRemovedFileSuffix;
        if (link.size() > suffix.size() &&
            link.compare(link.size() - suffix.size(), suffix.size(), suffix) == 0)
            removed.push_back((*slot)->instanceName + " (" + (*slot)->referenceProductName + ")");
    });
    // The builder below says which linked documents are missing; the walk
    // adds what only it sees.
    if (status != 0)
        kit_reading_diagnostics().Report(
            Kit_Severity::Warning, "product structure", 0, -1,
            "the product structure of " + path + " did not read whole (" +
                std::to_string(components) + " components, " +
                std::to_string(state.documentsCounter) + " documents met)");
    for (const std::string& name : removed)
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "product structure", 0, -1,
                                         "removed document in the product: " + name);
    return status == 0;
}

// The linked sub-products of the walked tree, in pre-order, each with its
// component's pre-order number (the opened product is 0): the file of each,
// where it is, and the number. A key met again (a tree that loops back) is
// not walked twice, and the walk is bounded.
std::vector<std::pair<std::string, int>> LinkedProducts(const std::string& path)
{
    std::vector<std::pair<std::string, int>> products;
    std::string rootKey;
    g5r_asm_get_root_name(rootKey);
    if (rootKey.empty()) return products;
    constexpr int kMaxComponents = 1 << 20;
    std::vector<std::pair<std::string, int>> stack{{rootKey, 0}};
    std::set<std::string> met{rootKey};
    int index = 0;
    while (!stack.empty() && index < kMaxComponents) {
        auto& [key, next] = stack.back();
        if (next >= g5r_asm_get_component_child_count_by_name(key)) {
            stack.pop_back();
            continue;
        }
        std::string childKey;
        g5r_asm_get_component_name_by_index(childKey, key, next++);
        if (childKey.empty() || !met.insert(childKey).second) continue;
        ++index;
        g5r_ComponentData data;
        if (g5r_asm_convert_component(childKey, data) &&
            g5r_file_type_from_name(data.linkPath) == kKindProduct) {
            std::string document;
            for (const std::string& candidate : {data.filePath, data.linkPath}) {
                std::error_code error;
                if (document.empty() && !candidate.empty() && fs::is_regular_file(candidate, error))
                    document = candidate;
            }
            if (!document.empty() && !g5r_product_same_no_case(g5r_product_path::Slashes(document),
                                                               g5r_product_path::Slashes(path)))
                products.emplace_back(document, index);
        }
        stack.emplace_back(childKey, 0);
    }
    return products;
}

// The current product document made ready for the annotation readers: its
// kind known, its product stream's reader selected.
bool SelectProduct(const std::string& path)
{
    g5r_doc_set_path(path);
    g5r_doc_detect_file_type();
    return g5r_spec_select_main_reader(kSpecKindProduct) == 0;
}

// What the linked sub-products add to the product once its structure is
// walked (the components' pre-order numbers need the whole tree): their
// kinematics mechanisms, and the connectors their annotation sets reach,
// each read with the number of the sub-product's component. Reading them
// while the walk goes level by level would number the components of a
// tree not yet whole. The opened product's own come first: its mechanisms
// are component 0's, and its annotation sets (which the conversion of its
// document reads too, once) start the connector list.
void ReadLinkedProductData(const std::string& path)
{
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    if (options == nullptr) return;
    const bool kinematics = options->skipKinematics == 0;
    const bool sets = options->skipAnnotationSetStatus == 0;
    if (!kinematics && !sets) return;
    if (kinematics && WalkFiles::Open(path)) g5r_kin_read_product_kinematics(0);
    g5r_reader_free_paths();
    const std::vector<std::pair<std::string, int>> products = LinkedProducts(path);
    if (sets && !products.empty() && options->skipFdt == 0) {
        const std::int32_t opened = 0;
        if (WalkFiles::Open(path) && SelectProduct(path)) g5r_fdt_read_part_sets(&opened);
        g5r_reader_free_paths();
    }
    // The keys of the opened product's annotations stay its own.
    const int fileIndex = g5r_fdt_globals().fileIndex;
    for (const auto& [document, index] : products) {
        if (WalkFiles::Open(document)) {
            if (kinematics) g5r_kin_read_mechanisms(index);
            if (sets && SelectProduct(document)) g5r_fdt_read_part_sets_status(&index);
        }
        g5r_reader_free_paths();
    }
    g5r_fdt_globals().fileIndex = fileIndex;
}

void FreeProductStructure()
{
    g5r_free_read_session();
    g5r_asm_component_map_free();
    g5r_product_read_state().reset();
}

// The opened product's description rows from its record in the walked
// product tree; false when the tree has no named root product.
bool AddRootDescription(Kit_Component& component)
{
    std::string rootKey;
    g5r_asm_get_root_name(rootKey);
    g5r_ComponentData data;
    if (!g5r_asm_convert_component(rootKey, data) || data.referenceProductName.empty() ||
        data.labels.empty())
        return false;
    for (std::size_t i = 0; i < data.labels.size() && i < data.values.size(); ++i)
        component.AddMetaData(Kit_MetaData::CreateProperty(Kit_string("STRING"),
                                                           Kit_string(data.labels[i].c_str()),
                                                           Kit_string(data.values[i].c_str())));
    return true;
}

}  // namespace

// Builds the prototype of one product and, below it, instances of what it
// links; prototypes already built are shared.
class g5r_ProductBuilder {
public:
    g5r_ProductBuilder(g5r_ReaderData& data, Kit_MainDoc& document, const std::string& opened)
        : data_(data),
          document_(document),
          searchFolders_(SearchFolders()),
          rootFolder_(fs::path(opened).parent_path().string())
    {
    }

    Kit_SmartPtr<Kit_Component> Prototype(const std::string& path, int depth)
    {
        const auto known = prototypes_.find(path);
        if (known != prototypes_.end()) return known->second;
        Kit_SmartPtr<Kit_Component> prototype = document_.CreatePrototypeComponent(
            Kit_string(path.c_str()), Stem(path), g5r_kV5ReaderSlot);
        if (!prototype) return prototype;
        prototypes_[path] = prototype;
        const std::int32_t kind = g5r_file_type_from_name(path);
        SetAttribute(*prototype, "FileType", Kit_Val(kind));
        if (depth == 0) SetAttribute(*prototype, "V5IsRoot", Kit_Val(char(1)));
        // The tree keeps a component whose file cannot be loaded; the
        // reason is not dropped.
        if (const int status = data_.LoadComponentDocument(prototype); status != 0) {
            kit_reading_diagnostics().Report(
                Kit_Severity::Warning, "product structure", 0, -1,
                "linked document " + path + " not loaded (status " + std::to_string(status) + ")");
        }
        if (kind == kKindProduct) {
            // Its instances are the children of its node in the walked
            // tree; a product the walk did not read lists its link table.
            if (walked_ != nullptr && (depth == 0 || !nextKey_.empty()))
                WalkedLinks(*prototype, path, depth);
            else
                AddLinks(*prototype, path, depth);
        }
        // The same document found under another path (a copy of it) with
        // the same instances below is one prototype.
        Kit_SmartPtr<Kit_Component> shared;
        if (g5r_find_shared_prototype(*prototype, shared, cache_, 0) && shared) {
            prototypes_[path] = shared;
            return shared;
        }
        cache_.Add(prototype);
        data_.RegisterComponentUuid(prototype);
        return prototype;
    }

    // The instances of the product come from the product tree the walk
    // read: each child of the tree node that stands for the product.
    struct Walked {
        CatiaV5Reader* reader = nullptr;
        g5r_PrototypeCache* cache = nullptr;
        std::int32_t sceneIndex = -1;
    };
    void UseWalk(const Walked* walked) { walked_ = walked; }

    // The document whose tree nodes are being turned into components, and
    // where its links are looked for.
    const std::string& CurrentDocument() const { return documents_.back().path; }

    // A child node of the current document that links a document: the
    // instance of that document's prototype, its own instances taken from
    // the node linkKey. Null when the link is refused.
    Kit_SmartPtr<Kit_Component> WalkedLink(const std::string& linkKey,
                                           const g5r_ComponentData& link,
                                           const g5r_ComponentData& instance, bool placed)
    {
        nextKey_ = linkKey;
        nextDescription_ = &link;
        const Kit_SmartPtr<Kit_Component> placedInstance =
            AddInstance(documents_.back().where, static_cast<int>(documents_.size()) - 1,
                        {link.linkPath, link.documentUuid, instance.instanceName, instance.position,
                         placed, link.loadStatus});
        nextKey_.clear();
        nextDescription_ = nullptr;
        return placedInstance;
    }

    // A product kept in the current document: one prototype per product
    // (by its name, unique in a document), whose instances hang below it.
    Kit_SmartPtr<Kit_Component> InDocumentProduct(const g5r_ComponentData& data,
                                                  const V5_Component* node, bool& fresh)
    {
        fresh = false;
        const std::string& path = CurrentDocument();
        std::string name = data.referenceProductName;
        for (const std::string* other : {node != nullptr ? &node->name : nullptr,
                                         node != nullptr ? &node->partNumber : nullptr})
            if (name.empty() && other != nullptr) name = *other;
        const auto slot = std::make_pair(path, name);
        if (!name.empty()) {
            const auto known = inDocument_.find(slot);
            if (known != inDocument_.end()) return known->second;
        } else {
            name = data.instanceName;
        }
        Kit_SmartPtr<Kit_Component> prototype = document_.CreatePrototypeComponent(
            Kit_string(path.c_str()), Kit_string(name.c_str()), g5r_kV5ReaderSlot);
        if (!prototype) return prototype;
        SetAttribute(*prototype, "FileType", Kit_Val(kKindProduct));
        SetAttribute(*prototype, "V5InDocument", Kit_Val(1));
        g5r_ComponentData described = data;
        if (!described.values.empty() && described.values[0].empty()) described.values[0] = name;
        AddRows(*prototype, described);
        if (!slot.second.empty()) inDocument_[slot] = prototype;
        fresh = true;
        return prototype;
    }

    // The opened document's prototype, its instances from the walk.
    Kit_SmartPtr<Kit_Component> Top(const std::string& path, const std::string& rootKey)
    {
        nextKey_ = rootKey;
        const Kit_SmartPtr<Kit_Component> top = Prototype(path, 0);
        nextKey_.clear();
        return top;
    }

    // The walk's instance values on a component built from a tree node.
    static void SetWalkedAttributes(Kit_Component& placed, const g5r_ComponentData& data,
                                    const V5_Component* node, bool hasPlacement)
    {
        g5r_InstanceValues values;
        const g5r_ComponentGraphics* graphics = node != nullptr ? node->Graphics() : nullptr;
        // 0 is a hidden component; 255 one that never said.
        values.blankedStatus = graphics != nullptr && graphics->shown == 0 ? 1 : 0;
        values.activation = graphics != nullptr ? graphics->activated : 1;
        values.colour = data.colour;
        values.specId = data.objectId;
        if (data.objectId > 0) values.electricalId = data.objectId;
        values.partNumber = Kit_string(data.referenceProductName.c_str());
        // The material the product applies to the component.
        if (node != nullptr) {
            values.infoObject = g5r_asm_get_component_material_by_name(node->keyName);
        }
        g5r_set_instance_attributes(placed, values);
        SetAttribute(placed, "V5Placed", Kit_Val(hasPlacement ? 1 : 0));
        SetAttribute(placed, "V5InstanceName", Kit_Val(Kit_string(data.instanceName.c_str())));
        if (node == nullptr) return;
        for (const std::unique_ptr<g5r_Representation>& representation : node->Representations()) {
            if (!representation || representation->isDefault == 0) continue;
            SetAttribute(
                placed, "V5NameManageRep",
                Kit_Val(representation->name.IsNull() ? Kit_string("") : representation->name));
            SetAttribute(placed, "V5DefaultRep", Kit_Val(char(representation->isDefault)));
            SetAttribute(placed, "V5ActivatedRep", Kit_Val(char(representation->isActivated)));
            break;
        }
    }

    Kit_MainDoc& Document() { return document_; }

    // Whether the prototype is met for the first time: only then does it
    // take the welds and representations of the component that built it
    // (a prototype shared by its document already has them).
    bool FirstSideData(const Kit_Component& prototype) { return sided_.insert(&prototype).second; }

private:
    struct Place {
        std::string path;
        g5r_LinkSearch where;
    };

    static void AddRows(Kit_Component& component, const g5r_ComponentData& data)
    {
        for (std::size_t i = 0; i < data.labels.size() && i < data.values.size(); ++i)
            component.AddMetaData(Kit_MetaData::CreateProperty(Kit_string("STRING"),
                                                               Kit_string(data.labels[i].c_str()),
                                                               Kit_string(data.values[i].c_str())));
    }

    // The children of the tree node of the product at path, each turned
    // into a component by the reader and put below the product.
    void WalkedLinks(Kit_Component& product, const std::string& path, int depth)
    {
        const std::string key = nextKey_;
        const g5r_ComponentData* description = nextDescription_;
        nextKey_.clear();
        nextDescription_ = nullptr;
        if (depth >= kMaxProductDepth || !open_.insert(path).second) {
            kit_reading_diagnostics().Report(
                Kit_Severity::Warning, "product structure", 0, -1,
                "products nested too deep or in a cycle at " + path + "; its links are left out");
            return;
        }
        if (depth == 0)
            AddRootDescription(product);
        else if (description != nullptr)
            AddRows(product, *description);
        Place place;
        place.path = path;
        place.where.savedFolder = SavedFolder(LinkTable(path));
        place.where.documentFolder = fs::path(path).parent_path().string();
        place.where.rootFolder = rootFolder_;
        place.where.searchFolders = searchFolders_;
        documents_.push_back(place);
        const int count = key.empty() ? 0 : g5r_asm_get_component_child_count_by_name(key);
        for (int i = 0; i < count; ++i) {
            std::string child;
            g5r_asm_get_component_name_by_index(child, key, i);
            Kit_SmartPtr<Kit_Component> built;
            walked_->reader->ReadProductComponent(Kit_string(child.c_str()), document_, built,
                                                  Kit_string(""), walked_->sceneIndex,
                                                  *walked_->cache, 0);
            if (built) product.AddChild(built);
        }
        documents_.pop_back();
        open_.erase(path);
    }

    void AddLinks(Kit_Component& product, const std::string& path, int depth)
    {
        if (depth >= kMaxProductDepth || !open_.insert(path).second) {
            kit_reading_diagnostics().Report(
                Kit_Severity::Warning, "product structure", 0, -1,
                "products nested too deep or in a cycle at " + path + "; its links are left out");
            return;
        }
        const std::map<std::int32_t, g5r_DocumentRef> references = LinkTable(path);
        g5r_LinkSearch where;
        where.savedFolder = SavedFolder(references);
        where.documentFolder = fs::path(path).parent_path().string();
        where.rootFolder = rootFolder_;
        where.searchFolders = searchFolders_;
        // A product whose structure the walk could not read lists its link
        // table: one unplaced instance per linked document.
        if (depth == 0) AddRootDescription(product);
        for (const g5r_DocumentRef& listed : LinkedDocuments(references)) {
            const g5r_DocumentRef link = LinkedDocument(listed, references);
            const Kit_SmartPtr<Kit_Component> placed = AddInstance(
                where, depth,
                {link.name, link.uuid, Stem(listed.name).c_str(), Kit_transfo(), false});
            if (placed) product.AddChild(placed);
        }
        open_.erase(path);
    }

    struct Link {
        std::string name;  // the stored path of the linked document
        Kit_UUID uuid;     // of the linked document, null when the link has none
        std::string instanceName;
        Kit_transfo placement;
        bool placed = false;
        // What the walk found checking the document's identifier.
        std::int32_t loadStatus = 0;
    };

    // What the document at path tells of the identifier (asked once).
    const DocumentIdentity& Identity(const std::string& path, const Kit_UUID& uuid)
    {
        const auto key = std::make_pair(path, uuid);
        const auto known = identities_.find(key);
        if (known != identities_.end()) return known->second;
        return identities_[key] = IdentityOf(path, uuid);
    }

    Kit_SmartPtr<Kit_Component> AddInstance(const g5r_LinkSearch& where, int depth,
                                            const Link& link)
    {
        // A document found under the link's name that stores another
        // identifier is some other document (a copy, an older one, a
        // namesake): the search goes on past it, and it is never read.
        const auto isLinked = [this, &link](const std::string& candidate) {
            return link.uuid.IsNull() || Identity(candidate, link.uuid).holds;
        };
        const g5r_LinkSearchResult search = g5r_search_linked_document(link.name, where, isLinked);
        std::string found = search.found;
        const bool adopted = found.empty() && !search.refused.empty() && AdoptsDocuments();
        if (adopted) {
            found = search.refused;
            ReportAdopted(link.name, found);
        }
        if (open_.count(found) != 0) {
            // A product inside itself would hold itself for ever.
            kit_reading_diagnostics().Report(Kit_Severity::Warning, "product structure", 0, -1,
                                             "a product links itself: " + link.name);
            kit_reading_diagnostics().AddInstanceLeftOut("a product links itself: " + link.name);
            return {};
        }
        Kit_SmartPtr<Kit_Component> linked =
            !found.empty() ? Prototype(found, depth + 1) : Missing(where, link, search.refused);
        // A document read with no identifier to check on either side, or
        // adopted, says so.
        if (linked && !found.empty()) {
            const bool unchecked = link.loadStatus != 0 || adopted || link.uuid.IsNull() ||
                                   Identity(found, link.uuid).own.IsNull();
            if (unchecked)
                SetAttribute(
                    *linked, "V5FileUuidMismatch",
                    Kit_Val(link.loadStatus != 0 ? link.loadStatus
                                                 : static_cast<int>(kitWarningUuidMismatch)));
        }
        const Kit_string instanceName =
            link.instanceName.empty() ? Stem(link.name) : Kit_string(link.instanceName.c_str());
        Kit_SmartPtr<Kit_Component> instance =
            document_.CreateInstanceComponent(linked, instanceName, link.placement);
        if (!instance) return instance;
        SetAttribute(*instance, "V5LinkedDocument", Kit_Val(Kit_string(link.name.c_str())));
        SetAttribute(*instance, "V5LinkFound", Kit_Val(found.empty() ? 0 : 1));
        SetAttribute(*instance, "V5Placed", Kit_Val(link.placed ? 1 : 0));
        return instance;
    }

    // A linked document that is not found: a prototype named where it
    // would have been, which is never read (a document there, if any, is
    // another one). Each such document is said once, with its reason.
    Kit_SmartPtr<Kit_Component> Missing(const g5r_LinkSearch& where, const Link& link,
                                        const std::string& refused)
    {
        const std::string name = DisplayName(link.name);
        const std::string at = (fs::path(where.documentFolder) / name).string();
        const auto known = missing_.find(at);
        if (known != missing_.end()) return known->second;
        std::string text = name;
        std::string message = "linked document not found: " + link.name;
        if (!refused.empty()) {
            text += " (" + refused + " is another document)";
            message = "linked document " + link.name + " not found: " + refused +
                      " is another document (the link's identifier is none of its own)";
        }
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "product structure", 0, -1,
                                         message);
        kit_reading_diagnostics().AddLinkedDocumentMissing(text);
        Kit_SmartPtr<Kit_Component> prototype = document_.CreatePrototypeComponent(
            Kit_string(at.c_str()), Stem(link.name), g5r_kV5ReaderSlot);
        if (prototype) {
            SetAttribute(*prototype, "FileType", Kit_Val(g5r_file_type_from_name(link.name)));
            SetAttribute(*prototype, "V5LinkFound", Kit_Val(0));
            // Read all the same, it refuses any document but the linked one.
            if (!link.uuid.IsNull() && prototype->GetInfo())
                prototype->GetInfo()->SetUuid(link.uuid);
            missing_[at] = prototype;
        }
        return prototype;
    }

    g5r_ReaderData& data_;
    Kit_MainDoc& document_;
    std::vector<std::string> searchFolders_;
    std::string rootFolder_;
    std::map<std::string, Kit_SmartPtr<Kit_Component>> prototypes_;
    std::map<std::string, Kit_SmartPtr<Kit_Component>> missing_;
    std::map<std::pair<std::string, Kit_UUID>, DocumentIdentity> identities_;
    g5r_PrototypeCache cache_;
    std::set<std::string> open_;
    const Walked* walked_ = nullptr;
    std::vector<Place> documents_;
    std::string nextKey_;
    const g5r_ComponentData* nextDescription_ = nullptr;
    std::map<std::pair<std::string, std::string>, Kit_SmartPtr<Kit_Component>> inDocument_;
    std::set<const Kit_Component*> sided_;
};

namespace {

bool SameDocument(const std::string& a, const std::string& b)
{
    return g5r_product_same_no_case(g5r_product_path::Slashes(a), g5r_product_path::Slashes(b));
}

// Whether the node stands for nothing the import can bring: an instance
// left pointing at the document being read, with nothing below it (or only
// such a node), that takes no product of the document as its reference (a
// reference the document's link table does not hold).
bool NamesNoDocument(const std::string& key, const std::string& path, int depth)
{
    const g5r_ProductTree* node = g5r_asm_find_node(g5r_get_product_tree(), key);
    if (node == nullptr || node->value == nullptr || depth > kMaxProductDepth) return false;
    const V5_Component& component = *node->value;
    if (component.isAssembly == 1 ||
        (!component.linkPath.empty() && !SameDocument(component.linkPath, path)))
        return false;
    const int children = g5r_asm_get_component_child_count_by_name(key);
    if (children == 0) return true;
    std::string child;
    if (children == 1) g5r_asm_get_component_name_by_index(child, key, 0);
    return children == 1 && NamesNoDocument(child, path, depth + 1);
}

// Whether the walked tree of the opened document can be read whole: each
// of its nodes converts.
bool WalkConverts(const std::string& key, int depth)
{
    if (depth > kMaxProductDepth) return false;
    const int children = g5r_asm_get_component_child_count_by_name(key);
    for (int i = 0; i < children; ++i) {
        std::string child;
        g5r_asm_get_component_name_by_index(child, key, i);
        g5r_ComponentData data;
        if (!g5r_asm_convert_component(child, data) || !WalkConverts(child, depth + 1))
            return false;
    }
    return true;
}

// The piping or tubing design data the extension map lists for the
// component's product object, as property metadata (type, title, value).
void AddExtensionProperties(Kit_Component& component, const g5r_ComponentData& data)
{
    for (const Kit_SmartPtr<Kit_Object>& object : data.extensionObjects.objects) {
        const Kit_Properties* property =
            object ? Kit_Properties::CheckedCast(object.get()) : nullptr;
        if (property == nullptr) continue;
        const Kit_PropertiesRecord* record = property->GetRecord();
        component.AddMetaData(
            Kit_MetaData::CreateProperty(record->type, record->name, record->value));
    }
}

}  // namespace

Kit_ErrorStatus CatiaV5Reader::ReadProductComponent(const Kit_string& name, Kit_MainDoc& document,
                                                    Kit_SmartPtr<Kit_Component>& out,
                                                    const Kit_string& sceneName,
                                                    std::int32_t sceneIndex,
                                                    g5r_PrototypeCache& cache, int top)
{
    static_cast<void>(sceneName);
    out.Clear();
    if (m_builder == nullptr || &m_builder->Document() != &document) return kitNoError;
    g5r_ProductBuilder& builder = *m_builder;
    const std::string key = name.c_str();
    g5r_ComponentData data;
    if (!g5r_asm_convert_component(key, data)) return kitNoError;
    // The component's welds and representations become children of the
    // prototype built for it; a component that is not active hides them.
    const std::int32_t state = data.activated == 0 ? 1 : 0;
    const auto addSideData = [&](Kit_Component& prototype, const Kit_string& of) {
        if (!builder.FirstSideData(prototype)) return;
        Kit_SmartPtr<Kit_Component> welds;
        AddWeldComponents(document, welds, of, state, cache);
        if (welds) prototype.AddChild(welds);
        ReadRepresentations(document, prototype, of, state, cache);
    };
    // An instance of a linked document: its prototype.
    const auto addToLinked = [&](const Kit_SmartPtr<Kit_Component>& instance,
                                 const std::string& of) {
        if (!instance) return;
        if (const Kit_SmartPtr<Kit_Component> linked = instance->GetChild(0))
            addSideData(*linked, Kit_string(of.c_str()));
    };
    if (top != 0) {
        out = builder.Top(m_name.c_str(), key);
        if (!out) return kitNoError;
        addSideData(*out, name);
        SetRootComponent(out);
        SetAsmIdCounter(name, *out);
        AddExtensionProperties(*out, data);
        RegisterComponentUuid(out);
        ResolveBlockUuids(out);
        ResolveNodeConnectorPaths(out);
        return kitNoError;
    }
    g5r_ProductTree* node = g5r_asm_find_node(g5r_get_product_tree(), key);
    const V5_Component* component = node != nullptr ? node->value : nullptr;
    int placement = -1;
    if (component != nullptr) component->GetTransfo(placement);
    const bool placed = placement == 0;
    const std::string& current = builder.CurrentDocument();
    const auto sameDocument = [&current](const std::string& path) {
        return SameDocument(path, current);
    };
    if (!data.linkPath.empty() && !sameDocument(data.linkPath)) {
        if (!IsLinkedDocument(data.linkPath)) {
            const std::string why = "instance " + data.instanceName + " of " + current +
                                    " names no linked document; left out";
            kit_reading_diagnostics().Report(Kit_Severity::Warning, "product structure", 0, -1,
                                             why);
            kit_reading_diagnostics().AddInstanceLeftOut(why);
            return kitNoError;
        }
        out = builder.WalkedLink(key, data, data, placed);
        addToLinked(out, key);
    } else if (NamesNoDocument(key, current, 0)) {
        const std::string why = "instance " + data.instanceName + " of " + current +
                                " names no linked document; left out";
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "product structure", 0, -1, why);
        kit_reading_diagnostics().AddInstanceLeftOut(why);
        return kitNoError;
    } else {
        // The node of a linked product's instance holds one node, that of
        // the product it links.
        std::string linkKey;
        g5r_ComponentData link;
        if (g5r_asm_get_component_child_count_by_name(key) == 1) {
            g5r_asm_get_component_name_by_index(linkKey, key, 0);
            if (!g5r_asm_convert_component(linkKey, link) ||
                g5r_file_type_from_name(link.linkPath) != kKindProduct ||
                sameDocument(link.linkPath))
                linkKey.clear();
        }
        const int children = g5r_asm_get_component_child_count_by_name(key);
        if (!linkKey.empty()) {
            // The linked product's node is the one its prototype stands for.
            out = builder.WalkedLink(linkKey, link, data, placed);
            addToLinked(out, linkKey);
        } else {
            bool fresh = false;
            const Kit_SmartPtr<Kit_Component> prototype =
                builder.InDocumentProduct(data, component, fresh);
            if (!prototype) return kitNoError;
            if (fresh) {
                SetAsmIdCounter(name, *prototype);
                for (int i = 0; i < children; ++i) {
                    std::string childKey;
                    g5r_asm_get_component_name_by_index(childKey, key, i);
                    Kit_SmartPtr<Kit_Component> child;
                    ReadProductComponent(Kit_string(childKey.c_str()), document, child,
                                         Kit_string(""), sceneIndex, cache, 0);
                    if (child) prototype->AddChild(child);
                }
                addSideData(*prototype, name);
                RegisterComponentUuid(prototype);
                ResolveBlockUuids(prototype);
                ResolveNodeConnectorPaths(prototype);
            }
            out = document.CreateInstanceComponent(prototype, Kit_string(data.instanceName.c_str()),
                                                   data.position);
            if (out) SetAttribute(*out, "V5InDocument", Kit_Val(1));
        }
    }
    if (!out) return kitNoError;
    // Every instance a product lists carries its own name; one that does not
    // read (a damaged attribute name or text) takes the name of what it
    // links, which is another object's, and says so.
    if (data.instanceName.empty()) {
        const std::string given = out->GetName().Utf8();
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "product structure", 0, data.objectId,
            "instance " + std::to_string(data.objectId) + " of " + current +
                " has no instance name that reads: " +
                (given.empty() ? std::string("it comes without one")
                               : "it is named after what it links, \"" + given + "\""));
    }
    g5r_ProductBuilder::SetWalkedAttributes(*out, data, component, placed);
    AddExtensionProperties(*out, data);
    RegisterComponentUuid(out);
    ResolveBlockUuids(out);
    ResolveNodeConnectorPaths(out);
    return kitNoError;
}

namespace {

// The camera values put on each scene's component; a scene whose view
// gives none keeps the previous scene's.
struct SceneView {
    Kit_pnt origin{0, 0, 0};
    Kit_pnt target{0, 0, 0};
    Kit_vec zenith{0, 0, 0};
    Kit_string name{""};
    double viewAngle = 0;
    double zoom = 0;
    std::int32_t type = -1;
};

}  // namespace

void CatiaV5Reader::ReadScenes(Kit_MainDoc& document, Kit_Component& container)
{
    g5r_ProductTree* const saved = g5r_get_product_tree();
    std::vector<Kit_string> names;
    std::int32_t count = 0;
    g5r_scene_get_names(names, count);
    SceneView view;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string rootName;
        g5r_asm_reset_name_cache(rootName);
        g5r_scene_select(i);
        g5r_scene_apply_current();
        const std::int32_t mode = g5r_scene_get_mode();
        int status = 0;
        g5r_scene_compute_view(status, view.origin, view.target, view.zenith, view.name,
                               view.viewAngle, view.zoom, view.type);
        const std::uint8_t* bytes = nullptr;
        std::int32_t length = 0;
        g5r_scene_get_current_preview(bytes, length);
        g5r_asm_reset_name_cache(rootName);
        Kit_string sceneName;
        g5r_scene_get_name(sceneName, i);
        Kit_SmartPtr<Kit_Component> scene;
        if (!rootName.empty()) {
            // A builder of its own: the scene's prototypes are not the
            // structure's, and none is shared between scenes.
            g5r_ProductBuilder builder(*m_data, document, m_name.c_str());
            g5r_PrototypeCache cache;
            const g5r_ProductBuilder::Walked walk{this, &cache, i};
            builder.UseWalk(&walk);
            g5r_ProductBuilder* const previous = m_builder;
            m_builder = &builder;
            ReadProductComponent(Kit_string(rootName.c_str()), document, scene, sceneName, i, cache,
                                 1);
            m_builder = previous;
        }
        if (!scene) {
            kit_reading_diagnostics().Report(
                Kit_Severity::Warning, "scenes", 0, i,
                "scene " + std::string(sceneName.c_str() != nullptr ? sceneName.c_str() : "") +
                    " has no product to convert; left out");
            continue;
        }
        if (sceneName.len() > 0) scene->SetName(sceneName);
        SetAttribute(*scene, "V5ScenePos", Kit_Val(static_cast<int>(i)));
        SetAttribute(*scene, "SceneMode", Kit_Val(static_cast<int>(mode)));
        SetAttribute(*scene, "CameraOrigin", Kit_Val(view.origin));
        SetAttribute(*scene, "CameraTarget", Kit_Val(view.target));
        SetAttribute(*scene, "CameraZenith", Kit_Val(view.zenith));
        SetAttribute(*scene, "CameraName", Kit_Val(view.name));
        SetAttribute(*scene, "CameraViewAngle", Kit_Val(view.viewAngle));
        SetAttribute(*scene, "CameraZoom", Kit_Val(view.zoom));
        SetAttribute(*scene, "CameraProjectionType", Kit_Val(static_cast<int>(view.type)));
        if (bytes != nullptr && length > 0) scene->SetPreview(Kit_Preview::create(bytes, length));
        scene->SetFileRelease(Kit_string(""));
        container.AddChild(scene);
    }
    std::string rootName;
    g5r_asm_reset_name_cache(rootName);
    g5r_set_product_tree(saved);
}

void CatiaV5Reader::RegisterComponentUuid(const Kit_SmartPtr<Kit_Component>& component)
{
    m_data->RegisterComponentUuid(component);
}

Kit_ErrorStatus CatiaV5Reader::ReadProductDocument(Kit_SmartPtr<Kit_MainDoc>& document,
                                                   Kit_SmartPtr<Kit_Component>& root)
{
    const std::string path = m_name.c_str();
    root = document->CreateContainerComponent(m_name, m_name.FileName(), Kit_string(""),
                                              Kit_transfo(), g5r_kV5ReaderSlot);
    if (root) {
        const bool walked = WalkProductStructure(path, SearchFolders());
        if (walked) ReadLinkedProductData(path);
        g5r_ProductBuilder builder(*m_data, *document, path);
        g5r_PrototypeCache cache;
        const g5r_ProductBuilder::Walked walk{this, &cache, -1};
        Kit_SmartPtr<Kit_Component> top;
        std::string rootName;
        g5r_asm_get_root_name(rootName);
        if (walked && !rootName.empty() && WalkConverts(rootName, 0)) {
            // The product tree the walk read is the structure; without one
            // (no product stream to read) the link table is listed.
            builder.UseWalk(&walk);
            m_builder = &builder;
            ReadProductComponent(Kit_string(rootName.c_str()), *document, top, Kit_string(""), -1,
                                 cache, 1);
            m_builder = nullptr;
        } else {
            top = builder.Prototype(path, 0);
            if (top) m_data->rootComponent = top;
        }
        if (top) root->AddChild(top);
        // Each scene is one more tree under the container, converted from
        // the scene's own component tree.
        if (walked && !rootName.empty() && g5r_scene_has_scenes() != 0)
            ReadScenes(*document, *root);
        FreeProductStructure();
    }
    g5r_reader_free_paths();
    m_name = Kit_string();
    return kitNoError;
}
