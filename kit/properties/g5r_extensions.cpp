/*
 * Reads the property lists that spec streams attach to products and hands them on keyed by the
 * product's object number. Two families share the walk over extension objects: piping or tubing,
 * whose map goes to the product readers, and electrical, held in two maps of the properties state.
 * In both, an object's attributes become title, value and type records, and a reference of the
 * object gives the key they are filed under. All of it works on the spec reader that is current,
 * so a stream's reader must be selected before its objects are walked. The last function builds a
 * marker body or node for an electrical splice from a component's stored values.
 */
#include "kit/properties/g5r_extensions.h"

#include <cctype>
#include <memory>
#include <string>
#include <utility>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_doc_element.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_shell.h"
#include "kit/product/g5r_document_tree.h"
#include "kit/product/g5r_spec_extensions.h"
#include "kit/properties/g5r_material_values.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v4_services.h"

using namespace g5r_material_values;

namespace {

// Status for a needed reader, stream, object or flagged entry that cannot be had. It is distinct
// from 1, which the stream readers return when a stream exists but its reader does not open.
constexpr int kNotCurrent = -1001;
constexpr std::int32_t kProductFile = 1;
constexpr int kProductSpec = 2;
constexpr int kPartSpec = 0;
// Attribute data types (the second header byte of an attribute record).
constexpr std::uint8_t kRealAttribute = 7;
constexpr std::uint8_t kTextAttribute = 18;
// Value of the first header byte that marks a text attribute as unset; it is tested on attributes
// with a single value.
constexpr std::uint8_t kUnsetTextFlag = 5;
constexpr int kFirstElectricalVersion = 10;

const char* const kExtensionObject = "CATSpecXMan";
const char* const kExtensions = "ListOfExtensions";

// Six decimals in the C locale.
Kit_string Six(double value) { return Kit_string(value); }

// Overwrites the whole record, so when a caller runs over several values the last one filled in is
// the one kept.
void Fill(Kit_Properties& property, const Kit_string& title, const Kit_string& value,
          const char* type)
{
    Kit_PropertiesRecord* record = property.GetRecord();
    record->name = title;
    record->value = value;
    record->type = Kit_string(type);
}

// The attribute must not be null. A missing name gives an empty text, which
// g5r_extension_read_attributes uses to drop the property and ElecAttribute replaces with the
// object's type name.
Kit_string NameOf(const g5r_SpecAttribute* attribute)
{
    return attribute->name ? Kit_string(attribute->name->text.c_str()) : Kit_string("");
}

// The object the value refers to, null for a value of another kind.
const g5r_SpecObject* Referenced(const g5r_SpecValue& value)
{
    return value.kind == g5r_kValueObjectLink ? value.object : nullptr;
}

// The "CATSpecXMan" objects of the current reader in order; each search
// resumes after the object found last, so the walk ends.
template <class Visit>
void ForEachExtensionObject(Visit visit)
{
    // The search works on whichever reader is current, so visit must leave the same reader current
    // when it returns, or the next step would continue in another stream.
    g5r_SpecObject* object = nullptr;
    for (std::int32_t index = 0;
         g5r_spec_find_object_by_name(object, kExtensionObject, index) == 1 && object != nullptr;
         ++index)
        visit(object);
}

// The stream's spec reader made current: 0, -1 without the stream, 1 when
// its reader does not open.
int SelectStream(std::int32_t type)
{
    g5r_ContainerStream* stream = g5r_container_find_stream(g5r_container_get_current(), type);
    if (stream == nullptr) return -1;
    return g5r_spec_select_reader(stream->id, -1) == 0 ? 0 : 1;
}

}  // namespace

