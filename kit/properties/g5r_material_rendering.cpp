/*
 * Turns the attributes of a rendering spec object into a material's look. A fixed table pairs
 * attribute names with a value kind, an effect and a parameter name; the reader looks the names up
 * one after another, and Apply carries out the effect on the material's rendering parameters or on
 * a number, flag or file name of the material itself. The defaults belong before the reader,
 * because three of the colours only replace a parameter that is already there. The positioned
 * variant adds a single "type" text to the positioned data instead. Missing objects and unusable
 * values are skipped, and the entry points still return 0.
 */
#include "kit/properties/g5r_material_rendering.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/base/kit_rgb.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// How a rendering attribute lands in the material.
enum class Effect {
    Real,        // append a real parameter
    Integer,     // append an integer parameter
    Colour,      // append a colour parameter
    ReplaceColour,  // replace the colour parameter of that name, when there is one
    ScaledList,  // append every real times 255
    // For this effect and the next, an attribute without an integer still yields a parameter,
    // holding the first text of the table.
    TextureType,
    PreviewType,
    Shininess,   // the number and a real parameter
    Luminosity,
    Reflectivity,
    Transparency,
    Contrast,
    SpecularExponent,
    Refraction,
    // Any nonzero integer sets the flag, so 2 and -1 count the same as 1; RepeatV works alike.
    RepeatU,
    RepeatV,
    // The value is a document number; the material gets the file name it resolves to, not the
    // number.
    TextureImage,
};

// Ties an attribute's name in the spec to the kind its value must have and to what Apply does with
// it. Supporting another attribute that fits an existing effect takes a new row and no new code.
struct Row {
    const char* attribute;
    // Apply checks only the first value against this kind; the effects that read several values
    // check the rest as they go.
    int kind;
    Effect effect;
    // Null for effects that set a member of the material, whose branches in Apply do not read it.
    // An effect that appends or replaces a parameter needs a name here.
    const char* param;
};

