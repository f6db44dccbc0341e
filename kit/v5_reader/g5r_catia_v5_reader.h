// CatiaV5Reader: the kit's reader of CATIA V5 documents, which the session
// drives through the operations of Kit_Reader. One reader per process,
// created by g5r_catia_v5_reader_create into the V5 entry of the table of
// readers, from which every session takes it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "kit/base/kit_color_table.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_uuid.h"
#include "kit/fdt/g5r_fdt_links.h"
#include "kit/model/kit_reader.h"

class Kit_Component;
struct g5r_PrototypeCache;
class Kit_DocElement;
class Kit_MainDoc;
class Kit_Node;
class Kit_Preview;
class g5r_TreeNode;
template <class T>
class Kit_tree;
class g5r_FdtEngine;
class g5r_ProductBuilder;

// The reader's data object: the kind of the open document and the tables
// that tie components and entities together across one document read.
struct g5r_ReaderData {
    // The colour table of reads made while no session supplies one: the
    // colour ids the components keep index it, so it outlives the end of
    // each document (which frees the process-wide table).
    std::unique_ptr<Kit_ColorTable> colourTable;
    std::uint8_t isProduct = 0;
    std::int32_t documentKind = 0;
    std::int32_t currentScene = -1;
    Kit_SmartPtr<Kit_Component> rootComponent;
    // The component holding each embedded V4 entity, with its logical file.
    std::map<Kit_UUID, std::pair<Kit_SmartPtr<Kit_Component>, std::int16_t>> uuidMap;
    // Every component built so far, by its "Kit_Uuid" attribute.
    std::map<Kit_UUID, std::vector<Kit_SmartPtr<Kit_Component>>> componentsByUuid;

    // Entities that node connectors may point at, by logical file and spec
    // id; the value is the id of the node that carries the entity.
    struct EntityKey {
        std::int16_t file = 0;
        std::int32_t specId = 0;
        bool operator<(const EntityKey& other) const
        {
            if (file != other.file) return file < other.file;
            return static_cast<std::uint32_t>(specId) < static_cast<std::uint32_t>(other.specId);
        }
    };
    std::map<EntityKey, std::intptr_t> entityKeys;
    // Weld nodes one AddWeldComponents may still build: child ids that name
    // the same nodes again would otherwise multiply the work at each level.
    std::int32_t weldBudget = 4096;
    // The annotation engine of the component being read, kept for its
    // annotation-set node; owned, deleted when the component ends.
    g5r_FdtEngine* fdtEngine = nullptr;
    // The annotation link tables of each component read, by component id;
    // the engine of that component points into them.
    std::map<std::int32_t, std::unique_ptr<g5r_FdtEngine::FdtNodeConnectorsInfos,
                                           g5r_FdtLinkTablesDeleter>>
        fdtLinks;

    // Registers the key with value 0 (an existing key's value is reset); 0.
    int SetEntityKey(std::int16_t file, std::int32_t specId);
    // 0 with the value stored when the key is registered, else -1007.
    Kit_ErrorStatus SetEntityValue(std::int16_t file, std::int32_t specId, std::intptr_t value);
    // The stored value, 0 when the key is not registered.
    std::intptr_t FindEntityValue(std::int16_t file, std::int32_t specId) const;

    // Enters the component under its "Kit_Uuid" (nothing without one).
    void RegisterComponentUuid(const Kit_SmartPtr<Kit_Component>& component);
    // The document-level data of a component's own file: release, service
    // pack, preview and mass properties. 0, -1003 for no component, -1 no
    // document context, -28 missing file or no V5 kind, -2 unreadable, 1
    // not a V5 container.
    int LoadComponentDocument(const Kit_SmartPtr<Kit_Component>& component);