// The way back from the general objects that g5r_spec_extensions_collect stores to typed
// properties. Null entries and objects of another class are skipped. The list refers to the same
// property objects as the record, so a change made through one is seen through the other.
g5r_PropertyList g5r_extension_properties(const g5r_PtrTabRecord& record)
{
    g5r_PropertyList list;
    for (const auto& object : record.objects)
        if (Kit_Properties* property = object ? Kit_Properties::CheckedCast(object.get()) : nullptr)
            list.push_back(Kit_SmartPtr<Kit_Properties>(property));
    return list;
}

// ---------------------------------------------------------- piping, tubing

int g5r_spec_extensions_load()
{
    // The former map is dropped first, and a map is set at the end in every case. A file that is
    // not a product therefore ends with an empty map, not with the entries of the document before
    // it.
    g5r_spec_extensions_free();
    g5r_ExtensionMap map;
    if (g5r_doc_get_file_type() == kProductFile) {
        g5r_spec_extensions_read_tubing(map);
        // Tubing comes first, and piping is tried when tubing gave no entry, for whatever reason.
        // The status of both reads is ignored; the map alone decides.
        if (map.empty()) g5r_spec_extensions_read_piping(map);
    }
    // One map, held where the product readers link each component to its entry.
    g5r_spec_extensions_set(std::move(map));
    return 0;
}

g5r_ContainerStream* g5r_spec_extensions_select_stream(int mode)
{
    // Stays -1 for a mode that is neither piping nor tubing, which yields null without a search.
    // The two tubing modes share one stream type.
    std::int32_t type = -1;
    if (mode == g5r_kExtensionPiping) type = g5r_kPipingExtensionStream;
    if (mode == g5r_kExtensionTubing || mode == g5r_kExtensionTubing13)
        type = g5r_kTubingExtensionStream;
    if (type < 0) return nullptr;
    return g5r_container_find_stream(g5r_container_get_current(), type);
}

int g5r_spec_extensions_read(int mode, g5r_ExtensionMap& map)
{
    // The product's own reader has to exist already, because the references of the extension
    // objects are followed into it.
    if (g5r_spec_has_main_reader(kProductSpec) != 1) return kNotCurrent;
    g5r_ContainerStream* stream = g5r_spec_extensions_select_stream(mode);
    if (stream == nullptr) return kNotCurrent;
    // Nothing here puts the former reader back, so code that runs after this call must select the
    // reader it needs.
    if (g5r_spec_select_reader(stream->id, -1) != 0) return 1;
    return g5r_spec_extensions_collect(mode, map);
}

int g5r_spec_extensions_read_tubing(g5r_ExtensionMap& map)
{
    return g5r_spec_extensions_read(g5r_kExtensionTubing, map);
}

int g5r_spec_extensions_read_piping(g5r_ExtensionMap& map)
{
    return g5r_spec_extensions_read(g5r_kExtensionPiping, map);
}

int g5r_spec_extensions_collect(int mode, g5r_ExtensionMap& map)
{
    // The map holds the result of one stream: what was in it before is lost. If two extension
    // objects point to the same product, the later one replaces the earlier one's record.
    map.clear();
    ForEachExtensionObject([&](const g5r_SpecObject* object) {
        std::int32_t id = -1;
        g5r_PropertyList properties;
        g5r_specxman_read_extensions(mode, object, id, properties);
        // The id stays -1 when the object's link leads nowhere, so properties already gathered for
        // it are thrown away here.
        if (id <= 0) return;
        g5r_PtrTabRecord record;
        for (const auto& property : properties)
            record.objects.push_back(Kit_SmartPtr<Kit_Object>(property));
        map[id] = std::move(record);
    });
    return 0;
}

