// The bill-of-material texts a product carries (part number, revision,
// definition, nomenclature, source, descriptions, user properties) and the
// two-column description the document tree shows for a product.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct g5r_SpecObject;

struct g5r_ProductProperties {
    std::string partNumber;
    std::string revision;
    std::string definition;
    std::string nomenclature;
    std::string source;
    std::string descriptionRef;
    std::string descriptionInst;
    std::vector<std::string> userProperties;  // "name=value" each
};

// The text of value 0 of the object's attribute, empty when it has none.
std::string g5r_product_text(const g5r_SpecObject* object, const char* name);

// The name and value texts of a parameter object; false when it is none.
using g5r_ParameterText =
    std::function<bool(const g5r_SpecObject* parameter, std::string& name, std::string& value)>;

// Reads the texts of the product object; user properties are the
// parameters listed by "Components" of the object "_BOMRefLiterals" links,
// each turned into text by parameterText (none read when it is empty).
void g5r_product_read_properties(const g5r_SpecObject* object,
                                 const g5r_ParameterText& parameterText,
                                 g5r_ProductProperties& out);

// The label of a product description's first row.
inline constexpr const char* g5r_kPartNumberLabel = "Part Number : ";

// The description rows (label, value) of a product: its part number (the
// reference product name given), the fixed texts ("unknown" for an empty
// source) and one row per user property, split at its first "=".
std::vector<std::pair<std::string, std::string>> g5r_product_description(
    const g5r_ProductProperties& properties, const std::string& referenceProductName);