    // Connectors: the V5 ids they carry ("V5_BlockUUID", "V5_SpecID",
    // "V5_LogicalFileID") turned into component and node ids.
    // The component and logical file that hold a V4 entity: 0, or -1009.
    int FindUuidOwner(const Kit_UUID& uuid, Kit_SmartPtr<Kit_Component>& owner,
                      std::int16_t& file) const;
    // The document's unresolved connectors of that type whose block is the
    // component's own; -1001 at the first one without a block identifier,
    // -1003 without a document, else 0.
    int ResolveV4Connectors(const Kit_SmartPtr<Kit_Component>& component, std::int32_t type);
    // Registers the entity keys the document's connectors of that type name
    // (the ones whose block is known are tied to the component). 0, -1003.
    int RegisterSpecConnectors(const Kit_SmartPtr<Kit_Component>& component, std::int32_t type);
    // A body connector named after the node its entity key got; "dummy"
    // when it points into another component. 0, -1001 without both ids,
    // -1003 without a connector or attributes.
    int ResolveConnector(const Kit_SmartPtr<Kit_Component>& component,
                         const Kit_SmartPtr<Kit_NodeConnector>& connector);
    // Each connector by its type; the last status, -1010 for none, -26
    // outside a session.
    int ResolveConnectors(const Kit_SmartPtr<Kit_Component>& component,
                          const Kit_tab<Kit_SmartPtr<Kit_NodeConnector>>& connectors);
    // The document's connectors into the component of that type: -1001
    // when none, -1003 without a document.
    int ResolveDocumentConnectors(const Kit_SmartPtr<Kit_Component>& component, int unused,
                                  std::int32_t type);

    // The annotation context of the product being read (its parts named
    // after the components of its tree), with the flag passed on: 0 when
    // rootComponent is set (whatever the context read gave), -1003 without.
    int ReadFdtProductContext(int flag);
};

class CatiaV5Reader : public Kit_Reader {
public:
    CatiaV5Reader();
    ~CatiaV5Reader() override;

    Kit_ErrorStatus OpenDocument(const Kit_string& path,
                                 Kit_SmartPtr<Kit_MainDoc>& document) override;
    Kit_ErrorStatus ReadDocument(const Kit_string& path, Kit_SmartPtr<Kit_MainDoc>& document,
                                 Kit_SmartPtr<Kit_Component>& root) override;
    Kit_ErrorStatus ReadComponent(const Kit_SmartPtr<Kit_Component>& component,
                                  Kit_SmartPtr<Kit_Node>& root) override;
    void ReadNodeEntity(Kit_Node& node, Kit_SmartPtr<Kit_Object>& entity) override;
    void ReadNodeObject(Kit_Node& node, Kit_SmartPtr<Kit_Object>& object) override;
    int ReadNodeFeatureType(Kit_Node& node) override;
    Kit_ErrorStatus EndComponent(const Kit_SmartPtr<Kit_Component>& component) override;
    int ReservedHook() override { return 0; }
    void EndDocument() override;
    Kit_ErrorStatus ReadNodeConnector(const Kit_SmartPtr<Kit_NodeConnector>& connector,
                                      Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities) override;

    // The node operations with their statuses (the Kit_Reader slots drop them).
    Kit_ErrorStatus ReadNodeEntityStatus(Kit_Node& node, Kit_SmartPtr<Kit_Object>& entity);
    Kit_ErrorStatus ReadNodeObjectStatus(Kit_Node& node, Kit_SmartPtr<Kit_Object>& object);

    g5r_ReaderData& Data() { return *m_data; }
    const Kit_string& FileName() const { return m_name; }

    // Steps of the document and component reads, public for their tests.
    Kit_ErrorStatus OpenDocumentFile(const Kit_string& path);
    Kit_ErrorStatus OpenComponentFile(const Kit_SmartPtr<Kit_Component>& component,
                                      const Kit_UUID& uuid);
    Kit_ErrorStatus BeginComponent(const Kit_SmartPtr<Kit_Component>& component,
                                   Kit_SmartPtr<Kit_Node>& root);
    Kit_ErrorStatus ReadPartNodes(const Kit_SmartPtr<Kit_Component>& component,
                                  const Kit_SmartPtr<Kit_Node>& root);
    // The "LayerInfoSet" node under root, when the document is a product or
    // a part whose drafting standard declares layers. Always 0.
    int AddLayerInfosNode(const Kit_SmartPtr<Kit_Component>& component,
                          const Kit_SmartPtr<Kit_Node>& root);
    // The annotation engine of the component, kept, and its "AnnotSet" node
    // under root when the document holds annotations, views or captures:
    // 0, or -1001 when no annotation set could be read.
    int AddAnnotationSetNode(const Kit_SmartPtr<Kit_Component>& component, std::uint8_t isProduct,
                             const Kit_SmartPtr<Kit_Node>& root);
    // The set package of the component's annotations: a group node
    // "Annotation Sets" under root with an FDT node per annotation, and the
    // FDT set added to the component's FDT data. 0, or -1001 when no
    // annotation set could be read.
    int ReadComponentAnnotations(const Kit_SmartPtr<Kit_Component>& component,
                                 std::uint8_t isProduct, const Kit_SmartPtr<Kit_Node>& root);
    // An engine that has read the component's set (null when none could be
    // read); link tables it makes are kept for the component and resolved.
    g5r_FdtEngine* CreateComponentEngine(const Kit_SmartPtr<Kit_Component>& component,
                                         std::uint8_t isProduct);
    // The annotation set of an "AnnotSet" node, built by the kept engine.
    Kit_ErrorStatus ReadAnnotationSetNode(Kit_Node& node, Kit_SmartPtr<Kit_Object>& entity);
    // Deletes the kept annotation engine.
    void EndComponentAnnotations();
    // The measures of a part or product: registered on their document's
    // first read, then a "measure" node under root with a node per measure
    // and its shown values (a product below the root shows none). Always 0.
    int ReadComponentMeasures(const Kit_SmartPtr<Kit_Component>& component,
                              const Kit_string& asmIdCounter, const Kit_SmartPtr<Kit_Node>& root);
    // Converts the siblings from the feature-tree cursor on under parent.
    void ConvertFeatureTree(const Kit_SmartPtr<Kit_Component>& component,
                            const Kit_SmartPtr<Kit_Node>& parent, int depth);

