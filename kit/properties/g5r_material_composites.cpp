/*
 * Fills two parameter sets of a material, composites and analysis, from spec objects. The
 * composites set is first seeded from kRows; a parameter object is then matched to a row by its
 * late type name and overwrites the values of the parameter with that row's name. The defaults
 * therefore have to be in place before the list is read, or the values read find no parameter to
 * land in. The analysis set has no defaults and grows by appending. Both sets are created on first
 * use, and objects that cannot be found are passed over with a result of 0.
 */
#include "kit/properties/g5r_material_composites.h"

#include <iterator>

#include "kit/properties/g5r_material_values.h"

using namespace g5r_material_values;

namespace {

// Selects which kind of spec value NewValues accepts for a row and what it stores beside it.
enum class Reading { WithUnit, Cost, MaterialType };

// One row serves twice: param, value and unit make the default, while objectType and reading steer
// the later update.
struct Row {
    const char* param;
    // Not used when unit is null; the default is then the first text of kMaterialTypes.
    double value;
    const char* unit;        // null: the text default
    const char* objectType;  // late type name of the parameter object
    Reading reading;
};

// In the order the defaults create them (the typo is the stored name).
constexpr Row kRows[] = {
    {"uncured thickness", 2.0, "LENGTH", "CompUncuredThickness", Reading::WithUnit},
    {"cured thickness", 1.0, "LENGTH", "CompCuredThickness", Reading::WithUnit},
    {"maximun Deformation", 15.0, "ANGLE", "CompMaxDeformation", Reading::WithUnit},
    {"limit deformation", 30.0, "ANGLE", "CompLimitDeformation", Reading::WithUnit},
    {"width of fabrics", 1200.0, "LENGTH", "CompWidthOfFabrics", Reading::WithUnit},
    {"weight per surface unit", 0.285, "SURFACICMASS", "CompWeightPerSurfaceUnit",
     Reading::WithUnit},
    {"cost per mass unit", 0.0238, "US$Kg", "CompCostPerMassUnit", Reading::Cost},
    {"material type", 0.0, nullptr, "UniBiDirNCF", Reading::MaterialType},
};

// Indexed by the integer stored in the parameter object, so the order is part of the data: 2 gives
// "Bi directional". Entry 0 is also the default.
const char* const kMaterialTypes[] = {"Undefined", "Uni directional", "Bi directional", "NCF",
                                      "Non Structural"};

// Creates the set when there is none, so merely calling this leaves the material with a composites
// set, even if nothing is read into it.
g5r_MaterialParamSet& Composites(Kit_material& material)
{
    if (!material.composites) material.composites = std::make_unique<g5r_MaterialParamSet>();
    return *material.composites;
}

g5r_MaterialParamSet& Analysis(Kit_material& material)
{
    if (!material.analysis) material.analysis = std::make_unique<g5r_MaterialParamSet>();
    return *material.analysis;
}

// Needs material.positioned to be set, as it is dereferenced without a test. Only the first value
// of the parameter counts, and one that does not convert to an integer means not linked.
bool LinkedToFile(const Kit_material& material)
{
    const auto& params = material.positioned->params;
    const int at = g5r_material_param_find(params, Kit_string("as link to file"));
    if (at < 0 || params[static_cast<std::size_t>(at)].values.empty()) return false;
    Kit_StatusValue status = 0;
    const int value = params[static_cast<std::size_t>(at)].values.front().GetInt(status);
    return status == 0 && value == 1;
}

// The values a parameter object holds for its row, the last that matches.
bool NewValues(const Row& row, const g5r_SpecValue& value, std::vector<Kit_Val>& out)
{
    switch (row.reading) {
        case Reading::WithUnit:
            // A value of another kind is refused, which leaves the parameter as it was. An
            // accepted one brings its own unit text, which replaces the default unit.
            if (value.kind != g5r_kValueNamedReal) return false;
            out = {Kit_Val(value.real), Kit_Val(TextOf(value))};
            return true;
        case Reading::Cost:
            // The cost is a plain real without a unit of its own, so the default's unit text is
            // added again here.
            if (value.kind != g5r_kValueReal) return false;
            out = {Kit_Val(value.real), Kit_Val(Kit_string("US$Kg"))};
            return true;
        case Reading::MaterialType:
            // The range test has to come before the table lookup: with five texts, 0 to 4 are
            // accepted and 5 is refused.
            if (value.kind != g5r_kValueInteger || value.integer < 0 ||
                value.integer >= static_cast<std::int32_t>(std::size(kMaterialTypes)))
                return false;
            out = {Kit_Val(Kit_string(kMaterialTypes[value.integer]))};
            return true;
    }
    return false;
}

void ReadParameter(const g5r_SpecObject* object, const Row& row, Kit_material& material)
{
    g5r_MaterialParamSet& set = Composites(material);
    const Kit_string name(row.param);
    for (const auto& attribute : object->attributes) {
        if (!attribute) continue;
        for (const g5r_SpecValue& value : attribute->values) {
            std::vector<Kit_Val> values;
            if (!NewValues(row, value, values)) continue;
            // Only a parameter the defaults made is updated.
            const int at = g5r_material_param_find(set.params, name);
            // The whole list is replaced, so a number and its unit change together.
            if (at >= 0) set.params[static_cast<std::size_t>(at)].values = std::move(values);
        }
    }
}

// The model is told from the number of links in the son list alone. Null means the count is not
// known here, and the caller falls back to the object's late type name.
const char* AnalysisKind(std::size_t sons)
{
    switch (sons) {
        case 5:
            return "Isotropic Material";
        case 7:
            return "HoneyComb Material";
        case 13:
            return "Anisotropic Material";
        case 14:
            return "Fiber Material";
        case 17:
        case 18:
            return "Orthotropic Material 2D";
        case 20:
            return "Orthotropic Material 3D";
        default:
            return nullptr;
    }
}

}  // namespace

