/*
 * Turns three sorts of user features into one flat record: two names and a list of named
 * parameters. The catalogue and type of the object choose the reader, and each reader appends to
 * the list in the order in which it meets the data. Parameter names come from role texts, fixed
 * words, numbered labels such as "#0-Entity", or the parameter's own name or alias. Nothing
 * already appended is taken back when a later step fails, so a result of 0 can leave a partly
 * filled record.
 */
#include "kit/v5_reader/g5r_feature_read_user.h"

#include <string>
#include <vector>

#include "kit/features/g5r_spec_alias.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

namespace {

// The kind tells which field of a parameter holds its value: real for kReal, kLength and kAngle,
// integer for kInteger and kGeometry (there a geometry id), and value for kText. With kNoValue no
// field has been filled.
enum ParameterKind : std::int32_t {
    kReal = 0,
    kInteger = 1,
    kText = 2,
    kGeometry = 3,
    kLength = 4,
    kAngle = 5,
    kNoValue = 6,
};

// The text of a text value; false for any other value.
bool TextOf(const g5r_SpecValue* value, Kit_string& out)
{
    if (value == nullptr || value->kind != g5r_kValueString || !value->string) return false;
    out = Kit_string(value->string->wide.c_str());
    return true;
}

// The value of a parameter object: value 0 of its last attribute.
const g5r_SpecValue* ParameterValue(const g5r_SpecObject* parameter)
{
    // The value is found by position, not by name: whatever attribute comes last is taken, so this
    // relies on the order in which the object's attributes are kept.
    if (parameter == nullptr || parameter->attributes.empty()) return nullptr;
    return g5r_spec_attribute_get_entry(parameter->attributes.back().get(), 0);
}

// Sets the name and kind only; the caller must fill the field that belongs to the kind.
Kit_feat_user_parameter Parameter(const Kit_string& name, std::int32_t kind)
{
    Kit_feat_user_parameter parameter;
    parameter.name = name;
    parameter.kind = kind;
    return parameter;
}

void AddInteger(Kit_feat_user_feature& record, const Kit_string& name, std::int32_t value)
{
    record.parameters.push_back(Parameter(name, kInteger));
    record.parameters.back().integer = value;
}

void AddReal(Kit_feat_user_feature& record, const Kit_string& name, double value)
{
    record.parameters.push_back(Parameter(name, kReal));
    record.parameters.back().real = value;
}

// A parameter of a user-defined feature: integers and booleans as
// integers, reals and dimensioned values as reals, texts; anything else
// has no value.
void SetValue(Kit_feat_user_parameter& parameter, const g5r_SpecValue* value)
{
    if (value == nullptr) return;
    switch (value->kind) {
        case g5r_kValueInteger:
            parameter.kind = kInteger;
            parameter.integer = value->integer;
            return;
        case g5r_kValueBoolean:
            parameter.kind = kInteger;
            // Only the low byte counts for a boolean, so a stored 0x101 is read as 1.
            parameter.integer = value->integer & 0xFF;
            return;
        case g5r_kValueReal:
        // The magnitude of a named real is not kept here: a length and an angle both become kReal.
        // The parameter lists of a bore do tell them apart.
        case g5r_kValueNamedReal:
            parameter.kind = kReal;
            parameter.real = value->real;
            return;
        case g5r_kValueString:
            // The kind changes only once the text was read, so a string value without text keeps
            // the kind it came with.
            if (TextOf(value, parameter.value)) parameter.kind = kText;
            return;
        default:
            return;
    }
}

void AppendTexts(const g5r_SpecObject* object, const char* name, std::vector<Kit_string>& out)
{
    const g5r_SpecAttribute* attribute = g5r_feat_find(object, name);
    if (attribute == nullptr) return;
    for (const g5r_SpecValue& value : attribute->values) {
        // A value that is not text still adds an empty string. Dropping it would shift every later
        // role onto the wrong parameter.
        Kit_string text;
        TextOf(&value, text);
        out.push_back(text);
    }
}

// The role name at index; an empty name once the roles run out.
Kit_string Role(const std::vector<Kit_string>& roles, std::size_t index)
{
    return index < roles.size() ? roles[index] : Kit_string();
}

Kit_string Numbered(std::size_t index, const char* suffix)
{
    return Kit_string(("#" + std::to_string(index) + suffix).c_str());
}

// The id of the object value 0 of the attribute links, as a parameter.
void AddLinkedId(Kit_feat_user_feature& record, const g5r_SpecObject* element, const char* name,
                 std::size_t index, const char* suffix, bool* found = nullptr)
{
    const g5r_SpecObject* linked = g5r_feat_linked(g5r_feat_first_value(element, name));
    if (linked == nullptr) return;
    // Adds nothing when there is no link, and then found is left alone too, so the caller has to
    // start it at false.
    AddInteger(record, Numbered(index, suffix), linked->objectId);
    if (found != nullptr) *found = true;
}

// The plies a core sample crosses: per element its entity, direction,
// rosette, material and, through the owners, its sequence and plies group.
// Returns per element whether it has a material.
std::vector<bool> IntersectedPlies(const g5r_SpecObject* object, Kit_feat_user_feature& record)
{
    std::vector<bool> withMaterial;
    const g5r_SpecAttribute* plies = g5r_feat_find(object, "IntersectingList");
    if (plies == nullptr) return withMaterial;
    // Sized to all plies at once, so that skipped ones stay false and index q means the same here
    // as in the thickness list of the core sample.
    withMaterial.assign(plies->values.size(), false);
    for (std::size_t q = 0; q < plies->values.size(); ++q) {
        const g5r_SpecObject* element = g5r_feat_linked(&plies->values[q]);
        if (element == nullptr) continue;
        AddInteger(record, Numbered(q, "-Entity"), element->objectId);
        AddLinkedId(record, element, "Direction", q, "-Direction");
        AddLinkedId(record, element, "Rosette", q, "-Rosette");
        bool material = false;
        AddLinkedId(record, element, "CompMaterialSpec", q, "-Material", &material);
        // Stored before the owner checks below, which can skip the rest of the ply but must not
        // lose its material.
        withMaterial[q] = material;
        // The owner is taken only when there is exactly one, as several would leave the sequence
        // ambiguous. The same rule holds one level up, where the sequence's single owner is the
        // plies group.
        if (element->ownerIds.size() != 1) continue;
        const std::int32_t sequenceId = element->ownerIds[0];
        AddInteger(record, Numbered(q, "-Sequence"), sequenceId);
        g5r_SpecObject* sequence = nullptr;
        if (g5r_spec_get_object(sequence, sequenceId) == 1 && sequence != nullptr &&
            sequence->ownerIds.size() == 1)
            AddInteger(record, Numbered(q, "-PliesGroup"), sequence->ownerIds[0]);
    }
    return withMaterial;
}

}  // namespace

