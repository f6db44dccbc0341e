#pragma once
// The links of annotations and captures to what they concern, kept as
// entity references: a node connector of the document and the keys by which
// the pointed geometry is found once its component is read (document and
// spec id, Corresp block, document block UUID or a path of instance names).
// One object per document gathers them in four link tables.

#include <cstdint>
#include <functional>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_uuid.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/model/kit_node_connector.h"

class Kit_Component;

struct g5r_EntityRef {
    Kit_SmartPtr<Kit_NodeConnector> connector;
    Kit_UUID blockUuid;
    // -1 when the reference is resolved by UUID or path.
    std::int16_t documentNumber = -1;
    std::int32_t specId = 0;
    // The object whose Corresp block lists the pointed B-rep ids; 0 none.
    std::int32_t correspBlockId = 0;
    // Set once the reference's path of instance names found its component.
    bool pathBound = false;
};
using g5r_EntityRefList = std::vector<g5r_EntityRef>;

// Spec object ids, one per row, each with its list of references.
struct g5r_FdtLinkTable {
    std::vector<std::int32_t> ids;
    std::vector<g5r_EntityRefList> lists;

    void resize(std::size_t rows);
    // The first row of the id, or -1.
    int row_of(std::int32_t id) const;
};

// Table 0 the annotations of the set with the references of their TTRS,
// 1 unused, 2 the captures with the annotations they show, 3 the same
// captures with the bodies they show.
struct g5r_FdtEngine::FdtNodeConnectorsInfos {
    static constexpr int kAnnotations = 0;
    static constexpr int kCaptureAnnotations = 2;
    static constexpr int kCaptureBodies = 3;
    g5r_FdtLinkTable tables[4];
};

void g5r_fdt_free_link_tables(g5r_FdtEngine::FdtNodeConnectorsInfos* links);
struct g5r_FdtLinkTablesDeleter {
    void operator()(g5r_FdtEngine::FdtNodeConnectorsInfos* links) const
    {
        g5r_fdt_free_link_tables(links);
    }
};

// The object a reference element ("CATMmrRGE") names, or null.
const g5r_SpecObject* g5r_fdt_rge_element(const g5r_SpecObject* rge);

// Called for each reference that names its geometry by document and spec
// id, so that the reader can bind the node that carries that object.
using g5r_FdtKeyRegistrar = std::function<void(std::int16_t document, std::int32_t specId)>;

// Gives each reference with a Corresp block the B-rep ids of that block as
// additional entities of its connector, and registers the keys of those
// named by document and spec id. References by UUID or path are left to
// g5r_fdt_read_pointing_path. Always 0 (-1003 without tables).
int g5r_fdt_resolve_links(g5r_FdtEngine::FdtNodeConnectorsInfos* links,
                          const g5r_FdtKeyRegistrar& registerKey);

// Binds the connectors whose info holds a "V5PointingPath" to the
// component that path of instance names leads to below the given one; a
// path that does not match leaves its connector as it was. Always 0.
int g5r_fdt_read_pointing_path(g5r_FdtEngine::FdtNodeConnectorsInfos* links,
                               const Kit_SmartPtr<Kit_Component>& component);

// Whether the reference found what it points at: B-rep entities from the
// Corresp data, or a node its path led to.
bool g5r_fdt_link_resolved(const g5r_EntityRef& reference);
