/*
 * Turns the objects of a material stream into a library of families and materials. The stream's
 * spec reader is selected first, because the root and the objects named by id are fetched after
 * that without naming a stream. Control then goes from the root to its families and from each
 * family to its materials, which g5r_read_material fills in. The family's label travels along as a
 * parameter added to each material.
 */
#include "kit/properties/g5r_material_library.h"

#include "kit/properties/g5r_materials.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"

namespace {

constexpr std::int32_t kMaterialStream = 80;
// The bound is inclusive: release 7 is skipped and 8 is read.
constexpr std::int32_t kLastReleaseWithoutLibraries = 7;
constexpr std::int32_t kRootObject = 2;

// The targets of a list attribute of links, in order.
std::vector<std::int32_t> Links(const g5r_SpecObject* object, const char* name)
{
    std::vector<std::int32_t> ids;
    g5r_SpecAttribute* attribute = nullptr;
    // An object without the attribute gives an empty list, so callers need no test of their own.
    if (g5r_spec_find_attribute(object, name, attribute) != 1) return ids;
    // No count is asked for: the walk ends at the first index that does not yield a link, and
    // whatever follows it is not collected.
    for (int i = 0; g5r_spec_attribute_get_value(attribute, i, g5r_kValueObjectLink) == 1; ++i)
        ids.push_back(attribute->values[static_cast<std::size_t>(i)].object->objectId);
    return ids;
}

}  // namespace

int g5r_read_material_library()
{
    g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kMaterialStream);
    if (stream == nullptr) return 0;
    if (g5r_doc_get_release_or_cgm_version() <= kLastReleaseWithoutLibraries) return 0;
    // Failing to select the reader is the only case that returns 1.
    if (g5r_spec_select_reader(stream->id, -1) != 0) return 1;
    g5r_SpecObject* root = nullptr;
    if (g5r_spec_get_object(root, kRootObject) != 1 || root == nullptr) return 0;
    Kit_SmartPtr<Kit_MaterialLibrary> library = Kit_MaterialLibrary::Create();
    // Handed over while still empty; the families are then read into the object this pointer
    // holds.
    g5r_material_library_set(library);
    return g5r_read_material_families(root, *library);
}

int g5r_read_material_families(const g5r_SpecObject* root, Kit_MaterialLibrary& library)
{
    const char* lateType = nullptr;
    // Without a usable type name the library keeps the name it had.
    if (g5r_spec_object_get_late_type_name(root, lateType) == 1 && lateType != nullptr &&
        *lateType != '\0')
        library.name = Kit_string(lateType);
    g5r_SpecAttribute* page = nullptr;
    if (g5r_spec_find_attribute(root, "CurrentTabPage", page) == 1 &&
        g5r_spec_attribute_get_value(page, 0, g5r_kValueInteger) == 1) {
        g5r_MaterialParam param;
        param.name = Kit_string("CurrentTabPage");
        param.values.push_back(Kit_Val(page->values.front().integer));
        library.params.push_back(std::move(param));
    }
    for (const std::int32_t id : Links(root, "FamilyList")) {
        Kit_MaterialLibrary::Family family;
        g5r_read_material_family(id, family);
        // A family that cannot be found or lists no materials is left out, so positions in the
        // library can differ from those in FamilyList.
        if (!family.empty()) library.families.push_back(std::move(family));
    }
    return 0;
}

int g5r_read_material_family(std::int32_t id, Kit_MaterialLibrary::Family& family)
{
    // Built once per family and copied onto each of its materials below.
    g5r_MaterialParam type;
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, id) != 1 || object == nullptr) return 0;
    g5r_SpecAttribute* label = nullptr;
    if (g5r_spec_find_attribute(object, "Label", label) == 1 &&
        g5r_spec_attribute_get_value(label, 0, g5r_kValueString) == 1) {
        type.name = Kit_string("type");
        const g5r_SpecValue& value = label->values.front();
        // A label value without a string object is stored as an empty text.
        type.values.push_back(
            Kit_Val(value.string ? Kit_string(value.string->text.c_str()) : Kit_string("")));
    }
    // Keys count up from 0 in the order of MaterialList.
    int key = 0;
    for (const std::int32_t materialId : Links(object, "MaterialList")) {
        Kit_SmartPtr<Kit_material> material = Kit_material::Create();
        g5r_read_material(materialId, material);
        // Reading a material may leave it without positioned data, and the label needs that list
        // to go into.
        if (!material->positioned)
            material->positioned = std::make_unique<g5r_PositionedMaterialData>();
        material->positioned->params.push_back(type);
        family[key++] = material;
    }
    return 0;
}
