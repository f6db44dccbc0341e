#pragma once
// The product side of the annotation reader: the assembly connectors that
// annotations reach through their TTRS ("_ToConnectorsFamily",
// "_ToConnectors"), one Kit_Connector per connector object and one
// Kit_ConnectorPart per product instance, kept in the reader's connector
// list with ids from the table of document keys; and the product context
// that names every listed part after the product tree.

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"
#include "kit/model/kit_connector.h"

struct g5r_SpecObject;
class g5r_ConnectorList;
class Kit_Component;
class Kit_DocElement;

using g5r_FdtConnectors = Kit_tab<Kit_SmartPtr<Kit_Connector>>;

// Build: connectors and parts are made; lookup: connectors already listed
// are found by the id of their key.
enum class g5r_FdtConnectorMode { Build, Lookup };

// The reader's connector list; null until a product's part sets are read.
g5r_ConnectorList* g5r_fdt_connector_list();

// The ids of the product's component objects: the root product first, then
// those its "_Component" links reach, depth first. Rebuilt from the current
// spec document: 0, or -1 without a product there.
Kit_StatusValue g5r_fdt_read_component_ids();

// Builds into the connector list the connectors the annotations of the
// current document reach. -1 without a set; 0 otherwise.
Kit_StatusValue g5r_fdt_read_part_sets(const std::int32_t* count);
// The part-set reading for a count above 0; -1 for any other count.
Kit_StatusValue g5r_fdt_read_part_sets_status(const std::int32_t* count);

Kit_StatusValue g5r_fdt_annotation_connectors(const g5r_SpecObject* annotation,
                                              g5r_FdtConnectors& out, g5r_FdtConnectorMode mode);
Kit_StatusValue g5r_fdt_find_annotation_connectors(const g5r_SpecObject* annotation,
                                                   g5r_FdtConnectors& out);
Kit_StatusValue g5r_fdt_ttrs_connectors(const g5r_SpecObject* ttrs, g5r_FdtConnectors& out,
                                        g5r_FdtConnectorMode mode);
Kit_StatusValue g5r_fdt_ttrs_component_connectors(const g5r_SpecObject* ttrs,
                                                  g5r_FdtConnectors& out,
                                                  g5r_FdtConnectorMode mode);
Kit_StatusValue g5r_fdt_ttrs_leaf_connectors(const g5r_SpecObject* ttrs, g5r_FdtConnectors& out,
                                             g5r_FdtConnectorMode mode);

// The connector of a connector object of document d, in the part of the
// instance that owns it (the listed one when the part is listed). Always 0.
Kit_StatusValue g5r_fdt_build_connector(const g5r_SpecObject* object, std::int32_t document,
                                        Kit_SmartPtr<Kit_Connector>& out);
// The part of a product instance of document d: the listed part of the
// same file index, else a new one listed with its names, position and file.
// Always 0.
Kit_StatusValue g5r_fdt_build_connector_part(const g5r_SpecObject* instance,
                                             std::int32_t document,
                                             Kit_SmartPtr<Kit_ConnectorPart>& out);

// The connectors of the listed parts whose file is that path (separators of
// either kind, letters compared exactly).
g5r_FdtConnectors g5r_fdt_connectors_of_document(const Kit_string& path);

// Resolves the connectors of the listed parts whose file is the current
// document to the geometry they name in it, the read options asking for
// Corresp numbers meanwhile. 0 when they were resolved (or there were none),
// -1 when the document has no Corresp data.
Kit_StatusValue g5r_fdt_product_paths();

// Names every listed part after the component met at its file index in the
// walk of the product. 0; -1 for an element that is no root product.
Kit_StatusValue g5r_fdt_product_context(const Kit_SmartPtr<Kit_DocElement>& element,
                                        int flag);
// The product-context read of the reader that is reading a V5 component,
// which that reader registers (the one registered before comes back): its
// status, -1003 when it reads none. A product's capture runs it again over
// the product's parts.
using g5r_FdtReaderProductContext = int (*)(int flag);
g5r_FdtReaderProductContext g5r_fdt_register_reader_product_context(
    g5r_FdtReaderProductContext read);
int g5r_fdt_reader_product_context(int flag);
void g5r_fdt_fill_parts_from_product(const Kit_SmartPtr<Kit_Component>& component, int& count,
                                     const Kit_transfo& parentPlacement);
void g5r_fdt_fill_part_from_component(const Kit_SmartPtr<Kit_Component>& component, int count,
                                      const Kit_transfo& placement);
