/*
 * Builds the maps from element id to material for parts and products. ReadMaterials walks the
 * extension objects of the material stream, and each one leads through its first extension link to
 * ReadPositioned, which gathers placement, flags and applicatives and then follows the material
 * link to g5r_read_material. That whole path fills one and the same material object, so the order
 * of the steps decides which value stands and where parameters land. The two maps live in the
 * shared properties state: the read functions fill them, the find functions look materials up, and
 * g5r_materials_free empties them.
 */
#include "kit/properties/g5r_materials.h"

#include <set>
#include <string>
#include <vector>

#include "kit/cgr/g5r_cgr_bmp.h"
#include "kit/features/g5r_feature_node_services.h"
#include "kit/properties/g5r_material_composites.h"
#include "kit/properties/g5r_material_patterns.h"
#include "kit/properties/g5r_material_rendering.h"
#include "kit/properties/g5r_material_values.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"

using namespace g5r_material_values;

namespace {

constexpr std::int32_t kMaterialStream = 80;
// Spec streams before this version keep no materials the reader knows.
constexpr std::int32_t kFirstMaterialVersion = 12;
// Positioned materials link on to others; a chain longer than this, or one
// that comes back to an object being read, is not followed further.
constexpr int kMaxChain = 64;

// Creates the data on first use only, so the levels of a chain of positioned materials share one
// parameter list and one placement.
g5r_PositionedMaterialData& Positioned(Kit_material& material)
{
    if (!material.positioned) material.positioned = std::make_unique<g5r_PositionedMaterialData>();
    return *material.positioned;
}

Kit_ImageRecord& Image(Kit_material& material)
{
    if (!material.image) material.image = std::make_unique<Kit_ImageRecord>();
    return *material.image;
}

// The applicative specs of a material: one link per name, by position; a
// link without a name is not read.
void ReadApplicatives(const g5r_SpecObject* object, const std::vector<Kit_string>& names,
                      Kit_material& material)
{
    // Links and names are paired by index, and the shorter list sets the end: three links with two
    // names read two applicatives. A link to nothing is passed over but keeps its index, so the
    // names after it still match.
    const auto links = ListOf(object, "ApplicativeSpecList", g5r_kValueObjectLink);
    for (std::size_t i = 0; i < links.size() && i < names.size(); ++i) {
        if (const g5r_SpecObject* target = links[i]->object)
            g5r_read_material_applicative(target->objectId, names[i], material);
    }
}

// Composites first: the rendering defaults come after them.
void SetDefaults(Kit_material& material)
{
    g5r_material_set_composite_defaults(material);
    g5r_material_set_rendering_defaults(material);
}

// Empty texts are kept so that positions stay in step with the link list. A value that is not a
// text ends the list, and the links from there on go unread.
std::vector<Kit_string> ApplicativeNames(const g5r_SpecObject* object)
{
    std::vector<Kit_string> names;
    for (const g5r_SpecValue* value : ListOf(object, "ApplicativeNameList", g5r_kValueString))
        names.push_back(TextOf(*value));
    return names;
}

// Null for a value outside 0 to 2, in which case the caller adds no "inheritance" parameter.
const char* InheritanceText(std::int32_t value)
{
    switch (value) {
        case 0:
            return "Propagates material towards children";
        case 1:
            return "No propagation of material towards children";
        case 2:
            return "Force material and do not accept material from father";
        default:
            return nullptr;
    }
}

// Collects all twelve reals before touching the placement, so an incomplete matrix cannot leave it
// half changed. The reals are the X, Y and Z axes followed by the origin, three apiece: the
// origin's x is the tenth, m[9].
void ReadMatrix(const g5r_SpecObject* object, Kit_transfo& placement)
{
    const g5r_SpecAttribute* a = Attribute(object, "Matrix");
    if (a == nullptr) return;
    double m[12];
    for (int i = 0; i < 12; ++i) {
        // A matrix not of twelve reals leaves the placement as it was.
        if (g5r_spec_attribute_get_value(a, i, g5r_kValueReal) != 1) return;
        m[i] = a->values[static_cast<std::size_t>(i)].real;
    }
    placement.SetX(m[0], m[1], m[2]);
    placement.SetY(m[3], m[4], m[5]);
    placement.SetZ(m[6], m[7], m[8]);
    placement.SetOrigin(m[9], m[10], m[11]);
    placement.SetScale(1.0);
}

// Reads one positioned material and, before its own attributes, the one it links to. The linked
// one's parameters therefore come first, and a complete matrix here overrides the placement it
// set. The set of ids is shared by the whole recursion.
int ReadPositioned(std::int32_t id, const Kit_SmartPtr<Kit_material>& material,
                   std::set<std::int32_t>& reading)
{
    if (!material) return 0;
    g5r_PositionedMaterialData& positioned = Positioned(*material);
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, id) != 1 || object == nullptr) return 0;
    // Ids stay in the set until the outermost call ends. In a chain 5, 7, 5 the second 5 fails to
    // insert and stops there, and with 64 ids held a 65th object is refused.
    if (reading.size() >= kMaxChain || !reading.insert(id).second) return 0;
    if (const auto* link = AttributeOf(object, "PositionedMaterialLink", g5r_kValueObjectLink))
        ReadPositioned(link->values.front().object->objectId, material, reading);
    if (Attribute(object, "Inheritance") != nullptr) {
        // Present without an integer: the first choice.
        std::int32_t value = 0;
        Integer(object, "Inheritance", value);
        if (const char* text = InheritanceText(value))
            positioned.params.push_back(Param("inheritance", Kit_Val(Kit_string(text))));
    }
    // An AsLink without an integer is noted as 0, which counts as not linked to a file, so the
    // material itself is read below.
    if (Attribute(object, "AsLink") != nullptr) {
        std::int32_t value = 0;
        Integer(object, "AsLink", value);
        positioned.params.push_back(Param("as link to file", Kit_Val(value)));
    }
    ReadMatrix(object, *positioned.placement);
    const std::vector<Kit_string> names = ApplicativeNames(object);
    // Has to precede the applicatives: a rendering applicative replaces the ambient, diffuse and
    // transparency colours only where the default greys already exist.
    SetDefaults(*material);
    ReadApplicatives(object, names, *material);
    const g5r_SpecAttribute* link = AttributeOf(object, "MaterialLink", g5r_kValueReference);
    if (link == nullptr) return 0;
    const g5r_SpecReference& reference = *link->values.front().reference;
    const int asLink = g5r_material_param_find(positioned.params, Kit_string("as link to file"));
    Kit_StatusValue status = 0;
    // GetInt fills status, so it must stand left of the status test; a value that cannot be read
    // as an integer counts as not linked.
    if (asLink >= 0 && positioned.params[static_cast<std::size_t>(asLink)].values.front().GetInt(
                           status) != 0 && status == 0) {
        // Linked to a file: its name is noted, the material there not read.
        if (reference.objectNumber <= 0) return 0;
        // A negative number means no document has this UUID. The name then stays empty and no
        // "link to file" parameter is added.
        const std::int32_t number = g5r_docref_find_by_uuid(reference.uuid);
        Kit_UUID ignored;
        const std::string name = number < 0 ? std::string() : g5r_docref_get_name(number, ignored);
        if (!name.empty())
            positioned.params.push_back(Param("link to file", Kit_Val(Kit_string(name.c_str()))));
        return 0;
    }
    // The referenced material is read into the same object, so its label, image and applicatives
    // join what was gathered here.
    return g5r_read_material(reference.objectNumber, material);
}

