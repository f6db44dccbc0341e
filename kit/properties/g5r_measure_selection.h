#pragma once
// The elements a measure measures: its selection attributes read into
// parallel lists, the connector that describes one selection (element text
// and the document it lies in), the matching of document references, the
// node of a feature, the kind names of measured geometry, and the lookup of
// one measure's connectors in the measure connector list.

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_uuid.h"

class Kit_Component;
class Kit_Connector;
class Kit_Node;
struct g5r_SpecObject;

// The key and name of the document a selection value points into.
struct g5r_MeasureLink {
    Kit_UUID key;
    Kit_string name;
};

// The five lists of one selection attribute, one entry per value.
struct g5r_MeasureSelection {
    Kit_tab<int> elementIds;
    Kit_tab<Kit_UUID> documentIds;
    Kit_tab<Kit_string> elementNames;
    Kit_tab<int> documentNumbers;
    Kit_tab<g5r_MeasureLink> links;
};

// The separator between an element text's element, part number and product
// name.
inline constexpr char16_t g5r_kMeasureSeparator = 0x82;

int g5r_measure_selection_reset(g5r_MeasureSelection& lists);
// -1007 when the attribute is missing or has no values.
int g5r_measure_read_selection(const g5r_SpecObject* measure, const char* selectionName,
                               g5r_MeasureSelection& lists);
// Element text and connector part from the lists (mode 1 only; others do
// nothing). 0.
int g5r_measure_fill_selection_connector(const Kit_SmartPtr<Kit_Connector>& connector,
                                         const char* selectionName,
                                         const g5r_MeasureSelection& lists, int mode);
// The local path of a document the current one refers to; may be empty.
void g5r_measure_resolve_document_path(const Kit_string& path, Kit_string& resolved);
bool g5r_measure_same_document(Kit_string nameA, Kit_UUID idA, Kit_string nameB, Kit_UUID idB);
void g5r_measure_find_feature_node(Kit_SmartPtr<Kit_Node>& result,
                                   const Kit_SmartPtr<Kit_Component>& component,
                                   std::int32_t featureId, const Kit_string& documentName,
                                   const Kit_UUID& documentId);
bool g5r_measure_document_has_connector(const Kit_string& documentPath,
                                        const Kit_UUID& documentId);
// Appends the geometry kind name of a record kind ("unknown" for a kind
// without a name; nothing for kinds that name no geometry). Kinds that
// name their basis record are looked up through basisKind (-1: no record).
void g5r_geometry_kind_name(int kind, int basisKind, Kit_tab<Kit_string>& names);

// The connectors of one measure and, from their element texts, the part
// numbers and product names of what they select. 0, or -1003 when the
// list exists and holds none of the measure.
int g5r_measure_find_connectors(const Kit_string& measureKind, int number, int sequence,
                                Kit_tab<Kit_SmartPtr<Kit_Connector>>& connectors,
                                Kit_tab<Kit_string>& partNumbers,
                                Kit_tab<Kit_string>& productNames);