int g5r_material_set_composite_defaults(Kit_material& material)
{
    // Must come first, because LinkedToFile reads through this pointer.
    if (!material.positioned) material.positioned = std::make_unique<g5r_PositionedMaterialData>();
    // Leaves before Composites is called, so that this function creates no set for a linked
    // material.
    if (LinkedToFile(material)) return 0;
    g5r_MaterialParamSet& set = Composites(material);
    if (set.name.len() == 0) set.name = Kit_string("Composites");
    // Parameters already present are kept, so a second call does not duplicate the rows or undo
    // values that were read.
    if (!set.params.empty()) return 0;
    for (const Row& row : kRows) {
        g5r_MaterialParam param;
        param.name = Kit_string(row.param);
        // A row with a unit gives two values, such as 1.0 and "LENGTH" for the cured thickness;
        // the row without one gives the single text "Undefined".
        if (row.unit != nullptr) {
            param.values = {Kit_Val(row.value), Kit_Val(Kit_string(row.unit))};
        } else {
            param.values = {Kit_Val(Kit_string(kMaterialTypes[0]))};
        }
        set.params.push_back(std::move(param));
    }
    return 0;
}

int g5r_read_composite_material_list(std::int32_t id, const Kit_string& name,
                                     Kit_material& material)
{
    g5r_MaterialParamSet& set = Composites(material);
    const g5r_SpecObject* object = Object(id);
    if (object == nullptr) return 0;
    const auto links = ListOf(object, "ListOfCompMaterialParams", g5r_kValueObjectLink);
    if (links.empty()) return 0;
    // A name already in the set wins over the one passed in.
    if (name.len() > 0 && set.name.len() == 0) set.name = name;
    for (const g5r_SpecValue* link : links)
        if (const g5r_SpecObject* target = Target(*link))
            g5r_read_composite_material_params(target->objectId, material);
    return 0;
}

int g5r_read_composite_material_params(std::int32_t id, Kit_material& material)
{
    const g5r_SpecObject* object = Object(id);
    if (object == nullptr) return 0;
    const Kit_string type = LateTypeName(object);
    for (const Row& row : kRows) {
        // The whole name is compared without regard to case. A type that matches no row changes
        // nothing.
        if (type.CompareNoCase(Kit_string(row.objectType)) != 0) continue;
        ReadParameter(object, row, material);
        break;
    }
    return 0;
}

int g5r_read_analysis_material(std::int32_t id, const Kit_string& name, Kit_material& material)
{
    const g5r_SpecObject* object = Object(id);
    if (object == nullptr) return 0;
    Kit_string comment;
    // Stored before the sons are looked at, so an analysis object without sons still keeps its
    // comment.
    if (Text(object, "Comment", comment) && comment.len() > 0)
        Analysis(material).params.push_back(Param("comment", Kit_Val(comment)));
    const auto sons = ListOf(object, "SonsList", g5r_kValueObjectLink);
    if (sons.empty()) return 0;
    g5r_MaterialParamSet& set = Analysis(material);
    // The kind is added only when the name is set here, so a second read cannot append it twice.
    // The name "Analysis" with 5 sons becomes "Analysis (Isotropic Material)".
    if (name.len() > 0 && set.name.len() == 0) {
        set.name = name;
        const char* kind = AnalysisKind(sons.size());
        const Kit_string kindText = kind != nullptr ? Kit_string(kind) : LateTypeName(object);
        if (kindText.len() > 0)
            set.name = Kit_string((name.Utf8() + " (" + kindText.Utf8() + ")").c_str());
    }
    for (const g5r_SpecValue* son : sons)
        if (const g5r_SpecObject* target = Target(*son))
            g5r_read_analysis_son(target->objectId, material);
    return 0;
}

int g5r_read_analysis_son(std::int32_t id, Kit_material& material)
{
    g5r_MaterialParamSet& set = Analysis(material);
    const g5r_SpecObject* object = Object(id);
    if (object == nullptr) return 0;
    Kit_string physical;
    if (Text(object, "PhysicalType", physical))
        set.params.push_back(Param("physical type", Kit_Val(physical)));
    const Kit_string type = LateTypeName(object);
    for (const auto& attribute : object->attributes) {
        if (!attribute) continue;
        for (const g5r_SpecValue& value : attribute->values) {
            g5r_MaterialParam param;
            // Each accepted value becomes a parameter of its own under the son's type name, so a
            // son with two reals yields two parameters with the same name.
            param.name = type;
            if (value.kind == g5r_kValueNamedReal) {
                param.values = {Kit_Val(value.real), Kit_Val(TextOf(value))};
            } else if (value.kind == g5r_kValueReal) {
                param.values = {Kit_Val(value.real)};
            } else {
                // Skips the append below, so no parameter without values is stored.
                continue;
            }
            set.params.push_back(std::move(param));
        }
    }
    return 0;
}