// Gathers the attributes of each extension listed, then follows the object's last reference to the
// product they describe. The status is 0 even when no product is found, so id is the sign of
// success: -1 means none, and the list may then still hold attributes that belong to no product.
int g5r_specxman_read_extensions(int mode, const g5r_SpecObject* object, std::int32_t& id,
                                 g5r_PropertyList& properties)
{
    id = -1;
    if (object == nullptr) return 0;
    Kit_string partType("");
    if (const g5r_SpecAttribute* list = Attribute(object, kExtensions)) {
        for (const g5r_SpecValue& value : list->values)
            if (const g5r_SpecObject* extension = Referenced(value))
                g5r_extension_read_attributes(extension->objectId, properties);
        // The attributes come from all the extensions, but the part type from the first one alone.
        if (list->ValueCount() > 0) {
            const g5r_SpecObject* first = Referenced(list->values.front());
            g5r_extension_part_type(mode, LateTypeName(first), partType);
        }
    }
    if (object->references.empty()) return 0;
    int status = 0;
    const int last = static_cast<int>(object->references.size()) - 1;
    // The link leads into the product's reader; the stream's is made
    // current again afterwards.
    const g5r_SpecObject* target = g5r_spec_get_linked_object_at(object, last, true, status);
    // A target without any type information does not count as a product, and id stays -1. "Type"
    // and "Part Type" depend on the mode; for g5r_kExtensionTubing13 neither is added.
    if (status == 0 && target != nullptr && (target->lateType || target->lateTypeName)) {
        if (target->lateTypeName)
            g5r_properties_add(properties, Kit_string("Name"), LateTypeName(target),
                               Kit_string("String"));
        if (mode == g5r_kExtensionPiping)
            g5r_properties_add(properties, Kit_string("Type"), Kit_string("Pipe"),
                               Kit_string("String"));
        if (mode == g5r_kExtensionTubing)
            g5r_properties_add(properties, Kit_string("Type"), Kit_string("Tube"),
                               Kit_string("String"));
        if (partType.len() > 0)
            g5r_properties_add(properties, Kit_string("Part Type"), partType,
                               Kit_string("String"));
        // The number comes from the same last reference that was followed above, so the key and
        // the "Name" property belong to one product.
        id = object->references.back().objectNumber;
    }
    return 0;
}

int g5r_extension_read_attributes(std::int32_t objectId, g5r_PropertyList& properties)
{
    const g5r_SpecObject* object = Object(objectId);
    if (object == nullptr) return kNotCurrent;
    for (const auto& attribute : object->attributes) {
        if (!attribute) continue;
        // A new property for each attribute. The converters leave it untouched when the attribute
        // has no usable value, and the empty name then keeps it out of the list; an attribute that
        // has a value but no name is dropped the same way.
        Kit_SmartPtr<Kit_Properties> property = Kit_Properties::create();
        if (attribute->header[1] == kRealAttribute)
            g5r_property_from_real_attribute(attribute.get(), *property);
        else if (attribute->header[1] == kTextAttribute)
            g5r_property_from_text_attribute(attribute.get(), *property);
        else
            continue;
        if (property->GetRecord()->name.len() > 0) g5r_properties_push(properties, property);
    }
    return 0;
}

void g5r_property_from_text_attribute(const g5r_SpecAttribute* attribute, Kit_Properties& property)
{
    if (attribute == nullptr || attribute->ValueCount() < 1) return;
    // The flag counts for a single value only: one value with flag 5 leaves the property empty,
    // while two values with flag 5 still give the first one's text.
    if (attribute->ValueCount() == 1 && attribute->header[0] == kUnsetTextFlag) return;
    const g5r_SpecValue& first = attribute->values.front();
    if (first.kind != g5r_kValueString || !first.string) return;
    Fill(property, NameOf(attribute), TextOf(first), "String");
}

void g5r_property_from_real_attribute(const g5r_SpecAttribute* attribute, Kit_Properties& property)
{
    if (attribute == nullptr) return;
    // The ordinary values take precedence and extraValues are looked at when no real is found
    // among them. Within either list the last real wins: reals of 1.5 and 2.5 give 2.5.
    bool found = false;
    for (const g5r_SpecValue& value : attribute->values) {
        if (value.kind != g5r_kValueReal) continue;
        Fill(property, NameOf(attribute), Six(value.real), "Double");
        found = true;
    }
    if (found) return;
    for (const g5r_SpecValue& value : attribute->extraValues)
        if (value.kind == g5r_kValueReal) Fill(property, NameOf(attribute), Six(value.real), "Double");
}

