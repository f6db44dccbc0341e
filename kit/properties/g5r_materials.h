#pragma once
// The materials of a document: spec objects of its material container
// stream (type 80), read from the extension object that ties a material to
// an element down to the material's label, preview picture and links. The
// materials of a part go to the first map, those of a product to the second,
// each keyed by the id of the element the material is applied to.

#include <cstdint>
#include <map>
#include <memory>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/model/kit_material.h"

struct g5r_SpecObject;

using g5r_MaterialMap = std::map<int, Kit_SmartPtr<Kit_material>>;

// The maps (null until a reader made one) and the material of an element
// (null when there is no map or no entry; a search never inserts).
const g5r_MaterialMap* g5r_material_map_get();
const g5r_MaterialMap* g5r_material_map2_get();
Kit_SmartPtr<Kit_material> g5r_material_map_find(int id);
Kit_SmartPtr<Kit_material> g5r_material_map2_find(int id);
// The part material of the spec object under the feature tree's cursor:
// null without a node, for an object id below 0, or for a material without
// a name. The shared record is never renamed (every holder would see the
// new name): shownName, when given, gets the name this node shows for it.
Kit_SmartPtr<Kit_material> g5r_cur_node_get_material(Kit_string* shownName = nullptr);
// Releases one map: every material loses its owned records, the map goes.
void g5r_material_map_release(std::unique_ptr<g5r_MaterialMap>& map);
// Releases both maps and the library (end of a document's read): every
// material loses its owned records, the maps are freed.
void g5r_materials_free();

// The materials of the current document into a new first (part) or second
// (product) map: 0 when done or when there is nothing to read, 1 when the
// material stream's spec reader cannot be made current.
int g5r_read_part_materials();
int g5r_read_product_materials();

// One extension object: its material, and the id of the element it
// extends (-1 when it names none). 0.
int g5r_read_material_extensions(const g5r_SpecObject* object, int& elementId,
                                 const Kit_SmartPtr<Kit_material>& material);
// A positioned-material object and what it links to. 0.
int g5r_read_positioned_material(std::int32_t id, const Kit_SmartPtr<Kit_material>& material);
// A material object: label, preview picture, comment, applicative specs. 0.
int g5r_read_material(std::int32_t id, const Kit_SmartPtr<Kit_material>& material);
// One applicative spec of a material, by its name ("Rendering",
// "Composites", "Analysis", "Drafting"; any other is not read). 0.
int g5r_read_material_applicative(std::int32_t id, const Kit_string& name, Kit_material& material);