int g5r_feat_read_user_feature(const g5r_SpecObject* object, Kit_feat_user_feature& record)
{
    std::string catalogue;
    std::int32_t type = -1;
    // Success is 0 here, unlike the object lookup above, which gives 1.
    if (g5r_spec_object_get_type(object, catalogue, type) != 0) return 0;
    // Both catalogue and type have to match: the number alone is not enough, since type 2 stands
    // for a core sample in one catalogue and a bore in another.
    if (catalogue == "CATUdfDesign.feat" && type == 4) return g5r_feat_read_udf(object, record);
    if (catalogue == "CATCoAnalysisFeat.feat" && type == 2)
        return g5r_feat_read_core_sample(object, record);
    if (catalogue == "MWFBoreCreateCatalog.CATfct" && type == 2)
        return g5r_feat_read_bore(object, record);
    return 0;
}

int g5r_feat_read_udf(const g5r_SpecObject* object, Kit_feat_user_feature& record)
{
    TextOf(g5r_feat_first_value(object, "UdfType"), record.featureName);
    TextOf(g5r_feat_first_value(object, "MMAlias"), record.second);
    // Parameter roles and output roles are joined into one list, and a single index runs through
    // parameters and then outputs. With 2 parameters and 2 parameter roles, the first output takes
    // role 2, the first output role. This lines up only while there are as many parameter roles as
    // parameters.
    std::vector<Kit_string> roles;
    AppendTexts(object, "UdfParamRoles", roles);
    AppendTexts(object, "UdfOutputsRole", roles);
    std::size_t index = 0;
    if (const g5r_SpecAttribute* parameters = g5r_feat_find(object, "UdfParameters")) {
        for (const g5r_SpecValue& value : parameters->values) {
            // A parameter is added for every value, even one that links nothing; it then keeps
            // kNoValue, and its role is used up all the same.
            Kit_feat_user_parameter parameter = Parameter(Role(roles, index++), kNoValue);
            SetValue(parameter, ParameterValue(g5r_feat_linked(&value)));
            record.parameters.push_back(parameter);
        }
    }
    if (const g5r_SpecAttribute* outputs = g5r_feat_find(object, "UdfOutputsElts")) {
        for (const g5r_SpecValue& value : outputs->values) {
            Kit_feat_user_parameter output = Parameter(Role(roles, index++), kNoValue);
            const g5r_SpecObject* element = g5r_feat_linked(&value);
            // Only ids from 1 up count as geometry. An output without one stays in the list by
            // name, with no value.
            if (element != nullptr && element->geometryId >= 1) {
                output.kind = kGeometry;
                output.integer = element->geometryId;
            }
            record.parameters.push_back(output);
        }
    }
    return 1;
}