// Fills the slot from the material stream of the current container. No stream or too old a version
// is not an error and returns 0; 1 means that the stream's reader could not be selected. In these
// cases the slot is left as it was.
int ReadMaterials(std::unique_ptr<g5r_MaterialMap>& slot)
{
    g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kMaterialStream);
    if (stream == nullptr) return 0;
    if (g5r_spec_get_current_version() < kFirstMaterialVersion) return 0;
    if (g5r_spec_select_reader(stream->id, -1) != 0) return 1;
    slot = std::make_unique<g5r_MaterialMap>();
    g5r_SpecObject* object = nullptr;
    // Each search resumes after the object found last, so the walk ends.
    for (std::int32_t index = 0; g5r_spec_find_object_by_name(object, "CATSpecXMan", index) == 1 &&
                                 object != nullptr;
         ++index) {
        Kit_SmartPtr<Kit_material> material = Kit_material::Create();
        int element = -1;
        g5r_read_material_extensions(object, element, material);
        // An id of 0 or below, such as the -1 for an object without references, is not stored.
        // When two extensions name the same element, the later one replaces the earlier.
        if (element > 0) (*slot)[element] = material;
    }
    return 0;
}

// Uses find, not the index operator, so asking for an unknown id adds no empty entry. A map that
// was not read gives an empty pointer too.
Kit_SmartPtr<Kit_material> Find(const std::unique_ptr<g5r_MaterialMap>& map, int id)
{
    if (!map) return {};
    const auto found = map->find(id);
    return found == map->end() ? Kit_SmartPtr<Kit_material>() : found->second;
}

}  // namespace