    // The weld trees of the named component as a "Weld Link" instance (out
    // untouched when the component has none, empty when no weld is made of
    // a part); state non-zero hides everything built. 0.
    int AddWeldComponents(Kit_MainDoc& document, Kit_SmartPtr<Kit_Component>& out,
                          const Kit_string& name, std::int32_t state, g5r_PrototypeCache& cache);
    // One weld node (and its children): the instance of its weld prototype.
    void BuildWeldNode(Kit_MainDoc& document, Kit_SmartPtr<Kit_Component>& out, Kit_string& text,
                       std::int32_t tree, std::int32_t id, const Kit_string& name,
                       std::int32_t state, g5r_PrototypeCache& cache, int depth = 0);
    // The default representations of the named component: its attributes,
    // or one instance per representation file below the prototype. 0.
    int ReadRepresentations(Kit_MainDoc& document, Kit_Component& prototype, const Kit_string& name,
                            std::int32_t state, g5r_PrototypeCache& cache);
    // "AsmIdCounter" := text.
    static void SetAsmIdCounter(const Kit_string& text, Kit_Component& component);

    // The V4 entities of the open document enter uuidMap with the
    // component; -1003 when the document has no V4 data.
    int RegisterV4EntityUuids(const Kit_SmartPtr<Kit_Component>& component);
    // "AsmIdCounter", empty when the component has none.
    static Kit_string GetAsmIdCounter(const Kit_Component& component);
    // The top prototype of the product being read; -1003 for none.
    int SetRootComponent(const Kit_SmartPtr<Kit_Component>& component);
    // Nodes of applications: the kinematics node of the root product, when
    // the session holds kinematics (0); a piping run, whose body node
    // "Run<id>" replaces root when the component's "V5IdSpec" is a run of
    // the document (0), else -1001 with root unchanged. An electrical splice
    // (a component marked "V5ElecIntSpliceE"): its body node under root; 0.
    int AddKinematicsNode(const Kit_SmartPtr<Kit_Component>& component,
                          const Kit_string& asmIdCounter, const Kit_SmartPtr<Kit_Node>& root);
    int AddPipingRunNode(const Kit_SmartPtr<Kit_Component>& component,
                         const Kit_string& asmIdCounter, Kit_SmartPtr<Kit_Node>& root);
    int ReadElecIntSplice(const Kit_SmartPtr<Kit_Component>& component,
                          const Kit_SmartPtr<Kit_Node>& root);
    // The parameters of the product's root object under root (see
    // g5r_add_literal_nodes): 0; -1001 without the product's spec reader or
    // its root object.
    int AddParameterNodes(const Kit_SmartPtr<Kit_Component>& component,
                          const Kit_string& asmIdCounter, const Kit_SmartPtr<Kit_Node>& root);
    // A "Drawing" node per sheet of the drawing read (the sheets read
    // before damage, which is reported). Always 0.
    int AddDrawingNodes(const Kit_SmartPtr<Kit_Component>& component,
                        const Kit_string& asmIdCounter, const Kit_SmartPtr<Kit_Node>& root);
    // The end of a component read: the kept annotation engine deleted, the
    // entity statistics written, the read paths freed. 0.
    int EndComponentCleanup();
    // Makes the reader's own colour table the one in use when no session
    // supplies one (kept until the reader goes).
    void KeepColourTable();
    // Connectors into the component that name their target by instance
    // names ("V5PointingPath", names split at backslashes): tied to that component when
    // every name matches a child; left as they are otherwise.
    void ResolveNodeConnectorPaths(const Kit_SmartPtr<Kit_Component>& component);
    // The document's connectors into the component that name a registered
    // V4 block: tied to the block's component and logical file.
    void ResolveBlockUuids(const Kit_SmartPtr<Kit_Component>& component);
    // After a component read: its connectors (all), its annotation ones
    // and its publication ones. Statuses callers do not look at.
    int ResolveComponentConnectors(const Kit_SmartPtr<Kit_Component>& component);
    int ResolveAnnotationConnectors(const Kit_SmartPtr<Kit_Component>& component,
                                    const Kit_string& asmIdCounter);
    int ResolvePublicationConnectors(const Kit_SmartPtr<Kit_Component>& component,
                                     const Kit_string& asmIdCounter);
    // The component tree of the loaded material library: root is a container
    // named after the file, with one prototype per family (given the release
    // and preview) holding a container of the family's material prototypes.
    // 0; -1003 without a library (root untouched, the container stays in
    // the document) or without a document.
    int ReadMaterialLibrary(const Kit_string& fileName, Kit_SmartPtr<Kit_MainDoc>& document,
                            Kit_SmartPtr<Kit_Component>& root, const Kit_string& release,
                            const Kit_SmartPtr<Kit_Preview>& preview);