// In the order the attributes are taken.
constexpr Row kRows[] = {
    {"Shininess", g5r_kValueReal, Effect::Shininess, "shininess"},
    {"ScaleU", g5r_kValueReal, Effect::Real, "scaleU"},
    {"TranslationU", g5r_kValueReal, Effect::Real, "translationU"},
    {"ScaleV", g5r_kValueReal, Effect::Real, "scaleV"},
    {"Luminosity", g5r_kValueReal, Effect::Luminosity, nullptr},
    {"RepeatU", g5r_kValueInteger, Effect::RepeatU, nullptr},
    {"Reflectivity", g5r_kValueReal, Effect::Reflectivity, nullptr},
    {"Transparency", g5r_kValueReal, Effect::Transparency, nullptr},
    {"Color", g5r_kValueReal, Effect::Colour, "Color"},
    {"Contrast", g5r_kValueReal, Effect::Contrast, nullptr},
    {"RepeatV", g5r_kValueInteger, Effect::RepeatV, nullptr},
    {"TranslationV", g5r_kValueReal, Effect::Real, "translationV"},
    {"Rotation", g5r_kValueReal, Effect::Real, "rotation"},
    {"AmbientColor", g5r_kValueReal, Effect::ReplaceColour, "ambient color"},
    {"DiffuseColor", g5r_kValueReal, Effect::ReplaceColour, "diffuse color"},
    {"SpecularColor", g5r_kValueReal, Effect::Colour, "specular color"},
    {"TransparencyColor", g5r_kValueReal, Effect::ReplaceColour, "transparency color"},
    {"SpecularExponent", g5r_kValueReal, Effect::SpecularExponent, nullptr},
    {"Refraction", g5r_kValueReal, Effect::Refraction, nullptr},
    {"LinkedFilter", g5r_kValueInteger, Effect::Integer, "linked filter"},
    {"LinkedScale", g5r_kValueInteger, Effect::Integer, "linked scale"},
    {"TransparentMode", g5r_kValueInteger, Effect::Integer, "transparent mode"},
    {"TransparentColor", g5r_kValueReal, Effect::Colour, "transparent color"},
    {"FlipU", g5r_kValueInteger, Effect::Integer, "flipU"},
    {"FlipV", g5r_kValueInteger, Effect::Integer, "flipV"},
    {"TextureImage", g5r_kValueObjectNumber, Effect::TextureImage, nullptr},
    {"ReflectionMode", g5r_kValueInteger, Effect::Integer, "reflection mode"},
    {"NonLinearLength", g5r_kValueInteger, Effect::Integer, "non linear length"},
    {"ScaleW", g5r_kValueReal, Effect::Real, "scaleW"},
    {"TranslationW", g5r_kValueReal, Effect::Real, "translationW"},
    {"RotationU", g5r_kValueReal, Effect::Real, "rotationU"},
    {"RotationV", g5r_kValueReal, Effect::Real, "rotationV"},
    {"TextureType", g5r_kValueInteger, Effect::TextureType, "texture type"},
    {"3DTextureAmplitude", g5r_kValueReal, Effect::Real, "3D texture amplitude"},
    {"3DTextureComplexity", g5r_kValueInteger, Effect::Integer, "3D texture complexity"},
    {"3DTextureColorsNumber", g5r_kValueInteger, Effect::Integer, "3D texture colors number"},
    {"3DTextureColors", g5r_kValueReal, Effect::ScaledList, "3D texture colors"},
    {"3DTextureColorsCoef", g5r_kValueReal, Effect::ScaledList, "3D texture colors coef"},
    {"3DTextureFilterWidth", g5r_kValueReal, Effect::Real, "3D texture filter width"},
    {"3DTextureLacunarity", g5r_kValueReal, Effect::Real, "3D texture lacunarity"},
    {"3DTextureFilamentSize", g5r_kValueReal, Effect::Real, "3D texture filament size"},
    {"3DTextureRayNumber", g5r_kValueInteger, Effect::Integer, "3D texture ray number"},
    {"3DTextureSharpness", g5r_kValueReal, Effect::Real, "3D texture sharpness"},
    {"3DTextureChessboardBlend", g5r_kValueReal, Effect::Real, "3D texture chessboard blend"},
    {"3DTextureChessboardJoint", g5r_kValueReal, Effect::Real, "3D texture chessboard joint"},
    {"3DTextureUseTurbulence", g5r_kValueInteger, Effect::Integer, "3D texture use turbulence"},
    {"3DTextureAlternateColor", g5r_kValueInteger, Effect::Integer, "3D texture alternate color"},
    {"3DTextureBumpAmplitude", g5r_kValueReal, Effect::Real, "3D texture bump amplitude"},
    {"3DTextureGain", g5r_kValueReal, Effect::Real, "3D texture gain"},
    {"3DTextureChessboardTile", g5r_kValueReal, Effect::Real, "3D texture chessboard tile"},
    {"CarPaintIntensity", g5r_kValueReal, Effect::Real, "car paint intensity"},
    {"CarPaintParticleColor", g5r_kValueReal, Effect::ScaledList, "car paint particle color"},
    {"CarPaintReflectivity", g5r_kValueReal, Effect::Real, "car paint reflectivity"},
    {"CarPaintShininess", g5r_kValueReal, Effect::Real, "car paint shininess"},
    {"CarPaintDensity", g5r_kValueInteger, Effect::Integer, "car paint density"},
    {"PreviewSize", g5r_kValueReal, Effect::Real, "preview size"},
    {"PreviewType", g5r_kValueInteger, Effect::PreviewType, "preview type"},
    {"AdaptativCoeff", g5r_kValueInteger, Effect::Integer, "adaptative coeff"},
};


// The position in the table is the integer stored in the spec, so the order must stay: 2 is
// "Marbre" and 6 is "Car Paint".
constexpr const char* kTextures[] = {"None",  "Image",    "Marbre",    "Vein",
                                     "Alternate Vein", "Rock", "Car Paint", "External Shader"};
// Indexed in the same way, from 0 for "Planar Mapping" to 4 for "Adaptive Mapping"; a 5 gives no
// parameter.
constexpr const char* kPreviews[] = {"Planar Mapping", "Spherical Mapping", "Cylindrical Mapping",
                                     "Cubical Mapping", "Adaptive Mapping"};
// Eight texts for the values 0 to 7. The positioned reader spells that range out by hand, so its
// check must change together with this table.
constexpr const char* kPositionedTypes[] = {"Construction", "Fabrics",      "Metal", "Other",
                                            "Painting",     "Shape Review", "Stone", "Wood"};