void g5r_material_map_release(std::unique_ptr<g5r_MaterialMap>& map)
{
    if (!map) return;
    // Done before the reset, since afterwards the materials can no longer be reached through the
    // map. Entries may hold an empty pointer, hence the test.
    for (auto& [id, material] : *map)
        if (material) material->ReleaseOwned();
    map.reset();
}

// The pointer is borrowed from the state: null before a read, and no longer valid once the map is
// released or replaced.
const g5r_MaterialMap* g5r_material_map_get() { return g5r_properties_state().materialMap.get(); }

const g5r_MaterialMap* g5r_material_map2_get() { return g5r_properties_state().materialMap2.get(); }

Kit_SmartPtr<Kit_material> g5r_material_map_find(int id)
{
    return Find(g5r_properties_state().materialMap, id);
}

Kit_SmartPtr<Kit_material> g5r_material_map2_find(int id)
{
    return Find(g5r_properties_state().materialMap2, id);
}

// Looks up the current node's spec object in the part map only. A material without a name counts
// as none, and shownName is written only when a material is returned.
Kit_SmartPtr<Kit_material> g5r_cur_node_get_material(Kit_string* shownName)
{
    const g5r_FeatureTree* at = g5r_current_feature_node();
    if (at == nullptr || at->value == nullptr || at->value->specObject < 0) return {};
    Kit_SmartPtr<Kit_material> material = g5r_material_map_find(at->value->specObject);
    if (!material || material->name.len() == 0) return {};
    if (shownName != nullptr) g5r_cur_node_material_name(material->name, *shownName);
    return material;
}

void g5r_materials_free()
{
    g5r_PropertiesState& state = g5r_properties_state();
    g5r_material_map_release(state.materialMap);
    g5r_material_map_release(state.materialMap2);
}

// Part and product reading differ only in the slot they fill. Both use the container that is
// current, so the caller must have selected the right one.
int g5r_read_part_materials() { return ReadMaterials(g5r_properties_state().materialMap); }

int g5r_read_product_materials() { return ReadMaterials(g5r_properties_state().materialMap2); }

int g5r_read_material_extensions(const g5r_SpecObject* object, int& elementId,
                                 const Kit_SmartPtr<Kit_material>& material)
{
    // Three cases: a list that starts with a link is read through that first link only, a list
    // that starts with anything else makes the material release what it owns, and an absent list
    // leaves the material alone.
    if (const auto* list = AttributeOf(object, "ListOfExtensions", g5r_kValueObjectLink)) {
        std::set<std::int32_t> reading;
        ReadPositioned(list->values.front().object->objectId, material, reading);
    } else if (Attribute(object, "ListOfExtensions") != nullptr && material) {
        material->ReleaseOwned();
    }
    // The extended element is the last entry of the object's reference
    // list (its id in the document's own spec); the id list holds where the
    // extension sits in the material stream, which names another object.
    elementId = object != nullptr && !object->references.empty()
                    ? object->references.back().objectNumber
                    : -1;
    return 0;
}