    // One component of the product tree the structure walk read (by its
    // key name), as the component its parent holds: the prototype for the
    // top one, an instance of a prototype for the others. Linked documents
    // are looked for on disk, checked against the link's identifier, and
    // stay in the tree as missing components when not found; products kept
    // in the document share one prototype. 0.
    Kit_ErrorStatus ReadProductComponent(const Kit_string& name, Kit_MainDoc& document,
                                         Kit_SmartPtr<Kit_Component>& out,
                                         const Kit_string& sceneName, std::int32_t sceneIndex,
                                         g5r_PrototypeCache& cache, int top);
    void RegisterComponentUuid(const Kit_SmartPtr<Kit_Component>& component);

private:
    Kit_ErrorStatus ReadProductDocument(Kit_SmartPtr<Kit_MainDoc>& document,
                                        Kit_SmartPtr<Kit_Component>& root);
    // One more component under the container per scene of the product:
    // the scene selected and applied, its tree converted, its camera, mode
    // and preview put on it.
    void ReadScenes(Kit_MainDoc& document, Kit_Component& container);
    // Reports a feature tree that names none of the stream's bodies: true
    // when it did (and the stream holds bodies).
    bool ReportUnlinkedBodies() const;
    void AddFlatBodyNodes(const Kit_SmartPtr<Kit_Component>& component,
                          const Kit_SmartPtr<Kit_Node>& root);
    // One mesh node per geometric node of a tessellated document's scene,
    // its data id the node's record offset.
    void AddTessellationNodes(const Kit_SmartPtr<Kit_Component>& component,
                              const Kit_SmartPtr<Kit_Node>& root);

    g5r_ReaderData* m_data;
    // The builder of the product being read, while ReadProductComponent runs.
    g5r_ProductBuilder* m_builder = nullptr;
    // Tree-node index -> id of the grouping node made for it, per
    // ConvertFeatureTree run.
    std::map<std::int32_t, std::int32_t> m_groupNodes;
    // Ids of the nodes whose children that run is converting: a reference
    // to one of them would make a node its own descendant.
    std::set<std::int32_t> m_openNodes;
    // Nodes of that run that name an object of the geometry stream.
    int m_geometryNodes = 0;
};

// Creates the reader into the V5 entry of the table of readers when that
// entry holds no V5 reader, and puts it in the tessellation entry when that
// is free; true in every case.
bool g5r_catia_v5_reader_create();
// The registered V5 reader, or null.
CatiaV5Reader* g5r_catia_v5_reader();
// The data of the V5 reader that is reading a V5 component now (through the
// reading context), null otherwise.
g5r_ReaderData* g5r_get_catia_v5_reader();

// The integer attribute of a component or node, fallback when it has none.
int g5r_element_int(const Kit_DocElement& element, const char* key, int fallback);

// The ids under which a V5 reader is registered: V5 documents, and the
// tessellated documents (.cgr, .NavRep, .3DRep).
inline constexpr int g5r_kV5ReaderSlot = 0;
inline constexpr int g5r_kTessellationReaderSlot = 14;