// The values are taken by value and moved in, so one helper serves single numbers and whole lists.
g5r_MaterialParam Param(const char* name, std::vector<Kit_Val> values)
{
    g5r_MaterialParam param;
    param.name = Kit_string(name);
    param.values = std::move(values);
    return param;
}

// A colour of the attribute's reals times 255 (truncated), four at most;
// components not given stay -1. The reals come from the file: one that is
// not a number ends the colour there, and the others are held to 0-255, so
// that a wild value cannot overflow the integer it becomes.
Kit_RGB Colour(const g5r_SpecAttribute& attribute)
{
    // Reals 0.5 and 1.0 with nothing after them give 127, 255, -1, -1.
    Kit_RGB colour(-1, -1, -1, -1);
    for (int i = 0; i < 4 && g5r_spec_attribute_get_value(&attribute, i, g5r_kValueReal) == 1; ++i) {
        const double scaled = attribute.values[static_cast<std::size_t>(i)].real * 255.0;
        // std::clamp lets a NaN through, and converting one to an integer is undefined, so this
        // test has to come before the clamp.
        if (std::isnan(scaled)) break;
        // A real of 2.0 scales to 510 and is held at 255; -0.1 becomes 0.
        colour[i] = static_cast<std::int32_t>(std::clamp(scaled, 0.0, 255.0));
    }
    return colour;
}

// The text of an enumerated attribute: by its integer, the first text when
// it holds none; null for an integer outside the table.
template <std::size_t N>
const char* Enumerated(const g5r_SpecAttribute& attribute, const char* const (&texts)[N])
{
    if (g5r_spec_attribute_get_value(&attribute, 0, g5r_kValueInteger) != 1) return texts[0];
    const std::int32_t value = attribute.values.front().integer;
    // With the eight textures, 3 gives "Vein" and 8 gives null, on which Apply adds no parameter.
    return value >= 0 && static_cast<std::size_t>(value) < N ? texts[value] : nullptr;
}

// Carries out one row for an attribute that was found. The rendering set must exist before the
// call; the reader creates it first. Appending does not look for an earlier parameter of the same
// name, so reading two objects into one material leaves the entries of both.
void Apply(const Row& row, const g5r_SpecAttribute& a, Kit_material& material)
{
    std::vector<g5r_MaterialParam>& params = material.rendering->params;
    const bool ofKind = g5r_spec_attribute_get_value(&a, 0, row.kind) == 1;
    const bool enumerated = row.effect == Effect::TextureType || row.effect == Effect::PreviewType;
    // The two enumerated effects go on without a matching value because Enumerated then supplies
    // the first text; the others have nothing to apply.
    if (!ofKind && !enumerated) return;
    const double real = ofKind ? a.values.front().real : 0.0;
    const std::int32_t integer = ofKind ? a.values.front().integer : 0;
    switch (row.effect) {
        case Effect::Real:
            params.push_back(Param(row.param, {Kit_Val(real)}));
            break;
        case Effect::Integer:
            params.push_back(Param(row.param, {Kit_Val(integer)}));
            break;
        case Effect::Colour:
            params.push_back(Param(row.param, {Kit_Val(Colour(a))}));
            break;
        case Effect::ReplaceColour: {
            // Replacing in place keeps the parameter's position in the list. Without a default of
            // that name the colour is dropped, not appended.
            const int at = g5r_material_param_find(params, Kit_string(row.param));
            if (at >= 0) params[static_cast<std::size_t>(at)] = Param(row.param, {Kit_Val(Colour(a))});
            break;
        }
        case Effect::ScaledList: {
            std::vector<Kit_Val> values;
            // Unlike Colour, this does not truncate, limit the range or stop at four values: 0.5
            // becomes 127.5 and 1.5 becomes 382.5. The first value that is not a real ends the
            // list.
            for (int i = 0; g5r_spec_attribute_get_value(&a, i, g5r_kValueReal) == 1; ++i)
                values.emplace_back(a.values[static_cast<std::size_t>(i)].real * 255.0);
            params.push_back(Param(row.param, std::move(values)));
            break;
        }
        case Effect::TextureType:
        case Effect::PreviewType: {
            const char* text = row.effect == Effect::TextureType ? Enumerated(a, kTextures)
                                                                  : Enumerated(a, kPreviews);
            if (text != nullptr) params.push_back(Param(row.param, {Kit_Val(Kit_string(text))}));
            break;
        }
        case Effect::Shininess:
            material.shininess = real;
            params.push_back(Param(row.param, {Kit_Val(real)}));
            break;
        case Effect::Luminosity:
            material.luminosity = real;
            break;
        case Effect::Reflectivity:
            material.reflectivity = real;
            break;
        case Effect::Transparency:
            material.transparency = real;
            break;
        case Effect::Contrast:
            material.contrast = real;
            break;
        case Effect::SpecularExponent:
            material.specular_exponent = real;
            break;
        case Effect::Refraction:
            material.refraction = real;
            break;
        case Effect::RepeatU:
            material.repeat_u = integer != 0;
            break;
        case Effect::RepeatV:
            material.repeat_v = integer != 0;
            break;
        case Effect::TextureImage: {
            Kit_UUID ignored;
            const std::string file = g5r_docref_get_name(integer, ignored);
            // A document number without a name leaves the texture file as it was.
            if (!file.empty()) material.texture_file = Kit_string(file.c_str());
            break;
        }
    }
}

}  // namespace

