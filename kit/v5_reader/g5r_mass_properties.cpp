#include "kit/v5_reader/g5r_mass_properties.h"

#include <charconv>
#include <cmath>

#include "kit/model/kit_doc_element.h"
#include "kit/model/kit_metadata.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

constexpr std::int32_t kMainObject = 2;
constexpr int kValueMagnitude = 8;
// A volume below this (in m3, a cube of 0.01 mm) is an empty body's noise:
// its stored density stays. A threshold of 1e-6 m3 would be 1 cm3, and real
// small parts (keys, pins) would lose their density and their inertia.
constexpr double kVolumeEpsilon = 1e-15;

// The magnitude of the parameter a properties attribute links to.
void ReadMagnitude(const g5r_SpecObject* properties, const char* name, double& out)
{
    const g5r_SpecValue* value = nullptr;
    if (g5r_spec_get_last_linked_value(properties, name, value) == 1 && value != nullptr &&
        value->kind == kValueMagnitude) {
        out = value->real;
    }
}

// The attribute's first count values as reals when it holds count of them,
// or one more when allowed (a point stored with its homogeneous weight).
bool ReadReals(const g5r_SpecObject* properties, const char* name, double* out, std::size_t count,
               bool weighted = false)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_find_attribute(properties, name, attribute) != 1 || attribute == nullptr) {
        return false;
    }
    const std::size_t stored = attribute->values.size();
    if (stored != count && !(weighted && stored == count + 1)) return false;
    for (std::size_t i = 0; i < count; ++i) out[i] = attribute->values[i].real;
    return true;
}

void Add(Kit_DocElement& component, const char* name, double value, const char* unit)
{
    const std::string text = g5r_mass_property_text(value, unit);
    component.AddMetaData(Kit_MetaData::CreateMassProperty(Kit_string("REAL"), Kit_string(name),
                                                           Kit_string(text.c_str())));
}

}  // namespace

std::string g5r_mass_property_text(double value, const char* unit)
{
    // Six fixed decimals would print a 5 cm3 part as 0.000005 m3: the
    // shortest text that reads back as the same double keeps every digit.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    std::string out(text, result.ec == std::errc() ? result.ptr : text);
    if (out == "-0") out = "0";
    return out + " " + unit;
}

int g5r_spec_read_part_inertia(g5r_PartInertia& inertia)
{
    inertia.volume = inertia.mass = inertia.wetArea = 0.0;
    if (g5r_spec_select_main_reader(0) != 0) return -1;
    g5r_SpecObject* main = nullptr;
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_get_object(main, kMainObject) != 1 ||
        g5r_spec_find_attribute(main, "_PartProperties", attribute) != 1 ||
        g5r_spec_attribute_get_value(attribute, 0, 10) != 1) {
        return -1;
    }
    const g5r_SpecObject* properties = attribute->values[0].object;
    ReadMagnitude(properties, "WetArea", inertia.wetArea);
    ReadMagnitude(properties, "Mass", inertia.mass);
    ReadMagnitude(properties, "Density", inertia.density);
    ReadMagnitude(properties, "Volume", inertia.volume);
    // Parts store the centre as x, y, z or as x, y, z and a weight of 1.
    ReadReals(properties, "CenterOfGravity", inertia.center, 3, true);
    ReadReals(properties, "InertiaMatrix", inertia.axes, 9);
    return 0;
}

bool g5r_add_mass_property_metadata(const Kit_SmartPtr<Kit_DocElement>& element)
{
    if (!element) return true;
    Kit_DocElement& component = *element;
    g5r_PartInertia inertia;
    if (g5r_spec_read_part_inertia(inertia) != 0) return true;
    double density = inertia.density;
    if (std::fabs(inertia.volume) > kVolumeEpsilon) density = inertia.mass / inertia.volume;
    Add(component, "Density", density, "kg_m3");
    Add(component, "Volume", inertia.volume, "m3");
    Add(component, "Mass", inertia.mass, "kg");
    Add(component, "Surface", inertia.wetArea, "m2");
    Add(component, "xCenterOfGravity", inertia.center[0] * 1000.0, "mm");
    Add(component, "yCenterOfGravity", inertia.center[1] * 1000.0, "mm");
    Add(component, "zCenterOfGravity", inertia.center[2] * 1000.0, "mm");
    static const char* const kNames[9] = {"Ixx", "Iyx", "Izx", "Ixy", "Iyy",
                                          "Izy", "Ixz", "Iyz", "Izz"};
    for (int i = 0; i < 9; ++i) Add(component, kNames[i], inertia.axes[i] * density, "kgxm2");
    return false;
}
