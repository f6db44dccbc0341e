/*
 * Turns a camera's attributes into a g5r_CameraRecord and the document's root object into a list
 * of property triples. For a camera, matrix, zoom, focus and type are read before the linked Kwe
 * parameters, so a link of an accepted kind replaces the plain value. For the properties,
 * g5r_spec_read_product_properties selects a reader, finds the root and gathers formulas,
 * g5r_read_product_properties_of builds the list, and g5r_collect_product_properties splits it
 * into names and values. The property half depends on shared reader state, which the formula walk
 * switches and has to put back before the list is built.
 */
#include "kit/features/g5r_camera.h"

#include "kit/features/g5r_feature_display_name.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/features/g5r_feature_tree_support.h"
#include "kit/features/g5r_spec_params.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

constexpr int kSpecKindPart = 0;
constexpr int kSpecKindProduct = 2;

const g5r_SpecAttribute* Find(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    g5r_spec_find_attribute(object, name, attribute);
    return attribute;
}

// Value 0 of the attribute as a double (a real or a named real).
bool Real(const g5r_SpecAttribute* attribute, int index, double& out)
{
    // Another kind, or no entry at all, leaves out as it was, so the record keeps its earlier or
    // default value.
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(attribute, index);
    if (value == nullptr || (value->kind != g5r_kValueReal && value->kind != g5r_kValueNamedReal))
        return false;
    out = value->real;
    return true;
}

// The value of the parameter the attribute links; the kinds taken.
bool Linked(const g5r_SpecObject* object, const char* name, double& out, bool magnitude, bool real)
{
    const g5r_SpecValue* value = nullptr;
    if (g5r_spec_get_last_linked_value(object, name, value) != 1 || value == nullptr) return false;
    // The two flags admit one kind each: magnitude a named real, real a plain real. A link of a
    // kind not admitted returns false with out unchanged.
    if ((magnitude && value->kind == g5r_kValueNamedReal) ||
        (real && value->kind == g5r_kValueReal)) {
        out = value->real;
        return true;
    }
    return false;
}

// Asked separately from Linked because a link counts as found for the camera's status even when
// its kind is not one the field takes.
bool HasLink(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecValue* value = nullptr;
    return g5r_spec_get_last_linked_value(object, name, value) == 1 && value != nullptr;
}

Kit_SmartPtr<Kit_Properties> Property(const char* type, const Kit_string& name,
                                      const Kit_string& value)
{
    Kit_SmartPtr<Kit_Properties> property = Kit_Properties::create();
    property->GetRecord()->type = Kit_string(type);
    property->GetRecord()->name = name;
    property->GetRecord()->value = value;
    return property;
}

// The object listing the bill-of-material parameters, when the root has one
// with a "Components" attribute.
const g5r_SpecAttribute* BomComponents(const g5r_SpecObject* root)
{
    const g5r_SpecAttribute* bom = Find(root, "_BOMRefLiterals");
    if (g5r_spec_attribute_get_value(bom, 0, g5r_kValueObjectLink) != 1) return nullptr;
    return Find(g5r_spec_attribute_get_entry(bom, 0)->object, "Components");
}

// The formulas of the part's feature tree by output id, read through the
// part's reader; the current reader and the tree cursor are given back.
void ReadFormulas(g5r_RelationMap& formulas)
{
    g5r_FeatureTree* tree = g5r_feature_tree_root();
    if (tree == nullptr) return;
    // The reader is given back as it was: a reader built in memory has no
    // document to select again.
    G5r_SpecReader* const remembered = g5r_spec_state().current;
    g5r_FeatureTree* const cursor = g5r_current_feature_node();
    // When no part reader can be selected the map stays empty, but the restoring below still runs.
    if (g5r_spec_select_main_reader(kSpecKindPart) == 0) {
        g5r_load_language_dictionaries(g5r_feature_tree_build_state().language);
        g5r_tree_walk_properties(tree, formulas);
    }
    g5r_spec_state().current = remembered;
    g5r_current_feature_node() = cursor;
    // The tree is freed last, once the walk has read it and the cursor no longer needs to point
    // where the walk left it.
    g5r_feature_tree_free();
}

}  // namespace

