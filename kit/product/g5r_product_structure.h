// The structure a product document stores in its spec stream: the root
// product, the instances its "_Component" attribute lists, and for each
// instance its name, placement and the document reference it stands for.
// Only what the objects hold is read; linked documents are not touched.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_transfo.h"
#include "kit/product/g5r_product_properties.h"
#include "kit/product/g5r_representations.h"

struct g5r_SpecObject;

struct g5r_ProductInstance {
    std::int32_t objectId = -1;
    std::string instanceName;             // "_InstanceName", else the object's name
    std::string referenceProductName;     // "_PartNumber", else the "_RefProduct" name
    std::int32_t documentReference = -1;  // number in the link table, -1 when none
    // The product of this document the instance stands for (an index into
    // g5r_ProductStructure::products), -1 when it stands for a document.
    int subProduct = -1;
    int activated = 1;  // "_ComponentActivationState"; 0 for a deactivated instance
    bool hasPlacement = false;
    Kit_transfo placement;  // identity unless hasPlacement
    // The display its graphic properties give: hidden (1) or shown (0), the
    // colour (-1 components when unset), line type and thickness (-1 unset).
    int blanked = 0;
    Kit_RGB colour{-1, -1, -1, -1};
    std::int32_t lineType = -1;
    std::int32_t thickness = -1;
    // The representations its bag lists (names, default and activated
    // flags, the document numbers of their shapes).
    std::vector<g5r_Representation> representations;
};

// A product defined in the document: the root product, or a product kept
// inside the same document that instances use.
struct g5r_ProductDefinition {
    std::int32_t objectId = -1;
    std::string name;
    std::string partNumber;
    g5r_ProductProperties properties;
    std::vector<g5r_ProductInstance> instances;
};

struct g5r_ProductStructure {
    std::vector<g5r_ProductDefinition> products;  // the root product first
    std::vector<std::string> problems;            // what was skipped, one line each
};

// Tells whether a number is an entry of the document's link table that
// names a linked document.
using g5r_DocumentLinkTest = std::function<bool(std::int32_t number)>;

// The placement stored for a product or instance: the 12 values of
// "_Position" on the bag linked by value 0 of "_BagRepsList" (X, Y and Z
// directions, then the origin), or of a "_Position" on the object itself.
// 1 when found and usable; 0 otherwise (placement left unchanged). Values
// that are not finite, or axes of no length, are refused.
int g5r_product_read_placement(const g5r_SpecObject* object, Kit_transfo& placement);

// The activation of an instance: the low byte of the first stored value of
// "_ComponentActivationState", else of its value 0 when that is an integer
// or boolean; 1 for a text value, no value, or no attribute.
// The instance's display from the object's graphic properties; nothing
// without them.
void g5r_product_read_display(const g5r_SpecObject* object, g5r_ProductInstance& instance);
int g5r_product_read_activation(const g5r_SpecObject* object);

// The document reference an instance stands for: the second-to-last id of
// its id list, else the document of its first reference record, else the
// same of the reference product its "_RefProduct" links; -1 when none.
std::int32_t g5r_product_document_reference(const g5r_SpecObject* object);

// Reads the structure of the current spec reader's root product. The
// number an instance stands for is a linked document when isDocumentLink
// answers true for it; else, when it names a product object of this
// document, that product is read too (once, however many instances use it;
// nesting bounded, cycles cut and reported). 0 when a root product was
// found, -1 when none. Each product's properties are read with
// parameterText (g5r_product_read_properties).
int g5r_product_read_structure(g5r_ProductStructure& out,
                               const g5r_DocumentLinkTest& isDocumentLink,
                               const g5r_ParameterText& parameterText = {});