int g5r_feat_read_core_sample(const g5r_SpecObject* object, Kit_feat_user_feature& record)
{
    record.featureName = Kit_string("CompCoreSampleFeature");
    TextOf(g5r_feat_first_value(object, "Name"), record.second);
    if (const g5r_SpecObject* point = g5r_feat_linked(g5r_feat_first_value(object, "Point"))) {
        record.parameters.push_back(Parameter(Kit_string("Point"), kGeometry));
        record.parameters.back().integer = point->geometryId;
    }
    // The attribute's own name is misspelt in the files; the parameter is
    // not.
    if (g5r_feat_find(object, "ConsiderCutPice") != nullptr) {
        std::int32_t cut = 0;
        const g5r_SpecValue* value = g5r_feat_first_value(object, "ConsiderCutPice");
        // An integer held directly under the misspelt name wins. Otherwise the correct spelling is
        // tried, and 0 is used if that gives nothing either.
        if (value != nullptr && value->kind == g5r_kValueInteger) {
            cut = value->integer;
        } else if (!g5r_feat_first_int(object, "ConsiderCutPiece", cut)) {
            cut = 0;
        }
        AddInteger(record, Kit_string("ConsiderCutPiece"), cut);
    }
    for (const char* name : {"Offset1", "Offset2"}) {
        const g5r_SpecValue* value = g5r_feat_first_value(object, name);
        // Only plain reals are taken: an offset stored as any other kind, a named real included,
        // adds no parameter.
        if (value != nullptr && value->kind == g5r_kValueReal)
            AddReal(record, Kit_string(name), value->real);
    }
    std::vector<double> thickness;
    if (const g5r_SpecAttribute* values = g5r_feat_find(object, "Thickness")) {
        for (std::size_t i = 0; i < values->values.size(); ++i) {
            const g5r_SpecValue& value = values->values[i];
            // A thickness that is not a real counts as 0 in the list, to keep the index in step
            // with the plies, but gets no parameter of its own.
            thickness.push_back(value.kind == g5r_kValueReal ? value.real : 0);
            if (value.kind == g5r_kValueReal)
                AddReal(record, Numbered(i, "-Thickness"), value.real);
        }
    }
    const std::vector<bool> withMaterial = IntersectedPlies(object, record);
    double total = 0;
    // Thickness i belongs to ply i, and only plies with a material count. Thicknesses 2, 3 and 1
    // with a material on the first and last ply give 3. Where the lists differ in length, the
    // surplus of the longer one is ignored.
    for (std::size_t q = 0; q < withMaterial.size() && q < thickness.size(); ++q) {
        if (withMaterial[q]) total += thickness[q];
    }
    AddReal(record, Kit_string("TotalThickness"), total);
    return 1;
}

int g5r_feat_read_bore(const g5r_SpecObject* object, Kit_feat_user_feature& record)
{
    record.featureName = Kit_string("MWFBoreFeature");
    // Starts at -1 so that the alias is taken only if the call reports 0; without one the second
    // name keeps its value and reading goes on.
    int status = -1;
    Kit_string alias;
    g5r_spec_get_alias_text(status, object, alias);
    if (status == 0) record.second = alias;
    // The order matters for the result: parameters of "Para1" are already in the record when
    // "Para2" turns out to be missing and 0 is given.
    if (g5r_feat_read_user_parameter_list(object, "Para1", record) != 1) return 0;
    return g5r_feat_read_user_parameter_list(object, "Para2", record) == 1 ? 1 : 0;
}

int g5r_feat_read_user_parameter_list(const g5r_SpecObject* object, const char* name,
                                      Kit_feat_user_feature& record)
{
    const g5r_SpecAttribute* list = g5r_feat_find(object, name);
    if (list == nullptr) return 0;
    for (const g5r_SpecValue& entry : list->values) {
        const g5r_SpecObject* parameter = g5r_feat_linked(&entry);
        if (parameter == nullptr) continue;
        Kit_feat_user_parameter read = Parameter(Kit_string(), kNoValue);
        // Having the attribute is enough to decide: if its value is not text the name stays empty
        // and the alias is not tried. A parameter with neither the attribute nor an alias is
        // skipped.
        if (g5r_feat_find(parameter, "name") != nullptr) {
            TextOf(g5r_feat_first_value(parameter, "name"), read.name);
        } else {
            int status = -1;
            g5r_spec_get_alias_text(status, parameter, read.name);
            if (status != 0) continue;
        }
        const g5r_SpecValue* value = ParameterValue(parameter);
        // Only named reals give a value. Any other parameter is still added below, with its name
        // and kNoValue.
        if (value != nullptr && value->kind == g5r_kValueNamedReal) {
            read.real = value->real;
            // The string of a named real holds its magnitude, compared without regard to case, so
            // "Length" gives kLength. A missing or different magnitude gives kReal. The number
            // itself is stored without conversion.
            const Kit_string magnitude(value->string ? value->string->wide.c_str() : u"");
            read.kind = magnitude.CompareNoCase(Kit_string("LENGTH")) == 0  ? kLength
                        : magnitude.CompareNoCase(Kit_string("ANGLE")) == 0 ? kAngle
                                                                            : kReal;
        }
        record.parameters.push_back(read);
    }
    return 1;
}