// Looks for a known fragment in the type name, case-sensitively, among the rows of the given mode.
// The first row that fits wins, so row order matters if a name holds two fragments. In piping mode
// "PipElbowA" gives "Elbow"; in tubing mode the same name gives an empty text.
void g5r_extension_part_type(int mode, const Kit_string& typeName, Kit_string& out)
{
    struct Row {
        int mode;
        const char* contains;
        const char* partType;
    };
    static const Row kRows[] = {
        {g5r_kExtensionPiping, "PipingLine", "Piping Line"},
        {g5r_kExtensionPiping, "PipFlange", "Flange"},
        {g5r_kExtensionPiping, "PipElbow", "Elbow"},
        {g5r_kExtensionPiping, "PipStraight", "Pipe"},
        {g5r_kExtensionTubing, "TubingLine", "Tubing Line"},
        {g5r_kExtensionTubing, "BendableTube", "Tube With Bends"},
        {g5r_kExtensionTubing, "WeldedAssembly", "Tubing Spool"},
    };
    out = Kit_string("");
    const std::string name = typeName.Utf8();
    for (const Row& row : kRows) {
        if (row.mode != mode || name.find(row.contains) == std::string::npos) continue;
        out = Kit_string(row.partType);
        return;
    }
}

// The title is not compared with those already in the list, so the same title can occur twice, for
// example "Name" from an attribute and "Name" from the linked product.
Kit_StatusValue g5r_properties_add(g5r_PropertyList& properties, const Kit_string& title,
                                   const Kit_string& value, const Kit_string& type)
{
    Kit_SmartPtr<Kit_Properties> property = Kit_Properties::create();
    Kit_PropertiesRecord* record = property->GetRecord();
    record->name = title;
    record->type = type;
    record->value = value;
    return g5r_properties_push(properties, property);
}

Kit_StatusValue g5r_properties_push(g5r_PropertyList& properties,
                                    const Kit_SmartPtr<Kit_Properties>& property)
{
    if (!property) return -1;
    properties.push_back(property);
    return 0;
}

// ------------------------------------------------------------- electrical

namespace {

// Returns the holder itself, not the map, so that ReadInto can put a new map in and the free
// functions can reset it.
std::unique_ptr<g5r_PropertyMap>& FirstMap() { return g5r_properties_state().propertyMap; }
std::unique_ptr<g5r_PropertyMap>& SecondMap() { return g5r_properties_state().propertyMap2; }

// A missing stream or a version below kFirstElectricalVersion is no error: the result is 0 and the
// holder is left as it was. Once the new map is made, a stream without extension objects leaves it
// empty but not null, which callers can tell apart from no map.
int ReadInto(std::unique_ptr<g5r_PropertyMap>& holder)
{
    const int selected = SelectStream(g5r_kElectricalStream);
    if (selected < 0) return 0;
    if (selected > 0) return 1;
    if (g5r_spec_get_current_version() < kFirstElectricalVersion) return 0;
    holder = std::make_unique<g5r_PropertyMap>();
    ForEachExtensionObject([&](const g5r_SpecObject* object) {
        g5r_PropertyList list;
        g5r_ProductLink link;
        g5r_read_extension_properties(object, list, link);
        // Objects without a link to a product container are not filed. A second object for the
        // same product replaces the first one's list.
        if (link.found) (*holder)[link.targetId] = std::move(list);
    });
    return 0;
}

g5r_PropertyList& Lookup(const std::unique_ptr<g5r_PropertyMap>& map, g5r_PropertyList& list,
                         std::int32_t id)
{
    // Clearing first means that an unknown id or an absent map gives an empty list, not the result
    // of an earlier lookup. The reference returned is the caller's own list.
    list.clear();
    if (!map) return list;
    const auto found = map->find(id);
    if (found != map->end()) list = found->second;
    return list;
}

// Follows the key to a stream of the current container and compares that stream's type name,
// ignoring case. A key without a positive number or without a stream is simply not a product.
bool IsProductContainer(const Kit_UUID& key)
{
    const int number = g5r_v4_services_entity_of(key);
    if (number <= 0) return false;
    const g5r_ContainerStream* stream =
        g5r_container_find_stream_by_id(g5r_container_get_current(), number);
    if (stream == nullptr) return false;
    const std::string name = g5r_stream_type_name(stream->streamType);
    static const std::string kProduct = "BLOCK_PROD_CONT";
    if (name.size() != kProduct.size()) return false;
    // The lengths were found equal above, so one index serves both texts. Only the stream's name
    // is raised to upper case, which means kProduct has to be written in capitals. The cast is
    // needed because std::toupper is undefined for a negative char.
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != kProduct[i]) return false;
    return true;
}

