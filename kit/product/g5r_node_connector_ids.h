#pragma once
// Node connectors that point at elements of the document tree by their V5
// identifiers: a spec object id and a logical file (document) id, a block
// identifier, a reference key, or a parameter. The selection-set and
// publication readers make them; the identifiers sit on the connector's
// information ("V5_SpecID", "V5_LogicalFileID", "V5_BlockUUID").
//
// Also the small texts of connector pointings: the shape part of a
// pointing path, the spec id of a letter-encoded B-rep name and the key of
// a reference.

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_uuid.h"

class Kit_Component;
class Kit_NodeConnector;

// Where the V5 reader keeps the (logical file, spec id) keys of connectors
// made without a block identifier. It sits above this folder and registers
// its sink; without one the keys are not kept.
using g5r_EntityKeySink = int (*)(std::int16_t file, std::int32_t specId);
void g5r_set_entity_key_sink(g5r_EntityKeySink sink);

// A connector of type 1 (tag: category) in the reading context's document,
// owned by the component when one is given and named when the name is not
// empty, with "V5_SpecID" and "V5_LogicalFileID" when positive. With the
// flag, "V5_BlockUUID" when the identifier is given and not null; without
// it the key (low 16 bits of the file id, spec id) goes to the V5 reader.
// 0, or -1003 when the reading context has no document.
int g5r_set_v5_block_ids(Kit_SmartPtr<Kit_NodeConnector>& element,
                         const Kit_SmartPtr<Kit_Component>& owner, const Kit_string& name,
                         std::int32_t specId, std::int32_t logicalFileId,
                         const Kit_UUID* identifier, int flag, int category);
// A connector of type 3 pointing by the reference key (its path); with the
// flag and a non-null identifier, information with "V5_BlockUUID". 0 or
// -1003.
int g5r_set_v5_block_uuid(Kit_SmartPtr<Kit_NodeConnector>& element,
                          const Kit_SmartPtr<Kit_Component>& owner, const Kit_string& referenceKey,
                          const Kit_UUID* identifier, int flag, int category);
// A connector of type 2 named by the parameter (when the name is not
// empty), with empty information, whose one additional entity (id 0, kind
// 4022) is the parameter's metadata made of the type, name and value
// texts. 0 or -1003.
int g5r_create_parameter_node_connector(Kit_SmartPtr<Kit_NodeConnector>& element,
                                        const Kit_SmartPtr<Kit_Component>& owner,
                                        const Kit_string& typeName,
                                        const Kit_string& parameterName,
                                        const Kit_string& valueText, int category);
// The same as the publication reader calls it: a parameter is named by
// itself, so the block identifier and its flag are not used.
int g5r_set_v5_ids_with_path(Kit_SmartPtr<Kit_NodeConnector>& element,
                             const Kit_SmartPtr<Kit_Component>& owner, const Kit_string& typeName,
                             const Kit_string& parameterName, const Kit_string& valueText,
                             const Kit_UUID* identifier, int flag, int category);

// The element a connector points at by its path, as ids of the current
// part (its document's Corresp stream loaded): a path "n rest" names the
// spec object n, whose owning feature and the main spec document become
// the connector's "V5_SpecID" and "V5_LogicalFileID" (also given out); a
// path without a number is read in the document of "V5_LogicalFileID".
// The cells found become the connector's further entities (kind 0, no
// entity) and the resolution's kind its type. Done once: a connector that
// has further entities is left as it is. Both outs start at 0.
// 0; -1003 for a null connector or one without information; -1001 without
// a Corresp stream, or for a path without a number and no integer
// "V5_LogicalFileID".
int g5r_set_v5_ids(const Kit_SmartPtr<Kit_NodeConnector>& connector, std::int32_t& specId,
                   std::int32_t& logicalFileId);
// As g5r_set_v5_ids without the ids, and the cells made geometry: for an
// axis (type 7) or a cell's point (8) the first cell's line or point, for
// any other type one body per cell (kind 4001). The path is cleared, so a
// second call does nothing. 0; -1003 for a null connector, or a path
// without a number on a connector without information; -1001 without a
// Corresp stream, or without an integer "V5_LogicalFileID" there.
int g5r_resolve_entity_ids(const Kit_SmartPtr<Kit_NodeConnector>& connector);

// "n name" for n above 0; the name for n of 0 or less; "" for no name.
Kit_string g5r_brep_make_reference_key(const Kit_string& name, std::int32_t number);
// The decoded tail of a connector pointing path: cut before its last "!",
// a path led by "CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!
// Geometry:" gives the geometry decoding of the letters after its last
// ":", one led by "...!default:DocRoot!" the document-root decoding of the
// letters after its last "!" (g5r_brep_reference_decoders.h). Empty for
// any other path, or one without "!".
Kit_string g5r_parse_connector_path(const Kit_string& path);
// The pointing path without either lead, its letters left encoded; other
// paths are given back whole. Publications key their pointings this way.
Kit_string g5r_connector_path_shape_letters(const Kit_string& path);
// The 32-bit little-endian integer of the letter pairs at positions 2 to 9
// (each byte two letters, 'A' = 0); missing letters give 0 bytes.
std::int32_t g5r_brep_parse_reference_name(const Kit_string& text);
