/*
 * Turns the text attributes of a product object into a plain record, and that record into label
 * and value rows. Reading goes through one helper that answers with an empty string for an
 * attribute it cannot use, so a sparse object yields a record with gaps rather than a failure.
 * User properties travel between the two steps as single "name=value" strings, joined when read
 * and split again when the rows are built.
 */
#include "kit/product/g5r_product_properties.h"

#include "kit/spec/g5r_spec_object.h"

namespace {

// A product lists a few user properties; a damaged count is not walked for
// ever.
constexpr int kMaxUserProperties = 10000;

void ReadUserProperties(const g5r_SpecObject* object, const g5r_ParameterText& parameterText,
                        std::vector<std::string>& out)
{
    // Calling an empty std::function would throw, so without a text reader the list stays empty.
    if (!parameterText) return;
    g5r_SpecAttribute* literals = nullptr;
    g5r_spec_find_attribute(object, "_BOMRefLiterals", literals);
    if (g5r_spec_attribute_get_value(literals, 0, g5r_kValueObjectLink) != 1) return;
    const g5r_SpecObject* holder = g5r_spec_attribute_get_entry(literals, 0)->object;
    g5r_SpecAttribute* components = nullptr;
    g5r_spec_find_attribute(holder, "Components", components);
    const int count = components != nullptr ? components->ValueCount() : 0;
    // Values that are not object links, and parameters without a text or a name, are skipped, so
    // fewer entries than count can come out. A count of 25000 stops after 10000 values.
    for (int i = 0; i < count && i < kMaxUserProperties; ++i) {
        if (g5r_spec_attribute_get_value(components, i, g5r_kValueObjectLink) != 1) continue;
        std::string name, value;
        if (parameterText(g5r_spec_attribute_get_entry(components, i)->object, name, value) &&
            !name.empty())
            out.push_back(name + "=" + value);
    }
}

}  // namespace

std::string g5r_product_text(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    g5r_spec_find_attribute(object, name, attribute);
    // Value 0 must be a string before its entry is used as one. A number there gives the same
    // empty text as a missing attribute, so callers cannot tell the two apart.
    if (g5r_spec_attribute_get_value(attribute, 0, g5r_kValueString) != 1) return {};
    return g5r_spec_attribute_get_entry(attribute, 0)->string->text;
}

void g5r_product_read_properties(const g5r_SpecObject* object,
                                 const g5r_ParameterText& parameterText, g5r_ProductProperties& out)
{
    out = g5r_ProductProperties();
    if (object == nullptr) return;
    out.partNumber = g5r_product_text(object, "_PartNumber");
    out.revision = g5r_product_text(object, "_Revision");
    out.definition = g5r_product_text(object, "_Definition");
    out.nomenclature = g5r_product_text(object, "_Nomenclature");
    out.source = g5r_product_text(object, "_Source");
    out.descriptionRef = g5r_product_text(object, "_DescriptionRef");
    out.descriptionInst = g5r_product_text(object, "_DescriptionInst");
    ReadUserProperties(object, parameterText, out.userProperties);
}

std::vector<std::pair<std::string, std::string>> g5r_product_description(
    const g5r_ProductProperties& properties, const std::string& referenceProductName)
{
    const std::string indent = "      ";
    std::vector<std::pair<std::string, std::string>> rows{
        {g5r_kPartNumberLabel, referenceProductName},
        {indent + "Revision", properties.revision},
        {indent + "Definition", properties.definition},
        {indent + "Nomenclature", properties.nomenclature},
        {indent + "Source", properties.source.empty() ? "unknown" : properties.source},
        {indent + "Description", properties.descriptionRef},
        {indent + "Description Instance", properties.descriptionInst},
    };
    for (const std::string& property : properties.userProperties) {
        // Only the first "=" separates: "Size=a=b" gives the label "Size" and the value "a=b".
        const std::size_t equals = property.find('=');
        if (equals == std::string::npos) {
            rows.emplace_back(indent, "");
        } else {
            rows.emplace_back(indent + property.substr(0, equals), property.substr(equals + 1));
        }
    }
    return rows;
}