// One electrical attribute's property: the last value of the kind among
// the attributes given.
template <class Attributes>
void ElecAttribute(const g5r_SpecObject* object, const Attributes& attributes,
                   Kit_Properties& property, bool real)
{
    for (const g5r_SpecAttribute* attribute : attributes) {
        if (attribute == nullptr) continue;
        const Kit_string name = NameOf(attribute);
        // An unnamed attribute takes the type name of the object that holds it as its title.
        const Kit_string title = name.len() > 0 ? name : LateTypeName(object);
        for (const g5r_SpecValue& value : attribute->values) {
            // Electrical reals are of the kind g5r_kValueNamedReal, not the g5r_kValueReal that
            // the piping and tubing attributes use.
            if (real && value.kind == g5r_kValueNamedReal) {
                Fill(property, title, Six(value.real), "REAL");
            } else if (!real && value.kind == g5r_kValueString) {
                Kit_string text = TextOf(value);
                // An empty text or a single space becomes "Unset"; two spaces would be kept as
                // they are.
                if (text.len() == 0 || text.Utf8() == " ") text = Kit_string("Unset");
                Fill(property, title, text, "STRING");
            }
        }
    }
}

int ElecObject(std::int32_t objectId, Kit_Properties& property, bool real)
{
    const g5r_SpecObject* object = Object(objectId);
    if (object == nullptr) return 0;
    // The pointers are borrowed from the object and may be null, which ElecAttribute skips. An
    // unknown object id leaves the property unchanged and still returns 0.
    std::vector<const g5r_SpecAttribute*> all;
    for (const auto& attribute : object->attributes) all.push_back(attribute.get());
    ElecAttribute(object, all, property, real);
    return 0;
}

}  // namespace

int g5r_read_specxman_properties() { return ReadInto(FirstMap()); }
int g5r_read_specxman_properties2() { return ReadInto(SecondMap()); }

g5r_PropertyList& g5r_property_map_get(g5r_PropertyList& list, std::int32_t id)
{
    return Lookup(FirstMap(), list, id);
}

g5r_PropertyList& g5r_property_map_get2(g5r_PropertyList& list, std::int32_t id)
{
    return Lookup(SecondMap(), list, id);
}

const g5r_PropertyMap* g5r_property_map() { return FirstMap().get(); }
const g5r_PropertyMap* g5r_property_map2() { return SecondMap().get(); }

void g5r_property_map_free() { FirstMap().reset(); }
void g5r_property_map_free2() { SecondMap().reset(); }

int g5r_property_map_lookup(g5r_PropertyList& list)
{
    list.clear();
    // The flagged entry is looked up in the product's main reader, or in the part's when the
    // product's cannot be selected. The id found is then the key into the second map.
    if (g5r_spec_select_main_reader(kProductSpec) != 0 &&
        g5r_spec_select_main_reader(kPartSpec) != 0)
        return kNotCurrent;
    std::int32_t id = 1;
    if (g5r_find_first_flagged_entry(id) != 0) return kNotCurrent;
    g5r_property_map_get2(list, id);
    return 0;
}