void g5r_spec_read_camera(int& status, const g5r_SpecObject* camera, g5r_CameraRecord& record)
{
    status = -1;
    if (camera == nullptr) return;
    const auto found = [&status] { status = 0; };
    if (const g5r_SpecAttribute* matrix = Find(camera, "matrix")) {
        found();
        double v[12] = {};
        // All twelve values must be real before one is stored, so a short or mixed matrix leaves
        // the three vectors alone instead of half replaced.
        bool all = matrix->ValueCount() >= 12;
        for (int i = 0; all && i < 12; ++i) all = Real(matrix, i, v[i]);
        if (all) {
            // Values 6 to 8 are checked with the rest but are not stored in the record.
            record.zenith = Kit_vec(v[0], v[1], v[2]);
            record.target = Kit_vec(v[3], v[4], v[5]);
            record.origin = Kit_pnt(v[9], v[10], v[11]);
        }
    }
    if (const g5r_SpecAttribute* zoom = Find(camera, "zoom")) {
        found();
        Real(zoom, 0, record.zoom);
    }
    if (const g5r_SpecAttribute* focus = Find(camera, "focus")) {
        found();
        Real(focus, 0, record.focus);
    }
    if (const g5r_SpecAttribute* type = Find(camera, "type")) {
        found();
        if (g5r_spec_attribute_get_value(type, 0, g5r_kValueInteger) == 1)
            record.type = g5r_spec_attribute_get_entry(type, 0)->integer;
    }
    // Each slot points into the record, so a link replaces one coordinate at a time: with a matrix
    // and only KweOriginX, x comes from the link and y and z from the matrix. Origin and target
    // take named reals, zenith plain reals.
    const struct {
        const char* name;
        double* slot;
        bool magnitude;
    } linked[] = {
        {"KweOriginX", &record.origin.x, true},  {"KweOriginY", &record.origin.y, true},
        {"KweOriginZ", &record.origin.z, true},  {"KweTargetX", &record.target.x, true},
        {"KweTargetY", &record.target.y, true},  {"KweTargetZ", &record.target.z, true},
        {"KweZenithX", &record.zenith.x, false}, {"KweZenithY", &record.zenith.y, false},
        {"KweZenithZ", &record.zenith.z, false},
    };
    for (const auto& entry : linked) {
        if (!HasLink(camera, entry.name)) continue;
        found();
        Linked(camera, entry.name, *entry.slot, entry.magnitude, !entry.magnitude);
    }
    if (const g5r_SpecAttribute* name = Find(camera, "Name")) {
        found();
        if (g5r_spec_attribute_get_value(name, 0, g5r_kValueString) == 1)
            record.name = Kit_string(g5r_spec_attribute_get_entry(name, 0)->string->wide.c_str());
    }
    // Runs after the plain zoom, which it therefore overrides. A named real is not accepted here,
    // while KweFocus below takes both kinds.
    if (HasLink(camera, "KweZoom")) {
        found();
        Linked(camera, "KweZoom", record.zoom, false, true);
    }
    if (HasLink(camera, "KweFocus")) {
        found();
        Linked(camera, "KweFocus", record.focus, true, true);
    }
    // The plain viewAngle is read only when KweViewAngle links nothing. A linked value of another
    // kind still blocks it, and the angle then stays as it was.
    if (HasLink(camera, "KweViewAngle")) {
        found();
        Linked(camera, "KweViewAngle", record.viewAngle, true, false);
    } else if (const g5r_SpecAttribute* angle = Find(camera, "viewAngle")) {
        found();
        Real(angle, 0, record.viewAngle);
    }
    const g5r_SpecValue* kweType = nullptr;
    if (g5r_spec_get_last_linked_value(camera, "KweType", kweType) == 1 && kweType != nullptr) {
        found();
        if (kweType->kind == g5r_kValueInteger) record.type = kweType->integer;
    }
}