int g5r_read_positioned_material(std::int32_t id, const Kit_SmartPtr<Kit_material>& material)
{
    // A fresh set for each outside call, so an object read earlier can be read again into another
    // material.
    std::set<std::int32_t> reading;
    return ReadPositioned(id, material, reading);
}

int g5r_read_material(std::int32_t id, const Kit_SmartPtr<Kit_material>& material)
{
    if (!material) return 0;
    // Made up front because the comment below is appended to it directly.
    if (!material->rendering) material->rendering = std::make_unique<g5r_MaterialParamSet>();
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, id) != 1 || object == nullptr) return 0;
    const char* lateType = nullptr;
    // An object that is itself an extension is not read as a material; the comparison ignores
    // case.
    if (g5r_spec_object_get_late_type_name(object, lateType) == 1 && lateType != nullptr &&
        Kit_string(lateType).CompareNoCase(Kit_string("CATSpecXMan")) == 0)
        return 0;
    std::int32_t value = 0;
    // Width and height must be read before the pixels, because the bitmap is built from the sizes
    // held in the image record.
    if (Integer(object, "PixmapW", value)) Image(*material).width = value;
    if (Integer(object, "PixmapH", value)) Image(*material).height = value;
    if (const auto* label = AttributeOf(object, "Label", g5r_kValueString))
        material->name = TextOf(label->values.front());
    const auto pixels = ListOf(object, "Pixmap", g5r_kValueInteger);
    if (!pixels.empty()) {
        Kit_ImageRecord& image = Image(*material);
        std::vector<std::uint8_t> bytes;
        bytes.reserve(pixels.size());
        // Only the low byte of each integer is kept: 255 and -1 both give 255, and 256 gives 0.
        for (const g5r_SpecValue* pixel : pixels)
            bytes.push_back(static_cast<std::uint8_t>(pixel->integer & 0xff));
        std::vector<std::uint8_t> file;
        // Negative sizes become 0; a plain conversion would turn -1 into 4294967295.
        const auto dimension = [](int n) { return n > 0 ? static_cast<std::uint32_t>(n) : 0u; };
        g5r_make_bmp_image(dimension(image.width), dimension(image.height), bytes, file);
        image.bytes.clear();
        for (const std::uint8_t byte : file) image.bytes.push_back(static_cast<char>(byte));
        image.kind = 2;
    }
    double real = 0.0;
    if (Real(object, "PixmapX", real)) Image(*material).pixmapX = real;
    if (Real(object, "PixmapY", real)) Image(*material).pixmapY = real;
    const std::vector<Kit_string> names = ApplicativeNames(object);
    if (const auto* comment = AttributeOf(object, "Comment", g5r_kValueString)) {
        const Kit_string text = TextOf(comment->values.front());
        if (text.len() > 0)
            material->rendering->params.push_back(Param("comment", Kit_Val(text)));
    }
    // When ReadPositioned led here the rendering defaults are already in, and for the rendering
    // set this call changes nothing.
    SetDefaults(*material);
    ReadApplicatives(object, names, *material);
    return 0;
}

// Chooses the reader by the applicative's name, ignoring case; an unknown name or a missing object
// is passed over with 0. "Rendering" is split further by the object's late type, and that type,
// not the applicative name, is handed on as the name for the set.
int g5r_read_material_applicative(std::int32_t id, const Kit_string& name, Kit_material& material)
{
    const g5r_SpecObject* object = Object(id);
    if (object == nullptr) return 0;
    if (name.CompareNoCase(Kit_string("Rendering")) == 0) {
        const Kit_string type = LateTypeName(object);
        if (type.CompareNoCase(Kit_string("RenderingPositionedMaterial")) == 0) {
            g5r_read_rendering_positioned_material(id, type, material);
        } else {
            g5r_read_rendering_material(id, type, material);
        }
    } else if (name.CompareNoCase(Kit_string("Composites")) == 0) {
        g5r_read_composite_material_list(id, name, material);
    } else if (name.CompareNoCase(Kit_string("Analysis")) == 0) {
        g5r_read_analysis_material(id, name, material);
    } else if (name.CompareNoCase(Kit_string("Drafting")) == 0) {
        g5r_read_drafting_material(id, name, material);
    }
    return 0;
}