int g5r_material_set_rendering_defaults(Kit_material& material)
{
    if (!material.rendering) material.rendering = std::make_unique<g5r_MaterialParamSet>();
    g5r_MaterialParamSet& set = *material.rendering;
    // A set with parameters counts as initialised, so a second call changes nothing and the greys
    // never land behind parameters already read.
    if (!set.params.empty()) return 0;
    if (set.name.len() == 0) set.name = Kit_string("RenderingMaterial");
    material.refraction = material.contrast = material.luminosity = 1.0;
    // These are the names the ReplaceColour rows look for, so the spelling must match the table.
    // 178 is what Colour makes of a real of 0.7, and -1 leaves the fourth component not given.
    for (const char* name : {"ambient color", "diffuse color", "transparency color"})
        set.params.push_back(Param(name, {Kit_Val(Kit_RGB(178, 178, 178, -1))}));
    return 0;
}

int g5r_read_rendering_material(std::int32_t id, const Kit_string& name, Kit_material& material)
{
    // Apply needs the set. It is made before the object lookup, so the material has one even when
    // the id leads nowhere.
    if (!material.rendering) material.rendering = std::make_unique<g5r_MaterialParamSet>();
    // The first name wins: once the defaults have filled the set it already has a name, and the
    // one passed in is ignored.
    if (name.len() > 0 && material.rendering->name.len() == 0) material.rendering->name = name;
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, id) != 1 || object == nullptr) return 0;
    // The table drives the search, so parameters come out in table order whatever the order in the
    // spec, and attributes without a row are ignored.
    for (const Row& row : kRows) {
        g5r_SpecAttribute* attribute = nullptr;
        if (g5r_spec_find_attribute(object, row.attribute, attribute) == 1 && attribute != nullptr)
            Apply(row, *attribute, material);
    }
    return 0;
}

int g5r_read_rendering_positioned_material(std::int32_t id, const Kit_string& name,
                                           Kit_material& material)
{
    if (!material.positioned) material.positioned = std::make_unique<g5r_PositionedMaterialData>();
    if (name.len() > 0 && material.positioned->name.len() == 0) material.positioned->name = name;
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, id) != 1 || object == nullptr) return 0;
    // Stands when the object has no Type attribute at all; the parameter then says "Construction".
    const char* text = kPositionedTypes[0];
    g5r_SpecAttribute* type = nullptr;
    if (g5r_spec_find_attribute(object, "Type", type) == 1 && type != nullptr) {
        // A Type that is present but holds no integer adds nothing, unlike Enumerated, which falls
        // back to the first text.
        if (g5r_spec_attribute_get_value(type, 0, g5r_kValueInteger) != 1) return 0;
        const std::int32_t value = type->values.front().integer;
        // A value of 2 gives "Metal"; 8 or -1 adds no parameter.
        if (value < 0 || value > 7) return 0;
        text = kPositionedTypes[value];
    }
    material.positioned->params.push_back(Param("type", {Kit_Val(Kit_string(text))}));
    return 0;
}