// Reads the second map, copies the properties of the document's own entry to the element as
// metadata and frees the map again, so it lasts no longer than this call. With a null element
// nothing is added, but the map is freed all the same.
int g5r_property_map_collect(const Kit_SmartPtr<Kit_DocElement>& element)
{
    g5r_read_specxman_properties2();
    g5r_PropertyList list;
    // Without a map every list is empty: no reader need be made current.
    if (SecondMap()) g5r_property_map_lookup(list);
    if (element) {
        for (const auto& property : list) {
            const Kit_PropertiesRecord* record = property->GetRecord();
            element->AddMetaData(
                Kit_MetaData::CreateElectricalProperty(record->type, record->name, record->value));
        }
    }
    g5r_property_map_free2();
    return 0;
}

int g5r_read_extension_properties(const g5r_SpecObject* object, g5r_PropertyList& list,
                                  g5r_ProductLink& link)
{
    link = g5r_ProductLink();
    if (object == nullptr) return 0;
    const g5r_SpecAttribute* extensions = Attribute(object, kExtensions);
    // Only the first extension is read, unlike the piping and tubing path, which goes through the
    // whole list.
    if (extensions != nullptr && extensions->ValueCount() > 0) {
        if (const g5r_SpecObject* extension = Referenced(extensions->values.front())) {
            g5r_properties_add(list, Kit_string("Type"), LateTypeName(extension),
                               Kit_string("STRING"));
            g5r_read_elec_attributes(extension->objectId, list);
        }
    }
    // The loop does not stop at a match, so with several references to product containers the last
    // one is kept.
    for (const g5r_SpecReference& reference : object->references) {
        if (!IsProductContainer(reference.uuid)) continue;
        link.found = true;
        link.targetId = reference.objectNumber;
        link.key = reference.uuid;
        link.objectId = object->objectId;
    }
    // Without a product there is no key to file the properties under. The list is emptied
    // completely, including anything the caller had put in it before.
    if (!link.found) list.clear();
    return 0;
}

int g5r_read_elec_attributes(std::int32_t objectId, g5r_PropertyList& list)
{
    struct Row {
        const char* name;
        bool real;
    };
    static const Row kRows[] = {
        {"Elec_Ref_Des", false},
        {"Elec_Sub_Type", false},
        {"Elec_Extra_Length", true},
        {"Elec_Id_Number", false},
        {"Elec_Equivalent_Thickness", true},
        {"Elec_Mass", true},
        {"Elec_Length", true},
        {"Elec_Offset", true},
        {"Elec_External_Reference", false},
    };
    // The rows set the order of the properties in the list, whatever order the extension holds
    // them in, and say whether a text or a real is wanted. Attributes not named in the table are
    // ignored.
    const g5r_SpecObject* extension = Object(objectId);
    if (extension == nullptr) return 0;
    for (const Row& row : kRows) {
        const g5r_SpecAttribute* attribute = Attribute(extension, row.name);
        if (attribute == nullptr) continue;
        const g5r_SpecObject* source =
            attribute->ValueCount() > 0 ? Referenced(attribute->values.front()) : nullptr;
        Kit_SmartPtr<Kit_Properties> property = Kit_Properties::create();
        // A linked value is read from the attributes of the object it points to; otherwise the
        // attribute's own values are used.
        if (source != nullptr) {
            if (row.real)
                g5r_elec_attribute_real(source->objectId, *property);
            else
                g5r_elec_attribute_text(source->objectId, *property);
        } else {
            // A value held by the extension itself: this attribute's alone,
            // not the last of every attribute of the extension.
            const g5r_SpecAttribute* only[] = {attribute};
            ElecAttribute(extension, only, *property, row.real);
        }
        // Added for each attribute found, even when no value of the wanted kind filled it.
        g5r_properties_push(list, property);
    }
    return 0;
}

