#pragma once
// g5r_FdtEngine: reads the 3D annotations of one part or product (its first
// usable "CATTPSSet": entries, views, construction geometry and captures)
// and builds them into a Kit_FdtAnnotationSet.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/fdt/g5r_fdt_set_records.h"

struct g5r_SpecObject;
struct g5r_SpecReference;
struct g5r_EntityRef;
class Kit_Component;
class Kit_Connector;
class Kit_ConnectorPart;
class Kit_DocElement;
class g5r_ConnectorList;
class Kit_Node;
namespace Kit_FdtSetPackage {
class Kit_FdtSet;
}

class g5r_FdtEngine {
public:
    // The link tables of a document (kit/fdt/g5r_fdt_links.h): made and
    // filled by the engine's read, owned by whoever holds the slot that
    // g5r_fdt_engine_create hands them back through.
    struct FdtNodeConnectorsInfos;

    g5r_FdtEngine();
    ~g5r_FdtEngine();
    g5r_FdtEngine(const g5r_FdtEngine&) = delete;
    g5r_FdtEngine& operator=(const g5r_FdtEngine&) = delete;

    // Back to the state of a new engine.
    void reset();

    // 0 when a set was read, -1 otherwise.
    Kit_StatusValue read();
    // The set reading of read() on the current spec document, without the
    // release and Corresp checks: 0, or -1 without a usable set.
    Kit_StatusValue read_current_document();
    bool has_content() const;
    // The set named by the standard name, with its groups, views and
    // captures. Always 0.
    Kit_StatusValue build_all(Kit_SmartPtr<Kit_FdtAnnotationSet>& out);
    // The set package: a group node "Annotation Sets" with one FDT node per
    // annotation, added under the parent when it has any, and an "ANSI" FDT
    // set with the views and captures. recordNode as for build_fdt_nodes.
    // Always 0.
    Kit_StatusValue build_set_package(
        const Kit_SmartPtr<Kit_Component>& component, const Kit_SmartPtr<Kit_Node>& parent,
        Kit_SmartPtr<Kit_Object>& out,
        const std::function<void(std::int16_t, std::int32_t, std::int32_t)>& recordNode = {});
    // The reader's name for the set package of a component under its root.
    Kit_StatusValue read_standard(
        const Kit_SmartPtr<Kit_Component>& component, const Kit_SmartPtr<Kit_Node>& root,
        Kit_SmartPtr<Kit_Object>& out,
        const std::function<void(std::int16_t, std::int32_t, std::int32_t)>& recordNode = {})
    {
        return build_set_package(component, root, out, recordNode);
    }
    void clear();

    // --- type codes and attribute blocks ---
    static int type_code(const char* earlyTypeName);
    static int constructed_geometry_type(const g5r_SpecObject* object);
    // The "MMAlias", or a readable name made from the late type (with ".n"
    // for a positive alias number): 0, or -1 and the empty name.
    static Kit_StatusValue read_alias_attributes(const g5r_SpecObject* object, Kit_string& name);
    static Kit_StatusValue read_noa_settings(const g5r_SpecObject* object,
                                             g5r_NoaSettings& settings);
    // The offset along the view normal: 0, or -1003 (offset 0) without a
    // usable "AnnotBloc" block.
    static Kit_StatusValue read_annotation_offset(const g5r_SpecObject* object, double& offset);
    static bool is_blanked(const g5r_SpecObject* object);

    // --- sets and views ---
    Kit_StatusValue read_sets();
    Kit_StatusValue read_entry(const g5r_SpecObject* object, std::int32_t& blockId,
                               g5r_SpecObject*& host);
    Kit_StatusValue get_entry(int index, g5r_FdtSetEntry& out) const;
    Kit_StatusValue find_entry(const g5r_SpecObject* object, int& index) const;
    Kit_StatusValue find_entry_by_id(std::int32_t specId, int& index) const;
    Kit_StatusValue set_entry_owner(int index, int owner);
    Kit_StatusValue entry_may_join(const g5r_FdtCaptureRecord& capture, int index,
                                   bool& mayJoin) const;
    Kit_StatusValue entries_of_host(const g5r_SpecObject* host, Kit_tab<std::int32_t>& out) const;
    Kit_StatusValue entry_linked_ids(int index, Kit_tab<std::int32_t>& out) const;
    Kit_StatusValue collect_linked_entries(int index, Kit_tab<std::int32_t>& out);
    int view_count() const { return static_cast<int>(views.size()); }
    Kit_StatusValue get_view(int index, g5r_FdtViewRecord*& out) const;
    Kit_StatusValue find_view_of_block(const g5r_SpecObject* block, g5r_FdtViewRecord*& out) const;
    Kit_StatusValue construction_number_of(const g5r_SpecObject* object, int& number) const;
    void read_standard_name();

