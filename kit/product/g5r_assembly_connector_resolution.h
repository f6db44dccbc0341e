#pragma once
// Assembly connectors turned into the geometry they name inside a part: the
// cell ids of the connector's element name, then the geometry behind those
// ids, as kit bodies while the kit runs or as neutral records otherwise,
// with a kind code per item. Techno-link connectors (type 13) first take
// their element name, shape and synchronisation value from the spec object
// they point to. Also the small step that types a connector from its name.

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/model/kit_connector.h"

using g5r_ConnectorTab = Kit_tab<Kit_SmartPtr<Kit_Connector>>;

// Connector type codes read here.
inline constexpr int g5r_kConnectorSolidFsu = 4;
inline constexpr int g5r_kConnectorSolid = 5;
inline constexpr int g5r_kConnectorAxis = 7;
inline constexpr int g5r_kConnectorPoint = 8;
inline constexpr int g5r_kConnectorTechnoLink = 13;
// The kind code of an item converted while the kit runs: a body.
inline constexpr int g5r_kConnectorBodyKind = 4001;

// The neutral-record translation of single objects lives with the V5 reader
// above this folder, which registers it here. Without it a connector read
// while the kit is not running gets its ids and no records. Signatures and
// results as the reader's own (the record released with st_free_entity).
struct g5r_ReferenceRecordServices {
    int (*translateEntity)(std::int32_t key, std::int32_t& kind, void*& record) = nullptr;
    int (*convertReferenceEntity)(std::int32_t key, std::int32_t& kind, void*& record,
                                  int mode) = nullptr;
};
g5r_ReferenceRecordServices& g5r_reference_record_services();

// Resolves each connector of the list in order (a connector that holds ids
// already is left alone, its techno-link step aside). -1 for an empty list,
// else 0.
Kit_StatusValue g5r_resolve_reference_geometry(g5r_ConnectorTab connectors);

// Element name, shape id and synchronisation value of a type-13 connector
// from the product object its shape id names. A missing object, attribute
// or value of another kind leaves the field. Always 0; the spec reader of
// the constraints container is current afterwards.
Kit_StatusValue g5r_connector_read_techno_link(const Kit_SmartPtr<Kit_Connector>& connector);

// The cell ids of the connector's element name; the type the resolution
// leaves is stored back.
Kit_tab<int> g5r_connector_resolve_ids(const Kit_SmartPtr<Kit_Connector>& connector);

// Types the connector from its element name: 7 for an axis, the solid kind
// for other references, unchanged for a surface or no remainder. 0 without
// a name; else the status of the kind step (-1 for a name of fewer than
// three blank-separated fields).
Kit_StatusValue g5r_connector_set_type_from_name(const Kit_SmartPtr<Kit_Connector>& connector);

// The kind of a reference text "n token rest": the rest "Axis" gives 7,
// "Surface" or nothing leaves the kind, any other rest its solid kind. -1
// (kind unchanged) without two blanks, else 0.
Kit_StatusValue g5r_brep_reference_kind(const Kit_string& text, int& kind);
// 4 when the first token is "CATSolFsu", 7 for "CATSolLin", else 5.
Kit_StatusValue g5r_brep_solid_kind(const Kit_string& text, int& kind);

// Makes the spec reader of the current container's constraints stream
// current: 0, or -1 when the container has none.
Kit_StatusValue g5r_spec_select_stream5_reader();