int g5r_elec_attribute_text(std::int32_t objectId, Kit_Properties& property)
{
    return ElecObject(objectId, property, false);
}

int g5r_elec_attribute_real(std::int32_t objectId, Kit_Properties& property)
{
    return ElecObject(objectId, property, true);
}

int g5r_elec_attribute_mass(std::int32_t objectId, Kit_Properties& property)
{
    return g5r_elec_attribute_real(objectId, property);
}

int g5r_read_elec_int_splice(const Kit_SmartPtr<Kit_Component>& component, int spliceFlag,
                             bool buildBody, const Kit_string& name, Kit_SmartPtr<Kit_Node>& node,
                             Kit_SmartPtr<Kit_Body>& body)
{
    Kit_string partNumber(""), instanceName("");
    std::int32_t specId = 0, baseId = 0;
    if (component) {
        // With a component the caller's flag is discarded: the component's stored value decides,
        // and 0 stands when it has none. The argument counts only when component is null.
        spliceFlag = 0;
        if (const Kit_SmartPtr<Kit_Info> info = component->GetInfo()) {
            Kit_Val value;
            Kit_StatusValue status = 0;
            // One Kit_Val serves all the queries, so it may be read only after its own GetValue
            // succeeded; otherwise it could still hold the previous answer.
            if (info->GetValue(Kit_string("V5ElecIntSpliceE"), value) == kitNoError)
                spliceFlag = value.GetInt(status);
            if (info->GetValue(Kit_string("V5PartNumber"), value) == kitNoError)
                partNumber = value.GetString(status);
            if (info->GetValue(Kit_string("V5InstanceName"), value) == kitNoError)
                instanceName = value.GetString(status);
            if (info->GetValue(Kit_string("V5IdSpec"), value) == kitNoError)
                specId = value.GetInt(status);
        }
        baseId = component->GetId();
    }
    // Only the low byte counts: 1 is a splice, 256 is not because 256 & 0xFF is 0. When it is 0,
    // node and body are left as they came in.
    if ((spliceFlag & 0xFF) == 0) return 0;
    if (buildBody) {
        // The marker is a single green point at the origin, wrapped in a wireframe shell of a new
        // body. This branch returns without touching node and needs no component.
        Kit_SmartPtr<Kit_Point> point = Kit_Point::create(0.0, 0.0, 0.0);
        Kit_EntityRecord* record = point->GetRecord();
        // The colour and name are set on a record made here; one that the point already had would
        // be kept unchanged.
        if (!record->info) {
            record->info = Kit_Info::create();
            record->info->SetColorId(kit_color_table_get_id_rgba(0, 128, 0, 255));
            record->info->SetName(name);
        }
        body = Kit_Body::Create();
        Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(body.get());
        Kit_tab<Kit_SmartPtr<Kit_Point>> points;
        points.push_back(point);
        shell->AddWireframePoints(points);
        body->AddWireShell(shell);
        return 0;
    }
    if (!component) return 0;
    const std::string text =
        "ElecIntSpliceE/" + partNumber.Utf8() + "/" + instanceName.Utf8();
    // The node's id is the sum of the component's id and its spec id, so 100 and 7 give 107; a
    // missing spec id adds 0. The text for part number "P1" and instance "P1.1" is
    // "ElecIntSpliceE/P1/P1.1".
    node = component->CreateBodyNode(Kit_string(text.c_str()), baseId + specId);
    if (node) {
        // Attaching nothing makes the node's information record.
        if (!node->GetInfo()) node->SetInfoAttachment(Kit_SmartPtr<Kit_Object>());
        // The same text is stored in the node's information under "ElecIntSpliceE", so it can be
        // queried there as well as read from the node's name.
        if (const Kit_SmartPtr<Kit_Info> info = node->GetInfo())
            info->SetValue(Kit_string("ElecIntSpliceE"), Kit_Val(Kit_string(text.c_str())));
    }
    return 0;
}