    // --- one annotation entity ---
    // 0 and the wrapper, or -1 (with the "not processed" line) and null.
    Kit_StatusValue read_entity(int index, Kit_SmartPtr<Kit_Fdt>& out);
    Kit_StatusValue read_text(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out);
    Kit_StatusValue read_flag_note(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out);
    // The kinds whose builder takes the annotation block alone: each runs
    // its builder on the block and warns in its own words of an annotation
    // without geometry. Datums and non-semantic datums share one reader, so
    // do both kinds of datum target.
    Kit_StatusValue read_datum(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out);
    Kit_StatusValue read_datum_target(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out);
    Kit_StatusValue read_tolerance_with_drf(const g5r_SpecObject* object,
                                            Kit_SmartPtr<Kit_Fdt>& out);
    Kit_StatusValue read_tolerance_without_drf(const g5r_SpecObject* object,
                                               Kit_SmartPtr<Kit_Fdt>& out);
    Kit_StatusValue read_non_semantic_gdt(const g5r_SpecObject* object,
                                          Kit_SmartPtr<Kit_Fdt>& out);
    Kit_StatusValue read_roughness(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out);
    Kit_StatusValue read_weld(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out);
    Kit_StatusValue read_coord_dimension(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out);
    // Their common road: the dispatcher row names the builder, the kind
    // goes into the warning.
    Kit_StatusValue read_single_block(const g5r_SpecObject* object, const char* builderRow,
                                      const char* warningKind, Kit_SmartPtr<Kit_Fdt>& out);
    // A note with object attributes: a text, or a ditto of a drawing detail.
    Kit_StatusValue read_noa(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out);
    // Its ditto branch, into the wrapper read_noa made: the registered ditto
    // builder's symbol, placed by the view that holds the block (identity
    // without one) and the note's offset.
    Kit_StatusValue read_ditto(const g5r_SpecObject* object, const g5r_SpecObject* block,
                               const g5r_FdtViewRecord* view, bool enhanced,
                               Kit_SmartPtr<Kit_Fdt>& out);
    // A dimension: its dimension blocks built in their views, the wireframe
    // its other blocks name attached as geometric sets.
    Kit_StatusValue read_dimension(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Fdt>& out);
    // The B-rep ids (or construction numbers) of the geometry the
    // annotation's first "TTRSBloc" link leads to: 0, -1006 in a product
    // engine, -1 without a "TTRSBloc" attribute.
    Kit_StatusValue collect_geometry_ids(const g5r_SpecObject* object, Kit_tab<int>& ids) const;
    // Walks a TTRS (through "Components", or "RepresentedTTRS" at the top
    // of a datum) down to its reference elements. Always 0.
    Kit_StatusValue collect_ttrs_ids(const g5r_SpecObject* object, Kit_tab<int>& ids, int depth,
                                     int carried, int typeCode) const;
    // The ids of one reference element: 0, -1001 when it names nothing
    // known, -1003 without an element.
    Kit_StatusValue rge_ids(const g5r_SpecObject* rge, Kit_tab<int>& ids) const;

    // The instance names from the outermost parent down to the object,
    // each followed by a backslash; empty for an object without parent.
    static Kit_string instance_path(const g5r_SpecObject* object);

