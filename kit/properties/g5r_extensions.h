#pragma once
// Extension properties of product-structure objects: one "CATSpecXMan"
// object per extended object lists its extensions and links to the object.
//
// Piping and tubing designs keep theirs in container streams 82 and 81: a
// product's objects get their extensions' text and real attributes, their
// name, discipline and part type (the extension map). Electrical designs
// keep theirs in stream 85: an object gets its extension's type and
// electrical attributes (the property maps), and the main document's list
// becomes electrical-property metadata. An electrical internal splice
// becomes a body node, or a green point body when its entity is read.

#include <cstdint>
#include <map>
#include <vector>

#include "kit/base/kit_properties.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_uuid.h"
#include "kit/product/g5r_v5_component.h"

class Kit_Body;
class Kit_Component;
class Kit_DocElement;
class Kit_Node;
struct g5r_SpecAttribute;
struct g5r_SpecObject;

using g5r_PropertyList = std::vector<Kit_SmartPtr<Kit_Properties>>;

// An entry of the extension map is the product reader's record of
// extension objects (g5r_PtrTabRecord, kit/product): the properties, never
// null, with the value 0.
using g5r_ExtensionMap = std::map<std::int32_t, g5r_PtrTabRecord>;
using g5r_PropertyMap = std::map<std::int32_t, g5r_PropertyList>;

// The properties an entry of the extension map holds, in order.
g5r_PropertyList g5r_extension_properties(const g5r_PtrTabRecord& record);

// Disciplines: piping reads stream 82, tubing (and 13) stream 81.
inline constexpr int g5r_kExtensionPiping = 1;
inline constexpr int g5r_kExtensionTubing = 5;
inline constexpr int g5r_kExtensionTubing13 = 13;
inline constexpr std::int32_t g5r_kTubingExtensionStream = 81;
inline constexpr std::int32_t g5r_kPipingExtensionStream = 82;
inline constexpr std::int32_t g5r_kElectricalStream = 85;

// ---------------------------------------------------------- piping, tubing

// Replaces the document's map (g5r_spec_extensions_get, kit/product) by an
// empty one and, for a product document, fills it with the tubing objects,
// else the piping ones. 0.
int g5r_spec_extensions_load();
// 0 when the discipline's stream was read into the map; 1 when its spec
// reader cannot be selected; -1001 without the product's spec reader,
// for another mode or without the stream.
int g5r_spec_extensions_read(int mode, g5r_ExtensionMap& map);
int g5r_spec_extensions_read_tubing(g5r_ExtensionMap& map);
int g5r_spec_extensions_read_piping(g5r_ExtensionMap& map);
// The discipline's stream in the current container, null without one (or
// for another mode).
class g5r_ContainerStream;
g5r_ContainerStream* g5r_spec_extensions_select_stream(int mode);
// Empties the map and fills it from the current spec reader. 0.
int g5r_spec_extensions_collect(int mode, g5r_ExtensionMap& map);
// One "CATSpecXMan" object: its extensions' attributes, then the linked
// object's name, discipline and part type; id is the linked object's (-1
// when the object links nowhere). 0.
int g5r_specxman_read_extensions(int mode, const g5r_SpecObject* object, std::int32_t& id,
                                 g5r_PropertyList& properties);
// The text and real attributes of an object. 0, -1001 without the object.
int g5r_extension_read_attributes(std::int32_t objectId, g5r_PropertyList& properties);
void g5r_property_from_text_attribute(const g5r_SpecAttribute* attribute,
                                      Kit_Properties& property);
void g5r_property_from_real_attribute(const g5r_SpecAttribute* attribute,
                                      Kit_Properties& property);
// The part type of an extension's type name ("" when none applies).
void g5r_extension_part_type(int mode, const Kit_string& typeName, Kit_string& out);
Kit_StatusValue g5r_properties_add(g5r_PropertyList& properties, const Kit_string& title,
                                   const Kit_string& value, const Kit_string& type);
// 0, or -1 for a null property (not appended).
Kit_StatusValue g5r_properties_push(g5r_PropertyList& properties,
                                    const Kit_SmartPtr<Kit_Properties>& property);

// ------------------------------------------------------------- electrical

// Fill the first (document) or second (collecting) property map from
// stream 85: 0 when read or when there is nothing to read (no stream, spec
// version below 10: no map), 1 when the stream's spec reader cannot be
// selected.
int g5r_read_specxman_properties();
int g5r_read_specxman_properties2();
// The list stored under the id (empty without a map or an entry).
g5r_PropertyList& g5r_property_map_get(g5r_PropertyList& list, std::int32_t id);
g5r_PropertyList& g5r_property_map_get2(g5r_PropertyList& list, std::int32_t id);
// The second map's list for the main document's root object. 0, or -1001
// when no main spec reader can be made current.
int g5r_property_map_lookup(g5r_PropertyList& list);
// The main document's properties as electrical metadata of the element. 0.
int g5r_property_map_collect(const Kit_SmartPtr<Kit_DocElement>& element);
void g5r_property_map_free();
void g5r_property_map_free2();
// The first and second maps, null when not filled.
const g5r_PropertyMap* g5r_property_map();
const g5r_PropertyMap* g5r_property_map2();

// What one "CATSpecXMan" object links to in the product container.
struct g5r_ProductLink {
    bool found = false;
    std::int32_t targetId = -1;
    Kit_UUID key;
    std::int32_t objectId = -1;
};
// The object's extension type and electrical attributes, and its product
// link; the list is emptied when there is no product link. 0.
int g5r_read_extension_properties(const g5r_SpecObject* object, g5r_PropertyList& list,
                                  g5r_ProductLink& link);
int g5r_read_elec_attributes(std::int32_t objectId, g5r_PropertyList& list);
int g5r_elec_attribute_text(std::int32_t objectId, Kit_Properties& property);
int g5r_elec_attribute_real(std::int32_t objectId, Kit_Properties& property);
int g5r_elec_attribute_mass(std::int32_t objectId, Kit_Properties& property);

// An electrical internal splice. With buildBody, a green point body named
// name; otherwise a body node "ElecIntSpliceE/<part number>/<instance
// name>" in the component. The component's information decides the splice
// flag when a component is given. 0.
int g5r_read_elec_int_splice(const Kit_SmartPtr<Kit_Component>& component, int spliceFlag,
                             bool buildBody, const Kit_string& name, Kit_SmartPtr<Kit_Node>& node,
                             Kit_SmartPtr<Kit_Body>& body);