void g5r_read_product_properties_of(const g5r_SpecObject* root,
                                    std::vector<Kit_SmartPtr<Kit_Properties>>& list,
                                    const g5r_RelationMap* formulas)
{
    list.clear();
    if (root == nullptr) return;
    const struct {
        const char* name;
        const char* attribute;
    } fixed[] = {{"Part Number", "_PartNumber"}, {"Revision", "_Revision"},
                 {"Definition", "_Definition"},  {"Nomenclature", "_Nomenclature"},
                 {"Source", "_Source"},          {"Description", "_DescriptionRef"}};
    // Each pass adds exactly one entry, so the six fixed properties hold the first six places in
    // this order whatever the root lacks.
    for (const auto& entry : fixed) {
        const g5r_SpecAttribute* attribute = Find(root, entry.attribute);
        if (g5r_spec_attribute_get_value(attribute, 0, g5r_kValueString) == 1) {
            list.push_back(Property(
                "STRING", Kit_string(entry.name),
                Kit_string(g5r_spec_attribute_get_entry(attribute, 0)->string->wide.c_str())));
        } else if (std::string(entry.name) == "Source") {
            list.push_back(Property("STRING", Kit_string(entry.name), Kit_string("unknown")));
        } else {
            list.push_back(Property("NULL", Kit_string(entry.name), Kit_string()));
        }
    }
    const g5r_SpecAttribute* components = BomComponents(root);
    for (int i = 0; components != nullptr && i < components->ValueCount(); ++i) {
        if (g5r_spec_attribute_get_value(components, i, g5r_kValueObjectLink) != 1) continue;
        const g5r_SpecObject* parameter = g5r_spec_attribute_get_entry(components, i)->object;
        int status = -1;
        Kit_string name, value, type;
        g5r_spec_parameter_to_text(status, parameter, name, value, type);
        const g5r_ProductProps* formula = nullptr;
        if (formulas != nullptr && parameter != nullptr) {
            const auto found = formulas->find(parameter->objectId);
            if (found != formulas->end()) formula = found->second.get();
        }
        const Kit_PropertiesRecord* output =
            formula != nullptr && formula->output ? formula->output->GetRecord() : nullptr;
        // An output with a value supplies name, type and value. An output whose value is null
        // supplies only the name, and the block below then fills in FORMULA and the formula text.
        // A formula without an output leaves the parameter its own name.
        if (output != nullptr) {
            name = output->name;
            if (!output->value.IsNull()) {
                type = output->type;
                value = output->value;
            }
        }
        if (formula != nullptr && (output == nullptr || output->value.IsNull())) {
            type = Kit_string("FORMULA");
            value = formula->formula;
        }
        Kit_SmartPtr<Kit_Properties> property = Kit_Properties::create();
        property->GetRecord()->type = type;
        property->GetRecord()->name = name;
        property->GetRecord()->value = value;
        list.push_back(property);
    }
}

int g5r_spec_read_product_properties(std::vector<Kit_SmartPtr<Kit_Properties>>& list)
{
    list.clear();
    if (g5r_spec_select_main_reader(kSpecKindProduct) != 0 &&
        g5r_spec_select_main_reader(kSpecKindPart) != 0)
        return -1001;
    // 1 is the id looked up unless the search puts another one in its place.
    std::int32_t id = 1;
    g5r_find_first_flagged_entry(id);
    g5r_SpecObject* root = nullptr;
    g5r_spec_get_object(root, id);
    if (root == nullptr) return -1001;
    g5r_RelationMap formulas;
    // Formulas matter only for bill-of-material parameters, so the tree is not walked without
    // them. The root was fetched before this call and is read after it, so ReadFormulas has to
    // hand back the reader that was current.
    if (BomComponents(root) != nullptr) ReadFormulas(formulas);
    g5r_read_product_properties_of(root, list, &formulas);
    return 0;
}

// Results are appended without clearing, one name and one value per property, so two vectors of
// equal length stay aligned. On failure neither is touched.
void g5r_collect_product_properties(int& status, std::vector<Kit_string>& names,
                                    std::vector<Kit_string>& values)
{
    std::vector<Kit_SmartPtr<Kit_Properties>> list;
    status = g5r_spec_read_product_properties(list) == 0 ? 0 : -1;
    if (status != 0) return;
    for (const Kit_SmartPtr<Kit_Properties>& property : list) {
        const Kit_PropertiesRecord& record = *property->GetRecord();
        names.push_back(record.name);
        // The null test comes first so that only a type that is set gets compared.
        const bool none = !record.type.IsNull() && record.type == Kit_string("NULL");
        values.push_back(none ? Kit_string("") : record.value);
    }
}