    // --- geometry links (kit/fdt/g5r_fdt_links.h) ---
    Kit_StatusValue link_from_object(const g5r_SpecObject* object, int document,
                                     g5r_EntityRef& out) const;
    Kit_StatusValue link_from_rge(const g5r_SpecObject* rge, g5r_EntityRef& out) const;
    Kit_StatusValue link_from_connection(const g5r_SpecObject* connection,
                                         g5r_EntityRef& out) const;
    Kit_StatusValue link_from_reference(const g5r_SpecReference& reference,
                                        g5r_EntityRef& out) const;
    Kit_StatusValue link_from_part_reference(const g5r_SpecReference& reference,
                                             g5r_EntityRef& out) const;
    void collect_ttrs_links(const g5r_SpecObject* object, std::vector<g5r_EntityRef>& list,
                            int typeCode, int depth) const;
    void collect_capture_links(const g5r_SpecObject* capture,
                               std::vector<g5r_EntityRef>& geometry,
                               std::vector<g5r_EntityRef>& annotations) const;
    void collect_capture_references(const g5r_SpecObject* capture,
                                    std::vector<g5r_EntityRef>& geometry,
                                    std::vector<g5r_EntityRef>& annotations) const;
    void create_link_tables();
    FdtNodeConnectorsInfos* fill_link_tables();
    void fill_annotation_links();
    void fill_capture_links();
    // One FDT node per annotation, named and numbered, under the group node,
    // with an FDT-infos record in the set that holds the connectors of the
    // annotation's geometry; recordNode is told each node's id with its key
    // (document, spec id). 0, or -1003 without link tables.
    Kit_StatusValue build_fdt_nodes(
        const Kit_SmartPtr<Kit_Component>& component, const Kit_SmartPtr<Kit_Node>& group,
        Kit_FdtSetPackage::Kit_FdtSet& fdtSet,
        const std::function<void(std::int16_t, std::int32_t, std::int32_t)>& recordNode);
    // The references of entity i's row of table 0 and how many of them
    // found their geometry: 0, or -1 without link tables or such a row.
    Kit_StatusValue entity_link_counts(int index, int& links, int& resolved) const;

    // --- captures ---
    Kit_StatusValue read_capture_at(int index, g5r_FdtCaptureRecord& record);
    Kit_StatusValue read_capture(const g5r_SpecObject* object, g5r_FdtCaptureRecord& record);

    // --- output ---
    Kit_StatusValue build_groups(const Kit_SmartPtr<Kit_FdtAnnotationSet>& set);
    Kit_StatusValue build_views(const Kit_SmartPtr<Kit_FdtAnnotationSet>& set);
    Kit_StatusValue build_construction_geometry(const Kit_SmartPtr<Kit_FdtAnnotationSet>& set);
    // One body per construction object that builds, numbered with its
    // construction number (also recorded in constructionNumberMap).
    Kit_StatusValue collect_construction_entities(Kit_tab<Kit_SmartPtr<Kit_Entity>>& out);
    Kit_StatusValue build_captures(const Kit_SmartPtr<Kit_FdtAnnotationSet>& set);
    Kit_StatusValue build_package_views(const Kit_SmartPtr<Kit_Component>& component,
                                        Kit_FdtSetPackage::Kit_FdtSet& fdtSet);
    Kit_StatusValue build_package_captures(const Kit_SmartPtr<Kit_Component>& component,
                                           Kit_FdtSetPackage::Kit_FdtSet& fdtSet);

    // --- assembly connectors (kit/fdt/g5r_fdt_assembly_connectors.h) ---
    // Each entry of a product's set takes the ids of the connectors its
    // annotation reaches. Always 0.
    Kit_StatusValue assign_connector_ids();
    // The listed connectors of entry i's ids: 0, or -1 without ids.
    Kit_StatusValue entity_connectors(int index,
                                      Kit_tab<Kit_SmartPtr<Kit_Connector>>& out) const;
    // A copy of each entry's connectors into the set: 0, -1003 without set.
    Kit_StatusValue add_connectors_to_set(const Kit_SmartPtr<Kit_FdtAnnotationSet>& set);
    // The listed connector or part of that id: 0, or -1.
    static Kit_StatusValue find_connector(int id, Kit_SmartPtr<Kit_Connector>& out);
    static Kit_StatusValue find_connector_part(int id, Kit_SmartPtr<Kit_ConnectorPart>& out);

    // 1 product, 2 part.
    std::int32_t kind = 0;
    Kit_tab<g5r_SpecObject*> captures;
    double annotationOffset = 0.0;
    std::int32_t dataDocument = -1;
    g5r_SpecObject* set = nullptr;
    Kit_string standardName;
    Kit_SmartPtr<Kit_DocElement> documentElement;
    FdtNodeConnectorsInfos* connectorInfos = nullptr;
    std::vector<g5r_FdtViewRecord*> views;
    Kit_tab<std::int32_t> groups;
    std::vector<g5r_FdtSetEntry> entries;
    Kit_tab<g5r_SpecObject*> constructionObjects;
    Kit_tab<g5r_SpecObject*> linkedConstructionObjects;
    Kit_tab<std::int32_t> constructionNumbers;
    Kit_tab<std::int32_t> linkedConstructionNumbers;
    std::map<std::int32_t, std::int32_t> constructionNumberMap;
    Kit_tab<std::int32_t> captureDocuments;
    std::vector<g5r_FdtCaptureRecord> captureRecords;
    // Objects visited by the TTRS walk of the annotation being read.
    mutable int ttrsVisits = 0;
    // Whether read() makes link tables: only when someone takes them.
    bool makeLinkTables = false;
    // The FDT-infos record of each entity, made with its FDT node.
    std::vector<Kit_SmartPtr<Kit_Object>> fdtInfos;

private:
    // Lookups over the entries and views, made once they are read, so that
    // the readers stay linear in the size of the set.
    void index_entries();
    std::unordered_map<std::int32_t, int> m_entryOfSpecId;
    std::unordered_map<std::int32_t, int> m_entryOfBlockId;
    std::unordered_map<const g5r_SpecObject*, Kit_tab<std::int32_t>> m_entriesOfHost;
    // Per entry, the first view that holds it (-1 none).
    std::vector<int> m_viewOfEntry;
};

// A new engine that has read the component's annotation set, or null (no
// element, or nothing read). The caller owns it. The slot's tables are
// handed on and back.
g5r_FdtEngine* g5r_fdt_engine_create(const Kit_SmartPtr<Kit_DocElement>& element,
                                     std::uint8_t isProduct,
                                     g5r_FdtEngine::FdtNodeConnectorsInfos** slot);

// The documents a capture's "CaptureBloc" names: 0, or -1 without it.
Kit_StatusValue g5r_fdt_read_capture_documents(const g5r_SpecObject* object,
                                               g5r_FdtCaptureRecord& record);
// Adds (document name, object number) once: 0, or -1 for an unknown document.
Kit_StatusValue g5r_fdt_add_capture_document(const g5r_SpecReference& reference,
                                             g5r_FdtCaptureRecord& record);

bool g5r_fdt_set_is_valid(const g5r_SpecObject* set);
// Whether the document holds a "CATTPSSet"; activated is 0 when its
// display flags say it is switched off.
bool g5r_fdt_has_tps_set(int& activated);
// 0 and shown 0 when the first set is hidden; -1 without a main reader or a set.
Kit_StatusValue g5r_fdt_tps_set_state(int& shown);

// The process-wide state of the annotation reader (one document at a time).
struct g5r_FdtGlobals {
    std::int32_t fileIndex = -1;
    std::vector<Kit_string>* documentNames = nullptr;
    bool contextRead = false;
    // The connectors annotations of a product reach, and their parts.
    g5r_ConnectorList* connectorList = nullptr;
    // The product's component object ids (kit/fdt/g5r_fdt_assembly_connectors.h).
    std::vector<std::int32_t> componentIds;
    bool haveComponentIds = false;

    // Back to the state at load.
    void reset();
};
g5r_FdtGlobals& g5r_fdt_globals();
// Frees what a document's read made (the file index stays).
void g5r_fdt_free_globals();
// "<file index>_<a>_<b>_".
void g5r_fdt_make_key(Kit_string& out, int a, int b);
// The index of the name among the linked documents' names, appended when
// new; -1 without the table.
int g5r_fdt_document_name_index(const Kit_string& name);

// The view whose placement a text builder scales by while a 3D text is
// built; null outside that build.
const g5r_FdtViewRecord* g5r_fdt_current_annotation_view();

// A wrapper named after the annotation, with the ids of its geometry; the
// status of their collection.
Kit_StatusValue g5r_fdt_new_wrapper(const g5r_FdtEngine& engine, const g5r_SpecObject* object,
                                    Kit_string& name, Kit_SmartPtr<Kit_Fdt>& out);
// Places the wrapper in the view (identity without one), moved by the
// annotation's offset along the view normal.
void g5r_fdt_place_in_view(g5r_FdtEngine& engine, const g5r_SpecObject* object,
                           const g5r_FdtViewRecord* view, Kit_Fdt& wrapper);

// The drawing view scale factor that dimension builders apply, reached
// through the functions the text layer registers (1 and no effect before).
void g5r_fdt_register_view_scale(double (*get)(), int (*set)(double));
double g5r_fdt_view_scale();
void g5r_fdt_set_view_scale(double scale);

// The entity's attribute map, made when it has none.
Kit_Info& g5r_fdt_info_of(Kit_Entity& entity);
